// salondb-setup: creates or upgrades salondb on a SQLite file or a PostgreSQL
// database and seeds what both programs need to start.
//
//   salondb-setup --program-dir DIR     INI files of DIR (written with the
//                                       SQLite default when missing)
//   salondb-setup --provider PostgreSQL --data-source HOST[:PORT] --user U [--password P]
//   options: --database NAME, --admin-id ID, --admin-password PW
//
// Prints the administrator's number and password once, when it creates him.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "common/base/ini_file.h"
#include "common/db/db.h"
#include "common/db/ini_settings.h"
#include "db/setup.h"

namespace {

// Leaves an existing file alone, so a rerun keeps the settings a shop has edited; only a missing
// file gets the SQLite defaults.
void writeDefaultIni(const QString& path, bool frontdesk) {
    if (QFileInfo::exists(path))
        return;
    IniFile ini(path);
    const QString s = "connect";
    ini.writeString(s, "Provider", "SQLite");
    ini.writeString(s, "Data Source", "salondb.sqlite3");
    ini.writeString(s, "User ID", "sa");
    ini.writeString(s, "password", "");
    // Only databaseconnection.ini is written with these keys; conn.ini gets the four connection
    // keys alone.
    if (frontdesk) {
        ini.writeString(s, "COMID", "B");
        ini.writeString(s, "ck_name", "");
        ini.writeString(s, "ck_name1", "");
        ini.writeString(s, "Workstation ID", "");
    }
    ini.save();
}

} // namespace

// Settings are layered: the INI file first, then each option given, then PGPASSWORD for a password
// still empty. Exit code 2 means an unknown provider, 1 a database that did not open or a step
// that threw DbError, 0 success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("Creates or upgrades the salon database and seeds its start rows.");
    p.addHelpOption();
    QCommandLineOption dirOpt("program-dir", "Program folder with the INI files.", "dir");
    QCommandLineOption provOpt("provider", "SQLite or PostgreSQL.", "provider");
    QCommandLineOption dsOpt("data-source", "SQLite file, or PostgreSQL host[:port].", "source");
    QCommandLineOption userOpt("user", "Database user.", "user");
    QCommandLineOption pwOpt("password", "Database password (or PGPASSWORD).", "password");
    QCommandLineOption dbOpt("database", "Database name (PostgreSQL).", "name", "salondb");
    QCommandLineOption idOpt("admin-id", "Administrator's employee number.", "id");
    QCommandLineOption apwOpt("admin-password", "Administrator's password.", "password");
    p.addOptions({dirOpt, provOpt, dsOpt, userOpt, pwOpt, dbOpt, idOpt, apwOpt});
    // Ends the program itself on --help or an unknown option, so nothing below has touched a
    // folder or database by then.
    p.process(app);

    // Without --program-dir the current folder is used, but no INI file is read or written.
    QString programDir = p.isSet(dirOpt) ? QDir(p.value(dirOpt)).absolutePath() : QDir::currentPath();
    db::ConnectionSettings s;
    if (p.isSet(dirOpt)) {
        QDir().mkpath(programDir);
        writeDefaultIni(QDir(programDir).filePath("databaseconnection.ini"), true);
        writeDefaultIni(QDir(programDir).filePath("conn.ini"), false);
        bool ok = true;
        // Read back even when just written, so a first run and a rerun take the same path.
        s = db::readConnectionSettings(IniFile(QDir(programDir).filePath("databaseconnection.ini")), &ok);
        if (!ok) {
            std::fprintf(stderr, "unknown Provider in databaseconnection.ini\n");
            return 2;
        }
    }
    // Replaces the engine alone: --provider PostgreSQL over a default INI still leaves
    // salondb.sqlite3 as data source unless --data-source is given too.
    if (p.isSet(provOpt) && !db::ConnectionSettings::parseProvider(p.value(provOpt), &s.engine)) {
        std::fprintf(stderr, "unknown provider: %s\n", qPrintable(p.value(provOpt)));
        return 2;
    }
    if (p.isSet(dsOpt))
        s.dataSource = p.value(dsOpt);
    if (p.isSet(userOpt))
        s.user = p.value(userOpt);
    // Tests whether the option was given, not its text, so an explicitly empty --password wins
    // over the INI file and PGPASSWORD.
    if (p.isSet(pwOpt))
        s.password = p.value(pwOpt);
    else if (s.password.isEmpty())
        s.password = qEnvironmentVariable("PGPASSWORD");
    s.database = p.value(dbOpt);

    db::Db d("setup", s, programDir);
    if (!d.open()) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(d.lastOpenError()));
        return 1;
    }
    // The order matters: seeding and the administrator's row need the tables. Schema and seed each
    // commit as their own unit, so a failed seed leaves the upgraded schema in place.
    try {
        salondb::applySchema(d);
        salondb::seed(d);
        // Both options count only while no employee is named 管理员. Left out, they arrive empty and
        // give number 0000 and a random ten-character password.
        salondb::Administrator a = salondb::ensureAdministrator(d, p.value(idOpt), p.value(apwOpt));
        if (a.created)
            std::printf("管理员 created. Number: %s  Password: %s\n", qPrintable(a.empid),
                        qPrintable(a.password));
        else
            std::printf("Database is up to date (administrator number %s).\n", qPrintable(a.empid));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
