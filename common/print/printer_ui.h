// Print jobs: the default printer, a PDF file or a recording device in tests.
#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <memory>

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

// The default printer of the machine.
class DefaultPrinter : public PrintService {
public:
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;
};

// Writes every job to a PDF file (dir/<n>.pdf or the fixed path).
class PdfPrinter : public PrintService {
public:
    explicit PdfPrinter(QString path) : path_(std::move(path)) {}
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;
    QString path() const { return path_; }

private:
    QString path_;
};

// The test double: each job lands on a recording device; `fail` makes the
// next jobs fail as a missing printer does.
class RecordingPrinter : public PrintService {
public:
    bool print(const QString& jobName, const DrawFunction& draw, QString* error) override;
    struct Job {
        QString name;
        std::shared_ptr<RecordingDevice> device;
    };
    QList<Job> jobs;
    bool fail = false;
    RecordingDevice* last() const { return jobs.isEmpty() ? nullptr : jobs.last().device.get(); }
};

} // namespace print
