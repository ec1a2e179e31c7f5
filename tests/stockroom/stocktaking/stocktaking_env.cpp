// The stocktaking fixture: goods, received stock, counters and the stock figures.
#include "stocktaking_env.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"

namespace testing_support {

// Writes the rows that the stocktaking tests start from and reads the resulting figures back as
// text. Receipts and stocktakings are followed by a stock rebuild in the same unit of work,
// because the store figures are worked out from these rows; a catalogue row is inserted alone.
// Code and name are derived from the goods number in each helper that writes them, so G1 has the
// code CG1 everywhere.
void StocktakingTest::addGoods(const QString& id, const QString& price, const QString& sale) {
    db().insert("tbl_goods", {{"goods_id", id},
                              {"goods_code", QString("C" + id)},
                              {"goods_name", QString("货品" + id)},
                              {"goods_kind", QStringLiteral("美容")},
                              {"goods_brand", QStringLiteral("品牌一")},
                              {"goods_unit", QStringLiteral("瓶")},
                              {"goods_stand", QStringLiteral("100ml")},
                              {"goods_price", price},
                              {"goods_sale", sale},
                              {"goods_place", QStringLiteral("上海")}});
}

// May be called again with the same number: the header is written once and each call adds a line,
// so two calls with R1 make one receipt of two lines. The date of a later call has no effect then,
// as the header keeps its first one.
void StocktakingTest::receive(const QString& number, const QString& goodsId, const QString& num,
                              const QString& warehouse, const QString& date) {
    db::unitOfWork(db(), [&] {
        if (!db().exists("SELECT 1 FROM new_instore WHERE instore_id = :n", {{"n", number}}))
            db().insert("new_instore", {{"instore_id", number}, {"instore_date", date}});
        db().insert("new_goods", {{"voucher_id", number},
                                  {"voucher_kind", QStringLiteral("3")},
                                  {"goods_id", goodsId},
                                  {"goods_code", QString("C" + goodsId)},
                                  {"goods_name", QString("货品" + goodsId)},
                                  {"goods_num", num},
                                  {"goods_price", QStringLiteral("10")},
                                  {"goods_date", QStringLiteral("2026-01-01")},
                                  {"goods_yxdate", QStringLiteral("2028-01-01")},
                                  {"warehouse", warehouse}});
        // Runs after the inserts, as it has to see the new line.
        stock::rebuild(db());
    });
}

// Writes a finished stocktaking directly, without counter or save, so that a test can choose
// number, date and base mark. With "*" the stock starts from the counted quantities: the line
// {"G1", "4", "9"} gives 9. The mark is not taken from an earlier base here.
void StocktakingTest::addStocktaking(const QString& number, const QString& date, const QString& cg,
                                     const QList<std::tuple<QString, QString, QString>>& lines) {
    db::unitOfWork(db(), [&] {
        db().insert("new_stalking", {{"stalk_id", number},
                                     {"stalk_date", date},
                                     {"stalk_ky", QStringLiteral("平")},
                                     {"cg", cg}});
        for (const auto& [gid, book, counted] : lines)
            db().insert("new_stalk", {{"stalk_id", number},
                                      {"stalk_gid", gid},
                                      {"stalk_code", QString("C" + gid)},
                                      {"stalk_name", QString("货品" + gid)},
                                      {"stalk_num1", book},
                                      {"stalk_num2", counted},
                                      {"stalk_price", QStringLiteral("10")},
                                      {"stalk_sale", QStringLiteral("20")},
                                      {"stalk_date", QStringLiteral("2026-01-01")},
                                      {"stalk_yxdate", QStringLiteral("2028-01-01")},
                                      {"stalk_warehouse", QStringLiteral("主仓库")}});
        stock::rebuild(db());
    });
}

// SUM gives NULL when no row matches, and this becomes "0". The result has no decimals, so a
// quantity such as 2.5 has to be read with cell instead.
QString StocktakingTest::stock(const QString& goodsId, const QString& warehouse) {
    const QVariant v =
        db().scalar("SELECT SUM(store_num) FROM store WHERE store_id = :g AND store_warehouse = :w",
                    {{"g", goodsId}, {"w", warehouse}});
    return Money::fromVariant(v).toString(0);
}

QString StocktakingTest::cell(const QString& sql, const db::Params& p) {
    return db().scalar(sql, p).toString().trimmed();
}

// Sorted by number, so that a test can compare the whole list.
QStringList StocktakingTest::bases() {
    QStringList out;
    for (const QVariantMap& r :
         db().select("SELECT stalk_id FROM new_stalking WHERE TRIM(cg) = '*' ORDER BY stalk_id"))
        out << r.value("stalk_id").toString().trimmed();
    return out;
}

void StocktakingTest::dropCounter(const QString& kind) {
    db().exec("DELETE FROM new_voucher WHERE voucher_kind = :k", {{"k", kind}});
}

} // namespace testing_support
