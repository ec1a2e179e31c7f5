// The fixture of every test: a fresh database on the engine of the run, a program folder and a
// fixed clock.
#include "support/core/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "common/base/ini_file.h"
#include "common/platform/program_dir.h"
#include "common/security/password.h"
#include "db/setup.h"

namespace testing_support {
namespace {

// The process id keeps test programs running side by side apart: process 4711 works in
// salontest_4711. Only letters, digits and _ come out, so the DDL below can use the name unquoted.
QString pgDatabaseName() {
    return QStringLiteral("salontest_%1").arg(QCoreApplication::applicationPid());
}

// Reads the environment at each call. A default stands in only for a variable that is not set; one
// set to nothing gives an empty part.
db::ConnectionSettings serverSettings(const QString& database) {
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    s.dataSource = qEnvironmentVariable("SALON_TEST_PGHOST", "127.0.0.1") + ":" +
                   qEnvironmentVariable("SALON_TEST_PGPORT", "5432");
    s.user = qEnvironmentVariable("SALON_TEST_PGUSER", "postgres");
    s.password = qEnvironmentVariable("SALON_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// One database per test program on the server, made once with the schema;
// each test then empties and reseeds it. SQLite tests get a new file each.
struct ServerDatabase {
    // True only once the schema is in place: drop() then has nothing to do in an SQLite run, and a
    // failed ensure() is tried again by the next test.
    bool ready = false;
    // Called by the test main before the application ends.
    void drop() {
        if (!ready)
            return;
        ready = false;
        // Goes through the "postgres" database, as PostgreSQL drops no database that the asking
        // session is connected to.
        db::Db admin("pg_admin_drop", serverSettings("postgres"), QString());
        if (admin.open()) {
            try {
                // FORCE ends sessions a test left open. A failure here is swallowed so that main
                // still returns the result of the tests.
                admin.exec("DROP DATABASE IF EXISTS " + pgDatabaseName() + " WITH (FORCE)");
            } catch (...) {
            }
        }
    }
    void ensure() {
        if (ready)
            return;
        {
            db::Db admin("pg_admin", serverSettings("postgres"), QString());
            if (!admin.open())
                throw db::DbError("test server unreachable: " + admin.lastOpenError());
            // Process ids come round again: a database left by an ended run with the same id would
            // make the CREATE fail.
            admin.exec("DROP DATABASE IF EXISTS " + pgDatabaseName() + " WITH (FORCE)");
            // PostgreSQL takes an encoding other than the template's only when copying template0.
            admin.exec("CREATE DATABASE " + pgDatabaseName() +
                       " ENCODING 'UTF8' TEMPLATE template0");
        }
        db::Db d("pg_schema", serverSettings(pgDatabaseName()), QString());
        if (!d.open())
            throw db::DbError(d.lastOpenError());
        salondb::applySchema(d);
        ready = true;
    }
};

ServerDatabase& serverDb() {
    static ServerDatabase s;
    return s;
}

// The schema and the seed rows of an SQLite database, made once per test
// program; each test starts from a copy of the file, which takes a few
// milliseconds where running the schema takes a few hundred.
class SqliteTemplate {
public:
    // Builds the file at the first call and hands out the same path afterwards. path_ is set last,
    // so a build that threw is started over in a new folder at the next call.
    QString path() {
        if (path_.isEmpty()) {
            dir_ = std::make_unique<QTemporaryDir>();
            if (!dir_->isValid())
                throw db::DbError("no folder for the template database");
            const QString file = dir_->path() + "/template.sqlite3";
            db::ConnectionSettings s;
            s.engine = db::Engine::SQLite;
            s.dataSource = file;
            {
                db::Db d("sqlite_template", s, dir_->path());
                if (!d.openCreating())
                    throw db::DbError(d.lastOpenError());
                salondb::applySchema(d);
                salondb::seed(d);
                // Everything into the main file, so that a copy of it alone is whole.
                d.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            }
            path_ = file;
        }
        return path_;
    }

private:
    // Deletes the folder with itself, so it has to live as long as tests copy from it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

SqliteTemplate& sqliteTemplate() {
    static SqliteTemplate t;
    return t;
}

} // namespace

void dropServerDatabase() {
    serverDb().drop();
}

// Only "postgresql", in any letter case, picks the server; unset or any other text, "postgres"
// too, means SQLite.
db::Engine testEngine() {
    return qEnvironmentVariable("SALON_TEST_DB").compare("postgresql", Qt::CaseInsensitive) == 0
               ? db::Engine::PostgreSQL
               : db::Engine::SQLite;
}

db::ConnectionSettings testSettings(const QString& dir) {
    if (testEngine() == db::Engine::PostgreSQL)
        return serverSettings(pgDatabaseName());
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.dataSource = dir + "/salondb.sqlite3";
    return s;
}

void DbTest::SetUp() {
    security::setFastHashing(true);
    // The platform gets the addresses of this fixture's members, which is why TearDown has to take
    // them back before the fixture goes.
    platform::setClock(&clock_);
    platform::setLauncher(&launcher_);
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    platform::setProgramDir(dir_->path());
    const db::ConnectionSettings settings = testSettings(dir_->path());
    // A failed ASSERT leaves only this function, so a derived SetUp has to ask HasFatalFailure()
    // before it uses db().
    if (testEngine() == db::Engine::PostgreSQL)
        serverDb().ensure();
    else
        ASSERT_TRUE(QFile::copy(sqliteTemplate().path(), settings.dataSource));
    db_ = std::make_unique<db::Db>("test", settings, dir_->path());
    ASSERT_TRUE(db_->openCreating()) << db_->lastOpenError().toStdString();
    // The server's database still holds the previous test's rows; the SQLite copy came seeded.
    if (testEngine() == db::Engine::PostgreSQL)
        salondb::truncateAndSeed(*db_);
}

// The connection goes before the folder that holds its file, since Windows deletes no open file.
// It also runs after a SetUp that stopped halfway, when db_ may be null.
void DbTest::TearDown() {
    db_.reset();
    platform::setLauncher(nullptr);
    platform::setClock(nullptr);
    platform::setProgramDir(QString());
    dir_.reset();
}

std::unique_ptr<db::Db> DbTest::secondConnection(const QString& name) {
    auto d = std::make_unique<db::Db>(name, testSettings(dir_->path()), dir_->path());
    EXPECT_TRUE(d->open()) << d->lastOpenError().toStdString();
    return d;
}

// Replaces a file of that name. extraLines land in [connect] and bring their own line ends.
void DbTest::writeIni(const QString& fileName, const QString& extraLines) {
    db::ConnectionSettings s = testSettings(dir_->path());
    QString body = "[connect]\r\n";
    if (s.engine == db::Engine::PostgreSQL) {
        body += "Provider=PostgreSQL\r\nData Source=" + s.dataSource + "\r\nUser ID=" + s.user +
                "\r\npassword=" + s.password + "\r\nInitial Catalog=" + s.database + "\r\n";
    } else {
        body += "Provider=SQLite\r\nData Source=salondb.sqlite3\r\n";
    }
    body += extraLines;
    QFile f(dir_->path() + "/" + fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
}

// A null password stores NULL, while an empty one is hashed like any other. A null qx1 or qx
// leaves its column out of the insert, so the table's default applies.
void DbTest::addEmployee(const QString& empid, const QString& name, const QString& password,
                         const QString& zt, const QString& qx1, const QString& qx) {
    QVariantMap v{
        {"empid", empid},
        {"empname", name},
        {"zt", zt},
        {"mm", password.isNull() ? QVariant() : QVariant(security::hashPassword(password))}};
    if (!qx1.isNull())
        v.insert("qx1", qx1);
    if (!qx.isNull())
        v.insert("qx", qx);
    db().insert("tbl_employee", v);
}

} // namespace testing_support
