// Tests of a data set's writer hook: edit and remove of a set whose rows no one table owns.
#include "common/db/dataset.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class DataSetWriter : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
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

} // namespace
