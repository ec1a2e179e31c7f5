// The back-store documents fixture: data module, goods, lines, headers and counters.
#pragma once
#include <QDate>

#include <memory>

#include "stockroom/app/TDataFrm.h"
#include "support/core/test_env.h"

namespace testing_support {

// A test database with the back store's data module on it (DataFrm), the
// operator "操作员甲", and helpers that put goods, documents and bills in place.
class DocumentsTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A catalogue row.
    void addGoods(const QString& id, const QString& name, const QString& price, const QString& sale,
                  const QString& kind = QStringLiteral("美容"));
    // A line of new_goods, written as the record class writes it.
    void addLine(int kind, const QString& number, const QString& goodsId, const QString& num,
                 const QString& price, const QString& warehouse = QStringLiteral("主仓库"),
                 const QString& date = QStringLiteral("2026-01-01"), const QString& share = {});
    // A header of the kind's table with its number and date.
    void addHeader(int kind, const QString& number, const QString& date,
                   const QString& outWarehouse = {});
    // The counter of a kind.
    QString counter(const QString& kind);
    void setCounter(const QString& kind, const QString& number);
    // store_num of one goods in one warehouse (all batches), 0 without a row.
    double stock(const QString& goodsId, const QString& warehouse = QStringLiteral("主仓库"));

    std::unique_ptr<TDataFrm> frm_;
};

} // namespace testing_support
