// Printed grids and banded lists, drawn on any paint device.
#include "common/print/grid_print.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/print/canvas.h"
#include "common/print/marked_text.h"
#include "common/print/paper.h"

namespace print {

namespace {

constexpr double kPageMargin = 38; // about 10 mm
constexpr double kPtPerPx = 72.0 / kPagePixelDpi;

QFont pixelFont(const QString& family, double px, bool bold) {
    QFont f = cjkFont(family, px * kPtPerPx, bold);
    f.setPixelSize(qMax(1, qRound(px)));
    return f;
}

double textWidth(const QFont& f, const QString& s) {
    return QFontMetricsF(f).horizontalAdvance(s);
}

// The page of the device in layout pixels.
QSizeF pageOf(const QPaintDevice& dev) {
    return {dev.width() * kPagePixelDpi / qMax(1, dev.logicalDpiX()),
            dev.height() * kPagePixelDpi / qMax(1, dev.logicalDpiY())};
}

struct GridMetrics {
    double titleLineH, titleBlockH, rowH, tableTop, footerTop;
};

GridMetrics gridMetrics(const Grid& g, double pageH) {
    GridMetrics m;
    m.titleLineH = g.titlePixels + 8;
    m.titleBlockH = g.titleLines.size() * m.titleLineH + (g.titleLines.isEmpty() ? 0 : 8);
    m.rowH = g.bodyPixels + 8;
    m.tableTop = kPageMargin + m.titleBlockH;
    m.footerTop = pageH - kPageMargin - m.rowH;
    return m;
}

} // namespace

QSize a4Pixels(bool landscape) {
    return landscape ? QSize(1123, 794) : QSize(794, 1123);
}

Grid gridFromModel(QAbstractItemModel& model, const QStringList& titleLines) {
    Grid g;
    g.titleLines = titleLines;
    // A list read in batches prints every row, the ones not shown yet too.
    while (model.canFetchMore({}))
        model.fetchMore({});
    for (int c = 0; c < model.columnCount(); ++c)
        g.headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c), Qt::DisplayRole).toString().trimmed();
        g.rows << cells;
    }
    return g;
}

namespace {
// A text drawn whole (smaller where it has no room) rather than cut: a code
// (print::isCode, figures too) or a name of up to ten characters' width.
bool keptWhole(const QString& s, const QFont& f) {
    const QString t = s.trimmed();
    if (t.isEmpty() || isCode(t))
        return true;
    // A person's, a kind's or a goods name: up to ten characters wide.
    const QFontMetricsF fm(f);
    return fm.horizontalAdvance(t) <= 10 * fm.horizontalAdvance(QChar(0x4e2d)) + 0.5;
}

// The part of a column title never cut: its first word (a title spaced out
// character by character, "卡 编 号", is one word).
QString titleHead(const QString& title) {
    const QStringList words = title.simplified().split(QLatin1Char(' '));
    const bool spacedOut =
        std::all_of(words.begin(), words.end(), [](const QString& w) { return w.size() == 1; });
    return spacedOut ? title : words.value(0);
}

// What a column needs: its fitted width (the widest of title and texts) and
// the least it may be given (its title's first word and its kept texts), plus
// the margin.
struct ColumnNeed {
    double fitted = 0;
    double least = 0;
};
ColumnNeed columnNeed(const QString& title, const QFont& titleFont, const QList<QStringList>& rows,
                      int column, const QFont& textFont, double margin) {
    const QString head = titleHead(title);
    double widest = textWidth(titleFont, title);
    double kept = textWidth(titleFont, head == title ? title : head + QStringLiteral("…"));
    for (const QStringList& row : rows) {
        const QString t = row.value(column);
        const double w = textWidth(textFont, t);
        widest = std::max(widest, w);
        // A name gives up room down to its readable head and "…".
        kept = std::max(kept, keptWhole(t, textFont)
                                  ? w
                                  : textWidth(textFont, readableHead(t) + QStringLiteral("…")));
    }
    return {std::ceil(widest) + margin, std::min(std::ceil(kept), std::ceil(widest)) + margin};
}

// Widths for columns of these needs within room: the fitted widths where they
// fit; else the columns that can give up room do, the widest first, down to
// their least; where even the least widths do not fit, every column gets its
// least times `scale` (below 1: the type drawn that much smaller).
struct SharedWidths {
    QList<double> widths;
    double scale = 1;
};
SharedWidths shareByNeed(const QList<ColumnNeed>& needs, double room) {
    SharedWidths out;
    double fitted = 0, least = 0, widest = 0;
    for (const ColumnNeed& n : needs) {
        fitted += n.fitted;
        least += n.least;
        widest = std::max(widest, n.fitted);
    }
    if (fitted <= room || needs.isEmpty()) {
        for (const ColumnNeed& n : needs)
            out.widths << n.fitted;
        return out;
    }
    if (least > room) {
        out.scale = room > 0 && least > 0 ? room / least : 0;
        for (const ColumnNeed& n : needs)
            out.widths << n.least * out.scale;
        return out;
    }
    // A level no column that gives up room is wider than: the widest texts
    // are cut first, and a column narrower than the level keeps its width.
    auto at = [&](double level, const ColumnNeed& n) {
        return std::min(n.fitted, std::max(n.least, level));
    };
    double lo = 0, hi = widest;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        double total = 0;
        for (const ColumnNeed& n : needs)
            total += at(mid, n);
        (total > room ? hi : lo) = mid;
    }
    for (const ColumnNeed& n : needs)
        out.widths << at(lo, n);
    return out;
}

} // namespace

namespace {
QList<ColumnNeed> gridNeeds(const Grid& g) {
    const QFont body = pixelFont(g.bodyFamily, g.bodyPixels, false);
    QList<ColumnNeed> needs;
    for (int c = 0; c < g.headers.size(); ++c)
        needs << columnNeed(g.headers[c], body, g.rows, c, body, g.margin);
    return needs;
}

double sumOf(const QList<double>& l) {
    return std::accumulate(l.begin(), l.end(), 0.0);
}
} // namespace

QList<double> fittedWidths(const Grid& g) {
    QList<double> w;
    for (const ColumnNeed& n : gridNeeds(g))
        w << n.fitted;
    return w;
}

bool opensLandscape(const Grid& g) {
    return g.landscape || sumOf(fittedWidths(g)) > a4Pixels(false).width() - 2 * kPageMargin;
}

GridLayout layoutGrid(const Grid& g, QSize pagePixels) {
    GridLayout l;
    const SharedWidths shared = shareByNeed(gridNeeds(g), pagePixels.width() - 2 * kPageMargin);
    l.widths = shared.widths;
    l.margin = g.margin * shared.scale;
    // Smaller type where even the kept widths do not fit: whole pixels, the
    // texts no wider than their columns.
    l.bodyPixels =
        shared.scale < 1 ? std::max(1.0, std::floor(g.bodyPixels * shared.scale)) : g.bodyPixels;
    const GridMetrics m = gridMetrics(g, pagePixels.height());
    l.rowsPerPage = std::max(1, int((m.footerTop - m.tableTop - m.rowH) / m.rowH));
    l.pages = std::max<qsizetype>(1, (g.rows.size() + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

namespace {
// A cell's text as its column shows it: a kept text whole; a title cut with
// "…" after no less than its first word; any other text cut with "…" after
// no less than its readable head.
QString shownIn(const QString& s, bool title, const QFont& f, double room) {
    if (!title)
        return keptWhole(s, f) ? s : fitReadable(s, {}, f, nullptr, room);
    const QString head = titleHead(s);
    if (head == s)
        return s;
    const QString cut = fitMarked(s, {}, f, nullptr, room);
    return cut.startsWith(head) ? cut : head + QStringLiteral("…");
}
} // namespace

void drawGrid(QPaintDevice& dev, const Grid& g) {
    const QSizeF page = pageOf(dev);
    const GridLayout l = layoutGrid(g, page.toSize());
    const GridMetrics m = gridMetrics(g, page.height());
    const QFont title = pixelFont(g.titleFamily, g.titlePixels, true);
    const QFont body = pixelFont(g.bodyFamily, l.bodyPixels, false);
    const QFont footer = pixelFont(g.bodyFamily, g.bodyPixels, false);
    const double tableW = sumOf(l.widths);
    const double left = kPageMargin;

    Canvas c(dev, kPagePixelDpi);
    if (!c.isActive())
        return;
    c.setPenWidth(1);
    auto cells = [&](double y, const QStringList& texts, bool header) {
        double x = left;
        const QFontMetricsF fm(body);
        for (int col = 0; col < l.widths.size(); ++col) {
            const double w = l.widths[col];
            const double room = std::max(0.0, w - l.margin);
            const QString t = shownIn(texts.value(col), header, body, room);
            const double tw = fm.horizontalAdvance(t);
            if (room <= 0) {
                // A column no wider than its margin has no room for any text.
            } else if (tw > room) {
                // Wider still (a kept text, or a name's readable head and
                // "…"): drawn smaller, centred on the row.
                QFont small = body;
                small.setPixelSize(std::max(1, int(std::floor(l.bodyPixels * room / tw))));
                const QFontMetricsF sm(small);
                c.painter().setFont(small);
                c.text(x + l.margin / 2, y + (m.rowH - sm.height()) / 2, t);
                c.painter().setFont(body);
            } else {
                c.text(x + l.margin / 2, y + (m.rowH - fm.height()) / 2, t);
            }
            c.line(x, y, x, y + m.rowH);
            x += w;
        }
        c.line(left + tableW, y, left + tableW, y + m.rowH);
        c.line(left, y + m.rowH, left + tableW, y + m.rowH);
    };
    int row = 0;
    for (int p = 0; p < l.pages; ++p) {
        if (p > 0)
            c.newPage();
        c.painter().setFont(title);
        double y = kPageMargin;
        for (const QString& t : g.titleLines) {
            // Centred, and cut with "…" at the page's margins when wider.
            const QString shown = fitMarked(t, {}, title, &dev, page.width() - 2 * kPageMargin);
            c.text((page.width() - textWidth(title, shown)) / 2, y, shown);
            y += m.titleLineH;
        }
        c.painter().setFont(body);
        y = m.tableTop;
        c.line(left, y, left + tableW, y);
        cells(y, g.headers, true);
        y += m.rowH;
        for (int i = 0; i < l.rowsPerPage && row < g.rows.size(); ++i, ++row) {
            cells(y, g.rows[row], false);
            y += m.rowH;
        }
        const QString foot = QStringLiteral("第 %1 页").arg(p + 1);
        c.painter().setFont(footer);
        c.text((page.width() - textWidth(footer, foot)) / 2, m.footerTop, foot);
    }
    c.end();
}

namespace {

struct BandMetrics {
    double left, titleY, groupY, captionY, detailTop, detailH, footerY;
};

BandMetrics bandMetrics(const BandedReport& r, QSizeF page) {
    BandMetrics m;
    m.left = std::max(0.0, (page.width() - r.bandWidth) / 2);
    const double titlePx = r.titlePoints / kPtPerPx;
    const double captionPx = r.captionPoints / kPtPerPx;
    m.titleY = kPageMargin;
    m.groupY = m.titleY + titlePx + 14;
    if (r.pageHeading)
        m.groupY += captionPx + 12; // the page heading's line
    m.captionY = r.groups.isEmpty() ? m.groupY : m.groupY + captionPx + 10;
    m.detailTop = m.captionY + captionPx + 12;
    m.detailH = r.detailPoints / kPtPerPx + 8;
    m.footerY = page.height() - kPageMargin - r.footerPoints / kPtPerPx;
    return m;
}

} // namespace

namespace {
// A band's font as the canvas sets it: whole pixels.
QFont bandFont(const BandedReport& r, double points) {
    QFont f = cjkFont(r.family, points);
    f.setPixelSize(std::max(1, qRound(points / kPtPerPx)));
    return f;
}
QList<double> roomsOf(const BandedReport& r, double BandColumn::*at);
} // namespace

bool bandHoldsItsTexts(const BandedReport& r) {
    const QFont caption = bandFont(r, r.captionPoints), detail = bandFont(r, r.detailPoints);
    const QList<double> captionRooms = roomsOf(r, &BandColumn::captionX);
    const QList<double> fieldRooms = roomsOf(r, &BandColumn::fieldX);
    for (int k = 0; k < r.columns.size(); ++k) {
        if (textWidth(caption, r.columns[k].caption) > captionRooms[k] - 3)
            return false;
        for (const QStringList& row : r.rows)
            if (keptWhole(row.value(k), detail) &&
                textWidth(detail, row.value(k)) > fieldRooms[k] - 3)
                return false;
    }
    return true;
}

namespace {
// Lays r's columns out by need over its band; returns the scale its type
// needs (below 1 where even the kept widths do not fit) and, in *fitted, the
// width the columns' fitted widths add up to.
double layOutBand(BandedReport& r, double gap, double* fitted = nullptr) {
    const QFont caption = bandFont(r, r.captionPoints), detail = bandFont(r, r.detailPoints);
    QList<ColumnNeed> needs;
    for (int k = 0; k < r.columns.size(); ++k)
        needs << columnNeed(r.columns[k].caption, caption, r.rows, k, detail, gap);
    const SharedWidths shared = shareByNeed(needs, r.bandWidth);
    const double spare = r.columns.isEmpty()
                             ? 0
                             : std::max(0.0, r.bandWidth - sumOf(shared.widths)) / r.columns.size();
    double x = 0;
    for (int k = 0; k < r.columns.size(); ++k) {
        BandColumn& c = r.columns[k];
        c.captionX = c.fieldX = x + 2;
        c.width = shared.widths[k] + spare - 2;
        c.whole = needs[k].least >= needs[k].fitted;
        x += shared.widths[k] + spare;
    }
    if (fitted) {
        *fitted = 0;
        for (const ColumnNeed& n : needs)
            *fitted += n.fitted;
    }
    return shared.scale;
}

// The band of a page: its printable width less 5 mm at either side, as the
// lists' 718 pixels stand on A4 behind a printer's margins of 5 mm.
double bandOfPage(double printableWidth) {
    constexpr double kBandInset = 19;
    return std::max(1.0, printableWidth - 2 * kBandInset);
}
} // namespace

void shareBand(BandedReport& r, double gap) {
    const double scale = layOutBand(r, gap);
    if (scale < 1) {
        r.captionPoints *= scale;
        r.detailPoints *= scale;
    }
}

void shareBandWithPage(BandedReport& r, double gap) {
    r.sharedGap = gap;
    r.bandWidth = bandOfPage(a4Portrait().printableMm().width() / 25.4 * kPagePixelDpi);
    double fitted = 0;
    layOutBand(r, gap, &fitted);
    r.landscape = fitted > r.bandWidth;
}

int bandedRowsPerPage(const BandedReport& r, QSize pagePixels) {
    const BandMetrics m = bandMetrics(r, pagePixels);
    return std::max(1, int((m.footerY - 8 - m.detailTop) / m.detailH));
}

namespace {
// A field's text within its width: a figure, or any text of a column kept
// whole, never cut (drawn smaller when it is wider); a name cut at it with "…", keeping the markers
// it ends with whole after the mark and at least its readable head (drawn smaller when even that
// does not fit).
void clippedText(Canvas& c, double x, double y, const QString& s, double width,
                 const QStringList& markers, bool whole = false) {
    const double room = std::max(1.0, width - 3);
    if (whole || isFigure(s)) {
        c.figure(x, y, s, room);
        return;
    }
    c.figure(x, y, fitReadable(s, markers, c.painter().font(), c.painter().device(), room), room);
}

// The room of each column: its width, or up to the next column to its right
// (the band's edge for the last).
QList<double> roomsOf(const BandedReport& r, double BandColumn::*at) {
    QList<double> rooms;
    for (const BandColumn& col : r.columns) {
        if (col.width > 0) {
            rooms << col.width;
            continue;
        }
        double next = r.bandWidth;
        for (const BandColumn& other : r.columns)
            if (other.*at > col.*at)
                next = std::min(next, other.*at);
        rooms << next - col.*at;
    }
    return rooms;
}
} // namespace

void drawBanded(QPaintDevice& dev, const BandedReport& given) {
    BandedReport r = given;
    if (r.sharedGap > 0) {
        // The columns shared over this page's band, the title centred on it.
        r.bandWidth = bandOfPage(pageOf(dev).width());
        shareBand(r, r.sharedGap);
        QFont title = bandFont(r, r.titlePoints);
        title.setBold(true);
        r.titleX = std::max(0.0, (r.bandWidth - textWidth(title, r.title)) / 2);
    }
    // A band wider than the page is scaled down to it as a whole.
    Canvas c(dev, Layout{kPagePixelDpi, kPagePixelDpi / 72.0, r.bandWidth, false});
    if (!c.isActive())
        return;
    const QSizeF page(dev.width() / c.scale(), dev.height() / c.scale());
    const BandMetrics m = bandMetrics(r, page);
    const int perPage = bandedRowsPerPage(r, page.toSize());
    const int pages = std::max<qsizetype>(1, (r.rows.size() + perPage - 1) / perPage);
    c.setPenWidth(1);
    const QList<double> captionRooms = roomsOf(r, &BandColumn::captionX);
    const QList<double> fieldRooms = roomsOf(r, &BandColumn::fieldX);
    int row = 0;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            c.newPage();
        c.setFont(r.family, r.titlePoints, true);
        c.text(m.left + r.titleX, m.titleY, r.title);
        c.setFont(r.family, r.captionPoints);
        if (r.pageHeading)
            c.text(m.left, m.titleY + r.titlePoints / kPtPerPx + 14, r.pageHeading(row));
        if (!r.titleLeft.isEmpty())
            c.text(m.left, m.titleY + (r.titlePoints - r.captionPoints) / kPtPerPx, r.titleLeft);
        for (const BandGroup& g : r.groups) {
            const double w = QFontMetricsF(c.painter().font()).horizontalAdvance(g.caption);
            c.text(m.left + (g.left + g.right - w) / 2, m.groupY, g.caption);
        }
        if (!r.groups.isEmpty()) {
            c.line(m.left, m.groupY - 4, m.left + r.bandWidth, m.groupY - 4);
            c.line(m.left, m.captionY - 4, m.left + r.bandWidth, m.captionY - 4);
            for (const BandGroup& g : r.groups)
                for (double x : {g.left, g.right})
                    c.line(m.left + x, m.groupY - 4, m.left + x, m.detailTop - 4);
        }
        for (int k = 0; k < r.columns.size(); ++k)
            clippedText(c, m.left + r.columns[k].captionX, m.captionY, r.columns[k].caption,
                        captionRooms[k], {});
        c.line(m.left, m.detailTop - 4, m.left + r.bandWidth, m.detailTop - 4);
        c.setFont(r.family, r.detailPoints);
        double y = m.detailTop;
        const int first = row;
        for (int i = 0; i < perPage && row < r.rows.size(); ++i, ++row) {
            for (int k = 0; k < r.columns.size(); ++k)
                clippedText(c, m.left + r.columns[k].fieldX, y, r.rows[row].value(k), fieldRooms[k],
                            r.markers, r.columns[k].whole);
            y += m.detailH;
        }
        if (r.verticalRules) {
            const double bottom = m.detailTop - 4 + (row - first) * m.detailH;
            c.line(m.left, bottom, m.left + r.bandWidth, bottom);
            for (int k = 0; k < r.columns.size(); ++k)
                c.line(m.left + r.columns[k].fieldX - 2, m.captionY - 4,
                       m.left + r.columns[k].fieldX - 2, bottom);
            c.line(m.left + r.bandWidth, m.captionY - 4, m.left + r.bandWidth, bottom);
        }
        if (!r.footerLeft.isEmpty()) {
            c.setFont(r.family, r.footerPoints);
            c.text(m.left, m.footerY, r.footerLeft);
        }
        QString foot;
        if (r.footer == BandedReport::Footer::PageNumber)
            foot = QStringLiteral("第 %1 页").arg(p + 1);
        else if (r.footer == BandedReport::Footer::RowCount)
            foot = QString::number(row);
        if (!foot.isEmpty()) {
            c.setFont(r.family, r.footerPoints);
            const double w = QFontMetricsF(c.painter().font()).horizontalAdvance(foot);
            c.text(m.left + r.bandWidth - w, m.footerY, foot);
        }
    }
    c.end();
}

} // namespace print
