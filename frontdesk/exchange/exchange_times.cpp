// The export and import times of the card exchange (tbl_shuju, one row).
#include "frontdesk/exchange/exchange_times.h"

#include "common/db/db.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::exchange {
namespace {
QTime timeOf(const QVariant& v) {
    const QString s = v.toString().trimmed();
    // 'yyyy-mm-dd hh:mm:ss' or 'hh:mm:ss': the time of day is the last eight characters.
    const QTime t = QTime::fromString(s.right(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime(0, 0);
}
} // namespace

ExchangeTimes loadExchangeTimes(db::Db& db) {
    const auto rows = db.select(QStringLiteral("SELECT out_time, int_time FROM tbl_shuju LIMIT 1"));
    ExchangeTimes t;
    if (!rows.isEmpty()) {
        t.out = timeOf(rows[0].value("out_time"));
        t.in = timeOf(rows[0].value("int_time"));
    }
    return t;
}

void saveExchangeTimes(db::Db& db, const ExchangeTimes& t) {
    const db::Params p{{"o", t.out.toString(QStringLiteral("HH:mm:ss"))},
                       {"i", t.in.toString(QStringLiteral("HH:mm:ss"))}};
    db::unitOfWork(db, [&] {
        // The table holds one row: every row gets the times, or the first is made.
        if (db.execAffected(QStringLiteral("UPDATE tbl_shuju SET out_time = :o, int_time = :i"),
                            p) == 0)
            db.exec(QStringLiteral("INSERT INTO tbl_shuju (out_time, int_time) VALUES (:o, :i)"),
                    p);
    });
}

} // namespace frontdesk::exchange
