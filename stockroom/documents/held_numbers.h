// The document numbers a workstation took and has not saved yet, kept in the database so that a run
// that ended leaves none behind.
#pragma once
#include <QString>

#include <functional>

#include "common/db/db.h"

namespace stockroom {

// A number a workstation took for a document of a kind (kept under the kind's
// counter row) and that no header carries yet.
struct HeldNumber {
    QString number; // empty: none
    QString source; // what a return is entered against; empty for other kinds
    QString header; // the header fields' texts kept with it (setHeldHeader)
};

// Takes the counter's number for a new document of the kind and keeps it as
// the workstation's, held by the run `run`, in one unit of work (joining an
// open one): a number is never taken without being kept. "0" (nothing taken,
// nothing kept) when the counter gives none. Throws db::DbError.
QString takeHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& run,
                       const QString& source = {});

// The number of the workstation's document of the kind that a run which
// ended left (the program was closed or killed while a window held it): of
// the numbers kept for the workstation that no header carries and whose run
// is not `run` and not live (isLive says, by the run's token), the first with
// lines, else the first without. The loose receipt and the order receipt
// share their counter row, each taking back only a number whose lines it
// entered (an order receipt's keeps its order as its source) or one without
// lines. It becomes `run`'s by a checked update, so that of two copies
// looking at once only one gets it. Numbers a header carries are let go on
// the way; numbers of live runs (another copy's open document) are left as
// they are. None when there is none. Throws db::DbError.
HeldNumber resumeHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& run,
                            const std::function<bool(const QString& run)>& isLive);

// The source of a kept number, when the return is entered against another.
void setHeldSource(db::Db& db, int kind, const QString& workstation, const QString& number,
                   const QString& source);
// Once no line stands under a kept number, what its lines were copied from
// (an order, a return's source) is no longer its own: lines entered under the
// number afterwards are a document of their own, never that source's.
void forgetSourceOfEmptyNumber(db::Db& db, int kind, const QString& number);
// The texts of the document's header fields, kept with the number.
void setHeldHeader(db::Db& db, int kind, const QString& workstation, const QString& number,
                   const QString& header);
// Whether the workstation keeps the number for a document of the kind (not yet saved).
bool numberHeld(db::Db& db, int kind, const QString& workstation, const QString& number);
// Lets a kept number go: its document was saved, or given up.
void releaseHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& number);
// Inside the unit that writes the header of document `number`: the number is
// held by no workstation from then on, so that the document, once deleted,
// never comes back as an open one.
void releaseSavedNumber(db::Db& db, int kind, const QString& number);

} // namespace stockroom
