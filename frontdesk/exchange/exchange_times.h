// The export and import times of the card exchange (tbl_shuju, one row).
#pragma once
#include <QTime>

namespace db {
class Db;
}

namespace frontdesk::exchange {

struct ExchangeTimes {
    QTime out = QTime(0, 0);
    QTime in = QTime(0, 0);
};
// The first row's times of day (a stored date-time keeps only its time); 00:00:00 when empty.
ExchangeTimes loadExchangeTimes(db::Db& db);
// Writes both as 'hh:mm:ss' into the first row, making it when the table is empty.
void saveExchangeTimes(db::Db& db, const ExchangeTimes& t);

} // namespace frontdesk::exchange
