// Tests of the billing rules: line commit and withdrawal, the bill save, the card sale, two tills
// at once.
#include <QSet>

#include "billing_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "db/numbering.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// Each test starts with member M001 holding card C001 at 100.00, and service S1 priced 50 for 金卡
// and 60 without a card. A typical test builds lines with serviceLine, writes them with
// commitLine, then calls saveBill or withdrawLine and reads the tables directly instead of relying
// on the returned result alone. Lines stay unsaved, and the balance untouched, until saveBill
// runs.
class BillingRules : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function. Without this check the
        // inserts below would run on a database that may not have been opened.
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addService(db(), "S1", QStringLiteral("面部护理"), "mbhl");
        addPrice(db(), QStringLiteral("金卡"), "S1", "50");
        addPrice(db(), QStringLiteral("无"), "S1", "60");
        // Has to follow addCard, since it records the opening balance that later checks count
        // from.
        start_ = balance(db(), "C001");
    }

    // Builds a line without writing it. price is for one unit, charged is for the whole line:
    // price 35, quantity 2 and charged 70 is a sale at full price, while price 50 with charged 20
    // is a discounted one. Tests for goods take this line and overwrite the prokind, proid and
    // stock parts.
    BillLine serviceLine(const QString& saleid, const QString& lsid, const QString& price,
                         const QString& charged, bool cardPaid, int qty = 1) {
        BillLine l;
        l.saleid = saleid;
        l.lsid = lsid;
        l.prokind = QStringLiteral("服务");
        l.proid = "S1";
        l.proname = QStringLiteral("面部护理");
        l.procode = "mbhl";
        l.salemoney = Money::fromString(price);
        l.salenum = qty;
        // The line carries no charged sum, just the unit price, the quantity and this factor. The
        // sum must therefore come back from the three: 35 times 2 with a factor of 1.00 gives 70.
        const LineFactor f = lineFactor(price, charged, qty);
        l.kwdiscount = f.kwdiscount;
        l.kw = f.kw;
        // A cash line says 无 for both card name and number. What decides whether the balance pays
        // is ynsub: a cash line that carries a card number still takes nothing from that card.
        l.cardname = cardPaid ? QStringLiteral("金卡") : QStringLiteral("无");
        l.cardid = cardPaid ? "C001" : QStringLiteral("无");
        l.ynsub = cardPaid ? kYes : kNo;
        l.ynpoint = kNo;
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        l.mrstc = "5";
        l.zltc = "0";
        return l;
    }

    // cardid is 无 for a bill without a card. received ends up as the header's ssje and is not what
    // lowers the balance; the card-paid lines do that.
    SaveRequest request(const QString& saleid, const QString& cardid, const QString& received,
                        const QStringList& lsids) {
        SaveRequest r;
        r.saleid = saleid;
        r.lsids = lsids;
        r.memname = QStringLiteral("张三");
        r.billmemno = "M001";
        r.cardid = cardid;
        r.kindword = QStringLiteral("美容");
        r.received = Money::fromString(received);
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        // A fixed day, so the expected saledate does not depend on when the test runs.
        r.today = QDate(2026, 12, 15);
        return r;
    }

    // No bill and no item yet, every card at 100 again: where each case of a
    // table starts.
    void startOver() {
        // Plain deletes, because withdrawLine refuses saved lines. Number counters, stock and
        // members are left as they are, so a case must not count on a fresh counter.
        for (const char* t :
             {"tbl_salevou", "tbl_salevoumx", "tbl_saleemployee", "tbl_gzqk", "tbl_dingji"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Sets every card, also those a test added itself. The 100 repeats the default of
        // Card::surmoney, so the two must change together for start_ to stay right.
        db().exec("UPDATE tbl_cardgrant SET surmoney = 100");
    }

    // kd counts bill numbers and ls counts line numbers. Tests read a counter before and after a
    // call to see whether the call took a number.
    int counter(const char* flag) {
        return db()
            .scalar("SELECT basenum FROM tbl_frontid WHERE flag = :f", {{"f", flag}})
            .toInt();
    }

    // Starting balance, plus recharges, less the worth of the card's saved,
    // unvoided card-paid lines.
    void expectBalanceAccountsForLines(const QString& cardid = "C001") {
        // Adds up the stored lines instead of trusting what saveBill returned, so a balance that
        // drifts from its lines shows up. With 100 at the start and saved card-paid lines of 20
        // and 30 it expects 50. Unsaved lines, such as those of a refused bill, are left out of
        // the sum.
        Money spent;
        for (const QVariantMap& l : db().select(
                 "SELECT * FROM tbl_salevoumx WHERE cardid = :c AND ynsub = :y AND ynsave = :y "
                 "AND ynback = :n",
                 {{"c", cardid}, {"y", kYes}, {"n", kNo}}))
            spent += storedLineWorth(l);
        // Most tests recharge nothing, and a SUM over no rows is NULL; COALESCE makes that 0.
        const Money recharged = Money::fromVariant(
            db().scalar("SELECT COALESCE(SUM(getmoney), 0) FROM tbl_fillcard WHERE cardid = :c",
                        {{"c", cardid}}));
        // The expected side is rounded to cents but both are compared with four decimals, so a
        // stored balance with a stray third or fourth decimal fails.
        EXPECT_EQ(balance(db(), cardid).toString(4),
                  (start_ + recharged - spent).rounded(2).toString(4));
        EXPECT_GE(balance(db(), cardid), Money());
    }

    // Opening balance of C001. A test that changes the balance by SQL must read it again before
    // calling expectBalanceAccountsForLines. It also serves for another card as long as that card
    // started at the same amount.
    Money start_;
};

// ---------------------------------------------------------------- price list

TEST_F(BillingRules, PriceListNeedsExactlyOneRowForTheCardKind) {
    // S2 exists as a service but gets no price row, so None here means not priced, not unknown
    // service. The later lookup with blanks around 无 shows that the kind is trimmed before it is
    // compared.
    addService(db(), "S2", QStringLiteral("头部按摩"), "tbam");
    EXPECT_EQ(lookupPrice(db(), "S2", QStringLiteral("金卡")).verdict, PriceVerdict::None);
    const PriceRow one = lookupPrice(db(), "S1", QStringLiteral("金卡"));
    ASSERT_EQ(one.verdict, PriceVerdict::Found);
    EXPECT_EQ(Money::fromVariant(one.row.value("price")).toString(2), "50.00");
    // Without a card the rows of "无" give the price.
    EXPECT_EQ(Money::fromVariant(lookupPrice(db(), "S1", QStringLiteral(" 无 ")).row.value("price"))
                  .toString(2),
              "60.00");
    EXPECT_EQ(priceMessage(PriceVerdict::None), QStringLiteral("此项目对应此卡尚未定价,请核对!"));
    EXPECT_EQ(priceMessage(PriceVerdict::Several),
              QStringLiteral("此项目对应此卡定价超出,请核对!"));
}

TEST_F(BillingRules, TwoPriceRowsAreRefused) {
    // The schema keys the price list by kind and item; a list filled before
    // the key could still hold two rows. A temporary copy without the key
    // stands in for it on this connection.
    db().exec("CREATE TEMP TABLE tbl_cardsergood AS SELECT * FROM tbl_cardsergood");
    // The insert works because CREATE TABLE AS copies the rows but no keys. Both engines resolve
    // an unqualified name to the temporary table first, so lookupPrice now reads the copy and
    // finds two rows for S1 and 金卡.
    db().exec("INSERT INTO tbl_cardsergood (cardname, id, price) VALUES (:c, 'S1', 55)",
              {{"c", QStringLiteral("金卡")}});
    EXPECT_EQ(lookupPrice(db(), "S1", QStringLiteral("金卡")).verdict, PriceVerdict::Several);
    // The name is qualified so that the drop can hit just the temporary table. The last lookup
    // then sees the real list again, with its single row.
    db().exec(db().engine() == db::Engine::SQLite ? "DROP TABLE temp.tbl_cardsergood"
                                                  : "DROP TABLE pg_temp.tbl_cardsergood");
    EXPECT_EQ(lookupPrice(db(), "S1", QStringLiteral("金卡")).verdict, PriceVerdict::Found);
}

// ---------------------------------------------------------------- lists

TEST_F(BillingRules, ItemListsMatchCodesByTheirBeginning) {
    db::DataSet ds(db(), "t");
    // The code mbx also begins with mb, so the one thing that keeps S9 out of the list is its
    // ynvolid of 否.
    addService(db(), "S9", QStringLiteral("停用项目"), "mbx");
    db().exec("UPDATE tbl_servername SET ynvolid = :n WHERE serverid = 'S9'", {{"n", kNo}});
    loadServiceList(&ds, "mb");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "serverid").toString(), "S1");
    // b occurs inside mbhl but does not start it. A search anywhere in the code would return S1
    // here.
    loadServiceList(&ds, "b");
    EXPECT_EQ(ds.rowCount(), 0);

    // All three codes begin with x, so the lists below differ by warehouse and by quantity alone:
    // G1 in 总仓, G2 in 二仓, and G3 in 总仓 with nothing left.
    addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 5, QStringLiteral("总仓"));
    addStock(db(), "G2", QStringLiteral("洗面奶"), "xmn", 5, QStringLiteral("二仓"));
    addStock(db(), "G3", QStringLiteral("香皂"), "xz", 0, QStringLiteral("总仓"));
    loadStockList(&ds, "x", "", "");
    EXPECT_EQ(ds.rowCount(), 2); // none left of G3
    // Both G1 and G3 belong to 总仓, but G3 has a quantity of 0, which leaves one row.
    loadStockList(&ds, "x", QStringLiteral("总仓"), "");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "store_id").toString(), "G1");
    // Both warehouse arguments count. Nothing lies in 三仓, yet G2 is found through 二仓, given as the
    // second one.
    loadStockList(&ds, "x", QStringLiteral("三仓"), QStringLiteral("二仓"));
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "store_id").toString(), "G2");

    // T1 has used 9 of 10 visits and can still be picked. T2 has the same code but belongs to 李四,
    // so it must not appear for 张三.
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 9);
    addCourse(db(), "T2", QStringLiteral("李四"), "S1", "mbhl", 10, 0);
    loadCourseList(&ds, "mb", QStringLiteral("张三"));
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "lsid").toString(), "T1");
}

TEST(CourseFull, TenVisitsTakeNoEleventh) {
    // The limit is reached when the used visits equal the visits bought: 9 of 10 leaves one, 10 of
    // 10 leaves none. A NULL or empty count stands for no visit used yet.
    EXPECT_FALSE(courseFull(10, 9));
    EXPECT_TRUE(courseFull(10, 10));
    EXPECT_FALSE(courseFull(10, QVariant()));
    EXPECT_FALSE(courseFull(10, QString("")));
}

// ---------------------------------------------------------------- commit and withdraw

// A long shop code gives 40-wide line numbers, and a service number may be
// 40 wide: the line and its stock row keep them whole.
TEST_F(BillingRules, FortyWideNumbersFitTheLineAndItsStockRow) {
    addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
    const QString lsid = QStringLiteral("SHOP-LONG-CODE-ls20261215093000") + "123456789";
    // Checks the test's own data: 31 characters plus 9 digits. If the literal were shortened, the
    // test would pass without trying the full width.
    ASSERT_EQ(lsid.size(), 40);
    BillLine g = serviceLine("Bkd1", lsid, "35", "35", true);
    // prokind turns the line into a goods line, which makes commitLine write a stock row as well;
    // that row takes the line number as its voucher_id, the second place where the width counts.
    g.prokind = QStringLiteral("货品");
    g.proid = "G1";
    g.proname = QStringLiteral("洗发水");
    g.procode = "xfs";
    g.stock = openingPick();
    ASSERT_EQ(commitLine(db(), g), CommitVerdict::Committed);
    EXPECT_EQ(db().scalar("SELECT voucher_id FROM new_goods WHERE voucher_kind = '24'").toString(),
              lsid);
    BillLine s = serviceLine("Bkd1", "Bls2", "50", "50", true);
    // No service has this number in the test data, and commitLine accepts the line all the same.
    // What is tried here is just whether the column keeps all 40 characters.
    s.proid = QString(40, QLatin1Char('S'));
    ASSERT_EQ(commitLine(db(), s), CommitVerdict::Committed);
    EXPECT_EQ(db().scalar("SELECT proid FROM tbl_salevoumx WHERE lsid = 'Bls2'").toString(),
              s.proid);
}

TEST_F(BillingRules, GoodsLineWritesStockRowLineAndCommissionTogether) {
    addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
    // Two pieces at 35 charged 70, so no discount: the factor read back further down must be 1.00.
    BillLine l = serviceLine("Bkd1", "Bls1", "35", "70", true, 2);
    l.prokind = QStringLiteral("货品");
    l.proid = "G1";
    l.proname = QStringLiteral("洗发水");
    l.procode = "xfs";
    l.zlname = QStringLiteral("王助");
    l.zltc = "3";
    l.stock = openingPick();
    // Read before the commit, so that the later check can tell whether commitLine took a number of
    // its own.
    const int ls = counter("ls");
    ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
    // voucher_kind 24 picks the row commitLine raised for this line and leaves out the opening
    // stock that addStock wrote to the same table.
    const auto g = db().select("SELECT * FROM new_goods WHERE voucher_kind = '24'");
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].value("voucher_id").toString(), "Bls1");
    EXPECT_EQ(g[0].value("goods_id").toString(), "G1");
    EXPECT_EQ(Money::fromVariant(g[0].value("goods_num")).toString(0), "2");
    EXPECT_EQ(Money::fromVariant(g[0].value("goods_price")).toString(2), "20.00");
    EXPECT_EQ(Money::fromVariant(g[0].value("goods_sale")).toString(2), "35.00");
    EXPECT_EQ(g[0].value("warehouse").toString(), QStringLiteral("总仓"));
    const auto line = db().select("SELECT * FROM tbl_salevoumx WHERE lsid = 'Bls1'");
    ASSERT_EQ(line.size(), 1);
    // The line is stored at once but marked unsaved. That mark is what lets withdrawLine take it
    // back and what saveBill later turns over.
    EXPECT_EQ(line[0].value("ynsave").toString(), kNo);
    // serviceLine does not set guestnature; commitLine fills it in.
    EXPECT_EQ(line[0].value("guestnature").toString(), QStringLiteral("会员"));
    EXPECT_EQ(line[0].value("kw").toString(), "1.00");
    const auto emp = db().select("SELECT * FROM tbl_saleemployee WHERE lsid = 'Bls1'");
    ASSERT_EQ(emp.size(), 1);
    // Commissions are stored as they stand on the line, 5 and 3, and not multiplied by the
    // quantity of 2.
    EXPECT_EQ(Money::fromVariant(emp[0].value("mrstc")).toString(2), "5.00");
    EXPECT_EQ(Money::fromVariant(emp[0].value("zltc")).toString(2), "3.00");
    EXPECT_EQ(emp[0].value("mrsflag").toString(), QStringLiteral("金额"));
    // The line number was reserved when it was taken: the commit steps nothing.
    EXPECT_EQ(counter("ls"), ls);
    // Unsaved goods do not leave the stock yet; saved ones do.
    EXPECT_EQ(storeNum(db(), "G1").toString(0), "10");
    // The save is what moves the stock: 10 before it, 10 less the 2 sold after it.
    ASSERT_EQ(saveBill(db(), request("Bkd1", "C001", "70", {"Bls1"})).verdict, SaveVerdict::Saved);
    EXPECT_EQ(storeNum(db(), "G1").toString(0), "8");
}

TEST_F(BillingRules, FailureHalfwayThroughACommitWritesNothing) {
    BillLine l = serviceLine("Bkd1", "Bls1", "50", "50", true);
    const int ls = counter("ls");
    // The count of the course check is skipped (service without a course):
    // the line insert runs, the commission insert fails.
    db().failAfterStatements(2);
    EXPECT_THROW(commitLine(db(), l), db::DbError);
    // Failing has to be switched off before the checks, since their own queries run on the same
    // connection.
    db().failAfterStatements(0);
    // The line insert had already succeeded, so an empty table shows that line and commission
    // share one transaction and are rolled back together.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_saleemployee"), 0);
    EXPECT_EQ(counter("ls"), ls);
}

TEST_F(BillingRules, ServiceLineOfADeletedCourseIsRefused) {
    BillLine l = serviceLine("Bkd1", "Bls1", "50", "50", true);
    // No course has this number. A line with an lcid is checked against its course before anything
    // is written, so a refusal leaves no line behind.
    l.lcid = "T404";
    EXPECT_EQ(commitLine(db(), l), CommitVerdict::CourseDeleted);
    EXPECT_EQ(commitMessage(CommitVerdict::CourseDeleted),
              QStringLiteral("此疗程在操作过程中已被非法删除,请核对!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 0);
}

TEST_F(BillingRules, WithdrawTakesTheLineWithEverythingRaisedForIt) {
    addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
    // 4 of 10 visits are already used; the count after the withdrawal is measured against this 4.
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 4);
    BillLine goods = serviceLine("Bkd1", "Bls1", "35", "35", true);
    goods.prokind = QStringLiteral("货品");
    goods.proid = "G1";
    goods.stock = StockPick{};
    ASSERT_EQ(commitLine(db(), goods), CommitVerdict::Committed);
    // Two visits in one line, paid in cash: the worth is 100, and the quantity of 2 is what goes
    // back to the course.
    BillLine visit = serviceLine("Bkd1", "Bls2", "50", "100", false, 2);
    visit.lcid = "T1";
    ASSERT_EQ(commitLine(db(), visit), CommitVerdict::Committed);

    Withdrawn w = withdrawLine(db(), "Bls1");
    // cardPaid and worth tell the caller what the removed line had stood for: 35 on the card here,
    // 100 in cash for the next one. The stored balance needs no correction, because an unsaved
    // line has not lowered it.
    EXPECT_TRUE(w.found);
    EXPECT_TRUE(w.cardPaid);
    EXPECT_EQ(w.worth.toString(2), "35.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24'"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_saleemployee WHERE lsid = 'Bls1'"), 0);

    w = withdrawLine(db(), "Bls2");
    EXPECT_FALSE(w.cardPaid);
    EXPECT_EQ(w.worth.toString(2), "100.00");
    // The course began at 4 used visits and stands at 2: the withdrawal gives both visits of the
    // line back, and the commit before it had added none.
    EXPECT_EQ(db().scalar("SELECT exectime FROM tbl_empdraw WHERE lsid = 'T1'").toInt(), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 0);
    // A second withdrawal of the same line is not an error. It reports found as false, so a
    // repeated call cannot give the visits back twice.
    EXPECT_FALSE(withdrawLine(db(), "Bls2").found);
}

TEST_F(BillingRules, FailedWithdrawLeavesTheLineAndItsRows) {
    BillLine l = serviceLine("Bkd1", "Bls1", "50", "50", true);
    ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
    db().failAfterStatements(3); // after the commission row went, the line delete fails
    EXPECT_THROW(withdrawLine(db(), "Bls1"), db::DbError);
    db().failAfterStatements(0);
    // Both rows are still there although the commission had been deleted before the failure: the
    // deletes stand or fall together.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_saleemployee"), 1);
}

TEST_F(BillingRules, SavedLinesCannotBeWithdrawn) {
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "50", "50", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("Bkd1", "C001", "50", {"Bls1"})).verdict, SaveVerdict::Saved);
    // Once saved, the line has been paid for and its worth taken from the card, so withdrawLine
    // treats it as not found and leaves the row alone.
    EXPECT_FALSE(withdrawLine(db(), "Bls1").found);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 1);
}

// ---------------------------------------------------------------- save

TEST_F(BillingRules, SaveWithCardMarksLinesWritesHeaderAndLowersTheBalance) {
    // Two card-paid lines of 20 and 30 and a cash line of 20. The card pays 50 and keeps 50 of its
    // 100, while the header records the full 70 received.
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "50", "20", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls2", "50", "30", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls3", "60", "20", false)),
              CommitVerdict::Committed);
    const int kd = counter("kd");
    const SaveResult r = saveBill(db(), request("Bkd1", "C001", "70", {"Bls1", "Bls2", "Bls3"}));
    ASSERT_EQ(r.verdict, SaveVerdict::Saved);
    EXPECT_EQ(r.cardPaid.toString(2), "50.00");
    // The balance is optional, so it must be asserted before it is read; a bill without a card
    // returns none.
    ASSERT_TRUE(r.balance.has_value());
    EXPECT_EQ(r.balance->toString(2), "50.00");
    EXPECT_EQ(r.lines.size(), 3);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n", {{"n", kNo}}), 0);
    const auto h = db().select("SELECT * FROM tbl_salevou");
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value("saleid").toString(), "Bkd1");
    EXPECT_EQ(h[0].value("memno").toString(), "M001");
    // The request carries the member's number and name but no code, so saveBill has to find zs
    // itself.
    EXPECT_EQ(h[0].value("memcode").toString(), "zs");
    // The day comes from the request, not from the clock.
    EXPECT_EQ(h[0].value("saledate").toString(), "2026-12-15");
    EXPECT_EQ(h[0].value("ynprint").toString(), kNo);
    EXPECT_EQ(h[0].value("ynback").toString(), kNo);
    EXPECT_EQ(h[0].value("mrormf").toString(), QStringLiteral("美容"));
    EXPECT_EQ(Money::fromVariant(h[0].value("ssje")).toString(2), "70.00");
    // The bill number was reserved when it was taken: the save steps nothing.
    EXPECT_EQ(counter("kd"), kd);
    expectBalanceAccountsForLines();
}

TEST_F(BillingRules, CashBillLeavesEveryCardAlone) {
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "60", "60", false)),
              CommitVerdict::Committed);
    // The card is not part of this bill even when it is stopped meanwhile.
    db().exec("UPDATE tbl_cardgrant SET ynvolid = :n", {{"n", kNo}});
    // The card number 无 is what takes the card out of the bill. With C001 in its place the stopped
    // card would lead to CardChanged, as SaveRefusalsWriteNothing shows.
    SaveRequest rq = request("Bkd1", QStringLiteral("无"), "60", {"Bls1"});
    const SaveResult r = saveBill(db(), rq);
    ASSERT_EQ(r.verdict, SaveVerdict::Saved);
    // An empty optional tells a bill without a card apart from one that left a balance of zero.
    EXPECT_FALSE(r.balance.has_value());
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "60.00");
}

// One balance and one card-paid charge with the balance expected afterwards. Amounts are text so
// that no floating point value comes in between, and after has four decimals because it is
// compared that way.
struct BalanceCase {
    const char* name;
    const char* start;
    const char* charged;
    const char* after;
};

// Inherits the whole start of BillingRules, so each case gets its own database rows and then
// replaces the opening balance.
class BalanceToTheCent : public BillingRules, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceToTheCent, CardEndsWithTwoDecimals) {
    const BalanceCase& c = GetParam();
    db().exec("UPDATE tbl_cardgrant SET surmoney = :s", {{"s", c.start}});
    // start_ still holds the 100.00 from SetUp. Without this second read the account check at the
    // end would count from the wrong sum.
    start_ = balance(db(), "C001");
    // The unit price is 100 in each case, so the charge must survive being turned into a factor
    // and back: 33.33 of 100 has to lower the card by exactly 33.33.
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "100", c.charged, true)),
              CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("Bkd1", "C001", c.charged, {"Bls1"})).verdict,
              SaveVerdict::Saved);
    EXPECT_EQ(balance(db(), "C001").toString(4), QString::fromLatin1(c.after));
    expectBalanceAccountsForLines();
}

// ThirdOfHundred tries a factor that is no round number, 100.00 less 33.33. WholeBalance spends
// all there is, which must be allowed and end at zero. Cents uses 0.10 less 0.07, which binary
// floating point cannot hold exactly. The names become part of the test names, so they may hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Billing, BalanceToTheCent,
                         ::testing::Values(BalanceCase{"ThirdOfHundred", "100.00", "33.33",
                                                       "66.6700"},
                                           BalanceCase{"WholeBalance", "33.33", "33.33", "0.0000"},
                                           BalanceCase{"Cents", "0.10", "0.07", "0.0300"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BillingRules, SaveRefusalsWriteNothing) {
    // No lines at all.
    EXPECT_EQ(saveBill(db(), request("Bkd1", "C001", "0", {})).verdict, SaveVerdict::NoLines);
    // Each line alone would be covered by the balance of 100; together they come to 120, so the
    // check has to look at the sum of the bill.
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "100", "100", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls2", "100", "20", true)),
              CommitVerdict::Committed);
    // Balance 100 does not cover 120.
    SaveResult r = saveBill(db(), request("Bkd1", "C001", "120", {"Bls1", "Bls2"}));
    EXPECT_EQ(r.verdict, SaveVerdict::CardShort);
    EXPECT_EQ(saveMessage(r.verdict), QStringLiteral("此卡余额不够本次消费,请核对!"));
    // A card stopped meanwhile.
    ASSERT_NE(withdrawLine(db(), "Bls2").found, false);
    db().exec("UPDATE tbl_cardgrant SET ynvolid = :n", {{"n", kNo}});
    r = saveBill(db(), request("Bkd1", "C001", "100", {"Bls1"}));
    EXPECT_EQ(r.verdict, SaveVerdict::CardChanged);
    EXPECT_EQ(saveMessage(r.verdict), QStringLiteral("此卡在开单期间曾被硬性修改,请核对!"));
    // Counted once for all refusals above: no header came out of any of them, and the line that
    // was not withdrawn is still unsaved and ready for another try.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n", {{"n", kNo}}), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
}

TEST_F(BillingRules, FailureInjectedHalfwayThroughTheSaveWritesNothing) {
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "100", "40", true)),
              CommitVerdict::Committed);
    const int kd = counter("kd");
    // The save's statements: lines, card check, lines marked, member, header,
    // balance, balance read, lines read: each failing one leaves all.
    for (int n = 3; n <= 8; ++n) {
        // The given number is the statement that fails: 3 lets two through and breaks the marking
        // of the lines, 8 breaks the last read, after the balance was lowered. 0 switches the
        // failing off.
        db().failAfterStatements(n);
        EXPECT_THROW(saveBill(db(), request("Bkd1", "C001", "40", {"Bls1"})), db::DbError) << n;
        db().failAfterStatements(0);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0) << n;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n", {{"n", kNo}}),
                  1)
            << n;
        EXPECT_EQ(balance(db(), "C001").toString(2), "100.00") << n;
        EXPECT_EQ(counter("kd"), kd) << n;
    }
    // After six failed attempts the same request goes through, so none of them left a lock or a
    // half-marked line in the way.
    ASSERT_EQ(saveBill(db(), request("Bkd1", "C001", "40", {"Bls1"})).verdict, SaveVerdict::Saved);
    expectBalanceAccountsForLines();
}

TEST_F(BillingRules, MemberSharedByNameTakesTheOneChosen) {
    // M000 sorts before M001 although it is added later. A save that looked up the member by name
    // alone would therefore pick the wrong one here.
    addMember(db(), "M000", QStringLiteral("张三"), "zs0");
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "60", "60", false)),
              CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("Bkd1", QStringLiteral("无"), "60", {"Bls1"})).verdict,
              SaveVerdict::Saved);
    EXPECT_EQ(db().scalar("SELECT memno FROM tbl_salevou").toString(), "M001");
    // Without a chosen member the first of that name is taken.
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd2", "Bls2", "60", "60", false)),
              CommitVerdict::Committed);
    SaveRequest rq = request("Bkd2", QStringLiteral("无"), "60", {"Bls2"});
    // With no number the name decides, and 张三 now fits two members. The lower number wins, M000,
    // even though it was inserted last.
    rq.billmemno.clear();
    ASSERT_EQ(saveBill(db(), rq).verdict, SaveVerdict::Saved);
    EXPECT_EQ(db().scalar("SELECT memno FROM tbl_salevou WHERE saleid = 'Bkd2'").toString(),
              "M000");
}

TEST_F(BillingRules, BalanceSpentMeanwhileByAnotherTill) {
    // Both tills accepted the card at 100; the other one saves 70 first.
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "100", "60", true)),
              CommitVerdict::Committed);
    // Stands for the other till. Its save is committed before the first till tries, so no timing
    // is involved; the race itself is the next test's matter.
    auto other = secondConnection();
    ASSERT_EQ(commitLine(*other, serviceLine("Bkd2", "Bls2", "100", "70", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(saveBill(*other, request("Bkd2", "C001", "70", {"Bls2"})).verdict,
              SaveVerdict::Saved);
    // 30 is left and 60 is asked for. saveBill has to check the balance as it is now, not the 100
    // that stood there when the line was committed.
    EXPECT_EQ(saveBill(db(), request("Bkd1", "C001", "60", {"Bls1"})).verdict,
              SaveVerdict::CardShort);
    EXPECT_EQ(balance(db(), "C001").toString(2), "30.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    expectBalanceAccountsForLines();
}

TEST_F(BillingRules, TwoTillsSavingAtOnceNeverSpendTheBalanceTwice) {
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "100", "60", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd2", "Bls2", "100", "60", true)),
              CommitVerdict::Committed);
    // Both start with a verdict the check does not expect, so a till whose save never returned
    // counts as neither saved nor short.
    SaveVerdict verdicts[2] = {SaveVerdict::NoLines, SaveVerdict::NoLines};
    // Each till writes to its own element of verdicts, so the two need no lock between them. The
    // tills share no connection either; each gets its own conn.
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        verdicts[i] = saveBill(conn, request(i == 0 ? "Bkd1" : "Bkd2", "C001", "60",
                                             {i == 0 ? "Bls1" : "Bls2"}))
                          .verdict;
    });
    // One entry per till; an empty text means that its function ended without an error.
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // Which till wins is left to chance, so the test counts the verdicts instead of naming a
    // winner. The balance covers one bill of 60 but not two, hence one of each and 40 left.
    const int saved = (verdicts[0] == SaveVerdict::Saved) + (verdicts[1] == SaveVerdict::Saved);
    const int short_ =
        (verdicts[0] == SaveVerdict::CardShort) + (verdicts[1] == SaveVerdict::CardShort);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(short_, 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "40.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    expectBalanceAccountsForLines();
}

TEST_F(BillingRules, TwoTillsBillingAtOnceKeepTheirOwnLinesAndCards) {
    // Each till bills its own member's card, taking its numbers as the window
    // does, on one clock: every number falls in the same second.
    Card second;
    // Just the number differs: the card still belongs to M001. It has to, because request names
    // M001 as the bill's member and a card of someone else would be refused.
    second.cardid = "C002";
    addCard(db(), second);
    constexpr int kBills = 8, kLines = 3;
    // With the same second in every number, the counter is the one part that can keep them apart,
    // so two tills reading the same count would show up as a duplicate.
    const QDateTime now(QDate(2026, 12, 15), QTime(11, 0, 0));
    struct Bill {
        QString saleid;
        QStringList lsids;
        SaveVerdict verdict = SaveVerdict::NoLines;
    };
    // Sized for both tills before they start. Each then appends to its own inner vector, so the
    // outer one does not change while they run.
    std::vector<std::vector<Bill>> bills(2);
    const QString cards[2] = {"C001", "C002"};
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int b = 0; b < kBills; ++b) {
            Bill bill;
            // The number is reserved before any line exists, and the lines are committed under it.
            // That is why neither commitLine nor saveBill steps a counter.
            bill.saleid = numbering::reserve(conn, "B", "kd", now).number;
            for (int n = 0; n < kLines; ++n) {
                const QString lsid = numbering::reserve(conn, "B", "ls", now).number;
                BillLine l = serviceLine(bill.saleid, lsid, "1", "1", true);
                // serviceLine puts C001 on a card-paid line, so the second till must set its own
                // card here or its bill would name a card other than its lines carry.
                l.cardid = cards[i];
                // A line that was not committed is left out of the list; the later check on the
                // number of lines then reports it.
                if (commitLine(conn, l) == CommitVerdict::Committed)
                    bill.lsids << lsid;
            }
            // Nothing received is accepted here. The balances below follow from the lines, 1 for
            // each, and not from this amount.
            bill.verdict = saveBill(conn, request(bill.saleid, cards[i], "0", bill.lsids)).verdict;
            bills[i].push_back(bill);
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // A set keeps a repeated number once, so a bill number given out twice makes it smaller than
    // the 16 bills of both tills.
    QSet<QString> saleids;
    for (int i = 0; i < 2; ++i) {
        for (const Bill& bill : bills[i]) {
            saleids.insert(bill.saleid);
            EXPECT_EQ(bill.verdict, SaveVerdict::Saved) << bill.saleid.toStdString();
            EXPECT_EQ(bill.lsids.size(), kLines) << bill.saleid.toStdString();
            QStringList stored;
            for (const QVariantMap& l :
                 db().select("SELECT lsid, cardid, ynsave FROM tbl_salevoumx WHERE saleid = :s "
                             "ORDER BY lsid",
                             {{"s", bill.saleid}})) {
                stored << l.value("lsid").toString();
                EXPECT_EQ(l.value("cardid").toString(), cards[i]);
                EXPECT_EQ(l.value("ynsave").toString(), kYes);
            }
            // The rows come back ordered by lsid, while the list is in the order of committing. It
            // is sorted as a copy so that the two can be compared.
            QStringList mine = bill.lsids;
            mine.sort();
            EXPECT_EQ(stored, mine) << bill.saleid.toStdString();
        }
    }
    EXPECT_EQ(saleids.size(), 2 * kBills);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 2 * kBills);
    // Each card paid for its own till's lines only.
    const QString left = (start_ - Money::fromString("1").times(kBills * kLines)).toString(2);
    // Eight bills of three lines at 1 each take 24 from each card: 100 less 24 leaves 76. Both
    // cards opened with the same amount, so start_ serves for the second one too.
    EXPECT_EQ(balance(db(), "C001").toString(2), left);
    EXPECT_EQ(balance(db(), "C002").toString(2), left);
    expectBalanceAccountsForLines("C001");
    expectBalanceAccountsForLines("C002");
}

TEST_F(BillingRules, SaveTakesOnlyTheListedLinesOfTheBill) {
    // Another till's line under the same bill number (as two tills taking a
    // number in one second once could): it is not this bill's.
    Card other;
    other.cardid = "C002";
    addCard(db(), other);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "50", "50", true)),
              CommitVerdict::Committed);
    // Same saleid, other card, other till, and still unsaved. If the save collected its lines by
    // bill number alone, it would pick this one up as well.
    BillLine foreign = serviceLine("Bkd1", "Bls9", "50", "30", true);
    foreign.cardid = "C002";
    ASSERT_EQ(commitLine(*secondConnection(), foreign), CommitVerdict::Committed);
    // Bls9 is not in the list, so it neither adds to cardPaid nor leads to a refusal, though it
    // carries another card. It stays unsaved for the till it belongs to.
    const SaveResult r = saveBill(db(), request("Bkd1", "C001", "50", {"Bls1"}));
    ASSERT_EQ(r.verdict, SaveVerdict::Saved);
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_EQ(r.lines[0].value("lsid").toString(), "Bls1");
    EXPECT_EQ(r.cardPaid.toString(2), "50.00");
    EXPECT_EQ(balance(db(), "C001").toString(2), "50.00");
    EXPECT_EQ(balance(db(), "C002").toString(2), "100.00");
    EXPECT_EQ(db().scalar("SELECT ynsave FROM tbl_salevoumx WHERE lsid = 'Bls9'").toString(), kNo);
}

// A way in which a listed line stops being available between its commit and the save.
struct GoneCase {
    const char* name;
    // The statement is run with :y bound to 是, so each one must use that placeholder.
    const char* sql; // what happens to Bls2 before the save
};

class ListedLineGone : public BillingRules, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ListedLineGone, RefusesTheWholeSave) {
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "50", "50", true)),
              CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls2", "50", "20", true)),
              CommitVerdict::Committed);
    // Runs on another connection after both lines were committed, as a second till would do it.
    // The list in the request below still names Bls2.
    secondConnection()->exec(QString::fromUtf8(GetParam().sql), {{"y", kYes}});
    const SaveResult r = saveBill(db(), request("Bkd1", "C001", "70", {"Bls1", "Bls2"}));
    // Bls1 is untouched and could be saved by itself. The bill is refused as a whole all the same,
    // because the 70 received was worked out from both lines.
    EXPECT_EQ(r.verdict, SaveVerdict::LinesChanged);
    EXPECT_EQ(saveMessage(r.verdict), QStringLiteral("此单明细在开单期间已被修改,请核对!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_EQ(db().scalar("SELECT ynsave FROM tbl_salevoumx WHERE lsid = 'Bls1'").toString(), kNo);
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
}

// Three different reasons for not finding the line: the row is gone, the row is there but already
// marked saved, or it is still unsaved but under another bill number. A check of just one of these
// would let the others through.
INSTANTIATE_TEST_SUITE_P(
    Billing, ListedLineGone,
    ::testing::Values(
        GoneCase{"Withdrawn", "DELETE FROM tbl_salevoumx WHERE lsid = 'Bls2' AND ynsave <> :y"},
        GoneCase{"SavedElsewhere", "UPDATE tbl_salevoumx SET ynsave = :y WHERE lsid = 'Bls2'"},
        GoneCase{"MovedToAnotherBill",
                 "UPDATE tbl_salevoumx SET saleid = 'Bkd2' WHERE lsid = 'Bls2' AND ynsave <> :y"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bill is one card's: a header naming another card than its lines carry,
// or another member than the card's holder, is refused before anything is
// written (its lines, the held item, both cards as they were).
TEST_F(BillingRules, SaveRefusesAHeaderOfAnotherCardOrMember) {
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    Card other;
    other.cardid = "C002";
    other.memno = "M002";
    other.memname = QStringLiteral("李四");
    addCard(db(), other);
    // Each case changes the header or a line of one and the same two-line bill. Texts are UTF-8
    // and 无 stands for no card. An empty billmemno leaves the member to be found by name, which
    // for 李四 is M002 and so not the holder of C001.
    struct {
        const char* name;
        const char* lineCard;  // the card the card-paid line carries
        const char* cashCard;  // the card the cash line carries
        const char* billCard;  // the header's card
        const char* billmemno; // the member picked for the header
        const char* memname;
        SaveVerdict verdict;
    } cases[] = {
        {"own_card_and_member", "C001", "C001", "C001", "M001", "张三", SaveVerdict::Saved},
        {"another_card", "C001", "C001", "C002", "M002", "李四", SaveVerdict::OtherCard},
        {"card_line_on_a_walk_in", "C001", "无", "无", "M002", "李四", SaveVerdict::OtherCard},
        {"cash_line_of_another_card", "C002", "C001", "C002", "M002", "李四",
         SaveVerdict::OtherCard},
        {"another_member_picked", "C001", "C001", "C001", "M002", "李四",
         SaveVerdict::NotCardHolder},
        {"another_member_by_name", "C001", "C001", "C001", "", "李四", SaveVerdict::NotCardHolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case: the first one saves its bill and lowers C001, and the line numbers
        // are used again.
        startOver();
        BillLine card = serviceLine("Bkd1", "Bls1", "50", "30", true);
        card.cardid = QString::fromUtf8(c.lineCard);
        BillLine cash = serviceLine("Bkd1", "Bls2", "60", "60", false);
        // The cash line takes nothing from a card, but its number counts too: with C001 on it, a
        // bill of C002 is refused although its card-paid line fits.
        cash.cardid = QString::fromUtf8(c.cashCard);
        ASSERT_EQ(commitLine(db(), card), CommitVerdict::Committed);
        ASSERT_EQ(commitLine(db(), cash), CommitVerdict::Committed);
        SaveRequest r = request("Bkd1", QString::fromUtf8(c.billCard), "70", {"Bls1", "Bls2"});
        r.billmemno = QString::fromLatin1(c.billmemno);
        r.memname = QString::fromUtf8(c.memname);
        Entry item;
        // The held item names the cash line and stays below its 60, so it is valid in itself. In
        // the refused cases it must be missing because of the header and for no other reason.
        item.bhno = "Bls2";
        item.qkmoney = Money::fromString("20");
        item.proname = QStringLiteral("面部护理");
        item.prokind = QStringLiteral("服务");
        r.items = {item};
        const SaveResult res = saveBill(db(), r);
        EXPECT_EQ(res.verdict, c.verdict);
        // The card-paid line is worth 30, so 100 becomes 70. The cash line of 60 carries the same
        // card and takes nothing from it.
        if (c.verdict == SaveVerdict::Saved) {
            EXPECT_EQ(db().scalar("SELECT memno FROM tbl_salevou").toString(), "M001");
            EXPECT_EQ(balance(db(), "C001").toString(2), "70.00");
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 1);
            continue;
        }
        EXPECT_EQ(saveMessage(res.verdict),
                  c.verdict == SaveVerdict::OtherCard
                      ? QStringLiteral("本单已有其他卡的项目,请先删除记录!")
                      : QStringLiteral("本单会员不是此卡的会员,请核对!"));
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
        // Both lines are still there and unsaved, so the till can correct the header and try
        // again.
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = '否'"), 2);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk") +
                      count(db(), "SELECT COUNT(*) FROM tbl_dingji"),
                  0);
        EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
        EXPECT_EQ(balance(db(), "C002").toString(2), "100.00");
    }
}

// Items held for the bill's cash lines are written by its save, with the
// bill's day, member and business line; one that names no cash line of the
// bill, or more than a line has to pay, refuses the save.
TEST_F(BillingRules, SaveWritesTheHeldItemsOfItsCashLines) {
    // The bill is the same in each case, Bls1 paid by card and Bls2 with 60 in cash. An item is
    // accepted on Bls2 up to what that line has to pay: 20 passes, 60.01 is one cent too much.
    struct {
        const char* name;
        const char* line; // the line the item names
        const char* amount;
        SaveVerdict verdict;
    } cases[] = {
        {"cash_line", "Bls2", "20", SaveVerdict::Saved},
        {"card_paid_line", "Bls1", "20", SaveVerdict::LinesChanged},
        {"no_line_of_the_bill", "Bls9", "20", SaveVerdict::LinesChanged},
        {"more_than_the_line", "Bls2", "60.01", SaveVerdict::LinesChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls1", "50", "30", true)),
                  CommitVerdict::Committed);
        ASSERT_EQ(commitLine(db(), serviceLine("Bkd1", "Bls2", "60", "60", false)),
                  CommitVerdict::Committed);
        SaveRequest r = request("Bkd1", "C001", "70", {"Bls1", "Bls2"});
        r.kindword = QStringLiteral("美发");
        r.today = QDate(2026, 12, 16);
        Entry item;
        item.bhno = QString::fromLatin1(c.line);
        item.qkmoney = Money::fromString(QString::fromLatin1(c.amount));
        // Name, day and business line differ on purpose from the request, which says 张三, the 16th
        // and 美发. The stored rows must show the request's values, so a save that copied the item
        // as it stands would fail.
        item.memname = QStringLiteral("别人");
        item.fsrq = QDate(2026, 12, 15);
        item.mrormf = QStringLiteral("美容");
        item.proname = QStringLiteral("面部护理");
        item.prokind = QStringLiteral("服务");
        r.items = {item};
        EXPECT_EQ(saveBill(db(), r).verdict, c.verdict);
        if (c.verdict != SaveVerdict::Saved) {
            // The item is checked before the bill is kept: a bad one costs the whole save, header
            // and card payment included.
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
            EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
            continue;
        }
        // One held item is written to two tables, and both rows must agree in every field checked
        // here.
        for (const char* t : {"tbl_gzqk", "tbl_dingji"}) {
            const QList<QVariantMap> rows =
                db().select(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t));
            ASSERT_EQ(rows.size(), 1) << t;
            EXPECT_EQ(rows[0].value("bhno").toString(), "Bls2");
            EXPECT_EQ(rows[0].value("fsrq").toString(), "2026-12-16");
            EXPECT_EQ(rows[0].value("memname").toString(), QStringLiteral("张三"));
            EXPECT_EQ(rows[0].value("mrormf").toString(), QStringLiteral("美发"));
            // The test leaves flag and sx unset on the item, so both values come from the code
            // under test.
            EXPECT_EQ(rows[0].value("flag").toString(), "1");
            EXPECT_EQ(rows[0].value("sx").toString(), QStringLiteral("开单"));
            EXPECT_EQ(Money::fromVariant(rows[0].value("qkmoney")).toString(2), "20.00");
        }
    }
}

TEST_F(BillingRules, CheckedBalanceUpdateNeverGoesBelowZero) {
    // lowerCardBalance is called directly here, without saveBill around it, so the test opens the
    // transaction itself.
    db::Transaction tx(db());
    // One cent above the balance is refused and changes nothing, the full 100 is accepted, and
    // from zero not even a cent can be taken. The return value is the caller's sole sign that the
    // card was short.
    EXPECT_FALSE(lowerCardBalance(db(), "C001", Money::fromString("100.01")));
    EXPECT_TRUE(lowerCardBalance(db(), "C001", Money::fromString("100")));
    EXPECT_FALSE(lowerCardBalance(db(), "C001", Money::fromString("0.01")));
    tx.commit();
    EXPECT_EQ(balance(db(), "C001").toString(2), "0.00");
}

// ---------------------------------------------------------------- card sale

CardSaleRequest saleRequest() {
    // A sale of the unissued card C777. Its value is 500 and its price 450, so a check can tell
    // which of the two amounts landed in a column.
    CardSaleRequest q;
    q.memno = "M001";
    q.memname = QStringLiteral("张三");
    q.memcode = "zs";
    q.cardname = QStringLiteral("金卡");
    q.cardid = "C777";
    q.password = "888";
    q.voldate = QDate(2027, 12, 31);
    q.surmoney = Money::fromString("500");
    q.cardmoney = Money::fromString("500");
    q.sellmoney = Money::fromString("450");
    q.cardyj = Money::fromString("10");
    q.limdown = Money::fromString("5");
    q.sellnameno = "E1";
    q.sellname = QStringLiteral("李美");
    q.operno = "9999";
    q.opername = QStringLiteral("管理员");
    q.mrormf = QStringLiteral("美发");
    q.shopcode = "B";
    // Set by the request, so the numbers and the grant date built from it are known in advance.
    q.now = QDateTime(QDate(2006, 3, 1), QTime(10, 20, 30));
    return q;
}

TEST_F(BillingRules, CardSaleNumbersFromBothCountersSteppedTogether) {
    // Both counters get the same odd value, so its two digits can be recognised at the end of the
    // numbers.
    db().exec("UPDATE tbl_frontid SET basenum = 17 WHERE flag = 'kd' OR flag = 'ls'");
    const CardSaleResult r = sellCard(db(), saleRequest());
    ASSERT_EQ(r.verdict, CardSaleVerdict::Sold);
    // Shop code B, then KD, then the time 20060301102030, then the counter 17 without padding. The
    // line number differs just in LS. Each counter moves on to 18, so the next sale gets another
    // number even within the same second.
    EXPECT_EQ(r.saleid, "BKD2006030110203017");
    EXPECT_EQ(r.lsid, "BLS2006030110203017");
    EXPECT_EQ(counter("kd"), 18);
    EXPECT_EQ(counter("ls"), 18);

    const auto card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C777'");
    ASSERT_EQ(card.size(), 1);
    // The stored text cannot be compared with an expected one, so it is verified against the
    // password and then checked to differ from it.
    EXPECT_TRUE(security::verifyPassword("888", card[0].value("password").toString()));
    EXPECT_NE(card[0].value("password").toString(), "888");
    EXPECT_EQ(card[0].value("voldate").toString(), "2027-12-31");
    EXPECT_EQ(card[0].value("grantdate").toString(), "2006-03-01");
    EXPECT_EQ(Money::fromVariant(card[0].value("surmoney")).toString(2), "500.00");
    EXPECT_EQ(Money::fromVariant(card[0].value("limdown")).toString(2), "5.00");
    EXPECT_EQ(card[0].value("ynvolid").toString(), kYes);

    const auto h = db().select("SELECT * FROM tbl_salevou");
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value("saleid").toString(), r.saleid);
    // The header holds the 450 paid, while the card row above holds the 500 the customer may
    // spend.
    EXPECT_EQ(Money::fromVariant(h[0].value("ssje")).toString(2), "450.00");
    EXPECT_EQ(h[0].value("mrormf").toString(), QStringLiteral("美发"));
    EXPECT_EQ(h[0].value("ynprint").toString(), kNo);
    const auto l = db().select("SELECT * FROM tbl_salevoumx");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].value("lsid").toString(), r.lsid);
    EXPECT_EQ(l[0].value("prokind").toString(), QStringLiteral("售卡"));
    EXPECT_EQ(l[0].value("lcid").toString(), "");
    EXPECT_EQ(l[0].value("procode").toString(), "");
    // ynsub is 否 because the sale is not paid from a card's balance; otherwise the new card would
    // seem to have paid for itself. ynsave is 是 at once, since no separate save follows a card
    // sale.
    EXPECT_EQ(l[0].value("ynsub").toString(), kNo);
    EXPECT_EQ(l[0].value("ynsave").toString(), kYes);
    // With a factor of 1 the line is worth its full price, so storedLineWorth gives the same 450
    // as the header.
    EXPECT_DOUBLE_EQ(l[0].value("kwdiscount").toDouble(), 1.0);
    EXPECT_EQ(storedLineWorth(l[0]).toString(2), "450.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_saleemployee WHERE lsid = :l", {{"l", r.lsid}}),
              1);
}

TEST_F(BillingRules, SoldCardCarriesItsKindsCardKind) {
    struct Case {
        const char* cardname;
        const char* cardid;
        const char* kind; // "": no card kind of that name
    };
    // Two kinds are set up and 银卡 is left out. Selling it must still work, with no card kind on
    // the issued card.
    db().insert("tbl_card", {{"cardname", QStringLiteral("月卡")},
                             {"cardkind", QStringLiteral("健身")},
                             {"ynvolid", kYes}});
    db().insert("tbl_card", {{"cardname", QStringLiteral("金卡")},
                             {"cardkind", QStringLiteral("金额卡")},
                             {"ynvolid", kYes}});
    for (const Case& c :
         {Case{"月卡", "C801", "健身"}, Case{"金卡", "C802", "金额卡"}, Case{"银卡", "C803", ""}}) {
        CardSaleRequest q = saleRequest();
        q.cardname = QString::fromUtf8(c.cardname);
        // Each sale needs a number of its own, as a number that was already issued is refused.
        q.cardid = QString::fromLatin1(c.cardid);
        ASSERT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::Sold) << c.cardid;
        // COALESCE makes a missing kind an empty text, so the case without one can be compared
        // like the others.
        EXPECT_EQ(db().scalar("SELECT COALESCE(cardkind, '') FROM tbl_cardgrant WHERE cardid = :c",
                              {{"c", q.cardid}})
                      .toString(),
                  QString::fromUtf8(c.kind))
            << c.cardid;
    }
}

TEST_F(BillingRules, CardSaleOfAnIssuedCardOrWithoutCountersWritesNothing) {
    CardSaleRequest q = saleRequest();
    q.cardid = "C001"; // already issued
    EXPECT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::CardIssued);
    EXPECT_EQ(cardSaleMessage(CardSaleVerdict::CardIssued), QStringLiteral("此卡已发放完毕!"));
    // Stopping the card does not free its number: an issued card counts as issued whether it is in
    // use or not.
    db().exec("UPDATE tbl_cardgrant SET ynvolid = :n", {{"n", kNo}});
    EXPECT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::CardIssued);
    // Just the line counter is removed. The request is a fresh one for C777, so the refusal cannot
    // come from an issued card; a sale needs both counters.
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'ls'");
    EXPECT_EQ(sellCard(db(), saleRequest()).verdict, CardSaleVerdict::NumberMissing);
    // The one card left is C001 from SetUp, so none of the three attempts issued anything.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cardgrant"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
}

TEST_F(BillingRules, CardSaleFailingHalfwayLeavesNoCard) {
    const int kd = counter("kd");
    db().failAfterStatements(6); // the line insert
    EXPECT_THROW(sellCard(db(), saleRequest()), db::DbError);
    db().failAfterStatements(0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C777'"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    // The bill number is taken in the same transaction as the rows, so a failed sale gives it
    // back.
    EXPECT_EQ(counter("kd"), kd);
}

TEST_F(BillingRules, CardSaleWritesItsOnAccountPartInItsUnit) {
    CardSaleRequest q = saleRequest();
    Entry item;
    // An item of a card sale names the card number, whereas an item of a bill names the line it is
    // held for.
    item.bhno = "C777";
    item.qkmoney = Money::fromString("100");
    item.flag = "1";
    item.sx = QStringLiteral("开单");
    item.memname = QStringLiteral("张三");
    item.proname = QStringLiteral("金卡");
    item.prokind = QStringLiteral("售卡");
    item.fsrq = QDate(2006, 3, 1);
    item.mrormf = QStringLiteral("美容"); // held before the sale's line was changed
    q.item = item;
    // A failure after the item's rows writes nothing, the item neither.
    db().failCommits(1);
    // Here the commit itself fails, after all rows were written, so this also covers an item
    // written too late or outside the transaction.
    EXPECT_THROW(sellCard(db(), q), db::DbError);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C777'"), 0);
    // The same request again. Just one commit was set to fail, so nothing has to be switched off
    // first.
    ASSERT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::Sold);
    const auto rows = db().select("SELECT bhno, qkmoney, hkrq, mrormf FROM tbl_gzqk");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("bhno").toString(), "C777");
    // The item stands in the business line of the sale it belongs to.
    EXPECT_EQ(rows[0].value("mrormf").toString(), QStringLiteral("美发"));
    // The second copy of the item must follow the sale's business line as well, not the 美容 it was
    // held with.
    EXPECT_EQ(db().scalar("SELECT mrormf FROM tbl_dingji WHERE bhno = 'C777'").toString(),
              QStringLiteral("美发"));
    EXPECT_EQ(Money::fromVariant(rows[0].value("qkmoney")).toString(2), "100.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_dingji WHERE bhno = 'C777'"), 1);
    // The sale's ssje stays the sale amount: the item comes off in 挂帐金额.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              "450.00");
}

// The member cannot owe more for the card than it sells for.
TEST_F(BillingRules, CardSaleRefusesAnOnAccountPartAboveTheSaleAmount) {
    CardSaleRequest q = saleRequest();
    Entry item;
    // One cent above the sellmoney of 450 but still below the card's value of 500, so the refusal
    // shows that the selling price is the limit.
    item.qkmoney = Money::fromString("450.01");
    item.flag = "1";
    item.sx = QStringLiteral("开单");
    item.fsrq = QDate(2006, 3, 1);
    q.item = item;
    EXPECT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::ItemAboveSale);
    EXPECT_EQ(cardSaleMessage(CardSaleVerdict::ItemAboveSale),
              QStringLiteral("挂帐金额不能大于售卡金额"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C777'"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
    // Owing the full price is allowed, as the limit is inclusive. The refused attempt wrote
    // nothing, so the same card number can be sold now.
    q.item->qkmoney = Money::fromString("450");
    EXPECT_EQ(sellCard(db(), q).verdict, CardSaleVerdict::Sold);
}

} // namespace

namespace {

// Typed search text is matched as typed: '%', '_' and '\' stand for themselves.
struct TypedSearch {
    const char* name;
    const char* typed;
    // The order matters when a case finds several members, because the numbers are joined in the
    // order of the list.
    const char* found; // memnos, comma-separated
};

// Starts from DbTest and not from BillingRules, so the members added in the test are the ones it
// has to reckon with.
class MemberSearch : public DbTest, public testing::WithParamInterface<TypedSearch> {};

TEST_P(MemberSearch, MatchesTheTypedTextLiterally) {
    // The codes are chosen so that a wildcard would give itself away: if the underscore in a_
    // stood for any character, M2, M3 and M4 would be found along with M1.
    addMember(db(), "M1", QStringLiteral("甲"), "a_1");
    addMember(db(), "M2", QStringLiteral("乙"), "ab1");
    addMember(db(), "M3", QStringLiteral("丙"), "a%2");
    // The code in the table is a, one backslash and 3; the second backslash belongs to the C++
    // literal.
    addMember(db(), "M4", QStringLiteral("丁"), "a\\3");
    // Differs from M1 in case alone. LIKE ignores the case of ASCII letters in SQLite by default
    // but not in PostgreSQL, so the search must settle this itself to give the same result on
    // both.
    addMember(db(), "M5", QStringLiteral("戊"), "A_1");
    db::DataSet ds(db(), "members");
    billing::loadMemberList(&ds, QString::fromUtf8(GetParam().typed));
    QStringList found;
    for (int i = 0; i < ds.rowCount(); ++i)
        found << ds.value(i, "memno").toString();
    EXPECT_EQ(found.join(','), QString::fromUtf8(GetParam().found));
}

// Each search must find exactly one of the five members. PlainPrefix shows that ordinary text
// still matches by its beginning, and CaseKept that a capital A leaves out the four codes with a
// small one.
INSTANTIATE_TEST_SUITE_P(Cases, MemberSearch,
                         testing::Values(TypedSearch{"Underscore", "a_", "M1"},
                                         TypedSearch{"Percent", "a%", "M3"},
                                         TypedSearch{"Backslash", "a\\", "M4"},
                                         TypedSearch{"PlainPrefix", "ab", "M2"},
                                         TypedSearch{"CaseKept", "A", "M5"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
