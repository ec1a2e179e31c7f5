// Document line query (no caption): the current kind's lines by line and header conditions, the
// header pane, count and print.
#include "stockroom/reports/TFrmselectmx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/reports/report_widgets_ui.h"

using namespace stockroom;
namespace rw = stockroom::reports;

// Shows the lines of the current document kind in one grid and lets the user narrow them, count
// them, print them and look at the header behind a line. The constructor builds the widgets once;
// each real show then runs FormShow, which fits them to data_.curkind. The query and refresh
// commands both build their SQL with lineQuery and reopen selectmx_ado through reportResult_. A
// change of current row updates curkey, which drives the row highlight, and refreshes the header
// pane. Hiding the window closes the list.
TFrmselectmx::TFrmselectmx(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmselectmx");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1014, 537);
    db::Db& db = data_.ADOConnection1();
    selectmx_ado = new db::DataSet(db, QStringLiteral("selectmx_ado"), this);
    // Every line of years of documents: read a batch at a time, by document
    // and goods (one line each within a kind).
    selectmx_ado->setBatches(200, QStringLiteral("1, 2"));

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName("TabControl1");
    auto* bar = new QHBoxLayout;
    sb_query = rw::button(this, "sb_query", QStringLiteral("  查询  "));
    sb_refresh = rw::button(this, "sb_refresh", QStringLiteral("刷新"));
    sb_count = rw::button(this, "sb_count", QStringLiteral("统计"));
    sb_info = rw::button(this, "sb_info", QStringLiteral("信息"));
    sb_print = rw::button(this, "sb_print", QStringLiteral("打印"));
    sb_exit = rw::button(this, "sb_exit", QStringLiteral("退出"));
    for (QToolButton* b : {sb_query, sb_refresh, sb_count, sb_info, sb_print, sb_exit})
        bar->addWidget(b);
    bar->addStretch();

    Splitter1 = new QSplitter(this);
    Splitter1->setObjectName("Splitter1");
    DBGrid1 = new QTableView(Splitter1);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setFont(QFont(QStringLiteral("宋体"), 10));
    ui::bindGrid(DBGrid1, selectmx_ado);
    // The delegate gets a key for the row being drawn and the key of the current row. With no rows
    // the second is empty, so a curkey left from an earlier list marks nothing.
    DBGrid1->setItemDelegate(new CurrentRowDelegate(
        QColor(230, 241, 209), QColor(216, 237, 254), Qt::gray,
        [this](int row) { return keyOf(row); },
        [this] { return selectmx_ado->rowCount() ? curkey : QString(); }, DBGrid1));
    RichEdit1 = new QTextEdit(Splitter1);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setToolTip(QStringLiteral("总单信息显示区"));
    RichEdit1->setStyleSheet(QStringLiteral("background: #fffbf0"));
    RichEdit1->setFixedWidth(144);
    RichEdit1->hide();
    // A negative row means no current row and leaves curkey alone. The whole viewport is repainted
    // because the highlight depends on curkey, so the row that lost it must be redrawn as well as
    // the new one.
    connect(selectmx_ado, &db::DataSet::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            curkey = keyOf(row);
        DBGrid1->viewport()->update();
        showHeaderInfo();
    });

    Label1 = rw::label(this, QString(), "Label1");
    // The count belongs to the list it was taken from, so it goes when that list closes.
    rw::whenClosed(selectmx_ado, [this] { Label1->clear(); });

    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TabControl1);
    l->addLayout(bar);
    l->addWidget(Splitter1, 1);
    l->addWidget(reportResult_->note());
    l->addWidget(Label1);

    // The floating condition panel over the grid, its shadow behind it.
    p2 = new QFrame(this);
    p2->setObjectName("p2");
    p2->setStyleSheet(QStringLiteral("background: #404040"));
    p1 = new QFrame(this);
    p1->setObjectName("p1");
    p1->setToolTip(QStringLiteral("查询条件"));
    p1->setStyleSheet(QStringLiteral("QFrame#p1 { background: #87ceeb }"));
    auto* g = new QGridLayout(p1);
    l_id = rw::upperEdit(p1, "l_id");
    l_code = rw::edit(p1, "l_code");
    l_name = rw::edit(p1, "l_name");
    l_ck = rw::combo(p1, "l_ck");
    t_id = rw::edit(p1, "t_id");
    Label3 = rw::label(p1, QString(), "Label3");
    Com_gys = rw::combo(p1, "Com_gys");
    com_kh = rw::combo(p1, "com_kh");
    Com_bm = rw::combo(p1, "Com_bm");
    Panel3 = rw::transferPanel(p1, &t_in, &t_out);
    DateTimePicker1 = rw::date(p1, "DateTimePicker1");
    DateTimePicker2 = rw::date(p1, "DateTimePicker2");
    sb_ok = rw::button(p1, "sb_ok", QStringLiteral("√"), QStringLiteral("确定"));
    sb_cancel = rw::button(p1, "sb_cancel", QStringLiteral("×"), QStringLiteral("取消"));
    g->addWidget(rw::label(p1, QStringLiteral("货品编码：")), 0, 0);
    g->addWidget(l_id, 0, 1);
    g->addWidget(rw::label(p1, QStringLiteral("货品代码：")), 0, 2);
    g->addWidget(l_code, 0, 3);
    g->addWidget(rw::label(p1, QStringLiteral("货品名称：")), 1, 0);
    g->addWidget(l_name, 1, 1);
    g->addWidget(rw::label(p1, QStringLiteral("发生仓库：")), 1, 2);
    g->addWidget(l_ck, 1, 3);
    auto* rule = new QFrame(p1);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: teal"));
    g->addWidget(rule, 2, 0, 1, 4);
    g->addWidget(rw::label(p1, QStringLiteral("单据编号：")), 3, 0);
    g->addWidget(t_id, 3, 1);
    g->addWidget(Label3, 3, 2);
    auto* party = new QHBoxLayout;
    party->addWidget(Com_gys);
    party->addWidget(com_kh);
    party->addWidget(Com_bm);
    g->addLayout(party, 3, 3);
    g->addWidget(Panel3, 4, 0, 1, 4);
    g->addWidget(rw::label(p1, QStringLiteral("发生日期：")), 5, 0);
    g->addWidget(DateTimePicker1, 5, 1);
    g->addWidget(rw::label(p1, QStringLiteral("到")), 5, 2);
    g->addWidget(DateTimePicker2, 5, 3);
    auto* ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(sb_ok);
    ok->addWidget(sb_cancel);
    g->addLayout(ok, 6, 0, 1, 4);
    p1->setGeometry(20, 70, 448, 147);
    p1->adjustSize();
    // The shadow copies the panel's geometry after adjustSize, which may change the size set just
    // before. With the panel at 20, 70 the shadow starts at 24, 74.
    p2->setGeometry(p1->geometry().translated(4, 4));
    p1->hide();
    p2->hide();

    connect(sb_query, &QToolButton::clicked, this, &TFrmselectmx::sb_queryClick);
    connect(sb_refresh, &QToolButton::clicked, this, &TFrmselectmx::sb_refreshClick);
    connect(sb_count, &QToolButton::clicked, this, &TFrmselectmx::sb_countClick);
    connect(sb_info, &QToolButton::clicked, this, &TFrmselectmx::sb_infoClick);
    connect(sb_print, &QToolButton::clicked, this, &TFrmselectmx::sb_printClick);
    connect(sb_exit, &QToolButton::clicked, this, &QDialog::close);
    connect(sb_ok, &QToolButton::clicked, this, &TFrmselectmx::sb_okClick);
    connect(sb_cancel, &QToolButton::clicked, this, &TFrmselectmx::sb_cancelClick);

    // This comes last because controls() copies the widget pointers, which are null until the
    // panel has been built.
    rw::fillLists(db, controls(), {l_ck}, this);
}

// A document number alone would match several rows, so goods and warehouse are joined to it. The
// warehouse is found as the last column, so a column added at the end of the query would change
// the key.
QString TFrmselectmx::keyOf(int row) const {
    // 单据编号 + 货品编号 + 仓库, the first, second and last columns.
    const int last = int(selectmx_ado->columnNames().size()) - 1;
    return rw::cell(selectmx_ado, row, 0) + rw::cell(selectmx_ado, row, 1) +
           rw::cell(selectmx_ado, row, last);
}

// The values are matched by position, so their order must follow the members of HeaderControls.
// The struct holds pointers to the window's own widgets, not copies of their contents.
rw::HeaderControls TFrmselectmx::controls() const {
    return {Label3, Com_gys, com_kh, Com_bm, Panel3, t_in, t_out, DateTimePicker1, DateTimePicker2};
}

void TFrmselectmx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Skipping them keeps the user's conditions and rows.
    if (!e->spontaneous())
        FormShow();
}

void TFrmselectmx::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) {
        // Closing here means the next show starts without rows, which matters because curkind may
        // be different by then.
        selectmx_ado->close();
        reportResult_->clear();
    }
}

void TFrmselectmx::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    p1->raise();
}

// Clears the old conditions and panes before looking up the kind. An unknown kind stops there,
// with no tab and with the data module's names unchanged.
void TFrmselectmx::FormShow() {
    clearform(p1);
    p1->hide();
    p2->hide();
    RichEdit1->hide();
    Label3->show();
    // Old tabs are removed first so that the kind's title is always tab 0, where sb_printClick
    // reads it.
    while (TabControl1->count())
        TabControl1->removeTab(0);
    const QueryKind* k = queryKind(data_.curkind);
    if (!k)
        return;
    TabControl1->addTab(k->tabTitle);
    // These names are shared through the data module. The queries in this window pass curkind to
    // lineQuery instead of reading them back.
    data_.mxview = k->view;
    data_.mxdatecol = k->datecol;
    data_.mxpartycol = k->partycol;
    data_.mxidcol = k->idcol;
    data_.mxoutcol = k->outcol;
    rw::showFor(controls(), *k);
}

// Widths go by column position: column 2 gets 100, column 7 gets 30. A change in the query's
// column order must be matched here.
void TFrmselectmx::setWidths() {
    rw::setWidths(DBGrid1, [](int c) {
        return c == 2 ? 100 : (c == 5 || c == 6 || c == 8) ? 50 : c == 7 ? 30 : 70;
    });
}

void TFrmselectmx::sb_queryClick() {
    // isHidden tells whether the panel itself was hidden, whatever the state of the window around
    // it.
    const bool show = p1->isHidden();
    p2->setVisible(show);
    p1->setVisible(show);
    if (show) {
        // The shadow is raised first and the panel second, otherwise the shadow would cover the
        // panel.
        p2->raise();
        p1->raise();
    }
}

void TFrmselectmx::sb_cancelClick() {
    p1->hide();
    p2->hide();
}

// The kind is looked up again at the click, since its columns decide which conditions are read.
// The panel stays open afterwards, so the conditions can be changed and run again.
void TFrmselectmx::sb_okClick() {
    const QueryKind* k = queryKind(data_.curkind);
    if (!k)
        return;
    const HeaderConditions h = rw::readConditions(controls(), *k, t_id->text());
    LineConditions c{l_id->text(), l_code->text(), l_name->text(), l_ck->currentText()};
    // The two condition structs are locals and are passed by address, so they need to live only
    // until lineQuery has returned. Widths are set again only after a successful reopen.
    if (rw::reopenOrKeep(selectmx_ado, lineQuery(data_.curkind, &h, &c), *reportResult_))
        setWidths();
}

// Null for both condition sets asks for all lines of the kind. What is typed in the panel is
// neither read nor cleared.
void TFrmselectmx::sb_refreshClick() {
    if (rw::reopenOrKeep(selectmx_ado, lineQuery(data_.curkind, nullptr, nullptr), *reportResult_))
        setWidths();
}

void TFrmselectmx::sb_countClick() {
    // The grid is filled 200 rows at a time, so the figure comes from totalCount and not from the
    // rows loaded so far.
    Label1->setText(QStringLiteral("当前条件共有 ：") +
                    QString::number(selectmx_ado->totalCount()) + QStringLiteral(" 条记录！"));
}

void TFrmselectmx::sb_infoClick() {
    // The pane must be switched before showHeaderInfo is called, because that method returns at
    // once while the pane is hidden.
    RichEdit1->setVisible(RichEdit1->isHidden());
    showHeaderInfo();
}

void TFrmselectmx::showHeaderInfo() {
    // With the pane hidden, moving through the grid costs no header query.
    if (RichEdit1->isHidden() || selectmx_ado->isEmpty() || selectmx_ado->currentRow() < 0)
        return;
    const QString number = rw::cell(selectmx_ado, selectmx_ado->currentRow(), 0);
    QString text;
    // The text is built in a local and reaches the pane only if the read succeeds.
    if (rw::tryRead([&] { text = infoPaneText(data_.ADOConnection1(), data_.curkind, number); },
                    this))
        RichEdit1->setPlainText(text);
}

void TFrmselectmx::sb_printClick() {
    if (!selectmx_ado->isOpen() || !DBGrid1->model() || !reportResult_->mayPrint())
        return;
    // The tab's title serves as the print heading.
    print::Grid g = print::gridFromModel(*DBGrid1->model(), {TabControl1->tabText(0)});
    g.landscape = true;
    print::previewGrid(g, this);
}
