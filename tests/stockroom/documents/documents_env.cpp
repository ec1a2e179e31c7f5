// The back-store documents fixture: data module, goods, lines, headers and counters.
#include "documents_env.h"

#include "common/base/money.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/document_kinds.h"
#include "support/core/stock_check.h"

namespace testing_support {

// The order matters: the base class sets up first, the data module is then attached to db(), and
// the global DataFrm is set last, when the module is ready. DataFrm only borrows the pointer; frm_
// owns the object.
void DocumentsTest::SetUp() {
    DbTest::SetUp();
    frm_ = std::make_unique<TDataFrm>();
    frm_->useConnection(db());
    frm_->curuser = QStringLiteral("操作员甲");
    DataFrm = frm_.get();
}

void DocumentsTest::TearDown() {
    // The balance is checked while the database is still there. After a fatal failure it is
    // skipped, since a test stopped halfway may leave stock unfinished and a second failure would
    // hide the first.
    if (!HasFatalFailure())
        expectStockBalanced(db());
    // Cleared before the module is destroyed, so that the global never points to a dead object.
    DataFrm = nullptr;
    frm_.reset();
    DbTest::TearDown();
}

void DocumentsTest::addGoods(const QString& id, const QString& name, const QString& price,
                             const QString& sale, const QString& kind) {
    db().insert("tbl_goods", {{"goods_id", id},
                              {"goods_code", QString("C" + id)},
                              {"goods_name", name},
                              {"goods_kind", kind},
                              {"goods_brand", QStringLiteral("品牌一")},
                              {"goods_unit", QStringLiteral("瓶")},
                              {"goods_stand", QStringLiteral("100ml")},
                              {"goods_price", price},
                              {"goods_sale", sale},
                              {"goods_place", QStringLiteral("上海")},
                              {"goods_limup", 100},
                              {"goods_limdown", 1}});
}

void DocumentsTest::addLine(int kind, const QString& number, const QString& goodsId,
                            const QString& num, const QString& price, const QString& warehouse,
                            const QString& date, const QString& share) {
    Tgoods g;
    g.voucher_id = number;
    // Lines are stored under counterKind(kind), which need not equal the kind passed in.
    g.voucher_kind = stockroom::counterKind(kind);
    g.goods_id = goodsId;
    g.goods_name = "货品" + goodsId;
    g.goods_num = num;
    g.goods_price = price;
    g.goods_share = share;
    g.goods_date = QDate::fromString(date, "yyyy-MM-dd");
    g.goods_yxdate = QDate(2028, 1, 1);
    g.warehouse = warehouse;
    // save() answers 1 on success. A failed ASSERT leaves only this helper, before the stock is
    // rebuilt; the test itself runs on, but TearDown() then skips the balance check.
    ASSERT_EQ(g.save(db()), "1") << g.lastError().toStdString();
    // A line of a document whose header is in place already counts at once.
    rebuildStock(db());
}

void DocumentsTest::addHeader(int kind, const QString& number, const QString& date,
                              const QString& outWarehouse) {
    const stockroom::DocumentKind& k = *stockroom::documentKind(kind);
    // Cuts the three characters of _id and adds _date, so wholesale_id gives wholesale_date. A
    // kind whose columns do not follow this pattern cannot be added here.
    const QString dateColumn = k.idColumn.left(k.idColumn.size() - 3) + "_date";
    QVariantMap v{{k.idColumn, number}, {dateColumn, date}};
    // The giving warehouse is written for kind 10 alone; for other kinds the argument is ignored.
    if (kind == 10)
        v.insert("allcate_outstr", outWarehouse);
    db().insert(k.table, v);
    // Written straight into the table: the balance is made again.
    rebuildStock(db());
}

// Gives an empty text when the kind has no counter row.
QString DocumentsTest::counter(const QString& kind) {
    return db()
        .scalar("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k", {{"k", kind}})
        .toString();
}

// An update only: the kind's row must already exist, or nothing is changed and no error is raised.
void DocumentsTest::setCounter(const QString& kind, const QString& number) {
    db().exec("UPDATE new_voucher SET voucher_id = :n WHERE voucher_kind = :k",
              {{"n", number}, {"k", kind}});
}

double DocumentsTest::stock(const QString& goodsId, const QString& warehouse) {
    QVariant v =
        db().scalar("SELECT SUM(store_num) FROM store WHERE store_id = :g AND store_warehouse = :w",
                    {{"g", goodsId}, {"w", warehouse}});
    // SUM over no rows is NULL, which is turned into 0 here.
    return v.isNull() ? 0.0 : Money::fromVariant(v).toDouble();
}

} // namespace testing_support
