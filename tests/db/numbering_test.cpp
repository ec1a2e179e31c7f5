// The number service: reserving front-desk numbers (daily restart, missing and
// doubled prefixes, letter case) and stepping back-store counters, each also
// from two connections at once.
#include <QSet>

#include "db/numbering.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// Checks numbering::reserve on the counters in tbl_frontid and numbering::stepVoucher on those in
// new_voucher. Both hand out the value a row holds and leave the following one in it, so the tests
// compare the number returned with the row read back afterwards. Tables of cases cover the rules
// on one connection; then two connections step one row together, and the numbers they collect must
// form an unbroken run. The clock is passed in as a fixed time, which makes whole numbers
// predictable.
const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0, 0));

// A tbl_frontid row put in before the call; basenum is the counter the next number will carry, not
// the last one given.
struct Row {
    const char* flag;
    const char* hdate; // nullptr: NULL
    int basenum;
};

struct ReserveCase {
    const char* name;
    // Rows of one flag are listed by rising basenum, because the check after an error compares
    // them in that order.
    QList<Row> rows;
    const char* shopcode;
    const char* prefix;
    QDateTime now;
    numbering::Error error;
    const char* number; // expected number when there is no error
    int basenumAfter;   // the prefix row's counter afterwards (one row)
    // Moves to the time of the call when the counter restarts and keeps its old value when the day
    // is the same.
    const char* hdateAfter;
};

// DbTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class Reserve : public DbTest, public ::testing::WithParamInterface<ReserveCase> {
protected:
    // Sorted by basenum so that doubled rows come back in a fixed order. The flag is compared with
    // its letter case, so GZ and gz are read as separate rows.
    QList<QVariantMap> rowsOf(const QString& flag) {
        return db().select(
            "SELECT hdate, basenum FROM tbl_frontid WHERE flag = :f ORDER BY basenum",
            {{"f", flag}});
    }
};

TEST_P(Reserve, GivesTheNumberAndStepsTheCounterOrChangesNothing) {
    const ReserveCase& c = GetParam();
    // Clears the flags used by the cases, so that a case sees only its own rows and missing_prefix
    // finds none.
    db().exec("DELETE FROM tbl_frontid WHERE flag IN ('kd', 'GZ', 'gz', 'zz')");
    for (const Row& r : c.rows)
        db().insert("tbl_frontid", {{"flag", r.flag},
                                    {"hdate", r.hdate ? QVariant(r.hdate) : QVariant()},
                                    {"basenum", r.basenum}});
    const QString prefix = QString::fromUtf8(c.prefix);
    const numbering::Reserved got =
        numbering::reserve(db(), QString::fromUtf8(c.shopcode), prefix, c.now);
    EXPECT_EQ(got.error, c.error);
    const QList<QVariantMap> after = rowsOf(prefix);
    if (c.error != numbering::Error::None) {
        EXPECT_TRUE(got.number.isEmpty());
        // Nothing changed: the rows as they were put in.
        QList<int> before, now;
        // Only rows with exactly the asked prefix count, matching what rowsOf reads:
        // doubled_prefix compares 3, 4 with 3, 4, while a missing prefix compares two empty lists.
        for (const Row& r : c.rows)
            if (QString::fromUtf8(r.flag) == prefix)
                before << r.basenum;
        for (const QVariantMap& r : after)
            now << r.value("basenum").toInt();
        EXPECT_EQ(now, before);
        return;
    }
    EXPECT_EQ(got.number, QString::fromUtf8(c.number));
    // Stops here if the row is gone or doubled, since the lines below index after[0].
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].value("basenum").toInt(), c.basenumAfter);
    EXPECT_EQ(after[0].value("hdate").toString(), QString::fromUtf8(c.hdateAfter));
}

using numbering::Error;

// A number is shop code, prefix, yyyyMMddhhmmss and the unpadded counter: B, kd, 20260615100000
// and 7 give Bkd202606151000007, and the row goes on to 8. A stored date on another day, earlier
// or later, or none at all, restarts the count: 1 is handed out and 2 is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reserve,
    ::testing::Values(
        ReserveCase{"first_of_day_restarts",
                    {{"kd", "2026-06-14 18:00:00", 7}},
                    "B",
                    "kd",
                    kNow,
                    Error::None,
                    "Bkd202606151000001",
                    2,
                    "2026-06-15 10:00:00"},
        ReserveCase{"same_day_counts_on",
                    {{"kd", "2026-06-15 08:00:00", 7}},
                    "B",
                    "kd",
                    kNow,
                    Error::None,
                    "Bkd202606151000007",
                    8,
                    "2026-06-15 08:00:00"},
        ReserveCase{"a_later_day_restarts_too",
                    {{"kd", "2026-06-16 08:00:00", 7}},
                    "B",
                    "kd",
                    kNow,
                    Error::None,
                    "Bkd202606151000001",
                    2,
                    "2026-06-15 10:00:00"},
        ReserveCase{"example_format",
                    {{"kd", "2006-10-05 08:00:00", 7}},
                    "B",
                    "kd",
                    QDateTime(QDate(2006, 10, 5), QTime(14, 30, 12)),
                    Error::None,
                    "Bkd200610051430127",
                    8,
                    "2006-10-05 08:00:00"},
        ReserveCase{"shop_code_in_front",
                    {{"kd", "2026-06-15 08:00:00", 12}},
                    "X1",
                    "kd",
                    kNow,
                    Error::None,
                    "X1kd2026061510000012",
                    13,
                    "2026-06-15 08:00:00"},
        ReserveCase{"null_date_restarts",
                    {{"kd", nullptr, 5}},
                    "B",
                    "kd",
                    kNow,
                    Error::None,
                    "Bkd202606151000001",
                    2,
                    "2026-06-15 10:00:00"},
        ReserveCase{"empty_date_restarts",
                    {{"kd", "", 5}},
                    "B",
                    "kd",
                    kNow,
                    Error::None,
                    "Bkd202606151000001",
                    2,
                    "2026-06-15 10:00:00"},
        ReserveCase{"upper_case_row",
                    {{"GZ", "2026-06-15 09:00:00", 3}, {"gz", "2026-06-15 09:00:00", 9}},
                    "B",
                    "GZ",
                    kNow,
                    Error::None,
                    "BGZ202606151000003",
                    4,
                    "2026-06-15 09:00:00"},
        ReserveCase{"lower_case_row",
                    {{"GZ", "2026-06-15 09:00:00", 3}, {"gz", "2026-06-15 09:00:00", 9}},
                    "B",
                    "gz",
                    kNow,
                    Error::None,
                    "Bgz202606151000009",
                    10,
                    "2026-06-15 09:00:00"},
        ReserveCase{"case_differs_from_every_row",
                    {{"gz", "2026-06-15 09:00:00", 9}},
                    "B",
                    "Gz",
                    kNow,
                    Error::Missing,
                    "",
                    0,
                    ""},
        ReserveCase{"missing_prefix", {}, "B", "zz", kNow, Error::Missing, "", 0, ""},
        ReserveCase{"doubled_prefix",
                    {{"kd", "2026-06-14 09:00:00", 3}, {"kd", "2026-06-15 09:00:00", 4}},
                    "B",
                    "kd",
                    kNow,
                    Error::Doubled,
                    "",
                    0,
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The second of the clock and the counter rise together: 10:00:01 with counter 2 ends in 1000012,
// 10:00:02 with counter 3 in 1000023. The ls row is expected to be in the test database already,
// as nothing is inserted here.
TEST_F(DbTest, NumbersTakenInARowCountUpAndRestartNextDay) {
    QStringList got;
    for (int i = 0; i < 3; ++i)
        got << numbering::reserve(db(), "B", "ls", kNow.addSecs(i)).number;
    // The counter stands at 4 by now, but the new day takes it back to 1.
    got << numbering::reserve(db(), "B", "ls", kNow.addDays(1)).number;
    EXPECT_EQ(got, (QStringList{"Bls202606151000001", "Bls202606151000012", "Bls202606151000023",
                                "Bls202606161000001"}));
}

TEST_F(DbTest, TwoConnectionsReservingAtOnceNeverShareANumber) {
    // Both start on a counter of yesterday, so they also race on the restart;
    // one clock for both, so only the counter keeps their numbers apart.
    db().exec(
        "UPDATE tbl_frontid SET hdate = '2026-06-14 20:00:00', basenum = 50 WHERE flag = 'ls'");
    constexpr int kTakes = 200;
    // Sized before the run, so each connection appends only to the list at its own index and the
    // two share no list.
    std::vector<QStringList> taken(2);
    const auto errors = testing_support::runOnConnections(2, programDir(), [&](db::Db& c, int i) {
        for (int n = 0; n < kTakes; ++n)
            taken[i] << numbering::reserve(c, "B", "ls", kNow).number;
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    QSet<QString> all;
    for (const QStringList& t : taken)
        for (const QString& n : t)
            all.insert(n);
    // The set drops repeats, so one number given to both connections would leave fewer than 400.
    EXPECT_EQ(all.size(), 2 * kTakes);
    // The counters handed out are exactly 1 .. 400: nothing lost, nothing twice.
    QStringList missing;
    // With one clock, all numbers share the same front and differ only in the counter. Starting
    // from 1 also proves the restart happened: without it the run would begin at 50.
    for (int n = 1; n <= 2 * kTakes; ++n)
        if (!all.contains("Bls20260615100000" + QString::number(n)))
            missing << QString::number(n);
    EXPECT_EQ(missing, QStringList());
    // The last number taken was 400, so the row waits at 401; a second restart during the race
    // would leave it lower.
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'ls'").toInt(),
              2 * kTakes + 1);
}

// ---- back-store counters

struct VoucherCase {
    const char* current;
    const char* next; // "" when it cannot be counted up
};

class FollowingVoucher : public ::testing::TestWithParam<VoucherCase> {};

// The first six characters are kept and the rest is counted as a whole number: AB20049 is AB2004
// and 9, giving AB200410, and CG2026007 loses its zeros and becomes CG20268. Blanks around the
// number are dropped first. Nothing after the sixth character, or anything but digits there, gives
// an empty result; that includes -1, which a plain integer conversion would accept.
TEST_P(FollowingVoucher, KeepsSixCharactersAndCountsTheRestUnpadded) {
    EXPECT_EQ(numbering::followingVoucher(QString::fromUtf8(GetParam().current)),
              QString::fromUtf8(GetParam().next));
}

INSTANTIATE_TEST_SUITE_P(Rule, FollowingVoucher,
                         ::testing::Values(VoucherCase{"AB20049", "AB200410"},
                                           VoucherCase{"CG2026007", "CG20268"},
                                           VoucherCase{" AB20041 ", "AB20042"},
                                           VoucherCase{"AB2004", ""}, VoucherCase{"AB2004x1", ""},
                                           VoucherCase{"AB2004-1", ""}, VoucherCase{"AB", ""}));

class VoucherCounter : public DbTest {
protected:
    // An UPDATE, so the kind must already have its row; an invalid QVariant stores NULL.
    void set(const QString& kind, const QVariant& id) {
        db().exec("UPDATE new_voucher SET voucher_id = :v WHERE voucher_kind = :k",
                  {{"v", id}, {"k", kind}});
    }
    QString counter(const QString& kind) {
        return db()
            .scalar("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k", {{"k", kind}})
            .toString();
    }
};

// The step returns both the number taken and its successor, and the table must hold that same
// successor.
TEST_F(VoucherCounter, StepTakesTheNumberAndLeavesTheNext) {
    set("5", "PF20049");
    const auto s = numbering::stepVoucher(db(), "5");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->taken, "PF20049");
    EXPECT_EQ(s->next, "PF200410");
    EXPECT_EQ(counter("5"), "PF200410");
}

TEST_F(VoucherCounter, NoRowOrAnUncountableNumberChangesNothing) {
    // No row is expected for kind 42, so there is nothing to step.
    EXPECT_FALSE(numbering::stepVoucher(db(), "42").has_value());
    set("4", "FS2004");
    // FS2004 is only the six kept characters with no count behind them, so the step is refused and
    // the row stays as it was.
    EXPECT_FALSE(numbering::stepVoucher(db(), "4").has_value());
    EXPECT_EQ(counter("4"), "FS2004");
    set("6", QVariant());
    EXPECT_FALSE(numbering::stepVoucher(db(), "6").has_value());
}

TEST_F(VoucherCounter, TwoConnectionsSteppingAtOnceNeverTakeTheSameNumber) {
    set("1", "CG20261");
    constexpr int kSteps = 200;
    std::vector<QStringList> taken(2);
    const auto errors = testing_support::runOnConnections(2, programDir(), [&](db::Db& c, int i) {
        for (int n = 0; n < kSteps; ++n) {
            const auto s = numbering::stepVoucher(c, "1");
            // A refused step is recorded as an empty string, so that it shows up in the checks
            // below instead of ending the loop.
            taken[i] << (s ? s->taken : QString());
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    QSet<QString> all;
    for (const QStringList& t : taken)
        for (const QString& n : t)
            all.insert(n);
    EXPECT_EQ(all.size(), 2 * kSteps);
    QStringList missing;
    // Needed besides the size check: 399 numbers and one empty string would also make 400 entries,
    // but here the absent number is named.
    for (int n = 1; n <= 2 * kSteps; ++n)
        if (!all.contains("CG2026" + QString::number(n)))
            missing << QString::number(n);
    EXPECT_EQ(missing, QStringList());
    // Starting at 1, 400 steps take CG20261 to CG2026400 and leave CG2026401.
    EXPECT_EQ(counter("1"), "CG2026" + QString::number(2 * kSteps + 1));
}

} // namespace
