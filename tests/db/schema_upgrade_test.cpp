// An older database upgrades in place: text columns the schema now declares
// wider are widened on both engines, with their rows and indexes kept.
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/setup.h"
#include "db/stock_balance.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class SchemaUpgrade : public DbTest {
protected:
    // A receipt of 10 of G1 into 主仓库, written as an older program wrote it.
    void addReceipt() {
        db().insert("new_instore", {{"instore_id", "RK1"}, {"instore_date", "2026-01-05"}});
        db().insert("new_goods", {{"voucher_id", "RK1"},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "G1"},
                                  {"goods_num", "10"},
                                  {"goods_price", "2.5"},
                                  {"warehouse", QStringLiteral("主仓库")}});
    }
};

TEST_F(SchemaUpgrade, NarrowBillColumnsAreWidenedWithTheirRowsKept) {
    // The bill header as older databases made it.
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE tbl_salevou CASCADE"
                                                      : "DROP TABLE tbl_salevou");
    db().exec("CREATE TABLE tbl_salevou (saleid VARCHAR(20) NOT NULL PRIMARY KEY, memno "
              "VARCHAR(20), memname VARCHAR(10), memcode VARCHAR(20), saledate VARCHAR(19), "
              "operno VARCHAR(20), opername VARCHAR(10), ynback VARCHAR(2), ynprint VARCHAR(2), "
              "ssje NUMERIC(19,4), mrormf VARCHAR(4), salemeno VARCHAR(200))");
    db().forgetTableInfo();
    db().insert("tbl_salevou", {{"saleid", "BKD2006030110203017"},
                                {"saledate", "2006-03-01"},
                                {"ssje", "12.5"},
                                {"mrormf", QStringLiteral("美容")}});
    ASSERT_THROW(
        db().insert("tbl_salevou", {{"saleid", "X1"}, {"mrormf", QStringLiteral("美容货品")}}),
        db::DbError);

    salondb::applySchema(db());

    EXPECT_EQ(db().columnWidth("tbl_salevou", "saleid"), 40);
    EXPECT_EQ(db().columnWidth("tbl_salevou", "mrormf"), 20);
    auto old = db().select("SELECT * FROM tbl_salevou");
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].value("saleid").toString(), "BKD2006030110203017");
    EXPECT_EQ(old[0].value("mrormf").toString(), QStringLiteral("美容"));
    // A two-letter shop code on the thousandth bill of a day, and a goods kind
    // of four characters.
    const QString longNo = "ABKD202612151030301234";
    db().insert(
        "tbl_salevou",
        {{"saleid", longNo}, {"saledate", "2026-12-15"}, {"mrormf", QStringLiteral("美容货品")}});
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM tbl_salevou WHERE saledate >= '2006-01-01'").toInt(), 2);
    // The key still holds, and the views over the table are back.
    EXPECT_THROW(db().insert("tbl_salevou", {{"saleid", longNo}}), db::DbError);
    EXPECT_NO_THROW(db().select("SELECT * FROM v_member"));
    // A second run changes nothing.
    salondb::applySchema(db());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_salevou").toInt(), 2);
}

// A view whose name is quoted (the staff turnover views have Chinese names)
// reads a column the schema now declares wider: PostgreSQL refuses to widen it
// while the view stands, so the upgrade makes that view again too.
TEST_F(SchemaUpgrade, AColumnReadByAViewWithAQuotedNameIsWidened) {
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE tbl_salevoumx CASCADE"
                                                      : "DROP TABLE tbl_salevoumx");
    db().exec("CREATE TABLE tbl_salevoumx (lsid VARCHAR(40) NOT NULL PRIMARY KEY, saleid "
              "VARCHAR(40), prokind VARCHAR(10), proid VARCHAR(20))");
    db().exec("DROP VIEW IF EXISTS \"员工创收1\"");
    db().exec("CREATE VIEW \"员工创收1\" AS SELECT lsid AS id, proid FROM tbl_salevoumx");
    db().forgetTableInfo();
    db().insert("tbl_salevoumx", {{"lsid", "BLS1"}, {"saleid", "BKD1"}, {"proid", "C001"}});

    ASSERT_NO_THROW(salondb::applySchema(db()));

    EXPECT_EQ(db().columnWidth("tbl_salevoumx", "proid"), 40);
    EXPECT_EQ(db().scalar("SELECT proid FROM tbl_salevoumx WHERE lsid = 'BLS1'").toString(),
              "C001");
    // The schema's own view is back in place of the old one.
    EXPECT_NO_THROW(db().select("SELECT id, mrsname, mrormf FROM \"员工创收1\""));
}

// SQLite widens a column by making the table again, which loses the planner's
// statistics of it: a measured database is measured again, or the bill save's
// goods read scans every document line of ten years.
TEST_F(SchemaUpgrade, AWidenedTableKeepsItsPlannerStatistics) {
    if (db().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "PostgreSQL widens in place";
    db().exec("DROP TABLE tbl_salevou");
    db().exec("CREATE TABLE tbl_salevou (saleid VARCHAR(20) NOT NULL PRIMARY KEY, saledate "
              "VARCHAR(19), ssje NUMERIC(19,4), mrormf VARCHAR(4))");
    db().forgetTableInfo();
    for (int i = 0; i < 20; ++i)
        db().insert("tbl_salevou", {{"saleid", QString("B%1").arg(i)}, {"saledate", "2026-01-05"}});
    db().exec("ANALYZE");
    const auto measured = [&] {
        return db().scalar("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'tbl_salevou'").toInt();
    };
    ASSERT_GT(measured(), 0);

    salondb::applySchema(db());

    EXPECT_EQ(db().columnWidth("tbl_salevou", "saleid"), 40);
    EXPECT_GT(measured(), 0);
}

// The record file's number was half as wide as the course row's: an older
// database takes record numbers of up to 40 bytes after the upgrade.
TEST_F(SchemaUpgrade, TheRecordFilesNumberIsWidenedInPlace) {
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE tbl_clearskin CASCADE"
                                                      : "DROP TABLE tbl_clearskin");
    db().exec("CREATE TABLE tbl_clearskin (cardid VARCHAR(20) NOT NULL PRIMARY KEY, skinkind "
              "VARCHAR(30))");
    db().forgetTableInfo();
    db().insert("tbl_clearskin", {{"cardid", "R1"}, {"skinkind", QStringLiteral("干性")}});

    salondb::applySchema(db());

    EXPECT_EQ(db().columnWidth("tbl_clearskin", "cardid"), 40);
    EXPECT_EQ(db().scalar("SELECT skinkind FROM tbl_clearskin WHERE cardid = 'R1'").toString(),
              QStringLiteral("干性"));
    const QString longNo(40, QLatin1Char('9'));
    EXPECT_NO_THROW(db().insert("tbl_clearskin", {{"cardid", longNo}}));
    EXPECT_THROW(db().insert("tbl_clearskin", {{"cardid", longNo}}), db::DbError);
    EXPECT_NO_THROW(db().select("SELECT * FROM view_clearskin"));
}

// An older refund table had no key: the upgrade numbers its rows in the order
// they were written, two equal refunds apart, and later refunds go on from there.
TEST_F(SchemaUpgrade, OlderRefundsGetAKeyInTheOrderTheyWereWritten) {
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE tbl_backcard CASCADE"
                                                      : "DROP TABLE tbl_backcard");
    db().exec("CREATE TABLE tbl_backcard (memno VARCHAR(20), memname VARCHAR(10), cardid "
              "VARCHAR(12), cardname VARCHAR(20), password VARCHAR(128), surmoney NUMERIC(19,4), "
              "grantdate VARCHAR(19), cardyj NUMERIC(19,4), sellmoney NUMERIC(19,4), cardmoney "
              "NUMERIC(19,4), sellname VARCHAR(10), backdate VARCHAR(19), operno VARCHAR(20), "
              "opername VARCHAR(10))");
    db().forgetTableInfo();
    for (const char* card : {"K2", "K1", "K1"})
        db().insert("tbl_backcard",
                    {{"cardid", card}, {"surmoney", "5"}, {"backdate", "2026-06-01"}});

    salondb::applySchema(db());

    auto ids = [&] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT id, cardid FROM tbl_backcard ORDER BY id"))
            out << r.value("id").toString() + ":" + r.value("cardid").toString();
        return out;
    };
    EXPECT_EQ(ids(), QStringList({"1:K2", "2:K1", "3:K1"}));
    db().insert("tbl_backcard", {{"cardid", "K3"}});
    EXPECT_EQ(ids().constLast(), "4:K3");
    // A second run changes nothing.
    salondb::applySchema(db());
    EXPECT_EQ(ids(), QStringList({"1:K2", "2:K1", "3:K1", "4:K3"}));
}

// A database from before the kept stock balance gets it counted from its
// movements when the upgrade creates the table.
TEST_F(SchemaUpgrade, AnUpgradedDatabaseGetsItsStockBalance) {
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE store_balance CASCADE"
                                                      : "DROP TABLE store_balance");
    db().exec("DROP VIEW IF EXISTS store");
    addReceipt();
    db().insert("tbl_salevou", {{"saleid", "KD1"}, {"saledate", "2026-02-01"}});
    db().insert("tbl_salevoumx", {{"lsid", "LS1"}, {"saleid", "KD1"}});
    db().insert("new_goods", {{"voucher_id", "LS1"},
                              {"voucher_kind", "24"},
                              {"goods_id", "G1"},
                              {"goods_num", "3"},
                              {"goods_price", "2.5"},
                              {"warehouse", QStringLiteral("主仓库")}});

    salondb::applySchema(db());

    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store_balance").toInt(), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT store_num FROM store WHERE store_id = 'G1'"))
                  .toString(0),
              "7");
    EXPECT_TRUE(stock::differences(db()).isEmpty());
}

// An existing balance kept under an older stock view is counted again by
// the upgrade, which makes the views anew.
TEST_F(SchemaUpgrade, AnExistingBalanceIsCountedAgainUnderTheNewViews) {
    addReceipt();
    // What an older view counted: nothing of the receipt.
    db().exec("DELETE FROM store_balance");
    ASSERT_FALSE(stock::differences(db()).isEmpty());

    salondb::applySchema(db());

    EXPECT_TRUE(stock::differences(db()).isEmpty());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT store_num FROM store WHERE store_id = 'G1'"))
                  .toString(0),
              "10");
}

// A wholesale's re-issue whose return an older program deleted alone: the
// older view took its goods out beside the wholesale's. The upgrade counts
// the balance under the rule that leaves it out while the wholesale exists.
TEST_F(SchemaUpgrade, AReissueLeftByADeletedReturnIsCountedOutOnce) {
    addReceipt();
    auto wholesale = [&](const QString& id, const QString& num) {
        db().insert("new_wholesale", {{"wholesale_id", id}, {"wholesale_date", "2026-02-01"}});
        db().insert("new_goods", {{"voucher_id", id},
                                  {"voucher_kind", "5"},
                                  {"goods_id", "G1"},
                                  {"goods_num", num},
                                  {"goods_price", "2.5"},
                                  {"warehouse", QStringLiteral("主仓库")}});
    };
    wholesale("PF1", "6");
    wholesale(QStringLiteral("PF1新"), "4");
    // What the older view kept: 10 in, 6 and 4 out.
    db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    ASSERT_EQ(db().execAffected("UPDATE store_balance SET store_num = 0 WHERE goods_id = 'G1'"), 1);

    salondb::applySchema(db());

    EXPECT_TRUE(stock::differences(db()).isEmpty());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT store_num FROM store WHERE store_id = 'G1'"))
                  .toString(0),
              "4");
}

// The widths the bill, line, recharge and appointment numbers need, on a
// fresh database (a busy day's thousandth number is 21 characters long).
TEST_F(SchemaUpgrade, BillAndLineNumbersHaveRoomOnAFreshDatabase) {
    struct Col {
        const char* table;
        const char* column;
        int atLeast;
    };
    for (const Col& c : {Col{"tbl_salevou", "saleid", 40}, Col{"tbl_salevou", "mrormf", 20},
                         Col{"tbl_salevoumx", "saleid", 40}, Col{"tbl_salevoumx", "lsid", 40},
                         Col{"tbl_salevoumx", "lcid", 40}, Col{"tbl_saleemployee", "lsid", 40},
                         Col{"tbl_usegoods", "lsid", 40}, Col{"tbl_empdraw", "lsid", 40},
                         Col{"tbl_fillcard", "lsid", 40}, Col{"tbl_bespeak", "lsid", 40},
                         // The follow-ups carry the record's number.
                         Col{"tbl_mfz", "lsid", 40}, Col{"tbl_follow", "cardid", 40},
                         Col{"tbl_jfhq", "cardid", 40},
                         // A line's goods rows carry its number; a line its service's.
                         Col{"new_goods", "voucher_id", 40}, Col{"tbl_salevoumx", "proid", 40}})
        EXPECT_GE(db().columnWidth(c.table, c.column), c.atLeast) << c.table << "." << c.column;
}

// Voucher uses logged before they named their line go over the cash lines of
// their bill; a line's goods row keeps its number through the widening.
TEST_F(SchemaUpgrade, OlderVoucherUsesGoOverTheirBillsCashLines) {
    db().exec(db().engine() == db::Engine::PostgreSQL ? "DROP TABLE tbl_daijinm CASCADE"
                                                      : "DROP TABLE tbl_daijinm");
    db().exec("CREATE TABLE tbl_daijinm (id " + db().dialect().identityColumn() +
              ", saleid VARCHAR(40), memno "
              "VARCHAR(20), memname VARCHAR(10), proname VARCHAR(40), d_kind VARCHAR(10), d_no "
              "VARCHAR(20), d_money NUMERIC(19,4), num INTEGER, salemoney NUMERIC(19,4), "
              "saledate VARCHAR(10))");
    db().forgetTableInfo();
    for (const auto& [lsid, card] :
         {std::pair{"LS1", "是"}, std::pair{"LS2", "否"}, std::pair{"LS3", "否"}})
        db().insert("tbl_salevoumx", {{"saleid", "KD1"},
                                      {"lsid", lsid},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", "20"},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynsave", QStringLiteral("是")},
                                      {"ynsub", QString::fromUtf8(card)}});
    db().insert("tbl_daijinm", {{"id", 101}, {"saleid", "KD1"}, {"salemoney", "30"}, {"num", 2}});
    db().insert("tbl_daijinm", {{"id", 102}, {"saleid", "KD9"}, {"salemoney", "5"}}); // no lines
    const QString line = QStringLiteral("BLS20261215103030123456789012345678901");    // 38 wide
    db().insert("new_goods", {{"voucher_id", line}, {"voucher_kind", "24"}, {"goods_id", "G1"}});

    salondb::applySchema(db());

    // 20 on the first cash line, the 10 left on the next, which draws no voucher again.
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm WHERE id = 101").toString(), "LS2");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT salemoney FROM tbl_daijinm WHERE id = 101"))
                  .toString(2),
              "20.00");
    const QVariantMap rest =
        db().select("SELECT lsid, salemoney, num FROM tbl_daijinm WHERE id NOT IN (101, 102)")
            .value(0);
    EXPECT_EQ(rest.value("lsid").toString(), "LS3");
    EXPECT_EQ(Money::fromVariant(rest.value("salemoney")).toString(2), "10.00");
    EXPECT_EQ(rest.value("num").toInt(), 0);
    EXPECT_TRUE(db().scalar("SELECT lsid FROM tbl_daijinm WHERE id = 102").isNull());
    EXPECT_EQ(db().scalar("SELECT voucher_id FROM new_goods WHERE goods_id = 'G1'").toString(),
              line);
    // A later run leaves a line that was set alone.
    db().exec("UPDATE tbl_daijinm SET lsid = 'LS3' WHERE id = 101");
    salondb::applySchema(db());
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm WHERE id = 101").toString(), "LS3");
}

// Pre-sale records written before they noted their pre-sale are tied to it by
// the upgrade: the goods, the day and the quantity of one of its lines, in
// numbering order where several fit; each closed the goods' record before it.
TEST_F(SchemaUpgrade, OlderPresaleRecordsAreTiedToTheirPresales) {
    struct Presale {
        const char* id;
        const char* date;
        const char* goods;
        const char* num;
    };
    // YS10 sorts after YS9 as the counter numbered them.
    for (const Presale& p :
         {Presale{"YS9", "2026-01-05", "G1", "2"}, Presale{"YS9", "2026-01-05", "G2", "1"},
          Presale{"YS10", "2026-01-05", "G1", "2"}, Presale{"YS11", "2026-01-07", "G1", "3"}}) {
        if (!db().exists("SELECT 1 FROM new_prepare WHERE prepare_id = :p", {{"p", p.id}}))
            db().insert("new_prepare", {{"prepare_id", p.id}, {"prepare_date", p.date}});
        db().insert("new_goods", {{"voucher_id", p.id},
                                  {"voucher_kind", "8"},
                                  {"goods_id", p.goods},
                                  {"goods_num", p.num}});
    }
    struct Record {
        const char* ysid;
        const char* goods;
        const char* date;
        const char* num;
        const char* current;
    };
    // JL1 to JL4 as the pre-sales wrote them; JL0 belonged to a pre-sale long deleted.
    for (const Record& r : {Record{"JL0", "G1", "2026-01-01", "5", "否"},
                            Record{"JL1", "G1 ", "2026-01-05", "2", "否"},
                            Record{"JL2", "G2", "2026-01-05", "1", "是"},
                            Record{"JL3", "G1", "2026-01-05", "2", "否"},
                            Record{"JL4", "G1", "2026-01-07", "3", "是"}})
        db().insert("tbl_goodsys", {{"ysid", r.ysid},
                                    {"goodsid", r.goods},
                                    {"ysdate", r.date},
                                    {"goodsnum", r.num},
                                    {"ynvolid", QString::fromUtf8(r.current)}});

    salondb::applySchema(db());

    const auto links = [&] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT ysid, prepare_id, closed_ysid FROM "
                                                "tbl_goodsys ORDER BY ysid"))
            out << r.value("ysid").toString() + ":" + r.value("prepare_id").toString() + ":" +
                       r.value("closed_ysid").toString();
        return out;
    };
    const QStringList expected{"JL0::", "JL1:YS9:JL0", "JL2:YS9:", "JL3:YS10:JL1", "JL4:YS11:JL3"};
    EXPECT_EQ(links(), expected);
    // A second run changes nothing.
    salondb::applySchema(db());
    EXPECT_EQ(links(), expected);
}

} // namespace
