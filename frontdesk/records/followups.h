// The follow-ups of the records: hair-care service entries (tbl_mfz) and the
// numbered slimming follow-ups (tbl_follow).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "common/db/db.h"

namespace records {

// One hair-care follow-up entry; the texts as typed.
struct MfzEntry {
    QString lsid; // the hair-care record
    QDate comdate;
    QTime comtime;
    QString servername, name, jieguo, empname, empno, pinp, money, zuiz, memname, memcode;
};
enum class MfzVerdict { Saved, BadMoney };
// Writes the entry (trimmed) while it holds the record (holdRecord); an
// amount that is no number writes nothing. Throws db::DbError, with
// recordGoneText() when the record is gone.
MfzVerdict addMfz(db::Db& db, const MfzEntry& e);
// "键入信息非法,请核对！"
QString badEntryText();

// One slimming follow-up; the texts as typed.
struct FollowEntry {
    QString cardid; // the slimming record
    QDate followdate;
    QString beginweight, endweight, followweight, strongplan, food, fat, empno, empname;
};
struct FollowAdded {
    bool numbered = false; // false: the "gz" counter row is missing or doubled
    bool doubled = false;
    QString lsid; // the number the follow-up took
};
// Takes the next "gz" number, writes the follow-up under it and steps the
// counter, in one transaction that holds the record (holdRecord): a refused
// add steps nothing. Throws db::DbError, with recordGoneText() when the
// record is gone.
FollowAdded addFollow(db::Db& db, const QString& shopcode, const QDateTime& now,
                      const FollowEntry& e);

} // namespace records
