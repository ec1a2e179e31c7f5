// Tests of the stock amount report: the base, each movement the report lists, exact price matching,
// dropped and left-out lines, totals, agreement with the stock view.
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/stock_amount.h"
#include "support/core/stock_check.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

const QString kMain = QStringLiteral("主仓库");

class StockAmount : public DocumentsTest {
protected:
    // A base on 2026-02-01 with 10 of G1 at 10; receipts of G1 at 10 (before
    // the base) and at 12.3; one line of each movement the report lists.
    void fill(bool strays) {
        addGoods("G1", "精油", "10", "25");
        db().insert("new_stalking",
                    {{"stalk_id", "P1"}, {"stalk_date", "2026-02-01"}, {"cg", "*"}});
        db().insert("new_stalk", {{"stalk_id", "P1"},
                                  {"stalk_gid", "G1"},
                                  {"stalk_num2", "10"},
                                  {"stalk_price", "10"},
                                  {"stalk_date", "2026-01-01"},
                                  {"stalk_yxdate", "2028-01-01"},
                                  {"stalk_warehouse", kMain}});
        doc(3, "RK0", "2026-01-10", {{"G1", "5", "10", "", ""}});
        doc(3, "RK1", "2026-02-05", {{"G1", "10", "12.3", "", ""}});
        doc(5, "W1", "2026-02-10", {{"G1", "2", "12.3000", "20", ""}});
        doc(6, "R1", "2026-02-11", {{"G1", "1", "12.3", "20", ""}});
        db().exec("UPDATE new_preject SET wholesale_id = 'W1' WHERE preject_id = 'R1'");
        doc(5, "W1新", "2026-02-11", {{"G1", "1", "12.3", "20", ""}}); // the re-issue
        doc(7, "DM1", "2026-02-12", {{"G1", "1", "10", "10", ""}});
        doc(8, "YS1", "2026-02-12", {{"G1", "1", "10", "", "10"}});
        doc(9, "YR1", "2026-02-13", {{"G1", "1", "10", "", "10"}});
        doc(12, "GT1", "2026-02-13", {{"G1", "1", "10", "", ""}});
        doc(14, "GV1", "2026-02-14", {{"G1", "1", "10", "", ""}});
        doc(4, "SR1", "2026-02-14", {{"G1", "1", "12.3", "12.3", ""}});
        sell("L1", "2026-02-15 10:00:00");
        sell("L2", {}); // a bill not yet saved
        if (strays) {
            doc(5, "W2", "2026-02-16", {{"G1", "1", "99", "120", ""}}); // a row of its own
            doc(10, "DB1", "2026-02-16", {{"G1", "5", "10", "", ""}});  // in from 二仓
            doc(12, "GT2", "2026-03-02", {{"G1", "1", "10", "", ""}});  // after the end
        }
    }
    struct Line {
        const char *goods, *num, *price, *share, *sale;
    };
    void doc(int kind, const QString& id, const QString& date, std::initializer_list<Line> lines) {
        for (const Line& l : lines) {
            addLine(kind, id, l.goods, l.num, l.price, kMain, "2026-01-01", l.share);
            if (*l.sale)
                db().exec("UPDATE new_goods SET goods_sale = :s WHERE voucher_id = :id",
                          {{"s", l.sale}, {"id", id}});
        }
        if (kind == 14)
            db().insert("new_give", {{"give_id", id}, {"goods_date", date}});
        else
            addHeader(kind, id, date, QStringLiteral("二仓"));
    }
    void sell(const QString& lsid, const QString& saledate) {
        addLine(24, lsid, "G1", "1", "10");
        db().exec("UPDATE new_goods SET goods_sale = 25 WHERE voucher_id = :id", {{"id", lsid}});
        db().insert("tbl_salevoumx", {{"lsid", lsid}, {"saleid", QString("kd" + lsid)}});
        if (!saledate.isEmpty())
            db().insert("tbl_salevou", {{"saleid", QString("kd" + lsid)}, {"saledate", saledate}});
        testing_support::rebuildStock(db());
    }
    QList<QStringList> report(const QString& w = kMain, QDate to = QDate(2026, 2, 28)) {
        return stockAmountReport(db(), w, stockAmountPeriodStart(db(), QDate(2026, 6, 1)), to);
    }
};

TEST_F(StockAmount, EachMovementInItsColumns) {
    fill(true);
    const QList<QStringList> r = report();
    ASSERT_EQ(r.size(), 4); // G1 at 10, at 12.3, at 99 (no line brought it in), the total row
    const int in = kTransferInColumn, closing = kClosingColumn;
    for (const QStringList& row : r)
        ASSERT_EQ(row.size(), kStockAmountColumns);
    EXPECT_EQ(r[0].mid(0, 6), QStringList({"G1", "货品G1", "", "", "", "10"}));
    EXPECT_EQ(r[1][5], "12.3");
    struct Cell {
        int row, col;
        const char* text;
    };
    const Cell cells[] = {
        // at 10: the base, damage, pre-sale, the saved bill, requisition, gift, pre-sale return,
        // the transfer in
        {0, 6, "10.00"},
        {0, 7, "100.00"},
        {0, 8, "0.00"},
        {0, 13, "1.00"},
        {0, 14, "10.00"},
        {0, 15, "1.00"},
        {0, 16, "10.00"},
        {0, 17, "1.00"},
        {0, 18, "25.00"},
        {0, 19, "15.00"},
        {0, 20, "1.00"},
        {0, 21, "10.00"},
        {0, 22, "1.00"},
        {0, 23, "10.00"},
        {0, 24, "65.00"},
        {0, 27, "1.00"},
        {0, 28, "10.00"},
        {0, 31, "10.00"},
        {0, in, "5.00"},
        {0, in + 1, "50.00"},
        {0, in + 2, "0.00"},
        {0, in + 3, "0.00"},
        {0, closing, "11.00"},
        {0, closing + 1, "110.00"},
        {0, 10, "0.00"},
        // at 12.3 (matched against 12.3000): receipt, wholesale, its return, supplier return
        {1, 6, "0.00"},
        {1, 8, "10.00"},
        {1, 9, "123.00"},
        {1, 10, "2.00"},
        {1, 11, "40.00"},
        {1, 12, "15.40"},
        {1, 24, "40.00"},
        {1, 25, "1.00"},
        {1, 26, "20.00"},
        {1, 29, "1.00"},
        {1, 30, "12.30"},
        {1, 31, "32.30"},
        {1, in, "0.00"},
        {1, closing, "8.00"},
        {1, closing + 1, "98.40"},
        // at 99: the wholesale no receipt had the price of, in a row named as its line
        {2, 0, "G1"},
        {2, 1, "货品G1"},
        {2, 5, "99"},
        {2, 10, "1.00"},
        {2, 11, "120.00"},
        {2, 12, "21.00"},
        {2, closing, "-1.00"},
        {2, closing + 1, "-99.00"},
        // the total row: amounts as money, quantities not totalled
        {3, 0, "合计"},
        {3, 1, "0.00"},
        {3, 5, "0.00"},
        {3, 6, "0.00"},
        {3, 7, "100.00"},
        {3, 9, "123.00"},
        {3, 12, "36.40"},
        {3, 24, "225.00"},
        {3, 31, "42.30"},
        {3, in, "0.00"},
        {3, in + 1, "50.00"},
        {3, in + 3, "0.00"},
        {3, closing, "0.00"},
        {3, closing + 1, "109.40"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(r[c.row][c.col], QString::fromUtf8(c.text))
            << "row " << c.row << " col " << c.col;
}

TEST_F(StockAmount, ClosingAgreesWithTheStockView) {
    fill(false);
    const QList<QStringList> r = report(kMain, QDate(2026, 12, 31));
    double closing = 0;
    for (int i = 0; i + 1 < r.size(); ++i)
        closing += r[i][kClosingColumn].toDouble();
    EXPECT_DOUBLE_EQ(closing, stock("G1"));
}

// Goods handed to members at the club are front-desk retail at the sale
// price; a transfer moves goods out of one warehouse into the other, and each
// closes at its stock.
TEST_F(StockAmount, ClubGoodsAreRetailAndTransfersMoveBetweenWarehouses) {
    fill(false);
    for (const char* date : {"2026-02-20", "2026-03-05"}) {
        db().insert("tbl_consume", {{"goods_id", "G1"}, {"saledate", date}});
        const QString id = QString::number(db().lastInsertId("tbl_consume", "id"));
        addLine(25, id, "G1", "1", "10");
        db().exec("UPDATE new_goods SET goods_sale = 30 WHERE voucher_kind = '25' AND voucher_id "
                  "= :id",
                  {{"id", id}});
    }
    addGoods("G2", "面膜", "4", "9");
    doc(3, "RK2", "2026-02-05", {{"G2", "6", "4", "", ""}});
    addLine(10, "DB1", "G2", "2", "4", QStringLiteral("二仓"));
    db().insert("new_allcate", {{"allcate_id", "DB1"},
                                {"allcate_date", "2026-02-06"},
                                {"allcate_instr", QStringLiteral("二仓")},
                                {"allcate_outstr", kMain}});
    testing_support::rebuildStock(db());
    const QList<QStringList> feb = report();
    ASSERT_EQ(feb.size(), 4);       // G1 at 10 and 12.3, G2, the total row
    EXPECT_EQ(feb[0][17], "2.00");  // the bill and the club's February line
    EXPECT_EQ(feb[0][18], "55.00"); // 25 + 30
    EXPECT_EQ(feb[0][19], "35.00"); // 15 + 20
    const QList<QStringList> r = report(kMain, QDate(2026, 12, 31));
    double g1 = 0;
    for (int i = 0; i + 1 < r.size(); ++i)
        if (r[i][0] == "G1")
            g1 += r[i][kClosingColumn].toDouble();
    EXPECT_DOUBLE_EQ(g1, stock("G1"));
    ASSERT_EQ(r[2][0], "G2");
    EXPECT_EQ(r[2].mid(kTransferInColumn, 6),
              QStringList({"0.00", "0.00", "2.00", "8.00", "4.00", "16.00"}));
    EXPECT_DOUBLE_EQ(stock("G2"), 4);
    // 二仓 has its row from the transfer in.
    const QList<QStringList> second = report(QStringLiteral("二仓"), QDate(2026, 12, 31));
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].mid(0, 6), QStringList({"G2", "货品G2", "", "", "", "4"}));
    EXPECT_EQ(second[0].mid(kTransferInColumn, 6),
              QStringList({"2.00", "8.00", "0.00", "0.00", "2.00", "8.00"}));
    EXPECT_DOUBLE_EQ(stock("G2", QStringLiteral("二仓")), 2);
    EXPECT_EQ(second[1][kTransferInColumn + 1], "8.00");
    EXPECT_EQ(second[1][kClosingColumn + 1], "8.00");
}

// The base's lines give a row to a goods and price that no receipt, transfer
// or opening line brought into the warehouse, so that its counted stock
// shows; a base line of a goods and price with a row adds none.
TEST_F(StockAmount, ACountedGoodsThatNoLineBroughtInHasItsRow) {
    addGoods("G1", "精油", "10", "25");
    addGoods("G2", "面膜", "4", "9");
    db().insert("new_stalking", {{"stalk_id", "P1"}, {"stalk_date", "2026-02-01"}, {"cg", "*"}});
    for (const auto& [goods, num, price] :
         {std::tuple{"G1", "10", "10"}, std::tuple{"G2", "3", "4"}})
        db().insert("new_stalk", {{"stalk_id", "P1"},
                                  {"stalk_gid", QString(goods)},
                                  {"stalk_name", QString("货品" + QString(goods))},
                                  {"stalk_num2", QString(num)},
                                  {"stalk_price", QString(price)},
                                  {"stalk_date", "2026-01-01"},
                                  {"stalk_yxdate", "2028-01-01"},
                                  {"stalk_warehouse", kMain}});
    doc(3, "RK1", "2026-02-05", {{"G1", "5", "10", "", ""}});
    const QList<QStringList> r = report(kMain, QDate(2026, 2, 28));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].mid(0, 6), QStringList({"G1", "货品G1", "", "", "", "10"}));
    EXPECT_EQ(r[0][kClosingColumn], "15.00");
    EXPECT_EQ(r[1].mid(0, 6), QStringList({"G2", "货品G2", "", "", "", "4"}));
    EXPECT_EQ(r[1][6], "3.00");
    EXPECT_EQ(r[1][kClosingColumn], "3.00");
    EXPECT_EQ(r[1][kClosingColumn + 1], "12.00");
    EXPECT_DOUBLE_EQ(stock("G1"), 15);
    EXPECT_DOUBLE_EQ(stock("G2"), 3);
}

TEST_F(StockAmount, ABillAtAnyTimeOfTheEndDayCounts) {
    addGoods("G1", "精油", "10", "25");
    doc(3, "RK1", "2026-06-01", {{"G1", "4", "10", "", ""}});
    sell("L1", "2026-06-30 23:59:59");
    sell("L2", "2026-07-01 00:00:00");
    const QList<QStringList> r = report(kMain, QDate(2026, 6, 30));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][17], "1.00");
}

// Lines picked in a receipt's or a transfer's window that was never saved
// move no stock, and give the report no row: a goods they alone bring in, and
// a price no saved line has.
TEST_F(StockAmount, LinesNoSavedDocumentCarriesGiveNoRow) {
    fill(false);
    addGoods("G2", "面膜", "4", "9");
    addLine(3, "RK9", "G2", "5", "4");
    addLine(3, "RK9", "G1", "1", "11");
    addLine(10, "DB9", "G2", "2", "4");
    const QList<QStringList> r = report();
    QStringList rows;
    for (const QStringList& row : r)
        rows << row[0] + ' ' + row[5];
    EXPECT_EQ(rows, QStringList({"G1 10", "G1 12.3", "合计 0.00"}));
}

// Without a base the period starts today, and its opening stock is what
// stood before: the opening lines and every movement before today, so that
// it closes at the stock as well.
TEST_F(StockAmount, WithoutABaseTheReportStartsTodayFromTheStockBefore) {
    addGoods("G1", "精油", "10", "25");
    EXPECT_EQ(stockAmountPeriodStart(db(), QDate(2026, 6, 1)), QDate(2026, 6, 1));
    addLine(0, "期初", "G1", "2", "10");
    db().exec("UPDATE new_goods SET voucher_kind = NULL WHERE voucher_id = '期初'");
    doc(3, "RK1", "2026-05-31", {{"G1", "4", "10", "", ""}});
    doc(7, "BS1", "2026-05-20", {{"G1", "1", "10", "10", ""}});
    doc(12, "GT1", "2026-06-01", {{"G1", "1", "10", "", ""}}); // on the start date
    testing_support::rebuildStock(db());
    const QList<QStringList> r = report(kMain, QDate(2026, 6, 30));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][6], "5.00"); // 2 opening, 4 in, 1 reported before today
    EXPECT_EQ(r[0][7], "50.00");
    EXPECT_EQ(r[0][8], "0.00");
    EXPECT_EQ(r[0][13], "0.00");
    EXPECT_EQ(r[0][20], "1.00");
    EXPECT_EQ(r[0][kClosingColumn], "4.00");
    EXPECT_DOUBLE_EQ(stock("G1"), 4);
}

// Another workstation saves a receipt while the report reads its movements: the report shows
// none of it, the next report the whole of it.
TEST_F(StockAmount, ReadsEveryMovementAtOneMoment) {
    fill(false);
    const QDate base(2026, 2, 1), to(2026, 2, 28);
    const QList<QStringList> before = stockAmountReport(db(), kMain, base, to);
    const auto other = secondConnection();
    bool saved = false;
    db().beforeStatement(2, [&] {
        Tgoods g;
        g.voucher_id = QStringLiteral("RK2");
        g.voucher_kind = counterKind(3);
        g.goods_id = QStringLiteral("G1");
        g.goods_name = QStringLiteral("货品G1");
        g.goods_num = QStringLiteral("4");
        g.goods_price = QStringLiteral("12.3");
        g.goods_date = QDate(2026, 1, 1);
        g.goods_yxdate = QDate(2028, 1, 1);
        g.warehouse = kMain;
        const DocumentKind& k = *documentKind(3);
        db::unitOfWork(*other, [&] {
            ASSERT_EQ(g.save(*other), "1") << g.lastError().toStdString();
            other->insert(k.table, {{k.idColumn, QStringLiteral("RK2")},
                                    {k.idColumn.left(k.idColumn.size() - 3) + "_date",
                                     QStringLiteral("2026-02-06")}});
        });
        saved = true;
    });
    const QList<QStringList> during = stockAmountReport(db(), kMain, base, to);
    db().beforeStatement(0, {});
    // Written straight into the tables: the balance is made again.
    testing_support::rebuildStock(db());
    EXPECT_TRUE(saved);
    EXPECT_EQ(during, before);
    EXPECT_NE(stockAmountReport(db(), kMain, base, to), before);
}

TEST_F(StockAmount, AnEmptyWarehouseTextGivesTheTotalRowAlone) {
    fill(true);
    const QList<QStringList> r = report(QStringLiteral("  "));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0], "合计");
    EXPECT_EQ(r[0][1], "0.00");
    // Every cell reads as money, the totals too.
    EXPECT_EQ(r[0].mid(1), QStringList(kStockAmountColumns - 1, "0.00"));
}

// A count adopted at close of business, as the stocktaking saves it: its
// snapshot's mark tells the movements it holds from those saved after it,
// whatever their date, and the report counts each once. A damage report saved
// before the count and approved after it (dated anew, its save kept) is in
// the count.
TEST_F(StockAmount, ACountHoldsWhatWasSavedBeforeItsSnapshotWhateverTheDate) {
    addGoods("G1", "精油", "10", "25");
    const auto save = [&](const QString& kind, const QString& id, const QString& num,
                          const QString& date) {
        db::unitOfWork(db(), [&] {
            db().insert("new_goods", {{"voucher_id", id},
                                      {"voucher_kind", kind},
                                      {"goods_id", "G1"},
                                      {"goods_name", "货品G1"},
                                      {"goods_num", num},
                                      {"goods_price", "10"},
                                      {"goods_share", "10"},
                                      {"goods_date", "2026-01-01"},
                                      {"goods_yxdate", "2028-01-01"},
                                      {"warehouse", kMain}});
            if (kind == "3")
                db().insert("new_instore", {{"instore_id", id}, {"instore_date", date}});
            else
                db().insert("new_damage",
                            {{"damage_id", id}, {"damage_date", date}, {"damage_yon", "否"}});
            stock::applyDocument(db(), kind, id, +1);
        });
    };
    save("3", "RK1", "10", "2026-03-01"); // that morning: in the count
    save("3", "RK3", "2", "2026-03-05");  // dated ahead: in the count too
    save("7", "BS1", "1", "2026-03-01");  // reported that morning
    db::unitOfWork(db(), [&] {
        const qint64 mark = stock::markSnapshot(db(), "PD1");
        db().insert("new_stalk", {{"stalk_id", "PD1"},
                                  {"stalk_gid", "G1"},
                                  {"stalk_num1", "11"},
                                  {"stalk_num2", "9"},
                                  {"stalk_price", "10"},
                                  {"stalk_date", "2026-01-01"},
                                  {"stalk_yxdate", "2028-01-01"},
                                  {"stalk_warehouse", kMain},
                                  {"stalk_mark", mark}});
        db().insert(
            "new_stalking",
            {{"stalk_id", "PD1"}, {"stalk_date", "2026-03-01"}, {"cg", "*"}, {"stalk_mark", mark}});
        stock::rebuild(db());
    });
    save("3", "RK2", "4", "2026-03-01"); // that evening: after the count
    // The report approved on 2026-03-02, as the approval re-dates it.
    db::unitOfWork(db(), [&] {
        stock::applyDocument(db(), "7", "BS1", -1);
        db().exec("UPDATE new_damage SET damage_date = '2026-03-02', damage_yon = '是' WHERE "
                  "damage_id = 'BS1'");
        stock::applyDocument(db(), "7", "BS1", +1, stock::Saved::Before);
    });
    ASSERT_EQ(stockAmountPeriodStart(db(), QDate(2026, 6, 1)), QDate(2026, 3, 1));
    const QList<QStringList> r = report(kMain, QDate(2026, 3, 31));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][6], "9.00");  // the count
    EXPECT_EQ(r[0][8], "4.00");  // the evening's receipt alone
    EXPECT_EQ(r[0][13], "0.00"); // the report is in the count
    EXPECT_EQ(r[0][9], "40.00");
    EXPECT_EQ(r[0][kClosingColumn], "13.00");
    EXPECT_EQ(r[0][kClosingColumn + 1], "130.00");
    EXPECT_DOUBLE_EQ(stock("G1"), 13);
    EXPECT_EQ(r[1][9], "40.00");
    EXPECT_EQ(r[1][kClosingColumn + 1], "130.00");
}

// A count adopted on its day with 10 of G1 in 主仓库, and documents saved
// through the kept-balance routine after it, each on the day the clock
// shows, as the windows save them.
class CountedStockAmount : public StockAmount {
protected:
    static constexpr int kBase = 0; // days from the count's day
    const QDate base_{2026, 3, 1};
    void SetUp() override {
        StockAmount::SetUp();
        if (HasFatalFailure())
            return;
        clock_.setNow(QDateTime(base_, QTime(9, 0)));
        addGoods("G1", "精油", "10", "25");
        saved(3, "RK0", "2026-02-20", "10", "10");
        db::unitOfWork(db(), [&] {
            const qint64 mark = stock::markSnapshot(db(), "PD1");
            db().insert("new_stalk", {{"stalk_id", "PD1"},
                                      {"stalk_gid", "G1"},
                                      {"stalk_name", "货品G1"},
                                      {"stalk_num1", "10"},
                                      {"stalk_num2", "10"},
                                      {"stalk_price", "10"},
                                      {"stalk_date", "2026-01-01"},
                                      {"stalk_yxdate", "2028-01-01"},
                                      {"stalk_warehouse", kMain},
                                      {"stalk_mark", mark}});
            db().insert("new_stalking", {{"stalk_id", "PD1"},
                                         {"stalk_date", "2026-03-01"},
                                         {"cg", "*"},
                                         {"stalk_mark", mark}});
            stock::rebuild(db());
        });
    }
    // A document of one line of G1 saved now: a receipt (3), a pre-sale
    // return (9), or a front-desk goods line (24) under a saved bill; dated
    // `date` (none when empty), at `price` (none when empty).
    void saved(int kind, const QString& id, const QString& date, const QString& num,
               const QString& price) {
        const QVariant day = date.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : date;
        db::unitOfWork(db(), [&] {
            db().insert("new_goods",
                        {{"voucher_id", kind == 24 ? QString("L" + id) : id},
                         {"voucher_kind", QString::number(kind)},
                         {"goods_id", "G1"},
                         {"goods_name", "货品G1"},
                         {"goods_num", num},
                         {"goods_price",
                          price.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : price},
                         {"goods_date", "2026-01-01"},
                         {"goods_yxdate", "2028-01-01"},
                         {"warehouse", kMain}});
            if (kind == 24) {
                db().insert("tbl_salevoumx", {{"saleid", id}, {"lsid", QString("L" + id)}});
                db().insert("tbl_salevou", {{"saleid", id}, {"saledate", day}});
                stock::applyBill(db(), id, +1);
                return;
            }
            const DocumentKind& k = *documentKind(kind);
            const QString dateColumn = k.idColumn.left(k.idColumn.size() - 3) + "_date";
            db().insert(k.table, {{k.idColumn, id}, {dateColumn, day}});
            stock::applyDocument(db(), QString::number(kind), id, +1);
        });
    }
    QString closing(const QDate& to) {
        Money sum;
        const QList<QStringList> r = stockAmountReport(db(), kMain, base_, to);
        for (int i = 0; i + 1 < r.size(); ++i)
            sum += Money::fromString(r[i][kClosingColumn]);
        return sum.toString(0);
    }
};

// For a period from the base to today every movement the stock counts is in
// the report once: whatever its date, and whatever its price.
struct ClosingCase {
    const char* name;
    int kind;
    const char* date;
    const char* num;
    const char* price;
    const char* stock; // G1 in 主仓库, and the report's closing to today
};

void PrintTo(const ClosingCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportCloses : public CountedStockAmount,
                     public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ReportCloses, AtTheStockFromTheBaseToToday) {
    const ClosingCase c = GetParam();
    saved(c.kind, "M1", c.date, c.num, c.price);
    EXPECT_EQ(QString::number(stock("G1")), c.stock);
    EXPECT_EQ(closing(base_), c.stock);
}

INSTANTIATE_TEST_SUITE_P(
    Movements, ReportCloses,
    ::testing::Values(
        // goods a course visit used, written without a cost price
        ClosingCase{"AGoodsLineWithoutAPrice", 24, "2026-03-01", "1", "", "9"},
        ClosingCase{"AReceiptNotDated", 3, "", "5", "10", "15"},
        ClosingCase{"AReceiptDatedAhead", 3, "2026-03-04", "9", "10", "19"},
        ClosingCase{"AReceiptDatedBeforeTheBase", 3, "2026-02-27", "4", "10", "14"},
        // the cost price fixed in the catalogue since
        ClosingCase{"APresaleReturnAtANewCostPrice", 9, "2026-03-01", "1", "12", "11"},
        ClosingCase{"ABillNotDated", 24, "", "2", "10", "8"}),
    [](const auto& info) { return std::string(info.param.name); });

// A document saved without a date, or dated ahead, stands on the day it was
// saved: a period that ended before does not change, and each later one
// holds it once.
TEST_F(CountedStockAmount, APeriodThatEndedKeepsItsFigures) {
    clock_.setNow(QDateTime(base_.addDays(2), QTime(9, 0)));
    saved(3, "M1", "", "5", "10");
    saved(3, "M2", "2026-03-10", "2", "10");
    EXPECT_EQ(closing(base_.addDays(1)), "10");
    EXPECT_EQ(closing(base_.addDays(2)), "17");
    EXPECT_EQ(closing(base_.addDays(12)), "17");
    const QList<QStringList> r = stockAmountReport(db(), kMain, base_, base_.addDays(12));
    EXPECT_EQ(r[0][8], "7.00");
}

TEST(StockAmountColumns, ThirtyEightWithTheirHeaders) {
    const auto& c = stockAmountColumns();
    ASSERT_EQ(c.size(), kStockAmountColumns);
    EXPECT_EQ(c[11].subGroup, "批    发");
    EXPECT_EQ(c[11].caption, "批发金额");
    EXPECT_EQ(c[24].caption, "合   计");
    EXPECT_EQ(c[30].group, "其    它    异    动");
    const char* transfers[] = {"调入数量", "调入金额", "调出数量", "调出金额"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[kTransferInColumn + i].group, "库存调拨");
        EXPECT_EQ(c[kTransferInColumn + i].subGroup, "");
        EXPECT_EQ(c[kTransferInColumn + i].caption, QString::fromUtf8(transfers[i]));
        EXPECT_EQ(c[kTransferInColumn + i].width, 58);
    }
    EXPECT_EQ(c[kClosingColumn].group, "期末库存");
    EXPECT_EQ(c[kClosingColumn].caption, "数量");
    EXPECT_EQ(c[kClosingColumn + 1].width, 64);
}

} // namespace
