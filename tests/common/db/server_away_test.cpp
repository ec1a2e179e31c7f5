// Tests of a server that ends the sessions or goes away and comes back: reads go on without a word,
// a unit fails whole in the user's words, and a connection that cannot open says why and where.
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using testing_support::hasDriverWords;
using Kind = db::DbError::Kind;

namespace {

class ServerAway : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no server that could end the connection";
        server = std::make_unique<testing_support::ServerSessions>(programDir());
        db().insert("tbl_unit", {{"unitname", QStringLiteral("瓶")}});
    }
    void TearDown() override {
        server.reset();
        DbTest::TearDown();
    }
    int units() { return db().scalar("SELECT COUNT(*) FROM tbl_unit").toInt(); }
    std::unique_ptr<testing_support::ServerSessions> server;
};

// A connection the server ended while it was idle: the next read, whatever road it takes,
// reads on a new connection without a word.
TEST_F(ServerAway, AReadAfterTheSessionEndedGoesThroughOnANewConnection) {
    db::DataSet units(db(), "units");
    units.setSql("SELECT unitname FROM tbl_unit WHERE unitname = :u",
                 {{"u", QStringLiteral("瓶")}});
    const std::vector<std::pair<const char*, std::function<int()>>> reads = {
        {"exec", [&] { return db().exec("SELECT COUNT(*) FROM tbl_unit").next() ? 1 : 0; }},
        {"scalar",
         [&] {
             return db()
                 .scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u",
                         {{"u", QStringLiteral("瓶")}})
                 .toInt();
         }},
        {"select", [&] { return int(db().select("SELECT unitname FROM tbl_unit").size()); }},
        {"exists",
         [&] {
             return db().exists("SELECT 1 FROM tbl_unit WHERE unitname = :u",
                                {{"u", QStringLiteral("瓶")}})
                        ? 1
                        : 0;
         }},
        {"data_set", [&] {
             units.open();
             return units.rowCount();
         }}};
    for (const auto& [name, read] : reads) {
        server->end(db());
        int rows = -1;
        EXPECT_NO_THROW(rows = read()) << name;
        EXPECT_EQ(rows, 1) << name;
    }
}

// The session ends in the middle of a unit (before its second statement, or at its commit):
// the unit is rolled back whole and says so in the user's words; the next unit goes through.
// A write outside a unit is not run twice: it says the same.
TEST_F(ServerAway, AUnitWhoseSessionEndsFailsWholeInTheUsersWords) {
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    auto add = [&](const char* unit) {
        db().insert("tbl_unit", {{"unitname", QString::fromUtf8(unit)}});
    };
    const std::vector<Case> cases = {{"between_statements",
                                      [&] {
                                          db::unitOfWork(db(), [&] {
                                              add("盒");
                                              server->end(db());
                                              add("支");
                                          });
                                      }},
                                     {"at_the_commit",
                                      [&] {
                                          db::unitOfWork(db(), [&] {
                                              add("盒");
                                              server->end(db());
                                          });
                                      }},
                                     {"a_write_alone", [&] {
                                          server->end(db());
                                          add("盒");
                                      }}};
    for (const Case& c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost) << c.name;
            EXPECT_EQ(e.message(), db::connectionLostText()) << c.name;
            EXPECT_TRUE(e.serverAway()) << c.name;
        }
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(units(), 1) << c.name;
    }
    db::unitOfWork(db(), [&] { add("盒"); });
    EXPECT_EQ(units(), 2);
}

// While the server stays away every use fails as the server being away, in the user's words: a
// read that it read nothing (a salon reads "not saved" as something lost), a write that it saved
// nothing; once it is back the next read goes through.
TEST_F(ServerAway, WhileTheServerStaysAwayEachUseSaysSoAndTheNextOneAfterGoesThrough) {
    server->away();
    for (int i = 0; i < 3; ++i) {
        try {
            units();
            ADD_FAILURE() << "read while away";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost);
            EXPECT_TRUE(e.serverAway());
            EXPECT_TRUE(e.readFailed());
            EXPECT_EQ(e.message(), db::readLostText());
        }
    }
    for (const auto& [name, write] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"unit",
              [&] { db::unitOfWork(db(), [&] {
                        db().insert("tbl_unit", {{"unitname", "x"}});
                    }); }},
             {"alone", [&] {
                  db().insert("tbl_unit", {{"unitname", "x"}});
              }}}) {
        try {
            write();
            ADD_FAILURE() << name << ": written while away";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost) << name;
            EXPECT_FALSE(e.readFailed()) << name;
            EXPECT_EQ(e.message(), db::connectionLostText()) << name;
        }
    }
    const quint64 opens = db::connectionOpens();
    server->back();
    EXPECT_EQ(units(), 1);
    EXPECT_GT(db::connectionOpens(), opens);
}

// Settings that never reach the database say in Chinese what was refused and which keys of
// which INI file to mend.
struct Refused {
    const char* name;
    const char* dataSource; // empty: the test server
    const char* user;       // empty: the test user
    const char* database;   // empty: the test database
    const char* says;
    const char* keys;
};

class OpenRefused : public DbTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(OpenRefused, SaysWhatAndWhichFileToMend) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file refuses no user";
    const Refused& c = GetParam();
    db::ConnectionSettings s = testing_support::testSettings(programDir());
    if (*c.dataSource)
        s.dataSource = QString::fromUtf8(c.dataSource);
    if (*c.user)
        s.user = QString::fromUtf8(c.user);
    if (*c.database)
        s.database = QString::fromUtf8(c.database);
    s.file = programDir() + "/conn.ini";
    db::Db d("refused", s, programDir());
    EXPECT_FALSE(d.open());
    const QString text = d.lastOpenError();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("，请改正 %1 中的 %2").arg(s.file, QString::fromUtf8(c.keys))))
        << text.toStdString();
    EXPECT_FALSE(hasDriverWords(text)) << text.toStdString();
    // A use says the same, and as settings that never connected (each use tells it).
    try {
        d.exec("SELECT 1");
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), text);
        EXPECT_FALSE(e.serverAway());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenRefused,
    ::testing::Values(Refused{"no_server", "127.0.0.1:1", "", "",
                              "连接不上数据库服务器 127.0.0.1:1", "Data Source"},
                      Refused{"no_such_user", "", "no_such_user", "", "拒绝了用户 no_such_user",
                              "User ID 和 password"},
                      Refused{"no_such_database", "", "", "no_such_database",
                              "上没有数据库 no_such_database", "Initial Catalog"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
