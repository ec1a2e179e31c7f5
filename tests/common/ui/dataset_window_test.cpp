// The data set seen through the user interface: a bound grid follows every
// change, and a failed open shows the data layer's box.
#include <QTableView>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

class DataSetWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::installDbErrorReporter();
    }
};

TEST_F(DataSetWindow, DataSetAppendEditDeleteFollowedByGrid) {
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
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '01'").toString(),
              "王五");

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

TEST_F(DataSetWindow, FailedOpenShowsTheDataLayerBox) {
    db::DataSet ds(db(), "x");
    ds.setSql("SELECT * FROM no_such_table");
    EXPECT_FALSE(ds.tryOpen());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_FALSE(ds.isOpen());
}

} // namespace
