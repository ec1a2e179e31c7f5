// printout_samples run as a person runs it: one PDF per printout, data set and paper, each with
// the pages the printout has on that paper.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "bench/printout_catalogue.h"
#include "common/print/recording_device.h"

namespace {

// The page objects of a PDF file as Qt writes them.
int pdfPages(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

TEST(PrintoutSamples, WritesEveryPrintoutOnEveryPaperAsAPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    p.start(QStringLiteral(PRINTOUT_SAMPLES_PROGRAM), {"--out", dir.filePath("pdf")});
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    int files = 0;
    for (const printouts::Sample& s : printouts::catalogue())
        for (const print::Paper& paper : printouts::papers()) {
            const QString name = s.name + '-' + paper.name + ".pdf";
            QFile f(QDir(dir.filePath("pdf")).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = f.readAll();
            EXPECT_TRUE(bytes.startsWith("%PDF")) << name.toStdString();
            // The pages the same drawing gives on the paper's printable area.
            print::RecordingDevice rec(paper, 600);
            s.draw(rec);
            EXPECT_EQ(pdfPages(bytes), rec.pages) << name.toStdString();
            ++files;
        }
    EXPECT_EQ(QDir(dir.filePath("pdf")).entryList(QDir::Files).size(), files);
}

TEST(PrintoutSamples, RefusesToRunWithoutAFolder) {
    QProcess p;
    p.start(QStringLiteral(PRINTOUT_SAMPLES_PROGRAM), QStringList{});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("usage: printout_samples --out DIR"));
}

} // namespace
