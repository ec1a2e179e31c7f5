// Every printout written as a PDF file, its text read back as a reader's search does (pdftotext):
// every code, figure and name the page shows is found as it was printed.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench/printout_catalogue.h"
#include "common/print/printer_ui.h"
#include "common/print/recording_device.h"

namespace {

// The PDF files are written at this resolution (print::printToPdf's), and the
// recording device draws the same pages at it, so both cut at the same place.
constexpr int kPdfDpi = 600;

QString withoutSpaces(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The text layer of the PDF file, in the order it was drawn, as pdftotext
// gives it; empty with *error set when it cannot be read.
QString pdfText(const QString& file, QString* error) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        *error = QStringLiteral("pdftotext is missing (Debian package poppler-utils)");
        return {};
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                   QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfText : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PdfText, EveryTextDrawnIsFoundInTheFile) {
    const printouts::Sample s = printouts::catalogue().at(std::get<0>(GetParam()));
    const print::Paper paper = printouts::papers().at(std::get<1>(GetParam()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(s.name + ".pdf");
    ASSERT_TRUE(print::printToPdf(file, paper, s.title, s.draw));
    QString error;
    const QString text = withoutSpaces(pdfText(file, &error));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    print::RecordingDevice drawn(paper, kPdfDpi);
    s.draw(drawn);
    ASSERT_FALSE(drawn.texts.isEmpty());
    QStringList missing;
    for (const print::DrawnText& t : drawn.texts) {
        const QString run = withoutSpaces(t.text);
        if (!run.isEmpty() && !text.contains(run))
            missing << t.text;
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty())
        << s.name.toStdString() << " on " << paper.name.toStdString() << ": " << missing.size()
        << " texts not found, among them\n"
        << missing.mid(0, 8).join('\n').toStdString() << "\nin the file's text:\n"
        << text.left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Printouts, PdfText,
                         ::testing::Combine(::testing::Range(0, int(printouts::catalogue().size())),
                                            ::testing::Range(0, int(printouts::papers().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             QString n = printouts::catalogue().at(std::get<0>(info.param)).name +
                                         "_" + printouts::papers().at(std::get<1>(info.param)).name;
                             n.replace('-', '_');
                             return n.toStdString();
                         });

} // namespace
