// Tests of the backup and restore of the whole database on the engine of the run.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "common/db/backup.h"
#include "common/db/data_module.h"
#include "common/db/sqlite_lock.h"
#include "db/setup.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class Backup : public DbTest {
protected:
    void TearDown() override {
        db::setToolObserver(nullptr);
        dropKept();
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
    // The old databases a server restore keeps are this test's own: dropped.
    void dropKept() {
        const QString kept = db::lastKeptDatabase();
        if (kept.isEmpty() || testing_support::testEngine() != db::Engine::PostgreSQL)
            return;
        db::ConnectionSettings s = db().settings();
        s.database = "postgres";
        db::Db admin("kept_drop", s, QString());
        if (admin.open())
            admin.exec("DROP DATABASE IF EXISTS " + kept + " WITH (FORCE)");
    }
    bool restore(const QString& path, QString* err, const db::Upgrade& up = salondb::applySchema) {
        return db::restoreDatabase(db(), path, programDir() + "/db_backup", up, err);
    }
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
        EXPECT_FALSE(db::lastKeptDatabase().isEmpty());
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
    EXPECT_EQ(err, QStringLiteral("其他工作站或程序正在使用数据库，请先关闭它们再恢复"));
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM tbl_member").toInt(), 1);
}

TEST_F(Backup, ServerRestoreWhoseRenameFailsNamesTheDatabaseOfTheOldDataAndReconnects) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the name swap is the server's";
    const QString path = backup("b");
    addMember("M1");
    // A session on the restored copy keeps it from taking the name.
    std::unique_ptr<db::Db> onCopy;
    db::setToolObserver([&](const db::ToolRun& r) {
        const int d = int(r.arguments.indexOf("-d"));
        if (r.program != "pg_restore" || d < 0)
            return;
        db::ConnectionSettings s = db().settings();
        s.database = r.arguments.at(d + 1);
        onCopy = std::make_unique<db::Db>("on_copy", s, QString());
        ASSERT_TRUE(onCopy->open());
        onCopy->exec("SELECT 1");
    });
    QString err;
    EXPECT_FALSE(restore(path, &err));
    EXPECT_TRUE(
        err.contains(QStringLiteral("原数据仍在数据库 %1 中").arg(db().settings().database)))
        << err.toStdString();
    EXPECT_EQ(members(), 1); // connected again, to the old data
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
