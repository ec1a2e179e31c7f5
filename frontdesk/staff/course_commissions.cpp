// Course commissions: courses registered with their commission, its correction, and the course-line
// commission totals.
#include "frontdesk/staff/course_commissions.h"

#include <QHash>

#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/records/records.h"
#include "frontdesk/records/typed_commission.h"
#include "frontdesk/staff/wage_calc.h"

namespace courses {

namespace {

// A visit count: empty stores none; otherwise a whole number of 0 or more.
bool count(const QString& text, QVariant* out) {
    // Text of blanks only counts as empty. A number too large for int fails in toInt and is
    // refused like letters are; on refusal *out keeps its old value.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0)
        return false;
    *out = n;
    return true;
}

} // namespace

// The two visit counts are missing from the list of required fields because count() accepts them
// empty. Blank fields are looked for first, so a form with both a blank field and a bad number
// answers Empty.
CourseResult addCourse(db::Db& db, const CourseInput& in) {
    for (const QString* s :
         {&in.lsid, &in.servername, &in.servercode, &in.memno, &in.serverid, &in.memname,
          &in.memcode, &in.empno, &in.empname, &in.drawmoney, &in.ynvolid})
        if (s->trimmed().isEmpty())
            return CourseResult::Empty;
    const std::optional<Money> money = records::typedCommission(in.drawmoney);
    QVariant servertime, exectime;
    if (!money || !count(in.servertime, &servertime) || !count(in.exectime, &exectime))
        return CourseResult::BadNumber;
    const QString lsid = in.lsid.trimmed();
    // No query looks for the number beforehand: the insert itself reports a taken lsid. The catch
    // stands outside the unit of work, so the error leaves the unit first and nothing of it is
    // kept.
    try {
        db::unitOfWork(db, [&] {
            db.insert(QStringLiteral("tbl_empdraw"),
                      {{"lsid", lsid},
                       {"memno", in.memno.trimmed()},
                       {"memname", in.memname.trimmed()},
                       {"memcode", in.memcode.trimmed()},
                       {"serverid", in.serverid.trimmed()},
                       {"servername", in.servername.trimmed()},
                       {"servercode", in.servercode.trimmed()},
                       {"empno", in.empno.trimmed()},
                       {"empname", in.empname.trimmed()},
                       {"drawmoney", money->toVariant()},
                       {"drawdate", in.drawdate.toString(QStringLiteral("yyyy-MM-dd"))},
                       {"servertime", servertime},
                       {"exectime", exectime},
                       {"ynvolid", in.ynvolid.trimmed()}});
        });
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return CourseResult::Duplicate;
        throw;
    }
    return CourseResult::Added;
}

bool setDrawMoney(db::Db& db, const QString& lsid, const QString& amount) {
    // Stays null for an empty amount, which writes NULL: no commission entered, as distinct from a
    // commission of 0.
    QVariant value;
    if (!amount.trimmed().isEmpty()) {
        const std::optional<Money> m = records::typedCommission(amount);
        if (!m)
            return false;
        value = m->toVariant();
    }
    // No row matched means the course has gone since it was listed. That is thrown, because false
    // already tells the caller that the text was no amount.
    if (db.execAffected(QStringLiteral("UPDATE tbl_empdraw SET drawmoney = :m WHERE lsid = :k"),
                        {{"m", value}, {"k", lsid.trimmed()}}) == 0)
        throw db::DbError(db::rowGoneText());
    return true;
}

void deleteCourse(db::Db& db, const QString& lsid) {
    records::removeViewRow(db, {{"lsid", lsid}});
}

CourseLineTotals courseLineTotals(db::Db& db, const QDate& from, const QDate& to,
                                  const QString& mrsno, const QString& mrsname) {
    const wages::DayRange r = wages::wholeDays(from, to);
    db::Params p{{"from", r.from},
                 {"dayAfter", r.dayAfter},
                 {"yes", QStringLiteral("是")},
                 {"no", QStringLiteral("否")},
                 {"none", QStringLiteral("无")}};
    // Adds up the commission rows (c) of the bill lines (b), with the bill (a) joined for its
    // date. A line with two commission rows counts both, and both go to the mrsno of the line. The
    // lcid conditions drop the lines that name no course, whether by NULL, blank or "无".
    QString sql = QStringLiteral(
        "SELECT TRIM(b.mrsno) AS no, TRIM(b.mrsname) AS nm, COUNT(*) AS n, "
        "ROUND(SUM(c.mrstc), 4) AS s FROM tbl_saleemployee c "
        "JOIN tbl_salevoumx b ON b.lsid = c.lsid JOIN tbl_salevou a ON a.saleid = b.saleid "
        "WHERE b.lcid IS NOT NULL AND TRIM(b.lcid) <> '' AND TRIM(b.lcid) <> :none "
        "AND b.ynsave = :yes AND b.ynback = :no AND ");
    sql += wages::inRange(QStringLiteral("a.saledate"));
    // The number wins when both are given; the name is then ignored, so entries under an older
    // spelling of it are still found.
    if (!mrsno.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TRIM(b.mrsno) = :mrsno");
        p.insert("mrsno", mrsno.trimmed());
    } else if (!mrsname.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TRIM(b.mrsname) = :mrsname");
        p.insert("mrsname", mrsname.trimmed());
    }
    // Lines with a number group by it; older lines without one by name.
    sql += QStringLiteral(" GROUP BY TRIM(b.mrsno), TRIM(b.mrsname) ORDER BY 1, 2");
    CourseLineTotals t;
    QHash<QString, int> byKey;
    for (const QVariantMap& row : db.select(sql, p)) {
        // Set by the mere presence of a row, even if its sum cannot be read, so that
        // courseTotalText can tell a total of 0 from no lines at all.
        t.any = true;
        bool ok = false;
        const Money s = Money::fromVariant(row.value("s"), &ok);
        const QString no = row.value("no").toString();
        const QString name = row.value("nm").toString();
        // One number with names written differently over time stays one row.
        const QString key = no.isEmpty() ? QStringLiteral("name:") + name : no;
        // byKey holds the position of each key in t.rows, which stays valid because rows are only
        // appended. Number 12 with 30 under name A and 20 under name B gives one row: name A, as
        // first read, and total 50. The "name:" prefix keeps a line without a number whose name is
        // "12" away from employee number 12.
        const int i = byKey.value(key, -1);
        if (i < 0) {
            byKey.insert(key, int(t.rows.size()));
            t.rows.append({no, name, ok ? s : Money()});
        } else if (ok) {
            t.rows[i].total += s;
        }
        // Counted once per database row, whether it opened a new entry or was merged, so the grand
        // total equals the sum of the entries.
        if (ok)
            t.total += s;
    }
    return t;
}

QString courseTotalText(const CourseLineTotals& t) {
    return QStringLiteral("总金额：") + (t.any ? text::floatToStr(t.total.toDouble()) : QString());
}

} // namespace courses
