// Print jobs: the default printer, a PDF file or a recording device in tests.
#include "common/print/printer_ui.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {
namespace {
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
    const bool ok = s->print(jobName, draw, &err);
    if (error)
        *error = err;
    return ok;
}

bool DefaultPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("没有安装默认打印机");
        return false;
    }
    QPrinter job(info, QPrinter::HighResolution);
    job.setDocName(jobName);
    job.setFullPage(true);
    if (!job.isValid()) {
        if (error)
            *error = QStringLiteral("打印机无法打印");
        return false;
    }
    draw(job);
    if (job.printerState() == QPrinter::Error || job.printerState() == QPrinter::Aborted) {
        if (error)
            *error = QStringLiteral("打印机无法打印");
        return false;
    }
    return true;
}

bool PdfPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    QPdfWriter pdf(path_);
    pdf.setTitle(jobName);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
    draw(pdf);
    return true;
}

bool RecordingPrinter::print(const QString& jobName, const DrawFunction& draw, QString* error) {
    if (fail) {
        if (error)
            *error = QStringLiteral("没有安装默认打印机");
        return false;
    }
    Job j{jobName, std::make_shared<RecordingDevice>()};
    draw(*j.device);
    jobs.append(j);
    return true;
}

} // namespace print
