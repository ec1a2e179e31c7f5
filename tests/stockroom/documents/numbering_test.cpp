// Document numbers: the counting rule, the counters of every kind, and the
// number a window takes for a new document and keeps for its workstation.
#include "documents_env.h"
#include "stockroom/documents/held_numbers.h"
#include "stockroom/documents/share_class.h"

using namespace stockroom;
using testing_support::DocumentsTest;

struct NumberCase {
    const char* current;
    const char* next; // "" when it cannot be counted up
};

class FollowingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FollowingNumber, KeepsSixCharactersAndCountsTheRestUnpadded) {
    EXPECT_EQ(followingNumber(QString::fromUtf8(GetParam().current)),
              QString::fromUtf8(GetParam().next));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, FollowingNumber,
    ::testing::Values(NumberCase{"AB20049", "AB200410"}, NumberCase{"AB200410", "AB200411"},
                      NumberCase{"CG2026007", "CG20268"}, NumberCase{" AB20041 ", "AB20042"},
                      NumberCase{"AB2004", ""}, NumberCase{"AB2004x1", ""}, NumberCase{"AB", ""}));

TEST_F(DocumentsTest, EveryKindHasACounterOfTheNumberForm) {
    for (const char* k :
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "77", "88", "99"}) {
        const QString n = counter(k);
        ASSERT_EQ(n.size(), 7) << k;
        EXPECT_EQ(n.mid(2, 4), QString::number(QDate::currentDate().year())) << k;
        EXPECT_EQ(n.mid(6), "1") << k;
    }
}

TEST_F(DocumentsTest, PeekChangesNothingAndNextAdvances) {
    setCounter("5", "PF20049");
    EXPECT_EQ(peekvouid(db(), 5), "PF20049");
    EXPECT_EQ(peekvouid(db(), 5), "PF20049");
    EXPECT_EQ(nextvouid(db(), 5), "PF200410");
    EXPECT_EQ(nextvouid(db(), 5), "PF200411");
    EXPECT_EQ(counter("5"), "PF200411");
}

TEST_F(DocumentsTest, AKindWithoutACounterGivesZero) {
    db().exec("DELETE FROM new_voucher WHERE voucher_kind = '7'");
    EXPECT_EQ(peekvouid(db(), 7), "0");
    EXPECT_EQ(nextvouid(db(), 7), "0");
    EXPECT_EQ(takevouid(db(), 7), "0");
    EXPECT_EQ(peekvouid(db(), 42), "0");
}

TEST_F(DocumentsTest, ACounterWithoutSerialCannotAdvanceAndStays) {
    setCounter("4", "FS2004");
    EXPECT_EQ(nextvouid(db(), 4), "0");
    EXPECT_EQ(takevouid(db(), 4), "0");
    EXPECT_EQ(counter("4"), "FS2004");
}

TEST_F(DocumentsTest, ThePurchaseReceiptSharesTheLooseReceiptCounter) {
    setCounter("3", "RK20261");
    EXPECT_EQ(peekvouid(db(), 13), "RK20261");
    EXPECT_EQ(takevouid(db(), 13), "RK20261");
    EXPECT_EQ(takevouid(db(), 3), "RK20262");
    EXPECT_EQ(counter("3"), "RK20263");
}

TEST_F(DocumentsTest, TwoWorkstationsNeverTakeTheSameNumber) {
    setCounter("1", "CG20261");
    auto other = secondConnection();
    const QString a = takevouid(db(), 1);
    const QString b = takevouid(*other, 1);
    const QString c = takevouid(db(), 1);
    EXPECT_EQ(a, "CG20261");
    EXPECT_EQ(b, "CG20262");
    EXPECT_EQ(c, "CG20263");
    EXPECT_EQ(counter("1"), "CG20264");
}

// The numbers a workstation took and no header carries are kept with the run
// that holds them: a later run of the same workstation takes over one whose
// run ended, never one another copy still holds, another workstation's, or
// one a header carries (that one is let go).
TEST_F(DocumentsTest, AKeptNumberComesBackToItsWorkstationOnceItsRunEnded) {
    setCounter("3", "RK20261");
    const QSet<QString> live{QStringLiteral("copy-open")};
    const auto isLive = [&](const QString& run) { return live.contains(run); };
    EXPECT_EQ(takeHeldNumber(db(), 3, "WS1", "ended-a"), "RK20261");
    EXPECT_EQ(takeHeldNumber(db(), 13, "WS1", "copy-open"), "RK20262");
    EXPECT_EQ(takeHeldNumber(db(), 3, "WS2", "ended-b"), "RK20263");
    EXPECT_EQ(takeHeldNumber(db(), 3, "WS1", "ended-c", "CG7"), "RK20264");
    EXPECT_EQ(counter("3"), "RK20265");
    addHeader(3, "RK20261", "2026-03-01"); // saved after all

    const HeldNumber first = resumeHeldNumber(db(), 13, "WS1", "me", isLive);
    EXPECT_EQ(first.number, "RK20264");
    EXPECT_EQ(first.source, "CG7");
    // Now the run's own: neither it nor another copy's open one again.
    EXPECT_TRUE(resumeHeldNumber(db(), 3, "WS1", "me", isLive).number.isEmpty());
    EXPECT_EQ(resumeHeldNumber(db(), 3, "WS1", "later", isLive).number, "RK20264")
        << "once me ended";
    EXPECT_EQ(resumeHeldNumber(db(), 3, "WS2", "me", isLive).number, "RK20263");
    const auto kept = [&](const QString& ws) {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT voucher_id, held_by FROM new_voucher_held "
                                                "WHERE workstation = :w ORDER BY voucher_id",
                                                {{"w", ws}}))
            out << r.value("voucher_id").toString() + ":" + r.value("held_by").toString();
        return out;
    };
    EXPECT_EQ(kept("WS1"), (QStringList{"RK20262:copy-open", "RK20264:later"}));
    setHeldSource(db(), 3, "WS1", "RK20264", "CG8");
    releaseHeldNumber(db(), 3, "WS1", "RK20262");
    EXPECT_EQ(resumeHeldNumber(db(), 3, "WS1", "next", isLive).source, "CG8");
    EXPECT_EQ(kept("WS1"), (QStringList{"RK20264:next"}));
}

// The receipts share counter "3", each window with a document of its own. Of
// the numbers a run that ended kept, a window takes over the one whose lines
// it entered before an empty one: 采购入库 the receipt that keeps its order,
// 零散入库 the loose one, either window an empty number; a number with lines
// of the other window is never taken over.
TEST_F(DocumentsTest, AKeptReceiptWithLinesComesBackToTheWindowThatEnteredThem) {
    setCounter("3", "RK20261");
    QSet<QString> live;
    const auto isLive = [&](const QString& run) { return live.contains(run); };
    ASSERT_EQ(takeHeldNumber(db(), 13, "WS1", "ended"), "RK20261"); // its copy dropped
    ASSERT_EQ(takeHeldNumber(db(), 3, "WS1", "ended"), "RK20262");
    addLine(3, "RK20262", "G3", "5", "100");
    ASSERT_EQ(takeHeldNumber(db(), 13, "WS1", "ended", "CG7"), "RK20263");
    addLine(13, "RK20263", "G1", "6", "100");

    const HeldNumber order = resumeHeldNumber(db(), 13, "WS1", "a", isLive);
    EXPECT_EQ(order.number, "RK20263");
    EXPECT_EQ(order.source, "CG7");
    live << "a";
    EXPECT_EQ(resumeHeldNumber(db(), 3, "WS1", "b", isLive).number, "RK20262");
    live << "b";
    // What is left is the empty number, for either window.
    EXPECT_EQ(resumeHeldNumber(db(), 13, "WS1", "c", isLive).number, "RK20261");
    live << "c";
    // A run that ended with the other window's lines leaves them to that window.
    live.remove("b");
    EXPECT_TRUE(resumeHeldNumber(db(), 13, "WS1", "d", isLive).number.isEmpty());
    live << "b";
    live.remove("a");
    EXPECT_TRUE(resumeHeldNumber(db(), 3, "WS1", "e", isLive).number.isEmpty());
}

// Two copies of one workstation start at once: only one takes the document
// over.
TEST_F(DocumentsTest, OfTwoRunsOnlyOneTakesOverAKeptNumber) {
    setCounter("11", "TJ20261");
    ASSERT_EQ(takeHeldNumber(db(), 11, "WS1", "ended"), "TJ20261");
    auto other = secondConnection();
    // The other copy claims it between this copy's reading and its claim.
    bool claimedMeanwhile = false;
    const auto isLive = [&](const QString&) {
        if (!claimedMeanwhile) {
            claimedMeanwhile = true;
            EXPECT_EQ(
                resumeHeldNumber(*other, 11, "WS1", "copy-2", [](const QString&) { return false; })
                    .number,
                "TJ20261");
        }
        return false;
    };
    EXPECT_TRUE(resumeHeldNumber(db(), 11, "WS1", "copy-1", isLive).number.isEmpty());
    EXPECT_EQ(db().scalar("SELECT held_by FROM new_voucher_held").toString(), "copy-2");
}

// The number is kept in the unit that takes it: a counter that gives none
// keeps nothing.
TEST_F(DocumentsTest, NoNumberTakenNoNumberKept) {
    db().exec("DELETE FROM new_voucher WHERE voucher_kind = '10'");
    EXPECT_EQ(takeHeldNumber(db(), 10, "WS1", "me"), "0");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_voucher_held").toInt(), 0);
}
