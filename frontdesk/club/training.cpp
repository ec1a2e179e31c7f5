// Training items and members' training plans: add, list, look up and delete.
#include "frontdesk/club/training.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::club {
namespace {

// Stores training items in tbl_xlxm and members' training plans in tbl_xljh. An add refuses a
// blank key field, copies the known columns through trimmed and hands the row to the shared
// insert, which turns a duplicate into a verdict. A plan row holds its own copy of the item's name
// and load values and no item number.
QString trainingDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Every value trimmed, only the columns named (fixed text, never input).
QVariantMap trimmed(const QVariantMap& in, const QStringList& columns) {
    QVariantMap out;
    // A column missing from the input still gets an entry, as an empty string, so the row has the
    // same set of columns whatever the caller filled in.
    for (const QString& c : columns)
        out.insert(c, in.value(c).toString().trimmed());
    return out;
}

TrainingVerdict insert(db::Db& db, const QString& table, const QVariantMap& row) {
    try {
        db::unitOfWork(db, [&] { db.insert(table, row); });
    } catch (const db::DbError& e) {
        // Just the duplicate becomes a verdict; other database errors are thrown on to the caller.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return TrainingVerdict::Duplicate;
        throw;
    }
    return TrainingVerdict::Saved;
}

} // namespace

// Built once and handed out by reference. Both add functions use it, but the SELECT lists below
// spell the names out, so a new column must be added there as well.
const QStringList& trainingLoadColumns() {
    static const QStringList c{"lxts", "cxsj", "nd", "sd", "jl", "hm", "zl", "zs", "cs"};
    return c;
}

TrainingVerdict addTrainingItem(db::Db& db, const QVariantMap& item) {
    if (item.value("bh").toString().trimmed().isEmpty())
        return TrainingVerdict::Empty;
    return insert(db, QStringLiteral("tbl_xlxm"),
                  trimmed(item, QStringList{"bh", "mc", "xldm"} + trainingLoadColumns()));
}

// The number is compared untrimmed, so pass it as stored; false means no row was deleted.
bool deleteTrainingItem(db::Db& db, const QString& bh) {
    return db::unitOfWork(db, [&] {
        return db.execAffected(QStringLiteral("DELETE FROM tbl_xlxm WHERE bh = :b"), {{"b", bh}}) ==
               1;
    });
}

QList<QVariantMap> trainingItems(db::Db& db, const QString& prefix, bool byCode) {
    // The column name is picked from two literals and the typed text is bound, so input does not
    // become part of the SQL. With "12" both "12" and "120" match. The order is by bh even when
    // xldm is searched.
    return db.select(
        QStringLiteral("SELECT bh, mc, xldm, lxts, cxsj, nd, sd, jl, hm, zl, zs, cs FROM "
                       "tbl_xlxm WHERE ") +
            (byCode ? QStringLiteral("xldm") : QStringLiteral("bh")) + QStringLiteral(" LIKE :p") +
            db::kLikeEscape + QStringLiteral(" ORDER BY bh"),
        {{"p", db::likePrefix(prefix.trimmed())}});
}

TrainingVerdict addTrainingPlan(db::Db& db, const TrainingPlan& p) {
    if (p.values.value("memcode").toString().trimmed().isEmpty())
        return TrainingVerdict::Empty;
    QVariantMap row = trimmed(p.values, QStringList{"memcode", "cardid", "memno", "memname", "mc"} +
                                            trainingLoadColumns());
    // The dates come from the plan's own members; entries under these names in p.values were
    // already dropped by trimmed.
    row.insert("zjhsj", trainingDate(p.made));
    row.insert("xlkssj", trainingDate(p.start));
    row.insert("jssj", trainingDate(p.end));
    return insert(db, QStringLiteral("tbl_xljh"), row);
}

bool deleteTrainingPlan(db::Db& db, qint64 id) {
    return db::unitOfWork(db, [&] {
        return db.execAffected(QStringLiteral("DELETE FROM tbl_xljh WHERE id = :id"),
                               {{"id", id}}) == 1;
    });
}

// Matches by beginning: "10" also brings the plans of "100" and "1012", so a caller wanting one
// member must compare memcode itself.
QList<QVariantMap> trainingPlans(db::Db& db, const QString& memcode) {
    return db.select(
        QStringLiteral("SELECT id, memcode, cardid, memno, memname, mc, lxts, cxsj, nd, "
                       "sd, jl, hm, zl, zs, cs, zjhsj, xlkssj, jssj FROM tbl_xljh WHERE "
                       "memcode LIKE :p") +
            db::kLikeEscape + QStringLiteral(" ORDER BY id"),
        {{"p", db::likePrefix(memcode.trimmed())}});
}

} // namespace frontdesk::club
