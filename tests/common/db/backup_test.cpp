// Tests of the backup and restore of the whole database on the engine of the run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <memory>

#include "common/db/backup.h"
#include "common/db/data_module.h"
#include "common/db/identifiers.h"
#include "common/db/sqlite_lock.h"
#include "db/setup.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class Backup : public DbTest {
protected:
    void TearDown() override {
        db::setToolObserver(nullptr);
        // The data a restore kept is this test's own.
        if (db_ && !db::lastKeptData().isEmpty())
            db::removeKeptData(db(), db::lastKeptData());
        DbTest::TearDown();
    }
    QString file(const QString& name) const { return programDir() + "/" + name; }
    QString ext() {
        return db().engine() == db::Engine::SQLite ? QStringLiteral(".sqlite3")
                                                   : QStringLiteral(".dump");
    }
    void addMember(const QString& no) {
        db().insert("tbl_member", {{"memno", no}, {"memname", QStringLiteral("张三")}});
    }
    int members() { return db().scalar("SELECT COUNT(*) FROM tbl_member").toInt(); }
    QString backup(const QString& name) {
        QString err;
        const QString target = file(name + ext());
        EXPECT_TRUE(db::backupDatabase(db(), target, &err)) << err.toStdString();
        return target;
    }
    bool restore(const QString& path, QString* err, const db::Upgrade& up = salondb::applySchema) {
        return db::restoreDatabase(db(), path, programDir() + "/db_backup", up, err);
    }
};

// The schemas of a server database besides the system's own and the server's catalogs.
int keptSchemas(db::Db& d) {
    return d
        .scalar("SELECT COUNT(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND "
                "nspname NOT IN ('public', 'information_schema')")
        .toInt();
}

// What pg_restore lists of an archive.
QString listing(const QString& archive) {
    QProcess p;
    p.start("pg_restore", {"--list", archive});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A database as the server road of the README makes it: owned by a login role that may create
// no database and is no superuser, with the schema and the seed rows, reached as that role.
class OwnedByItsRole : public Backup {
protected:
    void SetUp() override {
        Backup::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's roles and databases";
        admin_ = adminOn(QStringLiteral("postgres"));
        dropOwn();
        admin_->exec("CREATE ROLE " + role() + " LOGIN NOCREATEDB NOSUPERUSER");
        admin_->exec("CREATE DATABASE " + database() + " OWNER " + role() +
                     " ENCODING 'UTF8' TEMPLATE template0");
        db::ConnectionSettings s = db().settings();
        s.user = role();
        s.database = database();
        station_ = std::make_unique<db::Db>("station", s, programDir());
        ASSERT_TRUE(station_->open()) << station_->lastOpenError().toStdString();
        salondb::applySchema(*station_);
        salondb::seed(*station_);
    }
    void TearDown() override {
        station_.reset();
        if (admin_)
            dropOwn();
        admin_.reset();
        Backup::TearDown();
    }
    QString role() const {
        return QStringLiteral("salonbk_r%1").arg(QCoreApplication::applicationPid());
    }
    QString database() const {
        return QStringLiteral("salonbk_%1").arg(QCoreApplication::applicationPid());
    }
    db::Db& station() { return *station_; }
    db::Db& admin() { return *admin_; }
    // The server's administrator on one database of the test server.
    std::unique_ptr<db::Db> adminOn(const QString& database) {
        db::ConnectionSettings s = db().settings();
        s.database = database;
        auto d = std::make_unique<db::Db>("admin_" + database, s, QString());
        EXPECT_TRUE(d->open()) << d->lastOpenError().toStdString();
        return d;
    }
    int stationMembers() { return station().scalar("SELECT COUNT(*) FROM tbl_member").toInt(); }
    bool restoreStation(const QString& path, QString* err) {
        return db::restoreDatabase(station(), path, programDir() + "/db_backup",
                                   salondb::applySchema, err);
    }

private:
    void dropOwn() {
        admin_->exec("DROP DATABASE IF EXISTS " + database() + " WITH (FORCE)");
        admin_->exec("DROP ROLE IF EXISTS " + role());
    }
    std::unique_ptr<db::Db> admin_;
    std::unique_ptr<db::Db> station_;
};

TEST_F(Backup, NameCarriesTheDateAndTheEnginesExtension) {
    const QDate d(2026, 3, 7);
    EXPECT_EQ(db::backupFileName("/x/salon", d, db::Engine::SQLite), "/x/salon20260307.sqlite3");
    EXPECT_EQ(db::backupFileName("/x/salon.dump", d, db::Engine::PostgreSQL),
              "/x/salon20260307.dump");
    // A name the user typed is kept; only a missing extension is added.
    EXPECT_EQ(db::withBackupExtension("/x/salon", db::Engine::SQLite), "/x/salon.sqlite3");
    EXPECT_EQ(db::withBackupExtension("/x/salon.DUMP", db::Engine::PostgreSQL), "/x/salon.DUMP");
}

TEST_F(Backup, WritesACheckedFileAndRestoresIt) {
    addMember("M1");
    std::vector<db::ToolRun> runs;
    db::setToolObserver([&](const db::ToolRun& r) { runs.push_back(r); });
    const QString path = backup("b");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
    QString err;
    EXPECT_TRUE(db::checkBackupFile(db(), path, &err)) << err.toStdString();
    for (const db::ToolRun& r : runs)
        for (const QString& a : r.arguments)
            EXPECT_FALSE(!db().settings().password.isEmpty() &&
                         a.contains(db().settings().password));

    addMember("M2");
    ASSERT_EQ(members(), 2);
    ASSERT_TRUE(restore(path, &err)) << err.toStdString();
    EXPECT_EQ(members(), 1);
    if (db().engine() == db::Engine::SQLite)
        EXPECT_EQ(QDir(programDir() + "/db_backup").entryList({"*.sqlite3"}).size(), 1);
    else
        EXPECT_FALSE(db::lastKeptData().isEmpty());
}

// The permission bits of a file, or -1 when there is none.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The process's umask for a scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t m) : old_(::umask(m)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

// A backup holds the members and the staff's password hashes: the file, the
// part it is written into, and the copy a restore keeps of the data it
// replaces are their owner's alone from the moment they exist, whatever the
// umask lets through, and also where a file readable by all stood before.
TEST_F(Backup, FilesAreReadableByTheirOwnerOnly) {
    const UmaskScope anyoneMayRead(0);
    addMember("M1");
    const QString target = file("b" + ext());
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    QList<int> partAtToolStart;
    db::setToolObserver([&](const db::ToolRun& r) {
        if (r.program == "pg_dump")
            partAtToolStart << modeOf(target + ".part");
    });
    QString err;
    ASSERT_TRUE(db::backupDatabase(db(), target, &err)) << err.toStdString();
    EXPECT_EQ(modeOf(target), 0600);
    if (db().engine() == db::Engine::PostgreSQL)
        EXPECT_EQ(partAtToolStart, QList<int>{0600}); // made so before pg_dump writes a byte
    ASSERT_TRUE(db::checkBackupFile(db(), target, &err)) << err.toStdString();

    addMember("M2");
    ASSERT_TRUE(restore(target, &err)) << err.toStdString();
    EXPECT_EQ(members(), 1);
    if (db().engine() == db::Engine::SQLite) {
        const QString kept = db::lastKeptData();
        ASSERT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
        EXPECT_EQ(modeOf(kept), 0600) << kept.toStdString();
    }
}

TEST_F(Backup, PasswordOnlyInTheChildsEnvironment) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite backs up without a tool";
    db::ConnectionSettings s = db().settings();
    s.password = "sekret-pw";
    db::Db withPassword("pw", s, programDir());
    ASSERT_TRUE(withPassword.open()); // the server trusts the test user
    std::vector<db::ToolRun> runs;
    db::setToolObserver([&](const db::ToolRun& r) { runs.push_back(r); });
    QString err;
    ASSERT_TRUE(db::backupDatabase(withPassword, file("pw.dump"), &err)) << err.toStdString();
    ASSERT_FALSE(runs.empty());
    for (const db::ToolRun& r : runs) {
        EXPECT_FALSE(r.arguments.join(' ').contains("sekret-pw"));
        EXPECT_TRUE(r.environment.contains("PGPASSWORD=sekret-pw"));
    }
}

TEST_F(Backup, FailureLeavesNoFile) {
    const QString target = programDir() + "/no/such/folder/b" + ext();
    QString err;
    EXPECT_FALSE(db::backupDatabase(db(), target, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + ".part"));
}

TEST_F(Backup, WrongFileIsRefusedAndNothingChanges) {
    addMember("M1");
    QFile f(file("junk" + ext()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup at all");
    f.close();
    QString err;
    EXPECT_FALSE(restore(f.fileName(), &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(members(), 1);
}

TEST_F(Backup, AnotherConnectionOpenRefusesTheRestore) {
    const QString path = backup("b");
    addMember("M1");
    auto other = secondConnection();
    ASSERT_TRUE(other->exists("SELECT 1 FROM tbl_member"));
    QString err;
    EXPECT_FALSE(restore(path, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("其他工作站或程序正在使用数据库")))
        << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("请先关闭它们再恢复"))) << err.toStdString();
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM tbl_member").toInt(), 1);
}

// A restore that fails after the data was moved aside puts it back under its name: here a
// table another session makes in the emptied schema stops the backup's own.
TEST_F(Backup, FailedServerRestorePutsTheOldDataBackAndReconnects) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the schema swap is the server's";
    const QString path = backup("b");
    addMember("M1");
    auto other = secondConnection();
    other->close();
    db::setToolObserver([&](const db::ToolRun& r) {
        if (r.program == "pg_restore" && r.arguments.contains("-d"))
            other->exec("CREATE TABLE tbl_member (memno varchar(20))");
    });
    QString err;
    EXPECT_FALSE(restore(path, &err));
    other->close();
    EXPECT_TRUE(err.contains(
        QStringLiteral("原数据仍在数据库 %1 中，未被替换").arg(db().settings().database)))
        << err.toStdString();
    EXPECT_EQ(members(), 1); // connected again, to the old data
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_frontid"));
    EXPECT_EQ(keptSchemas(db()), 0);
}

// The server's role of a salon owns its database and may create nothing else (no CREATEDB,
// no superuser), and its pg_hba.conf line lets it into that database alone: the restore needs
// no more. The data it replaces stays beside the restored data, and the next backup holds the
// restored data only.
TEST_F(OwnedByItsRole, RestoreReplacesTheDataInItsOwnDatabaseAndKeepsTheOld) {
    station().insert("tbl_member", {{"memno", "M1"}, {"memname", QStringLiteral("张三")}});
    std::vector<db::ToolRun> runs;
    db::setToolObserver([&](const db::ToolRun& r) { runs.push_back(r); });
    QString err;
    const QString first = file("first.dump");
    ASSERT_TRUE(db::backupDatabase(station(), first, &err)) << err.toStdString();
    station().insert("tbl_member", {{"memno", "M2"}, {"memname", QStringLiteral("李四")}});
    ASSERT_TRUE(restoreStation(first, &err)) << err.toStdString();
    EXPECT_EQ(stationMembers(), 1);
    // Every tool ran on the salon's own database.
    for (const db::ToolRun& r : runs) {
        if (const int d = int(r.arguments.indexOf("-d")); d >= 0) {
            EXPECT_EQ(r.arguments.value(d + 1), database()) << r.arguments.join(' ').toStdString();
        }
    }
    const QString kept = db::lastKeptData();
    ASSERT_TRUE(db::isPlainName(kept)) << kept.toStdString();
    EXPECT_EQ(station().scalar("SELECT COUNT(*) FROM " + kept + ".tbl_member").toInt(), 2);

    // The next backup leaves the kept data out, and restores over it again.
    const QString second = file("second.dump");
    ASSERT_TRUE(db::backupDatabase(station(), second, &err)) << err.toStdString();
    EXPECT_FALSE(listing(second).contains(kept)) << listing(second).toStdString();
    station().insert("tbl_member", {{"memno", "M3"}, {"memname", QStringLiteral("王五")}});
    ASSERT_TRUE(restoreStation(second, &err)) << err.toStdString();
    EXPECT_EQ(stationMembers(), 1);
    EXPECT_EQ(keptSchemas(station()), 2);
}

// A role that does not own what the restore replaces is told so, with the command that mends
// it, before anything is touched.
TEST_F(OwnedByItsRole, ARoleThatDoesNotOwnTheDataIsToldTheCommandThatMendsIt) {
    struct Case {
        const char* name;
        const char* change; // run by the server's administrator; %1 the role, %2 the database
        const char* mend;
    };
    const Case cases[] = {
        {"database owned by another role", "ALTER DATABASE %2 OWNER TO postgres",
         "runuser -u postgres -- psql -c \"ALTER DATABASE %2 OWNER TO %1\""},
        {"schema owned by another role", "ALTER SCHEMA public OWNER TO postgres",
         "runuser -u postgres -- psql -d %2 -c \"ALTER SCHEMA public OWNER TO %1\""},
    };
    QString err;
    const QString path = file("b.dump");
    ASSERT_TRUE(db::backupDatabase(station(), path, &err)) << err.toStdString();
    station().insert("tbl_member", {{"memno", "M1"}, {"memname", QStringLiteral("张三")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto onDatabase = adminOn(database());
        const auto named = [&](const char* text) {
            return QString::fromLatin1(text).replace("%1", role()).replace("%2", database());
        };
        const QString change = named(c.change);
        (change.contains("SCHEMA") ? *onDatabase : admin()).exec(change);
        onDatabase.reset();
        err.clear();
        EXPECT_FALSE(restoreStation(path, &err));
        EXPECT_TRUE(err.contains(named(c.mend))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("不能恢复"))) << err.toStdString();
        EXPECT_FALSE(testing_support::hasDriverWords(err)) << err.toStdString();
        EXPECT_EQ(stationMembers(), 1);
        EXPECT_EQ(keptSchemas(station()), 0);
        // Mended as told.
        auto again = adminOn(database());
        again->exec("ALTER DATABASE " + database() + " OWNER TO " + role());
        again->exec("ALTER SCHEMA public OWNER TO " + role());
    }
}

// The refusal while other workstations are connected names them by their Workstation ID.
TEST_F(Backup, ServerRefusalNamesTheWorkstationsStillConnected) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file does not know who holds it";
    const QString path = backup("b");
    std::vector<std::unique_ptr<db::Db>> stations;
    for (const char* name : {"till2", "store"}) {
        db::ConnectionSettings s = db().settings();
        s.workstation = QString::fromLatin1(name);
        stations.push_back(std::make_unique<db::Db>(s.workstation, s, programDir()));
        ASSERT_TRUE(stations.back()->open());
    }
    QString err;
    EXPECT_FALSE(restore(path, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("其他工作站或程序正在使用数据库（")))
        << err.toStdString();
    EXPECT_TRUE(err.contains("till2") && err.contains("store")) << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("），请先关闭它们再恢复"))) << err.toStdString();
}

// A file that is no backup of this system is refused in Chinese, naming the file, on either
// engine, before anything is changed.
TEST_F(Backup, NoBackupIsRefusedInChineseNamingTheFile) {
    const bool server = db().engine() == db::Engine::PostgreSQL;
    struct Case {
        const char* name;
        QByteArray bytes; // the file's content
        const char* says;
    };
    QByteArray sqliteHeader("SQLite format 3");
    sqliteHeader.append('\0');
    const Case cases[] = {
        {"text", "not a backup at all\n", "不是本系统的数据库备份"},
        {"empty file", "", "不是本系统的数据库备份"},
        {"the other engine's backup",
         server ? QByteArray(sqliteHeader + QByteArray(4080, '\0')) : QByteArray("PGDMP\x01\x0e"),
         server ? "SQLite 数据库" : "服务器"},
        {"cut-off archive", server ? QByteArray("PGDMP\x01") : QByteArray(sqliteHeader + "\x10"),
         "不是本系统的数据库备份"},
    };
    addMember("M1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(file(QStringLiteral("no-backup") + ext()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        QString err;
        EXPECT_FALSE(db::checkBackupFile(db(), f.fileName(), &err));
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        EXPECT_TRUE(err.contains(QDir::toNativeSeparators(f.fileName()))) << err.toStdString();
        EXPECT_FALSE(testing_support::hasDriverWords(err)) << err.toStdString();
        EXPECT_FALSE(err.contains("database", Qt::CaseInsensitive)) << err.toStdString();
        EXPECT_FALSE(restore(f.fileName(), &err));
        EXPECT_EQ(members(), 1);
    }
}

TEST_F(Backup, FailedUpgradeOrRestoreKeepsAWorkingConnection) {
    const QString path = backup("b");
    addMember("M1");
    QString err;
    EXPECT_FALSE(restore(path, &err, [](db::Db&) { throw db::DbError("upgrade refused"); }));
    EXPECT_EQ(err, "upgrade refused");
    // The connection works afterwards.
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_frontid"));
}

TEST_F(Backup, AnOlderBackupGainsTheNewerColumns) {
    // An older database: without the expense table and without a newer column.
    db().exec("DROP TABLE \"费用支出\"");
    if (db().engine() == db::Engine::PostgreSQL)
        db().exec("DROP VIEW IF EXISTS v_member CASCADE");
    db().exec("ALTER TABLE tbl_bespeak DROP COLUMN mrscode");
    const QString path = backup("old");
    QString err;
    ASSERT_TRUE(restore(path, &err)) << err.toStdString();
    db().forgetTableInfo();
    EXPECT_TRUE(db().columns("tbl_bespeak").contains("mrscode", Qt::CaseInsensitive));
    EXPECT_EQ(db().columnWidth(QStringLiteral("费用支出"), QStringLiteral("项目名称")), 50);
}

TEST_F(Backup, SqliteLockFileKeepsOutNewConnectionsDuringARestore) {
    if (db().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the lock file is SQLite's";
    const QString live = db().qdb().databaseName();
    db().close();
    {
        db::ExclusiveSqliteLock lock(live);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(db().open());
        EXPECT_EQ(db().lastOpenError(), QStringLiteral("数据库正在恢复，请稍后再试"));
    }
    EXPECT_TRUE(db().open());
    db::ExclusiveSqliteLock whileOpen(live);
    EXPECT_FALSE(whileOpen.held());
}

} // namespace
