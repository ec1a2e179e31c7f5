// The rules by which the card windows and billing accept an issued card, the commission flag of a
// card kind, and the moves of a card's balance.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"

namespace db {
class Db;
}

// The rules by which the card windows and billing accept an issued card, the
// commission flag of a card kind, and the moves of a card's balance.
namespace cards {

// The windows that take a card, each with its own checks.
enum class CardUse { Billing, Recharge, Refund, Reissue, PasswordChange };

enum class Verdict {
    Accepted,
    NoPassword,    // billing: nothing typed in the password field
    NotFound,      // no card of that number (billing: no valid card)
    Stopped,       // ynvolid "否"
    WrongPassword, // the trimmed input does not match the stored hash
    NoMember,      // recharge: no member chosen
    OtherMember,   // recharge: the card belongs to another member
    BelowMinimum,  // billing: surmoney below limdown
    Expired,       // billing: voldate before now
};

struct CardRequest {
    QString cardid;
    QString password;
    QString memno; // the member chosen in the window (recharge)
    QDateTime now; // the program's clock (billing)
};

struct CardCheck {
    Verdict verdict = Verdict::NotFound;
    QVariantMap card; // the card's tbl_cardgrant row once found
    bool accepted() const { return verdict == Verdict::Accepted; }
};

// Looks the card up by its trimmed number and runs the checks of that window
// in the order the window shows them. Throws db::DbError.
CardCheck checkCard(db::Db& db, CardUse use, const CardRequest& req);
// The message the window shows for a refusal (empty for Accepted).
QString verdictMessage(CardUse use, Verdict v);
// The card windows' word for a stopped card (a refunded one is stopped too).
QString stoppedCardMessage();

// The amount a recharge may add: within the kind's limdown ... limup, both
// included.
enum class AmountVerdict { Accepted, KindMissing, AboveLimit, BelowLimit };
AmountVerdict checkRechargeAmount(db::Db& db, const QString& cardname, const Money& fillmoney);
QString amountMessage(AmountVerdict v);

// A commission value above 1 is a fixed amount ("金额"); 1 and below a rate
// ("提成率").
QString commissionFlag(double value);

// Balance moves, each one checked UPDATE (safe with two workstations).
// Lowers the balance by amount when it holds at least that much; false when
// the card is missing, stopped or short.
bool spend(db::Db& db, const QString& cardid, const Money& amount);
// Raises the balance of a card (a recharge, a voided bill line); false when
// the card is missing.
bool credit(db::Db& db, const QString& cardid, const Money& amount);
// Takes a deleted recharge back off the member's card (the balance may fall
// below zero when the money was spent); false when no such card.
bool withdrawRecharge(db::Db& db, const QString& cardid, const QString& memno, const Money& amount);

// True when the card's voldate (taken as the start of that day) lies before
// now, or is no date: the expiry billing and the bill void apply.
bool cardExpired(const QVariantMap& card, const QDateTime& now);

// Stops ("否") or enables ("是") an issued card; false when no such card.
bool setCardValid(db::Db& db, const QString& cardid, bool valid);

// The member an issued card belongs to: memno, memname and memcode, trimmed;
// empty when the card or its member is not there.
QVariantMap cardMember(db::Db& db, const QString& cardid);

// A column of a card row as text, blanks trimmed.
QString rowText(const QVariantMap& row, const char* col);

} // namespace cards
