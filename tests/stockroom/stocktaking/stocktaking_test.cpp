// Tests of the stocktaking rules: snapshot, counted quantities, marks, save, adoption and delete.
#include "common/base/money.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stocktaking_env.h"

using namespace testing_support;
using namespace stockroom;

namespace {

// Follows a stocktaking through its functions: the stock is copied into lines under a counter
// number, counted quantities are entered, marks and amount are computed, and the count is saved or
// discarded. The save gives the lines a header in new_stalking, and from then on they can be
// neither edited nor discarded. The later tests take such headers and adopt one as the base that
// the stock is counted from, delete them or query them by date.
class CountTest : public StocktakingTest {
protected:
    // The warehouse is part of the search, because goods held in two warehouses have a line for
    // each.
    qint64 lineOf(const QString& number, const QString& gid, const QString& wh = "主仓库") {
        return db()
            .scalar("SELECT id FROM new_stalk WHERE stalk_id = :n AND stalk_gid = :g AND "
                    "stalk_warehouse = :w",
                    {{"n", number}, {"g", gid}, {"w", wh}})
            .toLongLong();
    }
};

TEST_F(CountTest, SnapshotEqualsStoreAndTakesTheCounter) {
    addGoods("G1", "10", "50");
    addGoods("G2", "5", "10");
    receive("R1", "G1", "4");
    receive("R1", "G2", "7", "二号仓");
    receive("R2", "G2", "3");
    // The counter holds the next number to give out. The snapshot must take this one and move the
    // counter on, or the next stocktaking would get the same number.
    const QString before = cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '99'");
    const QString n = startStocktaking(db(), clock_.today());
    EXPECT_EQ(n, before);
    EXPECT_NE(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '99'"), before);
    // Goods in two warehouses give two lines with one goods number.
    EXPECT_EQ(
        cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = :n AND stalk_gid = 'G2'", {{"n", n}}),
        "2");
    // Every stock row, quantity as book and counted quantity.
    const QList<QVariantMap> store = db().select(
        "SELECT store_id, store_warehouse, store_num, store_price, store_sale FROM store "
        "ORDER BY store_id, store_warehouse");
    // Sorted like the store rows above, so that both lists can be compared index by index.
    const QList<QVariantMap> lines = db().select(
        "SELECT stalk_gid, stalk_warehouse, stalk_num1, stalk_num2, stalk_price, stalk_sale "
        "FROM new_stalk WHERE stalk_id = :n ORDER BY stalk_gid, stalk_warehouse",
        {{"n", n}});
    // Stops the test on a difference, as the loop reads both lists with the same index.
    ASSERT_EQ(lines.size(), store.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].value("stalk_gid"), store[i].value("store_id"));
        EXPECT_EQ(lines[i].value("stalk_warehouse"), store[i].value("store_warehouse"));
        // The counted quantity starts as the book quantity, so a line that nobody corrects shows
        // no difference.
        for (const char* c : {"stalk_num1", "stalk_num2"})
            EXPECT_EQ(Money::fromVariant(lines[i].value(c)),
                      Money::fromVariant(store[i].value("store_num")));
        EXPECT_EQ(Money::fromVariant(lines[i].value("stalk_sale")),
                  Money::fromVariant(store[i].value("store_sale")));
    }
    // A stocktaking changes no stock by itself.
    EXPECT_EQ(stock("G2"), "3");
}

TEST_F(CountTest, NoCounterWritesNothing) {
    addGoods("G1", "10", "50");
    receive("R1", "G1", "4");
    // Without this row no number can be drawn. The start reports that with an empty number and
    // must not leave lines behind.
    dropCounter("99");
    EXPECT_TRUE(startStocktaking(db(), clock_.today()).isEmpty());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0");
}

TEST_F(CountTest, SnapshotFailureLeavesNothing) {
    addGoods("G1", "10", "50");
    receive("R1", "G1", "4");
    const QString before = cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '99'");
    // Fails at one statement after another. The counter must go back together with the lines, so
    // that a failed snapshot uses up no number.
    for (int n = 1; n <= 3; ++n) {
        db().failAfterStatements(n);
        EXPECT_THROW(startStocktaking(db(), clock_.today()), db::DbError) << n;
        db().failAfterStatements(0);
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0") << n;
        EXPECT_EQ(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '99'"), before);
    }
}

// The marks of the lines and the header, as the count corrects the book.
struct MarkCase {
    // Becomes part of the test's name, so it must be unique and may hold only letters and digits.
    const char* name;
    QList<std::tuple<QString, QString, QString>> goods; // id, sale, counted (book 5)
    // In order of goods number: 亏 when less was counted than the book has, 盈 when more, 平 when
    // equal.
    QStringList lineMarks;
    // Sum of (counted - book) * sale price. Counting 3 at 50 and 8 at 10 against a book of 5 gives
    // -2 * 50 + 3 * 10 = -70.00.
    const char* amount;
    // Follows the sign of the amount, not the number of lines: below zero is 亏, above it 盈.
    const char* header;
};

class MarkTest : public CountTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTest, LinesAndHeader) {
    const MarkCase& c = GetParam();
    for (const auto& [id, sale, counted] : c.goods) {
        addGoods(id, "1", sale);
        receive("R1", id, "5");
    }
    const QString n = startStocktaking(db(), clock_.today());
    for (const auto& [id, sale, counted] : c.goods)
        ASSERT_EQ(setCounted(db(), lineOf(n, id), counted), "");
    // Comes after the last counted quantity and before the save, because it marks the lines and
    // gives the amount that the save takes.
    const CountResult r = computeStocktaking(db(), n);
    ASSERT_TRUE(r.done) << r.problem.toStdString();
    EXPECT_EQ(r.amount.toString(2), c.amount);
    QStringList marks;
    for (const QVariantMap& l : db().select(
             "SELECT stalk_ky FROM new_stalk WHERE stalk_id = :n ORDER BY stalk_gid", {{"n", n}}))
        marks << l.value("stalk_ky").toString();
    EXPECT_EQ(marks, c.lineMarks);
    // A count is saved on or after its snapshot's day.
    saveStocktaking(db(), n, clock_.today(), "甲", "乙", "操作员", r.amount);
    EXPECT_EQ(cell("SELECT stalk_ky FROM new_stalking WHERE stalk_id = :n", {{"n", n}}), c.header);
    EXPECT_EQ(cell("SELECT stalk_date FROM new_stalking WHERE stalk_id = :n", {{"n", n}}),
              clock_.today().toString("yyyy-MM-dd"));
    // A saved count is not a base yet; it gets the mark only when it is adopted.
    EXPECT_EQ(cell("SELECT cg FROM new_stalking WHERE stalk_id = :n", {{"n", n}}), "");
}

// GainOutweighs gives 1 * 50 - 1 * 10 = 40.00. CountedZero gives -5 * 12.5 = -62.50 and shows that
// zero is a real count, not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkTest,
    ::testing::Values(
        MarkCase{"NoCorrectionIsEven",
                 {{"A1", "50", "5"}, {"A2", "10", "5"}},
                 {"平", "平"},
                 "0.00",
                 "平"},
        MarkCase{"TwoShortAtFiftyThreeOverAtTen",
                 {{"A1", "50", "3"}, {"A2", "10", "8"}},
                 {"亏", "盈"},
                 "-70.00",
                 "亏"},
        MarkCase{
            "GainOutweighs", {{"A1", "50", "6"}, {"A2", "10", "4"}}, {"盈", "亏"}, "40.00", "盈"},
        MarkCase{"CountedZero", {{"A1", "12.5", "0"}}, {"亏"}, "-62.50", "亏"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountTest, CountedQuantityMustBeANumberOfZeroOrMore) {
    addGoods("G1", "10", "50");
    receive("R1", "G1", "4");
    const QString n = startStocktaking(db(), clock_.today());
    const qint64 id = lineOf(n, "G1");
    // Stricter than ordinary number parsing, which would take "1e3", "+5" and "-0". Blank text is
    // refused too, so that it cannot pass for a count of zero.
    for (const char* bad : {"", " ", "-1", "abc", "1e3", "1,5", "+5", "-0"})
        EXPECT_FALSE(setCounted(db(), id, bad).isEmpty()) << bad;
    // Success is an empty text. Blanks around the number are cut, and fractions are allowed.
    EXPECT_EQ(setCounted(db(), id, " 2.5 "), "");
    EXPECT_EQ(cell("SELECT stalk_num2 FROM new_stalk WHERE id = :i", {{"i", id}}).toDouble(), 2.5);
    EXPECT_FALSE(setMark(db(), id, "好").isEmpty());
    EXPECT_EQ(setMark(db(), id, "盈"), "");
}

TEST_F(CountTest, EmptyCountedQuantityStopsAndMarksNothing) {
    addGoods("G1", "10", "50");
    addGoods("G2", "10", "50");
    receive("R1", "G1", "4");
    receive("R1", "G2", "4");
    const QString n = startStocktaking(db(), clock_.today());
    // Written by SQL, because setCounted refuses an empty quantity.
    db().exec("UPDATE new_stalk SET stalk_num2 = NULL WHERE id = :i", {{"i", lineOf(n, "G2")}});
    const CountResult r = computeStocktaking(db(), n);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.problem, "对不起，盘点数量必须填写！");
    // G1 has a valid count and still gets no mark: one missing quantity stops the whole
    // computation, so no count is left half marked.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_ky IS NOT NULL"), "0");
}

TEST_F(CountTest, SavedCountIsNotEditedAndCloseKeepsIt) {
    addGoods("G1", "10", "50");
    receive("R1", "G1", "4");
    const QString n = startStocktaking(db(), clock_.today());
    const CountResult r = computeStocktaking(db(), n);
    saveStocktaking(db(), n, clock_.today(), "", "", "操作员", r.amount);
    // The quantity itself is valid; the line refuses it because its count is saved.
    EXPECT_FALSE(setCounted(db(), lineOf(n, "G1"), "1").isEmpty());
    EXPECT_FALSE(hasUnsavedLines(db(), n));
    discardStocktaking(db(), n);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = :n", {{"n", n}}), "1");
    // A second save of the number is refused, nothing changes.
    EXPECT_THROW(saveStocktaking(db(), n, clock_.today().addDays(1), "", "", "操作员", Money()),
                 db::DbError);
    // The refused save asked for tomorrow, so today's date shows that it did not overwrite the
    // header.
    EXPECT_EQ(cell("SELECT stalk_date FROM new_stalking WHERE stalk_id = :n", {{"n", n}}),
              clock_.today().toString("yyyy-MM-dd"));
}

TEST_F(CountTest, DiscardDeletesTheUnsavedLines) {
    addGoods("G1", "10", "50");
    receive("R1", "G1", "4");
    const QString n = startStocktaking(db(), clock_.today());
    // Lines without a save are reported as unsaved, and these are the ones that discard removes.
    EXPECT_TRUE(hasUnsavedLines(db(), n));
    discardStocktaking(db(), n);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0");
}

TEST_F(CountTest, FiltersOfTheEntryGrid) {
    addGoods("G1", "10", "50");
    addGoods("G12", "10", "50");
    addGoods("H1", "10", "50");
    receive("R1", "G1", "1");
    receive("R1", "G12", "1", "二号仓");
    receive("R1", "H1", "1");
    const QString n = startStocktaking(db(), clock_.today());
    // The SQL is built first, because that call also fills p with the values to bind. Each call
    // starts with an empty p, so one filter's values do not reach the next.
    auto count = [&](const QString& wh, const QString& id, const QString& code) {
        db::Params p;
        const QString sql = stocktakingLinesSql(wh, id, code, &p, n);
        return db().select(sql, p).size();
    };
    EXPECT_EQ(count("", "", ""), 3);
    EXPECT_EQ(count(" 二号仓 ", "", ""), 1);
    // A filter need not be complete: G1 also finds G12, and below CH finds the code CH1.
    EXPECT_EQ(count("", "G1", ""), 2);
    EXPECT_EQ(count("", "", "CH"), 1);
    EXPECT_EQ(count("", "G%", ""), 0); // typed text is literal
}

// ---- the stocktaking list ----

TEST_F(CountTest, AdoptionKeepsOneBase) {
    addStocktaking("期初", "2026-01-01", "*");
    addStocktaking("A", "2026-02-01", "");
    addStocktaking("B", "2026-03-01", "");
    ASSERT_TRUE(adoptStocktaking(db(), "A"));
    EXPECT_EQ(bases(), QStringList{"A"}); // away from 期初
    ASSERT_TRUE(adoptStocktaking(db(), " B "));
    EXPECT_EQ(bases(), QStringList{"B"});
    ASSERT_TRUE(adoptStocktaking(db(), "B")); // again: nothing changes
    EXPECT_EQ(bases(), QStringList{"B"});
    // An unknown number is refused and the mark stays on B; losing it here would leave the stock
    // without a base.
    EXPECT_FALSE(adoptStocktaking(db(), "C"));
    EXPECT_EQ(bases(), QStringList{"B"});
}

TEST_F(CountTest, AdoptionMovesTheStock) {
    addGoods("G1", "10", "20");
    receive("R1", "G1", "4", "主仓库", "2026-01-05");
    // Book and counted quantity differ, so the stock shows which figure is in use: the received 4
    // while A has no mark, the counted 9 once it is adopted.
    addStocktaking("A", "2026-02-01", "", {{"G1", "4", "9"}});
    EXPECT_EQ(stock("G1"), "4");
    ASSERT_TRUE(adoptStocktaking(db(), "A"));
    EXPECT_EQ(stock("G1"), "9"); // the receipt before the base no longer counts
}

TEST_F(CountTest, FailedAdoptionLeavesTheMarks) {
    addStocktaking("A", "2026-02-01", "*");
    addStocktaking("B", "2026-03-01", "");
    // Adoption takes the mark from A and gives it to B. A failure at one of these statements must
    // not leave two bases or none.
    for (int n = 1; n <= 3; ++n) {
        db().failAfterStatements(n);
        EXPECT_THROW(adoptStocktaking(db(), "B"), db::DbError) << n;
        db().failAfterStatements(0);
        EXPECT_EQ(bases(), QStringList{"A"}) << n;
    }
}

TEST_F(CountTest, DeleteOpeningOrdinaryAndBase) {
    addGoods("G1", "10", "20");
    receive("R1", "G1", "4", "主仓库", "2026-01-05");
    // 期初 carries no mark here, so the delete is refused because of its number and not because it
    // is the base.
    addStocktaking("期初", "2026-01-01", "", {{"G1", "1", "1"}});
    addStocktaking("A", "2026-02-01", "", {{"G1", "4", "4"}});
    addStocktaking("B", "2026-03-01", "*", {{"G1", "4", "6"}});
    EXPECT_EQ(deleteStocktaking(db(), "期初"), StocktakingDelete::Opening);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = '期初'"), "1");
    EXPECT_EQ(deleteStocktaking(db(), "A"), StocktakingDelete::Deleted);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = 'A'"), "0");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalking WHERE stalk_id = 'A'"), "0");
    // A was not the base, so the stock stays at the 6 counted in B.
    EXPECT_EQ(stock("G1"), "6");
    EXPECT_EQ(deleteStocktaking(db(), "B"), StocktakingDelete::Deleted);
    EXPECT_TRUE(bases().isEmpty()); // no base until another is adopted
    // With B gone there is no base, and the receipt of 4 counts again.
    EXPECT_EQ(stock("G1"), "4");
    EXPECT_EQ(deleteStocktaking(db(), "B"), StocktakingDelete::Missing);
}

TEST_F(CountTest, QueryDateBoundsIncluded) {
    addStocktaking("A", "2026-02-01", "");
    addStocktaking("B", "2026-02-15", "");
    addStocktaking("C", "2026-02-28", "");
    addStocktaking("D", "2026-03-01", "");
    // Keeps the order in which the query returns the rows, so the expected lists check that order
    // too.
    auto ids = [&](const QString& n, QDate a, QDate b) {
        db::Params p;
        QStringList out;
        for (const QVariantMap& r : db().select(stocktakingQuerySql(n, a, b, &p), p))
            out << r.value("stalk_id").toString();
        return out;
    };
    // A and C lie exactly on the two bounds and are found; D is one day past the end.
    EXPECT_EQ(ids("", QDate(2026, 2, 1), QDate(2026, 2, 28)), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ids(" B ", QDate(2026, 2, 1), QDate(2026, 2, 28)), QStringList{"B"});
    // The number does not override the dates: D exists but lies outside them.
    EXPECT_EQ(ids("D", QDate(2026, 2, 1), QDate(2026, 2, 28)), QStringList{});
}

} // namespace
