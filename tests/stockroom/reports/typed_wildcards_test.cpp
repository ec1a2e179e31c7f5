// The goods filters of stock browse, the line query, the price adjustment and the transfer's code
// take "%" and "_" as typed characters, not as wildcards.
#include <functional>

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/document_queries.h"
#include "stockroom/reports/stock_browse.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Runs seven goods filters on two goods that a wildcard reading could not tell apart, and expects
// the one that really contains the typed character. SetUp receives both goods, gives them their
// codes and names and rebuilds the stock. The table in the test pairs a typed text with a function
// that puts it into one filter, and the helpers reduce the rows to sorted goods numbers for the
// comparison.
class TypedWildcards : public DocumentsTest {
protected:
    // G1 "C_1" "玫瑰%精油" and G2 "CX1" "玫瑰精油", received into 主仓库.
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("G1", "玫瑰%精油", "10", "20");
        addGoods("G2", "玫瑰精油", "10", "20");
        addHeader(3, "RK1", "2026-06-01");
        addLine(3, "RK1", "G1", "5", "10");
        addLine(3, "RK1", "G2", "5", "10");
        // Code and name are written to the goods record and again to the receipt's lines, so both
        // copies agree whichever one a query reads.
        for (const auto& [id, code, name] :
             {std::tuple{"G1", "C_1", "玫瑰%精油"}, std::tuple{"G2", "CX1", "玫瑰精油"}}) {
            const db::Params p{{"g", id}, {"c", code}, {"n", QString::fromUtf8(name)}};
            db().exec("UPDATE tbl_goods SET goods_code = :c, goods_name = :n WHERE goods_id = :g",
                      p);
            db().exec("UPDATE new_goods SET goods_code = :c, goods_name = :n WHERE goods_id = :g",
                      p);
        }
        // Rebuilt after the renaming, so that anything the stock takes from those tables is
        // already the new text.
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    // Sorting makes the comparison independent of the queries' order. Duplicates stay in, so goods
    // listed twice fail the test.
    static QStringList ids(const QList<QVariantMap>& rows, const char* column) {
        QStringList out;
        for (const QVariantMap& r : rows)
            out << r.value(column).toString().trimmed();
        out.sort();
        return out;
    }
    QStringList browse(const StockConditions& c) {
        const BoundSql q = stockListQuery(&c);
        return ids(db().select(q.sql, q.params), "货品编号");
    }
    QStringList lines(const LineConditions& c) {
        // Kind 3 is the receipt, the kind SetUp saved RK1 under.
        const BoundSql q = lineQuery(3, nullptr, &c);
        return ids(db().select(q.sql, q.params), "货品编号");
    }
};

struct WildcardCase {
    const char* filter;
    QString typed;
    QStringList found;
};

TEST_F(TypedWildcards, EveryFilterFindsTheTypedCharacters) {
    using Run = std::function<QStringList(const QString&)>;
    const QList<std::pair<WildcardCase, Run>> cases = {
        {{"browse code", "C_", {"G1"}},
         [&](const QString& t) {
             return browse({{}, t, {}});
         }},
        {{"browse name", "%", {"G1"}},
         [&](const QString& t) {
             return browse({{}, {}, t});
         }},
        {{"line code", "C_", {"G1"}},
         [&](const QString& t) {
             return lines({{}, t, {}, {}});
         }},
        {{"line name", "瑰%", {"G1"}},
         [&](const QString& t) {
             return lines({{}, {}, t, {}});
         }},
        {{"adjust code", "C_", {"G1"}},
         [&](const QString& t) { return ids(adjustStock(db(), t, {}, {}), "store_id"); }},
        {{"adjust name", "玫瑰%", {"G1"}},
         [&](const QString& t) { return ids(adjustStock(db(), {}, t, {}), "store_id"); }},
        {{"transfer code", "C_", {"G1"}},
         [&](const QString& t) {
             return ids(transferStock(db(), QStringLiteral("主仓库"), {}, t), "store_id");
         }},
    };
    // As a wildcard, the "_" of "C_" would also match the X of CX1, and the "%" in "瑰%" would
    // match the empty stretch in 玫瑰精油. G2 beside G1 in a result therefore means the text was not
    // taken literally.
    for (const auto& [c, run] : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed.toStdString());
        EXPECT_EQ(run(c.typed), c.found);
    }
}

} // namespace
