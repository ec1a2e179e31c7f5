// Tests of a set whose rows no one table owns: edit and remove through its writer hook, rows the
// caller computed.
#include "common/db/dataset.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// Each test starts with two employees in the table, a set read over them, and a writer whose
// callbacks record what they are handed in the fixture's lists. A test can so compare what the
// writer was told, what the set shows and what the table holds. The writer is put in place before
// the set is filled.
class DataSetWriter : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only returns from it, so without this check the
        // inserts would still run.
        if (HasFatalFailure())
            return;
        db().insert("tbl_employee", {{"empid", "1"}, {"empname", "A"}});
        db().insert("tbl_employee", {{"empid", "2"}, {"empname", "B"}});
        ds = std::make_unique<db::DataSet>(db(), "writer");
        ds->setWriter({[this](db::Db&, const QVariantMap& row, const QVariantMap& values) {
                           edits << row.value("empid").toString() + "=" +
                                        values.value("empname").toString();
                       },
                       [this](db::Db&, const QVariantMap& row) {
                           // Thrown before the append, so a refused row leaves no entry in
                           // removes.
                           if (row.value("empid").toString() == "2")
                               throw db::DbError("refused");
                           removes << row.value("empid").toString();
                       }});
        ds->reopen("SELECT empid, empname FROM tbl_employee ORDER BY empid");
    }
    std::unique_ptr<db::DataSet> ds;
    QStringList edits, removes;
};

TEST_F(DataSetWriter, EditAndRemoveGoThroughTheWriterAndKeepTheRowsInStep) {
    ds->setCurrentRow(0);
    ds->edit({{"empname", "Z"}});
    EXPECT_EQ(edits, QStringList{"1=Z"});
    // The set shows Z while the table still holds A, so the value comes from the edit, not from a
    // fresh read.
    EXPECT_EQ(ds->text("empname"), "Z");
    // The table itself was not written: the writer owns the write.
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '1'").toString(), "A");
    ds->remove();
    EXPECT_EQ(removes, QStringList{"1"});
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 2);
}

TEST_F(DataSetWriter, ARefusalKeepsTheRow) {
    ds->setCurrentRow(1);
    EXPECT_THROW(ds->remove(), db::DbError);
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(ds->text("empid"), "2");
}

TEST_F(DataSetWriter, RowsGivenByTheCallerShowInTheirColumnsTillTheSqlIsReadAgain) {
    db::DataSetModel* grid = ds->model();
    // The first row names its values in another order than the columns, the second gives none: it
    // still counts as a row and reads as null.
    ds->openOn({"empname", "empid", "note"}, {{{"empid", "9"}, {"empname", "X"}}, {}});
    EXPECT_TRUE(ds->isOpen());
    EXPECT_EQ(ds->columnNames(), QStringList({"empname", "empid", "note"}));
    EXPECT_EQ(ds->currentRow(), 0);
    EXPECT_EQ(ds->text("empid"), "9");
    EXPECT_TRUE(ds->value(0, "note").isNull());
    EXPECT_TRUE(ds->value(1, "empid").isNull());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->index(0, 0).data().toString(), "X");
    // Runs the SELECT of SetUp again: note goes, empid is column 0 again, and cell (1, 1) is
    // employee 2's name.
    ds->refresh();
    EXPECT_EQ(ds->columnNames(), QStringList({"empid", "empname"}));
    EXPECT_EQ(grid->index(1, 1).data().toString(), "B");
}

} // namespace
