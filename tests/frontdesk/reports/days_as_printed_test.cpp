// Tests that each day of 每日现金收入, 营业收入日报表 and 毛利统计 reads as it was first printed
// after later voids, and equals a drawer and a cost book the test keeps from the amounts it chose.
#include <QRegularExpression>

#include <map>

#include "common/db/unit_of_work.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"
#include "report_fixture.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::reports;

namespace {

const QDate kDay1(2026, 3, 2), kDay2(2026, 3, 3), kDay3(2026, 3, 4), kDay4(2026, 3, 5);

// What the drawer took and handed back on a day, what the day took before
// any hand-back, and the cost of the goods that left the shelf, kept by the
// test from the amounts it chose.
struct Book {
    Money drawer, takings, cost;
    int rows = 0; // the report lines the day's amounts give (each rounded by its block)
};

// The three reports of one range, as shown.
struct Printed {
    CashIncome cash;
    RevenueGrid revenue;
    GrossProfit profit;
    bool operator==(const Printed& o) const {
        return cash.ssje == o.cash.ssje && cash.zxze == o.cash.zxze &&
               revenue.rows == o.revenue.rows && revenue.totalsLine == o.revenue.totalsLine &&
               profit.cash == o.profit.cash && profit.cost == o.profit.cost &&
               profit.profit == o.profit.profit;
    }
};

class DaysAsPrinted : public DbTest {
protected:
    Printed printed(QDate d1, QDate d2) {
        Printed p;
        computeCashIncome(db(), d1, d2, BusinessLine::All, "1", p.cash);
        computeRevenue(db(), d1, d2, p.revenue);
        computeGrossProfit(db(), d1, d2, p.profit);
        return p;
    }
    // 美发收入合计 + 美容收入合计 of the totals line.
    static Money income(const RevenueGrid& g) {
        static const QRegularExpression re(
            QStringLiteral("美发收入合计：(-?[0-9.]+)  美容收入合计：(-?[0-9.]+)"));
        const QRegularExpressionMatch m = re.match(g.totalsLine);
        EXPECT_TRUE(m.hasMatch()) << g.totalsLine.toStdString();
        return Money::fromString(m.captured(1)) + Money::fromString(m.captured(2));
    }
    // The beauty services block's lines (deposits stand there) and the
    // beauty card block's, as "name staff amount".
    static QStringList block(const RevenueGrid& g, int first) {
        QStringList out;
        for (const QStringList& r : g.rows.mid(0, g.rows.size() - 3))
            if (!QString(r[first] + r[first + 1] + r[first + 2]).isEmpty())
                out << r[first] + ' ' + r[first + 1] + ' ' + r[first + 2];
        return out;
    }

    void goodsLine(const QString& bill, const QString& lsid, const QString& name, const char* price,
                   const char* cost) {
        billing::BillLine l = report_fixture::cashLine(bill, lsid, QStringLiteral("货品"), name,
                                                       QStringLiteral("甲"), price);
        l.proid = QStringLiteral("G") + lsid;
        billing::StockPick s;
        s.warehouse = QStringLiteral("主仓库");
        s.price = Money::fromString(QString::fromLatin1(cost));
        l.stock = s;
        ASSERT_EQ(billing::commitLine(db(), l), billing::CommitVerdict::Committed);
    }
    void serviceLine(const QString& bill, const QString& lsid, const char* price) {
        ASSERT_EQ(
            billing::commitLine(db(), report_fixture::cashLine(bill, lsid, QStringLiteral("服务"),
                                                               QStringLiteral("护理"),
                                                               QStringLiteral("乙"), price)),
            billing::CommitVerdict::Committed);
    }
    void save(const QString& bill, const QStringList& lsids, const char* line, const char* paid,
              QDate day) {
        billing::SaveRequest r;
        r.saleid = bill;
        r.lsids = lsids;
        r.memname = QStringLiteral("散客");
        r.cardid = QStringLiteral("无");
        r.kindword = QString::fromUtf8(line);
        r.received = Money::fromString(QString::fromLatin1(paid));
        r.operno = "1";
        r.today = day;
        ASSERT_EQ(billing::saveBill(db(), r).verdict, billing::SaveVerdict::Saved);
    }
    void voidInCash(const QString& lsid, QDate day, const char* back) {
        const billing::VoidResult v =
            billing::voidLine(db(), lsid, billing::VoidMode::Cash, QDateTime(day, QTime(16, 0)));
        ASSERT_EQ(v.verdict, billing::VoidVerdict::Voided) << lsid.toStdString();
        ASSERT_EQ(v.back.toString(2), QString::fromLatin1(back)) << lsid.toStdString();
    }
    void deposit(const char* money, QDate day) {
        billing::Entry e;
        e.bhno = "GZ0001";
        e.qkmoney = Money::fromString(QString::fromLatin1(money));
        e.flag = "0";
        e.sx = QStringLiteral("定金");
        e.memname = QStringLiteral("张三");
        e.proname = QStringLiteral("烫发");
        e.bz = QStringLiteral("张三");
        e.mrormf = QStringLiteral("美容");
        e.fsrq = day;
        db::unitOfWork(db(), [&] { billing::writeEntry(db(), e); });
    }
    void voidTheDeposit(QDate day) {
        const qint64 id = db().scalar("SELECT id FROM tbl_gzqk WHERE bhno = 'GZ0001'").toLongLong();
        ASSERT_EQ(billing::voidDeposit(db(), id, day), billing::CloseVerdict::Closed);
    }
    void sellCard(QDate day) {
        db().insert("tbl_card", {{"cardname", QStringLiteral("金卡")},
                                 {"cardmoney", "2000"},
                                 {"ynvolid", QStringLiteral("是")}});
        billing::CardSaleRequest q;
        q.memno = "M001";
        q.memname = QStringLiteral("张三");
        q.memcode = "zs";
        q.cardname = QStringLiteral("金卡");
        q.cardid = "80000023";
        q.password = "888";
        q.voldate = day.addYears(1);
        q.surmoney = q.cardmoney = q.sellmoney = Money::fromString("2000");
        q.cardyj = Money::fromString("20");
        q.sellnameno = "E1";
        q.sellname = QStringLiteral("甲");
        q.operno = "1";
        q.opername = QStringLiteral("收银");
        q.mrormf = QStringLiteral("美容");
        q.now = QDateTime(day, QTime(11, 0));
        ASSERT_EQ(billing::sellCard(db(), q).verdict, billing::CardSaleVerdict::Sold);
    }
    void refundCard(QDate day) {
        const cards::CardCheck check =
            cards::checkCard(db(), cards::CardUse::Refund, {"80000023", "888", {}, {}});
        ASSERT_TRUE(check.accepted());
        ASSERT_EQ(cards::refundCard(db(), check, "1", QStringLiteral("收银"), day).verdict,
                  cards::RefundVerdict::Refunded);
    }
};

// Four days: goods with cents sold on bills that stay open and on one voided
// whole the same day, a deposit, a card sold with a card deposit; then, on
// later days, a goods line voided, the deposit voided, the card refunded.
// Each day printed at its close reads the same after every later day, and
// equals the drawer and the cost of that day.
TEST_F(DaysAsPrinted, EachDayReadsAsFirstPrintedAndEqualsTheDrawer) {
    std::map<QDate, Book> book;
    std::map<QDate, Printed> first;
    const auto take = [&](QDate d, const char* cash, const char* cost = "0") {
        Book& b = book[d];
        b.drawer += Money::fromString(QString::fromLatin1(cash));
        b.takings += Money::fromString(QString::fromLatin1(cash));
        b.cost += Money::fromString(QString::fromLatin1(cost));
        ++b.rows;
    };
    const auto handBack = [&](QDate d, const char* cash, const char* cost = "0") {
        Book& b = book[d];
        b.drawer -= Money::fromString(QString::fromLatin1(cash));
        b.cost -= Money::fromString(QString::fromLatin1(cost));
        ++b.rows;
    };

    // Day 1: a bill of goods with cents and a service (the bill stays open
    // when the goods go), a deposit, a card sold with a deposit of 20.
    goodsLine("B1", "L11", QStringLiteral("精华液"), "383.35", "123.45");
    serviceLine("B1", "L12", "277.50");
    save("B1", {"L11", "L12"}, "美容", "660.85", kDay1);
    take(kDay1, "383.35", "123.45");
    take(kDay1, "277.50");
    deposit("600.50", kDay1);
    take(kDay1, "600.50");
    sellCard(kDay1);
    take(kDay1, "2000");
    first[kDay1] = printed(kDay1, kDay1);

    // Day 2: a hair bill of two goods lines, one voided two days on while the
    // other keeps the bill open; a goods line sold and voided the same day,
    // which voids its bill whole.
    goodsLine("B2", "L21", QStringLiteral("发膜"), "56.78", "20.10");
    goodsLine("B2", "L22", QStringLiteral("发蜡"), "10.04", "4.00");
    save("B2", {"L21", "L22"}, "美发", "66.82", kDay2);
    take(kDay2, "56.78", "20.10");
    take(kDay2, "10.04", "4.00");
    goodsLine("B3", "L31", QStringLiteral("精华液"), "383.35", "123.45");
    save("B3", {"L31"}, "美容", "383.35", kDay2);
    take(kDay2, "383.35", "123.45");
    voidInCash("L31", kDay2, "383.35");
    handBack(kDay2, "383.35", "123.45");
    first[kDay2] = printed(kDay2, kDay2);

    // Day 3: the goods line of day 1 voided in cash, nothing else.
    voidInCash("L11", kDay3, "383.35");
    handBack(kDay3, "383.35", "123.45");
    first[kDay3] = printed(kDay3, kDay3);

    // Day 4: the deposit voided, the card refunded (its balance of 2000 paid
    // back), the first hair goods line voided.
    voidTheDeposit(kDay4);
    handBack(kDay4, "600.50");
    refundCard(kDay4);
    handBack(kDay4, "2000");
    voidInCash("L21", kDay4, "56.78");
    handBack(kDay4, "56.78", "20.10");
    first[kDay4] = printed(kDay4, kDay4);

    Book range;
    for (const auto& [day, b] : book) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const Printed now = printed(day, day);
        EXPECT_TRUE(now == first[day]) << "then: " << first[day].revenue.totalsLine.toStdString()
                                       << " / now: " << now.revenue.totalsLine.toStdString();
        // 每日现金收入 to its one decimal, 毛利统计 to the cent.
        EXPECT_EQ(now.cash.ssje, b.drawer.toString(1));
        EXPECT_EQ(now.cash.zxze, b.takings.toString(1));
        EXPECT_EQ(now.profit.cash, b.drawer.toString(2));
        EXPECT_EQ(now.profit.cost, b.cost.toString(2));
        EXPECT_EQ(Money::fromString(now.profit.profit).toString(2),
                  (b.drawer - b.cost).toString(2));
        // 营业收入日报表: each row rounded as its block shows it.
        const Money diff = income(now.revenue) - b.drawer;
        EXPECT_LE(std::abs(diff.toDouble()), 0.5 * b.rows) << now.revenue.totalsLine.toStdString();
        range.drawer += b.drawer;
        range.takings += b.takings;
        range.cost += b.cost;
        range.rows += b.rows;
    }
    const Printed all = printed(kDay1, kDay4);
    EXPECT_EQ(all.cash.ssje, range.drawer.toString(1));
    EXPECT_EQ(all.cash.zxze, range.takings.toString(1));
    EXPECT_EQ(all.profit.cash, range.drawer.toString(2));
    EXPECT_EQ(all.profit.cost, range.cost.toString(2));
    EXPECT_LE(std::abs((income(all.revenue) - range.drawer).toDouble()), 0.5 * range.rows);

    // The deposit on its day and back on its void's; the card's refund takes
    // off the balance the drawer paid back, as its sale counted what it took.
    EXPECT_TRUE(
        block(printed(kDay1, kDay1).revenue, 8).contains(QStringLiteral("烫发[定金] 张三 600")));
    EXPECT_TRUE(block(printed(kDay4, kDay4).revenue, 8)
                    .contains(QStringLiteral("烫发[定金][作废] 张三 -600")));
    EXPECT_TRUE(
        block(printed(kDay1, kDay1).revenue, 14).contains(QStringLiteral("80000023 甲 2000")));
    EXPECT_TRUE(
        block(printed(kDay4, kDay4).revenue, 14).contains(QStringLiteral("80000023 甲[退] -2000")));
}

} // namespace
