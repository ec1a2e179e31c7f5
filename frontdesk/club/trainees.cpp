// Trainee records of the school: the required fields, add, change, the query by entry dates.
#include "frontdesk/club/trainees.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {
namespace {

// Keeps the trainee records in tbl_student, identified by stdid. Adding and changing first run
// complete for the required fields and then values for the column map, so refused input comes back
// as a verdict before the database is touched. The writes run in a unit of work, and the two
// reading functions share this column list.
const QString kTraineeColumns = QStringLiteral(
    "stdid, stdname, stdsex, stdage, stdtime, stdsubject, stdaddress, stdidentify, stdtelphone, "
    "stdmoney, stdphotoplace, stdgo, stdmemotxt, stdxxqz, stdjzqz");

// Required are the number, the name and both signatures; blanks alone count as missing. The
// remaining fields may be empty.
bool complete(const Trainee& t) {
    return !t.stdid.trimmed().isEmpty() && !t.stdname.trimmed().isEmpty() &&
           !t.stdxxqz.trimmed().isEmpty() && !t.stdjzqz.trimmed().isEmpty();
}

// The columns besides the number; the photo path and the remark as typed.
bool values(const Trainee& t, QVariantMap& v) {
    // A null string, so that a blank fee is stored as NULL and stays distinct from an amount of
    // zero.
    QVariant fee = QVariant(QMetaType::fromType<QString>());
    if (!t.stdmoney.trimmed().isEmpty()) {
        const std::optional<Money> m = typedAmount(t.stdmoney);
        // Leaves before v is assigned; the callers report this as BadFee.
        if (!m)
            return false;
        fee = m->toVariant();
    }
    v = {{"stdname", t.stdname.trimmed()},
         {"stdsex", t.stdsex.trimmed()},
         {"stdage", t.stdage.trimmed()},
         {"stdtime", t.stdtime.toString(QStringLiteral("yyyy-MM-dd"))},
         {"stdsubject", t.stdsubject.trimmed()},
         {"stdaddress", t.stdaddress.trimmed()},
         {"stdidentify", t.stdidentify.trimmed()},
         {"stdtelphone", t.stdtelphone.trimmed()},
         {"stdmoney", fee},
         {"stdphotoplace", t.stdphotoplace},
         {"stdgo", t.stdgo.trimmed()},
         {"stdmemotxt", t.stdmemotxt},
         {"stdxxqz", t.stdxxqz.trimmed()},
         {"stdjzqz", t.stdjzqz.trimmed()}};
    return true;
}

} // namespace

TraineeVerdict addTrainee(db::Db& db, const Trainee& t) {
    if (!complete(t))
        return TraineeVerdict::Missing;
    QVariantMap v;
    if (!values(t, v))
        return TraineeVerdict::BadFee;
    // values leaves the number out, so an insert has to add it, while an update cannot change it.
    v.insert("stdid", t.stdid.trimmed());
    try {
        db::unitOfWork(db, [&] { db.insert(QStringLiteral("tbl_student"), v); });
    } catch (const db::DbError& e) {
        // There is no lookup beforehand: the table's own key decides whether the number is taken,
        // which also holds when two desks add at once. Other database errors go on to the caller.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return TraineeVerdict::Duplicate;
        throw;
    }
    return TraineeVerdict::Saved;
}

TraineeVerdict updateTrainee(db::Db& db, const Trainee& t) {
    if (!complete(t))
        return TraineeVerdict::Missing;
    QVariantMap v;
    if (!values(t, v))
        return TraineeVerdict::BadFee;
    // The verdict comes from the number of rows updated and is passed out through the unit of
    // work; with no row for the number it is Unknown.
    return db::unitOfWork(db, [&] {
        return db.update(QStringLiteral("tbl_student"), v, QStringLiteral("stdid = :id"),
                         {{"id", t.stdid.trimmed()}}) == 1
                   ? TraineeVerdict::Saved
                   : TraineeVerdict::Unknown;
    });
}

// The number is compared as given, without the trimming that add and change apply. False means
// that no row was deleted.
bool deleteTrainee(db::Db& db, const QString& stdid) {
    return db::unitOfWork(db, [&] {
        return db.execAffected(QStringLiteral("DELETE FROM tbl_student WHERE stdid = :id"),
                               {{"id", stdid}}) == 1;
    });
}

QList<QVariantMap> trainees(db::Db& db) {
    return db.select(QStringLiteral("SELECT ") + kTraineeColumns +
                     QStringLiteral(" FROM tbl_student ORDER BY stdid"));
}

QList<QVariantMap> findTrainees(db::Db& db, const TraineeQuery& q) {
    // Both ends are inclusive without adding a day, because stdtime is written as a plain date
    // with no time part. A row whose stdtime is NULL is not found.
    QString sql = QStringLiteral("SELECT ") + kTraineeColumns +
                  QStringLiteral(" FROM tbl_student WHERE stdtime >= :f AND stdtime <= :t");
    db::Params p{{"f", q.from.toString(QStringLiteral("yyyy-MM-dd"))},
                 {"t", q.to.toString(QStringLiteral("yyyy-MM-dd"))}};
    // Extends sql and p in place, so the ORDER BY can only be added afterwards.
    addEqualConditions(sql, p,
                       {{"stdid", q.stdid},
                        {"stdname", q.stdname},
                        {"stdjzqz", q.stdjzqz},
                        {"stdxxqz", q.stdxxqz}});
    return db.select(sql + QStringLiteral(" ORDER BY stdid"), p);
}

} // namespace frontdesk::club
