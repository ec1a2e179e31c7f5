// The canvas of every printout: logical units scaled into the printable area of the device.
#pragma once
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

class QPaintDevice;

// Every printout is laid out in logical units of its own and drawn through a
// Canvas, which maps them onto the printable area of whatever it draws on: a
// printer, a PDF file, a picture, or the recording device of the tests. The
// canvas's (0, 0) is the printable area's top-left corner (printers and PDF
// writers give their devices that origin), and a printout wider than that
// area is scaled down as a whole, never cut.
namespace print {

// How a printout's units reach paper.
struct Layout {
    double unitsPerInch = 96; // at natural size
    // A font's em in units per point of its size; 1 makes 10-point text 10
    // units tall, which the receipts' rows of 13 hold with room to spare.
    double unitsPerPoint = 1;
    // The printout's width in units (0: the area's); wider than the
    // printable area, it is scaled down to fit.
    double width = 0;
    // Where a text's y lies: the top of its em box (fixed-position
    // printouts), or the top of the face's ascent (the metrics-based grids).
    bool emTop = true;
};

// Receipts, tickets and the trainee sheet: 1/96 inch, one unit per point.
inline constexpr Layout ticketLayout(double width) {
    return {96.0, 1.0, width, true};
}

// A font by family name with fallbacks that carry CJK glyphs, so "黑体" or
// "宋体" print Chinese on machines that lack those fonts.
QFont cjkFont(const QString& family, double pointSize, bool bold = false);
// The fallback families, in order.
const QStringList& cjkFallbacks();

class Canvas {
public:
    // Begins painting on dev (which must not be painted on already).
    Canvas(QPaintDevice& dev, const Layout& layout);
    // A canvas of logicalDpi units per inch with true point sizes and texts
    // placed by the face's ascent (the grids and banded reports).
    Canvas(QPaintDevice& dev, double logicalDpi);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isActive() const { return painter_.isActive(); }
    // The font whose em is pointSize × unitsPerPoint units, at an exact,
    // unhinted size, so a text measures the same at any resolution.
    void setFont(const QString& family, double pointSize, bool bold = false);
    void setPenWidth(double logicalWidth);
    // Text with the top of its em box (or its ascent) at y, left edge at x.
    void text(double x, double y, const QString& s);
    // A name or free text, cut where its room ends (at x + room) with "…"
    // (print::fitReadable). A figure or a code, alone or after its label's
    // colon ("卡编号:C001"), is never cut: drawn smaller when it is wider.
    void textCut(double x, double y, const QString& s, double room);
    // A figure (money, a quantity, a date): never cut; drawn smaller when
    // it is wider than its room.
    void figure(double x, double y, const QString& s, double room);
    void line(double x1, double y1, double x2, double y2);
    // The advance of s in the current font, in units.
    double textWidth(const QString& s) const;
    // The em of the current font, in units.
    double em() const { return em_; }
    // The printable area's height in units.
    double pageHeight() const;
    // Where a block of rows of height h that would start at top goes: top
    // when it ends on this page, else `next` on a new page.
    double rowTop(double top, double h, double next);
    // Ends the page and starts the next one (printers and PDF files only).
    bool newPage();
    void end();
    QPainter& painter() { return painter_; }
    // Device pixels per unit.
    double scale() const { return scale_; }

private:
    void applyFont(const QFont& base, double emUnits);

    QPaintDevice& dev_;
    QPainter painter_;
    Layout layout_;
    double scale_ = 1;
    double em_ = 0;
};

// The longest start of s that is no wider than room in font f (measured on dev).
QString cutToWidth(const QString& s, const QFont& f, const QPaintDevice* dev, double room);

// True for a figure: an amount or a quantity ("-620.00", "1,200", "85%") or a
// date ("2026-12-15", with its time). A layout never cuts one.
bool isFigure(const QString& s);
// True for a figure or a code: letters, digits and signs only (a number, a
// card or bill number, a telephone, an account); false for an empty text.
bool isCode(const QString& s);

} // namespace print
