// Window "营业收入日报表": the shop's takings of a date range by business line, kind and staff, and
// its landscape printout.
#include "frontdesk/reports/Tfrmyysrrbb.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/db/db.h"
#include "common/print/canvas.h"
#include "common/print/grid_print_ui.h"
#include "common/print/marked_text.h"
#include "common/ui/hints.h"
#include "frontdesk/reports/marked_cells_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

namespace {

// Hints show at once and stay 99 999 ms, for the whole program from the
// first creation of this window on.
void setProgramHintTiming() {
    static bool done = false;
    if (done || !qApp)
        return;
    done = true;
    ui::HintSettings h;
    h.pauseMs = 0;
    h.shortPauseMs = 0;
    h.hidePauseMs = 99999;
    ui::applyHintSettings(*qApp, h);
}

// The headings over the grid: the four incomes in the first row, the eight
// blocks of columns in the second, each as wide as the columns it heads so
// that it reads in full over them (fitSheet sets the widths). An income of
// one block (the two card blocks) heads it over both rows.
QWidget* headingRows(QWidget* parent, const QTableWidget* grid, QList<Tfrmyysrrbb::Heading>& out) {
    const struct {
        const char* text;
        int first, last;
    } incomes[] = {{"美  发  收  入", 0, 7},
                   {"美  容  收  入", 8, 16},
                   {"美 发 卡", 17, 19},
                   {"美 容 卡", 20, 22}};
    auto* w = new QWidget(parent);
    w->setObjectName("headings");
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(grid->frameWidth(), 0, 0, 0);
    row->setSpacing(0);
    auto* g = new QGridLayout;
    g->setSpacing(0);
    row->addLayout(g);
    row->addStretch(1); // the headings keep to their columns' widths
    auto label = [w, &out](const QString& text, int first, int last) {
        auto* l = new QLabel(text, w);
        l->setAlignment(Qt::AlignCenter);
        out.append({l, first, last});
        return l;
    };
    int at = 0; // the layout column of the next block
    for (const auto& income : incomes) {
        const int from = at;
        for (int c = income.first; c <= income.last;) {
            const QByteArray block = revenueColumns()[c].block;
            int end = c;
            while (end <= income.last && block == revenueColumns()[end].block)
                ++end;
            if (c == income.first && end > income.last)
                g->addWidget(label(QString::fromUtf8(income.text), c, end - 1), 0, at, 2, 1);
            else
                g->addWidget(label(QString::fromUtf8(block), c, end - 1), 1, at);
            ++at;
            c = end;
        }
        if (at - from > 1) {
            // Spans its blocks: as wide as they are together, from their labels.
            auto* l = new QLabel(QString::fromUtf8(income.text), w);
            l->setAlignment(Qt::AlignCenter);
            g->addWidget(l, 0, from, 1, at - from);
        }
    }
    return w;
}

// The width an amount column needs for its figures: the widest of the
// longest texts it holds (figures differ little in width but by length).
int figureWidth(const QTableWidget* grid, int column) {
    const QFontMetrics fm(grid->font());
    qsizetype longest = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* it = grid->item(r, column))
            longest = std::max(longest, it->text().size());
    int width = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* it = grid->item(r, column);
            it && it->text().size() + 1 >= longest)
            width = std::max(width, fm.horizontalAdvance(it->text()));
    return width;
}

bool isOneOf(int c, const int (&columns)[8]) {
    return std::count(std::begin(columns), std::end(columns), c) > 0;
}
bool isOneOf(int c, const int (&columns)[4]) {
    return std::count(std::begin(columns), std::end(columns), c) > 0;
}

// A text's length with its wide (CJK) characters counted twice: the texts of
// nearly the widest length are the ones worth measuring.
int weightedLength(const QString& s) {
    int n = 0;
    for (const QChar ch : s)
        n += ch.unicode() >= 0x2E80 ? 2 : 1;
    return n;
}

// The shortest form a name prints in: its first character, "…" when more
// of it was cut, and its markers whole.
QString shortestForm(const QString& t) {
    const QString marker = print::markerEnd(t, revenueMarkers());
    const qsizetype name = t.size() - marker.size();
    const qsizetype first = name > 1 && t.at(0).isHighSurrogate() ? 2 : 1;
    return t.left(first) + (name > first ? QStringLiteral("…") : QString()) + marker;
}

// The width the texts of a column need: whole (card numbers), or, for
// names, as short as their first character, "…" and their markers whole.
// Only the few distinct shortest forms and the longest whole texts are
// measured, as a year's grid holds tens of thousands of cells.
template <class TextAt> double columnNeed(int rows, TextAt textAt, bool whole, const QFont& font) {
    const QFontMetricsF fm(font);
    double need = 0;
    if (whole) {
        int longest = 0;
        for (int r = 0; r < rows; ++r)
            longest = std::max(longest, weightedLength(textAt(r)));
        for (int r = 0; r < rows; ++r)
            if (const QString t = textAt(r); weightedLength(t) + 2 >= longest && !t.isEmpty())
                need = std::max(need, fm.horizontalAdvance(t));
        return need;
    }
    QSet<QString> shortest;
    for (int r = 0; r < rows; ++r)
        if (const QString t = textAt(r); !t.isEmpty())
            shortest.insert(shortestForm(t));
    for (const QString& t : shortest)
        need = std::max(need, fm.horizontalAdvance(t));
    return need;
}

// The room a printed field keeps beside its text.
constexpr double kFieldMargin = 6;

// Raises the least widths of the columns toward what they want, all of them
// to one common width at most, as far as `room` holds them together.
void raiseToward(const QList<int>& columns, const QList<double>& want, double room,
                 QList<double>& least) {
    auto used = [&](double cap) {
        double sum = 0;
        for (int c : columns)
            sum += std::max(least[c], std::min(want[c], cap));
        return sum;
    };
    // The widest common width that fits (whole pixels: the columns are few).
    double cap = 0;
    for (int c : columns)
        cap = std::max(cap, want[c]);
    while (cap > 0 && used(cap) > room)
        cap -= 1;
    for (int c : columns)
        least[c] = std::max(least[c], std::min(want[c], cap));
}

// The name columns' least widths, raised where the band has room: first the
// staff columns (姓名) to their longest name and their caption, so that two
// staff of one surname print apart, then the item columns to their captions.
// `room` is what the name columns share; none goes below its least.
void raiseNameColumns(const QList<QStringList>& rows, const QFont& detail, double room,
                      QList<double>& least, const QList<bool>& shares) {
    const QFontMetricsF fm(detail);
    QList<double> want = least;
    QList<int> staff, items;
    double itemsLeast = 0;
    for (int c = 0; c < kRevenueColumns; ++c) {
        if (!shares[c])
            continue;
        const QString caption = QString::fromUtf8(revenueColumns()[c].caption);
        double whole = fm.horizontalAdvance(caption);
        if (caption == QStringLiteral("姓名")) {
            auto textAt = [&rows, c](int i) { return rows[i].value(c).trimmed(); };
            whole = std::max(whole, columnNeed(int(rows.size()), textAt, true, detail));
            staff << c;
        } else {
            items << c;
            itemsLeast += least[c];
        }
        want[c] = std::max(least[c], std::ceil(whole) + kFieldMargin);
    }
    raiseToward(staff, want, room - itemsLeast, least);
    for (int c : staff)
        room -= least[c];
    raiseToward(items, want, room, least);
}

} // namespace

Tfrmyysrrbb::Tfrmyysrrbb(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frmyysrrbb");
    setWindowTitle(QStringLiteral("营业收入日报表"));
    DateTimePicker1 = reports_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = reports_ui::datePicker(this, "DateTimePicker2");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("统    计"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("打    印"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("关    闭"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计日期"), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(DateTimePicker2);
    top->addStretch();
    for (QPushButton* b : {SpeedButton2, SpeedButton4, SpeedButton5})
        top->addWidget(b);

    stringgrid1 = new QTableWidget(0, kRevenueColumns, this);
    stringgrid1->setObjectName("stringgrid1");
    stringgrid1->verticalHeader()->hide();
    stringgrid1->verticalHeader()->setDefaultSectionSize(18);
    stringgrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringgrid1->setMouseTracking(true);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    stringgrid1->setFont(f);
    // A name too long for its column is shortened before its markers, so
    // that what the line is ("[定金]", "充值", "[退]") always shows.
    stringgrid1->setItemDelegate(new reports_ui::MarkedCellDelegate(revenueMarkers(), stringgrid1));
    // The grid's header names the column; the block it belongs to heads it in
    // the rows above, so that neither is cut.
    QStringList labels;
    for (int c = 0; c < kRevenueColumns; ++c)
        labels << QString::fromUtf8(revenueColumns()[c].caption);
    stringgrid1->setHorizontalHeaderLabels(labels);
    stringgrid1->ensurePolished();
    stringgrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* heads = headingRows(this, stringgrid1, headings_);
    fitSheet();

    Label25 = new QLabel(this);
    Label25->setObjectName("Label25");
    QFont lf(QStringLiteral("宋体"));
    lf.setPixelSize(14);
    Label25->setFont(lf);
    Label25->setStyleSheet(QStringLiteral("color: fuchsia;"));

    // The sheet is wider than many screens: its headings and grid scroll
    // sideways together, the buttons above stay in view.
    auto* sheet = new QWidget(this);
    auto* sv = new QVBoxLayout(sheet);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->addWidget(heads);
    sv->addWidget(stringgrid1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("sheetScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(sheet);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(scroll, 1);
    v->addWidget(Label25);
    v->addWidget(reportResult_->note());
    resize(1200, 600);

    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrmyysrrbb::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrmyysrrbb::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrmyysrrbb::SpeedButton5Click);
    connect(stringgrid1, &QTableWidget::itemEntered, this,
            &Tfrmyysrrbb::suitempstringgrid1MouseMove);

    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    setProgramHintTiming();
}

void Tfrmyysrrbb::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrmyysrrbb::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void Tfrmyysrrbb::showGrid() {
    stringgrid1->clearContents();
    stringgrid1->setRowCount(std::max<int>(1, int(grid_.rows.size())));
    // An empty cell needs no item: a year's grid is mostly empty cells.
    for (int r = 0; r < grid_.rows.size(); ++r)
        for (int c = 0; c < kRevenueColumns; ++c)
            if (!grid_.rows[r][c].isEmpty())
                stringgrid1->setItem(r, c, new QTableWidgetItem(grid_.rows[r][c]));
    Label25->setText(grid_.totalsLine);
    fitSheet();
}

void Tfrmyysrrbb::fitSheet() {
    // Each column as wide as the window's design and its caption; an amount
    // column as wide as its widest figure and a card column as its widest
    // card number, so that neither is cut; a name column wide enough for
    // its names' first character and their markers whole.
    const QHeaderView* header = stringgrid1->horizontalHeader();
    constexpr int kCellMargin = 10;
    const int rows = stringgrid1->rowCount();
    for (int c = 0; c < kRevenueColumns; ++c) {
        int w = qMax(revenueColumns()[c].width, header->sectionSizeHint(c));
        if (isOneOf(c, kRevenueAmountColumns)) {
            w = qMax(w, figureWidth(stringgrid1, c) + kCellMargin);
        } else {
            auto textAt = [this, c](int r) {
                const QTableWidgetItem* it = stringgrid1->item(r, c);
                return it ? it->text() : QString();
            };
            const double need =
                columnNeed(rows, textAt, isOneOf(c, kRevenueCardColumns), stringgrid1->font());
            w = qMax(w, int(std::ceil(need)) + kCellMargin);
        }
        stringgrid1->setColumnWidth(c, w);
    }
    // The grid is as wide as its columns; the sheet around it scrolls
    // sideways, so the headings above stay over their columns.
    int wide = 2 * stringgrid1->frameWidth() +
               stringgrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, stringgrid1);
    for (int c = 0; c < kRevenueColumns; ++c)
        wide += stringgrid1->columnWidth(c);
    stringgrid1->setMinimumWidth(wide);
    for (const Heading& h : headings_) {
        int w = 0;
        for (int c = h.first; c <= h.last; ++c)
            w += stringgrid1->columnWidth(c);
        h.label->setFixedWidth(w);
    }
}

void Tfrmyysrrbb::SpeedButton2Click() {
    RevenueGrid computed;
    // The grid of the last whole run stays when this one fails: blocks of
    // this one beside it would be figures of no period.
    if (!reportResult_->run([&] {
            computeRevenue(session_.db(), DateTimePicker1->date(), DateTimePicker2->date(),
                           computed);
        }))
        return;
    grid_ = std::move(computed);
    showGrid();
}

print::BandedReport Tfrmyysrrbb::printout(const QList<QStringList>& rows) const {
    print::BandedReport r;
    r.landscape = true;
    r.bandWidth = print::a4Pixels(true).width() - 38; // 5 mm at either side
    r.title = QStringLiteral("营业收入日报表");
    r.titlePoints = 18;
    r.titleX = r.bandWidth / 2 - 63;
    r.titleLeft = DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(" 至 ") +
                  DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.captionPoints = 8;
    r.detailPoints = 8;
    r.footerPoints = 9;
    r.verticalRules = true;
    r.footerLeft = Label25->text();
    // What a line is stays readable when its name is cut: a recharge, a
    // deposit, an on-account item, a return, a voucher's cover.
    r.markers = revenueMarkers();
    // The amount columns are as wide as their widest figure and their
    // caption (money is never cut) and the card columns as their widest card
    // number; the name columns share what is left as the grid shares it, each
    // keeping room for its names' first character and markers, the staff
    // names whole and then the captions where the band has room.
    QFont detail = print::cjkFont(r.family, r.detailPoints);
    detail.setPixelSize(qRound(r.detailPoints * print::kPagePixelDpi / 72.0));
    const QFontMetricsF fm(detail);
    QList<double> widths(kRevenueColumns, 0), least(kRevenueColumns, 0);
    QList<bool> shares(kRevenueColumns, false);
    double fixed = 0;
    for (int c = 0; c < kRevenueColumns; ++c) {
        auto textAt = [&rows, c](int i) { return rows[i].value(c).trimmed(); };
        if (isOneOf(c, kRevenueAmountColumns)) {
            double need = fm.horizontalAdvance(QString::fromUtf8(revenueColumns()[c].caption));
            for (const QStringList& row : rows)
                need = std::max(need, fm.horizontalAdvance(row.value(c).trimmed()));
            widths[c] = need + kFieldMargin;
        } else if (isOneOf(c, kRevenueCardColumns)) {
            widths[c] = std::max(columnNeed(int(rows.size()), textAt, true, detail) + kFieldMargin,
                                 double(revenueColumns()[c].width) / 2);
        } else {
            const QString caption = QString::fromUtf8(revenueColumns()[c].caption);
            least[c] = std::max(columnNeed(int(rows.size()), textAt, false, detail),
                                fm.horizontalAdvance(shortestForm(caption))) +
                       kFieldMargin;
            shares[c] = true;
            continue;
        }
        fixed += widths[c];
    }
    raiseNameColumns(rows, detail, r.bandWidth - fixed, least, shares);
    // What is left goes to the name columns by their design widths; a column
    // whose share is below what its names need takes that, and the others
    // share the rest again.
    for (bool again = true; again;) {
        again = false;
        double room = r.bandWidth - fixed, weight = 0;
        for (int c = 0; c < kRevenueColumns; ++c)
            if (shares[c])
                weight += revenueColumns()[c].width;
        for (int c = 0; c < kRevenueColumns; ++c)
            if (shares[c]) {
                widths[c] = std::max(0.0, room) * revenueColumns()[c].width / weight;
                if (widths[c] < least[c]) {
                    widths[c] = least[c];
                    fixed += least[c];
                    shares[c] = false;
                    again = true;
                    break;
                }
            }
    }
    // A band still too wide (a printout of very long card numbers) is
    // narrowed as a whole; its texts are then drawn smaller, never cut.
    double total = 0;
    for (double w : widths)
        total += w;
    if (total > r.bandWidth)
        for (double& w : widths)
            w *= r.bandWidth / total;
    double x = 0;
    for (int c = 0; c < kRevenueColumns; ++c) {
        const double w = widths[c];
        const QString block = QString::fromUtf8(revenueColumns()[c].block);
        if (c == 0 || c == 2 || c == 5 || c == 8 || c == 11 || c == 14 || c == 17 || c == 20)
            r.groups.append({block, x, x + w});
        else
            r.groups.last().right = x + w;
        r.columns.append({QString::fromUtf8(revenueColumns()[c].caption), x + 2, x + 2, w});
        x += w;
    }
    r.rows = rows;
    return r;
}

void Tfrmyysrrbb::SpeedButton4Click() {
    if (!reportResult_->mayPrint())
        return;
    QList<QStringList> rows;
    try {
        QList<QStringList> shown;
        for (int r = 0; r < stringgrid1->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < kRevenueColumns; ++c) {
                const QTableWidgetItem* it = stringgrid1->item(r, c);
                row << (it ? it->text() : QString());
            }
            shown << row;
        }
        const QString id =
            saveRevenuePrint(session_.db(), revenuePrintKey(session_.db().settings().workstation),
                             shown, DateTimePicker2->date());
        rows = loadRevenuePrint(session_.db(), id);
    } catch (const std::exception& e) {
        ui::showPressedDbError(e, this);
        return;
    }
    print::previewBanded(printout(rows), this);
}

void Tfrmyysrrbb::SpeedButton5Click() {
    close();
}

void Tfrmyysrrbb::suitempstringgrid1MouseMove(QTableWidgetItem* item) {
    stringgrid1->setToolTip(item ? item->text() : QString());
}
