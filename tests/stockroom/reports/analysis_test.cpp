// Tests of the nine analyses: points in date order, two prices on one day, goods without movements,
// nothing selected, the pie slices.
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/analysis.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Checks the analyses against one small set of documents. SetUp stores goods, receipts and
// wholesales through the helpers, and points() turns an analysis into "label=value" strings that
// each test compares with figures worked out by hand. The figures depend on one another, so a
// document added to SetUp changes several expected lists at once.
class Analysis : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("G1", " 精油 ", "10", "20");
        addGoods("G2", "面膜", "3", "6");
        // Receipts: two on 03-02 at two prices, one on 03-01; one outside the period.
        receipt("RK2", "2026-03-02", "甲", "100.5", {{"G1", "2", "10"}});
        receipt("RK3", "2026-03-02", "乙", "50", {{"G1", "3", "12"}});
        receipt("RK1", "2026-03-01", "甲", "20", {{"G1", "1", "10"}});
        // Dated after the March period that points() asks for. If it leaked in, 甲 would read
        // 1119.50 instead of 120.50 in analysis 8.
        receipt("RK9", "2026-05-01", "甲", "999", {{"G1", "9", "10"}});
        wholesale("W1", "2026-03-03", "丙", "30", "4", "15");
        wholesale("W1新", "2026-03-04", "丙", "70", "1", "15"); // re-issue, left out
        addHeader(6, "R1", "2026-03-04");
        // Links R1 to W1. The expected wholesale figures come from W1 alone: 4 pieces and 30.00,
        // without the 1 piece and 70 of W1新.
        db().exec("UPDATE new_preject SET wholesale_id = 'W1' WHERE preject_id = 'R1'");
        addHeader(12, "GT1", "2026-03-05");
        addLine(12, "GT1", "G1", "2", "10");
        // The lines carry the catalogue name, blanks included.
        db().exec("UPDATE new_goods SET goods_name = ' 精油 ' WHERE goods_id = 'G1'");
    }
    struct L {
        const char *g, *num, *price;
    };
    // The paid sum is set on the header independently of the lines: RK2 holds 2 × 10 but 100.5
    // paid. Analysis 3 expecting 100.5 + 50 = 150.50 thus proves that it reads the header.
    void receipt(const QString& id, const QString& date, const QString& who, const QString& paid,
                 std::initializer_list<L> lines) {
        addHeader(3, id, date);
        db().exec("UPDATE new_instore SET instore_gustomer = :w, instore_smoney = :m WHERE "
                  "instore_id = :id",
                  {{"w", who}, {"m", paid}, {"id", id}});
        for (const L& l : lines) {
            addLine(3, id, l.g, l.num, l.price);
        }
    }
    // The line price is fixed at 10 and share is passed separately, so the 15.00 of analysis 5 can
    // only come from share.
    void wholesale(const QString& id, const QString& date, const QString& who, const QString& paid,
                   const QString& num, const QString& share) {
        addHeader(5, id, date);
        db().exec("UPDATE new_wholesale SET wholesale_gustomer = :w, wholesale_smoney = :m "
                  "WHERE wholesale_id = :id",
                  {{"w", who}, {"m", paid}, {"id", id}});
        addLine(5, id, "G1", num, "10", QStringLiteral("主仓库"), "2026-01-01", share);
    }
    // Asks by the name without blanks although the stored lines carry them, so a match also proves
    // that blanks are ignored.
    QStringList points(int no, const QString& goods = QStringLiteral("精油")) {
        QStringList out;
        for (const AnalysisPoint& p :
             analysisPoints(db(), no, goods, QDate(2026, 3, 1), QDate(2026, 3, 31)))
            out << p.label + "=" + p.value.toString(2);
        return out;
    }
};

TEST_F(Analysis, EachAnalysis) {
    struct Case {
        int no;
        QStringList expected;
    };
    const Case cases[] = {
        {1, {"2026-03-01=1.00", "2026-03-02=5.00"}},
        {2, {"2026-03-01=10.00", "2026-03-02=10.00", "2026-03-02=12.00"}},
        {3, {"2026-03-01=20.00", "2026-03-02=150.50"}},
        {4, {"2026-03-03=4.00"}},
        {5, {"2026-03-03=15.00"}},
        {6, {"2026-03-03=30.00"}},
        {7, {"2026-03-05=2.00"}},
        {8, {"乙=50.00", "甲=120.50"}},
        {9, {"丙=30.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(points(c.no), c.expected) << c.no;
}

// G3 adds 4 to G1's 1 on 03-01, giving 5.00; 03-02 keeps its 2 + 3.
TEST_F(Analysis, GoodsThatShareANameCountTogether) {
    addGoods("G3", "精油", "1", "2");
    addHeader(3, "RK4", "2026-03-01");
    addLine(3, "RK4", "G3", "4", "10");
    db().exec("UPDATE new_goods SET goods_name = '精油' WHERE goods_id = 'G3'");
    EXPECT_EQ(points(1), QStringList({"2026-03-01=5.00", "2026-03-02=5.00"}));
}

TEST_F(Analysis, GoodsEdges) {
    EXPECT_TRUE(points(1, QStringLiteral("面膜")).isEmpty()); // no movements
    EXPECT_TRUE(points(1, QString()).isEmpty());              // nothing selected
    EXPECT_EQ(points(3, QString()).size(), 2);                // totals need no goods
    // A number outside the nine analyses gives no points.
    EXPECT_TRUE(points(0).isEmpty());
    EXPECT_TRUE(isPieAnalysis(8) && isPieAnalysis(9) && !isPieAnalysis(7));
    // The catalogue name with blanks is listed trimmed.
    EXPECT_EQ(analysisGoodsNames(db()), QStringList({"精油", "面膜"}));
}

} // namespace
