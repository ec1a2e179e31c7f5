#include "common/db/dataset.h"
#include "common/base/money.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class DbLayer : public DbTest {};

TEST_F(DbLayer, WidthsCountGbkBytesOnBothEngines) {
    // empname is 10 bytes: five Chinese characters fit, six do not.
    db().insert("tbl_employee", {{"empid", "1"}, {"empname", "一二三四五"}});
    EXPECT_THROW(db().insert("tbl_employee", {{"empid", "2"}, {"empname", "一二三四五六"}}), db::DbError);
    EXPECT_THROW(db().update("tbl_employee", {{"empname", "abcdefghijk"}}, "empid = :id", {{"id", "1"}}),
                 db::DbError);
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '1'").toString(), "一二三四五");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee WHERE empid = '2'").toInt(), 0);
}

TEST_F(DbLayer, TransactionRollsBackWhenLeftWithoutCommit) {
    try {
        db::Transaction tx(db());
        db().insert("tbl_employee", {{"empid", "1"}, {"empname", "a"}});
        {
            db::Transaction inner(db()); // joins the outer one
            db().insert("tbl_employee", {{"empid", "2"}, {"empname", "b"}});
            inner.commit();
        }
        db().insert("tbl_employee", {{"empid", "1"}, {"empname", "dup"}}); // key refused
        tx.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_THROW(db().requireTransaction(), db::DbError);
}

TEST_F(DbLayer, InjectedFailureAbortsTheStatement) {
    db().failAfterStatements(2);
    db().insert("tbl_employee", {{"empid", "1"}});
    EXPECT_THROW(db().insert("tbl_employee", {{"empid", "2"}}), db::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 1);
}

TEST_F(DbLayer, RepeatedNamedParameterAndExactMoney) {
    db().insert("tbl_employee", {{"empid", "7"}, {"basewages", Money::fromString("1234.5678").toVariant()}});
    QVariant n = db().scalar("SELECT COUNT(*) FROM tbl_employee WHERE empid = :id OR email = :id",
                             {{"id", "7"}});
    EXPECT_EQ(n.toInt(), 1);
    Money w = Money::fromVariant(db().scalar("SELECT basewages FROM tbl_employee WHERE empid = '7'"));
    EXPECT_EQ(w.toString(4), "1234.5678");
    // Comparisons keep letter case on both engines.
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_frontid WHERE flag = 'KD'"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag LIKE 'g%'").toInt(), 1);
}

TEST_F(DbLayer, ReconnectsOnNextUseAfterClose) {
    db().close();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag = 'kd'").toInt(), 1);
}

} // namespace
