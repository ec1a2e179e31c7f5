// Tests of the quoting of Chinese table and column names in the data layer.
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/identifiers.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// Checks name quoting on its own, then through a table with Chinese names: width lookup, insert,
// update, and reading and removing through a data set. The second test's steps build on one row,
// which the insert creates, the update extends and the set removes. Names passed as arguments are
// bare, while those inside SQL text carry their quotes already.
TEST(SqlNames, PlainStayChineseQuotedOthersRefused) {
    EXPECT_EQ(db::sqlName("tbl_member"), "tbl_member");
    EXPECT_EQ(db::sqlName(QStringLiteral("费用支出")), QStringLiteral("\"费用支出\""));
    // A name that comes with its quotes is returned as it is, not quoted twice.
    EXPECT_EQ(db::sqlName(QStringLiteral("\"金额\"")), QStringLiteral("\"金额\""));
    for (const char* bad : {"a b", "x\"; DROP TABLE t; --", "金额)", "", "1abc"})
        EXPECT_THROW(db::sqlName(QString::fromUtf8(bad)), db::DbError) << bad;
}

class ChineseNames : public DbTest {};

TEST_F(ChineseNames, InsertUpdateWidthAndDataSetTakeThem) {
    const QString table = QStringLiteral("费用支出");
    EXPECT_EQ(db().columnWidth(table, QStringLiteral("项目名称")), 50);
    db().insert(table, {{QStringLiteral("项目名称"), QStringLiteral("水电")},
                        {QStringLiteral("金额"), Money::fromString("12.5").toVariant()}});
    // 26 Chinese characters are 52 GBK bytes: refused, nothing written.
    EXPECT_THROW(db().insert(table, {{QStringLiteral("项目名称"), QString(26, QChar(0x6C34))}}),
                 db::DbError);
    EXPECT_EQ(db().update(table, {{QStringLiteral("经手人"), QStringLiteral("张三")}},
                          QStringLiteral("\"项目名称\" = :n"), {{"n", QStringLiteral("水电")}}),
              1);
    db::DataSet ds(db(), "fyzc");
    ds.setTable(table, {"id"});
    ds.setSql(QStringLiteral("select * from \"费用支出\""));
    ds.open();
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.text(QStringLiteral("经手人")), QStringLiteral("张三"));
    EXPECT_EQ(Money::fromVariant(ds.value(QStringLiteral("金额"))).toString(2), "12.50");
    // No writer is set here, so the removal has to reach the table itself, and the count falls to
    // 0.
    ds.remove();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from \"费用支出\"")).toInt(), 0);
}

} // namespace
