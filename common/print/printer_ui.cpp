// Print jobs: the default printer, a PDF file or a recording device in tests.
#include "common/print/printer_ui.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/print/grid_print_ui.h"
#include "common/print/pdf_text_layer.h"
#include "common/ui/dialogs.h"

namespace print {
namespace {
// Runs print jobs by handing a drawing function a paint device and reporting whether the job went
// through. printOnDefault passes the job to the service in g_service, or to one shared
// DefaultPrinter while none is installed. That one prints or falls back to a preview; the other
// services draw into a PDF file or onto a recording device.
PrintService* g_service = nullptr;

DefaultPrinter& defaultService() {
    static DefaultPrinter p;
    return p;
}
} // namespace

void setService(PrintService* s) {
    g_service = s;
}

bool printOnDefault(const QString& jobName, const DrawFunction& draw, QString* error) {
    PrintService* s = g_service ? g_service : &defaultService();
    QString err;
    // The service gets a string of its own, so callers may pass nullptr; where error is given, its
    // old text is replaced on success too.
    const bool ok = s->print(jobName, draw, &err);
    if (error)
        *error = err;
    return ok;
}

DefaultPrinter::DefaultPrinter(std::function<bool()> hasPrinter)
    : hasPrinter_(std::move(hasPrinter)) {}

bool DefaultPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    const bool installed = hasPrinter_ ? hasPrinter_() : !QPrinterInfo::defaultPrinter().isNull();
    if (!installed) {
        // No printer: the job in the print preview, which also prints it to
        // a PDF file; its page is the one a printer would give.
        PreviewDialog preview(draw, false, jobName, QApplication::activeWindow());
        preview.printer()->setPageMargins(a4Portrait().marginsMm, QPageLayout::Millimeter);
        preview.printer()->setFullPage(false);
        ui::execModal(preview);
        // Counts as success whether the user prints from the preview or just closes it.
        return true;
    }
    QPrinter job(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    job.setDocName(jobName);
    // The canvas's origin is the printable area's corner.
    job.setFullPage(false);
    if (!job.isValid()) {
        if (error)
            *error = QStringLiteral("打印机无法打印");
        return false;
    }
    draw(job);
    // Asked after drawing, because isValid() was read before any page went out and a job can fail
    // or be cancelled on the way.
    if (job.printerState() == QPrinter::Error || job.printerState() == QPrinter::Aborted) {
        if (error)
            *error = QStringLiteral("打印机无法打印");
        return false;
    }
    return true;
}

bool printToPdf(const QString& path, const Paper& paper, const QString& jobName,
                const DrawFunction& draw) {
    PdfTextNotes notes;
    {
        // The inner block destroys the writer before mend() appends to its file; notes stands
        // outside it, so the texts noted during draw() are still there.
        QPdfWriter pdf(path);
        pdf.setTitle(jobName);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(paper.sizeMm, QPageSize::Millimeter),
                                      QPageLayout::Portrait, paper.marginsMm,
                                      QPageLayout::Millimeter));
        draw(pdf);
    }
    return QFile::exists(path) && notes.mend(path);
}

bool PdfPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    if (printToPdf(path_, paper_, jobName, draw))
        return true;
    if (error)
        *error = QStringLiteral("打印机无法打印");
    return false;
}

bool RecordingPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    if (fail) {
        if (error)
            *error = QStringLiteral("没有安装默认打印机");
        return false;
    }
    Job j{jobName, paper ? std::make_shared<RecordingDevice>(*paper, dpi)
                         : std::make_shared<RecordingDevice>()};
    draw(*j.device);
    // Listed only once draw() has returned, so a job whose drawing throws leaves jobs and last()
    // as they were.
    jobs.append(j);
    return true;
}

} // namespace print
