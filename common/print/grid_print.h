// Printed grids and banded lists, drawn on any paint device.
#pragma once
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QPaintDevice;

// Two layouts for the lists the windows print, both on A4 and both drawn on
// any paint device through print::Canvas (a printer, a PDF writer, the
// print::RecordingDevice of the tests), one page after the other:
//
//   print::Grid g = print::gridFromModel(*view->model(), {windowTitle()});
//   g.landscape = true;                   // else as wide as its columns need
//   print::drawGrid(device, g);           // or print::previewGrid(g, this)
//
//   print::BandedReport r;                // bands at fixed x positions
//   r.title = "库 存 货 品 浏 览"; r.titleX = 256;
//   r.columns = {{"货品编号", 8, 4}, {"货品名称", 120, 88}};
//   r.rows = ...;                         // one QStringList per detail row
//   print::drawBanded(device, r);         // or print::previewBanded(r, this)
//
// The preview of both (grid_print_ui.h) is a print::PreviewDialog shown
// through ui::execModal; a test script takes it and calls draw() on a
// recording device to read the pages back.
//
// Units: everything is laid out in screen pixels, 96 to the inch (the band
// positions of a report are given in them), and scaled to the device. A
// RecordingDevice(kPagePixelDpi, a4Pixels(landscape)) reads the layout's own
// coordinates back.
namespace print {

inline constexpr double kPagePixelDpi = 96.0;
// The A4 page in pixels of 96 dpi (794 x 1123 upright).
QSize a4Pixels(bool landscape);

// A printable grid: title lines over a ruled table. Column widths are fitted
// to the widest of the column's title and cells, plus `margin` pixels. A
// table wider than the page shares the room by need: the texts that tell
// rows apart keep their width (figures, codes, names of up to ten
// characters' width, and each title's first word: "卡 编 号", spaced out, is
// one word), and only the columns of longer free text (firms, addresses,
// remarks) give up room, cut at the cell edge with "…". Where even the kept
// widths do not fit, the whole table is drawn in smaller type. Title lines
// wider than the page are cut with "…" too.
// Each page repeats the titles and the column header and ends with "第 n 页".
struct Grid {
    QStringList titleLines;
    QStringList headers;
    QList<QStringList> rows;
    // Landscape whatever the widths; otherwise the grid opens landscape only
    // when portrait cannot hold its fitted widths (opensLandscape).
    bool landscape = false;
    double margin = 5;
    QString titleFamily = QStringLiteral("楷体_GB2312");
    double titlePixels = 27; // bold
    QString bodyFamily = QStringLiteral("宋体");
    double bodyPixels = 13;
};

// The columns (titles) and rows of a model as shown, texts trimmed; a model
// that fetches in batches is read to its end first.
Grid gridFromModel(QAbstractItemModel& model, const QStringList& titleLines);

// The fitted widths of the grid's columns, in pixels, before any narrowing.
QList<double> fittedWidths(const Grid& g);
// Whether the grid opens in landscape: asked for, or wider than portrait A4.
bool opensLandscape(const Grid& g);

// Where the grid's pieces land, for the windows that need it (rows per page).
struct GridLayout {
    QList<double> widths;   // as drawn (shared out on the page when needed)
    double bodyPixels = 13; // the grid's, or smaller where the kept widths do not fit
    double margin = 5;
    int rowsPerPage = 0;
    int pages = 1;
};
GridLayout layoutGrid(const Grid& g, QSize pagePixels);

// Draws the grid; every page, the empty grid's one included, has its titles,
// column header and page number.
void drawGrid(QPaintDevice& dev, const Grid& g);

// A banded report: on every page a title and column-header band, then the
// detail rows at the columns' field positions, and a page footer. The band
// positions are pixels from the band's left edge; the band of `bandWidth`
// pixels is centred on the page.
struct BandColumn {
    QString caption;
    double captionX = 0;
    double fieldX = 0;
    // The width of the field (0: up to the next column); texts are cut at it
    // with "…", figures (print::isFigure) drawn smaller to fit it.
    double width = 0;
    // The column's texts tell rows apart (bill numbers): drawn whole, smaller
    // where they are wider than the field, never cut.
    bool whole = false;
};
// A caption over a group of columns, between its left and right edges; rules
// at the edges run down through the column header.
struct BandGroup {
    QString caption;
    double left = 0;
    double right = 0;
};
struct BandedReport {
    QString title;
    double titleX = 0;
    double titlePoints = 15;
    QList<BandColumn> columns;
    double captionPoints = 12;
    double detailPoints = 12;
    double footerPoints = 10;
    QString family = QStringLiteral("宋体");
    QList<QStringList> rows;
    double bandWidth = 718;
    bool landscape = false;
    // The page footer at the right: "第 n 页", the number of rows printed
    // so far (a running row count), or nothing.
    enum class Footer { PageNumber, RowCount, None } footer = Footer::PageNumber;
    // A page heading under the title, given the index of the first row the
    // page prints (the attendance detail names that row's employee); none
    // when unset.
    std::function<QString(int firstRow)> pageHeading;
    // Text at the left of the title line (a date range), captions over
    // column groups under the title, vertical rules between the columns of
    // every band, and text at the left of the page footer.
    QString titleLeft;
    QList<BandGroup> groups;
    bool verticalRules = false;
    QString footerLeft;
    // Endings that say what a field's line is ("[定金]", "充值"): a field cut
    // to its column keeps its endings whole after "…", one or more of them.
    QStringList markers;
    // Above 0 (shareBandWithPage): each drawing shares the columns out by
    // need with this gap over a band as wide as its page within the page's
    // margins, the title centred on it: turned on its side, the page gives
    // the columns its room.
    double sharedGap = 0;
};

// Lays r's columns out side by side over its band by need, as the printed
// grids share their page: each as wide as its caption and fields need plus
// `gap`, the room left spread evenly; where the band is too narrow the
// free-text columns give up room, and where even that does not hold the
// captions and fields are drawn in smaller type. A column whose texts are
// all kept whole (figures, codes, short names) draws them whole.
void shareBand(BandedReport& r, double gap);
// The columns shared out by need on every page they are drawn on (sharedGap),
// laid out here on upright A4; the report opens on its side (landscape) where
// upright A4 cannot hold its columns' fitted widths.
void shareBandWithPage(BandedReport& r, double gap);
// Whether r's columns, where they stand, hold each caption and each text
// that is kept whole.
bool bandHoldsItsTexts(const BandedReport& r);

// Rows of detail that fit on one page.
int bandedRowsPerPage(const BandedReport& r, QSize pagePixels);
// Draws the report; an empty report prints its one page of bands.
void drawBanded(QPaintDevice& dev, const BandedReport& r);

} // namespace print
