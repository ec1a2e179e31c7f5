// salondb-setup: creates or upgrades salondb on a SQLite file or a PostgreSQL
// database and seeds what both programs need to start.
//
//   salondb-setup --program-dir DIR     by the INI files of DIR (the SQLite
//                                       default when there are none)
//   salondb-setup --provider PostgreSQL --data-source HOST[:PORT] --user U
//   options: --database NAME, --admin-id ID, --admin-password PW, --sample
//   With --program-dir, INI files missing in DIR are written for the database
//   set up (the password only when one was given); those there stay as they are.
//   salondb-setup ... --check-stock      compares the kept stock balance with
//                                        a full recount, lists the keys that
//                                        differ, exits 1 when any does
//   salondb-setup ... --rebuild-stock    recounts the balance in one transaction
//
// The database password comes from SALON_DB_PASSWORD (or PGPASSWORD, or the
// INI file); without one, a PostgreSQL set-up asks for it (at the terminal,
// or one line of its input), so it never has to stand on the command line.
// Prints the administrator's number and password once, when it creates him.
// --sample fills a new database with a small sample salon. When the server
// refuses the role or lacks the database it says which, and the command
// that mends it; a role that may create databases gets its database made.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "common/base/ini_file.h"
#include "common/db/db.h"
#include "common/db/identifiers.h"
#include "common/db/ini_settings.h"
#include "common/db/unit_of_work.h"
#include "common/platform/clock.h"
#include "db/setup.h"
#include "db/stock_balance.h"
#include "sample/generator.h"

namespace {

// Writes a missing INI file for the database just set up: its engine, where it is, the user and
// the database name, the password only when one was given. An INI file that is there is left as
// it is. Says which.
void writeIni(const QString& path, bool frontdesk, const db::ConnectionSettings& s) {
    const QString name = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path)) {
        std::printf("%s is there already: left as it is.\n", qPrintable(name));
        return;
    }
    const bool server = s.engine == db::Engine::PostgreSQL;
    IniFile ini(path);
    const QString c = "connect";
    ini.writeString(c, "Provider", server ? "PostgreSQL" : "SQLite");
    ini.writeString(c, "Data Source",
                    s.dataSource.trimmed().isEmpty() && !server ? "salondb.sqlite3" : s.dataSource);
    ini.writeString(c, "User ID", s.user.isEmpty() && !server ? "sa" : s.user);
    ini.writeString(c, "password", s.password);
    if (server)
        ini.writeString(c, "Initial Catalog", s.database);
    if (frontdesk) {
        ini.writeString(c, "COMID", "B");
        ini.writeString(c, "ck_name", "");
        ini.writeString(c, "ck_name1", "");
        ini.writeString(c, "Workstation ID", "");
    }
    if (!ini.save()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        return;
    }
    if (!server)
        std::printf("%s written: the SQLite file %s.\n", qPrintable(name),
                    qPrintable(QDir::toNativeSeparators(s.sqliteFile(QFileInfo(path).path()))));
    else
        std::printf("%s written: PostgreSQL database %s on %s as user %s, %s.\n", qPrintable(name),
                    qPrintable(s.database), qPrintable(s.dataSource), qPrintable(s.user),
                    s.password.isEmpty() ? "without a password (add it after password=)"
                                         : "with the password given");
}

// The password typed at the terminal, not echoed, or the first line of the input.
QString askPassword() {
    std::fprintf(stderr, "Database password: ");
    std::fflush(stderr);
    termios old{};
    const bool tty = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n')
        line += char(c);
    if (tty)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fprintf(stderr, "\n");
    return QString::fromStdString(line);
}

// host and port of a PostgreSQL data source ("host[:port]").
std::pair<QString, quint16> hostAndPort(const QString& dataSource) {
    QString host = dataSource.trimmed();
    quint16 port = 5432;
    const qsizetype colon = host.lastIndexOf(':');
    bool ok = false;
    const uint p = colon > 0 ? host.mid(colon + 1).toUInt(&ok) : 0;
    if (ok && p > 0 && p < 65536) {
        port = quint16(p);
        host.truncate(colon);
    }
    return {host.isEmpty() ? QStringLiteral("localhost") : host, port};
}

enum class Mend {
    Created, // the database was missing and is made now
    Told,    // what is missing, and its mend, is said
    Unknown, // the server's own message says why
};

// The target database did not open. Through the server's maintenance
// database the tool finds which part is missing and says so, with the
// command that mends it, in place of the server's own message; a role that
// may create databases gets the database made.
Mend mendMissing(const db::ConnectionSettings& s) {
    const auto [host, port] = hostAndPort(s.dataSource);
    const QString where = host + QLatin1Char(':') + QString::number(port);
    db::ConnectionSettings m = s;
    m.database = QStringLiteral("postgres");
    db::Db server("setup_server", m, QString());
    if (!server.open()) {
        QTcpSocket probe;
        probe.connectToHost(host, port);
        if (!probe.waitForConnected(5000)) {
            std::fprintf(stderr,
                         "No PostgreSQL server answers at %s: is it running there, and does its "
                         "listen_addresses take connections from this machine?\n",
                         qPrintable(where));
            return Mend::Told;
        }
        std::fprintf(stderr,
                     "The server at %s refused user \"%s\": there is no such role, its password "
                     "is wrong, or pg_hba.conf does not let this machine in.\n"
                     "On the server, as root, make the role (it asks for the password twice):\n"
                     "    runuser -u postgres -- createuser --pwprompt %s\n",
                     qPrintable(where), qPrintable(s.user), qPrintable(s.user));
        return Mend::Told;
    }
    try {
        if (server.exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
                          {{"n", s.database}}))
            return Mend::Unknown; // there, but not open to this role
        if (!server
                 .scalar(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE "
                                        "rolname = current_user"))
                 .toBool() ||
            !db::isPlainName(s.database)) {
            std::fprintf(stderr,
                         "The database \"%s\" does not exist on %s, and user \"%s\" may not "
                         "create one.\n"
                         "On the server, as root, make it with %s as its owner:\n"
                         "    runuser -u postgres -- createdb -O %s -E UTF8 -T template0 %s\n",
                         qPrintable(s.database), qPrintable(where), qPrintable(s.user),
                         qPrintable(s.user), qPrintable(s.user), qPrintable(s.database));
            return Mend::Told;
        }
        // A plain name, checked above: it goes into the statement as it is.
        server.exec(QStringLiteral("CREATE DATABASE ") + s.database +
                    QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(e.message()));
        return Mend::Told;
    }
    std::printf("Database \"%s\" created, owned by %s.\n", qPrintable(s.database),
                qPrintable(s.user));
    return Mend::Created;
}

// Opens the target database, or makes it where the role may; false when it
// could not, with the reason told.
bool openOrMend(db::Db& d, const db::ConnectionSettings& s) {
    if (d.openCreating())
        return true;
    const Mend m = s.engine == db::Engine::PostgreSQL ? mendMissing(s) : Mend::Unknown;
    if (m == Mend::Created && d.openCreating())
        return true;
    if (m != Mend::Told)
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(d.lastOpenError()));
    return false;
}

// The sample's present day is today: its month of work ends yesterday, so
// nothing lies later than now; a locker whose rental has ended is given back
// as 取消租用 gives it back (its rental gone, the locker free, its type code
// kept), and every number counter starts today. (The shifts' times are the
// generator's own.)
void presentDay(db::Db& d, const QDate& today) {
    const QString day = today.toString("yyyy-MM-dd");
    db::unitOfWork(d, [&] {
        const db::Params p{
            {"free", QStringLiteral("空闲")}, {"used", QStringLiteral("已用")}, {"today", day}};
        d.exec(QStringLiteral("DELETE FROM tbl_cwgzy WHERE cwgbh IN (SELECT cwgbh FROM tbl_cwgsz "
                              "WHERE cwgzt = :used AND dao < :today)"),
               p);
        d.exec(QStringLiteral("UPDATE tbl_cwgsz SET cwgzt = :free, cwgzysj = '', dao = '', "
                              "kh = '' WHERE cwgzt = :used AND dao < :today"),
               p);
        d.exec(
            QStringLiteral("UPDATE tbl_frontid SET hdate = :now, basenum = 1 WHERE flag <> 'bj'"),
            {{"now", QString(day + QStringLiteral(" 00:00:00"))}});
    });
}

// A small salon to try the programs on: a few employees, all in service,
// services, goods with stock, card kinds with their price list, members with
// cards and a month of bills and documents up to yesterday. Only into a
// database without such rows.
int fillSample(db::Db& d, const QString& shopcode) {
    const bool hasData =
        d.scalar("SELECT COUNT(*) FROM tbl_member").toInt() > 0 ||
        d.scalar("SELECT COUNT(*) FROM tbl_employee WHERE empname <> '管理员'").toInt() > 0;
    if (hasData) {
        std::printf("The database holds members or employees already: no sample added.\n");
        return 0;
    }
    sample::Options o;
    o.size = sample::Size::tiny();
    const QDate today = platform::clock().today();
    o.lastDay = today.addDays(-1);
    o.days = 31;
    o.staffInService = true;
    if (!shopcode.trimmed().isEmpty())
        o.shopcode = shopcode.trimmed();
    const sample::Report r = sample::generate(d, o);
    presentDay(d, today);
    qint64 rows = 0;
    for (qint64 n : r.rows)
        rows += n;
    std::printf("Sample salon written: %lld rows. Its employees log in with password 1234; "
                "its cards take password %s.\n",
                static_cast<long long>(rows), sample::kCardPassword);
    return 0;
}

// The kept stock balance against its recount: each key that differs, with
// both sides; 0 when they agree, 1 when any key differs.
int checkStock(db::Db& d) {
    QElapsedTimer t;
    t.start();
    const QList<stock::Difference> diffs = stock::differences(d);
    for (const stock::Difference& x : diffs)
        std::printf("%s: kept %s; recount %s\n", qPrintable(x.key.text()), qPrintable(x.kept),
                    qPrintable(x.recount));
    const qint64 rows = d.scalar("SELECT COUNT(*) FROM store_balance").toLongLong();
    if (diffs.isEmpty())
        std::printf("Stock balance agrees with the recount: %lld rows (%lld ms).\n",
                    static_cast<long long>(rows), static_cast<long long>(t.elapsed()));
    else
        std::printf("Stock balance differs from the recount in %lld keys (%lld ms).\n",
                    static_cast<long long>(diffs.size()), static_cast<long long>(t.elapsed()));
    return diffs.isEmpty() ? 0 : 1;
}

int rebuildStock(db::Db& d) {
    QElapsedTimer t;
    t.start();
    db::unitOfWork(d, [&] { stock::rebuild(d); });
    std::printf("Stock balance rebuilt: %lld rows (%lld ms).\n",
                static_cast<long long>(d.scalar("SELECT COUNT(*) FROM store_balance").toLongLong()),
                static_cast<long long>(t.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("Creates or upgrades the salon database and seeds its start rows.");
    p.addHelpOption();
    QCommandLineOption dirOpt("program-dir", "Program folder with the INI files.", "dir");
    QCommandLineOption provOpt("provider", "SQLite or PostgreSQL.", "provider");
    QCommandLineOption dsOpt("data-source", "SQLite file, or PostgreSQL host[:port].", "source");
    QCommandLineOption userOpt("user", "Database user.", "user");
    QCommandLineOption pwOpt("password",
                             "Database password; prefer SALON_DB_PASSWORD, which the process "
                             "list does not show.",
                             "password");
    QCommandLineOption sampleOpt("sample", "Fill a new database with a small sample salon.");
    QCommandLineOption dbOpt("database", "Database name (PostgreSQL).", "name", "salondb");
    QCommandLineOption idOpt("admin-id", "Administrator's employee number.", "id");
    QCommandLineOption apwOpt("admin-password", "Administrator's password.", "password");
    QCommandLineOption checkOpt("check-stock",
                                "Compare the kept stock balance with a full recount; exit 1 "
                                "when any key differs.");
    QCommandLineOption rebuildOpt("rebuild-stock",
                                  "Recount the kept stock balance in one transaction.");
    p.addOptions({dirOpt, provOpt, dsOpt, userOpt, pwOpt, dbOpt, idOpt, apwOpt, sampleOpt});
    p.addOptions({checkOpt, rebuildOpt});
    p.process(app);

    QString programDir =
        p.isSet(dirOpt) ? QDir(p.value(dirOpt)).absolutePath() : QDir::currentPath();
    db::ConnectionSettings s;
    QString shopcode;
    if (p.isSet(dirOpt)) {
        // The front desk's INI file when there is one; else the SQLite default.
        QDir().mkpath(programDir);
        bool ok = true;
        s = db::readConnectionSettings(IniFile(QDir(programDir).filePath("databaseconnection.ini")),
                                       &ok);
        if (!ok) {
            std::fprintf(stderr, "unknown Provider in databaseconnection.ini\n");
            return 2;
        }
        const IniFile front(QDir(programDir).filePath("databaseconnection.ini"));
        shopcode = front.readString("connect", "COMID");
        if (!front.exists())
            s.file.clear(); // the settings come from the command line, not from a file to mend
    }
    if (p.isSet(provOpt) && !db::ConnectionSettings::parseProvider(p.value(provOpt), &s.engine)) {
        std::fprintf(stderr, "unknown provider: %s\n", qPrintable(p.value(provOpt)));
        return 2;
    }
    if (p.isSet(dsOpt))
        s.dataSource = p.value(dsOpt);
    if (p.isSet(userOpt))
        s.user = p.value(userOpt);
    if (p.isSet(pwOpt))
        s.password = p.value(pwOpt);
    else if (qEnvironmentVariableIsSet("SALON_DB_PASSWORD"))
        s.password = qEnvironmentVariable("SALON_DB_PASSWORD");
    else if (s.password.isEmpty() && qEnvironmentVariableIsSet("PGPASSWORD"))
        s.password = qEnvironmentVariable("PGPASSWORD");
    else if (s.password.isEmpty() && s.engine == db::Engine::PostgreSQL)
        s.password = askPassword();
    if (p.isSet(dbOpt) || !p.isSet(dirOpt))
        s.database = p.value(dbOpt);
    // Run by hand, with no window that would stand still: the upgrade waits
    // as long as a running program's save may take, not a cashier's few seconds.
    s.lockWaitMs = 60000;

    db::Db d("setup", s, programDir);
    if (!openOrMend(d, s))
        return 1;
    try {
        // The schema run counts the kept balance afresh: a check on its own
        // compares the balance as the programs kept it, before that.
        const bool checkKept = p.isSet(checkOpt) && !p.isSet(rebuildOpt) &&
                               !d.columns(QStringLiteral("store_balance")).isEmpty();
        const int kept = checkKept ? checkStock(d) : 0;
        for (const QString& n : salondb::upgradeSchema(d))
            std::printf("%s\n", qPrintable(n));
        salondb::seed(d);
        salondb::ensureCashCardKind(d);
        salondb::Administrator a = salondb::ensureAdministrator(d, p.value(idOpt), p.value(apwOpt));
        if (a.created)
            std::printf("管理员 created. Number: %s  Password: %s\n", qPrintable(a.empid),
                        qPrintable(a.password));
        else
            std::printf("Database is up to date (administrator number %s).\n", qPrintable(a.empid));
        // The programs of that folder then open the database this made.
        if (p.isSet(dirOpt)) {
            writeIni(QDir(programDir).filePath("databaseconnection.ini"), true, s);
            writeIni(QDir(programDir).filePath("conn.ini"), false, s);
        }
        int rc = 0;
        if (p.isSet(sampleOpt))
            rc = fillSample(d, shopcode);
        if (p.isSet(rebuildOpt))
            rebuildStock(d);
        if (p.isSet(checkOpt) && (checkKept ? kept : checkStock(d)) != 0)
            rc = 1;
        return rc;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(e.message()));
        return 1;
    }
}
