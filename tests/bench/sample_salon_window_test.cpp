// The sample salon that salondb-setup --sample writes: its reports agree with what its month
// took, and its club rows and pre-sale records are as the windows write them.
#include <algorithm>

#include "common/base/money.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"
#include "sample/generator.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/reports/stock_amount.h"
#include "support/ui_env.h"

using namespace frontdesk::reports;

namespace {

const QDate kLastDay(2026, 12, 15);

class SampleSalon : public testing_support::UiTest {
protected:
    void SetUp() override {
        testing_support::UiTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::generate(db(), options());
    }
    // The options salondb-setup --sample takes.
    virtual sample::Options options() const {
        sample::Options o;
        o.size = sample::Size::tiny();
        o.lastDay = kLastDay;
        o.days = 31;
        o.staffInService = true;
        return o;
    }
    Money sum(const char* sql) { return Money::fromVariant(db().scalar(QString::fromUtf8(sql))); }
    // The sample's month, through the present day: nothing is dated later.
    QDate from() const { return kLastDay.addDays(-30); }
    QDate to() const { return kLastDay; }
    // A sum over the month, :d1 and :d2 its first and last day.
    Money inMonth(const char* sql) {
        return Money::fromVariant(
            db().scalar(QString::fromUtf8(sql), {{"d1", from().toString(Qt::ISODate)},
                                                 {"d2", to().toString(Qt::ISODate)}}));
    }
};

// 营业收入日报表 over the month against the till: every line's business line is
// one the report splits by, so the service and goods blocks hold every cash
// line, the card blocks every card sold and recharged, and the card
// deductions what the cards lost.
TEST_F(SampleSalon, RevenueReportHoldsWhatTheMonthTook) {
    RevenueGrid g;
    computeRevenue(db(), from(), to(), g);
    ASSERT_TRUE(g.complete);
    Money cashLines, cardSales, recharges;
    // The rows of a block that are no line of it: deposits, on-account
    // items and the cover of vouchers carry their marker.
    const auto marked = [](const QString& s) {
        for (const char* m : {"[定金]", "[挂帐]", "[消帐]", "[代金券]"})
            if (s.contains(QString::fromUtf8(m)))
                return true;
        return false;
    };
    for (int r = 0; r + 1 < g.rows.size(); ++r) {
        const QStringList& row = g.rows[r];
        auto at = [&](int c) { return Money::fromString(row[c]); };
        // Each line block's amount and the column that names its row.
        for (const auto& [amount, name] : {std::pair{1, 0}, {4, 2}, {10, 8}, {13, 11}})
            if (!marked(row[name]))
                cashLines += at(amount);
        for (int c : {5, 14}) {
            if (row[c].endsWith(QStringLiteral("充值")))
                recharges += at(c + 2);
            else if (!row[c + 1].endsWith(QStringLiteral("[退]")))
                cardSales += at(c + 2);
        }
    }
    // Each line's own worth, whatever its bill's header says.
    EXPECT_EQ(cashLines.toString(2),
              sum("SELECT ROUND(SUM(ROUND(CAST(salemoney * salenum * kwdiscount AS NUMERIC), "
                  "4)), 4) FROM tbl_salevoumx WHERE ynsave = '是' AND ynsub = '否' "
                  "AND ynback = '否' AND prokind IN ('服务', '货品')")
                  .toString(2));
    EXPECT_EQ(cardSales.toString(2), sum("SELECT SUM(sellmoney) FROM tbl_cardgrant").toString(2));
    EXPECT_EQ(recharges.toString(2), sum("SELECT SUM(getmoney) FROM tbl_fillcard").toString(2));
    // What the cards lost: each card's sale balance and recharges less what it holds.
    const QStringList& totals = g.rows.last();
    EXPECT_EQ((Money::fromString(totals[19]) + Money::fromString(totals[22])).toString(2),
              (sum("SELECT SUM(cardmoney) FROM tbl_cardgrant") +
               sum("SELECT SUM(fillmoney) FROM tbl_fillcard") -
               sum("SELECT SUM(surmoney) FROM tbl_cardgrant"))
                  .toString(2));
    // Goods kinds are the business lines the goods master offers.
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_goods WHERE goods_kind NOT IN ('美容', '美发')"));
}

// The sample is dated up to today and holds every kind of money the reports
// count, as the windows write it: vouchers used on the cash lines of bills,
// courses paid by "疗程" lines and sold on services of their kind.
TEST_F(SampleSalon, WrittenAsTheWindowsWriteIt) {
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_daijinm"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_daijinm d WHERE d.saledate > '2026-12-15' OR NOT EXISTS (SELECT 1 "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.lsid = d.lsid "
        "AND v.saleid = d.saleid AND v.saledate = d.saledate AND m.ynsub = '否')"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_salevoumx WHERE backdate > '2026-12-15'"));
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_salevoumx WHERE ynback = '是'"));
    // A bill's 实收金额 is its lines' worth less what vouchers paid and the
    // on-account items raised for its lines; each item stands on a cash line
    // of a bill of its day.
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_salevou v WHERE ROUND(v.ssje, 2) <> ROUND((SELECT COALESCE(SUM(ROUND("
        "CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 0) FROM tbl_salevoumx m "
        "WHERE m.saleid = v.saleid) - (SELECT COALESCE(SUM(d.salemoney), 0) FROM tbl_daijinm d "
        "WHERE d.saleid = v.saleid) - (SELECT COALESCE(SUM(g.qkmoney), 0) FROM tbl_gzqk g JOIN "
        "tbl_salevoumx m ON m.lsid = g.bhno WHERE m.saleid = v.saleid AND g.flag = '1'), 2)"));
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_gzqk WHERE flag = '1'"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_gzqk g WHERE g.flag = '1' AND NOT EXISTS (SELECT 1 FROM tbl_salevoumx "
        "m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.lsid = g.bhno AND m.ynsub = '否' "
        "AND SUBSTR(v.saledate, 1, 10) = g.fsrq)"));
    // Courses are paid by lines of kind 疗程 for their record, and each is
    // sold on a service of its kind: a slimming course on a slimming service.
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_empdraw WHERE prokind = '纤体'"));
    EXPECT_FALSE(
        db().exists("SELECT 1 FROM tbl_salevoumx WHERE prokind = '服务' AND lcid <> '无'"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_empdraw e WHERE e.lsid LIKE 'BTC%' AND NOT EXISTS (SELECT 1 FROM "
        "tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.lcid = e.lsid "
        "AND m.prokind = '疗程' AND v.mrormf = e.mrormf)"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_empdraw e JOIN tbl_servername s ON s.serverid = e.serverid "
        "WHERE e.lsid LIKE 'BTC%' AND ((e.prokind = '纤体' AND s.servercode NOT LIKE 'XT%') "
        "OR (e.prokind <> '纤体' AND (s.servercode LIKE 'XT%' OR s.servershow <> '美容')))"));
}

// What the month's own rows say the drawer took: the cash lines of the
// month's bills not returned in it, less what vouchers paid of them; the
// recharges; deposits less those voided; on-account items raised less those
// settled; card refunds paid out. 毛利统计's 现金收入合计 is exactly that and
// 每日现金收入's 现金实收总额 that less the month's expenses.
TEST_F(SampleSalon, CashReportsHoldWhatTheMonthTook) {
    const Money lines = inMonth(
        "SELECT ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.ynsave = '是' "
        "AND m.ynsub = '否' AND v.saledate >= :d1 AND v.saledate <= :d2 "
        "AND NOT (m.ynback = '是' AND m.backdate <= :d2)");
    const Money cover = inMonth("SELECT ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d "
                                "JOIN tbl_salevou v ON v.saleid = d.saleid "
                                "WHERE v.saledate >= :d1 AND v.saledate <= :d2");
    const Money recharges = inMonth("SELECT ROUND(SUM(getmoney), 4) FROM tbl_fillcard "
                                    "WHERE filldate >= :d1 AND filldate <= :d2");
    const Money deposits =
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '0' AND fsrq >= :d1 "
                "AND fsrq <= :d2") -
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '0' "
                "AND ynvoid = '作废' AND hkrq >= :d1 AND hkrq <= :d2");
    const Money onAccount =
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' AND fsrq >= :d1 "
                "AND fsrq <= :d2") -
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' "
                "AND ynvoid = '消帐' AND hkrq >= :d1 AND hkrq <= :d2");
    const Money refunds = inMonth("SELECT ROUND(SUM(surmoney), 4) FROM tbl_backcard "
                                  "WHERE backdate >= :d1 AND backdate <= :d2");
    const Money expenses = inMonth("SELECT ROUND(SUM(\"金额\"), 4) FROM \"费用支出\" "
                                   "WHERE \"支出日期\" >= :d1 AND \"支出日期\" <= :d2");
    ASSERT_GT(cover, Money());
    ASSERT_GT(onAccount + deposits, Money());
    const Money drawer = lines - cover + recharges + deposits - onAccount - refunds;

    frontdesk::reports::GrossProfit g;
    frontdesk::reports::computeGrossProfit(db(), from(), to(), g);
    EXPECT_EQ(Money::fromString(g.cash).toString(2), drawer.toString(2));
    CashIncome c;
    computeCashIncome(db(), from(), to(), BusinessLine::All, QString(), c);
    EXPECT_EQ(Money::fromString(c.ssje).toString(1), (drawer - expenses).rounded(1).toString(1));
}

// 营业收入日报表's 美发 and 美容 sums against the same rows: the month's
// service, goods and card-sale lines of both business lines, less what
// vouchers paid of them and the on-account items raised, with those settled;
// the recharges; the deposits not voided; less refunds with their card
// deposits. Course payments (kind 疗程) and expenses stand in the cash
// reports only, so that beside 每日现金收入 the sums are 现金实收总额 + 费用支出 +
// 定金作废 − D − Y + S − K (README, reports). Each block rounds its rows as it
// shows them (whole yuan).
TEST_F(SampleSalon, RevenueReportStandsBesideTheDrawer) {
    const char* const worth =
        "SELECT ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.ynsave = '是' "
        "AND m.ynsub = '否' AND m.prokind IN ('服务', '货品', '售卡') "
        "AND v.mrormf IN ('美容', '美发') AND v.saledate >= :d1 AND v.saledate <= :d2 "
        "AND NOT (m.ynback = '是' AND m.backdate <= :d2)";
    const Money lines = inMonth(worth);
    const Money cover = inMonth("SELECT ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d "
                                "JOIN tbl_salevou v ON v.saleid = d.saleid "
                                "WHERE v.saledate >= :d1 AND v.saledate <= :d2");
    const Money recharges = inMonth("SELECT ROUND(SUM(getmoney), 4) FROM tbl_fillcard "
                                    "WHERE filldate >= :d1 AND filldate <= :d2");
    const Money deposits = inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '0' "
                                   "AND COALESCE(ynvoid, '') = '' AND fsrq >= :d1 AND fsrq <= :d2");
    const Money onAccount =
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' AND fsrq >= :d1 "
                "AND fsrq <= :d2") -
        inMonth("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' "
                "AND ynvoid = '消帐' AND hkrq >= :d1 AND hkrq <= :d2");
    const Money refunds = inMonth("SELECT ROUND(SUM(surmoney + COALESCE(cardyj, 0)), 4) FROM "
                                  "tbl_backcard WHERE backdate >= :d1 AND backdate <= :d2");
    RevenueGrid r;
    computeRevenue(db(), from(), to(), r);
    ASSERT_TRUE(r.complete);
    const QStringList& t = r.rows.last();
    const auto cell = [&](int col) { return Money::fromString(t.value(col)); };
    const Money income = cell(1) + cell(4) + cell(7) + cell(10) + cell(13) + cell(16);
    const Money expected = lines - cover - onAccount + recharges + deposits - refunds;
    EXPECT_EQ(income.rounded(0).toString(0), expected.rounded(0).toString(0));

    // The same beside 每日现金收入 (all business lines).
    CashIncome c;
    computeCashIncome(db(), from(), to(), BusinessLine::All, QString(), c);
    const Money voidedSince = inMonth( // D
        "SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '0' AND fsrq >= :d1 "
        "AND fsrq <= :d2 AND ynvoid = '作废'");
    const Money cardDeposits = inMonth( // Y
        "SELECT ROUND(SUM(COALESCE(cardyj, 0)), 4) FROM tbl_backcard WHERE backdate >= :d1 "
        "AND backdate <= :d2");
    const Money slimming = inMonth( // S
        "SELECT ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid JOIN tbl_empdraw e ON "
        "e.lsid = m.lcid WHERE m.prokind = '服务' AND e.prokind = '纤体' AND m.ynsub = '否' "
        "AND m.ynsave = '是' AND v.saledate >= :d1 AND v.saledate <= :d2");
    const Money courses = inMonth( // K
        "SELECT ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.prokind = '疗程' "
        "AND m.ynsub = '否' AND m.ynsave = '是' AND v.saledate >= :d1 AND v.saledate <= :d2 "
        "AND NOT (m.ynback = '是' AND m.backdate <= :d2)");
    ASSERT_GT(courses, Money());
    EXPECT_EQ(income.rounded(0).toString(0),
              (Money::fromString(c.ssje) + Money::fromString(c.fyzc) + Money::fromString(c.djzf) -
               voidedSince - cardDeposits + slimming - courses)
                  .rounded(0)
                  .toString(0));
}

// 每日现金收入 counts the recharges of cards sold on card-sale lines: every sample
// card is.
TEST_F(SampleSalon, CashIncomeCountsEveryRecharge) {
    CashIncome c;
    computeCashIncome(db(), from(), to(), BusinessLine::All, QString(), c);
    EXPECT_NE(c.cz, "0.0");
    EXPECT_EQ(Money::fromString(c.cz).toString(1),
              sum("SELECT SUM(getmoney) FROM tbl_fillcard").toString(1));
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_cardgrant g WHERE NOT EXISTS (SELECT 1 FROM "
                             "tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
                             "WHERE m.prokind = '售卡' AND m.proid = g.cardid "
                             "AND v.ssje = g.sellmoney)"));
}

// The club's rows as its windows write them: a rental names the member's code
// and number and a locker of its type code, which a rented locker keeps; leave
// is taken on fitness cards only, each card valid until its last leave's end.
TEST_F(SampleSalon, ClubRowsAsTheWindowsWriteThem) {
    ASSERT_TRUE(db().exists("SELECT 1 FROM tbl_cwgzy"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_cwgzy z WHERE NOT EXISTS (SELECT 1 FROM tbl_member m WHERE "
        "m.memcode = z.hydh AND m.memno = z.hybh) OR NOT EXISTS (SELECT 1 FROM tbl_cwgsz s "
        "WHERE s.cwgbh = z.cwgbh AND s.cwgzt = '已用' AND s.kh = z.kh AND s.cwgmc = z.gh)"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_cwgsz WHERE cord NOT IN ('DG', 'XG')"));
    ASSERT_TRUE(db().exists("SELECT 1 FROM tbl_hyqj"));
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_hyqj q WHERE NOT EXISTS (SELECT 1 FROM tbl_cardgrant g WHERE "
        "g.cardid = q.cardid AND g.cardkind = '健身' AND g.voldate = q.xyxqz)"));
}

// 库存金额报表 from the base to the last day closes each goods of every
// warehouse at its stock, the front desk's warehouse (stocked by transfers)
// among them.
TEST_F(SampleSalon, StockAmountReportClosesEachWarehouseAtItsStock) {
    const QDate base = stockroom::stockAmountPeriodStart(db(), kLastDay);
    int warehouses = 0;
    for (const QVariantMap& h : db().select("SELECT name FROM tbl_houseware ORDER BY houseid")) {
        const QString w = h.value("name").toString().trimmed();
        SCOPED_TRACE(w.toStdString());
        QMap<QString, Money> closing, stock;
        const QList<QStringList> rows = stockroom::stockAmountReport(db(), w, base, kLastDay);
        for (int r = 0; r + 1 < rows.size(); ++r)
            closing[rows[r][0]] += Money::fromString(rows[r][stockroom::kClosingColumn]);
        for (const QVariantMap& s :
             db().select("SELECT store_id, SUM(store_num) AS n FROM store WHERE store_warehouse "
                         "= :w GROUP BY store_id",
                         {{"w", w}}))
            stock[s.value("store_id").toString()] = Money::fromVariant(s.value("n"));
        QStringList differ;
        for (const QString& g : QSet<QString>(closing.keyBegin(), closing.keyEnd()) +
                                    QSet<QString>(stock.keyBegin(), stock.keyEnd()))
            if (closing.value(g) != stock.value(g))
                differ << g + ": " + closing.value(g).toString(2) + " / " +
                              stock.value(g).toString(2);
        EXPECT_TRUE(differ.isEmpty()) << differ.join(", ").toStdString();
        warehouses += stock.isEmpty() ? 0 : 1;
    }
    EXPECT_GE(warehouses, 2);
}

// The sample with a month's stock documents of a busier salon: a few dozen
// pre-sales, several of one goods.
class SampleSalonStock : public SampleSalon {
protected:
    sample::Options options() const override {
        sample::Options o = SampleSalon::options();
        o.size.stockLines = 2000;
        return o;
    }
};

// A pre-sale record names the pre-sale that wrote it and the record of its
// goods it made no longer current, as the back store's pre-sale save writes
// it, so that deleting a pre-sale gives its goods back the records they had.
TEST_F(SampleSalonStock, PreSaleRecordsNameTheirPreSale) {
    ASSERT_TRUE(db().exists("SELECT 1 FROM tbl_goodsys"));
    // Each stands for a line of its pre-sale: its goods and quantity, on its day.
    EXPECT_FALSE(db().exists(
        "SELECT 1 FROM tbl_goodsys y WHERE NOT EXISTS (SELECT 1 FROM new_prepare h JOIN "
        "new_goods m ON m.voucher_kind = '8' AND m.voucher_id = h.prepare_id WHERE "
        "h.prepare_id = y.prepare_id AND m.goods_id = y.goodsid AND m.goods_num = y.goodsnum "
        "AND SUBSTR(h.prepare_date, 1, 10) = SUBSTR(y.ysdate, 1, 10))"));
    // Each goods a visit took came from a record of it, as the front desk takes it.
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_usegoods"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_usegoods u WHERE NOT EXISTS (SELECT 1 FROM "
                             "tbl_goodsys y WHERE y.ysid = u.ysid AND y.goodsid = u.goodsid AND "
                             "y.ysdate = u.ysdate)"));
    // Each closed the record of its goods numbered before it; the last is current.
    QHash<QString, QList<QVariantMap>> byGoods;
    for (const QVariantMap& r :
         db().select("SELECT ysid, goodsid, closed_ysid, ynvolid, prepare_id FROM tbl_goodsys"))
        byGoods[r.value("goodsid").toString()] << r;
    const auto numbered = [](const QVariantMap& a, const QVariantMap& b) {
        const QString x = a.value("ysid").toString(), y = b.value("ysid").toString();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    };
    // A goods with two records or more whose last pre-sale the front desk has
    // not used yet, so that it can be deleted.
    QString goods;
    for (auto it = byGoods.begin(); it != byGoods.end(); ++it) {
        QList<QVariantMap>& ys = it.value();
        std::sort(ys.begin(), ys.end(), numbered);
        for (qsizetype i = 0; i < ys.size(); ++i) {
            EXPECT_EQ(ys[i].value("closed_ysid").toString(),
                      i ? ys[i - 1].value("ysid").toString() : QString())
                << ys[i].value("ysid").toString().toStdString();
            EXPECT_EQ(ys[i].value("ynvolid").toString(),
                      i + 1 == ys.size() ? QStringLiteral("是") : QStringLiteral("否"));
        }
        if (ys.size() > 1 &&
            !stockroom::documentReferenced(db(), 8, ys.last().value("prepare_id").toString()))
            goods = it.key();
    }
    ASSERT_FALSE(goods.isEmpty());
    // Deleting that pre-sale makes the goods' record before it current again.
    const QList<QVariantMap>& ys = byGoods.value(goods);
    ASSERT_TRUE(stockroom::deleteDocument(db(), 8, ys.last().value("prepare_id").toString()));
    EXPECT_EQ(db().scalar("SELECT ysid FROM tbl_goodsys WHERE goodsid = :g AND ynvolid = '是'",
                          {{"g", goods}})
                  .toString(),
              ys[ys.size() - 2].value("ysid").toString());
}

} // namespace
