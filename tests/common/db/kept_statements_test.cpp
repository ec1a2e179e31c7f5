// Statements kept prepared by the connection: prepared once per text, bound anew each run,
// prepared again after the connection was lost and after a schema change.
#include "common/db/kept_statements.h"
#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class KeptStatements : public DbTest {};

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

} // namespace
