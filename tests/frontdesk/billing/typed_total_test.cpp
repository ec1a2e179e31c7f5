// Tests of a typed 实收金额: how it is split over the cash lines, and the save that carries it.
#include "billing_fixture.h"
#include "common/base/flag_words.h"
#include "frontdesk/billing/bill_figures.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/typed_total.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;

namespace {

Money m(const char* s) {
    return Money::fromString(QString::fromLatin1(s));
}

// ---------------------------------------------------------------- the split

struct SplitCase {
    const char* name;
    const char* typed;
    const char* cardPaid;
    QList<CashLineDue> cash;
    TypedVerdict verdict;
    QStringList lowered; // "lsid=amount" of the lines lowered
};

class TypedSplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TypedSplitCases, SplitsOverTheCashLinesOrRefuses) {
    const SplitCase& c = GetParam();
    const TypedSplit s = splitTypedTotal(m(c.typed), m(c.cardPaid), c.cash);
    EXPECT_EQ(s.verdict, c.verdict);
    QStringList got;
    Money off;
    for (const CashLineDue& l : s.lowered) {
        got << l.lsid + QLatin1Char('=') + l.due.toString(4);
        off += l.due;
    }
    EXPECT_EQ(got, c.lowered);
    if (c.verdict == TypedVerdict::Carried)
        EXPECT_EQ(off, s.due - m(c.typed)); // the whole difference, to the last unit
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedSplitCases,
    ::testing::Values(
        // 183.33 due, 170 typed: 13.33 off in proportion, the last line the rest.
        SplitCase{"several_lines_last_takes_the_cents",
                  "170",
                  "0",
                  {{"L1", m("100")}, {"L2", m("50")}, {"L3", m("33.33")}},
                  TypedVerdict::Carried,
                  {"L1=7.2700", "L2=3.6400", "L3=2.4200"}},
        // A card line of 50 stays whole: the 30 off comes from the cash line.
        SplitCase{"card_line_untouched",
                  "120",
                  "50",
                  {{"L2", m("100")}},
                  TypedVerdict::Carried,
                  {"L2=30.0000"}},
        SplitCase{"same_as_due", "150", "50", {{"L2", m("100")}}, TypedVerdict::Carried, {}},
        // A line paid in full otherwise (items, vouchers) gives nothing; a
        // cent that cannot be halved goes to the first share, the last line
        // with cash to pay keeps what is left (here nothing).
        SplitCase{"line_with_nothing_left",
                  "0.01",
                  "0",
                  {{"L1", m("0.01")}, {"L2", m("0.01")}, {"L3", m("0")}},
                  TypedVerdict::Carried,
                  {"L1=0.0100"}},
        // A due of ten-thousandths: the last line takes them.
        SplitCase{"four_decimals",
                  "30",
                  "0",
                  {{"L1", m("16.6667")}, {"L2", m("16.6666")}},
                  TypedVerdict::Carried,
                  {"L1=1.6700", "L2=1.6633"}},
        // Nothing typed in cash: every cash line gives all it had to pay.
        SplitCase{"only_the_card_part_typed",
                  "50",
                  "50",
                  {{"L2", m("20")}, {"L3", m("10")}},
                  TypedVerdict::Carried,
                  {"L2=20.0000", "L3=10.0000"}},
        SplitCase{"above_the_due", "150.01", "50", {{"L2", m("100")}}, TypedVerdict::AboveDue, {}},
        // 70 off a bill whose cash lines have 20 to pay: the card line would
        // have to give, and it never does.
        SplitCase{
            "beyond_the_cash_lines", "50", "100", {{"L2", m("20")}}, TypedVerdict::BeyondCash, {}},
        SplitCase{"card_only_bill_typed_lower", "99", "100", {}, TypedVerdict::BeyondCash, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedSplitMessages, SayWhatToDo) {
    const TypedSplit above = splitTypedTotal(m("380"), m("0"), {{"L1", m("370")}});
    EXPECT_EQ(typedTotalMessage(above, m("380")),
              QStringLiteral("实收金额380.00大于本单应收金额370.00,请重新输入实收金额!"));
    const TypedSplit beyond = splitTypedTotal(m("50"), m("100"), {{"L2", m("20")}});
    EXPECT_EQ(typedTotalMessage(beyond, m("50")),
              QStringLiteral("实收金额50.00比本单应收金额120.00少70.00,超过现金项目尚需支付的20.00"
                             "(减卡项目不能由实收金额打折),请重新输入实收金额!"
                             "单个项目的折扣请在该项目的实收金额中输入。"));
    EXPECT_TRUE(
        typedTotalMessage(splitTypedTotal(m("10"), m("0"), {{"L1", m("20")}}), m("10")).isEmpty());
}

// ---------------------------------------------------------------- the save

class TypedTotalSave : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addService(db(), "S1", QStringLiteral("面部护理"), "mbhl");
    }
    void line(const QString& lsid, const char* price, const char* charged, int qty, bool card) {
        BillLine l;
        l.saleid = "Bkd1";
        l.lsid = lsid;
        l.prokind = QStringLiteral("服务");
        l.proid = "S1";
        l.proname = QStringLiteral("面部护理");
        l.procode = "mbhl";
        l.salemoney = m(price);
        l.salenum = qty;
        const LineFactor f =
            lineFactor(QString::fromLatin1(price), QString::fromLatin1(charged), qty);
        l.kwdiscount = f.kwdiscount;
        l.kw = f.kw;
        l.cardname = card ? QStringLiteral("金卡") : QStringLiteral("无");
        l.cardid = card ? "C001" : QStringLiteral("无");
        l.ynsub = card ? kYes : kNo;
        l.ynpoint = kNo;
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        l.mrstc = "5";
        l.zltc = "0";
        ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
        lsids_ << lsid;
    }
    SaveRequest typed(const char* received) {
        SaveRequest r;
        r.saleid = "Bkd1";
        r.lsids = lsids_;
        r.memname = QStringLiteral("张三");
        r.billmemno = "M001";
        r.cardid = "C001";
        r.kindword = QStringLiteral("美容");
        r.received = m(received);
        r.receivedTyped = true;
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.today = QDate(2026, 12, 15);
        return r;
    }
    QVariantMap stored(const QString& lsid) {
        return db().select("SELECT * FROM tbl_salevoumx WHERE lsid = :l", {{"l", lsid}}).value(0);
    }
    QString worth(const QString& lsid) { return storedLineWorth(stored(lsid)).toString(4); }
    QStringList lsids_;
};

// Three cash lines (one partly on account, one with a voucher's cover), a
// card line: the 30.00 left out comes off the cash lines in proportion to
// what each still had to pay, the last one taking the cents; the card line
// and the card keep their figures; the void hands back and the receipt
// figures count the cash the bill took.
TEST_F(TypedTotalSave, CarriedOntoTheCashLines) {
    line("Bls1", "50", "50", 1, true);    // card: 50
    line("Bls2", "100", "100", 1, false); // cash 100, 20 of it on account: 80 due
    line("Bls3", "25", "45", 2, false);   // cash 45 (factor 0.9), 5 by voucher: 40 due
    line("Bls4", "70", "70", 1, false);   // cash 70
    Entry item;
    item.bhno = "Bls2";
    item.qkmoney = m("20");
    item.flag = "1";
    item.sx = QStringLiteral("开单");
    item.memname = QStringLiteral("张三");
    item.proname = QStringLiteral("面部护理");
    item.mrormf = QStringLiteral("美容");
    item.prokind = QStringLiteral("服务");
    item.fsrq = QDate(2026, 12, 15);
    saveEntry(db(), item, "B", QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    db().insert("tbl_daijinf", {{"memno", "M001"},
                                {"memname", QStringLiteral("张三")},
                                {"d_no", "D1"},
                                {"d_name", QStringLiteral("五元券")},
                                {"d_kind", QStringLiteral("一次性券")},
                                {"d_money", "5"},
                                {"d_date", "2027-12-31"},
                                {"num", 1}});
    // Due: 50 card + 80 + 40 + 70 = 240; typed 210: 30 off the 190 cash due.
    SaveRequest r = typed("210");
    VoucherDraw v;
    v.memno = "M001";
    v.memname = QStringLiteral("张三");
    v.d_no = "D1";
    v.d_kind = QStringLiteral("一次性券");
    v.d_money = m("5");
    v.num = 1;
    v.covered = m("5");
    v.saledate = QDate(2026, 12, 15);
    v.lsid = "Bls3";
    r.vouchers = {v};
    const SaveResult res = saveBill(db(), r);
    ASSERT_EQ(res.verdict, SaveVerdict::Saved);
    // 30 × 80/190 = 12.63, 30 × 40/190 = 6.32, the last 11.05.
    EXPECT_EQ(worth("Bls1"), "50.0000");
    EXPECT_EQ(worth("Bls2"), "87.3700");
    EXPECT_EQ(worth("Bls3"), "38.6800");
    EXPECT_EQ(worth("Bls4"), "58.9500");
    EXPECT_EQ(stored("Bls1").value("kw").toString(), "1.00");
    EXPECT_EQ(stored("Bls2").value("kw").toString(), "0.87");
    EXPECT_EQ(stored("Bls3").value("kw").toString(), "0.77");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              "210.00");
    EXPECT_EQ(balance(db(), "C001").toString(2), "50.00");
    // The lines the save hands back are the lowered ones, and the receipt's
    // figures follow from them: 50 + 80 + 40 + 70 less 30.
    ASSERT_EQ(res.lines.size(), 4);
    const BillFigures f = billFigures(db(), res.lines);
    EXPECT_EQ(f.total.toString(2), "235.00");
    EXPECT_EQ(f.card.toString(2), "50.00");
    EXPECT_EQ(f.received.toString(2), "160.00");
    // Each void in cash hands back what its line took in cash.
    const QDateTime later(QDate(2026, 12, 16), QTime(10, 0));
    EXPECT_EQ(voidLine(db(), "Bls2", VoidMode::Cash, later).back.toString(2), "67.37");
    EXPECT_EQ(voidLine(db(), "Bls3", VoidMode::Cash, later).back.toString(2), "33.68");
    EXPECT_EQ(voidLine(db(), "Bls4", VoidMode::Cash, later).back.toString(2), "58.95");
}

// Refused figures write nothing: the lines stay unsaved at their factor.
TEST_F(TypedTotalSave, RefusalsWriteNothing) {
    line("Bls1", "100", "100", 1, true);
    line("Bls2", "20", "20", 1, false);
    for (const auto& [received, verdict] : {std::pair{"120.01", SaveVerdict::TypedAboveDue},
                                            std::pair{"99.99", SaveVerdict::TypedBeyondCash}}) {
        const SaveResult r = saveBill(db(), typed(received));
        EXPECT_EQ(r.verdict, verdict) << received;
        EXPECT_EQ(r.typed.due.toString(2), "120.00");
        EXPECT_EQ(r.typed.cashDue.toString(2), "20.00");
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n", {{"n", kNo}}),
                  2);
        EXPECT_EQ(worth("Bls2"), "20.0000");
        EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    }
    // The card part and nothing in cash: the cash line gives all.
    ASSERT_EQ(saveBill(db(), typed("100")).verdict, SaveVerdict::Saved);
    EXPECT_EQ(worth("Bls1"), "100.0000");
    EXPECT_EQ(worth("Bls2"), "0.0000");
    EXPECT_EQ(balance(db(), "C001").toString(2), "0.00");
}

// Without a typed figure the lines stay as committed, whatever 实收金额 says.
TEST_F(TypedTotalSave, UntypedTotalLeavesTheLines) {
    line("Bls1", "370", "370", 1, false);
    SaveRequest r = typed("350");
    r.receivedTyped = false;
    ASSERT_EQ(saveBill(db(), r).verdict, SaveVerdict::Saved);
    EXPECT_EQ(worth("Bls1"), "370.0000");
}

} // namespace
