// Stock amount report ("库存金额报表"): one warehouse from the stock base to a chosen date, under a
// three-level header that scrolls with the grid.
#include "stockroom/reports/Tzhdslfrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/db.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/document_window_ui.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/reports/report_widgets_ui.h"
#include "stockroom/reports/stock_amount.h"

using namespace stockroom;
namespace rw = stockroom::reports;

namespace {
constexpr int kHeaderHeight = 82;
constexpr int kScrollWidth = 2265;
// Room beside a cell's text for the grid's own margins and lines.
constexpr int kCellPadding = 10;

QLabel* framed(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(x, y, w, h);
    return l;
}
} // namespace

Tzhdslfrm::Tzhdslfrm(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("zhdslfrm");
    setWindowTitle(QStringLiteral("库存金额报表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 600);

    auto* bar = new QToolBar(this);
    bar->addWidget(rw::label(bar, QStringLiteral("仓库：")));
    ComboBox1 = rw::combo(bar, "ComboBox1", {QStringLiteral("全部仓库"), QStringLiteral("主仓库")});
    bar->addWidget(ComboBox1);
    bar->addWidget(rw::label(bar, QStringLiteral("从")));
    DateTimePicker1 = rw::date(bar, "DateTimePicker1");
    DateTimePicker1->setEnabled(false);
    bar->addWidget(DateTimePicker1);
    bar->addWidget(rw::label(bar, QStringLiteral("到")));
    DateTimePicker2 = rw::date(bar, "DateTimePicker2");
    DateTimePicker2->setDate(platform::clock().today());
    bar->addWidget(DateTimePicker2);
    SpeedButton1 = rw::button(bar, "SpeedButton1", QStringLiteral("统计"));
    SpeedButton2 = rw::button(bar, "SpeedButton2", QStringLiteral("打印"));
    SpeedButton3 = rw::button(bar, "SpeedButton3", QStringLiteral("关闭"));
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);

    // Header and grid share one wide box, so that they scroll sideways together.
    auto* inner = new QWidget;
    inner->setFixedWidth(kScrollWidth);
    Header = new QWidget(inner);
    Header->setObjectName("Header");
    Header->setFixedHeight(kHeaderHeight);
    StringGrid1 = new QTableWidget(0, kStockAmountColumns, inner);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The framed labels of the header, each over a run of columns at one of
    // three levels; placeHeader() lays them over the grid's column widths.
    const auto& cols = stockAmountColumns();
    const int third = kHeaderHeight / 3;
    auto cell = [&](const QString& text, int first, int last, int top, int height) {
        headerCells_.append({framed(Header, text, 0, top, 0, height), first, last});
    };
    for (int c = 0; c < kStockAmountColumns; ++c)
        StringGrid1->setColumnWidth(c, cols[c].width);
    for (int c = 0; c < kStockAmountColumns;) {
        // A run of columns under one group, and within it under one sub-group.
        int end = c + 1;
        if (cols[c].group.isEmpty()) {
            cell(cols[c].caption, c, c, 0, kHeaderHeight);
            c = end;
            continue;
        }
        while (end < kStockAmountColumns && cols[end].group == cols[c].group)
            ++end;
        const bool threeLevels = std::any_of(cols.begin() + c, cols.begin() + end,
                                             [](const auto& k) { return !k.subGroup.isEmpty(); });
        cell(cols[c].group, c, end - 1, 0, third);
        for (int k = c; k < end;) {
            int kend = k + 1;
            if (threeLevels && !cols[k].subGroup.isEmpty()) {
                while (kend < end && cols[kend].subGroup == cols[k].subGroup)
                    ++kend;
                cell(cols[k].subGroup, k, kend - 1, third, third);
                for (int s = k; s < kend; ++s)
                    cell(cols[s].caption, s, s, 2 * third, kHeaderHeight - 2 * third);
            } else {
                cell(cols[k].caption, k, k, third, kHeaderHeight - third);
            }
            k = kend;
        }
        c = end;
    }
    inner_ = inner;
    placeHeader();
    auto* il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    il->addWidget(Header);
    il->addWidget(StringGrid1, 1);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidget(inner);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(bar);
    l->addWidget(ScrollBox1, 1);
    l->addWidget(reportResult_->note());

    connect(SpeedButton1, &QToolButton::clicked, this, &Tzhdslfrm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tzhdslfrm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::close);
}

void Tzhdslfrm::placeHeader() {
    QList<int> left{0};
    for (int c = 0; c < kStockAmountColumns; ++c)
        left << left.last() + StringGrid1->columnWidth(c);
    for (const HeaderCell& h : std::as_const(headerCells_)) {
        const QRect g = h.label->geometry();
        h.label->setGeometry(left[h.first], g.top(), left[h.last + 1] - left[h.first], g.height());
    }
    // The box is at least as wide as the report was drawn for, and wide
    // enough for every column beside the grid's frame and its vertical
    // scroll bar: the last column is never under the bar.
    const int chrome =
        2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
    inner_->setFixedWidth(std::max(kScrollWidth, int(left.last()) + chrome));
}

void Tzhdslfrm::SpeedButton2Click() {
    // So many columns of figures do not fit across a sheet without cutting
    // the amounts, and an amount is never printed cut.
    showmsg(1, QStringLiteral("库存金额报表共有%1列，纸张放不下，不能打印！请在屏幕上查看。")
                   .arg(kStockAmountColumns));
}

void Tzhdslfrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void Tzhdslfrm::FormShow() {
    db::Db& db = data_.ADOConnection1();
    try {
        DateTimePicker1->setDate(stockAmountPeriodStart(db, platform::clock().today()));
        ComboBox1->clear();
        ComboBox1->addItems(warehouseNames(db));
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tzhdslfrm::SpeedButton1Click() {
    QList<QStringList> rows;
    // The last whole report stays when this one fails: a half-filled one would read as complete.
    if (!reportResult_->run([&] {
            rows = stockAmountReport(data_.ADOConnection1(), ComboBox1->currentText(),
                                     DateTimePicker1->date(), DateTimePicker2->date());
        }))
        return;
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kStockAmountColumns; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // A column is as wide as its design, or wider where a figure needs it:
    // an amount is never shown cut.
    const QFontMetrics fm(StringGrid1->font());
    const auto& cols = stockAmountColumns();
    for (int c = 0; c < kStockAmountColumns; ++c) {
        int need = cols[c].width;
        for (int r = 0; r < rows.size(); ++r)
            need = std::max(need, fm.horizontalAdvance(rows[r][c]) + kCellPadding);
        StringGrid1->setColumnWidth(c, need);
    }
    placeHeader();
}

bool Tzhdslfrm::cellFits(int row, int column) const {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    return !item ||
           QFontMetrics(StringGrid1->font()).horizontalAdvance(item->text()) + kCellPadding <=
               StringGrid1->columnWidth(column);
}
