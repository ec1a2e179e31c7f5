// The sale of a new member card on the billing window.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"
#include "frontdesk/billing/on_account.h"

// The sale of a new member card on the billing window: the issued card, a
// one-line bill (header, "售卡" line, commission row) and both counters
// stepped, in one transaction.
namespace billing {

struct CardSaleRequest {
    QString memno, memname, memcode;
    QString cardname, cardid, password;
    QDate voldate;
    Money surmoney;  // starting balance
    Money cardmoney; // face value of the card kind
    Money sellmoney; // what the member pays
    Money cardyj;    // deposit
    Money limdown;   // lower balance limit of the kind
    QString sellnameno, sellname;
    QString operno, opername;
    QString mrormf; // "美容" / "美发"
    QString shopcode;
    QDateTime now;
    // The part of the sale put on account, held by the window until the sale:
    // written in the sale's unit under the card number.
    std::optional<Entry> item;
};

enum class CardSaleVerdict {
    Sold,
    CardIssued,
    NumberMissing,
    NumberDoubled,
    ItemAboveSale, // the part put on account is more than the sale amount
};

struct CardSaleResult {
    CardSaleVerdict verdict = CardSaleVerdict::Sold;
    QString saleid, lsid;
};

// The card sale draws its numbers from the "kd" and "ls" counters itself:
// shop code + "KD" / "LS" + now as yyyyMMddhhmmss + the counter. Throws
// db::DbError (nothing written).
CardSaleResult sellCard(db::Db& db, const CardSaleRequest& req);
// "此卡已发放完毕!", the numbering messages and "挂帐金额不能大于售卡金额".
QString cardSaleMessage(CardSaleVerdict v);

// The expiry 售卡 proposes for a card of the kind: a fitness kind sold by the
// month runs its months from today, every other kind a year. Throws
// db::DbError.
QDate proposedExpiry(db::Db& db, const QString& cardname, const QDate& today);

} // namespace billing
