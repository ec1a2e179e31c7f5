// Tests of the deposit and on-account rules: the entry with its copy and number, the lists,
// settling and voiding.
#include "common/db/dataset.h"
#include "db/numbering.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/on_account.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using namespace billing;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// The fixed clock given to numbering and saving. An entry's own date is its fsrq, which a test may
// set to another day.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

class OnAccountRules : public DbTest {
protected:
    // A deposit as the dialog would hand it over. gzNumber marks bhno as drawn from the GZ
    // counter, which lets saveEntry give the entry another number when that one is already taken.
    Entry deposit(const QString& bhno, const QString& amount = "200") {
        Entry e;
        e.bhno = bhno;
        e.gzNumber = true;
        e.qkmoney = Money::fromString(amount);
        e.flag = "0";
        e.sx = QStringLiteral("定金");
        e.proname = QStringLiteral("烫发");
        e.memname = QStringLiteral("王五");
        e.bz = QStringLiteral("下周来");
        e.fsrq = QDate(2026, 12, 15);
        e.mrormf = QStringLiteral("美发");
        e.prokind = QStringLiteral("服务");
        return e;
    }
    // The same entry turned into an on-account item: flag "1" instead of "0", and bhno carries a
    // bill line's lsid. With gzNumber off, that number may repeat.
    Entry onAccount(const QString& lsid, const QString& amount = "30") {
        Entry e = deposit(lsid, amount);
        e.gzNumber = false;
        e.flag = "1";
        e.sx = QStringLiteral("开单");
        return e;
    }
    // Closing works by row id because several items can share one bhno. Rows count in the order
    // they were saved, from nth = 0; when there is no such row the result is 0.
    qint64 idOf(const QString& bhno, int nth = 0) {
        return db()
            .select("SELECT id FROM tbl_gzqk WHERE bhno = :b ORDER BY id", {{"b", bhno}})
            .value(nth)
            .value("id")
            .toLongLong();
    }
    int rows(const char* table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// Amount text as typed, with the verdict it must get.
struct AmountCase {
    const char* text;
    AmountVerdict verdict;
};
class EntryAmounts : public ::testing::TestWithParam<AmountCase> {};

// Each kind of refusal has its own verdict: an empty field is not a zero, and "-5" is refused as
// not a number rather than as a negative amount. Spaces around the text do not matter, and 0.01 is
// the smallest amount tried that passes.
TEST_P(EntryAmounts, MustReadAsMoneyAboveZero) {
    EXPECT_EQ(readEntryAmount(QString::fromUtf8(GetParam().text)).verdict, GetParam().verdict)
        << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(Cases, EntryAmounts,
                         testing::Values(AmountCase{"0", AmountVerdict::Zero},
                                         AmountCase{"0.0", AmountVerdict::Zero},
                                         AmountCase{" 0.00 ", AmountVerdict::Zero},
                                         AmountCase{"-5", AmountVerdict::NotANumber},
                                         AmountCase{"1..2", AmountVerdict::NotANumber},
                                         AmountCase{"abc", AmountVerdict::NotANumber},
                                         AmountCase{"", AmountVerdict::Empty},
                                         AmountCase{"0.01", AmountVerdict::Accepted},
                                         AmountCase{"12.5", AmountVerdict::Accepted}));

// Saving does two jobs: it writes the entry under the number already shown, and it reserves the
// number for the following entry. The caller must carry s.next into the next save, as the second
// half does.
TEST_F(OnAccountRules, DepositWritesTheEntryItsCopyAndReservesTheNextNumber) {
    const QString shown = numbering::reserve(db(), "B", "GZ", kNow).number;
    const EntrySaved s = saveEntry(db(), deposit(shown), "B", kNow);
    EXPECT_EQ(s.bhno, shown);
    EXPECT_FALSE(s.next.isEmpty());
    EXPECT_NE(s.next, s.bhno);
    const QList<QVariantMap> e = db().select("SELECT * FROM tbl_gzqk");
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].value("flag").toString(), "0");
    EXPECT_EQ(e[0].value("sx").toString(), QStringLiteral("定金"));
    EXPECT_EQ(e[0].value("fsrq").toString(), "2026-12-15");
    EXPECT_EQ(Money::fromVariant(e[0].value("qkmoney")).toString(2), "200.00");
    // An empty hkrq is how an entry just written reads; settling fills it in.
    EXPECT_TRUE(e[0].value("hkrq").toString().isEmpty());
    const QList<QVariantMap> c = db().select("SELECT * FROM tbl_dingji");
    ASSERT_EQ(c.size(), 1);
    // The copy must repeat the entry column by column, so it is compared with the row read back
    // and not with the input.
    for (const char* col :
         {"bhno", "flag", "proname", "bz", "memname", "sx", "fsrq", "mrormf", "prokind"})
        EXPECT_EQ(c[0].value(col).toString(), e[0].value(col).toString()) << col;
    // A second entry of the same showing carries the reserved number.
    const EntrySaved s2 = saveEntry(db(), deposit(s.next), "B", kNow);
    EXPECT_EQ(s2.bhno, s.next);
    EXPECT_EQ(rows("tbl_gzqk"), 2);
}

// Two items for one bill line, 30 and 10, both stand: without gzNumber a repeated bhno is neither
// refused nor merged.
TEST_F(OnAccountRules, OnAccountItemsMayShareTheLineNumber) {
    saveEntry(db(), onAccount("Bls1"), "B", kNow);
    saveEntry(db(), onAccount("Bls1", "10"), "B", kNow);
    EXPECT_EQ(rows("tbl_gzqk"), 2);
}

// The withdraw finds the item by its bhno, which equals the line's lsid. Bls2 has an item but no
// committed line here; it shows that items of other numbers are left alone in both tables.
TEST_F(OnAccountRules, WithdrawnLineTakesItsItemAndTheCopyAlong) {
    billing::BillLine l;
    l.saleid = "Bkd1";
    l.lsid = "Bls1";
    l.prokind = QStringLiteral("服务");
    l.proid = l.procode = "S1";
    l.salemoney = Money::fromString("60");
    l.kwdiscount = 1;
    l.cardname = l.cardid = QStringLiteral("无");
    l.ynsub = l.ynpoint = QStringLiteral("否");
    ASSERT_EQ(billing::commitLine(db(), l), billing::CommitVerdict::Committed);
    saveEntry(db(), onAccount("Bls1"), "B", kNow);
    saveEntry(db(), onAccount("Bls2"), "B", kNow);
    EXPECT_TRUE(billing::withdrawLine(db(), "Bls1").found);
    EXPECT_EQ(db().scalar("SELECT bhno FROM tbl_gzqk").toString(), "Bls2");
    EXPECT_EQ(db().scalar("SELECT bhno FROM tbl_dingji").toString(), "Bls2");
    // One row left in each table, 1 + 1.
    EXPECT_EQ(rows("tbl_gzqk") + rows("tbl_dingji"), 2);
}

// Both tills were shown the same number before either saved. One save keeps it and the other moves
// to a fresh one, with no error for either cashier, so the shown number ends up on exactly one
// entry.
TEST_F(OnAccountRules, TwoTillsWithOneGzNumberGetTwoNumbers) {
    const QString shown = numbering::reserve(db(), "B", "GZ", kNow).number;
    const auto errors = runOnConnections(
        2, programDir(), [&](db::Db& conn, int) { saveEntry(conn, deposit(shown), "B", kNow); });
    // An empty string stands for a connection whose save threw nothing.
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    const QList<QVariantMap> r = db().select("SELECT DISTINCT bhno FROM tbl_gzqk");
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = :b", {{"b", shown}}).toInt(),
              1);
    EXPECT_EQ(rows("tbl_dingji"), 2);
}

// The entry, its copy and the counter's advance belong to one transaction. A failure at the last
// step must undo the earlier ones, or an entry would stand without its copy and a number would be
// used up for nothing.
TEST_F(OnAccountRules, FailureBeforeTheCopyWritesNothing) {
    // Read before the failure is armed, so that this query is not one of the counted statements.
    const int counter = db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'GZ'").toInt();
    // Statements: the next number, the number check, the entry, then the copy fails.
    db().failAfterStatements(4);
    EXPECT_THROW(saveEntry(db(), deposit("BGZ1"), "B", kNow), db::DbError);
    EXPECT_EQ(rows("tbl_gzqk"), 0);
    EXPECT_EQ(rows("tbl_dingji"), 0);
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'GZ'").toInt(), counter);
}

// Settling is for on-account items and voiding for deposits. A wrong kind is refused and leaves
// the row open, which is why BGZ1 can still be voided further down.
TEST_F(OnAccountRules, SettleAndVoidCloseTheHighlightedRowAlone) {
    saveEntry(db(), onAccount("Bls1"), "B", kNow);
    saveEntry(db(), onAccount("Bls1", "10"), "B", kNow);
    saveEntry(db(), deposit("BGZ1"), "B", kNow);
    const QDate today(2026, 12, 16);
    EXPECT_EQ(settleEntry(db(), idOf("BGZ1"), today), CloseVerdict::WrongKind);
    EXPECT_EQ(voidDeposit(db(), idOf("Bls1"), today), CloseVerdict::WrongKind);
    // The second argument tells which action was tried: true for settling, which asks for an
    // on-account item, false for voiding, which asks for a deposit.
    EXPECT_EQ(closeMessage(CloseVerdict::WrongKind, true), QStringLiteral("请选择挂帐项目"));
    EXPECT_EQ(closeMessage(CloseVerdict::WrongKind, false), QStringLiteral("请选择定金项目"));
    // idOf gives the first of the two Bls1 rows, the one of 30.
    EXPECT_EQ(settleEntry(db(), idOf("Bls1"), today), CloseVerdict::Closed);
    // A row already closed and an id that no row has, 999 below, get the same verdict.
    EXPECT_EQ(settleEntry(db(), idOf("Bls1"), today), CloseVerdict::NotOpen);
    EXPECT_EQ(voidDeposit(db(), idOf("BGZ1"), today), CloseVerdict::Closed);
    EXPECT_EQ(voidDeposit(db(), 999, today), CloseVerdict::NotOpen);
    // In id order the rows are Bls1 of 30, Bls1 of 10, then BGZ1.
    const QList<QVariantMap> r = db().select("SELECT bhno, hkrq, ynvoid FROM tbl_gzqk ORDER BY id");
    EXPECT_EQ(r[0].value("ynvoid").toString(), QStringLiteral("消帐"));
    EXPECT_EQ(r[0].value("hkrq").toString(), "2026-12-16");
    EXPECT_TRUE(r[1].value("hkrq").toString().isEmpty()); // the namesake row stays open
    EXPECT_EQ(r[2].value("ynvoid").toString(), QStringLiteral("作废"));
    // The copy keeps what it was written with.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_dingji").toInt(), 3);
}

// After one settle and one void, Bls2 and BGZ2 are open and Bls1 and BGZ1 closed, all dated the
// 15th. BGZ3 is open too, but dated 1 November.
TEST_F(OnAccountRules, ListsByDateTypeAndChoice) {
    saveEntry(db(), onAccount("Bls1"), "B", kNow);
    saveEntry(db(), onAccount("Bls2"), "B", kNow);
    saveEntry(db(), deposit("BGZ1"), "B", kNow);
    saveEntry(db(), deposit("BGZ2"), "B", kNow);
    Entry old = deposit("BGZ3");
    // The list goes by this date, not by the clock passed to the save, so BGZ3 stays out of the
    // one-day lists.
    old.fsrq = QDate(2026, 11, 1);
    saveEntry(db(), old, "B", kNow);
    const QDate d(2026, 12, 15);
    settleEntry(db(), idOf("Bls1"), d);
    voidDeposit(db(), idOf("BGZ1"), d);
    db::DataSet ds(db(), "gz");
    struct Case {
        bool open;
        const char* type;
        int choice;
        int rows;
    };
    // For closed entries, choice 0 takes both kinds, 1 the voided deposits and 2 the settled
    // items. Type and choice apply together: deposits with choice 2 match nothing. An empty type
    // does not narrow the list.
    for (const Case& c :
         {Case{true, "全部", 0, 2}, Case{true, "挂帐", 0, 1}, Case{true, "定金", 0, 1},
          Case{false, "全部", 0, 2}, Case{false, "全部", 1, 1}, Case{false, "全部", 2, 1},
          Case{false, "定金", 2, 0}, Case{false, "挂帐", 2, 1}, Case{false, "", 1, 1}}) {
        if (c.open)
            loadOpenEntries(&ds, d, d, QString::fromUtf8(c.type));
        else
            loadClosedEntries(&ds, d, d, QString::fromUtf8(c.type), c.choice);
        // The same data set is loaded again for each case, so the count must be that of the latest
        // load alone.
        EXPECT_EQ(ds.rowCount(), c.rows) << c.open << c.type << c.choice;
    }
    // Both ends of the range count: starting on 1 November itself brings in BGZ3 beside BGZ2,
    // while the voided BGZ1 stays out.
    loadOpenEntries(&ds, QDate(2026, 11, 1), d, QStringLiteral("定金"));
    EXPECT_EQ(ds.rowCount(), 2);
}

} // namespace
