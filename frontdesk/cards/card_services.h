// The card services: recharge and its commission, refund, reissue, password change and card
// transfer.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "common/base/money.h"
#include "frontdesk/cards/card_rules.h"

namespace db {
class Db;
}

// The card services: each write runs as one unit of work, and each write that
// needs a checked card runs the window's checks again on the locked row first,
// so a check of one card never lets another card (or a card changed since)
// through.
namespace cards {

// Runs the checks of `use` again inside the open unit on the card's locked
// row: the card the accepted check found must still exist under that number,
// must not be stopped, must still carry the password that was accepted and
// (recharge) still belong to memno. Accepted, NotFound, Stopped,
// WrongPassword or OtherMember. Needs an open transaction.
Verdict recheckLocked(db::Db& db, CardUse use, const CardCheck& accepted, const QString& memno,
                      QVariantMap* row = nullptr);

// ---- recharge commission

// The recharge commission rule of a kind: the in-force (prokind "是")
// tbl_brand row of that kind with the lowest id. kind is "提成率", "金额" or
// "无" (no row, or a flag that is neither of the two).
struct CommissionRule {
    QString kind;
    double rate = 0;
    Money amount;
};
CommissionRule readCommissionRule(db::Db& db, const QString& cardname);
// The commission of a recharge of fillmoney under the rule: the rate times
// the amount (to four places), the fixed amount, or 0.
Money commissionFor(const CommissionRule& rule, const Money& fillmoney);
// The text the commission field shows for the amount field's text (an empty
// or unreadable amount counts as 0).
QString commissionText(const CommissionRule& rule, const QString& fillmoneyText);

// ---- recharge

struct RechargeRequest {
    CardCheck check; // the window's accepted check of this card
    QString lsid, memno, memname, memcode, cardid, password, cardname;
    QString getmoney, fillmoney; // as typed
    QString mrsname, operno, opername;
    QDate filldate;
    QString mrsno; // the number of the employee picked for mrsname; empty when typed
};

enum class RechargeVerdict {
    Saved,
    Empty,      // a required field is empty
    NotChecked, // no accepted check of this very card and member
    CardRefused,
    BadFill, // 充卡金额 is no amount above 0
    BadGet,  // 收取金额 is no amount of 0 or more
    KindMissing,
    AboveLimit,
    BelowLimit,
    NumberUsed,   // the recharge number is on a saved recharge already
    FillTooLarge, // 充卡金额 is a number beyond the amounts money holds
};

struct RechargeResult {
    RechargeVerdict verdict = RechargeVerdict::Empty;
    Verdict card = Verdict::Accepted; // with CardRefused
    QVariantMap row;                  // the tbl_fillcard row written
    // Saved before: the recharge stood already, saved by a save whose answer was lost on the
    // way; nothing was written now (row: the recharge as it stands).
    bool savedBefore = false;
};

// Checks the fields, then in one unit of work: the card checks again on the
// locked row, the kind's bounds, the balance raised by a checked update and
// the tbl_fillcard row with the commission worked out from the amount
// credited; a number already used (the key refuses it) rolls everything
// back. The number was reserved when it was taken. Any refusal writes
// nothing; a number on this very recharge (same card, amounts, day and
// operator) is the save before, whose answer was lost: Saved, savedBefore.
// Throws db::DbError (nothing written; OutcomeUnknown: it may have been saved).
RechargeResult saveRecharge(db::Db& db, const RechargeRequest& req);
QString rechargeMessage(const RechargeResult& r);

enum class DeleteRechargeVerdict { Deleted, Gone, NotCovered, Refunded };
struct DeleteRechargeResult {
    DeleteRechargeVerdict verdict = DeleteRechargeVerdict::Gone;
    bool balanceLowered = false; // false when no card matched
};
// Deletes the recharge and, in the same unit, takes its amount off the card
// of its card number, whoever holds it now, when the balance still covers it.
// No such card: the row goes and no balance changes. A refunded card is
// refused: its balance was paid out. Throws db::DbError.
DeleteRechargeResult deleteRecharge(db::Db& db, const QString& lsid);
QString deleteRechargeMessage(DeleteRechargeVerdict v);

// ---- refund

// FiguresMoved: a money figure of the card (balance, deposit, sale amount)
// is no longer the one the check read and the window shows.
enum class RefundVerdict { Refunded, CardRefused, FiguresMoved };
struct RefundResult {
    RefundVerdict verdict = RefundVerdict::CardRefused;
    Verdict card = Verdict::Accepted;
    QVariantMap now; // FiguresMoved: the card's row as it stands, to be shown
};
// One unit: the card checks again on the locked row, its figures compared
// with those of the check (what the window showed and the drawer pays back),
// the row copied into tbl_backcard (the password as its hash) and the card
// stopped by a checked update. A refusal writes nothing. Throws db::DbError.
RefundResult refundCard(db::Db& db, const CardCheck& check, const QString& operno,
                        const QString& opername, const QDate& today);
// The word of a refund refused (empty for Refunded): the card check's, or
// which figure moved since `shown`.
QString refundMessage(const CardCheck& shown, const RefundResult& r);
// Deletes the refund row of a card (the card stays stopped, and may then be
// enabled again). False when there was none. Only the administrator may:
// the window asks isAdministrator first. Throws db::DbError.
bool deleteRefund(db::Db& db, const QString& cardid);

// 启用: enables the card, in one unit on its locked row, unless it has a
// refund row. Throws db::DbError.
enum class EnableVerdict { Enabled, Refunded, Gone };
EnableVerdict enableCard(db::Db& db, const QString& cardid);
// True when the card has a refund row: such a card is not enabled again.
bool isRefunded(db::Db& db, const QString& cardid);
// "此卡已退卡,不能再启用!"
QString refundedMessage();

// ---- reissue

// The columns that carry a card's number outside tbl_cardgrant, each with the
// rows it applies to; a reissue moves every one of them to the new number.
struct CardNumberColumn {
    const char* table;
    const char* column;
    const char* condition; // extra fixed condition, "" for every row
};
const QList<CardNumberColumn>& cardNumberColumns();
// Moves the card row and every column of cardNumberColumns() from one number
// to the other; false when no card had the old number. Needs an open
// transaction; the caller checks the numbers first.
bool moveCardNumber(db::Db& db, const QString& from, const QString& to);

enum class ReissueVerdict { Reissued, Empty, TooLong, Taken, CardRefused };
struct ReissueResult {
    ReissueVerdict verdict = ReissueVerdict::Empty;
    Verdict card = Verdict::Accepted;
};
// Gives the checked card the new number and moves every column of
// cardNumberColumns() with it, as one unit. An empty, too long or issued new
// number changes nothing. Throws db::DbError.
ReissueResult reissueCard(db::Db& db, const CardCheck& check, const QString& newCardid);
QString reissueMessage(ReissueVerdict v);

// ---- password

enum class PasswordVerdict { Set, Empty, NotFound, Mismatch, OldWrong };
// Sets the card's password to the hash of the trimmed new password; the
// card's validity is not examined. With oldPassword given, the old one must
// match the stored hash. Throws db::DbError.
PasswordVerdict setCardPassword(db::Db& db, const QString& cardid, const QString& newPassword,
                                const QString& confirm,
                                const std::optional<QString>& oldPassword = std::nullopt);
QString passwordMessage(PasswordVerdict v);

// ---- card transfer

struct TransferHolder {
    QString memno, memcode, memname;
};
struct TransferRequest {
    QString memcode;            // 会员代号 of the window
    QString cardid;             // the card picked from the list
    QString newCardname;        // 现卡名称
    TransferHolder shownHolder; // the card's holder as the window showed it at the pick
    QString shownCardname;      // 原卡名称 as shown at the pick
    Money pickedBalance;        // the balance shown when the card was picked
    QString balanceText;        // 卡中余额 as typed
    QString typedHolder;        // 现会员姓名 as typed
    std::optional<TransferHolder> pickedHolder; // the member picked for it
    QString operno, opername;
    QDateTime now;
};
enum class TransferVerdict {
    Transferred,
    Empty,       // member code or new kind empty
    NoCard,      // no card picked, or it is gone: nothing changes
    KindMissing, // the new kind is not a card kind
    BadBalance,  // not money of 0 or more
    HolderNotPicked,
    Changed,  // the holder, the kind or the balance moved since the card was picked
    Refunded, // the card was refunded (退卡): it is no one's to move
};
// One unit: the card's locked row compared with what the window showed at the
// pick (holder, kind and balance), then its kind, holder (memno, memcode,
// memname together) and balance by a checked update, and a tbl_cardtransfer
// row. Changed writes nothing and gives the card's row as it stands in *now,
// for the window to show. Throws db::DbError.
TransferVerdict transferCard(db::Db& db, const TransferRequest& req, QVariantMap* now = nullptr);
QString transferMessage(TransferVerdict v);
// The word of Changed: which of holder, kind and balance moved from what req
// showed to the card as it stands.
QString transferChangedMessage(const TransferRequest& req, const QVariantMap& now);

} // namespace cards
