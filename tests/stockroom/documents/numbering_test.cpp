// Document numbers: the counting rule, the counters of every kind, and the
// number a window takes for a new document.
#include "documents_env.h"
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
