// The attendance parameters (tbl_kqcssz): the four shifts, the tolerances and the fines.
#pragma once
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

#include "common/db/db.h"

namespace frontdesk::attendance {

// One shift's start and end, as times of day.
struct Shift {
    QTime start{0, 0, 0}, end{0, 0, 0};
    // A shift whose times were never set reads 00:00:00 to 00:00:00; one
    // that starts when it ends has no times to judge a clock event by either.
    bool hasTimes() const { return start != end; }
};

// The one row of tbl_kqcssz. Shifts 0..3 are 一班 .. 四班.
struct KqParams {
    std::array<Shift, 4> shifts;
    int cd = 0;   // late tolerance, minutes
    int zt = 0;   // early-leave tolerance, minutes
    int qq = 0;   // absence threshold, hours
    int cdkq = 0; // fines, yuan
    int ztkq = 0;
    int qqkq = 0;
    int qj = 0;
};

// The shift names, by index.
QString shiftName(int shift);

// The first row, or nothing on an empty table. Throws db::DbError.
std::optional<KqParams> loadParams(db::Db& db);
// The row, or every time 00:00:00 and every number 0 when there is none.
KqParams paramsOrZero(db::Db& db);

// The seven number boxes in the order cd, zt, qq, cdkq, ztkq, qqkq, qj.
// Nothing when any trimmed text is not a whole number of 0 or more.
std::optional<KqParams> parseNumbers(const std::array<QString, 7>& boxes,
                                     const std::array<Shift, 4>& shifts);

// Writes the one row: the first save inserts it, later ones change it.
// Throws db::DbError.
void saveParams(db::Db& db, const KqParams& p);

} // namespace frontdesk::attendance
