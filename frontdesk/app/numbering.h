#pragma once
#include <QDateTime>
#include <QString>

#include "common/db/db.h"

namespace frontdesk {

enum class NumberError { None, Missing, Doubled };

struct SerialNumber {
    NumberError error = NumberError::None;
    QString number;
    int counter = 0;
};

// The next document number of a prefix: shop code + prefix + now as
// yyyyMMddhhmmss + the counter, unpadded. The first take of a day restarts
// the counter at 1. Taking does not advance the counter. Flags compare with
// letter case ("GZ" and "gz" are two rows). Throws db::DbError.
SerialNumber takeSerialNumber(db::Db& db, const QString& shopcode, const QString& prefix,
                              const QDateTime& now);
// Advances the prefix's counter by one, in one statement, so two front desks
// stepping at once both count. Throws db::DbError.
void stepSerialNumber(db::Db& db, const QString& prefix);

} // namespace frontdesk
