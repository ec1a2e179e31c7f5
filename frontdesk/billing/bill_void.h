// The void of a saved bill line: the line's value back to its card or in cash, its course visits
// and stock undone.
#pragma once
#include <QDateTime>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

// The void of a saved bill line. A saved bill is never deleted: its lines
// are marked voided one by one, and the header once none is left.
namespace billing {

// The saved, not voided lines of bills, narrowed by each filter that is not
// empty: bill number, employee one's number, item code (all trimmed).
void loadOpenLines(db::DataSet* ds, const QString& saleid, const QString& mrsno,
                   const QString& procode);

enum class VoidMode { Cash, Card };

enum class VoidVerdict {
    Voided,
    NotCardPaid,    // card mode, a cash line
    CardPaidInCash, // cash mode, a card-paid line
    CardSale,       // a card sale is undone by the card refund
    CardMissing,
    CardStopped,
    CardExpired,
    CourseDoubled,
    LineGone, // voided (or never saved) meanwhile: nothing written
};

struct VoidResult {
    VoidVerdict verdict = VoidVerdict::LineGone;
    Money back;             // handed back, to the cent: the card's credit, or the cash paid
    Money settled;          // cash mode: the line's open on-account items, now settled
    QString saleid;         // the bill of the line
    bool billEmpty = false; // no line of the whole bill is left: the header is voided
};

// Voids one saved line as one unit of work: the course step, the line's
// kind-24 stock rows, the card credit (card mode) or the settling of its open
// on-account items (cash mode, which hands back the line's worth less those
// items and its voucher cover), the line marked by a checked update and the
// header when no line of the bill is left. Any
// refusal or failure writes nothing. Throws db::DbError (nothing written).
VoidResult voidLine(db::Db& db, const QString& lsid, VoidMode mode, const QDateTime& now);

// The refusal a line's kind and payment give in a mode (CardSale,
// NotCardPaid, CardPaidInCash), Voided when there is none: the window asks
// it before its question, the void again under the line's lock.
VoidVerdict modeRefusal(const QVariantMap& line, VoidMode mode);

// Voids the header of a bill none of whose lines is left open; true when
// the bill has no open line (whether or not a header was changed).
bool voidEmptyBill(db::Db& db, const QString& saleid);

// Lowers the visits counted on course lcid by n with a checked update; a
// course without a count or not found is passed over. False when the
// course number is held by two or more rows. Needs an open transaction.
bool lowerCourseVisits(db::Db& db, const QString& lcid, int n);

// The message of a refusal (empty for Voided).
QString voidMessage(VoidVerdict v);

} // namespace billing
