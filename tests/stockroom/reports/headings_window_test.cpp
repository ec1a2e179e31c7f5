// The back store's report windows reached through the main window's menu: the date-range
// report's heading and title, the stock amount report under its right.
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>

#include "common/base/money.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/master/master_env.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "stockroom/reports/Tzhdslfrm.h"
#include "stockroom/reports/stock_amount.h"
#include "stockroom/stocktaking/stocktaking.h"

using namespace testing_support;

namespace {

class ReportHeadings : public MasterTest {};

// The menu item's access key ("[&F]") belongs to the menu: the window shows
// the report's name in its heading and its title bar.
TEST_F(ReportHeadings, TheDateReportShowsItsNameWithoutTheMenusKey) {
    struct Case {
        const char* command;
        const char* name;
    };
    for (const Case& c :
         {Case{"F5", "入库单【日期--货品】明细表"}, Case{"H5", "货品调价单【日期--货品】汇总表"}}) {
        SCOPED_TRACE(c.command);
        run<TQ_dategoods>(c.command, [&](TQ_dategoods& w) {
            const QString name = QString::fromUtf8(c.name);
            EXPECT_EQ(w.Panel1->text(),
                      QStringLiteral("〓〓〓『") + name + QStringLiteral("』〓〓〓"));
            EXPECT_EQ(w.windowTitle(), name);
            w.reject();
        });
    }
}

class StockAmountRight : public MasterTest {
protected:
    bool logInAdmin() const override { return false; }
};

// 库存综合报表 opens for an operator with the right 库存报表 (right 18), not
// for one without it.
TEST_F(StockAmountRight, TheReportOpensUnderItsRight) {
    ASSERT_TRUE(loginOperator("0018", QStringLiteral("库管丙"), QString(18, '0') + "1"));
    messages_.clear();
    run<Tzhdslfrm>("N132", [&](Tzhdslfrm& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("库存金额报表"));
        w.SpeedButton1->click();
        ASSERT_EQ(w.StringGrid1->rowCount(), 1); // no warehouse chosen: the total row
        for (int c = 1; c < w.StringGrid1->columnCount(); ++c)
            EXPECT_EQ(w.StringGrid1->item(0, c)->text(), QStringLiteral("0.00")) << c;
        w.reject();
    });
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(StockAmountRight, WithoutTheRightTheReportStaysShut) {
    ASSERT_TRUE(loginOperator("0019", QStringLiteral("库管丁"), QString(18, '1') + "0"));
    messages_.clear();
    EXPECT_TRUE(Mainfrm->runCommand("N132"));
    EXPECT_EQ(messages_.last(), "对不起，你没有此权限！");
}

class StockAmountTransfers : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_houseware", {{"houseid", "02"}, {"name", QStringLiteral("前台仓库")}});
        for (const QString& id : {QStringLiteral("G1"), QStringLiteral("G2")})
            db().insert("tbl_goods", {{"goods_id", id},
                                      {"goods_code", QString("C" + id)},
                                      {"goods_name", QString("货品" + id)},
                                      {"goods_kind", QStringLiteral("美容")},
                                      {"goods_brand", QStringLiteral("品牌一")},
                                      {"goods_unit", QStringLiteral("瓶")},
                                      {"goods_stand", QStringLiteral("100ml")},
                                      {"goods_price", id == "G1" ? "10" : "4"},
                                      {"goods_sale", "30"},
                                      {"goods_place", QStringLiteral("上海")}});
    }
    // A receipt into 主仓库 saved as the entry window saves it.
    void receive(const QString& number, const QList<std::pair<QString, QString>>& lines) {
        for (const auto& [goods, num] : lines) {
            Tgoods g;
            g.voucher_id = number;
            g.voucher_kind = "3";
            g.goods_id = goods;
            g.goods_name = "货品" + goods;
            g.goods_num = num;
            g.goods_price = goods == "G1" ? "10" : "4";
            g.goods_date = QDate(2026, 1, 1);
            g.goods_yxdate = QDate(2028, 1, 1);
            g.warehouse = QStringLiteral("主仓库");
            ASSERT_EQ(g.save(db()), "1") << g.lastError().toStdString();
        }
        stockroom::DocumentHeader h{3, number, {}, QStringLiteral("管理员")};
        for (const stockroom::HeaderField& f : stockroom::documentKind(3)->fields)
            h.values.insert(f.column, f.value == stockroom::Value::Date    ? QVariant(today())
                                      : f.value == stockroom::Value::Money ? QVariant("1")
                                                                           : QVariant("甲"));
        const stockroom::SaveOutcome out = stockroom::saveDocument(db(), h);
        ASSERT_TRUE(out.saved) << out.error.toStdString();
    }
    QDate today() const { return QDate(2026, 6, 15); }
    static std::string text(const QMap<QString, Money>& m) {
        QStringList out;
        for (auto it = m.begin(); it != m.end(); ++it)
            out << it.key() + ' ' + it.value().toString(2);
        return out.join(", ").toStdString();
    }
    // Each goods' closing quantity in the report as the window shows it.
    static std::string closing(Tzhdslfrm& w) {
        QMap<QString, Money> out;
        for (int r = 0; r + 1 < w.StringGrid1->rowCount(); ++r)
            out[w.StringGrid1->item(r, 0)->text()] +=
                Money::fromString(w.StringGrid1->item(r, stockroom::kClosingColumn)->text());
        return text(out);
    }
    // A receipt from a partner of a long name, then each date-range report by
    // partner over it, 统计 pressed once: check(w) on the window as it shows it.
    void eachPartnerReport(const std::function<void(TQ_dategoods&)>& check) {
        receive("RK1", {{"G1", "2"}});
        db().exec("UPDATE new_instore SET instore_gustomer = :p WHERE instore_id = 'RK1'",
                  {{"p", QStringLiteral("北京欧莱化妆品有限公司华北销售分公司")}});
        for (const char* command : {"G3", "G5", "H1", "H3"}) {
            SCOPED_TRACE(command);
            run<TQ_dategoods>(command, [&](TQ_dategoods& w) {
                w.DateTimePicker1->setDate(today().addDays(-1));
                w.DateTimePicker2->setDate(today());
                w.SpeedButton1->click();
                check(w);
                w.reject();
            });
        }
    }
    // Each goods' stock in the warehouse, as the stock browse lists it.
    std::string stockOf(const QString& warehouse) {
        QMap<QString, Money> out;
        for (const QVariantMap& r :
             db().select("SELECT store_id, SUM(store_num) AS n FROM store WHERE store_warehouse "
                         "= :w GROUP BY store_id",
                         {{"w", warehouse}}))
            out[r.value("store_id").toString()] = Money::fromVariant(r.value("n"));
        return text(out);
    }
};

// The date-range reports by partner show the partner's whole name, and every
// other column whole: each as wide as its widest text.
TEST_F(StockAmountTransfers, PartnerReportsShowEachColumnWhole) {
    eachPartnerReport([](TQ_dategoods& w) {
        ASSERT_GE(w.qdategoods->rowCount(), 1);
        const QHeaderView* h = w.DBGrid1->horizontalHeader();
        for (int c = 0; c < w.qdategoods->columnCount(); ++c)
            EXPECT_GE(h->sectionSize(c),
                      static_cast<const QAbstractItemView*>(w.DBGrid1)->sizeHintForColumn(c))
                << w.qdategoods->headerData(c, Qt::Horizontal).toString().toStdString();
    });
}

// After 统计 the user may narrow or widen any column of these reports and it
// stays so; the next 统计 fits each column to its contents again.
TEST_F(StockAmountTransfers, PartnerReportsLeaveTheColumnsToTheUserUntilTheNextCount) {
    eachPartnerReport([](TQ_dategoods& w) {
        QApplication::processEvents();
        QHeaderView* h = w.DBGrid1->horizontalHeader();
        ASSERT_GE(h->count(), 2);
        for (int c = 0; c < h->count(); ++c)
            EXPECT_EQ(h->sectionResizeMode(c), QHeaderView::Interactive) << c;
        const int first = h->sectionSize(0);
        const int second = h->sectionSize(1);
        h->resizeSection(0, first / 2);
        h->resizeSection(1, second + 40);
        QApplication::processEvents();
        EXPECT_EQ(h->sectionSize(0), first / 2);
        EXPECT_EQ(h->sectionSize(1), second + 40);
        w.SpeedButton1->click();
        EXPECT_EQ(h->sectionSize(0), first);
        EXPECT_EQ(h->sectionSize(1), second);
    });
}

// Goods received into 主仓库, counted, then moved on to 前台仓库, the warehouse
// the front desk sells from: from the base to today each warehouse's report
// shows the transfer in its own columns and closes at its stock.
TEST_F(StockAmountTransfers, EachWarehouseClosesAtItsStock) {
    receive("RK1", {{"G1", "10"}, {"G2", "6"}});
    const QString count = stockroom::startStocktaking(db(), today());
    ASSERT_FALSE(count.isEmpty());
    const stockroom::CountResult counted = stockroom::computeStocktaking(db(), count);
    ASSERT_TRUE(counted.done);
    stockroom::saveStocktaking(db(), count, today(), "", "", QStringLiteral("管理员"),
                               counted.amount);
    ASSERT_TRUE(stockroom::adoptStocktaking(db(), count));
    for (const QVariantMap& row : stockroom::transferStock(db(), QStringLiteral("主仓库"), "", ""))
        ASSERT_TRUE(stockroom::addTransferLine(db(), "DB1", row,
                                               row.value("store_id") == "G1" ? "3" : "2",
                                               QStringLiteral("前台仓库"), QStringLiteral("主仓库"))
                        .added);
    ASSERT_TRUE(
        stockroom::saveTransfer(db(), {"DB1", QStringLiteral("前台仓库"), QStringLiteral("主仓库"),
                                       "", QStringLiteral("张三"), QStringLiteral("李四"),
                                       QStringLiteral("管理员"), today()})
            .saved);
    receive("RK2", {{"G1", "2"}});
    ASSERT_EQ(stockOf(QStringLiteral("主仓库")), "G1 9.00, G2 4.00");
    ASSERT_EQ(stockOf(QStringLiteral("前台仓库")), "G1 3.00, G2 2.00");
    run<Tzhdslfrm>("N132", [&](Tzhdslfrm& w) {
        for (const QString& warehouse : {QStringLiteral("主仓库"), QStringLiteral("前台仓库")}) {
            SCOPED_TRACE(warehouse.toStdString());
            w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(warehouse));
            ASSERT_EQ(w.ComboBox1->currentText(), warehouse);
            w.SpeedButton1->click();
            EXPECT_EQ(closing(w), stockOf(warehouse));
            // G1's row: 3 out of 主仓库 into 前台仓库 at the purchase price 10.
            const int in = warehouse == QStringLiteral("主仓库") ? 0 : 3;
            ASSERT_GE(w.StringGrid1->rowCount(), 2);
            ASSERT_EQ(w.StringGrid1->item(0, 0)->text(), "G1");
            EXPECT_EQ(w.StringGrid1->item(0, stockroom::kTransferInColumn)->text(),
                      Money::fromUnits(in * 10000).toString(2));
            EXPECT_EQ(w.StringGrid1->item(0, stockroom::kTransferInColumn + 1)->text(),
                      Money::fromUnits(in * 100000).toString(2));
            EXPECT_EQ(w.StringGrid1->item(0, stockroom::kTransferInColumn + 2)->text(),
                      Money::fromUnits((3 - in) * 10000).toString(2));
            EXPECT_EQ(w.StringGrid1->item(0, stockroom::kTransferInColumn + 3)->text(),
                      Money::fromUnits((3 - in) * 100000).toString(2));
        }
        w.reject();
    });
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

} // namespace
