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

// The figures of a course row that the till and the course window change:
// visits included and executed, the credited employee and the commission,
// as stored (a NULL stays an empty QVariant). An edit window reads them when
// it opens and writes them back only while they still hold.
struct CourseFigures {
    bool found = false; // the course row existed when read
    QVariant servertime, exectime, empno, empname, drawmoney;
};
CourseFigures readCourseFigures(db::Db& db, const QString& lsid);

// The record edit window's values: the course columns it shows or carries and
// the slotValues of the opening kind (column -> text).
struct RecordEdit {
    QString lsid; // the number the record is saved under
    QDate drawdate;
    QString memname, serverid, servername, servertime, exectime, zs;
    QString empno, empname, drawmoney; // carried, not shown
    QVariantMap slotValues;
    CourseFigures read; // the course figures as the window read them
};
// The figures a saved edit left in the course row: what the next save of the
// same opening checks against.
CourseFigures writtenFigures(const RecordEdit& e);

enum class EditVerdict {
    Saved,
    NumberUsed,       // the new number belongs to another record
    NumberReferenced, // visits, follow-ups, after-slimming values or bill lines refer to the old
                      // number
    BadCount,         // a visit count that is no whole number of 0 or more
    ExecutedAboveIncluded,
    BadMoney,         // a commission that is no amount
    Gone,             // no course row under the old number any more
    Changed,          // a course figure changed since the window read it
    TargetReferenced, // visits, follow-ups, after-slimming values or bill lines carry the new
                      // number
};
QString editMessage(EditVerdict v);

// Rewrites the course row and the record file of the record curlsid, in one
// transaction: the course columns, the slotValues (a missing record file is
// made), and the number when it changes. The course row is taken by a
// checked update that needs e.read's figures unchanged; only then are the
// references of a rename looked at, so a visit that commits meanwhile is
// seen. A change of number is refused while a visit, a follow-up, the
// after-slimming values or a bill line refers to the old number, and a new
// number that such rows carry is refused too. An empty commission is stored as 0. Throws
// db::DbError for other refusals, with nothing written.
EditVerdict saveRecordEdit(db::Db& db, const QString& curlsid, const RecordEdit& e);

// The slimming modify window's values: the course panel and the 29 slotValues.
struct SlimModify {
    QString lsid;
    QDate drawdate;
    QString memname, memno, serverid, servername, servercode, servertime, exectime, zs, warn;
    QVariantMap slotValues; // column -> text
    CourseFigures read;     // the counts as the window read them
};
enum class ModifyVerdict { Saved, BadCount, ExecutedAboveIncluded, Changed, Gone };
// The refusal's text; empty for Saved and BadCount (the window's "修改失败").
QString modifyMessage(ModifyVerdict v);
// Writes the record file (made when missing) and the course row in one
// transaction; the course row keeps its ynvolid. The counts are written only
// while m.read's counts still hold; a course row deleted meanwhile is not
// made again. Throws db::DbError with nothing written.
ModifyVerdict saveSlimModify(db::Db& db, const SlimModify& m);

// The after-slimming values of a record (column -> text; empty when none).
QVariantMap loadAfterSlim(db::Db& db, const QString& cardid);
// Replaces the record's after-slimming row while it holds the record
// (holdRecord). Throws db::DbError, with recordGoneText() when no record has
// the number any more; nothing is written then.
void saveAfterSlim(db::Db& db, const QString& cardid, const QVariantMap& values);

// Sets photoplace of each visit (by its id in tbl_resultchange) in one
// transaction; throws db::DbError (nothing written) when a visit is gone.
void replacePhotos(db::Db& db, const QList<std::pair<qint64, QString>>& photos);

} // namespace records
