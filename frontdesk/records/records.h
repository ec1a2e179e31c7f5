// The treatment record core: registering a record's two rows and writing the rows of
// view_clearskin.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace db {
class DataSet;
}

// The treatment record core. A record is a course row (tbl_empdraw, key lsid)
// and a record-file row (tbl_clearskin, key cardid) under one typed number;
// the lists read both through view_clearskin and write through the writer
// below, which maps each column onto the table owning it.
namespace records {

// One registration: the course row's columns and the record file's slots.
struct Registration {
    QString lsid; // the record number, typed
    QDate drawdate;
    QString prokind, mrormf;
    QString memno, memname, memcode;
    QString serverid, servername, servercode;
    QString servertime, exectime; // visits included / executed, as typed
    QString zs, warn;
    QString empno, empname, drawmoney; // the credited employee (photon records); empty otherwise
    QVariantMap file;                  // tbl_clearskin slots (skinkind, llitem, ..., hhh)
};

enum class RegisterVerdict {
    Saved,
    NumberUsed,
    BadCount,
    ExecutedAboveIncluded,
    BadMoney,
    NumberReferenced, // visits, follow-ups, after-slimming values or bill lines of a deleted
                      // record carry the number
};

// True while a visit, a follow-up, the after-slimming values or a bill line
// carries the record number.
bool numberReferenced(db::Db& db, const QString& lsid);

// Takes the record's course row for the rest of the caller's transaction
// before a row of its history (a follow-up) is written under its number: a
// rename or a delete of the record waits until that row has committed, and
// then sees it. Throws db::DbError with recordGoneText() when no record has
// the number (deleted, or renamed since the caller's list was read).
void holdRecord(db::Db& db, const QString& lsid);
// "此档案已被删除或修改了档案编号,请刷新后重试!"
QString recordGoneText();

// Writes the course row and the record-file row in one transaction, or
// neither. A number already used gives NumberUsed; counts that are no whole
// numbers of 0 or more, or executed above included, write nothing; so does a
// number that a deleted record's history still carries. Any other
// refusal (a text too long for its column, a lost connection) is thrown as
// db::DbError with nothing written.
RegisterVerdict registerRecord(db::Db& db, const Registration& r);
// "信息重复,系统将自动清除此记录,请重新输入!" and the count messages.
QString registerMessage(RegisterVerdict v);

// The write path of view_clearskin, for the row of the view (its lsid):
// course columns (and expr1, the gift mark) go to tbl_empdraw, slots to
// tbl_clearskin (a record without a file row gets one). One transaction;
// throws db::DbError (nothing written), also for a column of neither table
// and for a course row that is gone.
void editViewRow(db::Db& db, const QVariantMap& row, const QVariantMap& values);
// Deletes both rows of the record (and its after-slimming values) in one transaction; throws
// db::DbError when the course row is gone (nothing deleted).
void removeViewRow(db::Db& db, const QVariantMap& row);
// Makes the set's edit and remove go through the two functions above.
void installViewWriter(db::DataSet& ds);

// A visit count as typed: a whole number of 0 or more, or -1.
int visitCountOf(const QString& text);

} // namespace records
