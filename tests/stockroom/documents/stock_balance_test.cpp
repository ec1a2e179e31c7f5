// The kept stock balance under the document writers: saves and deletes of every kind, the base,
// re-issues, failures and two workstations.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/concurrent.h"
#include "support/core/stock_check.h"
#include "support/core/stock_headers.h"

using namespace stockroom;
using testing_support::DocumentsTest;
using testing_support::expectStockBalanced;
using testing_support::rebuildStock;
using testing_support::runOnConnections;

namespace {

// A header of the kind with every field filled, dated `date` (none when
// empty); a return names wholesale `source`, a transfer leaves 二仓.
DocumentHeader header(int kind, const QString& number, const QString& date,
                      const QString& source = QStringLiteral("W1")) {
    DocumentHeader h =
        testing_support::filledHeader(kind, number, date, QStringLiteral("操作员甲"));
    if (kind == 6)
        h.values.insert("wholesale_id", source);
    if (kind == 10) {
        h.values.insert("allcate_instr", QStringLiteral("主仓库"));
        h.values.insert("allcate_outstr", QStringLiteral("二仓"));
    }
    return h;
}

// One of G1's batch in 主仓库 picked into document `number` of `kind` on a
// workstation's own connection.
void pickOne(db::Db& conn, const QString& kind, const QString& number, const QString& price) {
    Tgoods g;
    g.voucher_id = number;
    g.voucher_kind = kind;
    g.goods_id = "G1";
    g.goods_num = "1";
    g.goods_price = price;
    g.goods_date = QDate(2026, 1, 1);
    g.goods_yxdate = QDate(2028, 1, 1);
    g.warehouse = QStringLiteral("主仓库");
    ASSERT_EQ(g.save(conn), "1") << g.lastError().toStdString();
}

class BalanceTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        if (HasFatalFailure())
            return;
        addGoods("G1", "爽肤水", "10", "25");
        addGoods("G2", "面霜", "30", "60");
    }
    void save(int kind, const QString& number, const QString& date,
              const QString& source = QStringLiteral("W1")) {
        const SaveOutcome out = saveDocument(db(), header(kind, number, date, source));
        ASSERT_TRUE(out.saved) << out.error.toStdString();
    }
    // The stock base: stocktaking `id` of the date, counting n of G1's batch
    // in 主仓库, adopted as the adoption does it (the old base let go).
    void adopt(const QString& id, const QString& date, const QString& n) {
        db::unitOfWork(db(), [&] {
            db().exec("UPDATE new_stalking SET cg = '' WHERE TRIM(cg) = '*'");
            db().insert("new_stalking", {{"stalk_id", id}, {"stalk_date", date}, {"cg", "*"}});
            db().insert("new_stalk", {{"stalk_id", id},
                                      {"stalk_gid", "G1"},
                                      {"stalk_num1", n},
                                      {"stalk_num2", n},
                                      {"stalk_price", "10"},
                                      {"stalk_date", "2026-01-01"},
                                      {"stalk_yxdate", "2028-01-01"},
                                      {"stalk_warehouse", QStringLiteral("主仓库")}});
            stock::rebuild(db());
        });
    }
    // `store` (the kept balance) row for row as the recount gives it.
    void expectStoreAsRecount() {
        const QString cols = QStringLiteral(
            "store_id, store_code, store_name, store_kind, store_brand, store_unit, store_stand, "
            "ROUND(store_num, 4) AS n, ROUND(store_price, 4) AS p, ROUND(store_sale, 4) AS s, "
            "store_date, store_yxdate, store_place, store_warehouse, goods_limup, goods_limdown");
        const QString order = QStringLiteral(" ORDER BY store_id, store_date, store_yxdate, "
                                             "store_warehouse");
        auto text = [&](const QString& view) {
            QStringList rows;
            for (const QVariantMap& r : db().select("SELECT " + cols + " FROM " + view + order)) {
                QStringList f;
                for (auto it = r.begin(); it != r.end(); ++it)
                    f << it.key() + "=" +
                             (it.key().size() == 1 && !it.value().isNull()
                                  ? Money::fromVariant(it.value()).toString(4)
                                  : it.value().toString());
                rows << f.join(", ");
            }
            return rows.join("\n").toStdString();
        };
        EXPECT_EQ(text("store"), text("store_recount"));
        expectStockBalanced(db());
    }
};

// Every kind that moves stock, saved dated after the base, before it and
// without a date, then deleted. (The base's own day: base_rule_test.cpp.)
struct WriterCase {
    int kind;
    const char* date;
    double after; // 主仓库's G1 after a document of 3 (the base counts 10)
};
class DocumentWriters : public BalanceTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(DocumentWriters, SaveAndDeleteKeepTheBalanceAtTheRecount) {
    const WriterCase c = GetParam();
    addLine(3, "RK0", "G1", "10", "10");
    save(3, "RK0", "2026-01-05");
    adopt("PD1", "2026-03-01", "10");
    addLine(c.kind, "D1", "G1", "3", "12", QStringLiteral("主仓库"), "2026-01-01", "15");
    addLine(c.kind, "D1", "G2", "2", "31", QStringLiteral("二仓"), "2026-02-01", "40");
    save(c.kind, "D1", c.date);
    EXPECT_DOUBLE_EQ(stock("G1"), c.after);
    expectStoreAsRecount();
    removeDocument(db(), c.kind, "D1");
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    expectStoreAsRecount();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentWriters,
    ::testing::Values(WriterCase{1, "2026-04-01", 10}, WriterCase{3, "2026-04-01", 13},
                      WriterCase{3, "2026-02-28", 10}, WriterCase{3, "", 13},
                      WriterCase{4, "2026-04-01", 7}, WriterCase{5, "2026-04-01", 7},
                      WriterCase{5, "", 7}, WriterCase{6, "2026-04-01", 13},
                      WriterCase{7, "2026-04-01", 7}, WriterCase{7, "2026-02-01", 10},
                      WriterCase{8, "2026-04-01", 7}, WriterCase{9, "2026-04-01", 13},
                      WriterCase{10, "2026-04-01", 13}, WriterCase{12, "2026-04-01", 7}),
    [](const auto& info) {
        const QString d = QString(info.param.date).remove('-');
        return "kind" + std::to_string(info.param.kind) + "_" +
               (d.isEmpty() ? std::string("undated") : d.toStdString());
    });

TEST_F(BalanceTest, ATransferTakesFromTheSourceAndGivesToTheLinesWarehouse) {
    addLine(3, "RK1", "G1", "8", "10", QStringLiteral("二仓"));
    save(3, "RK1", "2026-01-05");
    addLine(10, "DB1", "G1", "5", "10", QStringLiteral("主仓库"));
    save(10, "DB1", "2026-01-06");
    EXPECT_DOUBLE_EQ(stock("G1", QStringLiteral("二仓")), 3);
    EXPECT_DOUBLE_EQ(stock("G1"), 5);
    expectStoreAsRecount();
    removeDocument(db(), 10, "DB1");
    EXPECT_DOUBLE_EQ(stock("G1", QStringLiteral("二仓")), 8);
    // The key 主仓库 held only the transfer: it is gone with it.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store WHERE store_warehouse = '主仓库'").toInt(),
              0);
    expectStoreAsRecount();
}

// Deleting a document takes its movements away from their key: the row is
// lowered by them while none of them can take a highest price with it, and
// counted again otherwise. Documents of G1's batch in 主仓库, each dated
// 2026-01-05; the last one is deleted.
struct TakeAwayCase {
    const char* name;
    QList<std::tuple<int, const char*, const char*, const char*>> docs; // kind, number, num, price
    const char* num;   // 主仓库's G1 after the delete ("": no row)
    const char* price; // its price
};
class TakeAway : public BalanceTest, public ::testing::WithParamInterface<TakeAwayCase> {};

TEST_P(TakeAway, TheRowLeftIsTheRecount) {
    const TakeAwayCase& c = GetParam();
    for (const auto& [kind, number, num, price] : c.docs) {
        addLine(kind, number, "G1", num, price);
        save(kind, number, "2026-01-05");
    }
    removeDocument(db(), std::get<0>(c.docs.last()), std::get<1>(c.docs.last()));
    const QList<QVariantMap> rows =
        db().select("SELECT store_num, store_price FROM store WHERE store_id = 'G1'");
    if (QString::fromLatin1(c.num).isEmpty()) {
        EXPECT_TRUE(rows.isEmpty());
    } else {
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(Money::fromVariant(rows[0].value("store_num")).toString(2), c.num);
        EXPECT_EQ(Money::fromVariant(rows[0].value("store_price")).toString(2), c.price);
    }
    expectStoreAsRecount();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeAway,
    ::testing::Values(
        TakeAwayCase{
            "BelowTheHighest", {{3, "RK1", "5", "14"}, {3, "RK2", "5", "10"}}, "5.00", "14.00"},
        TakeAwayCase{
            "TheOnlyHighest", {{3, "RK1", "5", "10"}, {3, "RK2", "5", "14"}}, "5.00", "10.00"},
        TakeAwayCase{
            "AnotherAtTheHighest", {{3, "RK1", "5", "14"}, {3, "RK2", "5", "14"}}, "5.00", "14.00"},
        TakeAwayCase{
            "AnOutgoingOne", {{3, "RK1", "5", "14"}, {7, "BS1", "2", "14"}}, "5.00", "14.00"},
        TakeAwayCase{"OutgoingOnlyTheHighestGoes",
                     {{7, "BS1", "2", "10"}, {7, "BS2", "2", "14"}},
                     "-2.00",
                     "10.00"},
        TakeAwayCase{"NothingLeft",
                     {{3, "RK1", "5", "10"}, {7, "BS1", "5", "10"}, {3, "RK2", "5", "10"}},
                     "0.00",
                     "10.00"},
        TakeAwayCase{"TheLastMovement", {{3, "RK1", "5", "10"}}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalanceTest, ADeletedMovementLowersTheHighestPriceAgain) {
    addLine(3, "RK1", "G1", "5", "10");
    save(3, "RK1", "2026-01-05");
    addLine(3, "RK2", "G1", "5", "14");
    save(3, "RK2", "2026-01-06");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT store_price FROM store")).toString(2),
              "14.00");
    removeDocument(db(), 3, "RK2");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT store_price FROM store")).toString(2),
              "10.00");
    expectStoreAsRecount();
}

TEST_F(BalanceTest, AKeyNettingToZeroStaysListed) {
    addLine(3, "RK1", "G1", "5", "10");
    save(3, "RK1", "2026-01-05");
    addLine(5, "PF1", "G1", "5", "10");
    save(5, "PF1", "2026-01-06");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store WHERE store_num = 0").toInt(), 1);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, ALineWithoutAQuantityAddsNothingButIsAMovement) {
    addLine(3, "RK1", "G1", "", "10");
    save(3, "RK1", "2026-01-05");
    EXPECT_TRUE(db().scalar("SELECT store_num FROM store").isNull());
    expectStoreAsRecount();
    addLine(3, "RK2", "G1", "5", "12");
    save(3, "RK2", "2026-01-06");
    EXPECT_DOUBLE_EQ(stock("G1"), 5);
    expectStoreAsRecount();
    removeDocument(db(), 3, "RK2");
    EXPECT_TRUE(db().scalar("SELECT store_num FROM store").isNull());
    expectStoreAsRecount();
}

TEST_F(BalanceTest, ANullWarehouseAndAnEmptyOneAreTwoKeys) {
    addLine(3, "RK1", "G1", "5", "10", QString());
    db().insert("new_goods", {{"voucher_id", "RK2"},
                              {"voucher_kind", "3"},
                              {"goods_id", "G1"},
                              {"goods_num", "2"},
                              {"goods_price", "10"},
                              {"warehouse", ""}});
    save(3, "RK1", "2026-01-05");
    save(3, "RK2", "2026-01-05");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store_balance").toInt(), 2);
    expectStoreAsRecount();
    removeDocument(db(), 3, "RK2");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store_balance").toInt(), 1);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, GoodsMissingFromTheCatalogueKeepTheirLinesNames) {
    addLine(3, "RK1", "G9", "4", "10");
    db().exec("UPDATE new_goods SET goods_code = 'X9' WHERE goods_id = 'G9'");
    save(3, "RK1", "2026-01-05");
    EXPECT_EQ(db().scalar("SELECT store_code FROM store WHERE store_id = 'G9'").toString(), "X9");
    EXPECT_EQ(db().scalar("SELECT store_name FROM store WHERE store_id = 'G9'").toString(),
              QStringLiteral("货品G9"));
    // A catalogue row without a brand: the brand of a line, the rest from
    // the catalogue.
    db().insert("tbl_goods", {{"goods_id", "G3"}, {"goods_code", "CG3"}, {"goods_name", "乳液"}});
    addLine(3, "RK2", "G3", "1", "10");
    db().exec("UPDATE new_goods SET goods_brand = '牌甲' WHERE goods_id = 'G3'");
    save(3, "RK2", "2026-01-05");
    const QVariantMap g3 = db().select("SELECT * FROM store WHERE store_id = 'G3'").value(0);
    EXPECT_EQ(g3.value("store_brand").toString(), QStringLiteral("牌甲"));
    EXPECT_EQ(g3.value("store_name").toString(), QStringLiteral("乳液"));
    EXPECT_EQ(g3.value("store_code").toString(), "CG3");
    expectStoreAsRecount();
}

// A wholesale W1, its return and the re-issue "W1新" of what was kept: the
// re-issue moves nothing, in either order of writing, while W1 exists (its
// return deleted too), and is a wholesale of its own once W1 is gone.
class Reissue : public BalanceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Reissue, MovesNoStock) {
    addLine(3, "RK1", "G1", "20", "10");
    save(3, "RK1", "2026-01-05");
    addLine(5, "W1", "G1", "5", "10");
    save(5, "W1", "2026-01-06");
    addLine(6, "P1", "G1", "2", "10");
    addLine(5, QStringLiteral("W1新"), "G1", "3", "10");
    if (GetParam()) {
        save(6, "P1", "2026-01-07");
        save(5, QStringLiteral("W1新"), "2026-01-07");
    } else {
        save(5, QStringLiteral("W1新"), "2026-01-07");
        save(6, "P1", "2026-01-07");
    }
    EXPECT_DOUBLE_EQ(stock("G1"), 20 - 5 + 2);
    expectStoreAsRecount();
    // Without its return W1 still took its goods out, once.
    removeDocument(db(), 6, "P1");
    EXPECT_DOUBLE_EQ(stock("G1"), 20 - 5);
    expectStoreAsRecount();
    // Without W1 the re-issue is a wholesale like any other.
    removeDocument(db(), 5, "W1");
    EXPECT_DOUBLE_EQ(stock("G1"), 20 - 3);
    expectStoreAsRecount();
    removeDocument(db(), 5, QStringLiteral("W1新"));
    EXPECT_DOUBLE_EQ(stock("G1"), 20);
    expectStoreAsRecount();
}

INSTANTIATE_TEST_SUITE_P(Orders, Reissue, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "returnFirst" : "reissueFirst");
});

TEST_F(BalanceTest, TheBaseMovedAdoptedFormedAndDeleted) {
    addLine(3, "RK1", "G1", "10", "10");
    save(3, "RK1", "2026-01-05");
    addLine(7, "BS1", "G1", "1", "10");
    save(7, "BS1", "2026-02-10");
    adopt("PD1", "2026-02-01", "6"); // the damage report of 02-10 comes after it
    EXPECT_DOUBLE_EQ(stock("G1"), 5);
    expectStoreAsRecount();
    adopt("PD2", "2026-03-01", "4");
    EXPECT_DOUBLE_EQ(stock("G1"), 4);
    expectStoreAsRecount();
    // The base deleted: every movement counts again.
    db::unitOfWork(db(), [&] {
        db().exec("DELETE FROM new_stalk WHERE stalk_id IN ('PD1', 'PD2')");
        db().exec("DELETE FROM new_stalking WHERE stalk_id IN ('PD1', 'PD2')");
        stock::rebuild(db());
    });
    EXPECT_DOUBLE_EQ(stock("G1"), 9);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, OpeningLinesCountWhileNoBaseAndTheFormedOpeningStocktakingAfter) {
    Tgoods g;
    g.voucher_id = QStringLiteral("期初");
    g.goods_id = "G2";
    g.goods_num = "8";
    g.goods_price = "3";
    g.warehouse = QStringLiteral("主仓库");
    ASSERT_EQ(g.save(db()), "1") << g.lastError().toStdString();
    EXPECT_DOUBLE_EQ(stock("G2"), 8);
    expectStoreAsRecount();
    // 形成数据: the opening stocktaking becomes the base.
    db::unitOfWork(db(), [&] {
        db().insert(
            "new_stalking",
            {{"stalk_id", QStringLiteral("期初")}, {"stalk_date", "2026-06-15"}, {"cg", "*"}});
        db().insert("new_stalk", {{"stalk_id", QStringLiteral("期初")},
                                  {"stalk_gid", "G2"},
                                  {"stalk_num1", 8},
                                  {"stalk_num2", 7},
                                  {"stalk_price", 3},
                                  {"stalk_warehouse", QStringLiteral("主仓库")}});
        stock::rebuild(db());
    });
    EXPECT_DOUBLE_EQ(stock("G2"), 7);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, AReDatedDocumentMovesAcrossTheBase) {
    addLine(3, "RK1", "G1", "10", "10");
    save(3, "RK1", "2026-01-05");
    adopt("PD1", "2026-03-01", "10");
    addLine(7, "BS1", "G1", "2", "10");
    save(7, "BS1", "2026-02-01"); // before the base: in its count already
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    // The approval dates the report anew, after the base.
    db::unitOfWork(db(), [&] {
        stock::applyDocument(db(), "7", "BS1", -1);
        db().exec("UPDATE new_damage SET damage_date = '2026-03-05' WHERE damage_id = 'BS1'");
        stock::applyDocument(db(), "7", "BS1", 1);
    });
    EXPECT_DOUBLE_EQ(stock("G1"), 8);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, ARecomputeRepairsOneKeyAndTheCheckNamesIt) {
    addLine(3, "RK1", "G1", "10", "10");
    save(3, "RK1", "2026-01-05");
    db().exec("UPDATE store_balance SET store_num = 11, any_sale = 99");
    const QList<stock::Difference> d = stock::differences(db());
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].key.text(), QStringLiteral("G1 | 2026-01-01 | 2028-01-01 | 主仓库"));
    EXPECT_TRUE(d[0].kept.startsWith("num 11.0000")) << d[0].kept.toStdString();
    EXPECT_TRUE(d[0].recount.startsWith("num 10.0000")) << d[0].recount.toStdString();
    db::unitOfWork(db(), [&] { stock::recomputeKey(db(), d[0].key); });
    EXPECT_TRUE(stock::differences(db()).isEmpty());
    // A row the recount has not is reported too, and the rebuild drops it.
    db().exec(
        "INSERT INTO store_balance (goods_id, nulls, store_num, moves) VALUES ('G7', 7, 1, 1)");
    ASSERT_EQ(stock::differences(db()).size(), 1);
    EXPECT_EQ(stock::differences(db())[0].key.text(), QStringLiteral("G7 | NULL | NULL | NULL"));
    EXPECT_EQ(stock::differences(db())[0].recount, QStringLiteral("-"));
    rebuildStock(db());
    expectStoreAsRecount();
}

TEST_F(BalanceTest, TheRoutineRefusesToRunOutsideATransaction) {
    EXPECT_THROW(stock::applyDocument(db(), "3", "RK1", 1), std::exception);
    EXPECT_THROW(stock::rebuild(db()), std::exception);
}

// Runs `write` with a failure at its first, second, ... statement until it
// goes through; after each failure `unchanged(n)` checks that nothing was
// written, and the balance still equals the recount. False when it never
// went through.
bool failEachStatement(db::Db& db, const std::function<void()>& write,
                       const std::function<void(int)>& unchanged) {
    for (int n = 1; n < 60; ++n) {
        db.failAfterStatements(n);
        bool done = false;
        try {
            write();
            done = true;
        } catch (const db::DbError&) {
        }
        db.failAfterStatements(0);
        if (done)
            return true;
        unchanged(n);
        expectStockBalanced(db);
    }
    return false;
}

// A failure at any statement of a save, a delete and an adoption leaves
// everything as it was, the balance included.
TEST_F(BalanceTest, AFailureAtAnyStatementWritesNothing) {
    addLine(3, "RK0", "G1", "10", "10");
    save(3, "RK0", "2026-01-05");
    addLine(5, "PF1", "G1", "3", "10");
    ASSERT_TRUE(failEachStatement(
        db(),
        [&] {
            const SaveOutcome out = saveDocument(db(), header(5, "PF1", "2026-01-06"));
            if (!out.saved)
                throw db::DbError(out.error);
        },
        [&](int n) {
            EXPECT_FALSE(documentExists(db(), 5, "PF1")) << "statement " << n;
            EXPECT_DOUBLE_EQ(stock("G1"), 10) << "statement " << n;
        }));
    EXPECT_DOUBLE_EQ(stock("G1"), 7);

    ASSERT_TRUE(failEachStatement(
        db(), [&] { removeDocument(db(), 5, "PF1"); },
        [&](int n) {
            EXPECT_TRUE(documentExists(db(), 5, "PF1")) << "statement " << n;
            EXPECT_DOUBLE_EQ(stock("G1"), 7) << "statement " << n;
        }));
    EXPECT_DOUBLE_EQ(stock("G1"), 10);

    ASSERT_TRUE(failEachStatement(
        db(), [&] { adopt("PD1", "2026-02-01", "4"); },
        [&](int n) {
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_stalking").toInt(), 0)
                << "statement " << n;
            EXPECT_DOUBLE_EQ(stock("G1"), 10) << "statement " << n;
        }));
    EXPECT_DOUBLE_EQ(stock("G1"), 4);
}

TEST_F(BalanceTest, TwoWorkstationsReceivingTheSameGoodsLoseNoUpdate) {
    constexpr int kDocs = 8;
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kDocs; ++j) {
            const QString number = QStringLiteral("RK%1_%2").arg(i).arg(j);
            pickOne(conn, "3", number, QString::number(10 + j));
            const SaveOutcome out = saveDocument(conn, header(3, number, "2026-01-05"));
            ASSERT_TRUE(out.saved) << out.error.toStdString();
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_DOUBLE_EQ(stock("G1"), 2 * kDocs);
    expectStoreAsRecount();
}

TEST_F(BalanceTest, AnOrderDeletedWhileItIsReceivedLeavesNoReceiptNamingIt) {
    constexpr int kOrders = 6;
    for (int j = 0; j < kOrders; ++j) {
        const QString order = QStringLiteral("CG%1").arg(j);
        addLine(1, order, "G1", "1", "10");
        db().insert("new_purchase", {{"purchase_id", order}, {"purchase_yon", "是"}});
    }
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kOrders; ++j) {
            const QString order = QStringLiteral("CG%1").arg(j);
            if (i == 0) {
                deleteDocument(conn, 1, order);
            } else {
                const QString number = QStringLiteral("RK%1").arg(j);
                pickOne(conn, "3", number, "10");
                DocumentHeader h = header(13, number, "2026-01-05");
                h.values.insert("purchase_id", order);
                const SaveOutcome out = saveDocument(conn, h);
                if (!out.saved)
                    EXPECT_EQ(out.error, QStringLiteral("没有此采购单号 或者 此采购单已经入库！"));
            }
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // An order is received and kept, or deleted and not received.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_instore i WHERE NOT EXISTS (SELECT 1 FROM "
                          "new_purchase p WHERE p.purchase_id = i.purchase_id)")
                  .toInt(),
              0);
    EXPECT_LE(db().scalar("SELECT COUNT(*) FROM new_instore").toInt(), kOrders);
}

TEST_F(BalanceTest, ADocumentSavedWhileTheOtherWorkstationAdoptsIsCountedOnce) {
    addLine(3, "RK0", "G1", "10", "10");
    save(3, "RK0", "2026-01-05");
    constexpr int kRounds = 6;
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kRounds; ++j) {
            if (i == 0) {
                const QString number = QStringLiteral("PF%1").arg(j);
                pickOne(conn, "5", number, "10");
                const SaveOutcome out = saveDocument(conn, header(5, number, "2026-02-01"));
                ASSERT_TRUE(out.saved) << out.error.toStdString();
            } else {
                // Bases on the same day as the wholesales: each counts those
                // committed before it, and those after it count on it.
                const QString id = QStringLiteral("PD%1").arg(j);
                db::unitOfWork(conn, [&] {
                    conn.exec("UPDATE new_stalking SET cg = '' WHERE TRIM(cg) = '*'");
                    conn.insert("new_stalking",
                                {{"stalk_id", id}, {"stalk_date", "2026-02-01"}, {"cg", "*"}});
                    stock::rebuild(conn);
                });
            }
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    expectStoreAsRecount();
}

// ---- a till's change waiting beside a held batch row (PostgreSQL)

// A till's bill of 2 of G1's batch in 主仓库 while another writer holds the
// batch's row: the bill's change waits in store_pending beside it.
class WaitingChange : public BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        if (HasFatalFailure())
            return;
        if (db().engine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite's write transaction holds the whole database, not one row";
        addLine(3, "RK1", "G1", "10", "10");
        save(3, "RK1", "2026-06-01");
        ASSERT_EQ(stock("G1"), 10);
        holder_ = secondConnection("holder");
        held_ = std::make_unique<db::Transaction>(*holder_);
        holder_->select("SELECT store_num FROM store_balance WHERE goods_id = 'G1' "
                        "FOR NO KEY UPDATE");
    }
    // The bill's rows and its change to the balance, in the caller's transaction.
    void sell(db::Db& till) {
        till.insert("new_goods", {{"voucher_id", "L1"},
                                  {"voucher_kind", "24"},
                                  {"goods_id", "G1"},
                                  {"goods_num", "2"},
                                  {"goods_price", "10"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", QStringLiteral("主仓库")}});
        till.insert("tbl_salevoumx", {{"saleid", "K1"}, {"lsid", "L1"}});
        till.insert("tbl_salevou", {{"saleid", "K1"}, {"saledate", "2026-06-02 10:00:00"}});
        stock::applyBill(till, "K1", +1);
    }
    int waiting() { return db().scalar("SELECT COUNT(*) FROM store_pending").toInt(); }
    std::unique_ptr<db::Db> holder_;
    std::unique_ptr<db::Transaction> held_;
};

TEST_F(WaitingChange, VanishesWithTheBillThatRollsBack) {
    {
        db::Transaction bill(db());
        sell(db());
        EXPECT_EQ(waiting(), 1);
        // Left without a commit: the bill rolls back.
    }
    EXPECT_EQ(waiting(), 0);
    held_.reset();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24'").toInt(), 0);
    EXPECT_EQ(stock("G1"), 10);
    expectStockBalanced(db());
}

// A recount of the batch, or of the whole balance, started while the till's
// save is still open waits for it and counts its change once.
class RecountBesideAWaitingChange : public WaitingChange,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(RecountBesideAWaitingChange, CountsItOnce) {
    const bool whole = GetParam();
    auto bill = std::make_unique<db::Transaction>(db());
    sell(db());
    ASSERT_EQ(waiting(), 1);
    held_.reset(); // the other writer is done with the row
    std::atomic<bool> done{false};
    std::string error;
    std::thread recount([&] {
        try {
            db::Db conn("recount", testing_support::testSettings(programDir()), programDir());
            if (!conn.open()) {
                error = conn.lastOpenError().toStdString();
            } else {
                db::unitOfWork(conn, [&] {
                    if (whole)
                        stock::rebuild(conn);
                    else
                        stock::recomputeKey(
                            conn, {"G1", "2026-01-01", "2028-01-01", QStringLiteral("主仓库")});
                });
            }
        } catch (const db::DbError& e) {
            error = e.message().toStdString();
        }
        done = true;
    });
    // The recount waits for the till's save.
    auto watcher = secondConnection("watcher");
    testing_support::waitForALockWait(*watcher, done);
    EXPECT_FALSE(done) << "the recount did not wait for the till";
    bill->commit();
    bill.reset();
    recount.join();
    ASSERT_EQ(error, "");
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(stock("G1"), 8);
    expectStockBalanced(db());
}

INSTANTIATE_TEST_SUITE_P(KeyOrWhole, RecountBesideAWaitingChange, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? std::string("Whole") : std::string("Key");
                         });

} // namespace
