// Window "每日现金收入": the cash the till should hold for a range and business line, six detail
// lists and the summary page.
#include "frontdesk/reports/Tfrm_mrxjsr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/print/canvas.h"
#include "common/print/printer_ui.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

namespace {
// The summary page is laid out on a canvas of 72 units to the inch, where its
// lines 15 to 45 units apart and its 10- and 11-point texts fit.
constexpr double kSummaryDpi = 72.0;
} // namespace

// Computes the cash figures of a date range and business line, shows them in read-only fields and
// prints them on one page. SpeedButton1Click has computeCashIncome fill a CashIncome and
// showFigures copies its texts into the fields; printing then reads those fields back and computes
// nothing itself, so 统计 has to come before 打印. The detail buttons share showDetail, which runs a
// query of its own for the dates and opens one of three grids.
Tfrm_mrxjsr::Tfrm_mrxjsr(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_mrxjsr");
    setWindowTitle(QStringLiteral("每日现金收入"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DateTimePicker1 = reports_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = reports_ui::datePicker(this, "DateTimePicker2");
    RadioButton1 = new QRadioButton(QStringLiteral("美容"), this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("美发"), this);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3 = new QRadioButton(QStringLiteral("全部"), this);
    RadioButton3->setObjectName("RadioButton3");
    // Radio buttons with the same parent exclude one another. With one checked from the start
    // there is always a choice, and SpeedButton1Click may take "neither of the first two" to mean
    // 全部.
    RadioButton1->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(DateTimePicker2);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        top->addWidget(r);
    top->addStretch();

    reports_ui::Fields f(this, 3);
    // Fields made this way are for showing figures only; the summary page later takes its text
    // from them.
    auto ro = [this](const char* n) { return reports_ui::edit(this, n, true); };
    LabeledEdit5 = f.add(QStringLiteral("挂帐金额:"), ro("LabeledEdit5"));
    LabeledEdit6 = f.add(QStringLiteral("消帐金额:"), ro("LabeledEdit6"));
    LabeledEdit13 = f.add(QStringLiteral("定金金额:"), ro("LabeledEdit13"));
    LabeledEdit1 = f.add(QStringLiteral("定金作废:"), ro("LabeledEdit1"));
    LabeledEdit2 = f.add(QStringLiteral("退卡金额:"), ro("LabeledEdit2"));
    LabeledEdit3 = f.add(QStringLiteral("充值金额:"), ro("LabeledEdit3"));
    edt_mrfwxj = f.add(QStringLiteral("服 务 现 金："), ro("edt_mrfwxj"));
    edt_cpxj = f.add(QStringLiteral("产 品 现 金 ："), ro("edt_cpxj"));
    edt_hpxjze = f.add(QStringLiteral("金额卡现金  ："), ro("edt_hpxjze"));
    edt_fakxj = f.add(QStringLiteral("会员卡减额  ："), ro("edt_fakxj"));
    edt_fyzc = f.add(QStringLiteral("费用支出    :"), ro("edt_fyzc"));
    edt_xjze = f.add(QStringLiteral("现金应收总额："), ro("edt_xjze"));
    edt_ssje = f.add(QStringLiteral("现金实收总额："), ro("edt_ssje"));
    reports_ui::Fields bottom(this, 4);
    edt_pjzs = bottom.add(QStringLiteral("票据张数："), ro("edt_pjzs"));
    edt_zfzs = bottom.add(QStringLiteral("作废张数："), ro("edt_zfzs"));
    edt_zxze = bottom.add(QStringLiteral("执行总额："), ro("edt_zxze"));
    edt_tdze = bottom.add(QStringLiteral("退单总额："), ro("edt_tdze"));

    ADOQuery2 = new db::DataSet(session_.db(), QStringLiteral("ADOQuery2"), this);
    ADOQuery3 = new db::DataSet(session_.db(), QStringLiteral("ADOQuery3"), this);
    ADOQuery4 = new db::DataSet(session_.db(), QStringLiteral("ADOQuery4"), this);
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    dbgrid2 = reports_ui::grid(this, "dbgrid2");
    dbgrid3 = reports_ui::grid(this, "dbgrid3");
    // Four of the detail lists take turns in this grid, so it has no fixed columns. The refund and
    // recharge grids each serve one query and can name theirs.
    ui::bindGrid(DBGrid1, ADOQuery2);
    ui::bindGrid(dbgrid2, ADOQuery3,
                 ui::columns({{"memno", "会员编号"},
                              {"memname", "会员名称"},
                              {"cardid", "卡编号"},
                              {"cardname", "卡名称"},
                              {"surmoney", "剩余金额"},
                              {"backdate", "退卡日期"},
                              {"opername", "操作员姓名"}}));
    ui::bindGrid(dbgrid3, ADOQuery4,
                 ui::columns({{"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"cardid", "卡编号"},
                              {"cardname", "卡名称"},
                              {"getmoney", "实收金额"},
                              {"fillmoney", "充值金额"},
                              {"filldate", "充值日期"},
                              {"opername", "收银员"}}));
    // Money in the detail lists reads with two decimals on either engine
    // (the database's own text of 80 is "80" or "80.0000").
    const std::pair<QTableView*, QStringList> moneyColumns[] = {
        {DBGrid1, {QStringLiteral("发生金额")}},
        {dbgrid2, {QStringLiteral("surmoney")}},
        {dbgrid3, {QStringLiteral("getmoney"), QStringLiteral("fillmoney")}}};
    // Columns are addressed by field name, so the queries shown in DBGrid1 need to call their
    // amount 发生金额 to get this format. The cast passes over a grid whose model is of another kind.
    for (const auto& [g, columns] : moneyColumns)
        if (auto* m = qobject_cast<db::DataSetModel*>(g->model()))
            for (const QString& c : columns)
                m->setDisplay(c, [](const QVariant& v) {
                    // A missing amount stays blank, to be told apart from a real zero, which reads
                    // 0.00. A stored 80.0000 reads 80.00.
                    return v.isNull() ? QString() : Money::fromVariant(v).toString(2);
                });
    // The grids take up no room until a detail button opens one, and a double click puts it away
    // again. They are independent: opening the refunds leaves an open recharge list where it is.
    for (QTableView* g : {DBGrid1, dbgrid2, dbgrid3}) {
        g->hide();
        connect(g, &QTableView::doubleClicked, g, &QWidget::hide);
    }

    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("统    计"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("打    印"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关    闭"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("挂帐明细"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("消帐明细"));
    SpeedButton7 = ui::namedButton(this, "SpeedButton7", QStringLiteral("定金明细"));
    SpeedButton8 = ui::namedButton(this, "SpeedButton8", QStringLiteral("作废明细"));
    SpeedButton9 = ui::namedButton(this, "SpeedButton9", QStringLiteral("退卡明细"));
    SpeedButton10 = ui::namedButton(this, "SpeedButton10", QStringLiteral("充值明细"));
    auto* details = new QHBoxLayout;
    const std::pair<QPushButton*, CashDetail> detailButtons[] = {
        {SpeedButton5, CashDetail::OnAccount}, {SpeedButton6, CashDetail::Settled},
        {SpeedButton7, CashDetail::Deposits},  {SpeedButton8, CashDetail::VoidedDeposits},
        {SpeedButton9, CashDetail::Refunds},   {SpeedButton10, CashDetail::Recharges}};
    for (const auto& [b, d] : detailButtons) {
        details->addWidget(b);
        // The copy d = d is needed because C++17 does not let a lambda capture a structured
        // binding by its name.
        connect(b, &QPushButton::clicked, this, [this, d = d] { showDetail(d); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        buttons->addWidget(b);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_mrxjsr::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_mrxjsr::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_mrxjsr::SpeedButton3Click);

    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(f.layout());
    v->addLayout(details);
    v->addWidget(DBGrid1, 1);
    v->addWidget(dbgrid2, 1);
    v->addWidget(dbgrid3, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bottom.layout());
    v->addLayout(buttons);
}

void Tfrm_mrxjsr::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later showings keep the dates the user has chosen.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Sets the dates only. No figures are computed on opening, and the fields stay blank until 统计,
// which SpeedButton2Click relies on.
void Tfrm_mrxjsr::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void Tfrm_mrxjsr::showFigures(const CashIncome& c) {
    // Pairs each field with the text it shows. The pointers refer into c, which outlives the loop,
    // so no text is copied. A new figure needs an entry here and, to be printed, one in
    // drawSummary too.
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {LabeledEdit5, &c.gz},   {LabeledEdit13, &c.dj}, {LabeledEdit6, &c.xz},
        {LabeledEdit1, &c.djzf}, {edt_mrfwxj, &c.fwxj},  {edt_cpxj, &c.cpxj},
        {LabeledEdit2, &c.tk},   {edt_pjzs, &c.pjzs},    {edt_zfzs, &c.zfzs},
        {edt_hpxjze, &c.hpxjze}, {edt_fyzc, &c.fyzc},    {LabeledEdit3, &c.cz},
        {edt_tdze, &c.tdze},     {edt_fakxj, &c.fakxj},  {edt_xjze, &c.xjze},
        {edt_ssje, &c.ssje},     {edt_zxze, &c.zxze}};
    // A figure the computation did not reach keeps its former value.
    for (const auto& [e, t] : fields)
        if (!t->isEmpty())
            e->setText(*t);
}

void Tfrm_mrxjsr::SpeedButton1Click() {
    // 全部 is not asked for by name: it is what remains when the first two are not checked.
    const BusinessLine line = RadioButton1->isChecked()   ? BusinessLine::Beauty
                              : RadioButton2->isChecked() ? BusinessLine::Hair
                                                          : BusinessLine::All;
    // Starts empty for each run. A run that breaks off halfway leaves its partial figures in this
    // local object, and they go with it on return.
    CashIncome c;
    // The figures of the last whole run stay when this one fails, none of this one's among them.
    if (!reportResult_->run([&] {
            computeCashIncome(session_.db(), DateTimePicker1->date(), DateTimePicker2->date(), line,
                              session_.op.no, c);
        }))
        return;
    showFigures(c);
}

void Tfrm_mrxjsr::showDetail(CashDetail d) {
    // The dates are those in the pickers at the time of this click, written as year-month-day text
    // for the parameters d1 and d2. The radio buttons are not consulted here.
    const frontdesk::reports::Query q{
        cashDetailSql(d),
        {{QStringLiteral("d1"), DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"))},
         {QStringLiteral("d2"), DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd"))}}};
    // Grid and data set are chosen by the same test and have to match the bindings made in the
    // constructor: Refunds reads into ADOQuery3 and shows dbgrid2. A mismatch would open a grid
    // that holds another list.
    QTableView* g = d == CashDetail::Refunds     ? dbgrid2
                    : d == CashDetail::Recharges ? dbgrid3
                                                 : DBGrid1;
    db::DataSet* ds = d == CashDetail::Refunds     ? ADOQuery3
                      : d == CashDetail::Recharges ? ADOQuery4
                                                   : ADOQuery2;
    // The grid is opened only after a successful read. After a failed one a hidden grid stays
    // hidden.
    if (reportResult_->readBeside([&] { ds->reopenKeeping(q.sql, q.params); }))
        g->show();
}

// The position in this list is the only link to paintSummary, which picks its texts by index. The
// expenses, for example, are the eighth entry and are drawn there as v.value(7). An entry put in
// the middle would shift all later figures under the wrong captions, so a new one belongs at the
// end.
void Tfrm_mrxjsr::drawSummary(QPaintDevice& dev) const {
    paintSummary(dev, session_.shop.company,
                 {edt_xjze->text(),
                  edt_ssje->text(),
                  edt_mrfwxj->text(),
                  edt_cpxj->text(),
                  edt_hpxjze->text(),
                  edt_fakxj->text(),
                  LabeledEdit3->text(),
                  edt_fyzc->text(),
                  LabeledEdit5->text(),
                  LabeledEdit6->text(),
                  LabeledEdit13->text(),
                  LabeledEdit1->text(),
                  LabeledEdit2->text(),
                  edt_pjzs->text(),
                  edt_zfzs->text(),
                  edt_zxze->text(),
                  edt_tdze->text(),
                  session_.op.no.trimmed(),
                  session_.op.name.trimmed(),
                  DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"))});
}

// Draws from the given texts alone and reads no field of the window. value(i) gives an empty text
// for an index past the end, so a list that is too short leaves captions without figures and does
// not fail.
void Tfrm_mrxjsr::paintSummary(QPaintDevice& dev, const QString& company, const QStringList& v) {
    // One unit per point; the frame ends at 505 (178 mm), its last box at 350.
    constexpr double kWidth = 505;
    constexpr double kHeight = 350;
    // Only paged devices such as printers have an orientation. For an image the cast gives null
    // and the page is drawn as it is.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(&dev)) {
        // On its side, where the turned page is tall enough for the frame; a
        // roll's is not, and its page stays upright, the frame fitted to its width.
        QPageLayout turned = paged->pageLayout();
        // Tried on a copy, so the device stays untouched if the turned page turns out too low.
        turned.setOrientation(QPageLayout::Landscape);
        // A4 turned is 210 mm high, about 595 points less its margins, enough for 350. A roll 80
        // mm wide would give about 227 points and stays upright. The comparison holds because a
        // canvas unit is one point at 72 to the inch. The turn has to be made before the canvas
        // starts painting on the device.
        if (turned.paintRect(QPageLayout::Point).height() >= kHeight)
            paged->setPageOrientation(QPageLayout::Landscape);
    }
    print::Canvas c(dev, print::Layout{kSummaryDpi, 1, kWidth, true});
    // Painting could not begin on this device, so there is nothing to draw on or to end.
    if (!c.isActive())
        return;
    c.setFont(QStringLiteral("楷体"), 11);
    c.setPenWidth(2);
    c.line(75, 22, 505, 22);
    // The title starts at 205 and may take 505 - 4 - 205 = 296 units, which leaves a gap of 4
    // before the right-hand rule. A longer company name is cut there.
    c.textCut(205, 40, QStringLiteral("《 ") + company + QStringLiteral(" 每日现金收入 》"),
              kWidth - 4 - 205);
    c.setFont(QStringLiteral("宋体"), 10);
    c.line(75, 67, 505, 67);
    c.line(75, 22, 75, 350);
    c.line(505, 22, 505, 350);
    for (double y : {255.0, 300.0, 350.0})
        c.line(75, y, 505, y);
    // The same three positions, with the right edge at 505, are the limits in `end` below. A rule
    // moved here has to be moved there too, or texts will run across it.
    for (double x : {155.0, 255.0, 365.0})
        c.line(x, 255, x, 345);
    // Each text runs up to the next column or rule (`end`); figures are
    // drawn smaller there, the operator's name is cut.
    const struct {
        double x, y;
        const char* caption;
        QString value;
        bool name = false;
    } texts[] = {
        {120, 135, "现金应收总额：", v.value(0)},      {120, 180, "现金实收总额：", v.value(1)},
        {255, 70, "服 务 现 金：", v.value(2)},        {255, 115, "产 品 现 金: ", v.value(3)},
        {255, 160, "金额卡现 金：", v.value(4)},       {255, 195, "会员卡减 额：", v.value(5)},
        {255, 230, "会 员 充 值：", v.value(6)},       {120, 225, "费 用 支 出：", v.value(7)},
        {390, 70, "挂 帐 金 额：", v.value(8)},        {390, 115, "销 帐 金 额：", v.value(9)},
        {390, 160, "定 金 金 额：", v.value(10)},      {390, 195, "定 金 作 废：", v.value(11)},
        {390, 230, "退 卡 金 额：", v.value(12)},      {85, 270, "票据张数：", v.value(13)},
        {163, 270, "作废张数：", v.value(14)},         {263, 270, "执行总额：", v.value(15)},
        {370, 270, "退单总额：", v.value(16)},         {85, 315, "操作员编号：", v.value(17)},
        {262, 315, "操作员姓名：", v.value(18), true}, {370, 315, "日    期：", v.value(19)},
    };
    // Above 255 there are no inner rules, and the limits are the starts of the next text columns,
    // 255 and 390. The caption at 120, 135 thus ends at 255 and has 255 - 4 - 120 = 131 units.
    // Below, the boxes count: the text at 163, 270 also ends at 255 and has 88.
    auto end = [](double x, double y) -> double {
        if (y >= 255) // the boxes of the bottom rows
            return x < 155 ? 155 : x < 255 ? 255 : x < 365 ? 365 : 505;
        return x < 255 ? 255 : x < 390 ? 390 : 505;
    };
    for (const auto& t : texts) {
        const QString s = QString::fromUtf8(t.caption) + t.value;
        const double room = end(t.x, t.y) - 4 - t.x;
        // A shortened name can still be recognized, but an amount that lost its last digits would
        // read as another amount, so figures are never cut here.
        if (t.name)
            c.textCut(t.x, t.y, s, room);
        else
            c.figure(t.x, t.y, s, room);
    }
    // Finishes painting before the device goes back to the caller.
    c.end();
}

void Tfrm_mrxjsr::SpeedButton2Click() {
    // The service cash field stands for all the figures: it is blank until a run of 统计 has
    // succeeded, and showFigures never blanks it again. This is asked first, so a user who has not
    // computed anything is told what to do.
    if (edt_mrfwxj->text().isEmpty()) {
        ui::Messages::info(frontdesk::kTitleInfoSystem, QStringLiteral("请您先统计,然后再打印！"),
                           this);
        return;
    }
    if (!reportResult_->mayPrint())
        return;
    QString error;
    // The page is drawn through the callback, so the fields are read while printing. The error
    // text is shown only when the call returns false.
    if (!print::printOnDefault(
            windowTitle(), [this](QPaintDevice& d) { drawSummary(d); }, &error))
        ui::Messages::error(frontdesk::kTitleInfoSystem, error, this);
}

void Tfrm_mrxjsr::SpeedButton3Click() {
    close();
}
