// Receipts and tickets are laid out in the dots of a receipt printer.
#pragma once
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

class QPaintDevice;

// Receipts and tickets are laid out in the dots of a receipt printer: a
// logical canvas of 203 dots per inch (a 610-dot table fills an 80 mm roll).
// The canvas scales those units to the real resolution of whatever it draws
// on: a printer, a PDF file, a picture, or the recording device of the tests.
namespace print {

inline constexpr double kReceiptDpi = 203.0;

// A font by family name with fallbacks that carry CJK glyphs, so "黑体" or
// "宋体" print Chinese on machines that lack those fonts.
QFont cjkFont(const QString& family, double pointSize, bool bold = false);
// The fallback families, in order.
const QStringList& cjkFallbacks();

class Canvas {
public:
    // Begins painting on dev (which must not be painted on already).
    explicit Canvas(QPaintDevice& dev, double logicalDpi = kReceiptDpi);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isActive() const { return painter_.isActive(); }
    // Font size in points on paper, whatever the device's resolution.
    void setFont(const QString& family, double pointSize, bool bold = false);
    void setPenWidth(double logicalWidth);
    // Text with its top-left corner at (x, y), in logical units.
    void text(double x, double y, const QString& s);
    void line(double x1, double y1, double x2, double y2);
    // Ends the page and starts the next one (printers and PDF files only).
    bool newPage();
    void end();
    QPainter& painter() { return painter_; }
    double logicalDpi() const { return dpi_; }

private:
    QPaintDevice& dev_;
    QPainter painter_;
    double dpi_;
};

} // namespace print
