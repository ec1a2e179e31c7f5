// Appointments (tbl_bespeak): the number, add, modify, states, the query and birthdays.
#include "frontdesk/office/appointments.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::office {

// Books, changes and finds rows of tbl_bespeak, and keeps the alarm switch. Booking takes its
// number from the counter row "yy" of tbl_frontid, and the steps that read the counter, advance it
// and write the appointment share one unit of work. Add and modify build their columns with the
// same helper. The query text is only composed here, with its values handed back as parameters for
// the caller to run.
QString exectimeText(const QDate& d, const QTime& t) {
    return d.toString("yyyy-MM-dd") + t.toString(" hh:mm:ss");
}

namespace {
// Shared by add and modify, so it must not contain lsid, zt or bespeak: modifying would then
// overwrite the number, state or booking time.
QVariantMap fieldsOf(const AppointmentForm& f) {
    return {{"memname", f.memname.trimmed()}, {"memcode", f.memcode.trimmed()},
            {"proid", f.proid.trimmed()},     {"proname", f.proname.trimmed()},
            {"meno", f.meno.trimmed()},       {"mrsname", f.mrsname.trimmed()},
            {"mrscode", f.mrscode.trimmed()}, {"exectime", exectimeText(f.alarmDate, f.alarmTime)}};
}
} // namespace

Booked addAppointment(db::Db& db, const AppointmentForm& f, const QDateTime& now) {
    return db::unitOfWork(db, [&] {
        Booked b;
        const QList<QVariantMap> rows = db.select(
            QStringLiteral("SELECT flag, hdate, basenum FROM tbl_frontid WHERE flag = 'yy'") +
            db.dialect().forUpdate());
        // The number is only usable if exactly one counter row exists. Otherwise the error is
        // returned before anything is written, and lsid stays empty.
        if (rows.size() != 1) {
            b.error = rows.isEmpty() ? numbering::Error::Missing : numbering::Error::Doubled;
            return b;
        }
        const QString hdate = rows[0].value("hdate").toString().trimmed();
        const QVariant counter = rows[0].value("basenum");
        const QString basenum = counter.toString().trimmed();
        // Only the first ten characters count, so a time after the date does no harm. A date that
        // cannot be read is left out of the number.
        const QDate day = QDate::fromString(hdate.left(10), "yyyy-MM-dd");
        // Uses the row as it was before the step: flag yy, date 2024-03-05 and counter 17 give
        // yy2024030517. The update then stores today and 18; the counter goes on across days and
        // is not reset.
        b.lsid = rows[0].value("flag").toString().trimmed() +
                 (day.isValid() ? day.toString("yyyyMMdd") : QString()) + basenum;
        // The step is checked on the counter read: the row lock holds it on
        // the server, BEGIN IMMEDIATE on SQLite.
        if (db.execAffected(
                QStringLiteral("UPDATE tbl_frontid SET basenum = COALESCE(basenum, 0) + 1, "
                               "hdate = :today WHERE flag = 'yy' AND "
                               "COALESCE(basenum, 0) = :n"),
                {{"today", now.date().toString("yyyy-MM-dd")}, {"n", counter.toInt()}}) != 1)
            throw db::DbError(db::rowGoneText(), {}, db::DbError::Kind::Busy);
        QVariantMap row = fieldsOf(f);
        row.insert("lsid", b.lsid);
        // The state and booking time are set only on this first write; a new appointment starts as
        // waiting.
        row.insert("zt", QString::fromUtf8(kWaiting));
        row.insert("bespeak", now.toString("yyyy-MM-dd hh:mm:ss"));
        db.insert(QStringLiteral("tbl_bespeak"), row);
        return b;
    });
}

bool modifyAppointment(db::Db& db, const QString& lsid, const AppointmentForm& f) {
    return db::unitOfWork(db, [&] {
        // The count of rows changed becomes the answer: 0 for an unknown number gives false.
        return db.update(QStringLiteral("tbl_bespeak"), fieldsOf(f), QStringLiteral("lsid = :id"),
                         {{"id", lsid}}) == 1;
    });
}

bool setAppointmentState(db::Db& db, const QString& lsid, const QString& zt) {
    return db::unitOfWork(db, [&] {
        return db.update(QStringLiteral("tbl_bespeak"), {{"zt", zt}}, QStringLiteral("lsid = :id"),
                         {{"id", lsid}}) == 1;
    });
}

void setAlarmSwitch(db::Db& db, bool on) {
    db::unitOfWork(db, [&] {
        // The switch shares its table with the number counter, so the flag condition is what keeps
        // the counter row untouched.
        db.exec(QStringLiteral("UPDATE tbl_frontid SET basenum = :b WHERE flag = 'bj'"),
                {{"b", on ? 1 : 0}});
    });
}

QString appointmentFilterSql(const AppointmentFilter& f, db::Params* params) {
    QString sql =
        QStringLiteral("select * from tbl_bespeak where bespeak >= :from and bespeak <= :to");
    // The ends use the same format in which addAppointment writes bespeak, so they compare with
    // the stored values to the second.
    params->insert("from", f.from.toString("yyyy-MM-dd hh:mm:ss"));
    params->insert("to", f.to.toString("yyyy-MM-dd hh:mm:ss"));
    // Adds one exact condition, or nothing for a blank value. For zt the text becomes " and zt =
    // :zt", since arg fills both places. Column names come only from the calls below, and typed
    // values only go in as parameters.
    auto equal = [&](const char* column, const QString& v) {
        if (v.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" and %1 = :%1").arg(QLatin1String(column));
        params->insert(QLatin1String(column), v.trimmed());
    };
    equal("memname", f.memname);
    // The member code is matched by its beginning, unlike the other fields. likePrefix and
    // kLikeEscape belong together and must be changed together.
    if (!f.memcode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and memcode like :memcode") + QLatin1String(db::kLikeEscape);
        params->insert("memcode", db::likePrefix(f.memcode.trimmed()));
    }
    equal("proid", f.proid);
    equal("proname", f.proname);
    equal("zt", f.zt);
    equal("mrsname", f.mrsname);
    equal("mrscode", f.mrscode);
    return sql + QStringLiteral(" order by mrsname, lsid");
}

} // namespace frontdesk::office
