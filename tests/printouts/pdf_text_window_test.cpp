// Every printout written as a PDF file, its text read back as a reader's search does (pdftotext):
// every code, figure and name the page shows is found as it was printed.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/printout_catalogue.h"
#include "common/print/printer_ui.h"
#include "common/print/recording_device.h"
#include "printouts/printout_params.h"
#include "support/pdf_text.h"

namespace {

// The PDF files are written at this resolution (print::printToPdf's).
constexpr int kPdfDpi = 600;

// The printable area the PDF writer gives the paper, in its dots: a recording
// device of that size cuts texts and ends pages where the file does.
QSize pdfArea(const print::Paper& paper, const QString& scratch) {
    QPdfWriter pdf(scratch);
    pdf.setResolution(kPdfDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(paper.sizeMm, QPageSize::Millimeter),
                                  QPageLayout::Portrait, paper.marginsMm, QPageLayout::Millimeter));
    return {pdf.width(), pdf.height()};
}

QString withoutSpaces(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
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
    const QString text = testing_support::pdfTextWithoutSpaces(file, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    print::RecordingDevice drawn(kPdfDpi, pdfArea(paper, dir.filePath("area.pdf")));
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

INSTANTIATE_TEST_SUITE_P(Printouts, PdfText, testing_support::everyPrintoutOnEveryPaper(),
                         testing_support::printoutOnPaperName);

} // namespace
