// Window "开单明细查询分析": saved, unvoided bill lines of a range by many filters, with totals and
// a list report.
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/print/grid_print_ui.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_picks_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

namespace {

// Gathers the filter fields into a SaleDetailFilter, fills lines_ from the query built on it and
// writes three totals under the grid. The pick lists each have a data set of their own and write
// only into filter fields, so the lines change only with 查询. Printing takes its rows from the same
// lines_ the grid shows, which makes the printout follow the last query and not what has been
// typed since. The colour of the item code field follows the chosen category.
QString field(const QVariantMap& r, const char* name) {
    return r.value(QString::fromLatin1(name)).toString().trimmed();
}

} // namespace

Tfrm_kdmxcxfx::Tfrm_kdmxcxfx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_kdmxcxfx");
    setWindowTitle(QStringLiteral("开单明细查询分析"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    lines_ = new db::DataSet(session_.db(), QStringLiteral("salemx"), this);
    // Years of lines: the grid reads them a batch at a time, the totals come
    // from SQL over the whole result, the printout reads every row.
    lines_->setBatches(200);
    members_ = new db::DataSet(session_.db(), QStringLiteral("members"), this);
    services_ = new db::DataSet(session_.db(), QStringLiteral("services"), this);
    stock_ = new db::DataSet(session_.db(), QStringLiteral("stock"), this);
    cards_ = new db::DataSet(session_.db(), QStringLiteral("cards"), this);
    staff_ = new db::DataSet(session_.db(), QStringLiteral("staff"), this);
    cashiers_ = new db::DataSet(session_.db(), QStringLiteral("cashiers"), this);

    DateTimePicker1 = reports_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = reports_ui::datePicker(this, "DateTimePicker2");
    reports_ui::Fields f(this, 4);
    f.add(QStringLiteral("开单日期："), DateTimePicker1);
    f.add(QStringLiteral("至"), DateTimePicker2);
    saleid = f.add(QStringLiteral("开 单 号："), reports_ui::edit(this, "saleid"));
    memno = f.add(QStringLiteral("会员编号："), reports_ui::edit(this, "memno", true));
    memname = f.add(QStringLiteral("会员姓名："), reports_ui::edit(this, "memname"));
    lsid = f.add(QStringLiteral("档案编号："), reports_ui::edit(this, "lsid"));
    // prokindChange compares the chosen text with these words literally, and the query receives
    // the same text. A word changed here has to be changed there as well.
    prokind = f.add(QStringLiteral("项目类别："),
                    reports_ui::choice(this, "prokind",
                                       {QString(), QStringLiteral("服务"), QStringLiteral("货品"),
                                        QStringLiteral("疗程"), QStringLiteral("售卡"),
                                        QStringLiteral("手工疗程")}));
    // Number and name of the item are written by the pick from procode, which is why these two are
    // created with the same flag as memno and the code field is not.
    proid = f.add(QStringLiteral("项目编号："), reports_ui::edit(this, "proid", true));
    proname = f.add(QStringLiteral("项目名称："), reports_ui::edit(this, "proname", true));
    procode = f.add(QStringLiteral("项目代号："), reports_ui::edit(this, "procode"));
    cardid = f.add(QStringLiteral("卡 编 号："), reports_ui::edit(this, "cardid"));
    cardname = f.add(QStringLiteral("卡 名 称："), reports_ui::edit(this, "cardname"));
    mrsno = f.add(QStringLiteral("员工编号："), reports_ui::edit(this, "mrsno"));
    mrsname = f.add(QStringLiteral("员工姓名："), reports_ui::edit(this, "mrsname"));
    mrsno1 = f.add(QStringLiteral("收银编号："), reports_ui::edit(this, "mrsno1"));
    suiEdit2 = f.add(QStringLiteral("收 银 员："), reports_ui::edit(this, "suiEdit2"));
    // The numbers are filled by the picks; these fields take the codes.
    memname->setPlaceholderText(QStringLiteral("输入会员代号查找"));
    procode->setPlaceholderText(QStringLiteral("输入项目代号查找"));
    mrsname->setPlaceholderText(QStringLiteral("输入员工代号查找"));

    suiDBGrid1 = ui::pickList(this, "suiDBGrid1");
    ui::bindGrid(
        suiDBGrid1, members_,
        ui::columns({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
    db_servername = ui::pickList(this, "db_servername");
    ui::bindGrid(db_servername, services_,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servermoney", "金    额"}}));
    db_hpls = ui::pickList(this, "db_hpls");
    ui::bindGrid(db_hpls, stock_,
                 ui::columns({{"store_id", "货品编号"},
                              {"store_name", "货品名称"},
                              {"store_code", "货品代号"},
                              {"store_kind", "货品种类"},
                              {"store_brand", "货品品牌"},
                              {"store_num", "货品数量"},
                              {"store_sale", "货品金额"},
                              {"store_yxdate", "有效日期"},
                              {"store_warehouse", "仓库"}}));
    dbgrid8 = ui::pickList(this, "dbgrid8");
    ui::bindGrid(dbgrid8, cards_);
    // The helper receives staff_ itself, so no bindGrid call follows for this list, unlike for its
    // neighbours.
    db_mrs = employeePickList(this, "db_mrs", staff_);
    db_mrs01 = ui::pickList(this, "db_mrs01");
    ui::bindGrid(db_mrs01, cashiers_,
                 ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}}));

    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    // The names on the left are fields of the query's result. "je" is also the field that
    // SpeedButton1Click has summed for the totals, and SpeedButton4Click reads several of the
    // others by name for the printout, so a field renamed in the query has to be followed in all
    // three places.
    ui::bindGrid(DBGrid1, lines_,
                 ui::columns({{"saleid", "开 单 号"},
                              {"memname", "会员姓名"},
                              {"mrsname", "美容师姓名"},
                              {"saledate", "开单日期"},
                              {"lsid", "流 水 号"},
                              {"lcid", "档案编号"},
                              {"prokind", "项目类别"},
                              {"proname", "项目名称"},
                              {"salemoney", "单 价"},
                              {"salenum", "数 量"},
                              {"je", "金 额"},
                              {"cardid", "卡 编 号"},
                              {"cardname", "卡 名 称"},
                              {"kwdiscount", "卡外折扣"},
                              {"ynsub", "从卡减额"},
                              {"ynpoint", "是否点客"},
                              {"zlname", "员工姓名"},
                              {"opername", "收银员姓名"}}));
    reports_ui::Fields t(this, 3);
    // Each total named for what it adds up: the card sales are no amount taken
    // off cards, and the course lines count with the goods.
    hpze = t.add(QStringLiteral("货品疗程总额："), reports_ui::edit(this, "hpze", true));
    fwze = t.add(QStringLiteral("服务总额："), reports_ui::edit(this, "fwze", true));
    suiEdit1 = t.add(QStringLiteral("售卡总额："), reports_ui::edit(this, "suiEdit1", true));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("打印"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addLayout(t.layout());
    bar->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton4, SpeedButton2})
        bar->addWidget(b);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    for (QTableView* p : {suiDBGrid1, db_servername, db_hpls, dbgrid8, db_mrs, db_mrs01})
        v->addWidget(p);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);

    // Type-ahead pick lists, each on a data set of this window.
    auto* members = memberLookup(memname, members_, suiDBGrid1, memno, memname, nullptr);
    // After the member comes the file number, the next filter in the form.
    members->next = lsid;
    // A double click in the member list goes on to the category instead and passes over lsid.
    connect(suiDBGrid1, &QTableView::doubleClicked, this, [this] { prokind->setFocus(); });
    // One code field serves two lists: services_ with db_servername and stock_ with db_hpls. The
    // lookup is given prokind as well, since the category tells which kind of item a code belongs
    // to. The pick then writes number, name and code together, so the three filters describe one
    // item.
    itemPick_ = itemLookup(procode, prokind, services_, db_servername, stock_, db_hpls,
                           [this](const QString& id, const QString& name, const QString& code) {
                               proid->setText(id);
                               proname->setText(name);
                               procode->setText(code);
                           });
    itemPick_->next = cardid;
    // The loader drops the typed text: loadCardKinds takes the data set alone, so the same card
    // kinds are loaded whatever was typed.
    auto* cardKinds = new reports_ui::TypeAhead(
        cardname, cards_, dbgrid8, [](db::DataSet* ds, const QString&) { loadCardKinds(ds); },
        [this](const QVariantMap& r) { cardname->setText(field(r, "卡名称")); });
    cardKinds->next = mrsname;
    // Employee and cashier lookups are built alike but on separate data sets and lists, so loading
    // one does not change the rows of the other.
    auto* staff =
        employeeLookup(mrsname, staff_, db_mrs, [this](const QString& id, const QString& name) {
            mrsno->setText(id);
            mrsname->setText(name);
        });
    staff->loadEmpty = true;
    staff->next = suiEdit2;
    auto* cashier = employeeLookup(suiEdit2, cashiers_, db_mrs01,
                                   [this](const QString& id, const QString& name) {
                                       mrsno1->setText(id);
                                       suiEdit2->setText(name);
                                   });
    // The cashier is the last stop of the chain, so the focus stays in its own field.
    cashier->next = suiEdit2;
    // The focus chain of Enter in the other fields.
    const std::pair<QWidget*, QWidget*> chain[] = {{saleid, memname},  {lsid, prokind},
                                                   {prokind, procode}, {proid, proname},
                                                   {proname, procode}, {cardid, cardname}};
    for (const auto& [from, to] : chain) {
        // returnPressed exists only in QLineEdit. For prokind, a combo box, the cast gives null
        // and no connection is made here. The empty qOverload picks the setFocus without
        // arguments, as QWidget also has one that takes a focus reason.
        if (auto* e = qobject_cast<QLineEdit*>(from))
            connect(e, &QLineEdit::returnPressed, to, qOverload<>(&QWidget::setFocus));
    }
    reports_ui::enterAsTab(this);
    connect(prokind, &QComboBox::currentTextChanged, this, &Tfrm_kdmxcxfx::prokindChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_kdmxcxfx::SpeedButton1Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_kdmxcxfx::SpeedButton4Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_kdmxcxfx::SpeedButton2Click);
    // The signal connected above reports changes only, so the colour for the category the window
    // opens with has to be set by hand.
    prokindChange();
}

void Tfrm_kdmxcxfx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The flag matters beyond the first opening: SpeedButton4Click shows the window again after
    // each change of its flags, and every showing arrives here. Without it a printout would set
    // both dates back to today and move the focus to the bill number.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_kdmxcxfx::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    saleid->setFocus();
}

void Tfrm_kdmxcxfx::prokindChange() {
    const QString k = prokind->currentText();
    // Categories whose items can be looked up by code. For 货品 the code field turns light yellow,
    // for 售卡 or no category light gray. Only the colour changes: the field still accepts text, and
    // the text still goes into the filter.
    const bool lookup = k == QStringLiteral("服务") || k == QStringLiteral("疗程") ||
                        k == QStringLiteral("手工疗程") || k == QStringLiteral("货品");
    // Works on a copy and puts it back whole, so the other colours of the field stay as they were.
    QPalette p = procode->palette();
    p.setColor(QPalette::Base, lookup ? QColor(255, 255, 192) : QColor(Qt::lightGray));
    procode->setPalette(p);
}

void Tfrm_kdmxcxfx::SpeedButton1Click() {
    // Texts are passed on as typed, without trimming or checks here. A field left over from an
    // earlier search keeps narrowing the result until the user clears it.
    SaleDetailFilter f;
    f.d1 = DateTimePicker1->date();
    f.d2 = DateTimePicker2->date();
    f.saleid = saleid->text();
    f.memno = memno->text();
    f.memname = memname->text();
    f.lsid = lsid->text();
    f.prokind = prokind->currentText();
    f.proid = proid->text();
    f.proname = proname->text();
    f.procode = procode->text();
    f.cardid = cardid->text();
    f.cardname = cardname->text();
    // Employee and cashier enter the filter by name, taken from the fields that also serve for the
    // lookup.
    f.staff = mrsname->text();
    f.opername = suiEdit2->text();
    // The total fields are handed over in the order services, card sales, others, the order in
    // which they are written below. The totals cover the whole result, so they do not depend on
    // how many batches the grid has read.
    const auto t = reports_ui::runWithKindTotals(lines_, saleDetailQuery(f), QStringLiteral("je"),
                                                 {fwze, suiEdit1, hpze}, *reportResult_, this);
    // Without totals there is nothing to write, and this method leaves the three fields alone.
    if (!t)
        return;
    // Shown with one decimal. Lines that are neither services nor card sales end up in the others,
    // under the caption for goods and courses.
    fwze->setText(t->services.toString(1));
    suiEdit1->setText(t->cardSales.toString(1));
    hpze->setText(t->others.toString(1));
}

void Tfrm_kdmxcxfx::SpeedButton4Click() {
    print::BandedReport r;
    r.title = QStringLiteral("开 单 明 细 查 询");
    r.titlePoints = 14;
    r.titleX = 290;
    r.captionPoints = 12;
    r.detailPoints = 11;
    // One table gives both the headings and the cells, so the two cannot fall out of step. A new
    // column needs just one entry here, whose field name must be in the query's result.
    const struct {
        const char* caption;
        const char* field;
    } cols[] = {{"开单编号", "saleid"},  {"会员姓名", "memname"}, {"档案编号", "lcid"},
                {"项目类别", "prokind"}, {"项目名称", "proname"}, {"单价", "salemoney"},
                {"数量", "salenum"},     {"卡编号", "cardid"},    {"卡名称", "cardname"}};
    // The captions hold Chinese text and are converted as UTF-8; the field names in this table are
    // plain ASCII, for which Latin-1 does.
    for (const auto& c : cols)
        r.columns.append({QString::fromUtf8(c.caption)});
    // The order counts: a result that may not be printed is turned away before the remaining rows
    // are fetched. readAll has to come before the loop, because lines_ is filled in batches of
    // 200. Of 450 lines, a grid that has not been scrolled could hold the first 200, and the loop
    // would print just those.
    if (!reportResult_->mayPrint() || !reports_ui::readAll(lines_, this))
        return;
    for (int row = 0; row < lines_->rowCount(); ++row) {
        QStringList cells;
        for (const auto& c : cols)
            cells << lines_->value(row, QString::fromLatin1(c.field)).toString().trimmed();
        r.rows << cells;
    }
    // Each column as wide as its longest text: the bill numbers whole, the
    // names of items and cards giving up room.
    print::shareBand(r, 8);
    // The preview comes in front: the window leaves the top while it is open.
    const bool wasShown = isVisible();
    // Changing a window flag makes Qt hide a visible window, hence the show() after it. Visibility
    // is noted before the first change, since isVisible() would answer false afterwards, and a
    // window that was hidden to begin with stays hidden.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (wasShown)
        show();
    print::previewBanded(r, this);
    // Put back once the preview call has returned; this change hides the window again, so it needs
    // its own show().
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (wasShown)
        show();
}

void Tfrm_kdmxcxfx::SpeedButton2Click() {
    close();
}
