/*
 * Builds document numbers from one tbl_frontid row per prefix, which holds a date and a counter.
 * Taking reads the row, restarts the counter on a new day and joins the parts; stepping is a
 * separate call, so two takes without a step share the same counter.
 */
#include "frontdesk/app/numbering.h"

namespace frontdesk {

SerialNumber takeSerialNumber(db::Db& db, const QString& shopcode, const QString& prefix,
                              const QDateTime& now) {
    SerialNumber r;
    QList<QVariantMap> rows =
        db.select("SELECT hdate, basenum FROM tbl_frontid WHERE flag = :f", {{"f", prefix}});
    if (rows.isEmpty()) {
        r.error = NumberError::Missing;
        return r;
    }
    if (rows.size() > 1) {
        r.error = NumberError::Doubled;
        return r;
    }
    const QString today = now.toString("yyyy-MM-dd");
    int counter = rows[0].value("basenum").toInt();
    // A NULL hdate reads as empty text, differs from today and so also restarts the counter.
    if (rows[0].value("hdate").toString().left(10) != today) {
        // The daily restart: only the first take of the day changes the row.
        db.exec("UPDATE tbl_frontid SET hdate = :h, basenum = 1 WHERE flag = :f AND "
                "(hdate IS NULL OR substr(hdate, 1, 10) <> :d)",
                {{"h", now.toString("yyyy-MM-dd hh:mm:ss")}, {"f", prefix}, {"d", today}});
        // Read again, not assumed to be 1: another desk may have restarted and stepped the row
        // first, and then the UPDATE matches nothing.
        counter = db.scalar("SELECT basenum FROM tbl_frontid WHERE flag = :f", {{"f", prefix}}).toInt();
    }
    r.counter = counter;
    // Shop "B", prefix "GZ", 5 March 2024 14:07:09 and counter 3 give "BGZ202403051407093".
    r.number = shopcode + prefix + now.toString("yyyyMMddhhmmss") + QString::number(counter);
    return r;
}

void stepSerialNumber(db::Db& db, const QString& prefix) {
    db.exec("UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = :f", {{"f", prefix}});
}

} // namespace frontdesk
