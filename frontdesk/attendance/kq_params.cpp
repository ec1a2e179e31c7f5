// The attendance parameters (tbl_kqcssz): the four shifts, the tolerances and the fines.
#include "frontdesk/attendance/kq_params.h"

#include "common/db/unit_of_work.h"

namespace frontdesk::attendance {

namespace {
// Moves the attendance parameters between the single row of tbl_kqcssz, the number boxes and
// KqParams. Loading, parsing and saving run over the same column lists by index, so the order of
// the names here, of the shifts and of numberField must agree. loadParams tells an empty table
// apart from stored zeros, while paramsOrZero drops that difference. Saving tries an insert first
// and updates when a row is already there.
const char* const kTimeColumns[8] = {"zsbsj", "zxbsj", "wsbsj", "wxbsj",
                                     "ssbsj", "sxbsj", "fsbsj", "fxbsj"};
const char* const kNumberColumns[7] = {"cd", "zt", "qq", "cdkq", "ztkq", "qqkq", "qj"};

// Text that does not parse becomes midnight: "2024-01-05 08:30:00" gives 08:30:00, but "08:30" or
// a null gives 00:00:00.
QTime timeOf(const QVariant& v) {
    // A stored time may carry a date in front (a row written elsewhere):
    // only the time of day counts.
    const QString t = v.toString().trimmed().right(8);
    const QTime parsed = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    return parsed.isValid() ? parsed : QTime(0, 0, 0);
}

// Entry i must be the member for kNumberColumns[i], and i must lie in 0..6, as nothing checks it.
// The pointer leads into p.
int* numberField(KqParams& p, int i) {
    int* fields[7] = {&p.cd, &p.zt, &p.qq, &p.cdkq, &p.ztkq, &p.qqkq, &p.qj};
    return fields[i];
}
} // namespace

QString shiftName(int shift) {
    static const char* const names[4] = {"一班", "二班", "三班", "四班"};
    // An index outside 0..3 is clamped, so -1 names 一班 and 9 names 四班.
    return QString::fromUtf8(names[qBound(0, shift, 3)]);
}

std::optional<KqParams> loadParams(db::Db& db) {
    const QList<QVariantMap> rows = db.select(QStringLiteral(
        "SELECT zsbsj, zxbsj, wsbsj, wxbsj, ssbsj, sxbsj, fsbsj, fxbsj, cd, zt, qq, cdkq, ztkq, "
        "qqkq, qj FROM tbl_kqcssz LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    KqParams p;
    const QVariantMap& r = rows.first();
    for (int s = 0; s < 4; ++s) {
        // Starts sit at even places and ends at odd ones: shift 2 reads entries 4 and 5, ssbsj and
        // sxbsj.
        p.shifts[s].start = timeOf(r.value(kTimeColumns[2 * s]));
        p.shifts[s].end = timeOf(r.value(kTimeColumns[2 * s + 1]));
    }
    // A null or non-numeric value reads as 0.
    for (int i = 0; i < 7; ++i)
        *numberField(p, i) = r.value(kNumberColumns[i]).toInt();
    return p;
}

KqParams paramsOrZero(db::Db& db) {
    return loadParams(db).value_or(KqParams{});
}

std::optional<KqParams> parseNumbers(const std::array<QString, 7>& boxes,
                                     const std::array<Shift, 4>& shifts) {
    KqParams p;
    p.shifts = shifts;
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        // " 15 " gives 15, while an empty box, "1.5" or a number too large for int fails and
        // rejects the whole set.
        const int v = boxes[i].trimmed().toInt(&ok);
        // A negative tolerance or fine would turn a fine into pay.
        if (!ok || v < 0)
            return std::nullopt;
        *numberField(p, i) = v;
    }
    return p;
}

void saveParams(db::Db& db, const KqParams& p) {
    db::Params v;
    for (int s = 0; s < 4; ++s) {
        v.insert(kTimeColumns[2 * s], p.shifts[s].start.toString(QStringLiteral("HH:mm:ss")));
        v.insert(kTimeColumns[2 * s + 1], p.shifts[s].end.toString(QStringLiteral("HH:mm:ss")));
    }
    for (int i = 0; i < 7; ++i)
        v.insert(kNumberColumns[i], *numberField(const_cast<KqParams&>(p), i));
    db::unitOfWork(db, [&] {
        // One row only: the insert happens only while the table is empty,
        // so two first saves at once still leave one row.
        const int inserted = db.execAffected(
            QStringLiteral(
                "INSERT INTO tbl_kqcssz (zsbsj, zxbsj, wsbsj, wxbsj, ssbsj, sxbsj, fsbsj, fxbsj, "
                "cd, zt, qq, cdkq, ztkq, qqkq, qj) SELECT :zsbsj, :zxbsj, :wsbsj, :wxbsj, :ssbsj, "
                ":sxbsj, :fsbsj, :fxbsj, :cd, :zt, :qq, :cdkq, :ztkq, :qqkq, :qj "
                "WHERE NOT EXISTS (SELECT 1 FROM tbl_kqcssz)"),
            v);
        // Zero inserted rows means the row exists. The update needs no WHERE because the table
        // holds one row.
        if (inserted == 0)
            db.execAffected(
                QStringLiteral("UPDATE tbl_kqcssz SET zsbsj = :zsbsj, zxbsj = :zxbsj, wsbsj = "
                               ":wsbsj, wxbsj = :wxbsj, ssbsj = :ssbsj, sxbsj = :sxbsj, fsbsj = "
                               ":fsbsj, fxbsj = :fxbsj, cd = :cd, zt = :zt, qq = :qq, cdkq = "
                               ":cdkq, ztkq = :ztkq, qqkq = :qqkq, qj = :qj"),
                v);
    });
}

} // namespace frontdesk::attendance
