// Every printout of both programs with typical and with the longest data, for the legibility test
// and printout_samples.
#include "bench/printout_catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

#include "common/print/grid_print.h"
#include "common/print/grid_print_ui.h"
#include "frontdesk/attendance/kq_reports.h"
#include "frontdesk/billing/on_account_tickets.h"
#include "frontdesk/billing/receipt.h"
#include "frontdesk/billing/visit_receipt.h"
#include "frontdesk/cards/recharge_receipt.h"
#include "frontdesk/club/trainee_sheet.h"
#include "frontdesk/office/appointment_ticket.h"
#include "frontdesk/reports/TFrmmltj.h"
#include "frontdesk/reports/TFrmygryye.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/staff/sale_commissions.h"
#include "stockroom/documents/document_print.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/reports/TFrmstore.h"

namespace printouts {

namespace {

// A text of n characters made of `unit` repeated (CJK text at full width).
QString filled(const QString& unit, int n) {
    // Whole units are appended until the text is at least n long, and the last one is then cut.
    // filled("欧阳慕容司马", 10) grows to 12 characters and returns the first 10, so the text may stop
    // in the middle of a unit. The unit must not be empty, or the loop would never reach n.
    QString s;
    while (s.size() < n)
        s += unit;
    return s.left(n);
}

// The values of one data set: typical, or the longest the fields hold.
struct Values {
    // The one switch of a data set: each accessor that has two values picks by it, and the
    // builders below read it directly where a printout needs a value or a row count of its own.
    bool longest;
    QString shop() const { return longest ? filled("丽人坊美容美发", 100) : "丽人坊"; }
    // The unit has 14 characters with its trailing space, so 30 characters hold two full numbers,
    // each followed by a space, and the "07" of a third. A longest phone text therefore contains
    // places to break a line, unlike the Chinese fillers.
    QString phone() const { return longest ? filled("0731-88886666 ", 30) : "0731-1234567"; }
    QString address() const { return longest ? filled("解放路一号商业广场", 100) : "解放路1号"; }
    QString remark() const { return longest ? filled("欢迎光临敬请保留本票据", 200) : "欢迎光临"; }
    QString person() const { return longest ? filled("欧阳慕容司马", 10) : "张三"; }
    QString staff() const { return longest ? filled("诸葛上官", 10) : "李美"; }
    QString item() const { return longest ? filled("深层补水焕颜护理", 40) : "面部护理"; }
    // Both forms carry the digits of kDay. The longest has 20 characters, the same length as the
    // longest cardId() and the padded goods numbers below.
    QString number() const { return longest ? "Bkd20261215000000001" : "Bkd202612151"; }
    QString money() const { return longest ? "999999.99" : "50.00"; }
    QString count() const { return longest ? "9999" : "2"; }
    QString kind() const { return longest ? filled("服务项目", 10) : "服务"; }
    QString card() const { return longest ? filled("至尊白金会员卡", 20) : "金卡"; }
    QString cardId() const { return longest ? "C2026121500000000001" : "C001"; }
    int lines() const { return longest ? 40 : 2; }
    // Every sample gets this same list, whether or not its drawing is handed all of the texts; the
    // goods ticket, for one, gets no card name. A text that only one printout uses is appended to
    // that sample afterwards, as stock-browse does.
    QStringList freeTexts() const { return {shop(), address(), remark(), item(), card()}; }
};

// A fixed day in place of the current date keeps the dates in the printouts the same on every run.
// Periods are counted back from it: 30 days earlier is 2026-11-15.
const QDate kDay(2026, 12, 15);

// The amounts are sample texts, not a worked bill: two typical lines of 50.00 still stand under a
// total of 50.00. Do not use this data to check sums.
frontdesk::BillReceipt bill(const Values& v) {
    frontdesk::BillReceipt r;
    r.shopname = v.shop();
    r.saleid = v.number();
    r.memname = v.person();
    r.billTotal = v.money();
    r.cardTotal = v.money();
    r.received = v.money();
    r.showBalance = true;
    r.balance = v.money();
    r.kindword = "美容";
    r.emp1 = v.staff();
    r.emp2 = v.staff();
    r.operatorName = v.staff();
    r.factor = "0.85";
    r.cardname = v.card();
    r.cardid = v.cardId();
    r.when = QDateTime(kDay, QTime(9, 5, 7));
    // The line count is what makes the longest bill long: 40 lines against 2. ReceiptLine is
    // filled by position and its last four values are the same staff name, so a swap among those
    // would not show in the output.
    for (int i = 0; i < v.lines(); ++i)
        r.lines << frontdesk::ReceiptLine{v.kind(),  v.item(),  v.count(), v.money(),
                                          v.staff(), v.staff(), v.staff(), v.staff()};
    r.phone = v.phone();
    r.address = v.address();
    r.remark = v.remark();
    return r;
}

// Starts from bill(v) so that the reissued ticket carries the same number, customer, card and
// lines as the original one. A change to the bill's sample data therefore changes both printouts.
frontdesk::BillReissue reissue(const Values& v) {
    const frontdesk::BillReceipt b = bill(v);
    frontdesk::BillReissue r;
    r.shopname = b.shopname;
    r.saleid = b.saleid;
    r.memname = b.memname;
    r.opername = b.operatorName;
    // The reissue takes its sale date as text, so it is formatted here, while the bill holds a
    // QDateTime with a time of day.
    r.saledate = kDay.toString("yyyy-MM-dd");
    r.billTotal = r.cardTotal = r.billTotal = v.money();
    r.mrsname = r.zlname = v.staff();
    r.cardname = b.cardname;
    r.factor = b.factor;
    r.cardid = b.cardid;
    r.lines = b.lines;
    r.phone = b.phone;
    r.address = b.address;
    r.remark = b.remark;
    return r;
}

// Pairs of goods number and goods name. The longest numbers are padded with zeros to 19 digits
// after the G: i = 7 gives G0000000000000000007, 20 characters, where the typical set has G7.
// Padding keeps the numbers distinct although every row has the same name.
frontdesk::UsedGoods goods(const Values& v) {
    frontdesk::UsedGoods g;
    for (int i = 0; i < v.lines(); ++i)
        g << qMakePair(v.longest ? QString("G%1").arg(i, 19, 10, QChar('0'))
                                 : QString("G%1").arg(i),
                       v.longest ? filled("玻尿酸精华原液", 40) : QString("洗发水"));
    return g;
}

// Filled by position, in the order phone, address, remark; all three are texts, so the compiler
// would not notice a swap.
frontdesk::ShopFoot foot(const Values& v) {
    return {v.phone(), v.address(), v.remark()};
}

// One set of rows serves the wholesale, price adjustment and transfer forms. The cells are found
// by key, so a misspelled key still compiles and the value is simply not found under the expected
// name. Numbering starts at 1 here, not at 0 as in goods().
QList<QVariantMap> formLines(const Values& v) {
    QList<QVariantMap> out;
    for (int i = 1; i <= (v.longest ? 16 : 3); ++i)
        out << QVariantMap{{"goods_id", v.longest ? QString("G%1").arg(i, 19, 10, QChar('0'))
                                                  : QString("G%1").arg(i)},
                           {"goods_name", v.longest ? filled("玻尿酸精华原液", 40) : "爽肤水"},
                           {"goods_brand", v.longest ? filled("雅诗兰黛", 20) : "品牌一"},
                           {"goods_num", v.longest ? "99999" : "2"},
                           {"goods_unit", v.longest ? "箱" : "瓶"},
                           {"goods_price", v.money()},
                           {"goods_share", v.money()},
                           {"goods_sale", v.money()},
                           {"je1", v.money()},
                           {"je2", v.money()},
                           {"goods_date", "2026-01-01"},
                           {"goods_yxdate", "2028-01-01"},
                           {"warehouse", v.longest ? filled("主仓库", 20) : "主仓库"}};
    return out;
}

// Builds one sample per printout from a single data set. The drawing functions are stored in the
// list and run after this function has returned, so each of them must capture its data by value; a
// reference to v or to a local would dangle by then.
QList<Sample> samplesOf(const Values& v) {
    using namespace frontdesk;
    const QString suffix = v.longest ? "-longest" : "-typical";
    QList<Sample> out;
    // Capturing by reference is fine for this helper alone, because it is called only inside this
    // function and is not stored.
    auto add = [&](const QString& name, const QString& title, print::DrawFunction draw,
                   bool spans = false) {
        // The suffix keeps the two data sets apart, as in bill-receipt-typical and
        // bill-receipt-longest. A printout marked as spanning is so only with the longest data;
        // two typical bill lines leave the flag false. The empty braces leave `whole` empty, and
        // some samples fill it in after their add().
        out << Sample{name + suffix,   title, v.longest,    spans && v.longest,
                      std::move(draw), {},    v.freeTexts()};
    };
    // The bill is built once, when the sample is added, and kept in the lambda. Most other samples
    // keep only v and build their data anew on each drawing; both ways give the same output every
    // time.
    add(
        "bill-receipt", "会员开单票据", [b = bill(v)](QPaintDevice& d) { drawBillReceipt(d, b); },
        true);
    add(
        "bill-reissue", "会员开单补发票据",
        [r = reissue(v)](QPaintDevice& d) { drawBillReissue(d, r); }, true);
    add("card-sale-ticket", "销售卡开单票据", [v](QPaintDevice& d) {
        drawCardSaleTicket(d, {v.cardId(), v.person(), v.cardId(), v.card(), v.money(), v.money(),
                               v.staff(), QDateTime(kDay, QTime(10, 20, 30)), v.phone(),
                               v.address(), v.remark()});
    });
    add("goods-ticket", "服务领料票据", [v](QPaintDevice& d) {
        drawGoodsTicket(d, {v.shop(), v.number(), v.person(), v.cardId(), v.item(), v.staff(), kDay,
                            goods(v), foot(v)});
    });
    // The second count is one less than the first in both sets, 9998 beside 9999 and 1 beside 2,
    // so the two figures agree with each other and keep their full width.
    add("visit-receipt", "会员开单票据(疗程)", [v](QPaintDevice& d) {
        drawVisitReceipt(d, {v.shop(), v.number(), v.person(), v.number(), v.item(), v.count(),
                             v.longest ? "9998" : "1", v.staff(), v.staff(), false, false, kDay,
                             foot(v)});
    });
    add("materials-receipt", "服务领料票据(疗程)", [v](QPaintDevice& d) {
        drawMaterialsReceipt(
            d, {v.shop(), v.number(), v.person(), v.staff(), v.item(), kDay, goods(v), foot(v)});
    });
    // The deposit and on-account tickets share one drawing function, and the captions are passed
    // as data. They differ only in the first text and in the caption of the amount, so a change to
    // the shared layout affects both.
    add("deposit-ticket", "定金票据", [v](QPaintDevice& d) {
        drawEntryTicket(d, {"定金", "顾客姓名", v.person(), "项目名称", v.item(), "定金金额",
                            v.money(), kDay.toString("yyyy-MM-dd"), v.staff(), v.phone(),
                            v.address(), v.remark()});
    });
    add("on-account-ticket", "开单挂帐票据", [v](QPaintDevice& d) {
        drawEntryTicket(d, {"开单", "顾客姓名", v.person(), "项目名称", v.item(), "挂帐金额",
                            v.money(), kDay.toString("yyyy-MM-dd"), v.staff(), v.phone(),
                            v.address(), v.remark()});
    });
    add("settle-ticket", "销帐票据", [v](QPaintDevice& d) {
        drawSettleTicket(d, {kDay.toString("yyyy-MM-dd"), v.person(), v.money(), v.item(),
                             v.staff(), v.phone(), v.address(), v.remark()});
    });
    add("recharge-receipt", "会员卡充值票据", [v](QPaintDevice& d) {
        cards::drawRechargeReceipt(d, {v.shop(), v.cardId(), v.person(), v.cardId(), v.card(),
                                       v.money(), v.staff(), kDay, v.phone(), v.address(),
                                       v.remark()});
    });
    // The remark is passed twice, once among the appointment's own values and once after the phone
    // and address. The longest set therefore puts two texts of 200 characters on one ticket.
    add("appointment-ticket", "会员预约票据", [v](QPaintDevice& d) {
        office::paintAppointmentTicket(d, {v.person(), v.item(), v.remark(), kDay, QTime(14, 30, 5),
                                           v.phone(), v.address(), v.remark()});
    });
    add("trainee-sheet", "学生档案", [v](QPaintDevice& d) {
        club::Trainee t;
        t.stdname = v.person();
        t.stdsex = "女";
        t.stdage = v.longest ? "99" : "18";
        t.stdtime = kDay;
        t.stdsubject = v.longest ? filled("高级美容美发化妆", 50) : "美容";
        t.stdaddress = v.address();
        t.stdidentify = "430102200001011234";
        t.stdtelphone = v.phone();
        t.stdmoney = v.money();
        t.stdmemotxt = v.remark();
        t.stdxxqz = v.staff();
        t.stdjzqz = v.person();
        club::drawTraineeSheet(d, v.shop(), t);
    });
    add(
        "commission-ticket", "员工提成票据",
        [v](QPaintDevice& d) {
            salecommissions::Ticket t;
            // One parsed amount serves the three totals and every row, so the totals are not the
            // sum of the rows. The text from money() must stay readable as a number for this.
            const Money m = Money::fromString(v.money());
            t.received = t.pointTotal = t.commission = m;
            // A month of distinct items: more rows than one page of A4 holds.
            const int rows = v.longest ? 90 : v.lines();
            // Both counts follow the number of rows really added, so they stay right when the row
            // count is changed.
            t.pointCount = t.lineCount = rows;
            for (int i = 0; i < rows; ++i)
                t.rows << salecommissions::TicketRow{v.item(), m, m, "是"};
            salecommissions::TicketHeader h{v.shop(),    v.staff(),  v.phone(),
                                            v.address(), v.remark(), kDay.addDays(-30),
                                            kDay,        kDay,       false};
            salecommissions::drawTicket(d, t, h);
        },
        true);
    add("attendance-summary", "员工考勤汇总表", [v](QPaintDevice& d) {
        // Each row has seven cells, matched to the columns by position. The longest staff number
        // is E and nine digits, 10 characters in all.
        QList<QStringList> rows;
        for (int i = 0; i < (v.longest ? 30 : 3); ++i)
            rows << QStringList{v.longest ? QString("E%1").arg(i, 9, 10, QChar('0'))
                                          : QString("E%1").arg(i),
                                v.person(),
                                v.longest ? "31" : "22",
                                v.count(),
                                v.count(),
                                v.count(),
                                v.count()};
        attendance::drawSummary(d, rows, kDay.addDays(-30), kDay);
    });
    // The last cell is the widest: six characters of caption, a name of 10 and a time stamp of 20
    // with its leading space make 36 in the longest set, against 8 in the typical one.
    add("attendance-detail", "出勤明细单", [v](QPaintDevice& d) {
        QList<QStringList> rows;
        for (int i = 0; i < (v.longest ? 80 : 3); ++i)
            rows << QStringList{"E01",
                                v.person(),
                                v.longest ? filled("早班晚班", 10) : "早班",
                                kDay.toString("yyyy-MM-dd"),
                                "2026-12-15 08:00:00",
                                "上班",
                                "迟到",
                                QString("补勤操作员：") + v.staff() +
                                    (v.longest ? " 2026-12-15 08:00:00" : "")};
        print::drawBanded(d, attendance::detailReport(rows, kDay.addDays(-30), kDay));
    });
    add("cash-income", "每日现金收入", [v](QPaintDevice& d) {
        // The list is read by position: 17 amounts come first, then a number, the staff name and
        // the date, 20 texts in all. Adding or dropping an amount shifts the last three.
        QStringList values;
        for (int i = 0; i < 17; ++i)
            values << v.money();
        values << (v.longest ? filled("0", 10) : "0001") << v.staff()
               << kDay.toString("yyyy-MM-dd");
        Tfrm_mrxjsr::paintSummary(d, v.shop(), values);
    });
    add("gross-profit", "毛利统计", [v](QPaintDevice& d) {
        TFrmmltj::paintPage(d, kDay.addDays(-30), kDay,
                            {v.money(), v.money(), v.money(), v.money()}, "0001  " + v.staff());
    });
    add("staff-turnover", "员工日营业额汇总", [v](QPaintDevice& d) {
        QList<QVariantMap> rows;
        for (int i = 0; i < (v.longest ? 60 : 3); ++i)
            rows << QVariantMap{{"mrsname", v.staff()},
                                {"prokind", v.kind()},
                                {"mrormf", v.longest ? filled("美容美发", 10) : "美容"},
                                {"zje", v.money()}};
        TFrmygryye::paintPages(d, rows, kDay.addDays(-30), kDay);
    });
    // The header's own fields go in a map by key, while the lines come from formLines(). The line
    // count is taken from the list, giving 3 or 16.
    add("wholesale-form", "批发单", [v](QPaintDevice& d) {
        const stockroom::DocumentHeader h{
            5,
            v.number(),
            {{"wholesale_gustomer", v.longest ? filled("长沙市美丽人生化妆品", 50) : "乙"},
             {"wholesale_invoice", v.longest ? filled("FP", 20) : "FP"},
             {"wholesale_date", kDay}},
            v.staff()};
        const QList<QVariantMap> l = formLines(v);
        // The typical totals fit the rows: three lines of 2 pieces give 6, and three amounts of
        // 50.00 give 150. The longest totals are fixed wide figures and not sums, since 16 lines
        // of 99999 would give 1599984.
        stockroom::paintForm(d, stockroom::entryForm(h, "批 发 单", l, QString::number(l.size()),
                                                     v.longest ? "9999999" : "6",
                                                     v.longest ? "9999999.99" : "150", v.staff(),
                                                     kDay));
    });
    add("price-adjustment-form", "货品调价单", [v](QPaintDevice& d) {
        const QList<QVariantMap> l = formLines(v);
        stockroom::paintForm(d, stockroom::adjustForm(v.number(), kDay.toString("yyyy-MM-dd"), l,
                                                      QString::number(l.size()), v.count(),
                                                      v.staff(), kDay));
    });
    add("transfer-form", "库存调拨单", [v](QPaintDevice& d) {
        const QList<QVariantMap> l = formLines(v);
        // The same name fills both warehouse arguments, so both places are tried at the full 20
        // characters.
        const QString store = v.longest ? filled("主仓库", 20) : "主仓库";
        stockroom::paintForm(
            d, stockroom::transferForm(v.number(), store, store, kDay.toString("yyyy-MM-dd"), l,
                                       QString::number(l.size()), v.count(), v.staff(), kDay));
    });
    add("printable-grid", "打印表格", [v](QPaintDevice& d) {
        print::Grid g;
        g.titleLines = {v.longest ? filled("会员来源统计", 60) : "会员来源统计"};
        // Six headings, and each row below adds six cells in the same order; keep the two in step
        // when a column is added.
        g.headers = {"编号", "姓名", "项目", "金额", "日期", "备注"};
        for (int i = 0; i < (v.longest ? 80 : 3); ++i)
            g.rows << QStringList{
                v.cardId(), v.person(), v.item(), v.money(), kDay.toString("yyyy-MM-dd"),
                v.remark()};
        print::drawGrid(d, g);
    });
    // Applies to the sample added last, so it must stay between this add() and the next one. The
    // headings are repeated by hand from the lambda above, and a renamed column has to be changed
    // in both places.
    out.last().whole = QStringList{"编号", "姓名", "项目", "金额", "日期", "备注"} << v.person();
    add("goods-list", "货品信息", [v](QPaintDevice& d) {
        stockroom::ListReport r;
        r.title = "货  品  信  息";
        r.headers = {"货品编号", "货品名称", "种类", "品牌", "规格", "代码", "产地"};
        // The rows carry no number of their own; the first cell is already the goods number,
        // matching the first of the seven headings.
        r.rowNumbers = true;
        for (int i = 0; i < (v.longest ? 80 : 3); ++i)
            r.rows << QStringList{v.cardId(),
                                  v.item(),
                                  v.kind(),
                                  v.card(),
                                  v.longest ? filled("500ml", 20) : "500ml",
                                  v.cardId(),
                                  v.longest ? filled("法国巴黎", 20) : "法国"};
        print::drawBanded(d, stockroom::bandedListReport(r));
    });
    out.last().whole = QStringList{"货品编号", "货品名称", "种类", "品牌", "规格", "代码", "产地"}
                       << v.kind();
    // Only the cells are given here, eight to a row; unlike the two lists before it, the headings
    // are not set in the lambda. The list assigned to `whole` below names them in the order of the
    // cells.
    add("stock-browse", "库存货品浏览", [v](QPaintDevice& d) {
        QList<QStringList> rows;
        for (int i = 0; i < (v.longest ? 80 : 3); ++i)
            rows << QStringList{v.cardId(),
                                v.item(),
                                v.kind(),
                                v.card(),
                                v.longest ? filled("500ml", 20) : "500ml",
                                v.longest ? "99999" : "2",
                                v.longest ? "箱" : "瓶",
                                v.longest ? filled("主仓库", 20) : "主仓库"};
        print::drawBanded(d, stockBrowseReport(rows));
    });
    out.last().whole =
        QStringList{"货品编号", "货品名称", "种类", "品牌", "规格", "数量", "单位", "仓库"}
        << v.kind();
    // The warehouse name is not among the shared free texts, so it is added for this sample.
    // freeTexts() returns a new list on each call, and the other samples are not affected.
    out.last().freeTexts << (v.longest ? filled("主仓库", 20) : "主仓库");
    return out;
}

} // namespace

// All typical samples come first, then all longest ones in the same order, so the two variants of
// a printout lie half the list apart. Each call builds the whole list anew.
QList<Sample> catalogue() {
    return samplesOf(Values{false}) + samplesOf(Values{true});
}

// The samples name no paper themselves: a drawing function gets just the paint device, so any
// sample can be combined with each of these three sizes.
QList<print::Paper> papers() {
    return {print::a4Portrait(), print::a5Landscape(), print::roll80()};
}

} // namespace printouts
