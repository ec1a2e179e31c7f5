// The writes of the record dialogs: the edit window's save with its rename
// check, the slimming modify upsert, the after-slimming values and the
// replacement of visit photos.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <utility>

#include "common/db/db.h"

namespace records {

// The record edit window's values: the course columns it shows or carries and
// the slotValues of the opening kind (column -> text).
struct RecordEdit {
    QString lsid; // the number the record is saved under
    QDate drawdate;
    QString memname, serverid, servername, servertime, exectime, zs;
    QString empno, empname, drawmoney; // carried, not shown
    QVariantMap slotValues;
};

enum class EditVerdict {
    Saved,
    NumberUsed,       // the new number belongs to another record
    NumberReferenced, // visits, follow-ups or bill lines refer to the old number
    BadCount,         // a visit count that is no whole number of 0 or more
    ExecutedAboveIncluded,
    BadMoney, // a commission that is no amount
    Gone,     // no course row under the old number any more
};
QString editMessage(EditVerdict v);

// Rewrites the course row and the record file of the record curlsid, in one
// transaction: the course columns, the slotValues (a missing record file is
// made), and the number when it changes. A change of number is refused while
// a visit, a follow-up or a bill line refers to the old number (checked
// inside the save). An empty commission is stored as 0. Throws db::DbError
// for other refusals, with nothing written.
EditVerdict saveRecordEdit(db::Db& db, const QString& curlsid, const RecordEdit& e);

// The slimming modify window's values: the course panel and the 29 slotValues.
struct SlimModify {
    QString lsid;
    QDate drawdate;
    QString memname, memno, serverid, servername, servercode, servertime, exectime, zs, warn;
    QVariantMap slotValues; // column -> text
};
enum class ModifyVerdict { Saved, BadCount };
// Writes the record file (made when missing) and the course row (made when
// missing, with ynvolid "是"; an existing one keeps its ynvolid) in one
// transaction. Throws db::DbError with nothing written.
ModifyVerdict saveSlimModify(db::Db& db, const SlimModify& m);

// The after-slimming values of a record (column -> text; empty when none).
QVariantMap loadAfterSlim(db::Db& db, const QString& cardid);
// Replaces the record's after-slimming row. Throws db::DbError.
void saveAfterSlim(db::Db& db, const QString& cardid, const QVariantMap& values);

// Sets photoplace of each visit (by its id in tbl_resultchange) in one
// transaction; throws db::DbError (nothing written) when a visit is gone.
void replacePhotos(db::Db& db, const QList<std::pair<qint64, QString>>& photos);

} // namespace records
