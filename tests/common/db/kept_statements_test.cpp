// Statements kept prepared by the connection: prepared once per text, bound anew each run,
// prepared again after the connection was lost and after a schema change, here or at another
// workstation, and never left on the server by a transaction that failed.
#include <QSqlRecord>

#include "common/db/kept_statements.h"
#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class KeptStatements : public DbTest {
protected:
    void TearDown() override {
        db::setRetryPause({});
        DbTest::TearDown();
    }
    bool server() { return db().engine() == db::Engine::PostgreSQL; }
    // The statements the server holds prepared for this connection whose text has `part`.
    int preparedOnServer(const QString& part) {
        return db()
            .scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE strpos(statement, '" + part +
                    "') > 0")
            .toInt();
    }
};

const QString kCount = QStringLiteral("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :n");
const QString kAdd = QStringLiteral("INSERT INTO tbl_unit (unitname) VALUES (:n)");

TEST_F(KeptStatements, ATextUsedTwiceIsPreparedOnce) {
    const int before = db::keptStatementsPrepared(db());
    db().exec(kAdd, {{"n", "盒"}});
    db().exec(kAdd, {{"n", "瓶"}});
    EXPECT_EQ(db().scalar(kCount, {{"n", "盒"}}).toInt(), 1);
    EXPECT_EQ(db().scalar(kCount, {{"n", "瓶"}}).toInt(), 1);
    EXPECT_EQ(db().scalar(kCount, {{"n", "袋"}}).toInt(), 0);
    EXPECT_EQ(db::keptStatementsPrepared(db()) - before, 2);
    // Each run binds every placeholder anew: one left out is NULL, not the
    // value of the run before.
    const QString rename =
        QStringLiteral("UPDATE tbl_unit SET unitname = :n WHERE unitname = :old");
    EXPECT_EQ(db().execAffected(rename, {{"n", "罐"}, {"old", "盒"}}), 1);
    EXPECT_EQ(db().execAffected(rename, {{"n", "桶"}}), 0);
    EXPECT_EQ(db().scalar(kCount, {{"n", "罐"}}).toInt(), 1);
}

// Every way of reading gives what a statement prepared for that run alone
// gives, run after run: rows, the first value, whether a row exists, the rows
// a write affected, and the rows an UPDATE ... RETURNING hands back.
TEST_F(KeptStatements, EachReadGivesTheRunsOwnResult) {
    for (const char* n : {"a", "b", "c"})
        db().insert("tbl_unit", {{"unitname", n}});
    const QString rows =
        QStringLiteral("SELECT unitname FROM tbl_unit WHERE unitname <> :x ORDER BY unitname");
    for (const char* x : {"b", "c", "a"}) {
        const QList<QVariantMap> r = db().select(rows, {{"x", x}});
        ASSERT_EQ(r.size(), 2) << x;
        EXPECT_NE(r[0].value("unitname").toString(), x);
        EXPECT_NE(r[1].value("unitname").toString(), x);
        EXPECT_EQ(db().scalar(rows, {{"x", x}}).toString(), x == QString("a") ? "b" : "a");
        EXPECT_TRUE(db().exists(rows, {{"x", x}}));
        EXPECT_EQ(db().execAffected(QStringLiteral("UPDATE tbl_unit SET unitname = unitname "
                                                   "WHERE unitname <> :x"),
                                    {{"x", x}}),
                  2);
    }
    const QString step = QStringLiteral(
        "UPDATE tbl_unit SET unitname = unitname || :s WHERE unitname = :n RETURNING unitname");
    for (int i = 0; i < 2; ++i) {
        db::unitOfWork(db(), [&] {
            const QList<QVariantMap> r = db().select(step, {{"s", "x"}, {"n", i ? "ax" : "a"}});
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].value("unitname").toString(), i ? "axx" : "ax");
        });
    }
    EXPECT_EQ(db().scalar(kCount, {{"n", "axx"}}).toInt(), 1);
}

TEST_F(KeptStatements, ALostConnectionPreparesAgain) {
    db().exec(kAdd, {{"n", "盒"}});
    int before = db::keptStatementsPrepared(db());
    db().close();
    db().exec(kAdd, {{"n", "瓶"}});
    EXPECT_EQ(db::keptStatementsPrepared(db()) - before, 1);
    EXPECT_EQ(db().scalar(kCount, {{"n", "瓶"}}).toInt(), 1);
    // Lost inside a unit (before its statement ran): the unit fails whole,
    // and the next one prepares the kept text again.
    before = db::keptStatementsPrepared(db());
    db().failAfterStatements(1, db::DbError::Kind::ConnectionLost);
    EXPECT_THROW(db::unitOfWork(db(), [&] { db().exec(kAdd, {{"n", "袋"}}); }), db::DbError);
    db::unitOfWork(db(), [&] { db().exec(kAdd, {{"n", "袋"}}); });
    EXPECT_EQ(db::keptStatementsPrepared(db()) - before, 1);
    EXPECT_EQ(db().scalar(kCount, {{"n", "袋"}}).toInt(), 1);
}

TEST_F(KeptStatements, ASchemaChangeIsNotRunThroughAStaleStatement) {
    const QString read = QStringLiteral("SELECT * FROM kept_probe WHERE id = :id");
    db().exec(QStringLiteral("CREATE TABLE kept_probe (id INTEGER, a VARCHAR(10))"));
    db().insert("kept_probe", {{"id", 1}, {"a", "x"}});
    EXPECT_EQ(db().select(read, {{"id", 1}}).value(0).size(), 2);
    const int before = db::keptStatementsPrepared(db());
    // An upgrade adds a column, its text led by a comment as in the schema
    // files: the kept read sees the column.
    db().exec(QStringLiteral("-- a column for the upgrade\nALTER TABLE kept_probe ADD COLUMN b "
                             "VARCHAR(10)"));
    db().insert("kept_probe", {{"id", 2}, {"a", "y"}, {"b", "z"}});
    const QList<QVariantMap> r = db().select(read, {{"id", 2}});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("b").toString(), "z");
    EXPECT_GT(db::keptStatementsPrepared(db()), before);
    db().exec(QStringLiteral("DROP TABLE kept_probe"));
}

// Another workstation upgrades a table that this connection's kept read
// reads (PostgreSQL then refuses the kept plan: "cached plan must not change
// result type"). Outside a unit the read runs again; inside one the unit runs
// again from the start, as after a serialization failure. Nobody sees an
// error, and the failed attempt leaves no statement on the server.
TEST_F(KeptStatements, AnotherWorkstationsSchemaChangeGoesUnseen) {
    const QString read = QStringLiteral("SELECT * FROM kept_stale WHERE id = :id");
    db().exec(QStringLiteral("CREATE TABLE kept_stale (id INTEGER, a VARCHAR(10))"));
    db().insert("kept_stale", {{"id", 1}, {"a", "x"}});
    ASSERT_EQ(db().select(read, {{"id", 1}}).value(0).size(), 2);
    auto upgrade = secondConnection();
    upgrade->exec(QStringLiteral("ALTER TABLE kept_stale ADD COLUMN b VARCHAR(10)"));
    // A statement prepared for its run alone sees the column (on SQLite
    // even when it is the connection's first statement since the change),
    // and so does the kept read.
    {
        QSqlQuery own = db().exec(read + QStringLiteral(" AND a = :a"), {{"id", 1}, {"a", "x"}});
        ASSERT_TRUE(own.next());
        EXPECT_EQ(own.record().count(), 3);
    }
    EXPECT_EQ(db().select(read, {{"id", 1}}).value(0).size(), 3);

    upgrade->exec(QStringLiteral("ALTER TABLE kept_stale ADD COLUMN c VARCHAR(10)"));
    int attempts = 0, pauses = 0;
    db::setRetryPause([&](int, const db::DbError& e) {
        ++pauses;
        EXPECT_EQ(e.kind(), db::DbError::Kind::StalePlan) << e.message().toStdString();
    });
    db::unitOfWork(db(), [&] {
        ++attempts;
        const QList<QVariantMap> r = db().select(read, {{"id", 1}});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].size(), 4);
        db().exec(kAdd, {{"n", "盒"}});
    });
    EXPECT_EQ(attempts, server() ? 2 : 1);
    EXPECT_EQ(pauses, attempts - 1);
    EXPECT_EQ(db().scalar(kCount, {{"n", "盒"}}).toInt(), 1);
    if (server())
        EXPECT_EQ(preparedOnServer("kept_stale"), 1);
    db().exec(QStringLiteral("DROP TABLE kept_stale"));
}

// A statement that fails inside a transaction is gone from the server once
// the transaction is rolled back (PostgreSQL refuses to deallocate anything
// in a transaction a failure aborted), kept or prepared for its run alone;
// the next run prepares it anew.
TEST_F(KeptStatements, AStatementThatFailsInsideATransactionGoesWithTheRollback) {
    db().exec(kAdd, {{"n", "盒"}});
    struct Case {
        const char* what;
        QString sql;
        QString onServer; // what of its text the server shows
    };
    for (const Case& c : {Case{"kept write", kAdd, QStringLiteral("INSERT INTO tbl_unit")},
                          Case{"write with RETURNING", kAdd + QStringLiteral(" RETURNING unitname"),
                               QStringLiteral("RETURNING unitname")}}) {
        SCOPED_TRACE(c.what);
        {
            db::Transaction t(db());
            db().exec(c.sql, {{"n", "瓶"}});
            try {
                db().exec(c.sql, {{"n", "盒"}});
                ADD_FAILURE() << "a second 盒 was taken";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::DbError::Kind::Duplicate);
            }
        }
        if (server())
            EXPECT_EQ(preparedOnServer(c.onServer), 0);
        EXPECT_EQ(db().scalar(kCount, {{"n", "瓶"}}).toInt(), 0);
        db().exec(c.sql, {{"n", "瓶"}});
        EXPECT_EQ(db().scalar(kCount, {{"n", "瓶"}}).toInt(), 1);
        db().exec(QStringLiteral("DELETE FROM tbl_unit WHERE unitname = :n"), {{"n", "瓶"}});
    }
}

} // namespace
