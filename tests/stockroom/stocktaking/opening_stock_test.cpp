// Tests of the opening stock: entries, prices, delete, the opening stocktaking and the brand list.
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/stocktaking/opening_stock.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stocktaking_env.h"
#include "support/concurrent.h"

using namespace testing_support;
using namespace stockroom;

namespace {

// Checks the rules of the opening stock on the functions themselves, without a window. A complete
// entry has a row in each of three tables, new_goods, tbl_goods and new_stalk, and the tests
// mostly ask whether these were written, moved or removed together and whether the stock followed.
// They start from a valid entry made by a helper and vary or spoil parts of it. A second fixture
// repeats the commands with a failure injected at one statement after another, and one test lets
// two connections work at the same time.
class OpeningTest : public StocktakingTest {
protected:
    // Gives an entry that passes the checks, with code and name derived from the number: "G1" gets
    // the code "CG1". Tests change further fields on the returned copy.
    static OpeningEntry entry(const QString& id, const QString& num = "5") {
        OpeningEntry e;
        e.id = id;
        e.code = "C" + id;
        e.name = "货品" + id;
        e.kind = "美容";
        e.brand = "雅姿";
        e.unit = "瓶";
        e.stand = "100ml";
        e.price = "10";
        e.sale = "20";
        e.place = "上海";
        e.down = "1";
        e.up = "100";
        e.num = num;
        e.date = QDate(2004, 1, 1);
        e.yxdate = QDate(2008, 1, 1);
        e.warehouse = "主仓库";
        return e;
    }
    // Joins three counts into one text: the opening line, the catalogue row and the line of the
    // opening stocktaking. "111" is a complete entry, "110" lacks the stocktaking line and "001"
    // has nothing else. A row written twice would show as a 2.
    QString rows(const QString& id) {
        return cell("SELECT COUNT(*) FROM new_goods WHERE voucher_id = '期初' AND goods_id = :i",
                    {{"i", id}}) +
               cell("SELECT COUNT(*) FROM tbl_goods WHERE goods_id = :i", {{"i", id}}) +
               cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = '期初' AND stalk_gid = :i",
                    {{"i", id}});
    }
};

TEST_F(OpeningTest, AddModifyPricesDelete) {
    ASSERT_EQ(addOpening(db(), entry("G1")).result, OpeningResult::Saved);
    EXPECT_EQ(rows("G1"), "111");
    EXPECT_EQ(stock("G1"), "5"); // no base yet: the opening line counts
    EXPECT_EQ(cell("SELECT goods_limup FROM tbl_goods WHERE goods_id = 'G1'").toDouble(), 100);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit WHERE unitname = '瓶'"), "1");

    // The change also gives a new number, so the three rows must move from G1 to G2 and not be
    // copied.
    OpeningEntry m = entry("G2", "7");
    m.name = "新名";
    ASSERT_EQ(modifyOpening(db(), "G1", m).result, OpeningResult::Saved);
    EXPECT_EQ(rows("G1"), "000");
    EXPECT_EQ(rows("G2"), "111");
    EXPECT_EQ(cell("SELECT goods_name FROM tbl_goods WHERE goods_id = 'G2'"), "新名");
    EXPECT_EQ(cell("SELECT stalk_num2 FROM new_stalk WHERE stalk_gid = 'G2'").toDouble(), 7);

    EXPECT_EQ(setOpeningPrices(db(), "G2", "x", "1", "1").message, "进价非法");
    EXPECT_EQ(setOpeningPrices(db(), "G2", "1", "x", "1").message, "售价非法");
    EXPECT_EQ(setOpeningPrices(db(), "G2", "1", "1", "x").message, "数量非法");
    // The quantity goes from 7 to 8, so the stock check below shows that the stock was worked out
    // again and not only the prices written.
    ASSERT_EQ(setOpeningPrices(db(), "G2", "11.5", "30", "8").result, OpeningResult::Saved);
    EXPECT_EQ(cell("SELECT goods_price FROM tbl_goods WHERE goods_id = 'G2'").toDouble(), 11.5);
    EXPECT_EQ(cell("SELECT stalk_sale FROM new_stalk WHERE stalk_gid = 'G2'").toDouble(), 30);
    EXPECT_EQ(stock("G2"), "8");

    deleteOpening(db(), "G2");
    EXPECT_EQ(rows("G2"), "000");
    EXPECT_EQ(stock("G2"), "0");
}

TEST_F(OpeningTest, ChecksInOrder) {
    // Pointers to members let one loop spoil a different field each time. Each round starts from a
    // fresh valid entry, so the message can only come from the spoiled field.
    const QList<std::pair<QString OpeningEntry::*, const char*>> cases = {
        {&OpeningEntry::sale, "对不起，[售价]非法！"},
        {&OpeningEntry::price, "对不起，[进价]非法！"},
        {&OpeningEntry::up, "对不起，[库存上限]非法！"},
        {&OpeningEntry::down, "对不起，[库存下限]非法！"},
        {&OpeningEntry::num, "对不起，[库存数量]非法！"}};
    for (const auto& [field, text] : cases) {
        OpeningEntry e = entry("G1");
        e.*field = "abc";
        const OpeningOutcome o = addOpening(db(), e);
        EXPECT_EQ(o.result, OpeningResult::Invalid);
        EXPECT_EQ(o.message, text);
    }
    for (QString OpeningEntry::*field :
         {&OpeningEntry::id, &OpeningEntry::code, &OpeningEntry::name, &OpeningEntry::kind,
          &OpeningEntry::unit, &OpeningEntry::warehouse}) {
        OpeningEntry e = entry("G1");
        // Text made only of blanks counts as missing.
        e.*field = " ";
        EXPECT_EQ(addOpening(db(), e).result, OpeningResult::Incomplete);
    }
    EXPECT_EQ(rows("G1"), "000");
    // A successful add puts its unit in this list, so an empty list shows that the refused entries
    // left nothing there either.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit"), "0");
}

TEST_F(OpeningTest, DuplicateWritesNothing) {
    ASSERT_EQ(addOpening(db(), entry("G1")).result, OpeningResult::Saved);
    // Quantity and unit differ from the saved entry, so a partly written duplicate would show as a
    // stock other than 5 or as a new unit.
    OpeningEntry again = entry("G1", "9");
    again.unit = "盒";
    const OpeningOutcome o = addOpening(db(), again);
    EXPECT_EQ(o.result, OpeningResult::Duplicate);
    EXPECT_EQ(o.message, "编号 G1 已经存在!");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit WHERE unitname = '盒'"), "0");
    EXPECT_EQ(stock("G1"), "5");
    // A line left in the opening stocktaking only refuses as well.
    db().exec("INSERT INTO new_stalk (stalk_id, stalk_gid) VALUES ('期初', 'G3')");
    EXPECT_EQ(addOpening(db(), entry("G3")).result, OpeningResult::Duplicate);
    // The refused add neither completes nor removes the stray line.
    EXPECT_EQ(rows("G3"), "001");
    // Modify onto a number that exists.
    ASSERT_EQ(addOpening(db(), entry("G4")).result, OpeningResult::Saved);
    // G1 has rows of its own, so G4 may not take its number and must keep its three rows.
    EXPECT_EQ(modifyOpening(db(), "G4", entry("G1")).result, OpeningResult::Duplicate);
    EXPECT_EQ(rows("G4"), "111");
}

TEST_F(OpeningTest, ANumberTypedWithBlanksIsTheSameGoods) {
    // Blanks around the number, code and warehouse are cut before storing. Otherwise " G1" and
    // "G1" would become two goods and the second add would not be refused.
    OpeningEntry padded = entry(" G1");
    padded.code = " CG1 ";
    padded.warehouse = "主仓库 ";
    ASSERT_EQ(addOpening(db(), padded).result, OpeningResult::Saved);
    EXPECT_EQ(rows("G1"), "111");
    EXPECT_EQ(cell("SELECT goods_code || '|' || warehouse FROM new_goods WHERE voucher_id = "
                   "'期初'"),
              "CG1|主仓库");
    const OpeningOutcome again = addOpening(db(), entry("G1"));
    EXPECT_EQ(again.result, OpeningResult::Duplicate);
    EXPECT_EQ(rows("G1"), "111");
    EXPECT_EQ(stock("G1"), "5");
}

TEST_F(OpeningTest, AnEntryRacingTheBasesDeleteIsCounted) {
    constexpr int kRounds = 6;
    // Connection 0 adds entries while connection 1 makes and deletes bases, and both lead to new
    // stock figures. If a rebuild overlooked a line that the other connection was just adding, the
    // stock of that entry would be missing at the end.
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kRounds; ++j) {
            if (i == 0) {
                const OpeningOutcome o = addOpening(conn, entry(QStringLiteral("R%1").arg(j)));
                EXPECT_EQ(o.result, OpeningResult::Saved);
            } else {
                // A base made and deleted again: the opening lines count
                // before and after it.
                const QString n = QStringLiteral("B%1").arg(j);
                db::unitOfWork(conn, [&] {
                    conn.insert("new_stalking",
                                {{"stalk_id", n}, {"stalk_date", "2026-02-01"}, {"cg", "*"}});
                    stock::rebuild(conn);
                });
                deleteStocktaking(conn, n);
            }
        }
    });
    // One text for each connection, empty when its work raised no error.
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(bases().isEmpty());
    for (int j = 0; j < kRounds; ++j)
        EXPECT_EQ(stock(QStringLiteral("R%1").arg(j)), "5") << j;
}

TEST_F(OpeningTest, NumberTheCatalogueHas) {
    // The catalogue already has G1 at price 3. The add still writes the opening line, but it keeps
    // the catalogue's price instead of the entry's 10 and makes no stocktaking line, hence "110".
    addGoods("G1", "3", "6");
    const OpeningOutcome o = addOpening(db(), entry("G1"));
    EXPECT_EQ(o.result, OpeningResult::CatalogueHad);
    EXPECT_EQ(o.message, "编号 G1 已经存在!");
    EXPECT_EQ(rows("G1"), "110");
    EXPECT_EQ(cell("SELECT goods_price FROM tbl_goods WHERE goods_id = 'G1'").toDouble(), 3);
    // Forming the opening stocktaking makes the line that the add left out.
    formOpeningStock(db(), QDate(2026, 5, 1));
    EXPECT_EQ(rows("G1"), "111");
}

TEST_F(OpeningTest, FormTwiceAndWithAnotherBase) {
    ASSERT_EQ(addOpening(db(), entry("G1")).result, OpeningResult::Saved);
    ASSERT_EQ(addOpening(db(), entry("G2", "3")).result, OpeningResult::Saved);
    // Base A counted 1, which overrides the opening quantity of 5 until 期初 is formed and takes the
    // base mark from A.
    addStocktaking("A", "2026-02-01", "*", {{"G1", "1", "1"}});
    EXPECT_EQ(stock("G1"), "1");
    formOpeningStock(db(), QDate(2026, 5, 1));
    EXPECT_EQ(bases(), QStringList{"期初"});
    EXPECT_EQ(cell("SELECT stalk_date FROM new_stalking WHERE stalk_id = '期初'"), "2026-05-01");
    EXPECT_EQ(stock("G1"), "5");
    // Forming again reuses the header: there is still one, with the two lines of G1 and G2, and
    // only its date moves on.
    formOpeningStock(db(), QDate(2026, 5, 2));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalking WHERE stalk_id = '期初'"), "1");
    EXPECT_EQ(cell("SELECT stalk_date FROM new_stalking WHERE stalk_id = '期初'"), "2026-05-02");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = '期初'"), "2");
    EXPECT_EQ(cell("SELECT stalk_per || stalk_ky FROM new_stalking WHERE stalk_id = '期初'"),
              "1平");
    EXPECT_EQ(bases(), QStringList{"期初"});
}

// A failure injected at every statement of a command, until it runs through:
// each failed run leaves every row as it was.
class OpeningFailureTest : public OpeningTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Turns the parameter into one command. A name without a branch of its own runs the rebuild,
    // so a new command needs a branch here as well as an entry in the value list.
    void run(const QString& name) {
        if (name == "add")
            addOpening(db(), entry("G9"));
        else if (name == "modify")
            modifyOpening(db(), "G1", entry("G8", "2"));
        else if (name == "prices")
            setOpeningPrices(db(), "G1", "1", "2", "3");
        else if (name == "delete")
            deleteOpening(db(), "G1");
        else if (name == "form")
            formOpeningStock(db(), QDate(2026, 5, 1));
        else
            rebuildOpeningLines(db());
    }
};

TEST_P(OpeningFailureTest, NothingWritten) {
    ASSERT_EQ(addOpening(db(), entry("G1")).result, OpeningResult::Saved);
    if (QString(GetParam()) == "rebuild") // so that the rebuild has a line to make again
        db().exec("DELETE FROM new_stalk WHERE stalk_id = '期初'");
    // Gathers what the commands change into one text. Each command must alter some part of it, or
    // the last check fails: "rebuild" turns "110" into "111" for G1, "form" adds a header and
    // "prices" changes 10 to 1.
    auto state = [&]() -> QString {
        return rows("G1") + rows("G8") + rows("G9") + stock("G1") +
               cell("SELECT COUNT(*) FROM new_stalking") +
               cell("SELECT goods_price FROM new_goods WHERE goods_id = 'G1'");
    };
    const QString before = state();
    int failed = 0;
    // The failure moves one statement further with each run, and the first run without an error
    // ends the loop. If no run got through by 29, the state would still be the old one and the
    // last check would fail.
    for (int n = 1; n < 30; ++n) {
        db().failAfterStatements(n);
        bool threw = false;
        try {
            run(GetParam());
        } catch (const db::DbError&) {
            threw = true;
        }
        // Zero turns the injection off. This has to come before state(), whose own queries run on
        // the same connection.
        db().failAfterStatements(0);
        if (!threw)
            break;
        ++failed;
        EXPECT_EQ(state(), before) << n;
    }
    // Without a single failed run the injection never took effect and the comparisons above would
    // have proved nothing.
    EXPECT_GT(failed, 0);
    EXPECT_NE(state(), before); // and then it ran through
}

INSTANTIATE_TEST_SUITE_P(Commands, OpeningFailureTest,
                         ::testing::Values("add", "modify", "prices", "delete", "form", "rebuild"));

TEST_F(OpeningTest, BrandBoxLeavesOutCommissionRows) {
    // Of the four rows only this one may reach the box. 充卡提成1 is left out by its name, 金卡规则
    // because it has a card name, and the last because its name is empty.
    db().exec("INSERT INTO tbl_brand (brandname) VALUES ('雅姿')");
    db().exec("INSERT INTO tbl_brand (brandname) VALUES ('充卡提成1')");
    db().exec("INSERT INTO tbl_brand (brandname, cardname) VALUES ('金卡规则', '金卡')");
    db().exec("INSERT INTO tbl_brand (brandname) VALUES ('')");
    EXPECT_EQ(openingBrands(db()), QStringList{"雅姿"});
}

TEST_F(OpeningTest, Search) {
    ASSERT_EQ(addOpening(db(), entry("G1")).result, OpeningResult::Saved);
    ASSERT_EQ(addOpening(db(), entry("G12")).result, OpeningResult::Saved);
    ASSERT_EQ(addOpening(db(), entry("H1")).result, OpeningResult::Saved);
    db::Params p;
    // A blank number with an empty code gives no condition, and the empty SQL tells the caller
    // that there is nothing to search for.
    EXPECT_TRUE(openingSearchSql(" ", "", &p).isEmpty());
    // The number need not be complete: G1 finds G1 and G12. The code then narrows this to G12, as
    // both conditions must hold.
    EXPECT_EQ(db().select(openingSearchSql("G1", "", &p), p).size(), 2);
    EXPECT_EQ(db().select(openingSearchSql("G1", "CG12", &p), p).size(), 1);
}

} // namespace
