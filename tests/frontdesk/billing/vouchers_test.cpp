// Tests of the cash voucher rules: what a use covers, the draw by the bill's save, the lists, the
// kinds and the issue.
#include "billing_fixture.h"
#include "common/db/dataset.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/vouchers.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;

namespace {

// Checks voucher handling first as plain arithmetic through useVouchers, then against a test
// database where bills are saved, vouchers listed, kinds added and vouchers issued. The database
// tests share a fixture that gives two members with the same name vouchers of the same code, so a
// lookup by name or code alone shows up as a wrong row. A typical save test commits a line with
// billOf100, attaches uses built by draw, calls saveBill, then reads the tables back. Dates are
// passed in rather than read from the clock; kToday is the last valid day of M001's D1.
const QDate kToday(2026, 12, 15);

// ---------------------------------------------------------------- the pure rule

struct UseCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    QString kind;
    const char* value;
    int held;
    // The number the user asks to use; taken below can be smaller when fewer already cover the due
    // amount.
    int count;
    const char* due;
    UseVerdict verdict;
    int taken;
    // Compared with toString(2), so the expected amounts need two decimals: "60" would fail
    // against "60.00". The inputs value and due are parsed and may be written short.
    const char* covered;
    const char* dueAfter;
    // For a one-time voucher this is the value of a single one and does not change with use; for a
    // reducing voucher it is the balance left, such as 100 - 60 = 40.00.
    const char* valueAfter;
    // A reducing voucher keeps its count of 1 even when its value reaches 0.00, so a used-up one
    // is recognised by value, not by count.
    int numAfter;
};
class VoucherArithmetic : public ::testing::TestWithParam<UseCase> {};

// Runs one row through the rule and compares every result field. In the refused rows nothing is
// taken or covered, and due, value and number come back as they went in.
TEST_P(VoucherArithmetic, LosesNoValueAndNeverGoesBelowZero) {
    const UseCase& c = GetParam();
    const VoucherUse u = useVouchers({c.kind, Money::fromString(c.value), c.held}, c.count,
                                     Money::fromString(c.due));
    // Stops here on a wrong verdict, as the amounts below would then only repeat the same failure.
    ASSERT_EQ(u.verdict, c.verdict);
    EXPECT_EQ(u.taken, c.taken);
    EXPECT_EQ(u.covered.toString(2), c.covered);
    EXPECT_EQ(u.due.toString(2), c.dueAfter);
    EXPECT_EQ(u.valueAfter.toString(2), c.valueAfter);
    EXPECT_EQ(u.numAfter, c.numAfter);
    EXPECT_GE(u.due, Money());
    EXPECT_GE(u.valueAfter, Money());
}

// One-time vouchers are taken whole and stop once the due is met. With 20 each and 30 due, asking
// for 5 takes 2, covers 30.00 and leaves 3. With 50 due, asking for 3 takes all 3, because two
// cover only 40; covered is capped at 50.00 rather than 60. Asking for more than are held is
// refused outright instead of being cut down to the number held.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoucherArithmetic,
    testing::Values(UseCase{"ReducingDueBelow", kReducing, "100", 1, 1, "60", UseVerdict::Used, 1,
                            "60.00", "0.00", "40.00", 1},
                    UseCase{"ReducingDueEqual", kReducing, "100", 1, 1, "100", UseVerdict::Used, 1,
                            "100.00", "0.00", "0.00", 1},
                    UseCase{"ReducingDueAbove", kReducing, "100", 1, 1, "150", UseVerdict::Used, 1,
                            "100.00", "50.00", "0.00", 1},
                    UseCase{"OneTimeDueAbove", kOneTime, "20", 5, 3, "100", UseVerdict::Used, 3,
                            "60.00", "40.00", "20.00", 2},
                    UseCase{"OneTimeDueEqual", kOneTime, "20", 5, 3, "60", UseVerdict::Used, 3,
                            "60.00", "0.00", "20.00", 2},
                    UseCase{"OneTimeLastOneUsedWhole", kOneTime, "20", 5, 3, "50", UseVerdict::Used,
                            3, "50.00", "0.00", "20.00", 2},
                    UseCase{"OneTimeCountOvershoots", kOneTime, "20", 5, 5, "30", UseVerdict::Used,
                            2, "30.00", "0.00", "20.00", 3},
                    UseCase{"OneTimeCountAboveHeld", kOneTime, "20", 3, 4, "100",
                            UseVerdict::TooMany, 0, "0.00", "100.00", "20.00", 3},
                    UseCase{"ReducingCountAboveHeld", kReducing, "100", 1, 2, "50",
                            UseVerdict::TooMany, 0, "0.00", "50.00", "100.00", 1},
                    UseCase{"ReducingUsedUp", kReducing, "0", 1, 1, "50", UseVerdict::NothingLeft,
                            0, "0.00", "50.00", "0.00", 1},
                    UseCase{"NothingDue", kOneTime, "20", 5, 1, "0", UseVerdict::NothingDue, 0,
                            "0.00", "0.00", "20.00", 5},
                    UseCase{"NoCount", kOneTime, "20", 5, 0, "10", UseVerdict::NoCount, 0, "0.00",
                            "10.00", "20.00", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- with the database

class VoucherRules : public DbTest {
protected:
    // Gives M001 both kinds of voucher and her namesake M002 a D1 of her own with a different
    // count, 9 against 3, so a test can tell whose row was read or changed.
    void SetUp() override {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the inserts would run on a database that failed to open or prepare.
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addMember(db(), "M002", QStringLiteral("张三"), "zs2"); // a namesake
        addVoucher("M001", "D1", kOneTime, "20", 3, "2026-12-15");
        addVoucher("M002", "D1", kOneTime, "20", 9, "2026-12-31");
        addVoucher("M001", "D2", kReducing, "100", 1, "2026-12-31");
    }
    // Inserts the row directly instead of going through issueVouchers, so tests can set up
    // holdings without a matching kind in tbl_daijin. The name is fixed and the code is either zs
    // or zs2, so it suits M001 and M002 only.
    void addVoucher(const QString& memno, const QString& code, const QString& kind,
                    const QString& value, int num, const QString& date) {
        db().insert("tbl_daijinf",
                    {{"memno", memno},
                     {"memname", QStringLiteral("张三")},
                     {"memcode", memno == "M001" ? QStringLiteral("zs") : QStringLiteral("zs2")},
                     {"d_no", code},
                     {"d_name", QString(QStringLiteral("代金券") + code)},
                     {"d_kind", kind},
                     {"d_money", value},
                     {"d_date", date},
                     {"num", num}});
    }
    // Looks up by member and code together because D1 is held by two members. If no row matches,
    // value(0) gives an empty map, so fields read as 0 or blank instead of failing on an index.
    QVariantMap held(const QString& memno, const QString& code) {
        return db()
            .select("SELECT * FROM tbl_daijinf WHERE memno = :m AND d_no = :d",
                    {{"m", memno}, {"d", code}})
            .value(0);
    }
    // A cash bill of one line worth 100, committed and not saved.
    SaveRequest billOf100() {
        // The line and bill ids are fixed, so a test that calls this repeatedly has to clear the
        // bill tables between calls.
        BillLine l;
        l.saleid = "Bkd1";
        l.lsid = "Bls1";
        l.prokind = QStringLiteral("服务");
        l.proid = "S1";
        l.proname = QStringLiteral("面部护理");
        l.procode = "mbhl";
        l.salemoney = Money::fromString("100");
        l.kwdiscount = 1;
        l.cardname = l.cardid = QStringLiteral("无");
        l.ynsub = l.ynpoint = QStringLiteral("否");
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_EQ(commitLine(db(), l), CommitVerdict::Committed);
        SaveRequest r;
        // The bill id and line id must match the committed line above, since the save finds its
        // lines through them.
        r.saleid = "Bkd1";
        r.lsids = {"Bls1"};
        r.memname = QStringLiteral("张三");
        r.billmemno = "M001";
        r.cardid = QStringLiteral("无");
        // Pays the whole line without vouchers; tests that check the money split lower it by the
        // covered amounts.
        r.received = Money::fromString("100");
        r.today = kToday;
        return r;
    }
    // Builds a use as the window would have noted it. The covered amount is taken as given, not
    // worked out from num, so callers keep them consistent: two one-time vouchers of 20 go with
    // "40".
    VoucherDraw draw(const QString& code, const QString& kind, int num, const char* covered) {
        VoucherDraw d;
        d.memno = "M001";
        d.memname = QStringLiteral("张三");
        d.d_no = code;
        d.d_kind = kind;
        // Must agree with the values SetUp stored for D1 and D2.
        d.d_money = Money::fromString(kind == kOneTime ? "20" : "100");
        d.num = num;
        d.covered = Money::fromString(covered);
        d.proname = QStringLiteral("面部护理");
        d.saledate = kToday;
        d.lsid = "Bls1"; // the bill's cash line
        return d;
    }
};

// Follows one bill of 100 paid by 40 from D1, 30 from D2 and 30 in cash. D1 goes from 3 to 1, D2
// from 100 to 70.00, and the bill records 30.00 as its cash.
TEST_F(VoucherRules, SaveDrawsTheNotedUsesAndLogsThem) {
    SaveRequest r = billOf100();
    r.vouchers = {draw("D1", kOneTime, 2, "40"), draw("D2", kReducing, 1, "30")};
    r.received = Money::fromString("30");
    ASSERT_EQ(saveBill(db(), r).verdict, SaveVerdict::Saved);
    EXPECT_EQ(held("M001", "D1").value("num").toInt(), 1);
    EXPECT_EQ(Money::fromVariant(held("M001", "D2").value("d_money")).toString(2), "70.00");
    EXPECT_EQ(held("M002", "D1").value("num").toInt(), 9); // the namesake keeps hers
    // One log row per use, in the order of r.vouchers: D1 first, D2 second.
    const QList<QVariantMap> log = db().select("SELECT * FROM tbl_daijinm ORDER BY id");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].value("saleid").toString(), "Bkd1");
    EXPECT_EQ(Money::fromVariant(log[0].value("salemoney")).toString(2), "40.00");
    EXPECT_EQ(log[0].value("num").toInt(), 2);
    EXPECT_EQ(log[1].value("saledate").toString(), "2026-12-15");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "30.00");
}

TEST_F(VoucherRules, VoucherSpentElsewhereRefusesTheSaveWithNothingWritten) {
    SaveRequest r = billOf100();
    // D2 comes first on purpose: it could be drawn without trouble, so the later refusal of D1
    // shows that an earlier draw in the same save doesn't survive.
    r.vouchers = {draw("D2", kReducing, 1, "30"), draw("D1", kOneTime, 2, "40")};
    // Leaves 1 of D1 after the bill noted 2, as if another till had used the rest meanwhile.
    db().exec("UPDATE tbl_daijinf SET num = 1 WHERE memno = 'M001' AND d_no = 'D1'");
    EXPECT_EQ(saveBill(db(), r).verdict, SaveVerdict::VoucherSpent);
    EXPECT_EQ(saveMessage(SaveVerdict::VoucherSpent),
              QStringLiteral("此代金券在开单期间已被使用,请核对!"));
    EXPECT_EQ(Money::fromVariant(held("M001", "D2").value("d_money")).toString(2), "100.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    // The committed line stays marked as unsaved, so the bill can still be corrected and saved
    // again.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = '否'"), 1);
}

// Each use names the bill line it pays, and the save checks that the line exists and has enough
// cash left to carry the covered amount.
TEST_F(VoucherRules, SaveLogsTheLineOfEachUseAndRefusesAUseNoCashLineCarries) {
    struct {
        const char* name;
        const char* lsid;
        const char* covered;
        const char* item; // on account for Bls1 beforehand ("" none)
        SaveVerdict verdict;
    } cases[] = {
        {"own_line", "Bls1", "40", "", SaveVerdict::Saved},
        {"no_such_line", "Bls9", "40", "", SaveVerdict::LinesChanged},
        {"above_the_line", "Bls1", "40", "60.01", SaveVerdict::LinesChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's bill, whose ids billOf100 reuses. The holdings in
        // tbl_daijinf are not restored: own_line leaves 1 of D1, so the later cases, which ask for
        // 2, also show that LinesChanged is reported ahead of VoucherSpent.
        for (const char* t :
             {"tbl_salevou", "tbl_salevoumx", "tbl_saleemployee", "tbl_gzqk", "tbl_daijinm"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        SaveRequest r = billOf100();
        // Added after the line is committed, so the save has to find it. With 60.01 on account the
        // line of 100 keeps 39.99 in cash, one cent less than the 40 the voucher covers.
        if (*c.item)
            db().insert("tbl_gzqk", {{"bhno", "Bls1"},
                                     {"qkmoney", c.item},
                                     {"flag", "1"},
                                     {"sx", QStringLiteral("开单")},
                                     {"fsrq", "2026-12-15"}});
        VoucherDraw d = draw("D1", kOneTime, 2, c.covered);
        d.lsid = c.lsid;
        r.vouchers = {d};
        EXPECT_EQ(saveBill(db(), r).verdict, c.verdict);
        if (c.verdict == SaveVerdict::Saved)
            EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm").toString(), "Bls1");
        else
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    }
}

// A voucher pays only the bill of the member who holds it, whatever the
// window noted: a use of another member's voucher, or one on a bill with no
// picked member (a name typed over the pick), refuses the save and writes
// nothing.
TEST_F(VoucherRules, AVoucherPaysOnlyItsOwnMembersBill) {
    // A member with a different name, so another_members_bill differs from the holder in both
    // number and name, while namesakes_voucher differs in number alone.
    addMember(db(), "M003", QStringLiteral("李四"), "ls");
    struct {
        const char* name;
        const char* billmemno;
        const char* memname;
        const char* holder; // the memno of the voucher used
        SaveVerdict verdict;
    } cases[] = {
        {"own_member", "M001", "张三", "M001", SaveVerdict::Saved},
        {"another_members_bill", "M003", "李四", "M001", SaveVerdict::VoucherNotMembers},
        {"namesakes_voucher", "M001", "张三", "M002", SaveVerdict::VoucherNotMembers},
        {"name_typed_over", "", "zz", "M001", SaveVerdict::VoucherNotMembers},
        {"no_pick_but_her_name", "", "张三", "M001", SaveVerdict::VoucherNotMembers},
        {"member_gone", "M404", "张三", "M001", SaveVerdict::VoucherNotMembers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t :
             {"tbl_salevou", "tbl_salevoumx", "tbl_saleemployee", "tbl_gzqk", "tbl_daijinm"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Puts both holders' D1 back to 3, M002's included, so every case starts with enough
        // vouchers and the total is 6.
        db().exec("UPDATE tbl_daijinf SET num = 3 WHERE d_no = 'D1'");
        SaveRequest r = billOf100();
        r.billmemno = QString::fromLatin1(c.billmemno);
        // The names hold Chinese text and need UTF-8 decoding; the member numbers are plain ASCII,
        // for which Latin-1 is enough.
        r.memname = QString::fromUtf8(c.memname);
        // The cash part of the bill: 100 less the 40 covered by two vouchers of 20.
        r.received = Money::fromString("60");
        VoucherDraw d = draw("D1", kOneTime, 2, "40");
        // Changes the holder's number and leaves the name from draw, so the name on the use can't
        // be what gives a wrong holder away.
        d.memno = QString::fromLatin1(c.holder);
        r.vouchers = {d};
        EXPECT_EQ(saveBill(db(), r).verdict, c.verdict);
        if (c.verdict == SaveVerdict::Saved) {
            EXPECT_EQ(held("M001", "D1").value("num").toInt(), 1);
            continue;
        }
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 0);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = '否'"), 1);
        // 3 + 3 across both holders: the refused use was taken from neither of them.
        EXPECT_EQ(count(db(), "SELECT SUM(num) FROM tbl_daijinf WHERE d_no = 'D1'"), 6);
    }
    EXPECT_EQ(saveMessage(SaveVerdict::VoucherNotMembers),
              QStringLiteral("此代金券不是本单会员的代金券,请核对!"));
}

// The last valid day is inclusive, both when listing and when saving. D1 ends on kToday and D2 on
// 2026-12-31, so the day after lists D2 alone.
TEST_F(VoucherRules, LastValidDayListsAndDrawsThroughThatDay) {
    db::DataSet ds(db(), "v");
    loadUsableVouchers(&ds, "M001", "", "D", kToday);
    EXPECT_EQ(ds.rowCount(), 2);
    loadUsableVouchers(&ds, "M001", "", "D", kToday.addDays(1));
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.text("d_no"), "D2");
    SaveRequest r = billOf100();
    r.vouchers = {draw("D1", kOneTime, 1, "20")};
    r.today = kToday.addDays(1);
    // An expired voucher is refused with the same verdict as one used elsewhere, although 3 of D1
    // are still held.
    EXPECT_EQ(saveBill(db(), r).verdict, SaveVerdict::VoucherSpent);
    r.today = kToday;
    // The same request goes through once its date is back in range, which shows the refusal left
    // the line and the voucher as they were.
    EXPECT_EQ(saveBill(db(), r).verdict, SaveVerdict::Saved);
}

// The member number decides when it is given, even though the name passed along fits both members.
// The count of 9 confirms that the row is M002's.
TEST_F(VoucherRules, ListedByMemberNumberSoANamesakesAreNeverUsed) {
    db::DataSet ds(db(), "v");
    loadUsableVouchers(&ds, "M002", QStringLiteral("张三"), "D1", kToday);
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.text("memno"), "M002");
    EXPECT_EQ(ds.value("num").toInt(), 9);
    // Without a member number the name is all there is.
    loadUsableVouchers(&ds, "", QStringLiteral("张三"), "D1", kToday);
    EXPECT_EQ(ds.rowCount(), 2);
    // Used-up vouchers are not offered.
    db().exec("UPDATE tbl_daijinf SET d_money = 0 WHERE d_no = 'D2'");
    loadUsableVouchers(&ds, "M001", "", "", kToday);
    EXPECT_EQ(ds.rowCount(), 1);
}

// The refused attempts all use code K1, and the later Added shows that none of them left a row
// behind. A value that is a number but not above zero is BadValue, while text that isn't a number
// is Malformed.
TEST_F(VoucherRules, KindsNeedEveryFieldAndAValueAboveZero) {
    const QDate last(2027, 3, 15);
    EXPECT_EQ(addVoucherKind(db(), "K1", QStringLiteral("新年券"), "", "50", last),
              KindVerdict::Empty);
    EXPECT_EQ(kindMessage(KindVerdict::Empty), QStringLiteral("信息为空！不能添加，请核对！"));
    EXPECT_EQ(addVoucherKind(db(), "K1", QStringLiteral("新年券"), kOneTime, "0.0", last),
              KindVerdict::BadValue);
    EXPECT_EQ(addVoucherKind(db(), "K1", QStringLiteral("新年券"), kOneTime, "5x", last),
              KindVerdict::Malformed);
    EXPECT_EQ(addVoucherKind(db(), "K1", QStringLiteral("新年券"), kOneTime, "50", last),
              KindVerdict::Added);
    // Name, kind and value all differ from the first K1, so the code alone makes it a duplicate.
    EXPECT_EQ(addVoucherKind(db(), "K1", QStringLiteral("别的"), kReducing, "10", last),
              KindVerdict::Duplicate);
    EXPECT_EQ(db().scalar("SELECT d_date FROM tbl_daijin WHERE d_no = 'K1'").toString(),
              "2027-03-15");
}

// The request carries a code and a count; kind, name and value in the issued row come from the
// voucher kind, and the member's name is filled in although the request leaves it blank.
TEST_F(VoucherRules, IssueTakesEverythingFromTheTypedCode) {
    addVoucherKind(db(), "K1", QStringLiteral("新年券"), kReducing, "50", kToday);
    // Ended the day before kToday, one day past the limit that K1 just meets.
    addVoucherKind(db(), "K0", QStringLiteral("旧券"), kOneTime, "10", kToday.addDays(-1));
    IssueRequest r{"M001", "", "zs", "K1", "1", kToday};
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::Issued); // the last valid day
    const QVariantMap row = held("M001", "K1");
    EXPECT_EQ(row.value("d_kind").toString(), kReducing);
    EXPECT_EQ(row.value("d_name").toString(), QStringLiteral("新年券"));
    EXPECT_EQ(Money::fromVariant(row.value("d_money")).toString(2), "50.00");
    EXPECT_EQ(row.value("memname").toString(), QStringLiteral("张三"));
    EXPECT_EQ(row.value("num").toInt(), 1);
    // The same member can't be issued the same code twice; the second request is refused instead
    // of adding to the count.
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::Duplicate);
    r.d_no = "K0";
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::Expired);
    EXPECT_EQ(issueMessage(IssueVerdict::Expired), QStringLiteral("此张代金券已经过期，请核对！"));
    r.d_no = "K9";
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::UnknownCode);
    r.d_no = "K1";
    // Switches to a member without K1, so the count checks below can't be mistaken for the
    // Duplicate that M001 would get.
    r.memno = "M002";
    r.count = "0";
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::BadCount);
    r.count = "";
    // A blank count is treated as missing input, apart from a count of zero, which is BadCount.
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::Empty);
    r.count = "1";
    r.memno = "M404";
    EXPECT_EQ(issueVouchers(db(), r), IssueVerdict::NoMember);
}

// A reducing voucher is one value drawn down: issued one at a time.
struct IssueCountCase {
    const char* name;
    const char* kind;
    // Text, as IssueRequest takes the count the way it was typed.
    const char* count;
    IssueVerdict verdict;
};
// Uses WithParamInterface because VoucherRules already brings in the gtest base class;
// TestWithParam would add a second one.
class IssueCount : public VoucherRules, public ::testing::WithParamInterface<IssueCountCase> {};

// Starts each case with a fresh kind K1 that is valid through kToday, so neither expiry nor an
// earlier issue can affect the verdict.
TEST_P(IssueCount, ReducingVouchersOneAtATime) {
    addVoucherKind(db(), "K1", QStringLiteral("新年券"), QString::fromUtf8(GetParam().kind), "50",
                   kToday);
    const IssueRequest r{"M001", "", "zs", "K1", GetParam().count, kToday};
    EXPECT_EQ(issueVouchers(db(), r), GetParam().verdict);
    // Every refusal must have a message to show; Issued is allowed to have none.
    EXPECT_FALSE(issueMessage(GetParam().verdict).isEmpty() &&
                 GetParam().verdict != IssueVerdict::Issued);
    // An issue writes a single row whatever the count, so OneTimeFive also expects 1, and a
    // refusal writes no row.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinf WHERE d_no = 'K1'"),
              GetParam().verdict == IssueVerdict::Issued ? 1 : 0);
}

// The count of 2 is refused for the reducing kind, while the one-time kind accepts 5, so the limit
// depends on the kind and not on the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, IssueCount,
    ::testing::Values(IssueCountCase{"ReducingOne", "减额券", "1", IssueVerdict::Issued},
                      IssueCountCase{"ReducingTwo", "减额券", "2", IssueVerdict::ReducingCount},
                      IssueCountCase{"OneTimeOne", "一次性券", "1", IssueVerdict::Issued},
                      IssueCountCase{"OneTimeFive", "一次性券", "5", IssueVerdict::Issued}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
