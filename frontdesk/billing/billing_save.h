// The save of a bill.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/typed_total.h"
#include "frontdesk/billing/vouchers.h"

// The save of a bill: its unsaved lines become saved, the header is appended
// and the card-paid worth comes off each card, all in one transaction.
namespace billing {

struct SaveRequest {
    QString saleid;
    // The lines this window committed to the bill: the save takes these and
    // no other, even if another row carries the same bill number.
    QStringList lsids;
    QString memname;   // the member field
    QString billmemno; // the member chosen with the card or by name; may be empty
    QString cardid;    // "无" without a card
    QString kindword;  // business line of the last item picked
    Money received;    // 实收金额
    // The cashier typed 实收金额: the save carries its difference from the
    // bill's due onto the cash lines (typed_total.h), so that they hold the
    // cash the bill took; a figure they cannot take is refused.
    bool receivedTyped = false;
    QString operno, opername;
    QDate today;
    // Vouchers noted for this bill: drawn by the save, logged in tbl_daijinm.
    QList<VoucherDraw> vouchers;
    // On-account items (挂帐) held for its cash lines, each naming its line
    // in bhno: written by the save, on the bill's day, for the bill's member
    // and in its business line.
    QList<Entry> items;
};

// LinesChanged: a line of the list is no longer an unsaved line of this bill
// (withdrawn or saved elsewhere), or the rows marked were not the rows read.
// VoucherSpent: a voucher noted for the bill was used up meanwhile.
// VoucherNotMembers: a voucher noted for the bill is not held by the bill's
// member (the member picked for it, whom the header names).
// TypedAboveDue / TypedBeyondCash: a typed 实收金额 the cash lines cannot
// take (typedTotalMessage() says why and what to do).
// OtherCard: a line carries a card other than the bill's, or a card-paid
// line is on a bill without a card. NotCardHolder: the bill's card is not
// its member's (the header would name another member than the card pays for).
enum class SaveVerdict {
    Saved,
    CardChanged,
    CardShort,
    NoLines,
    LinesChanged,
    VoucherSpent,
    VoucherNotMembers,
    TypedAboveDue,
    TypedBeyondCash,
    OtherCard,
    NotCardHolder
};

struct SaveResult {
    SaveVerdict verdict = SaveVerdict::NoLines;
    Money cardPaid; // worth of the card-paid lines taken off the cards
    // The balance of the bill's card after the save (none without a card).
    std::optional<Money> balance;
    QList<QVariantMap> lines; // the bill's lines as saved, in line order
    QString memno, memcode;
    // A typed 实收金额: the bill's due and what came off each cash line.
    TypedSplit typed;
    // Saved before: the bill stood already, saved by a save whose answer was lost on the way;
    // nothing was written now (lines, card balance and member as they stand).
    bool savedBefore = false;
};

// Reads the listed lines (unsaved, of this bill), checks the bill's card
// again (still valid, balance covering the card-paid lines) and a typed
// 实收金额, then writes, as one unit of work (a typed figure lowers the cash
// lines' factor in that unit). A balance spent meanwhile by another till is caught by
// the checked update itself; any refusal writes nothing. Balances are written
// to the cent. The bill number was reserved when it was taken: nothing is
// stepped here. A bill whose header stands with the listed lines saved under
// it was saved before (its save's answer was lost): Saved, savedBefore, and
// nothing written. Throws db::DbError (nothing written; OutcomeUnknown naming
// the bill and 开单打印: it may have been saved).
SaveResult saveBill(db::Db& db, const SaveRequest& req);

// "此卡在开单期间曾被硬性修改,请核对!" / "此卡余额不够本次消费,请核对!" /
// "此单明细在开单期间已被修改,请核对!" / "此代金券在开单期间已被使用,请核对!" /
// "此代金券不是本单会员的代金券,请核对!" / "本单已有其他卡的项目,请先删除记录!" /
// "本单会员不是此卡的会员,请核对!"
QString saveMessage(SaveVerdict v);

// Lowers a card's balance by amount (rounded to the cent) when it still holds
// that much, and writes the balance to the cent; false when it does not.
// `left`, when given, receives the balance left.
bool lowerCardBalance(db::Db& db, const QString& cardid, const Money& amount,
                      Money* left = nullptr);

// True when a bill line already carries this number.
bool lineNumberUsed(db::Db& db, const QString& lsid);

} // namespace billing
