// Document header query ("Velatra美容院管理系统-【…】"): the current kind's headers by conditions,
// a document's lines, count and print.
#include "stockroom/reports/TFrmselectz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/reports/report_widgets_ui.h"

using namespace stockroom;
namespace rw = stockroom::reports;

// Lists the document headers of the current kind and, in a panel below, the lines of one chosen
// document. Each real show runs FormShow, which adapts the captions and conditions to
// data_.curkind. The query and refresh commands fill select_adoz from headerQuery; a click on a
// header then fills select_adom, but only while the line panel is open. curkey follows the current
// header and drives the highlight. Closing the panel or hiding the window closes the line list,
// which also decides what gets printed.
TFrmselectz::TFrmselectz(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmselectz");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 550);
    db::Db& db = data_.ADOConnection1();
    select_adoz = new db::DataSet(db, QStringLiteral("select_adoz"), this);
    // Years of documents: read a batch at a time, by the number (the first column).
    select_adoz->setBatches(200, QStringLiteral("1"));
    // This list holds the lines of a single document, so it is not set to read in batches as the
    // header list is.
    select_adom = new db::DataSet(db, QStringLiteral("select_adom"), this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setFont(QFont(QStringLiteral("宋体"), 10));
    ui::bindGrid(DBGrid1, select_adoz);
    // The number in column 0 is enough to tell headers apart. An empty header list yields an empty
    // current key, so an old curkey highlights nothing.
    DBGrid1->setItemDelegate(new CurrentRowDelegate(
        QColor(230, 241, 209), QColor(216, 237, 254), Qt::green,
        [this](int row) { return rw::cell(select_adoz, row, 0); },
        [this] { return select_adoz->rowCount() ? curkey : QString(); }, DBGrid1));
    // Keeps the last key when there is no current row, and repaints the whole viewport so that the
    // previous highlight is removed too.
    connect(select_adoz, &db::DataSet::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            curkey = rw::cell(select_adoz, row, 0);
        DBGrid1->viewport()->update();
    });
    // Lines are loaded on a click and not on a change of current row, so moving through the
    // headers with the keyboard runs no line query.
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); });

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedHeight(202);
    auto* pl = new QVBoxLayout(Panel2);
    pl->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new QTableView(Panel2);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, select_adom);
    pl->addWidget(DBGrid2);
    Panel2->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setToolTip(QStringLiteral("查询条件区域"));
    auto* g = new QGridLayout(Panel1);
    T_id = rw::edit(Panel1, "T_id");
    Label3 = rw::label(Panel1, QString(), "Label3");
    Com_gys = rw::combo(Panel1, "Com_gys");
    Com_kh = rw::combo(Panel1, "Com_kh");
    com_bm = rw::combo(Panel1, "com_bm");
    DateTimePicker1 = rw::date(Panel1, "DateTimePicker1");
    DateTimePicker2 = rw::date(Panel1, "DateTimePicker2");
    CheckBox1 = new QCheckBox(QStringLiteral("是否审批"), Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    Panel3 = rw::transferPanel(Panel1, &t_in, &t_out);
    g->addWidget(rw::label(Panel1, QStringLiteral("单据编号：")), 0, 0);
    g->addWidget(T_id, 0, 1);
    g->addWidget(Label3, 0, 2);
    auto* party = new QHBoxLayout;
    party->addWidget(Com_gys);
    party->addWidget(Com_kh);
    party->addWidget(com_bm);
    party->addWidget(Panel3);
    g->addLayout(party, 0, 3);
    g->addWidget(rw::label(Panel1, QStringLiteral("发生日期：")), 1, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(rw::label(Panel1, QStringLiteral("从")));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(rw::label(Panel1, QStringLiteral("到")));
    dates->addWidget(DateTimePicker2);
    g->addLayout(dates, 1, 1, 1, 2);
    g->addWidget(CheckBox1, 1, 3);

    auto* bottom = new QHBoxLayout;
    aa = rw::label(this, QString(), "aa");
    aa->setStyleSheet(QStringLiteral("color: red"));
    // A count shown for a closed list would be stale, so closing clears it.
    rw::whenClosed(select_adoz, [this] { aa->clear(); });
    bottom->addWidget(aa);
    bottom->addStretch();
    sb_query = rw::button(this, "sb_query", QStringLiteral("查询"),
                          QStringLiteral("显示符合查询条件的记录"));
    sb_detail = rw::button(this, "sb_detail", QStringLiteral("明细"),
                           QStringLiteral("显示当前单据的明细项目"));
    sb_count =
        rw::button(this, "sb_count", QStringLiteral("统计"), QStringLiteral("统计数据的金额"));
    sb_refresh = rw::button(this, "sb_refresh", QStringLiteral("刷新"),
                            QStringLiteral("显示所有发生的单据"));
    sb_print = rw::button(this, "sb_print", QStringLiteral("打印"));
    sb_exit = rw::button(this, "sb_exit", QStringLiteral("退出"));
    for (QToolButton* b : {sb_query, sb_detail, sb_count, sb_refresh, sb_print, sb_exit})
        bottom->addWidget(b);

    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addWidget(reportResult_->note());
    l->addWidget(Panel2);
    l->addWidget(Panel1);
    l->addLayout(bottom);

    connect(sb_query, &QToolButton::clicked, this, &TFrmselectz::sb_queryClick);
    connect(sb_detail, &QToolButton::clicked, this, &TFrmselectz::sb_detailClick);
    connect(sb_count, &QToolButton::clicked, this, &TFrmselectz::sb_countClick);
    connect(sb_refresh, &QToolButton::clicked, this, &TFrmselectz::sb_refreshClick);
    connect(sb_print, &QToolButton::clicked, this, &TFrmselectz::sb_printClick);
    connect(sb_exit, &QToolButton::clicked, this, &QDialog::close);

    // The lists are filled once, here.
    rw::fillLists(db, controls(), {}, this);
}

// Positional values again: the order must follow HeaderControls. CheckBox1 is not among them,
// which is why sb_queryClick reads it separately.
rw::HeaderControls TFrmselectz::controls() const {
    return {Label3, Com_gys, Com_kh, com_bm, Panel3, t_in, t_out, DateTimePicker1, DateTimePicker2};
}

void TFrmselectz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Restoring a minimized window sends a spontaneous event, which must not reset the conditions.
    if (!e->spontaneous())
        FormShow();
}

void TFrmselectz::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) {
        // Both lists are closed so that a later show, perhaps for another kind, does not begin
        // with this kind's rows.
        select_adoz->close();
        select_adom->close();
        reportResult_->clear();
    }
}

// Hides the line panel and clears the conditions on each show, before the kind is known. An
// unknown kind ends the setup there and leaves the caption as it was.
void TFrmselectz::FormShow() {
    Panel2->hide();
    clearform(Panel1);
    const QueryKind* k = queryKind(data_.curkind);
    listsql = headlistsql(data_.curkind);
    if (!k)
        return;
    setWindowTitle(k->caption);
    datecol = k->datecol;
    partycol = k->partycol;
    idcol = k->idcol;
    outcol = k->outcol;
    examcol = k->examcol;
    rw::showFor(controls(), *k);
    // An empty examcol marks a kind without approval, for which the box is hidden.
    CheckBox1->setVisible(!k->examcol.isEmpty());
}

void TFrmselectz::headerWidths() {
    rw::setWidths(DBGrid1, [](int c) { return c == 0 ? 80 : c == 1 ? 100 : 70; });
}

// The same pattern as the line grid of TFrmselectmx, moved one column to the left: the column 30
// wide is number 6 here and number 7 there.
void TFrmselectz::lineWidths() {
    rw::setWidths(DBGrid2, [](int c) {
        return c == 1 ? 100 : (c == 4 || c == 5 || c == 7) ? 50 : c == 6 ? 30 : 70;
    });
}

void TFrmselectz::sb_queryClick() {
    const QueryKind* k = queryKind(data_.curkind);
    if (!k)
        return;
    HeaderConditions c = rw::readConditions(controls(), *k, T_id->text());
    // Set after readConditions, which is given no check box to read.
    c.approved = CheckBox1->isChecked();
    if (rw::reopenOrKeep(select_adoz, headerQuery(data_.curkind, &c), *reportResult_))
        headerWidths();
}

void TFrmselectz::sb_refreshClick() {
    // A null condition pointer asks for all headers of the kind, whatever is typed in the
    // condition area.
    if (rw::reopenOrKeep(select_adoz, headerQuery(data_.curkind, nullptr), *reportResult_))
        headerWidths();
}

void TFrmselectz::DBGrid1CellClick(int row) {
    if (!select_adoz->isOpen() || select_adoz->isEmpty())
        return;
    if (Panel2->isVisible()) {
        // A negative row stands for the current row, so a caller without a clicked row can still
        // load lines.
        const QString number = rw::cell(select_adoz, row < 0 ? select_adoz->currentRow() : row, 0);
        // The number is trimmed and passed as the bound value vid, not joined into the SQL text.
        // The window itself is passed here, while the header list passes reportResult_.
        rw::reopenOrKeep(select_adom, {vouitemsql(data_.curkind), {{"vid", number.trimmed()}}},
                         this);
    }
    lineWidths();
}

// Opening the panel loads nothing; the lines appear at the next click on a header. Closing it also
// closes select_adom, so sb_printClick then leaves the lines out.
void TFrmselectz::sb_detailClick() {
    if (Panel2->isHidden()) {
        Panel2->show();
        return;
    }
    Panel2->hide();
    select_adom->close();
}

void TFrmselectz::sb_countClick() {
    // Headers are read in batches of 200, so totalCount is used in place of the number of rows
    // loaded.
    aa->setText(QStringLiteral("[ 当前 ") + QString::number(select_adoz->totalCount()) +
                QStringLiteral(" 条记录！]"));
}

void TFrmselectz::sb_printClick() {
    // This one test covers both grids, although reportResult_ is used only with the header list.
    if (!reportResult_->mayPrint())
        return;
    // Each open list under the caption alone; a list never opened prints nothing.
    for (QTableView* grid : {DBGrid1, DBGrid2}) {
        db::DataSet* ds = grid == DBGrid1 ? select_adoz : select_adom;
        if (!ds->isOpen() || !grid->model())
            continue;
        // Each open list gets its own preview, headers first. With the line panel closed, only the
        // headers are previewed.
        print::previewGrid(print::gridFromModel(*grid->model(), {windowTitle()}), this);
    }
}
