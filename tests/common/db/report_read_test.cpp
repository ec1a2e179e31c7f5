// A report's read of one moment: what its reads see while other workstations save, what it holds
// up (nothing), and how it joins, fails and ends.
#include <QElapsedTimer>

#include <functional>
#include <optional>

#include "common/db/report_read.h"
#include "common/db/side_read.h"
#include "common/db/unit_of_work.h"
#include "one_unit_fixture.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

namespace report_read_test {

bool onServer() {
    return testing_support::testEngine() == db::Engine::PostgreSQL;
}

class ReportReadTest : public testing_support::OneUnitTest {
protected:
    static void addUnit(db::Db& d, const QString& name) {
        db::unitOfWork(d, [&] { d.insert("tbl_unit", {{"unitname", name}}); });
    }
};

// Another workstation's save after the report's first read: none of the report's reads sees it,
// on the program's connection or beside it (on a connection of its own on a server), and the next
// report sees it.
TEST_F(ReportReadTest, EveryReadSeesTheMomentOfTheFirst) {
    const auto other = secondConnection();
    {
        const db::ReportRead moment(db());
        EXPECT_EQ(units(db()), 1);
        addUnit(*other, QStringLiteral("盒"));
        db::SideRead<std::pair<int, bool>> beside(
            db(), [this](db::Db& d) { return std::make_pair(units(d), &d != &db()); });
        EXPECT_EQ(units(db()), 1);
        EXPECT_EQ(beside.get(), std::make_pair(1, onServer()));
    }
    EXPECT_EQ(units(db()), 2);
}

// The read takes no lock a writer waits for: another workstation saves a new row and changes the
// row the report has read, within a fraction of its bounded wait, while the read is open.
TEST_F(ReportReadTest, HoldsUpNoWriteOfAnotherWorkstation) {
    const auto other = secondConnection();
    other->setLockWait(2000);
    const db::ReportRead moment(db());
    EXPECT_EQ(units(db()), 1);
    QElapsedTimer took;
    took.start();
    EXPECT_NO_THROW(db::unitOfWork(*other, [&] {
        other->insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        EXPECT_EQ(other->execAffected("UPDATE tbl_unit SET unitname = :n WHERE unitname = :o",
                                      {{"n", QStringLiteral("罐")}, {"o", QStringLiteral("瓶")}}),
                  1);
    }));
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(units(db()), 1);
}

// Open, it counts as a transaction of this thread (the message service shows no box then); a
// report inside it joins it; once it has ended nothing is left open.
TEST_F(ReportReadTest, CountsAsATransactionUntilItEnds) {
    {
        const db::ReportRead outer(db());
        EXPECT_EQ(db::openTransactionsOnThisThread(), 1);
        EXPECT_TRUE(db::inReportRead(db()));
        {
            const db::ReportRead inner(db());
            EXPECT_EQ(db().transactionDepth(), 1);
        }
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(units(db()), 1);
    }
    EXPECT_EQ(db::openTransactionsOnThisThread(), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(db::inReportRead(db()));
}

// Opened inside a write's transaction it joins it: it reads what the write wrote, shares no moment
// with a connection beside, and leaves the write to commit.
TEST_F(ReportReadTest, InsideAWriteItJoinsTheWrite) {
    db::unitOfWork(db(), [&] {
        db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        const db::ReportRead moment(db());
        EXPECT_FALSE(db::inReportRead(db()));
        EXPECT_FALSE(db::sharedMoment(db()));
        EXPECT_EQ(units(db()), 2);
    });
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(units(*secondConnection()), 2);
}

// A statement that fails inside the read (on a server it ends the transaction there) fails the
// report alone: once the read has ended the connection reads and writes as before.
TEST_F(ReportReadTest, AFailedStatementEndsWithTheRead) {
    {
        const db::ReportRead moment(db());
        EXPECT_THROW(db().scalar("SELECT no_such_column FROM tbl_unit"), db::DbError);
    }
    EXPECT_EQ(units(db()), 1);
    addUnit(db(), QStringLiteral("盒"));
    EXPECT_EQ(units(*secondConnection()), 2);
}

// A connection beside takes up the report's moment only by the name the server gave it: a name
// the server does not have (or no longer has), and text that is no such name, are refused, the
// latter before any statement, and leave the connection as it was.
TEST_F(ReportReadTest, ASideTakesUpOnlyAMomentTheServerHas) {
    if (!onServer())
        GTEST_SKIP() << "SQLite shares no moment between connections";
    const auto side = secondConnection();
    for (const QString& name :
         {QStringLiteral("00000003-0000001B-1"), QStringLiteral("1-1'; SELECT '1")}) {
        EXPECT_THROW(db::ReportRead(*side, name), db::DbError) << name.toStdString();
        EXPECT_FALSE(side->inTransaction());
        EXPECT_EQ(units(*side), 1);
    }
    const db::ReportRead moment(db());
    const std::optional<QString> shared = db::sharedMoment(db());
    ASSERT_TRUE(shared);
    addUnit(*secondConnection("third"), QStringLiteral("盒"));
    const db::ReportRead beside(*side, *shared);
    EXPECT_EQ(units(*side), 1);
}

// A connection the server ended while it was idle: the report's read opens on a new one.
TEST_F(ReportReadTest, OpensOnANewConnectionAfterTheServerEndedTheSession) {
    if (!onServer())
        GTEST_SKIP() << "SQLite has no server that could end the connection";
    testing_support::ServerSessions server(programDir());
    server.end(db());
    const db::ReportRead moment(db());
    EXPECT_EQ(units(db()), 1);
}

// The connection lost under a report's read, wherever in it, is a read that read nothing, never
// a save that was not saved: the server gone before the read begins, under its first statement,
// under the export of its moment, or under a statement of a kind no read outside a transaction
// runs again.
TEST_F(ReportReadTest, AConnectionLostUnderItIsAFailedRead) {
    if (!onServer())
        GTEST_SKIP() << "SQLite has no server to lose";
    testing_support::ServerSessions server(programDir());
    struct Case {
        const char* name;
        bool awayBefore; // the server away before the read begins, else ended inside it
        std::function<void(db::Db&)> read;
    };
    const Case cases[] = {
        {"away_before_it_begins", true, [](db::Db& d) { units(d); }},
        {"under_its_first_statement", false, [](db::Db& d) { units(d); }},
        {"under_the_export_of_its_moment", false, [](db::Db& d) { db::sharedMoment(d); }},
        {"under_a_statement_that_reads_the_session", false,
         [](db::Db& d) { d.scalar("SELECT txid_current_if_assigned()"); }},
    };
    for (const Case& c : cases) {
        if (c.awayBefore)
            server.away();
        std::optional<db::DbError> error;
        try {
            const db::ReportRead moment(db());
            if (!c.awayBefore)
                server.end(db());
            c.read(db());
        } catch (const db::DbError& e) {
            error = e;
        }
        server.back();
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), db::DbError::Kind::ConnectionLost) << c.name;
        EXPECT_EQ(error->message(), db::readLostText()) << c.name;
        EXPECT_TRUE(error->readFailed()) << c.name;
        EXPECT_FALSE(db().inTransaction()) << c.name;
        EXPECT_EQ(units(db()), 1) << c.name;
    }
    // A write's transaction lost is still a write that was not saved.
    try {
        db::unitOfWork(db(), [&] {
            server.end(db());
            db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        });
        ADD_FAILURE() << "saved on a connection the server ended";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::connectionLostText());
        EXPECT_FALSE(e.readFailed());
    }
}

} // namespace report_read_test
