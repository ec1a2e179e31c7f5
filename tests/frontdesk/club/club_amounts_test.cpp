// Tests of the amounts typed in the club's entries: the deposit, the trainee's fee and the
// fitness card kind's price, each read exactly in cents or refused.
#include <QDate>

#include "common/base/money.h"
#include "frontdesk/club/deposits.h"
#include "frontdesk/club/fitness_cards.h"
#include "frontdesk/club/trainees.h"
#include "support/core/test_env.h"
#include "support/typed_inputs.h"

using namespace frontdesk::club;
using testing_support::DbTest;
using typed_inputs::Verdict;

namespace {

// Walks a shared table of typed amounts through three save routines and reports what each one did
// as a Verdict. A test builds the table with amountVerdicts, rewrites the blank entries where a
// blank is allowed, and hands walk a callback that saves one record under a fresh key. The
// callback returns either a refusal word or the amount read back from the database, so rounding on
// the way in would show. The deposit and card kind tests also check that a refusal left no row
// behind.
class ClubAmounts : public DbTest {
protected:
    // The amount the query reads, in cents; "null" for none.
    QString stored(const QString& sql, const db::Params& p) {
        // A null has to stay apart from an amount: a fee left blank must read as "null", not as a
        // stored zero.
        const QVariant v = db().scalar(sql, p);
        return v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toString(2);
    }
    // Raised before each save to make the record's key. GoogleTest builds a new fixture for each
    // test, so the first deposit is D1 and the first trainee X1.
    int n = 0;
};

// 健身预交定金's 金额: a blank one has its own word; no bound is set on
// what fits.
TEST_F(ClubAmounts, DepositIsReadExactlyOrRefused) {
    const QMap<QString, Verdict> verdicts =
        typed_inputs::amountVerdicts(QStringLiteral("BadAmount"), QStringLiteral("EmptyAmount"));
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        const QString mark = QStringLiteral("D%1").arg(++n);
        const DepositVerdict v =
            saveDeposit(db(), {mark, QStringLiteral("王五"), "", text, "", QDate(2026, 12, 15)});
        if (v == DepositVerdict::Saved)
            return Verdict{{},
                           stored("SELECT money FROM earnest_tbl WHERE mark = :m", {{"m", mark}})};
        EXPECT_EQ(
            db().scalar("SELECT COUNT(*) FROM earnest_tbl WHERE mark = :m", {{"m", mark}}).toInt(),
            0);
        return Verdict{v == DepositVerdict::EmptyAmount ? QStringLiteral("EmptyAmount")
                                                        : QStringLiteral("BadAmount")};
    });
}

// 学员信息's 学费 may stay blank.
TEST_F(ClubAmounts, TraineeFeeIsReadExactlyOrRefused) {
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(QStringLiteral("BadFee"), {});
    // Nothing typed and blanks alone both become a save that stores null, in place of the empty
    // refusal word passed above.
    verdicts["empty"] = verdicts["blanks"] = {{}, QStringLiteral("null")};
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        Trainee t;
        t.stdid = QStringLiteral("X%1").arg(++n);
        t.stdname = QStringLiteral("小美");
        t.stdtime = QDate(2026, 9, 1);
        t.stdmoney = text;
        t.stdxxqz = QStringLiteral("校长");
        t.stdjzqz = QStringLiteral("家长");
        const TraineeVerdict v = addTrainee(db(), t);
        if (v == TraineeVerdict::Saved)
            return Verdict{
                {}, stored("SELECT stdmoney FROM tbl_student WHERE stdid = :i", {{"i", t.stdid}})};
        // Holds the refusal to the fee: one caused by another field fails here instead of passing
        // as BadFee.
        EXPECT_EQ(v, TraineeVerdict::BadFee);
        return Verdict{QStringLiteral("BadFee")};
    });
}

// 健身卡设置's 价格 may stay blank; the card kind takes the same amount.
TEST_F(ClubAmounts, CardKindPriceIsReadExactlyOrRefused) {
    const QString bad = cardKindMessage(CardKindVerdict::BadPrice);
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(bad, {});
    verdicts["empty"] = verdicts["blanks"] = {{}, QStringLiteral("null")};
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        CardKind k;
        // Pads the number to two digits: 3 gives "03", 12 gives "12".
        k.bh = QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'));
        k.cardname = QStringLiteral("月卡%1").arg(n);
        k.zk = "0.9";
        k.je = text;
        const CardKindVerdict v = saveCardKind(db(), k);
        if (v != CardKindVerdict::Saved) {
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_card WHERE cardname = :c",
                                  {{"c", k.cardname}})
                          .toInt(),
                      0);
            return Verdict{cardKindMessage(v)};
        }
        const QString price = stored("SELECT je FROM cardsportsetup WHERE bh = :b", {{"b", k.bh}});
        // One save writes two tables, so a blank price must be null in both.
        EXPECT_EQ(stored("SELECT cardmoney FROM tbl_card WHERE cardname = :c", {{"c", k.cardname}}),
                  price);
        return Verdict{{}, price};
    });
}

} // namespace
