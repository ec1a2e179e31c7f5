// An older database gains the appointment member number's width and the expense and fee tables.
#include "db/setup.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class OfficeSchema : public DbTest {};

TEST_F(OfficeSchema, OlderDatabaseGainsTheMemberNumberWidthAndTheNewTables) {
    db().exec("DROP TABLE tbl_bespeak");
    db().exec("DROP TABLE \"费用支出\"");
    db().exec("DROP TABLE tbl_rhf");
    db().exec("CREATE TABLE tbl_bespeak (lsid VARCHAR(20) NOT NULL PRIMARY KEY, memname "
              "VARCHAR(10), memcode VARCHAR(10), zt VARCHAR(20))");
    db().forgetTableInfo();
    db().insert("tbl_bespeak", {{"lsid", "yy1"}, {"memcode", "M000000001"}});
    ASSERT_THROW(db().insert("tbl_bespeak", {{"lsid", "yy2"}, {"memcode", "M12345678901"}}),
                 db::DbError);

    salondb::applySchema(db());

    EXPECT_EQ(db().columnWidth("tbl_bespeak", "memcode"), 12);
    EXPECT_EQ(db().scalar("SELECT memcode FROM tbl_bespeak WHERE lsid = 'yy1'").toString(),
              "M000000001");
    db().insert("tbl_bespeak", {{"lsid", "yy2"}, {"memcode", "M12345678901"}});
    EXPECT_EQ(db().columnWidth(QStringLiteral("费用支出"), QStringLiteral("项目名称")), 50);
    EXPECT_TRUE(db().columns("tbl_rhf").contains("zkl", Qt::CaseInsensitive));
    // The expense table is emptied with the others between tests.
    EXPECT_TRUE(salondb::tableNames(db()).contains(QStringLiteral("\"费用支出\"")));
}

} // namespace
