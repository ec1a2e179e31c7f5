#include <QTableView>

#include "common/db/dataset.h"
#include "common/money/money.h"
#include "common/ui/grid.h"
#include "support/test_env.h"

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

TEST_F(DbLayer, DataSetAppendEditDeleteFollowedByGrid) {
    db::DataSet ds(db(), "ADOQ_employee");
    ds.setFields({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"mm", ""}});
    ds.setHiddenFields({"mm"});
    ds.setTable("tbl_employee", {"empid"});
    ds.reopen("SELECT * FROM tbl_employee WHERE empname <> :a ORDER BY empid", {{"a", "管理员"}});
    QTableView grid;
    ui::bindGrid(&grid, &ds);
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "员工姓名");

    ds.append({{"empid", "01"}, {"empname", "张三"}});
    ds.append({{"empid", "02"}, {"empname", "李四"}});
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_THROW(ds.append({{"empid", "02"}, {"empname", "dup"}}), db::DbError);
    EXPECT_EQ(ds.rowCount(), 2);

    ds.setCurrentRow(0);
    ds.edit({{"empname", "王五"}});
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "王五");
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '01'").toString(), "王五");

    grid.selectRow(1);
    EXPECT_EQ(ds.currentRow(), 1);
    ds.remove();
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_employee WHERE empid = '02'"));

    // A reopen with other SQL: every bound grid shows the new rows.
    ds.reopen("SELECT * FROM tbl_employee WHERE empid = :id", {{"id", "nobody"}});
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_TRUE(ds.value("empid").isNull());
}

TEST_F(DbLayer, FailedOpenShowsTheDataLayerBox) {
    db::DataSet ds(db(), "x");
    ds.setSql("SELECT * FROM no_such_table");
    EXPECT_FALSE(ds.tryOpen());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_FALSE(ds.isOpen());
}

} // namespace
