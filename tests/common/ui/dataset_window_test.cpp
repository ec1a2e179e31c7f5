// The data set seen through the user interface: a bound grid follows every
// change, and a failed open shows the data layer's box.
#include <QTableView>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

// Drives a data set through append, edit, delete and reopen, and checks along the way that the
// bound grid's model, the set's current row and the table agree. The other tests check that a
// failed open gives one error box and a closed set, and that boxes asked for inside a unit of work
// are recorded as refused instead of shown. The base set-up runs before the error reporter is
// installed.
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
    // Three fields are declared and mm is hidden, so the grid has two columns and section 1 is
    // empname.
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "员工姓名");

    ds.append({{"empid", "01"}, {"empname", "张三"}});
    ds.append({{"empid", "02"}, {"empname", "李四"}});
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(ds.currentRow(), 1);
    // The empid 02 is already taken: the append throws, and the refused row must not stay behind
    // in the set, so the count remains 2.
    EXPECT_THROW(ds.append({{"empid", "02"}, {"empname", "dup"}}), db::DbError);
    EXPECT_EQ(ds.rowCount(), 2);

    ds.setCurrentRow(0);
    ds.edit({{"empname", "王五"}});
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "王五");
    // Read back by a query of its own, so an edit held only in the set's memory would fail here.
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '01'").toString(),
              "王五");

    // The current row was set to 0 above, so reading 1 afterwards shows that a selection in the
    // grid moves the set. The remove that follows relies on it to delete 02 and not 01.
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

TEST_F(DataSetWindow, NoMessageBoxWhileAUnitIsOpen) {
    ASSERT_TRUE(ui::Messages::strictUnits()); // the test main turns it on for every test
    // Starts as Yes so that the No checked below can only come from the refused question.
    ui::Answer answer = ui::Answer::Yes;
    db::unitOfWork(db(), [&] {
        EXPECT_EQ(db::openTransactionsOnThisThread(), 1);
        EXPECT_GE(db::openTransactions(), 1);
        db().insert("tbl_employee", {{"empid", "1"}});
        ui::Messages::error("t", "inside");
        answer = ui::Messages::question("t", "go on?");
    });
    EXPECT_TRUE(messages_.shown.isEmpty()); // nothing reached the screen
    EXPECT_EQ(answer, ui::Answer::No);      // and nothing went on because of it
    EXPECT_EQ(ui::Messages::takeRefusals(), (QStringList{"inside", "go on?"}));
    EXPECT_EQ(db::openTransactionsOnThisThread(), 0);
    ui::Messages::info("t", "after");
    EXPECT_EQ(messages_.texts(), QStringList{"after"});
}

} // namespace
