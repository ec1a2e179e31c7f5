// Cash vouchers: the kinds, the vouchers members hold, what a use covers, and the draw at the
// bill's save.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

// Cash vouchers (代金券). A kind (tbl_daijin) is "一次性券" (a count of
// vouchers, each used whole) or "减额券" (a value drawn down). Members hold
// rows of tbl_daijinf, one per member and code, valid through d_date.
namespace billing {

inline const QString kOneTime = QStringLiteral("一次性券");
inline const QString kReducing = QStringLiteral("减额券");

// ---- what a use covers (a pure rule)

enum class UseVerdict { Used, UnknownKind, TooMany, NoCount, NothingLeft, NothingDue };

struct VoucherHeld {
    QString kind; // kOneTime or kReducing
    Money value;  // d_money: the face value of one voucher, or what is left of a reducing one
    int num = 0;  // vouchers held (one-time)
};

struct VoucherUse {
    UseVerdict verdict = UseVerdict::UnknownKind;
    int taken = 0;    // vouchers used (a reducing voucher counts 1)
    Money covered;    // the part of the due amount they pay
    Money due;        // what is left to pay
    Money valueAfter; // a reducing voucher's value afterwards
    int numAfter = 0; // one-time vouchers held afterwards
};

// A reducing voucher covers min(value, due) and is lowered by that; of
// one-time vouchers at most as many as the due amount needs are taken, each
// used whole. No value is lost and nothing goes below zero. A count above
// the vouchers held is refused.
VoucherUse useVouchers(const VoucherHeld& held, int count, const Money& due);

// "您要使用的代金券已经超过你现有的代金券，请核对！" and the others.
QString useMessage(UseVerdict v);

// ---- a use noted by the billing window, drawn by the bill's save

struct VoucherDraw {
    QString memno, memname, d_no, d_kind;
    Money d_money; // the value of one voucher when picked
    int num = 0;   // vouchers taken
    Money covered; // the amount they pay
    QString proname;
    QDate saledate;
    QString lsid; // the cash line the use pays towards
};

// Draws the vouchers by checked updates (still held, still valid on
// `today`) and appends their tbl_daijinm rows. False when a voucher was used
// up or ran out of date meanwhile: the caller rolls the unit back. Needs an
// open transaction.
bool drawVouchers(db::Db& db, const QString& saleid, const QList<VoucherDraw>& draws,
                  const QDate& today);

// The client's vouchers valid on today (d_date on or after it) whose code
// begins with code: by member number, or by name only without one.
void loadUsableVouchers(db::DataSet* ds, const QString& memno, const QString& memname,
                        const QString& code, const QDate& today);

// ---- kinds and issue

// BadValue: an amount of 0; Malformed: no amount read exactly (a slip, a
// sign, a third decimal).
enum class KindVerdict { Added, Empty, BadValue, Duplicate, Malformed };
// Adds a kind: code, name, type and a value that reads as money above 0.
KindVerdict addVoucherKind(db::Db& db, const QString& d_no, const QString& d_name,
                           const QString& d_kind, const QString& value, const QDate& lastDay);
QString kindMessage(KindVerdict v);

enum class IssueVerdict {
    Issued,
    Empty,
    UnknownCode,
    Expired,
    NoMember,
    BadCount,
    Duplicate,
    ReducingCount // a reducing voucher is one value: issued one at a time
};
struct IssueRequest {
    QString memno, memname, memcode;
    QString d_no;
    QString count;
    QDate today;
};
// Issues vouchers of the typed code to one member: type, name, value and
// date come from the kind's row, and the kind must be valid on today.
IssueVerdict issueVouchers(db::Db& db, const IssueRequest& r);
QString issueMessage(IssueVerdict v);

} // namespace billing
