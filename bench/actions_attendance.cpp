// The attendance cases: a swipe, opening the detail window, the detail list and the summary of a
// month and a year.
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

#include "bench/actions.h"
#include "common/platform/program_dir.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "frontdesk/attendance/Tfrm_kqyb.h"
#include "frontdesk/attendance/kq_records.h"
#include "frontdesk/attendance/kq_reports.h"
#include "sample/generator.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>

namespace bench {

namespace {

using namespace frontdesk::attendance;

// A day after the generated data: the swipe's rows from that day on are
// removed after every run; the bare insert writes a later day each time, as
// its row stays until the next clean-up.
const QDate kSwipeDay(2026, 12, 7);

// Setup of the detail window case. The login form must exist before its fields can be filled, so
// createStartObjects comes before the edits and the click. The case then takes its session from
// frm_main, and its teardown destroys these objects again.
void startFrontdeskForAttendance(const QString& dir) {
    platform::setProgramDir(dir);
    frontdesk::createStartObjects();
    frm_xtdl->edt_yhm->setText(QString::fromLatin1(sample::kAdminId));
    frm_xtdl->edt_mm->setText(QString::fromLatin1(sample::kAdminPassword));
    frm_xtdl->aa->click();
}

} // namespace

// Builds the cases without running their timed parts. Each entry holds its name, the action, the
// bare SQL, then setup, after and teardown, where {} means none. The lambdas keep a reference to
// db, so it must outlive the returned list.
QList<Action> attendanceActions(db::Db& db, const Probe& p, const QString& programDir) {
    Q_UNUSED(p);
    QList<Action> list;
    const QString empid =
        db.scalar(QStringLiteral("SELECT empid FROM tbl_employee WHERE empid <> :a ORDER BY empid "
                                 "LIMIT 1"),
                  {{"a", QString::fromLatin1(sample::kAdminId)}})
            .toString();
    // On the heap because the lambda is copied into the list: the copies share one count, and a
    // const call operator may still raise the number behind the pointer.
    auto bareDay = std::make_shared<int>(0);
    // Serves as setup, after and teardown. main calls after between the action and the bare SQL,
    // so a bare row goes with the next turn's clean-up and the last one with the teardown. Text in
    // the form yyyy-MM-dd sorts in date order, which the >= relies on.
    auto cleanSwipes = [&db] {
        db.exec(QStringLiteral("DELETE FROM tbl_ygkq WHERE rq >= :rq"),
                {{"rq", kSwipeDay.toString(QStringLiteral("yyyy-MM-dd"))}});
    };

    // A swipe: the employee looked up, the duplicate check, the row written.
    list.append(
        {"attendance swipe",
         [&db, empid] {
             // The moment is the same in each run, so the row of the run before must be gone by
             // now. An outcome other than Recorded shows as 0 rows instead of stopping the case.
             return swipe(db, empid, true, 0, QDateTime(kSwipeDay, QTime(9, 5))) ==
                            Outcome::Recorded
                        ? 1
                        : 0;
         },
         [&db, empid, bareDay] {
             // The counter is read before it is raised and % binds tighter than +, so the offsets
             // run from 1 to 3000: the first call gives 2026-12-08, the 3001st the same day again.
             // The 1 keeps the row off kSwipeDay itself.
             const QString day =
                 kSwipeDay.addDays(1 + (*bareDay)++ % 3000).toString(QStringLiteral("yyyy-MM-dd"));
             bareRows(db,
                      QStringLiteral("SELECT empid, empname FROM tbl_employee WHERE "
                                     "empid = ?"),
                      {empid});
             bareRows(db,
                      QStringLiteral("SELECT 1 FROM tbl_ygkq WHERE empid = ? AND rq = "
                                     "? AND zt = ?"),
                      {empid, day, QStringLiteral("上班")});
             bareRows(db, QStringLiteral("SELECT * FROM tbl_kqcssz LIMIT 1"));
             QSqlDatabase c = db.qdb();
             c.transaction();
             QSqlQuery q(c);
             q.prepare(QStringLiteral("INSERT INTO tbl_ygkq (empid, empname, bc, rq, "
                                      "thetime, zt, bz, jg) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                      "?)"));
             // Bound by position, so the values must keep the order of the column list above: the
             // empty text goes to bz, the last one to jg.
             for (const QVariant& v :
                  QVariantList{empid, "x", QStringLiteral("一班"), day,
                               QString(day + QStringLiteral(" 09:05:00")), QStringLiteral("上班"),
                               "", QStringLiteral("正点上班")})
                 q.addBindValue(v);
             const bool ok = q.exec();
             c.commit();
             return ok ? 1 : 0;
         },
         cleanSwipes, cleanSwipes, cleanSwipes});

    // Opening the detail window: the tree and the first page of every record.
    list.append({"open attendance detail window",
                 [] {
                     // Needs the login done by the setup. The rows are read before the window is
                     // deleted; building and deleting both count in the time, and the delete keeps
                     // windows from piling up over the runs.
                     auto* w = new Tfrm_kqyb(frm_main->session(), frm_main);
                     w->FormShow();
                     const int rows = w->list()->rowCount();
                     delete w;
                     return rows;
                 },
                 [&db] {
                     for (const QVariantMap& d : db.select(QStringLiteral(
                              "SELECT DISTINCT section FROM tbl_employee WHERE section IS NOT NULL "
                              "AND TRIM(section) <> '' ORDER BY section")))
                         bareRows(db,
                                  QStringLiteral("SELECT empid, empname FROM tbl_employee WHERE "
                                                 "section = ? ORDER BY empid"),
                                  {d.value("section")});
                     // The constant names its parameters while the values here go by position, so
                     // both names become ?. The first placeholder gets 200, the second 0.
                     return bareRows(
                         db,
                         QString::fromUtf8(kDetailPageSql).replace(":n", "?").replace(":o", "?"),
                         {200, 0});
                 },
                 [programDir] { startFrontdeskForAttendance(programDir); },
                 {},
                 [] { frontdesk::destroyStartObjects(); }});

    // The detail list and the summary of the last month and the last year.
    // The last generated month and the year up to its end.
    const QDate last =
        QDate::fromString(db.scalar(QStringLiteral("SELECT MAX(rq) FROM tbl_ygkq WHERE rq < :d"),
                                    {{"d", kSwipeDay.toString(QStringLiteral("yyyy-MM-dd"))}})
                              .toString(),
                          QStringLiteral("yyyy-MM-dd"));
    const QDate end = last.isValid() ? last : QDate(2026, 11, 30);
    // Both ends belong to the range. With end 2026-11-30 the month starts on 2026-11-01 and the
    // year on 2025-12-01; without addDays(1) the year would hold 30 November twice.
    const struct {
        const char* name;
        QDate from, to;
    } ranges[] = {{"month", QDate(end.year(), end.month(), 1), end},
                  {"year", end.addYears(-1).addDays(1), end}};
    // The lambdas below capture r by value, which copies the struct, because ranges is gone by the
    // time main calls them.
    for (const auto& r : ranges) {
        // Built once outside the lambda, so the case times the select and not the building of its
        // statement.
        const DetailQuery q = detailQuery(Scope::All, {}, r.from, r.to);
        list.append({QStringLiteral("attendance detail: a ") + QString::fromLatin1(r.name),
                     [&db, q] { return int(db.select(q.sql, q.params).size()); },
                     [&db, r] {
                         return bareRows(
                             db,
                             QStringLiteral("SELECT empid, empname, bc, rq, thetime, "
                                            "zt, jg, bz FROM tbl_ygkq WHERE rq >= ? "
                                            "AND rq <= ? ORDER BY thetime, empid"),
                             {r.from.toString(Qt::ISODate), r.to.toString(Qt::ISODate)});
                     },
                     {},
                     {},
                     {}});
        list.append(
            {QStringLiteral("attendance summary: a ") + QString::fromLatin1(r.name),
             [&db, r] { return int(summaryRows(db, r.from, r.to).size()); },
             [&db, r] {
                 const QVariantList range{r.from.toString(Qt::ISODate), r.to.toString(Qt::ISODate)};
                 bareRows(db,
                          QStringLiteral("SELECT empid, COUNT(DISTINCT rq) FROM tbl_ygkq "
                                         "WHERE zt IN ('上班', '进') AND rq >= ? AND rq "
                                         "<= ? GROUP BY empid"),
                          range);
                 for (const char* v : {"view_cd", "view_zt", "view_qq", "view_qj"})
                     bareRows(db,
                              QStringLiteral("SELECT empid, COUNT(*) FROM %1 WHERE rq >= "
                                             "? AND rq <= ? GROUP BY empid")
                                  .arg(QLatin1String(v)),
                              range);
                 // Only this last result is returned; the statements before it count through their
                 // time alone.
                 return bareRows(db, QStringLiteral("SELECT empid, empname FROM "
                                                    "tbl_employee ORDER BY empid"));
             },
             {},
             {},
             {}});
    }
    return list;
}

} // namespace bench
