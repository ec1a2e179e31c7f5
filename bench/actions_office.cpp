// The office windows' cases: expenses, appointments, birthdays, and backup and restore.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "bench/actions.h"
#include "common/db/backup.h"
#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/platform/program_dir.h"
#include "db/setup.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "frontdesk/office/TFrmfyzc.h"
#include "frontdesk/office/Tfrm_bespeak.h"
#include "frontdesk/office/appointments.h"
#include "frontdesk/office/expenses.h"
#include "sample/generator.h"

namespace bench {

namespace {

using namespace frontdesk::office;

// The front desk started and the administrator logged in, for the window cases.
void startFrontdesk(const QString& dir) {
    // The window cases reach the database through frm_main->session(), so this whole sequence must
    // come before them: the program directory first, then the start objects, then the login.
    platform::setProgramDir(dir);
    frontdesk::createStartObjects();
    // Logging in goes through the form's own fields, so both values must be in place before the
    // click.
    frm_xtdl->edt_yhm->setText(QString::fromLatin1(sample::kAdminId));
    frm_xtdl->edt_mm->setText(QString::fromLatin1(sample::kAdminPassword));
    frm_xtdl->aa->click();
}

// These two names mark the rows the add cases write, and the clean-ups delete by them. They must
// stay unlike any name in the data, since a row bearing one would be deleted too.
const QString kBenchItem = QStringLiteral("bench费用");
const QString kBenchMember = QStringLiteral("bench会员");

// The member name is what the clean-up looks for. Day and time match the execution time the bare
// insert writes, 2026-12-01 10:00.
AppointmentForm benchAppointment() {
    AppointmentForm f;
    f.memname = kBenchMember;
    f.memcode = QStringLiteral("M0000000001");
    f.proname = QStringLiteral("面部护理");
    f.alarmDate = QDate(2026, 12, 1);
    f.alarmTime = QTime(10, 0);
    return f;
}

// The data a restore kept: this run's own, removed.
void dropKept(db::Db& db) {
    // With no kept data recorded there is nothing to remove, so this may be called repeatedly, as
    // the restore case does between runs and at its end.
    if (!db::lastKeptData().isEmpty())
        db::removeKeptData(db, db::lastKeptData());
}

} // namespace

// The cases keep db by reference and everything else by value or shared pointer, so only the
// database has to outlive the list. Window cases bring up the front desk first and take it down at
// the end; the others work on the database directly.
QList<Action> officeActions(db::Db& db, const Probe& p, const QString& programDir) {
    Q_UNUSED(p);
    QList<Action> list;
    auto start = [programDir] { startFrontdesk(programDir); };
    auto stop = [] { frontdesk::destroyStartObjects(); };
    // The bare side takes the statement from the shared constant, so it follows when that is
    // changed.
    const QString expenseBare = QString::fromUtf8(kExpensesSql);
    const QString employeeBare =
        QStringLiteral("SELECT empname FROM tbl_employee WHERE empname <> '管理员' ORDER BY empid");

    // Opening the expense window: the employee list and every expense.
    list.append({"open expense window",
                 [] {
                     // Each run builds a fresh window and deletes it itself. Left to its parent,
                     // the window would live until frm_main goes, and they would pile up from run
                     // to run.
                     auto* w = new TFrmfyzc(frm_main->session(), frm_main);
                     w->FormShow();
                     // Read before the delete, because the set is reached through the window.
                     const int rows = w->expenses()->rowCount();
                     delete w;
                     return rows;
                 },
                 [&db, expenseBare, employeeBare] {
                     // Run for its cost alone: opening the window reads the employees as well, but
                     // only the expense count is returned, as on the other side.
                     bareRows(db, employeeBare);
                     return bareRows(db, expenseBare);
                 },
                 start,
                 {},
                 stop});

    // Opening the appointment window: every appointment, by employee.
    list.append({"open appointment window",
                 [] {
                     auto* w = new Tfrm_bespeak(frm_main->session(), frm_main);
                     w->FormShow();
                     // The appointments sit in the data module's set and not in the window, so the
                     // count is taken from there.
                     const int rows = frm_main->session().dm->ADOQ_bespeak->rowCount();
                     delete w;
                     return rows;
                 },
                 [&db] { return bareRows(db, QString::fromUtf8(kAppointmentsByEmployeeSql)); },
                 start,
                 {},
                 stop});

    // Adding an expense; bare: the insert in a transaction.
    auto cleanExpenses = [&db] {
        // Both sides write the same item name, so one statement clears the rows of either.
        db.exec(QStringLiteral("DELETE FROM \"费用支出\" WHERE \"项目名称\" = :n"),
                {{"n", kBenchItem}});
    };
    list.append({"add an expense",
                 [&db] {
                     saveExpense(db, {QDate(2026, 12, 1), kBenchItem, "3", "2.5", "", ""});
                     return 1;
                 },
                 [&db] {
                     // A copied QSqlDatabase refers to the same connection, so the transaction
                     // begun on it covers the query below.
                     QSqlDatabase c = db.qdb();
                     c.transaction();
                     QSqlQuery q(c);
                     q.prepare(
                         QStringLiteral("INSERT INTO \"费用支出\" (\"支出日期\", \"项目名称\", "
                                        "\"项目数量\", \"单价\", \"金额\", \"经手人\", \"备注\") "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
                     // The amount is worked out by hand here: 3 times 2.5, written with four
                     // decimals. The order of the values must follow the column list.
                     for (const QVariant& v :
                          QVariantList{"2026-12-01", kBenchItem, "3", "2.5", "7.5000", "", ""})
                         q.addBindValue(v);
                     const bool ok = q.exec();
                     c.commit();
                     return ok ? 1 : 0;
                 },
                 {},
                 {},
                 cleanExpenses});

    // Adding an appointment: the "yy" row read under its lock, stepped, and
    // the appointment written in one transaction.
    auto cleanAppointments = [&db] {
        db.exec(QStringLiteral("DELETE FROM tbl_bespeak WHERE memname = :n"),
                {{"n", kBenchMember}});
    };
    // Numbers the bare side's appointments, yybench1, yybench2 and so on. It is not set back
    // between runs, so no number repeats within one list.
    auto bareLsid = std::make_shared<int>(0);
    list.append(
        {"add an appointment",
         [&db] {
             // An empty lsid in the result means no appointment was made, and the case then counts
             // 0.
             return addAppointment(db, benchAppointment(), platform::clock().now()).lsid.isEmpty()
                        ? 0
                        : 1;
         },
         [&db, bareLsid] {
             QSqlDatabase c = db.qdb();
             c.transaction();
             // The lock clause comes from the dialect, as the engines differ in it. The read has
             // to stay inside the transaction, so that the row remains locked until the commit
             // that also carries the new number and the appointment.
             int rows = bareRows(db, QStringLiteral("SELECT flag, hdate, basenum FROM tbl_frontid "
                                                    "WHERE flag = 'yy'") +
                                         db.dialect().forUpdate());
             QSqlQuery u(c);
             u.prepare(QStringLiteral("UPDATE tbl_frontid SET basenum = basenum + 1, hdate = ? "
                                      "WHERE flag = 'yy'"));
             u.addBindValue(QStringLiteral("2026-12-01"));
             u.exec();
             QSqlQuery i(c);
             i.prepare(QStringLiteral("INSERT INTO tbl_bespeak (lsid, memname, memcode, proname, "
                                      "bespeak, exectime, zt) VALUES (?, ?, ?, ?, ?, ?, ?)"));
             for (const QVariant& v :
                  QVariantList{QStringLiteral("yybench%1").arg(++*bareLsid), kBenchMember,
                               "M0000000001", QStringLiteral("面部护理"), "2026-12-01 09:00:00",
                               "2026-12-01 10:00:00", QStringLiteral("等待")})
                 i.addBindValue(v);
             i.exec();
             c.commit();
             return rows;
         },
         {},
         {},
         cleanAppointments});

    // The birthday list of one day.
    auto members = std::make_shared<db::DataSet>(db, QStringLiteral("ado_member"));
    const QString md = QStringLiteral("06-15");
    list.append(
        {"birthday list",
         [members, md] {
             members->reopen(QString::fromUtf8(kBirthdayMembersSql), {{"md", md}});
             // A day without birthdays counts as 1 on both sides, so an empty list is still a
             // valid result and the two counts agree.
             return std::max(1, members->rowCount());
         },
         [&db, md] {
             // The named placeholder becomes a positional one with a single value bound, which
             // works only while the statement names :md once.
             return std::max(
                 1, bareRows(db, QString(kBirthdayMembersSql).replace(QStringLiteral(":md"), "?"),
                             {md}));
         },
         {},
         {},
         {}});

    // The expense total over every date.
    list.append({"expense total, all dates",
                 [&db] { return expenseTotal(db, QString()).isZero() ? 0 : 1; },
                 // The same sum, each amount rounded as money is on both engines.
                 [&db] {
                     return bareRows(db,
                                     QStringLiteral("SELECT ROUND(SUM(ROUND(\"金额\", 4)), 4) FROM "
                                                    "\"费用支出\" WHERE 1 = 1"));
                 },
                 {},
                 {},
                 {}});

    // Backup of the whole database, and its restore (bare: a second backup).
    const QString file =
        programDir + QStringLiteral("/bench-backup") +
        (db.engine() == db::Engine::SQLite ? QStringLiteral(".sqlite3") : QStringLiteral(".dump"));
    // Used in four places: both sides of the backup case, and the bare side and the preparation of
    // the restore. A failure is thrown as DbError, so it cannot pass for a finished run.
    auto backup = [&db, file] {
        QString error;
        if (!db::backupDatabase(db, file, &error))
            throw db::DbError(error);
        return 1;
    };
    list.append(
        {"backup (whole database)", backup, backup, {}, {}, [file] { QFile::remove(file); }});
    // The backup case deletes its file at its end, so the restore writes one of its own
    // beforehand. The data set aside by a restore is dropped between runs, or each run would leave
    // another copy in the database.
    list.append({"restore (whole database)",
                 [&db, file, programDir] {
                     QString error;
                     if (!db::restoreDatabase(db, file, programDir + QStringLiteral("/db_backup"),
                                              salondb::applySchema, &error))
                         throw db::DbError(error);
                     return 1;
                 },
                 backup, backup, [&db] { dropKept(db); },
                 [&db, file, programDir] {
                     // Kept data is dropped here as well, to catch what the last restore left;
                     // then the backup file and the db_backup directory go.
                     dropKept(db);
                     QFile::remove(file);
                     QDir(programDir + QStringLiteral("/db_backup")).removeRecursively();
                 }});
    return list;
}

} // namespace bench
