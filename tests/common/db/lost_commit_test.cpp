// Tests of a unit whose COMMIT's answer was lost on the way to the program: the unit asks the
// server on a new connection what became of its transaction and tells what is true.
#include "common/db/unit_of_work.h"
#include "support/core/pg_relay.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

#include <chrono>
#include <functional>
#include <thread>

using testing_support::DbTest;
using Kind = db::DbError::Kind;

namespace {

class LostCommit : public DbTest {
public:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite runs in the program: a COMMIT's answer cannot be lost";
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        relay = std::make_unique<testing_support::PgRelay>(s.dataSource.section(':', 0, 0),
                                                           s.dataSource.section(':', 1).toInt());
        server = std::make_unique<testing_support::ServerSessions>(programDir());
        till = std::make_unique<db::Db>("relayed", relay->through(s), programDir());
        ASSERT_TRUE(till->open()) << till->lastOpenError().toStdString();
    }
    void TearDown() override {
        till.reset();
        relay.reset();
        server.reset();
        DbTest::TearDown();
    }
    int units(const QString& name) {
        return db()
            .scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u", {{"u", name}})
            .toInt();
    }
    std::unique_ptr<testing_support::PgRelay> relay;
    std::unique_ptr<testing_support::ServerSessions> server;
    std::unique_ptr<db::Db> till;
};

enum class Told { Saved, NotSaved, MayBeSaved };

struct LostCase {
    const char* name;
    // Arranges the loss on the relay (and the server); undone by `after`.
    std::function<void(LostCommit&)> before, after;
    Told told;
    int rows; // the unit's rows once the server is reachable again
};

// The answer lost after the server committed: saved. The COMMIT never reached the server (the
// connection cut in its place; or only the program's side closed, the server's session left
// waiting in its transaction, as a network that went away leaves it; or the relay stalled and
// the connection was found lost later): not saved. The answer lost and the server not to be
// reached again: it may be saved, never "not saved". In every case nothing is there twice and
// the next unit goes through.
TEST_F(LostCommit, TheUnitTellsWhatBecameOfItsTransaction) {
    const std::vector<LostCase> cases = {
        {"answer_lost_after_the_commit",
         [](LostCommit& t) { t.relay->cutAfterAnswer("COMMIT"); },
         {},
         Told::Saved,
         1},
        {"cut_before_the_commit",
         [](LostCommit& t) { t.relay->cutBefore("COMMIT"); },
         {},
         Told::NotSaved,
         0},
        {"dropped_before_the_commit_the_session_left_waiting",
         [](LostCommit& t) { t.relay->dropBefore("COMMIT"); },
         {},
         Told::NotSaved,
         0},
        {"answer_lost_and_the_server_out_of_reach",
         [](LostCommit& t) {
             t.relay->cutAfterAnswer("COMMIT");
             t.server->refuseConnections(true);
         },
         [](LostCommit& t) { t.server->refuseConnections(false); }, Told::MayBeSaved, 1},
    };
    int n = 0;
    for (const LostCase& c : cases) {
        const QString unit = QStringLiteral("单位%1").arg(++n);
        c.before(*this);
        const int cuts = relay->cuts();
        std::optional<db::DbError> error;
        try {
            db::unitOfWork(*till, [&] { till->insert("tbl_unit", {{"unitname", unit}}); });
        } catch (const db::DbError& e) {
            error = e;
        }
        EXPECT_TRUE(relay->waitForCuts(cuts + 1, 2000)) << c.name;
        if (c.after)
            c.after(*this);
        switch (c.told) {
        case Told::Saved:
            EXPECT_FALSE(error) << c.name << ": " << error->message().toStdString();
            break;
        case Told::NotSaved:
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->kind(), Kind::ConnectionLost) << c.name;
            EXPECT_EQ(error->message(), db::connectionLostText()) << c.name;
            break;
        case Told::MayBeSaved:
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->kind(), Kind::OutcomeUnknown) << c.name;
            EXPECT_EQ(error->message(), db::outcomeUnknownText()) << c.name;
            EXPECT_FALSE(error->message().contains(QStringLiteral("没有保存"))) << c.name;
            break;
        }
        EXPECT_FALSE(till->inTransaction()) << c.name;
        EXPECT_EQ(units(unit), c.rows) << c.name;
        // The program's connection goes on: it reads what stands and saves the next unit.
        EXPECT_EQ(till->scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u", {{"u", unit}})
                      .toInt(),
                  c.rows)
            << c.name;
        db::unitOfWork(*till, [&] {
            till->insert("tbl_unit", {{"unitname", QString(unit + "+")}});
        });
        EXPECT_EQ(units(QString(unit + "+")), 1) << c.name;
    }
}

// A stalled relay holds the COMMIT back: the unit waits until its connection is known lost (here
// cut while the relay stands still), and then tells that nothing was saved.
TEST_F(LostCommit, ACommitHeldUntilTheConnectionIsKnownLostIsSettled) {
    relay->stallBefore("COMMIT");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        relay->cutAll();
        relay->resume();
    });
    const auto from = std::chrono::steady_clock::now();
    try {
        db::unitOfWork(*till, [&] {
            till->insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        });
        ADD_FAILURE() << "saved through a stalled relay";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::ConnectionLost);
        EXPECT_EQ(e.message(), db::connectionLostText());
    }
    later.join();
    EXPECT_GE(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(300));
    EXPECT_EQ(units(QStringLiteral("盒")), 0);
}

// A unit that only read was given no transaction id: its lost answer loses nothing.
TEST_F(LostCommit, AUnitThatOnlyReadLosesNothingWithItsAnswer) {
    relay->cutAfterAnswer("COMMIT");
    int rows = -1;
    EXPECT_NO_THROW(rows = db::unitOfWork(*till, [&] {
                               return till->scalar("SELECT COUNT(*) FROM tbl_unit");
                           }).toInt());
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(relay->waitForCuts(1, 2000));
}

} // namespace
