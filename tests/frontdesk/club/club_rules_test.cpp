// Tests of the club rules: lockers, leave, points, deposits, coaching, fitness cards, trainees,
// source queries and the reissue of a club member's card.
#include <QDate>
#include <QDateTime>

#include "common/db/unit_of_work.h"
#include "common/print/grid_print.h"
#include "common/print/recording_device.h"
#include "frontdesk/cards/card_kinds.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/club/coaching.h"
#include "frontdesk/club/deposits.h"
#include "frontdesk/club/fitness_cards.h"
#include "frontdesk/club/leave.h"
#include "frontdesk/club/lockers.h"
#include "frontdesk/club/points.h"
#include "frontdesk/club/source_queries.h"
#include "frontdesk/club/trainee_sheet.h"
#include "frontdesk/club/trainees.h"
#include "frontdesk/club/training.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using namespace frontdesk::club;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// QVariant::toInt turns a null or non-numeric result into 0, so an expected count of 0 says no
// more than that the query returned no positive number.
int count(db::Db& db, const QString& sql, const db::Params& p = {}) {
    return db.scalar(sql, p).toInt();
}

// The member number is built from the code: code zs gives Mzs, which the leave tests expect back.
// The kind is fixed to 健身, so the card passes as a fitness card, and the default balance of 0 lets
// the deletion tests reach the refusals that come from history rather than money. An empty voldate
// is allowed and stands for a card without a validity.
void addCard(db::Db& db, const QString& cardid, const QString& memcode, const QString& voldate,
             const QString& surmoney = "0") {
    db.insert("tbl_cardgrant", {{"cardid", cardid},
                                {"memno", QString("M" + memcode)},
                                {"memname", QStringLiteral("张三")},
                                {"memcode", memcode},
                                {"cardname", QStringLiteral("健身年卡")},
                                {"cardkind", QStringLiteral("健身")},
                                {"surmoney", surmoney},
                                {"grantdate", "2024-01-01"},
                                {"voldate", voldate}});
}

// ---- lockers

class Lockers : public DbTest {
protected:
    // Both lockers carry the name 一号柜 and the type code dh and differ in number, rent and type. A
    // rule that worked by name where it should work by number would therefore hit the wrong one of
    // the two and show up in the tests. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_EQ(addLocker(db(), {"A1", QStringLiteral("一号柜"), "100", "12", "dh",
                                   QStringLiteral("大号")}),
                  LockerAdd::Added);
        ASSERT_EQ(addLocker(db(), {"A2", QStringLiteral("一号柜"), "80", "6", "dh",
                                   QStringLiteral("小号")}),
                  LockerAdd::Added);
    }
    // Builds a rental that would succeed, so a test spoils or changes just the field it is about.
    // The locker's name, type and rent are left unset on purpose of the checks on the stored row,
    // which expect them to come from the locker itself.
    static Rental rental(const QString& number) {
        Rental r;
        r.hydh = "zs";
        r.hyxm = QStringLiteral("张三");
        r.hybh = "M1";
        r.kh = "K1";
        r.cwgbh = number;
        r.cord = "dh";
        r.ys = "12";
        r.start = QDate(2026, 12, 15);
        // Has to come after start and ys, as it is worked out from both: 12 months from 2026-12-15
        // give 2027-12-15. A test that changes either field later must compute the end again if it
        // wants the two to agree.
        r.end = lockerReturnDate(r.start, r.ys);
        return r;
    }
    // value(0) on an empty list returns an empty map, so an unknown number gives invalid values
    // and a failed comparison instead of an out-of-range access.
    QVariantMap locker(const QString& number) {
        return db().select("SELECT * FROM tbl_cwgsz WHERE cwgbh = :b", {{"b", number}}).value(0);
    }
};

TEST_F(Lockers, AddRefusesEmptyAndTrimmedDuplicateNumbers) {
    EXPECT_EQ(addLocker(db(), {"  ", "x", "", "", "", ""}), LockerAdd::EmptyNumber);
    // The number is trimmed before it is compared, so " A1 " meets the A1 stored by SetUp.
    EXPECT_EQ(addLocker(db(), {" A1 ", "x", "", "", "", ""}), LockerAdd::Duplicate);
    EXPECT_EQ(locker("A1")["cwgzt"].toString(), QStringLiteral("空闲"));
    // Still the two lockers of SetUp: neither refused call left a row behind.
    EXPECT_EQ(allLockers(db()).size(), 2);
}

// One attempt to rent and the verdict it must give. picked has a default, so the cases that do
// pick a card can leave it out of their braces.
struct RentCase {
    const char* name;
    const char* number;
    bool takeFirst; // A1 rented before
    RentVerdict verdict;
    bool picked = true; // a card (with its member) picked from the list
};
class RentCases : public Lockers, public ::testing::WithParamInterface<RentCase> {};

TEST_P(RentCases, Case) {
    const RentCase& c = GetParam();
    // Occupies A1 through the same function the case then calls, so the locker is in the state a
    // real first rental leaves.
    if (c.takeFirst)
        ASSERT_EQ(rentLocker(db(), rental("A1")), RentVerdict::Rented);
    Rental r = rental(QString::fromUtf8(c.number));
    // Clears the member number alone and leaves the card number K1 in place: without the member
    // the rental must still count as not picked.
    if (!c.picked)
        r.hybh.clear();
    EXPECT_EQ(rentLocker(db(), r), c.verdict);
    // The expected rows are the first rental, if there was one, plus one if this attempt went
    // through. For in_use that is 1 + 0 = 1, for free 0 + 1 = 1, and for the other refusals 0.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cwgzy"),
              (c.takeFirst ? 1 : 0) + (c.verdict == RentVerdict::Rented ? 1 : 0));
}

// An unknown number gives the same verdict as a locker in use, while a blank one is told apart as
// a missing locker. The names become part of the gtest test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RentCases,
    ::testing::Values(RentCase{"free", "A1", false, RentVerdict::Rented},
                      RentCase{"in_use", "A1", true, RentVerdict::Taken},
                      RentCase{"unknown", "Z9", false, RentVerdict::Taken},
                      RentCase{"empty", " ", false, RentVerdict::MissingLocker},
                      RentCase{"no_card_picked", "A1", false, RentVerdict::NotPicked, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Follows one locker through rental and cancellation while its namesake A1 stays free, so acting
// on the name instead of the number would be noticed at both ends.
TEST_F(Lockers, RentAndCancelKeepTheTypeAndFreeTheRentedLockerOfTwoNamesakes) {
    Rental r = rental("A2");
    r.start = QDate(2024, 1, 31);
    r.ys = "1";
    // The helper computed the end for its own December date, so it is recomputed here for the new
    // start and months.
    r.end = lockerReturnDate(r.start, r.ys);
    // One month after 31 January has no 31st to land on, so the date falls back to the last day of
    // February, which is the 29th in the leap year 2024.
    EXPECT_EQ(r.end, QDate(2024, 2, 29));
    ASSERT_EQ(rentLocker(db(), r), RentVerdict::Rented);
    QVariantMap a2 = locker("A2");
    EXPECT_EQ(a2["cwgzt"].toString(), QStringLiteral("已用"));
    EXPECT_EQ(a2["dao"].toString(), "2024-02-29");
    EXPECT_EQ(a2["kh"].toString(), "K1");
    EXPECT_EQ(a2["lx"].toString(), QStringLiteral("小号"));
    // The one left is A1; A2 dropped out of the free list when it was rented.
    EXPECT_EQ(freeLockers(db()).size(), 1);
    // Part of the member code is enough: "z" finds the rental made under zs.
    const QList<QVariantMap> rs = rentals(db(), "z");
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs[0]["gh"].toString(), QStringLiteral("一号柜"));
    // Cancelling goes by the id of the rental row, not by the locker number, so the function has
    // to find the locker from that row.
    ASSERT_TRUE(cancelRental(db(), rs[0]["id"].toLongLong()));
    a2 = locker("A2");
    EXPECT_EQ(a2["cwgzt"].toString(), QStringLiteral("空闲"));
    // The card number must be really null again, not just an empty text, while the type checked
    // next belongs to the locker and survives the cancellation.
    EXPECT_TRUE(a2["kh"].isNull());
    EXPECT_EQ(a2["lx"].toString(), QStringLiteral("小号"));
    EXPECT_EQ(locker("A1")["cwgzt"].toString(), QStringLiteral("空闲"));
    // The same id can be cancelled once; a repeat reports false, so a second click does not count
    // as another cancellation.
    EXPECT_FALSE(cancelRental(db(), rs[0]["id"].toLongLong()));
}

TEST_F(Lockers, TypeAndRentAreTheLockersAndTheMonthsMustBeWhole) {
    // Empty, zero, fraction, letters and negative: each must be refused. The end date keeps the
    // valid value from the helper, so the months are the one thing wrong in every round.
    for (const char* months : {"", "0", "1.5", "x", "-1"}) {
        Rental r = rental("A2");
        r.ys = QString::fromLatin1(months);
        EXPECT_EQ(rentLocker(db(), r), RentVerdict::BadMonths) << months;
    }
    // Checked after all five refusals, so a single one that had marked the locker or written a row
    // would be caught here.
    EXPECT_EQ(locker("A2")["cwgzt"].toString(), QStringLiteral("空闲"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cwgzy"), 0);
    Rental r = rental("A2");
    // Spaces around the number are accepted and not stored, as the "2" read back below shows. The
    // end date of twelve months still stands, being later than two months would give.
    r.ys = " 2 ";
    ASSERT_EQ(rentLocker(db(), r), RentVerdict::Rented);
    const QVariantMap row = rentals(db(), "zs").value(0);
    // The rental passed in held neither this name nor the rent of 80 below; both are copied from
    // the row of A2, so a desk cannot store a rent other than the locker's.
    EXPECT_EQ(row["zylx"].toString(), QStringLiteral("一号柜"));
    EXPECT_EQ(row["zj"].toString(), "80");
    EXPECT_EQ(row["ys"].toString(), "2");
    // The pick list finds a locker by its type code, number or name.
    EXPECT_EQ(lockersByCode(db(), "A2").size(), 1);
    // Part of the name matches, and as both lockers share it, both are listed.
    EXPECT_EQ(lockersByCode(db(), QStringLiteral("一号")).size(), 2);
    EXPECT_TRUE(lockersByCode(db(), "Z").isEmpty());
}

// The return date runs the months from the rental date, never less; a later
// one stands.
TEST_F(Lockers, ReturnDateIsNeverBeforeTheMonthsRunOut) {
    // Both rentals start on 2026-12-15 for 12 months, so the earliest allowed return is
    // 2027-12-15. An end of 2026-12-01 is raised to that day, and 2027-12-31 is kept as given.
    struct {
        const char* number;
        QDate end;
        const char* stored;
    } cases[] = {{"A1", QDate(2026, 12, 1), "2027-12-15"},   // before the rental date
                 {"A2", QDate(2027, 12, 31), "2027-12-31"}}; // after the months
    for (const auto& c : cases) {
        Rental r = rental(c.number);
        r.end = c.end;
        ASSERT_EQ(rentLocker(db(), r), RentVerdict::Rented) << c.number;
        // The date is stored twice, on the locker as dao and on the rental as dqsj. Both must hold
        // the corrected date, or the locker list and the rental list would disagree.
        EXPECT_EQ(locker(c.number)["dao"].toString(), c.stored) << c.number;
        EXPECT_EQ(db().scalar("SELECT dqsj FROM tbl_cwgzy WHERE cwgbh = :b", {{"b", c.number}})
                      .toString(),
                  c.stored)
            << c.number;
    }
    // Negative months do not move the date backwards: the start date itself comes back.
    EXPECT_EQ(lockerReturnDate(QDate(2026, 12, 15), "-1"), QDate(2026, 12, 15));
}

TEST_F(Lockers, ARentalRowWithoutNumberFreesTheFirstLockerOfItsName) {
    ASSERT_EQ(rentLocker(db(), rental("A1")), RentVerdict::Rented);
    // Leaves the rental with no locker number, so that cancelling has only the locker's name to go
    // by.
    db().exec("UPDATE tbl_cwgzy SET cwgbh = NULL");
    // An empty search text lists the rental as well, which makes it possible to pick up its id
    // here.
    ASSERT_TRUE(cancelRental(db(), rentals(db(), "")[0]["id"].toLongLong()));
    // A1 and A2 share the name, and the first of them is the one freed, which here is also the one
    // that was rented.
    EXPECT_EQ(locker("A1")["cwgzt"].toString(), QStringLiteral("空闲"));
}

// The failure hits in the middle of the rental, so the test shows that the statements before it
// are undone together with it: no locker marked as used without a rental row to cancel it by.
TEST_F(Lockers, FailedRentalLeavesTheLockerFree) {
    db().failAfterStatements(3); // the rental row's insert
    EXPECT_THROW(rentLocker(db(), rental("A1")), db::DbError);
    // Zero switches the forced failure off again; it has to happen before the checks, which run
    // queries on the same connection.
    db().failAfterStatements(0);
    EXPECT_EQ(locker("A1")["cwgzt"].toString(), QStringLiteral("空闲"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cwgzy"), 0);
}

TEST_F(Lockers, DeleteInUseIsRefused) {
    ASSERT_EQ(rentLocker(db(), rental("A1")), RentVerdict::Rented);
    // A refused delete must leave the row in place, which the final count confirms: of the two
    // lockers only A2 went.
    EXPECT_EQ(deleteLocker(db(), "A1"), LockerDelete::InUse);
    EXPECT_EQ(deleteLocker(db(), "A2"), LockerDelete::Deleted);
    // Deleting a number that is already gone has its own verdict, so the caller can tell it from a
    // delete that did something.
    EXPECT_EQ(deleteLocker(db(), "A2"), LockerDelete::Gone);
    EXPECT_EQ(allLockers(db()).size(), 1);
}

// Two connections try to rent the same free locker. Whichever comes first wins, so the test checks
// the number of winners and rows and not which worker it was.
TEST_F(Lockers, TwoDesksCannotRentOneLockerTwice) {
    // Atomic because the workers may increment it at the same time.
    std::atomic<int> rented{0};
    // Each worker rents through the connection handed to it, conn, and not through the fixture's
    // db(), since the point is two separate desks. A failure comes back as a text per worker; an
    // empty text means that worker ran without an error, and losing with Taken is not an error.
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int) {
        if (rentLocker(conn, rental("A1")) == RentVerdict::Rented)
            ++rented;
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(rented.load(), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_cwgzy"), 1);
}

TEST_F(Lockers, QueryByNumberAndState) {
    ASSERT_EQ(rentLocker(db(), rental("A1")), RentVerdict::Rented);
    EXPECT_EQ(lockerQuery(db()).size(), 2);
    const QList<QVariantMap> used = lockerQueryByState(db(), QStringLiteral("已用"));
    ASSERT_EQ(used.size(), 1);
    // This query returns its columns under the Chinese headings shown to the user, so they are
    // looked up by heading and not by the table's column name.
    EXPECT_EQ(used[0][QStringLiteral("储物柜编号")].toString(), "A1");
    EXPECT_EQ(lockerQueryByNumber(db(), " A2 ").size(), 1);
    // Matches through the type code dh, which both lockers have; neither their numbers nor their
    // names contain a "d".
    EXPECT_EQ(lockersByCode(db(), "d").size(), 2);
}

// ---- leave

class Leaves : public DbTest {
protected:
    // Two cards of one member code with different validities: a leave that found its card by the
    // member instead of the card number would move the wrong date.
    void SetUp() override {
        DbTest::SetUp();
        addCard(db(), "K1", "zs", "2024-03-10");
        addCard(db(), "K2", "zs", "2024-06-30");
    }
    // Sets no member number or name, so the ones found in the stored leave must have been read
    // from the card.
    static Leave leave(const QString& cardid, const QDate& day, const QString& days) {
        Leave l;
        l.memcode = "zs";
        l.cardid = cardid;
        l.leaveDate = day;
        l.days = days;
        l.signature = QStringLiteral("王经理");
        return l;
    }
    // Reads the date from the table each time, so a test sees what was stored and not what the
    // call returned.
    QString voldate(const QString& cardid) {
        return db()
            .scalar("SELECT voldate FROM tbl_cardgrant WHERE cardid = :c", {{"c", cardid}})
            .toString();
    }
};

// Five days from the stored 2024-06-30 give 2024-07-05, as June ends on the 30th. The first day of
// the leave, 1 June, plays no part in the sum; it is only recorded with the row.
TEST_F(Leaves, ValidityMovesOnTheStoredValidityOfTheCardPicked) {
    // The second card, as after Down in the card list.
    const LeaveResult r = recordLeave(db(), leave("K2", QDate(2024, 6, 1), "5"));
    ASSERT_EQ(r.verdict, LeaveVerdict::Saved);
    EXPECT_EQ(r.oldValidity, "2024-06-30");
    EXPECT_EQ(r.newValidity, "2024-07-05");
    EXPECT_EQ(voldate("K2"), "2024-07-05");
    // The member's other card keeps its date.
    EXPECT_EQ(voldate("K1"), "2024-03-10");
    // The leave row keeps the validity before and after the change, so the extension can be traced
    // later from the row alone.
    const QVariantMap row = leaves(db(), "zs").value(0);
    EXPECT_EQ(row["yyxqz"].toString(), "2024-06-30");
    EXPECT_EQ(row["xyxqz"].toString(), "2024-07-05");
    EXPECT_EQ(row["qz"].toString(), QStringLiteral("王经理"));
    EXPECT_EQ(row["qjsj"].toString(), "2024-06-01");
    // The holder is the card's, whatever the window held.
    EXPECT_EQ(row["memno"].toString(), "Mzs");
    EXPECT_EQ(row["memname"].toString(), QStringLiteral("张三"));
}

// A leave is identified by its card and first day. The refused repeat asks for 2 days instead of 5
// and is a duplicate all the same.
TEST_F(Leaves, SecondLeaveAnotherDayIsStoredTheSameDayRefused) {
    ASSERT_EQ(recordLeave(db(), leave("K1", QDate(2024, 3, 1), "5")).verdict, LeaveVerdict::Saved);
    EXPECT_EQ(recordLeave(db(), leave("K1", QDate(2024, 3, 1), "2")).verdict,
              LeaveVerdict::Duplicate);
    // 10 March plus 5 days, added once; the refused repeat has added nothing.
    EXPECT_EQ(voldate("K1"), "2024-03-15");
    // The next leave builds on the date already moved: 15 March plus 2 days gives 17 March, not 12
    // March as it would from the original validity.
    const LeaveResult again = recordLeave(db(), leave("K1", QDate(2024, 3, 5), "2"));
    ASSERT_EQ(again.verdict, LeaveVerdict::Saved);
    EXPECT_EQ(again.oldValidity, "2024-03-15");
    EXPECT_EQ(voldate("K1"), "2024-03-17");
    EXPECT_EQ(leaveQuery(db(), QDate(2024, 3, 1), QDate(2024, 3, 31), "Mzs", {}).size(), 2);
    // The range is tested against the first day of the leave, so starting at 2 March drops the
    // leave of 1 March and keeps the one of 5 March.
    EXPECT_EQ(leaveQuery(db(), QDate(2024, 3, 2), QDate(2024, 3, 31), {}, {}).size(), 1);
}

// One refused leave: the inputs handed to the call and the verdict expected for them.
struct LeaveRefusal {
    const char* name;
    const char* cardid;
    const char* memcode;
    const char* signature;
    const char* days;
    LeaveVerdict verdict;
};
class LeaveRefusals : public Leaves, public ::testing::WithParamInterface<LeaveRefusal> {};

// Every case must leave the leave table empty and all three candidate cards on their old dates,
// whichever check stopped it.
TEST_P(LeaveRefusals, WriteNothing) {
    const LeaveRefusal& c = GetParam();
    // A stored-value card and a fitness card without a validity.
    db().insert("tbl_cardgrant", {{"cardid", "V1"},
                                  {"memcode", "zs"},
                                  {"cardkind", QStringLiteral("金额卡")},
                                  {"voldate", "2024-03-10"}});
    addCard(db(), "K3", "zs", "");
    Leave l = leave(QString::fromLatin1(c.cardid), QDate(2024, 3, 1), QString::fromLatin1(c.days));
    l.memcode = QString::fromLatin1(c.memcode);
    l.signature = QString::fromUtf8(c.signature);
    const LeaveResult r = recordLeave(db(), l);
    EXPECT_EQ(r.verdict, c.verdict);
    // Each refusal needs a text to show; a verdict added without one fails here as soon as it has
    // a case.
    EXPECT_FALSE(leaveMessage(r.verdict).isEmpty());
    // An empty new validity is how the result says that no date was moved.
    EXPECT_TRUE(r.newValidity.isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_hyqj"), 0);
    EXPECT_EQ(voldate("K1"), "2024-03-10");
    EXPECT_EQ(voldate("V1"), "2024-03-10");
    EXPECT_EQ(voldate("K3"), "");
}

// Each row spoils one thing in an otherwise valid leave of card K1, member zs, a signature and 5
// days, so the verdict can be tied to a single check. V1 and K3 are the cards added at the start
// of the test: one of the wrong kind, one with an empty validity.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveRefusals,
    ::testing::Values(
        LeaveRefusal{"no_code", "K1", " ", "王经理", "5", LeaveVerdict::MissingCode},
        LeaveRefusal{"no_signature", "K1", "zs", "", "5", LeaveVerdict::MissingSignature},
        LeaveRefusal{"no_pick", "", "zs", "王经理", "5", LeaveVerdict::NotPicked},
        LeaveRefusal{"zero_days", "K1", "zs", "王经理", "0", LeaveVerdict::BadDays},
        LeaveRefusal{"negative_days", "K1", "zs", "王经理", "-1", LeaveVerdict::BadDays},
        LeaveRefusal{"fraction", "K1", "zs", "王经理", "1.5", LeaveVerdict::BadDays},
        LeaveRefusal{"no_days", "K1", "zs", "王经理", "", LeaveVerdict::BadDays},
        LeaveRefusal{"letters", "K1", "zs", "王经理", "x", LeaveVerdict::BadDays},
        LeaveRefusal{"unknown_card", "K9", "zs", "王经理", "5", LeaveVerdict::NoCard},
        LeaveRefusal{"stored_value_card", "V1", "zs", "王经理", "5", LeaveVerdict::NotFitness},
        LeaveRefusal{"no_validity", "K3", "zs", "王经理", "5", LeaveVerdict::NoValidity}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Leaves, FailureKeepsTheCardsValidity) {
    db().failAfterStatements(3); // the leave row after the card's read and update
    EXPECT_THROW(recordLeave(db(), leave("K1", QDate(2024, 3, 1), "5")), db::DbError);
    db().failAfterStatements(0);
    // The update of the card had already run when the row failed, so the old date here shows that
    // it was rolled back. Otherwise the member would have gained days with no leave on record.
    EXPECT_EQ(voldate("K1"), "2024-03-10");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_hyqj"), 0);
}

// A validity, the days to add as typed, and the expected date; an empty result stands for days
// that are refused.
struct ValidityCase {
    const char* old;
    const char* days;
    const char* result;
};
class LeaveValidity : public ::testing::TestWithParam<ValidityCase> {};
TEST_P(LeaveValidity, Case) {
    const ValidityCase& c = GetParam();
    EXPECT_EQ(leaveValidity(QDate::fromString(c.old, "yyyy-MM-dd"), c.days), c.result);
}
// The February pair shows the leap day: 5 days from the 25th reach 1 March in 2024, which has a 29
// February, and 2 March in 2023. The last two cases give an empty text instead of the unchanged
// date, so a refusal cannot be taken for a result.
INSTANTIATE_TEST_SUITE_P(Cases, LeaveValidity,
                         ::testing::Values(ValidityCase{"2024-03-10", "5", "2024-03-15"},
                                           ValidityCase{"2024-02-25", "5", "2024-03-01"},
                                           ValidityCase{"2023-02-25", "5", "2023-03-02"},
                                           ValidityCase{"2024-12-31", "1", "2025-01-01"},
                                           ValidityCase{"2024-03-10", "0", ""},
                                           ValidityCase{"2024-03-10", "2.5", ""}));

TEST_F(Leaves, FitnessCardSearchAndAlarmDays) {
    // Same member code but another kind, so the search by code must return K1 and K2 and leave
    // this one out.
    db().insert("tbl_cardgrant",
                {{"cardid", "K3"}, {"memcode", "zs"}, {"cardkind", QStringLiteral("美容")}});
    EXPECT_EQ(fitnessCardsByCode(db(), "z").size(), 2);
    EXPECT_EQ(fitnessCardsByNumber(db(), "K2").size(), 1);
    // Nothing has been saved yet: the days come back empty, without an error.
    EXPECT_TRUE(alarmDays(db()).day1.isEmpty());
    saveAlarmDays(db(), {"7", "3"});
    // A second save replaces the first. One row is kept in the table, and both days read back are
    // from the later call.
    saveAlarmDays(db(), {"10", "5"});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_baojing"), 1);
    EXPECT_EQ(alarmDays(db()).day1, "10");
    EXPECT_EQ(alarmDays(db()).day2, "5");
}

// ---- points

struct BandCase {
    const char* total;
    int points;
};
class PointBands : public ::testing::TestWithParam<BandCase> {};
TEST_P(PointBands, Case) {
    EXPECT_EQ(pointsFor(Money::fromString(GetParam().total)), GetParam().points);
}
INSTANTIATE_TEST_SUITE_P(Cases, PointBands,
                         ::testing::Values(BandCase{"0", 10}, BandCase{"800", 10},
                                           BandCase{"800.01", 20}, BandCase{"2000", 20},
                                           BandCase{"2000.5", 30}, BandCase{"3456.7", 44},
                                           BandCase{"2099.99", 30}, BandCase{"2100", 31}));

class Points : public DbTest {
protected:
    // A bill of one line, header and line marks as given.
    void addLine(const QString& lsid, const QString& cardid, const QString& money, int num,
                 double kw, const QString& ynsave = QStringLiteral("是"),
                 const QString& ynsub = QStringLiteral("是"),
                 const QString& lineBack = QStringLiteral("否"),
                 const QString& billBack = QStringLiteral("否")) {
        // The header and its line get separate voided marks, as either one can be set without the
        // other. The bill's member code is zs01 while the tests ask with zs, so its lines are
        // found by the beginning of the code.
        db().insert("tbl_salevou", {{"saleid", QString("S" + lsid)},
                                    {"memno", "M1"},
                                    {"memname", QStringLiteral("张三")},
                                    {"memcode", "zs01"},
                                    {"saledate", "2026-12-01 10:00:00"},
                                    {"ynback", billBack}});
        db().insert("tbl_salevoumx", {{"saleid", QString("S" + lsid)},
                                      {"lsid", lsid},
                                      {"procode", "p"},
                                      {"proname", QStringLiteral("护理")},
                                      {"salemoney", money},
                                      {"salenum", num},
                                      {"kwdiscount", kw},
                                      {"cardid", cardid},
                                      {"cardname", QStringLiteral("金卡")},
                                      {"ynsave", ynsave},
                                      {"ynsub", ynsub},
                                      {"ynback", lineBack}});
    }
    // Fills in member and card completely. That is the form of query whose result is stored; the
    // test with just a name shows the other form.
    static PointsQuery byCard(const QString& cardid) {
        PointsQuery q;
        q.memcode = "zs";
        q.memname = QStringLiteral("张三");
        q.cardid = cardid;
        q.cardname = QStringLiteral("金卡");
        return q;
    }
};

// Two lines count and four are left out, each for one reason of its own, and each of those is
// worth 1000. A single one let in by mistake would lift the total above 800 and change the points
// as well.
TEST_F(Points, CountsOnlySavedCardPaidLinesRoundedToOneDecimal) {
    addLine("L1", "K1", "0.15", 1, 1.0);                       // 0.2, half away from zero
    // 100 times 3 at a discount factor of 0.95.
    addLine("L2", "K1", "100", 3, 0.95);                       // 285.0
    addLine("L3", "K1", "1000", 1, 1.0, QStringLiteral("否")); // unsaved
    addLine("L4", "K1", "1000", 1, 1.0, QStringLiteral("是"), QStringLiteral("否")); // cash
    addLine("L5", "K1", "1000", 1, 1.0, QStringLiteral("是"), QStringLiteral("是"),
            QStringLiteral("是")); // voided line
    addLine("L6", "K1", "1000", 1, 1.0, QStringLiteral("是"), QStringLiteral("是"),
            QStringLiteral("否"), QStringLiteral("是")); // voided bill
    const PointsResult r = computePoints(db(), byCard("K1"));
    ASSERT_EQ(r.lines.size(), 2);
    // The amount is rounded line by line before it is added up, so the total is 0.2 + 285.0 =
    // 285.20 and not 285.15.
    EXPECT_EQ(r.lines[0]["je"].toString(), "0.2");
    EXPECT_EQ(r.totalText(), "285.20");
    EXPECT_EQ(r.points, 10);
    EXPECT_TRUE(r.stored);
    // The product is 5.025. Rounded to one decimal it is 5.0, shown here with two places; rounding
    // to two decimals first would have shown 5.03.
    EXPECT_EQ(pointsLineAmount(Money::fromString("10.05"), 1, 0.5).toString(2), "5.00");
    EXPECT_EQ(pointsLineAmount(Money::fromString("0.25"), 1, 1.0).toString(1), "0.3");
}

TEST_F(Points, NameOnlyStoresNothingAndARerunKeepsOneRow) {
    addLine("L1", "K1", "900", 1, 1.0);
    PointsQuery nameOnly;
    nameOnly.memname = QStringLiteral("张三");
    // The name alone is enough to work out the points, 20 for the 900 spent, but a name can belong
    // to several members, so nothing is written for it.
    const PointsResult shown = computePoints(db(), nameOnly);
    EXPECT_EQ(shown.points, 20);
    EXPECT_FALSE(shown.stored);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_jifen"), 0);
    EXPECT_TRUE(PointsQuery{}.empty());
    computePoints(db(), byCard("K1"));
    // Another bill between the two runs, so the second run has a different total to store and a
    // stale row would be seen.
    addLine("L2", "K1", "2000", 1, 1.0);
    computePoints(db(), byCard("K1"));
    const QList<QVariantMap> rows = storedPoints(db(), "zs");
    ASSERT_EQ(rows.size(), 1);
    // 900 + 2000 = 2900, which is nine full hundreds over 2000 and gives 30 + 9 = 39 points. The
    // rerun has replaced the row of the first run instead of adding a second.
    EXPECT_EQ(rows[0]["summoney"].toString(), "2900.00");
    EXPECT_EQ(rows[0]["jifen"].toInt(), 39);
    // A card without lines: 0.00 and 10 points.
    const PointsResult none = computePoints(db(), byCard("K7"));
    EXPECT_EQ(none.totalText(), "0.00");
    EXPECT_EQ(none.points, 10);
}

// ---- deposits and coaching

class Deposits : public DbTest {};

TEST_F(Deposits, NumberRequiredAndUniqueVoidActsOnOne) {
    const QDate day(2026, 12, 15);
    // A number of blanks counts as empty. The other fields are valid, so the number is the reason
    // for the refusal.
    EXPECT_EQ(saveDeposit(db(), {" ", QStringLiteral("王五"), "", "100", "", day}),
              DepositVerdict::EmptyNumber);
    EXPECT_EQ(
        saveDeposit(db(), {"D1", QStringLiteral("王五"), QStringLiteral("健身年卡"), "", "", day}),
        DepositVerdict::EmptyAmount);
    // A comma is not accepted in an amount; "1,00" is refused rather than read as 1 or 100.
    EXPECT_EQ(saveDeposit(db(), {"D1", "", "", "1,00", "", day}), DepositVerdict::BadAmount);
    // Stored without the surrounding spaces, which is why the plain D1 in the next call is a
    // duplicate, even under another name and amount.
    ASSERT_EQ(saveDeposit(db(), {" D1 ", QStringLiteral("王五"), "", "100", "", day}),
              DepositVerdict::Saved);
    EXPECT_EQ(saveDeposit(db(), {"D1", QStringLiteral("赵六"), "", "50", "", day}),
              DepositVerdict::Duplicate);
    // Forty days back is 2026-11-05, outside the seven-day range asked for next and inside the
    // sixty-day one further down.
    ASSERT_EQ(saveDeposit(db(), {"D2", QStringLiteral("赵六"), "", "50", "", day.addDays(-40)}),
              DepositVerdict::Saved);
    EXPECT_EQ(openDeposits(db(), day.addDays(-7), day).size(), 1);
    EXPECT_TRUE(voidDeposit(db(), "D1 ", day));
    // A deposit already voided cannot be voided again.
    EXPECT_FALSE(voidDeposit(db(), "D1", day));
    // The wider range covers both deposits, so the single row is D2: the voided D1 has left the
    // open list and appears in the voided one instead.
    EXPECT_EQ(openDeposits(db(), day.addDays(-60), day).size(), 1);
    const QList<QVariantMap> voided = voidedDeposits(db());
    ASSERT_EQ(voided.size(), 1);
    EXPECT_EQ(voided[0]["mark"].toString(), "D1");
    EXPECT_EQ(voided[0]["zfrq"].toString(), "2026-12-15");
}

class Coaching : public DbTest {};

TEST_F(Coaching, ExpiredCardsCannotBePickedAndDaysSetTheValidity) {
    // The dates lie one day on either side of the moment used as now, 2026-12-15 at 10:00, so K1
    // has run out and K2 has not.
    addCard(db(), "K1", "zs", "2026-12-14");
    addCard(db(), "K2", "zs2", "2026-12-16");
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));
    // The expired card is listed too; refusing it is left to coachingCardUsable, which the caller
    // has to ask before taking a card from the list.
    const QList<QVariantMap> cards = coachingCards(db(), "zs");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_FALSE(coachingCardUsable(cards[0], now));
    EXPECT_TRUE(coachingCardUsable(cards[1], now));
    db().insert(
        "tbl_employee",
        {{"empid", "J1"}, {"empname", QStringLiteral("教练")}, {"sx", QStringLiteral("是")}});
    db().insert(
        "tbl_employee",
        {{"empid", "J2"}, {"empname", QStringLiteral("前台")}, {"sx", QStringLiteral("否")}});
    // Both employees match "J", so it is the sx mark of 是 that makes J1 a coach and keeps J2 out.
    EXPECT_EQ(coaches(db(), "J").size(), 1);
    CoachingPurchase p{"zs2", QStringLiteral("张三"), "K2", QStringLiteral("健身年卡"),
                       "J1",  QStringLiteral("教练"), "10", "500",
                       "0",   QDate(2026, 12, 15)};
    // Zero days are allowed and end the validity on the day of purchase, 2026-12-15. The 30 days
    // of the second purchase lead to 2027-01-14.
    ASSERT_EQ(buyCoaching(db(), p), CoachingVerdict::Saved);
    p.sday = "30";
    ASSERT_EQ(buyCoaching(db(), p), CoachingVerdict::Saved);
    for (const char* bad : {"", "1.5", "-3"}) {
        p.sday = QString::fromUtf8(bad);
        EXPECT_EQ(buyCoaching(db(), p), CoachingVerdict::BadDays) << bad;
    }
    // Back to a valid number of days, so that the amounts below are refused for their own sake.
    p.sday = "1";
    // Negative, more than two decimals, two points and a comma are all bad amounts. An amount left
    // empty is reported as missing instead, as the check after the loop shows.
    for (const char* bad : {"-5", "12.345", "1.2.3", "1,5"}) {
        p.salemoney = QString::fromUtf8(bad);
        EXPECT_EQ(buyCoaching(db(), p), CoachingVerdict::BadAmount) << bad;
    }
    p.salemoney.clear();
    EXPECT_EQ(buyCoaching(db(), p), CoachingVerdict::Missing);
    const QList<QVariantMap> rows = coachingPurchases(db(), {}, "J1");
    // Just the two accepted purchases were stored; none of the refused ones left a row.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["voldate"].toString(), "2026-12-15");
    EXPECT_EQ(rows[1]["voldate"].toString(), "2027-01-14");
    EXPECT_TRUE(deleteCoaching(db(), rows[0]["id"].toLongLong()));
    EXPECT_EQ(coachingPurchases(db(), "zs2", {}).size(), 1);
}

// ---- fitness cards

class FitnessCards : public DbTest {};

// Each card gets one kind of obstacle and K5 gets none, so each verdict can be traced to a single
// cause. Keeping such cards matters because bills, recharges and refunds refer to them by number.
TEST_F(FitnessCards, DeleteRefusesCardsWithMoneyOrHistory) {
    addCard(db(), "K1", "a", "2027-01-01", "10");
    addCard(db(), "K2", "b", "2027-01-01");
    addCard(db(), "K3", "c", "2027-01-01");
    addCard(db(), "K4", "d", "2027-01-01");
    addCard(db(), "K5", "e", "2027-01-01");
    addCard(db(), "K6", "f", "2027-01-01");
    db().insert("tbl_salevoumx", {{"saleid", "S1"}, {"lsid", "L1"}, {"cardid", "K2"}});
    db().insert("tbl_fillcard", {{"lsid", "F1"}, {"cardid", "K3"}});
    db().insert("tbl_backcard", {{"cardid", "K4"}});
    // K6 was only sold: its sale is the history that keeps it.
    db().insert(
        "tbl_salevoumx",
        {{"saleid", "S2"}, {"lsid", "L2"}, {"cardid", "K6"}, {"prokind", QStringLiteral("售卡")}});
    EXPECT_EQ(deleteFitnessCard(db(), "K1"), CardDelete::HasBalance);
    EXPECT_EQ(deleteFitnessCard(db(), "K2"), CardDelete::HasBills);
    // The card's single line is of the kind 售卡, which has a verdict of its own; a line of another
    // kind, added below, turns the answer into HasBills although the sale line is still there.
    EXPECT_EQ(deleteFitnessCard(db(), "K6"), CardDelete::HasSale);
    EXPECT_EQ(cardDeleteMessage(CardDelete::HasSale), QStringLiteral("此卡已有售卡记录,不能删除!"));
    db().insert(
        "tbl_salevoumx",
        {{"saleid", "S3"}, {"lsid", "L3"}, {"cardid", "K6"}, {"prokind", QStringLiteral("服务")}});
    EXPECT_EQ(deleteFitnessCard(db(), "K6"), CardDelete::HasBills); // used since
    EXPECT_EQ(deleteFitnessCard(db(), "K3"), CardDelete::HasRecharges);
    EXPECT_EQ(deleteFitnessCard(db(), "K4"), CardDelete::HasRefund);
    EXPECT_EQ(deleteFitnessCard(db(), "K5"), CardDelete::Deleted);
    // K5 was deleted by the call before, so the number is no longer found.
    EXPECT_EQ(deleteFitnessCard(db(), "K5"), CardDelete::Gone);
    EXPECT_EQ(cardDeleteMessage(CardDelete::HasBalance), QStringLiteral("此卡尚有余额,不能删除!"));
    // Six cards were added and one deleted: the five refused ones are all still there.
    EXPECT_EQ(fitnessCards(db(), {}).size(), 5);
    EXPECT_EQ(fitnessCards(db(), {{}, {}, {}, " K2 ", {}}).size(), 1);
}

// A search, and the card numbers it must return in this order.
struct CardQueryCase {
    const char* name;
    FitnessCardQuery q;
    QStringList cards;
};
class FitnessCardQueries : public DbTest, public ::testing::WithParamInterface<CardQueryCase> {};

// K1 and K2 belong to two members of the same name, with codes that begin alike. V1 shares member,
// code and seller with K1 and differs in its kind, so it must stay out of every result.
TEST_P(FitnessCardQueries, Narrow) {
    auto card = [&](const char* id, const char* memno, const QString& name, const char* code,
                    const QString& seller, const QString& kind) {
        db().insert("tbl_cardgrant", {{"cardid", id},
                                      {"memno", memno},
                                      {"memname", name},
                                      {"memcode", code},
                                      {"sellname", seller},
                                      {"cardkind", kind}});
    };
    const QString fitness = QStringLiteral("健身");
    card("K1", "M1", QStringLiteral("张三"), "zs", QStringLiteral("李美"), fitness);
    card("K2", "M2", QStringLiteral("张三"), "zsx", QStringLiteral("王芳"), fitness);
    card("K3", "M3", QStringLiteral("李四"), "ls", QStringLiteral("李美"), fitness);
    card("V1", "M1", QStringLiteral("张三"), "zs", QStringLiteral("李美"),
         QStringLiteral("金额卡"));
    QStringList found;
    // Collects the numbers in the order returned; the comparison below is between lists, so a
    // changed order fails as well.
    for (const QVariantMap& r : fitnessCards(db(), GetParam().q))
        found << r.value("cardid").toString();
    EXPECT_EQ(found, GetParam().cards);
}

// Picked, the code zs belongs to M1 and gives K1; typed, it also covers zsx and adds K2. Filters
// combine: zs alone gives K1 and K2, the seller 李美 alone K1 and K3, and the two together leave K1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitnessCardQueries,
    ::testing::Values(CardQueryCase{"all", {}, {"K1", "K2", "K3"}},
                      // A picked member: the namesake's cards stay out.
                      CardQueryCase{"picked_member", {"M1", "zs", {}, {}, {}}, {"K1"}},
                      // A code typed without a pick narrows by its beginning.
                      CardQueryCase{"typed_code", {{}, " zs ", {}, {}, {}}, {"K1", "K2"}},
                      CardQueryCase{"seller", {{}, {}, {}, {}, QStringLiteral("王芳")}, {"K2"}},
                      CardQueryCase{
                          "code_and_seller", {{}, "zs", {}, {}, QStringLiteral("李美")}, {"K1"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FitnessCards, LookUpsFindMembersByCodeAndEmployedSellersByEmail) {
    db().insert("tbl_member", {{"memno", "M1"}, {"memcode", "zs"}, {"memname", "a"}});
    db().insert("tbl_member", {{"memno", "M2"}, {"memcode", "ls"}, {"memname", "b"}});
    EXPECT_EQ(membersByCode(db(), " z").size(), 1);
    // A blank code finds nobody, rather than matching every member.
    EXPECT_TRUE(membersByCode(db(), " ").isEmpty());
    auto employee = [&](const char* id, const QString& name, const char* email, const QString& zt) {
        db().insert("tbl_employee",
                    {{"empid", id}, {"empname", name}, {"email", email}, {"zt", zt}});
    };
    employee("E1", QStringLiteral("李美"), "lm", QStringLiteral("在职"));
    employee("E2", QStringLiteral("李明"), "lm2", QStringLiteral("离职"));
    employee("E3", QStringLiteral("管理员"), "lm3", QStringLiteral("在职"));
    // All three e-mail texts begin with lm. E2 drops out because he has left, and E3, though
    // employed, because the entry named 管理员 is not offered as a seller.
    const QList<QVariantMap> sellers = activeSellers(db(), "lm");
    ASSERT_EQ(sellers.size(), 1);
    EXPECT_EQ(sellers[0]["empname"].toString(), QStringLiteral("李美"));
}

TEST_F(FitnessCards, KindIsTheCardKindTheCardSaleIssues) {
    CardKind k;
    k.bh = "01";
    k.cardname = QStringLiteral("月卡");
    k.zk = "0.9";
    k.je = "300";
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // The LEFT JOIN still returns a card kind that has no row in tbl_selldraw, with tnum null.
    // That lets the test tell a missing draw row from a missing card kind.
    auto kind = [&](const QString& name) {
        return db().select("SELECT c.cardkind, c.cardmoney, c.discount, c.ynvolid, s.tnum FROM "
                           "tbl_card c LEFT JOIN tbl_selldraw s ON s.cardname = c.cardname WHERE "
                           "c.cardname = :n",
                           {{"n", name}});
    };
    QList<QVariantMap> c = kind(QStringLiteral("月卡"));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0]["cardkind"].toString(), QStringLiteral("健身"));
    EXPECT_EQ(Money::fromVariant(c[0]["cardmoney"]).toString(0), "300");
    EXPECT_DOUBLE_EQ(c[0]["discount"].toDouble(), 0.9);
    EXPECT_EQ(c[0]["ynvolid"].toString(), QStringLiteral("是"));
    // Saving the kind must have created the tbl_selldraw row of the same name too.
    EXPECT_FALSE(c[0]["tnum"].isNull());
    // A name a member card kind of another kind holds is refused.
    db().insert("tbl_card",
                {{"cardname", QStringLiteral("金卡")}, {"cardkind", QStringLiteral("金额卡")}});
    k.bh = "02";
    k.cardname = QStringLiteral("金卡");
    EXPECT_EQ(saveCardKind(db(), k), CardKindVerdict::NameTaken);
    // The refused kind 02 was not written to the fitness table either, so the two tables cannot
    // drift apart.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM cardsportsetup"), 1);
    // Renamed: the old card kind goes while no card was issued of it ...
    k.bh = "01";
    k.cardname = QStringLiteral("季卡");
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // The number stayed 01, so the save counts as a rename, and the card kind under the old name
    // is removed since no card carries it.
    EXPECT_TRUE(kind(QStringLiteral("月卡")).isEmpty());
    // ... and stays for the cards issued of it.
    addCard(db(), "K1", "zs", "2027-01-01");
    // addCard gives every card the name 健身年卡, so it is changed here to make K1 a card issued of
    // 季卡. K1 is the only card, hence no WHERE.
    db().exec("UPDATE tbl_cardgrant SET cardname = :n", {{"n", QStringLiteral("季卡")}});
    ASSERT_TRUE(deleteCardKind(db(), "01"));
    // The fitness kind is deleted, but the card kind it had created remains, because K1 still
    // refers to it by name.
    EXPECT_EQ(kind(QStringLiteral("季卡")).size(), 1);
    EXPECT_TRUE(cardKinds(db()).isEmpty());
}

// A kind stopped in 会员卡设置 stays stopped when it is saved again here,
// changed or renamed; a new kind is on sale.
TEST_F(FitnessCards, SavingAKindKeepsItsCardKindStopped) {
    CardKind k;
    k.bh = "01";
    k.cardname = QStringLiteral("健身季卡");
    k.je = "900";
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    const QString valid = QStringLiteral("SELECT ynvolid FROM tbl_card WHERE cardname = :n");
    // Stops the kind through the other module, outside saveCardKind, which must then respect a
    // mark it did not set itself.
    ASSERT_TRUE(cardkinds::setKindValid(db(), k.cardname, false));
    k.je = "880";
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // The price below has changed to 880 while the mark is still 否: a save updates the one without
    // resetting the other.
    EXPECT_EQ(db().scalar(valid, {{"n", k.cardname}}).toString(), QStringLiteral("否"));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT cardmoney FROM tbl_card WHERE cardname = :n",
                                             {{"n", k.cardname}}))
                  .toString(0),
              "880");
    k.cardname = QStringLiteral("健身半年卡");
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // The renamed kind has a new name in tbl_card, so the stopped mark had to be carried over from
    // the old name.
    EXPECT_EQ(db().scalar(valid, {{"n", k.cardname}}).toString(), QStringLiteral("否"));
    k.bh = "02";
    k.cardname = QStringLiteral("健身月卡");
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // A new number starts on sale, so the mark is taken over from the kind's own past and not from
    // the kind saved before it.
    EXPECT_EQ(db().scalar(valid, {{"n", k.cardname}}).toString(), QStringLiteral("是"));
}

// A card kind is one per name: a name another number holds is refused, and
// namesakes stored before that keep their card kind while either is left.
TEST_F(FitnessCards, ANameIsOneNumbersKind) {
    CardKind k;
    k.bh = "01";
    k.cardname = QStringLiteral("月卡");
    k.je = "300";
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    k.bh = "02";
    k.cardname = QStringLiteral(" 月卡 ");
    // The name is compared without its spaces, so it equals the one held by 01. NameHeld means
    // another fitness number has the name, unlike NameTaken, where a card kind of another kind has
    // it.
    EXPECT_EQ(saveCardKind(db(), k), CardKindVerdict::NameHeld);
    EXPECT_EQ(cardKindMessage(CardKindVerdict::NameHeld),
              QStringLiteral("此卡名称已被其它编号使用，请换一个名称！"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM cardsportsetup"), 1);
    k.bh = "01"; // its own number: a change
    k.je = "280";
    EXPECT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    // Namesakes from before: deleting or renaming one leaves the other's kind.
    db().insert("cardsportsetup", {{"bh", "03"}, {"cardname", QStringLiteral("月卡")}});
    const QString cardKind = QStringLiteral("SELECT COUNT(*) FROM tbl_card WHERE cardname = :n");
    ASSERT_TRUE(deleteCardKind(db(), "01"));
    // 03 still carries the name, so deleting 01 must not take the shared card kind away from it.
    EXPECT_EQ(count(db(), cardKind, {{"n", QStringLiteral("月卡")}}), 1);
    // A new namesake, so that when 03 is renamed there is again someone left who needs the card
    // kind.
    db().insert("cardsportsetup", {{"bh", "04"}, {"cardname", QStringLiteral("月卡")}});
    k.bh = "03";
    k.cardname = QStringLiteral("季卡");
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    EXPECT_EQ(count(db(), cardKind, {{"n", QStringLiteral("月卡")}}), 1);
    ASSERT_TRUE(deleteCardKind(db(), "04"));
    EXPECT_EQ(count(db(), cardKind, {{"n", QStringLiteral("月卡")}}), 0); // the last one gone
}

TEST_F(FitnessCards, KindSavedAndChangedByNumber) {
    CardKind k{"01",
               QStringLiteral("月卡"),
               QStringLiteral("包月"),
               "",
               "0.9",
               "1",
               "300",
               "yk",
               "08:00:00",
               "22:00:00"};
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    k.je = "280";
    k.monthnum = "2";
    // Saving under an existing number changes that row, so the list below has one kind with the
    // new price and months.
    ASSERT_EQ(saveCardKind(db(), k), CardKindVerdict::Saved);
    const QList<QVariantMap> kinds = cardKinds(db());
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(Money::fromVariant(kinds[0]["je"]).toString(0), "280");
    EXPECT_EQ(kinds[0]["monthnum"].toString(), "2");
    k.bh = " ";
    EXPECT_EQ(saveCardKind(db(), k), CardKindVerdict::EmptyNumber);
    k.bh = "02";
    // The number is valid and new, so the text in the price field is what gets refused.
    k.je = "abc";
    EXPECT_EQ(saveCardKind(db(), k), CardKindVerdict::BadPrice);
    EXPECT_TRUE(deleteCardKind(db(), "01"));
    // Without a first argument a tag is added; with "1" there, the existing tag is changed. That
    // is why two calls leave one row, with the state of the second.
    saveHandTag(db(), {}, "1", QStringLiteral("空闲"));
    saveHandTag(db(), "1", "1", QStringLiteral("使用"));
    ASSERT_EQ(handTags(db()).size(), 1);
    EXPECT_EQ(handTags(db())[0]["zt"].toString(), QStringLiteral("使用"));
}

// Each table that refers to the card holds one row for K1, and after the move each must hold it
// under K9. A table forgotten in the move would leave the member's locker, leave or points
// attached to a number no longer in use.
TEST_F(FitnessCards, ReissueTakesTheClubRowsAndTheTransferHistoryAlong) {
    addCard(db(), "K1", "a", "2027-01-01");
    // The two locker tables keep the card number in kh, the others in cardid, so the move cannot
    // treat them all alike.
    db().insert("tbl_cwgsz", {{"cwgbh", "A1"}, {"kh", "K1"}});
    db().insert("tbl_cwgzy", {{"kh", "K1"}});
    db().insert("tbl_xljh", {{"cardid", "K1"}});
    db().insert("tbl_sijiao", {{"cardid", "K1"}});
    db().insert("tbl_hyqj", {{"cardid", "K1"}, {"qjsj", "2026-01-01"}});
    db().insert("tbl_jifen", {{"cardid", "K1"}});
    db().insert("tbl_cardtransfer", {{"cardid", "K1"}});
    // The move runs inside a unit of work so that all the tables change together or not at all.
    // The ASSERT returns from the lambda only; the counts below still run and name the tables that
    // were not moved.
    db::unitOfWork(db(), [&] { ASSERT_TRUE(cards::moveCardNumber(db(), "K1", "K9")); });
    for (const char* sql : {"SELECT COUNT(*) FROM tbl_cwgsz WHERE kh = 'K9'",
                            "SELECT COUNT(*) FROM tbl_cwgzy WHERE kh = 'K9'",
                            "SELECT COUNT(*) FROM tbl_xljh WHERE cardid = 'K9'",
                            "SELECT COUNT(*) FROM tbl_sijiao WHERE cardid = 'K9'",
                            "SELECT COUNT(*) FROM tbl_hyqj WHERE cardid = 'K9'",
                            "SELECT COUNT(*) FROM tbl_jifen WHERE cardid = 'K9'",
                            "SELECT COUNT(*) FROM tbl_cardtransfer WHERE cardid = 'K9'"})
        EXPECT_EQ(count(db(), QString::fromUtf8(sql)), 1) << sql;
}

// ---- trainees

class Trainees : public DbTest {
protected:
    // Fills in every field the check asks for, so a test makes a trainee invalid by changing one
    // field.
    static Trainee trainee(const QString& id, const QDate& day) {
        Trainee t;
        t.stdid = id;
        t.stdname = QStringLiteral("小美");
        t.stdsex = QStringLiteral("女");
        t.stdtime = day;
        t.stdmoney = "3000";
        t.stdxxqz = QStringLiteral("校长");
        t.stdjzqz = QStringLiteral("家长");
        return t;
    }
};

TEST_F(Trainees, RequiredFieldsUnknownNumberAndDateRange) {
    // Blanks one required field per round. The trainee and the pointers to its fields are made
    // anew each time, so the field blanked before is whole again. The loop limit has to match the
    // number of pointers.
    for (int field = 0; field < 4; ++field) {
        Trainee t = trainee("X1", QDate(2026, 9, 1));
        QString* f[] = {&t.stdid, &t.stdname, &t.stdxxqz, &t.stdjzqz};
        *f[field] = " ";
        EXPECT_EQ(addTrainee(db(), t), TraineeVerdict::Missing) << field;
    }
    ASSERT_EQ(addTrainee(db(), trainee("X1", QDate(2026, 9, 1))), TraineeVerdict::Saved);
    ASSERT_EQ(addTrainee(db(), trainee("X2", QDate(2026, 10, 1))), TraineeVerdict::Saved);
    EXPECT_EQ(addTrainee(db(), trainee("X1", QDate(2026, 9, 1))), TraineeVerdict::Duplicate);
    Trainee bad = trainee("X3", QDate(2026, 9, 1));
    bad.stdmoney = "三千";
    EXPECT_EQ(addTrainee(db(), bad), TraineeVerdict::BadFee);
    // Changes the name and also moves the date to 2 September, which the range searches below
    // depend on.
    Trainee changed = trainee("X1", QDate(2026, 9, 2));
    changed.stdname = QStringLiteral("小丽");
    EXPECT_EQ(updateTrainee(db(), changed), TraineeVerdict::Saved);
    // An update does not add a trainee: an unknown number is reported.
    EXPECT_EQ(updateTrainee(db(), trainee("X9", QDate(2026, 9, 2))), TraineeVerdict::Unknown);
    EXPECT_EQ(findTrainees(db(), {QDate(1949, 10, 1), QDate(3000, 1, 1), {}, {}, {}, {}}).size(),
              2);
    // The range starts on the very day of X1, so its first day is included. X2, on 1 October, lies
    // outside.
    const QList<QVariantMap> sept =
        findTrainees(db(), {QDate(2026, 9, 2), QDate(2026, 9, 30), {}, {}, {}, {}});
    ASSERT_EQ(sept.size(), 1);
    EXPECT_EQ(sept[0]["stdname"].toString(), QStringLiteral("小丽"));
    // Starting one day later loses X1, and the range ends on the day of X2, so the last day is
    // included as well.
    EXPECT_EQ(findTrainees(db(), {QDate(2026, 9, 3), QDate(2026, 10, 1), {}, {}, {}, {}}).size(),
              1);
    // A text that fits neither trainee returns nothing even with the widest dates: the filters
    // must all hold.
    EXPECT_EQ(findTrainees(
                  db(), {QDate(1949, 10, 1), QDate(3000, 1, 1), {}, {}, QStringLiteral("别人"), {}})
                  .size(),
              0);
    EXPECT_TRUE(deleteTrainee(db(), "X2"));
    EXPECT_EQ(trainees(db()).size(), 1);
}

// ---- source queries

class SourceQueries : public DbTest {
protected:
    void addMember(const QString& memno, const QString& name, const QString& comdate,
                   const QString& source) {
        db().insert(
            "tbl_member",
            {{"memno", memno}, {"memname", name}, {"comdate", comdate}, {"rhhzby", source}});
    }
    // Line numbers are made from the bill number and a counter, such as S11 and S12, so they stay
    // distinct even when the same item is on a bill twice.
    void addBill(const QString& saleid, const QString& memno, const QString& name,
                 const QString& date, const QStringList& items) {
        db().insert("tbl_salevou",
                    {{"saleid", saleid}, {"memno", memno}, {"memname", name}, {"saledate", date}});
        int i = 0;
        for (const QString& item : items)
            db().insert("tbl_salevoumx", {{"saleid", saleid},
                                          {"lsid", QString(saleid + QString::number(++i))},
                                          {"proname", item},
                                          {"prokind", QStringLiteral("美容")}});
    }
};

// M1 and M2 share a name and differ in number and source. M1's first bill has the same item twice,
// and M3 joined in April with no source, so each member tests a different exclusion.
TEST_F(SourceQueries, DistinctItemsNamesakesApartAndTheSourceBox) {
    addMember("M1", QStringLiteral("张三"), "2026-03-01 09:00:00", QStringLiteral("网络"));
    addMember("M2", QStringLiteral("张三"), "2026-03-05", QStringLiteral("朋友"));
    addMember("M3", QStringLiteral("李四"), "2026-04-01", "");
    addBill("S1", "M1", QStringLiteral("张三"), "2026-03-02",
            {QStringLiteral("护理"), QStringLiteral("护理"), QStringLiteral("按摩")});
    addBill("S2", "M1", QStringLiteral("张三"), "2026-03-09", {QStringLiteral("护理")});
    addBill("S3", "M2", QStringLiteral("张三"), "2026-03-09", {QStringLiteral("美甲")});
    // The empty source of M3 is not offered. The extra brackets keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(memberSources(db()), (QStringList{QStringLiteral("朋友"), QStringLiteral("网络")}));
    EXPECT_EQ(namedMembers(db()), 3);
    SourceQuery q{QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("网络")};
    const QList<QVariantMap> trial = trialQuery(db(), q);
    // An item counts once per bill day: two from the first bill, where 护理 is listed twice, and one
    // from the second. M2 came through 朋友 and is filtered out by the source.
    ASSERT_EQ(trial.size(), 3); // 护理 and 按摩 on the 2nd, 护理 on the 9th
    for (const QVariantMap& r : trial)
        EXPECT_EQ(r["memno"].toString(), "M1");
    // With no source set the box no longer narrows, and M2's one item brings the 3 rows to 4.
    q.source.clear();
    EXPECT_EQ(trialQuery(db(), q).size(), 4);
    // This query goes by the day the member joined: M1 and M2 did so in March, M3 in April.
    EXPECT_EQ(howLearnedQuery(db(), q).size(), 2);
    q.to = QDate(2026, 3, 1); // the first day includes a join time within it
    EXPECT_EQ(howLearnedQuery(db(), q).size(), 1);
    // A range whose start lies after its end is recognised by the query object itself, before any
    // search is run.
    EXPECT_TRUE((SourceQuery{QDate(2026, 3, 2), QDate(2026, 3, 1), {}}).reversed());
}

} // namespace

namespace {

// Draws onto a recording device, so the positions of texts can be compared without a printer. No
// database is needed, hence the plain TEST.
TEST(TraineeSheet, FieldsLandInTheirRowsOnOnePage) {
    Trainee t;
    t.stdname = QStringLiteral(" 小美 ");
    t.stdsex = QStringLiteral("女");
    t.stdtime = QDate(2026, 9, 1);
    t.stdmoney = "3000";
    t.stdmemotxt = QStringLiteral("周末班");
    t.stdxxqz = QStringLiteral("校长");
    t.stdjzqz = QStringLiteral("家长");
    print::RecordingDevice dev(96, print::a4Pixels(false));
    drawTraineeSheet(dev, QStringLiteral("美丽坊"), t);
    EXPECT_EQ(dev.pages, 1);
    // ASSERT cannot be used in a lambda that returns a value, so a missing text is noted with
    // EXPECT and answered with (-1, -1). The comparison then fails too, without following a null
    // pointer.
    auto at = [&](const QString& s) {
        const print::DrawnText* d = dev.find(s);
        EXPECT_TRUE(d) << s.toStdString();
        return d ? d->topLeft : QPointF(-1, -1);
    };
    // The heading is the shop name handed in, followed by a fixed ending.
    EXPECT_EQ(at(QStringLiteral("美丽坊美容美发学校")), QPointF(35, 20));
    EXPECT_EQ(at(QStringLiteral("学生档案")), QPointF(160, 40));
    // The name was given with spaces around it and is drawn without them.
    EXPECT_EQ(at(QStringLiteral("小美")), QPointF(152, 65));
    EXPECT_EQ(at(QStringLiteral("2026-09-01")), QPointF(152, 125));
    EXPECT_EQ(at(QStringLiteral("周末班")), QPointF(152, 245));
    EXPECT_EQ(at(QStringLiteral("学校签字：校长")), QPointF(20, 270));
    EXPECT_EQ(at(QStringLiteral("家长签字：家长")), QPointF(20, 290));
    // Adds up to 43 lines; a row added to or taken from the sheet changes this sum.
    EXPECT_EQ(dev.lines.size(), 1 + 1 + 10 * 4 + 1);
}

} // namespace

namespace {

class Training : public DbTest {};

TEST_F(Training, ItemsUniqueByNumberPlansKeepTheirDates) {
    // The number is stored trimmed: the delete at the end finds the item as plain 01.
    QVariantMap item{{"bh", " 01 "}, {"mc", QStringLiteral("跑步")}, {"xldm", "pb"}, {"lxts", "5"}};
    ASSERT_EQ(addTrainingItem(db(), item), TrainingVerdict::Saved);
    EXPECT_EQ(addTrainingItem(db(), item), TrainingVerdict::Duplicate);
    EXPECT_EQ(addTrainingItem(db(), {{"bh", " "}}), TrainingVerdict::Empty);
    EXPECT_EQ(trainingItems(db(), "0").size(), 1);
    // The third argument switches the search from the item's number to its short code, so "p"
    // finds pb here, whereas "0" above matched the number 01.
    EXPECT_EQ(trainingItems(db(), "p", true).size(), 1);
    EXPECT_TRUE(trainingItems(db(), "x", true).isEmpty());
    TrainingPlan p;
    p.values = {{"memcode", "zs"}, {"cardid", "K1"}, {"mc", QStringLiteral("跑步")}, {"lxts", "5"}};
    p.made = p.start = QDate(2026, 12, 15);
    p.end = QDate(2027, 1, 15);
    ASSERT_EQ(addTrainingPlan(db(), p), TrainingVerdict::Saved);
    // A plan without a member code is refused, and the list below still has the one plan saved
    // before.
    p.values.remove("memcode");
    EXPECT_EQ(addTrainingPlan(db(), p), TrainingVerdict::Empty);
    const QList<QVariantMap> plans = trainingPlans(db(), "z");
    ASSERT_EQ(plans.size(), 1);
    // The end date comes from the plan's own field and not from its values map; it is stored as
    // year, month and day.
    EXPECT_EQ(plans[0]["jssj"].toString(), "2027-01-15");
    EXPECT_EQ(plans[0]["lxts"].toString(), "5");
    EXPECT_TRUE(deleteTrainingPlan(db(), plans[0]["id"].toLongLong()));
    EXPECT_TRUE(deleteTrainingItem(db(), "01"));
}

} // namespace
