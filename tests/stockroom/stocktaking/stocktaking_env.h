// The stocktaking fixture: goods, received stock, counters and the stock figures.
#pragma once
#include <QString>

#include "support/core/stock_check.h"
#include "support/core/test_env.h"

namespace testing_support {

// A test database with helpers that put goods and received stock in place
// and read the stock back. Rows written here are followed by a stock
// rebuild, as every writer of stock does.
class StocktakingTest : public testing_support::StockChecked<DbTest> {
protected:
    // A catalogue row (code "C" + id).
    void addGoods(const QString& id, const QString& price, const QString& sale);
    // A receipt (kind 3) of one goods line, dated `date`.
    void receive(const QString& number, const QString& goodsId, const QString& num,
                 const QString& warehouse = QStringLiteral("主仓库"),
                 const QString& date = QStringLiteral("2026-01-05"));
    // A stocktaking header with optional base mark and its lines (goods, book, counted).
    void addStocktaking(const QString& number, const QString& date, const QString& cg,
                        const QList<std::tuple<QString, QString, QString>>& lines = {});
    // store_num of one goods in one warehouse (all batches), as text; "0" without a row.
    QString stock(const QString& goodsId, const QString& warehouse = QStringLiteral("主仓库"));
    QString cell(const QString& sql, const db::Params& p = {});
    // The numbers of the headers that carry "*".
    QStringList bases();
    void dropCounter(const QString& kind);
};

} // namespace testing_support
