// A paint device that keeps what was drawn on it instead of pixels.
#pragma once
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QString>

#include <memory>

// A paint device that keeps what was drawn on it instead of pixels: each text
// with its top-left corner and font, each line. At 203 dots per inch its
// device units are the receipts' logical units, so tests read the layout's
// own coordinates back.
namespace print {

struct DrawnText {
    QString text;
    QPointF topLeft;      // device units
    QString family;       // the first family of the font
    double pointSize = 0; // on paper
    int page = 0;         // 0 for the first page
};

class RecordingEngine;

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi = 203, QSize sizeInDots = {640, 4000});
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;

    QList<DrawnText> texts;
    QList<QLineF> lines;
    QList<int> linePages; // the page of each line, as lines
    int pages = 1;

    // Ends the page: what is drawn next lands on the next page
    // (print::Canvas::newPage calls it).
    void newPage() { ++pages; }
    int currentPage() const { return pages - 1; }
    // The texts drawn on one page, in drawing order.
    QList<DrawnText> pageTexts(int page) const;

    // The first text equal to s, or nullptr.
    const DrawnText* find(const QString& s) const;
    // The first text beginning with s, or nullptr.
    const DrawnText* findStarting(const QString& s) const;
    // Texts drawn on the row whose top is y (rounded), left to right.
    QStringList row(int y) const;
    int dpi() const { return dpi_; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int dpi_;
    QSize size_;
    std::unique_ptr<RecordingEngine> engine_;
};

} // namespace print
