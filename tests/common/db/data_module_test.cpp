// Tests of a program's shared connection: a connect again keeps the connection object, and every
// data set on it follows.
#include <QFile>

#include "common/db/data_module.h"
#include "common/db/dataset.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using testing_support::testEngine;
using testing_support::testSettings;

namespace {

// A data module of its own, as a program makes it: one named set.
class Module : public db::DataModule {
public:
    Module() : db::DataModule("module_test") {
        addSet("ADOQ_employee", "SELECT empid, empname FROM tbl_employee ORDER BY empid");
    }
};

class SharedConnection : public DbTest {
protected:
    // Settings that cannot be opened on this engine.
    db::ConnectionSettings unreachable() const {
        db::ConnectionSettings s = testSettings(programDir());
        if (s.engine == db::Engine::SQLite)
            s.dataSource = programDir() + "/not-there.sqlite3";
        else
            s.database = "salontest_not_there";
        return s;
    }
    QVariant backend(db::Db& d) {
        return d.scalar(testEngine() == db::Engine::SQLite ? "SELECT 1"
                                                           : "SELECT pg_backend_pid()");
    }
};

// A window's own set, made before the second login connected again, reads and
// writes through the new connection; so do the module's.
TEST_F(SharedConnection, SetsMadeBeforeAConnectReadAndWriteThroughTheNewOne) {
    Module m;
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    db::Db& before = m.connection();
    const QVariant firstBackend = backend(before);
    db::DataSet own(m.connection(), "window_set");
    own.setTable("tbl_employee", {"empid"});
    own.setSql("SELECT empid, empname FROM tbl_employee WHERE empid LIKE 'R%' ORDER BY empid");
    own.open();

    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    EXPECT_EQ(&m.connection(), &before); // the same object, open again
    if (testEngine() == db::Engine::PostgreSQL)
        EXPECT_NE(backend(m.connection()), firstBackend);
    own.append({{"empid", "R1"}, {"empname", QStringLiteral("甲")}});
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = 'R1'").toString(),
              QStringLiteral("甲"));
    db().insert("tbl_employee", {{"empid", "R2"}, {"empname", QStringLiteral("乙")}});
    own.open();
    EXPECT_EQ(own.rowCount(), 2);
    db::DataSet* shared = m.set("ADOQ_employee");
    ASSERT_TRUE(shared->tryOpen());
    EXPECT_TRUE(shared->locate("empid", "R2"));
}

// New settings: the same object reaches the other database.
TEST_F(SharedConnection, NewSettingsReachTheirDatabaseThroughTheSameObject) {
    if (testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "one server database per test program";
    const QString other = programDir() + "/other.sqlite3";
    db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(QFile::copy(testSettings(programDir()).dataSource, other));
    Module m;
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    db::DataSet own(m.connection(), "window_set");
    own.setSql("SELECT empid FROM tbl_employee WHERE empid = 'X1'");
    db().insert("tbl_employee", {{"empid", "X1"}, {"empname", "x"}});
    own.open();
    EXPECT_EQ(own.rowCount(), 1);
    db::ConnectionSettings s = testSettings(programDir());
    s.dataSource = other;
    ASSERT_TRUE(m.connectWith(s, programDir()));
    own.open();
    EXPECT_EQ(own.rowCount(), 0); // the copy was made before the row
}

// A connect that cannot be opened leaves the sets on a closed connection that
// says why at every use, and the next good connect serves them again.
TEST_F(SharedConnection, AFailedConnectLeavesAClosedConnectionThatSaysSo) {
    Module m;
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    db::DataSet own(m.connection(), "window_set");
    own.setSql("SELECT flag FROM tbl_frontid");
    own.open();

    EXPECT_FALSE(m.connectWith(unreachable(), programDir()));
    EXPECT_FALSE(m.connection().isOpen());
    EXPECT_FALSE(m.connection().lastOpenError().isEmpty());
    EXPECT_FALSE(m.set("ADOQ_employee")->isOpen());
    try {
        own.open();
        ADD_FAILURE() << "a closed connection answered";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(own.isOpen());
    if (testEngine() == db::Engine::SQLite)
        EXPECT_FALSE(QFile::exists(unreachable().dataSource)); // never made by a use

    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    own.open();
    EXPECT_GT(own.rowCount(), 0);
}

// Before a login read the settings, and when the settings file is missing or names no engine of
// ours, every use of a set fails saying what to mend; the next good connect serves it again.
struct UnsetCase {
    const char* name;
    const char* ini; // the settings file's text; nullptr: no file; "": never read
    const char* says;
};
void PrintTo(const UnsetCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsetConnection : public SharedConnection, public ::testing::WithParamInterface<UnsetCase> {};

TEST_P(UnsetConnection, EveryUseSaysWhatToMend) {
    const UnsetCase c = GetParam();
    Module m;
    const QString ini = programDir() + "/databaseconnection.ini";
    QString says = QString::fromUtf8(c.says);
    if (!c.ini || *c.ini) {
        if (c.ini) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        m.settingsUnusable(ini);
        says += ini;
    }
    db::DataSet* employees = m.set("ADOQ_employee");
    for (int use = 0; use < 2; ++use) {
        try {
            employees->open();
            ADD_FAILURE() << "a connection without settings answered";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost);
            EXPECT_EQ(e.message(), says);
        }
    }
    EXPECT_FALSE(QFile::exists(programDir() + "/:memory:"));
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    EXPECT_TRUE(employees->tryOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsetConnection,
    ::testing::Values(UnsetCase{"before_the_login", "", "数据库连接尚未设置"},
                      UnsetCase{"no_file", nullptr, "数据库连接设置文件不存在："},
                      UnsetCase{"unknown_provider", "[connect]\r\nProvider=Oracle\r\n",
                                "数据库连接设置不正确："}),
    [](const auto& info) { return std::string(info.param.name); });

// A connect inside an open transaction loses that transaction, as a lost
// connection would: nothing of it is committed on the new connection.
TEST_F(SharedConnection, AConnectInsideATransactionLosesIt) {
    Module m;
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    {
        db::Transaction t(m.connection());
        m.connection().insert("tbl_employee", {{"empid", "T1"}, {"empname", "t"}});
        EXPECT_FALSE(m.connectWith(testSettings(programDir()), programDir()));
        EXPECT_THROW(t.commit(), db::DbError);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee WHERE empid = 'T1'").toInt(), 0);
    ASSERT_TRUE(m.connectWith(testSettings(programDir()), programDir()));
    EXPECT_TRUE(m.connection().isOpen());
}

// A set that outlives its connection object stops the program with its name
// instead of reading freed memory.
TEST_F(SharedConnection, ASetUsedAfterItsConnectionObjectIsGoneStopsLoudly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto d =
                std::make_unique<db::Db>("short_lived", testSettings(programDir()), programDir());
            db::DataSet orphan(*d, "orphan_set");
            orphan.setSql("SELECT 1");
            d.reset();
            orphan.open();
        },
        "orphan_set used after its connection object was destroyed");
}

} // namespace
