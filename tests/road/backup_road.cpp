// backup_road DIR: the front desk's backup and restore as a workstation whose program folder is
// DIR runs them on the server its databaseconnection.ini names (tools/readme-postgres.sh calls it
// on the README's road). A backup; a member written after it; the restore refused while a second
// workstation is connected, naming it; a file that is no backup refused; the restore, which
// takes the member away and keeps it with the data it replaced. Exit code 0 when all of it holds,
// else 1 with what did not.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "common/db/backup.h"
#include "common/db/db.h"
#include "common/db/identifiers.h"
#include "db/setup.h"
#include "frontdesk/app/connection_settings.h"

namespace {

int failed(const QString& what) {
    std::fprintf(stderr, "backup_road: %s\n", qPrintable(what));
    return 1;
}

int members(db::Db& d, const QString& table) {
    return d.scalar("SELECT COUNT(*) FROM " + table + " WHERE memno = 'ROAD1'").toInt();
}

bool restore(db::Db& d, const QString& file, const QString& dir, QString* error) {
    return db::restoreDatabase(
        d, file, dir + QStringLiteral("/db_backup"),
        [](db::Db& on) {
            salondb::applySchema(on);
            salondb::seed(on);
        },
        error);
}

int run(const QString& dir);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return failed(QStringLiteral("usage: backup_road PROGRAM_DIR"));
    try {
        return run(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    } catch (const db::DbError& e) {
        return failed(e.message());
    }
}

namespace {

int run(const QString& dir) {
    const frontdesk::FrontdeskSettings fs = frontdesk::readFrontdeskSettings(dir);
    if (!fs.found || fs.connection.engine != db::Engine::PostgreSQL)
        return failed(QStringLiteral("no databaseconnection.ini for a server in ") + dir);
    db::Db d(QStringLiteral("road"), fs.connection, dir);
    if (!d.open())
        return failed(QStringLiteral("the INI does not connect: ") + d.lastOpenError());
    QString error;
    const QString file = dir + QStringLiteral("/road.dump");
    if (!db::backupDatabase(d, file, &error))
        return failed(QStringLiteral("backup: ") + error);
    d.insert(QStringLiteral("tbl_member"),
             {{"memno", QStringLiteral("ROAD1")}, {"memname", QStringLiteral("路测")}});

    db::ConnectionSettings other = fs.connection;
    other.workstation = QStringLiteral("till2");
    {
        db::Db till2(QStringLiteral("till2"), other, dir);
        if (!till2.open())
            return failed(QStringLiteral("a second workstation: ") + till2.lastOpenError());
        if (restore(d, file, dir, &error) || !error.contains(QStringLiteral("till2")))
            return failed(QStringLiteral("a restore beside till2: ") + error);
    }
    const QString junk = dir + QStringLiteral("/junk.dump");
    QFile f(junk);
    if (!f.open(QIODevice::WriteOnly) || f.write("junk") != 4)
        return failed(QStringLiteral("cannot write ") + junk);
    f.close();
    if (db::checkBackupFile(d, junk, &error) ||
        !error.contains(QStringLiteral("不是本系统的数据库备份")))
        return failed(QStringLiteral("a file that is no backup: ") + error);

    if (!restore(d, file, dir, &error))
        return failed(QStringLiteral("restore: ") + error);
    const QString kept = db::lastKeptData();
    if (members(d, QStringLiteral("tbl_member")) != 0 || !db::isPlainName(kept) ||
        members(d, kept + QStringLiteral(".tbl_member")) != 1)
        return failed(QStringLiteral("the restore did not bring the backup back, or lost the "
                                     "data it replaced (kept: ") +
                      kept + ')');
    std::printf("backup_road: backup and restore as %s on %s, the replaced data kept in %s\n",
                qPrintable(fs.connection.user), qPrintable(fs.connection.database),
                qPrintable(kept));
    return 0;
}

} // namespace
