// A paint device that keeps what was drawn on it instead of pixels.
#pragma once
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

#include "common/print/paper.h"

// A paint device that keeps what was drawn on it instead of pixels: each text
// with its top-left corner, font and the rectangle its glyphs cover, each
// line with its page. Like a printer, its (0, 0) is the printable area's
// top-left corner and its size is that area's; a device made from a Paper
// also knows the margins around it. At 96 dots per inch its device units are
// the receipts' logical units, so tests read the layout's own coordinates
// back.
namespace print {

struct DrawnText {
    QString text;
    QPointF topLeft;      // device units: the point the layout gave
    QRectF glyphs;        // device units: what the glyphs' ink covers
    QString family;       // the first family of the font
    double pointSize = 0; // on paper
    int page = 0;         // 0 for the first page
};

class RecordingEngine;

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi = 96, QSize sizeInDots = {640, 4000});
    // The printable area of paper at dpi.
    RecordingDevice(const Paper& paper, int dpi);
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
    // The printable area in device units: (0, 0) and the device's size.
    QRectF printable() const { return QRectF(QPointF(0, 0), QSizeF(size_)); }
    const Paper& paper() const { return paper_; }

    // Where the canvas puts a text's y: the top of the em box (true), or
    // the top of the face's ascent; print::Canvas sets it.
    void setEmTop(bool on) { emTop_ = on; }
    bool emTop() const { return emTop_; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int dpi_;
    QSize size_;
    Paper paper_;
    bool emTop_ = false;
    std::unique_ptr<RecordingEngine> engine_;
};

} // namespace print
