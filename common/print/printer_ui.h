// Print jobs: the default printer, a PDF file or a recording device in tests.
#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "common/print/paper.h"
#include "common/print/recording_device.h"

class QPaintDevice;

// Print jobs go through here: the default printer in the program, a recording
// device or a PDF file in tests and demos. A job is one call: the drawing
// function paints on the device it is given (pages through print::Canvas).
namespace print {

using DrawFunction = std::function<void(QPaintDevice&)>;

class PrintService {
public:
    virtual ~PrintService() = default;
    // Draws one job; false with *error set when there is nothing to print on
    // or the job could not be started.
    virtual bool print(const QString& jobName, const DrawFunction& draw, QString* error) = 0;
};

// Prints on the system's default printer (the service in use unless a test
// installed another).
bool printOnDefault(const QString& jobName, const DrawFunction& draw, QString* error = nullptr);

// Installs s (not owned); nullptr goes back to the default printer.
void setService(PrintService* s);

// The default printer of the machine, printing inside its printable area.
// A machine without a printer gets the print preview of the job instead (a
// modal print::PreviewDialog through ui::execModal), from which it can be
// printed to a PDF file.
class DefaultPrinter : public PrintService {
public:
    // hasPrinter says whether a default printer is set up (the machine's
    // answer unless given).
    explicit DefaultPrinter(std::function<bool()> hasPrinter = {});
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;

private:
    std::function<bool()> hasPrinter_;
};

// Writes every job to one PDF file at path, on paper with printer-like
// margins (A4 unless given).
class PdfPrinter : public PrintService {
public:
    explicit PdfPrinter(QString path, Paper paper = a4Portrait())
        : path_(std::move(path)), paper_(std::move(paper)) {}
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;
    QString path() const { return path_; }

private:
    QString path_;
    Paper paper_;
};

// Draws one job into the PDF file at path on paper; false when the file
// cannot be written.
bool printToPdf(const QString& path, const Paper& paper, const QString& jobName,
                const DrawFunction& draw);

// The test double: each job lands on a recording device (of 96 dpi, or the
// printable area of `paper` at `dpi` when one is set); `fail` makes the next
// jobs fail as a missing printer does.
class RecordingPrinter : public PrintService {
public:
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;
    std::optional<Paper> paper;
    int dpi = 300;
    struct Job {
        QString name;
        std::shared_ptr<RecordingDevice> device;
    };
    QList<Job> jobs;
    bool fail = false;
    RecordingDevice* last() const { return jobs.isEmpty() ? nullptr : jobs.last().device.get(); }
};

} // namespace print
