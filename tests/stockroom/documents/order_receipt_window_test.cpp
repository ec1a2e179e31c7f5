// 采购入库 after the lines copied from an order were dropped: the receipt number kept for the
// workstation no longer names the order, so loose lines entered under it later never receive it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/db/unit_of_work.h"
#include "stockroom/app/startup_ui.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/master/master_env.h"

using namespace testing_support;

namespace {

// An approved order CG1 of 供应商甲 for two goods, not received; a third goods
// in the catalogue for a loose receipt.
class OrderReceipt : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const QString& id : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")})
            db().insert("tbl_goods", {{"goods_id", id},
                                      {"goods_code", QString("C" + id)},
                                      {"goods_name", QString("货品" + id)},
                                      {"goods_kind", QStringLiteral("美容")},
                                      {"goods_unit", QStringLiteral("瓶")},
                                      {"goods_price", "100"},
                                      {"goods_sale", "158"}});
        db::unitOfWork(db(), [&] {
            db().insert("new_purchase", {{"purchase_id", "CG1"},
                                         {"purchase_gustomer", QStringLiteral("供应商甲")},
                                         {"purchase_date", "2026-03-01"},
                                         {"purchase_yon", QStringLiteral("是")}});
            for (const QString& goods : {QStringLiteral("G1"), QStringLiteral("G2")})
                db().insert("new_goods", {{"voucher_id", "CG1"},
                                          {"voucher_kind", "1"},
                                          {"goods_id", goods},
                                          {"goods_name", QString(QStringLiteral("货品") + goods)},
                                          {"goods_num", "6"},
                                          {"goods_price", "100"},
                                          {"goods_yxdate", "2028-01-01"},
                                          {"warehouse", QStringLiteral("主仓库")}});
        });
        restart();
    }
    // The program ends (closed, killed) and starts again on this workstation.
    void restart() {
        stockroom::destroyStartObjects();
        writeIni("conn.ini", QStringLiteral("Workstation ID=WS1\r\n"));
        stockroom::resetTerminate();
        ASSERT_TRUE(stockroom::createStartObjects(true));
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    // 采购单号 typed and its lines copied by "...".
    static void copyOrder(TFrmvou& w, const QString& order) {
        setBox(w, "t_cin_cgid", order);
        w.findChild<QPushButton*>("ttt")->click();
    }
    // Escape with lines in the window, 确定 to the question: the lines are dropped.
    void escapeDroppingLines(TFrmvou& w) {
        messages_.answers = {ui::Answer::Ok};
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    // 零散入库's loose line of G3, picked from the catalogue; returns the receipt's number.
    QString looseLine(TFrmvou& w) {
        setBox(w, "t_ins_gustomer", QStringLiteral("供应商乙"));
        w.findChild<QPushButton*>("B_add")->click();
        TFrmStoreInf* p = w.picker();
        auto* grid = p->findChild<QTableView*>("DBGrid1");
        for (int r = 0; r < p->rows().size(); ++r)
            if (p->rows()[r].value("goods_id").toString() == "G3") {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                p->DBGrid1DblClick();
            }
        p->close();
        EXPECT_EQ(w.lines().size(), 1);
        setQuantity(w, "入库数量", 0, "5");
        setQuantity(w, "有效期至", 0, "2028-01-01");
        return w.findChild<QLabel*>("T_ins_id")->text();
    }
    // The line's quantity, in the column the grid titles so.
    static void setQuantity(TFrmvou& w, const QString& title, int row, const QString& n) {
        auto* grid = w.findChild<QTableView*>("grid_ok");
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                grid->model()->setData(grid->model()->index(row, c), n);
    }
    // 采购入库 with whatever lines its number holds, filled and saved.
    void saveReceipt(TFrmvou& w) {
        setBox(w, "t_cin_gustomer", QStringLiteral("供应商甲"));
        setBox(w, "t_cin_invoice", "FP1");
        setBox(w, "t_cin_way", QStringLiteral("现金"));
        setBox(w, "t_cin_smoney", "100");
        w.findChild<QPushButton*>("B_save")->click();
    }
    int receiptsOf(const QString& order) {
        return cell("SELECT COUNT(*) FROM new_instore WHERE purchase_id = :o", {{"o", order}})
            .toInt();
    }
};

enum class Then { SameRun, RunKilled };

class DroppedOrderCopy : public OrderReceipt, public ::testing::WithParamInterface<Then> {};

// The order's lines copied under the receipt's number and dropped at the close;
// 零散入库 enters a loose line under the same number. Whether the run goes on
// or is killed first, 采购入库 then holds no order: its save is refused, and
// the order stays open and is received whole afterwards.
TEST_P(DroppedOrderCopy, LeavesTheNumberALooseReceiptAndTheOrderOpen) {
    QString number;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        copyOrder(w, "CG1");
        ASSERT_EQ(w.lines().size(), 2);
        number = w.findChild<QLabel*>("t_cin_id")->text();
        escapeDroppingLines(w);
    });
    ASSERT_EQ(cell("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '3' AND voucher_id = :n",
                   {{"n", number}}),
              "0");
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        EXPECT_EQ(looseLine(w), number);
        if (GetParam() == Then::SameRun)
            w.hide(); // left open, as a user leaves it for the next window
    });
    if (GetParam() == Then::RunKilled)
        restart();

    run<TFrmvou>("A1", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLineEdit*>("t_cin_cgid")->text(), "");
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "对不起，【采购单号】不能为空！");
        w.hide();
    });
    EXPECT_EQ(receiptsOf("CG1"), 0);
    EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG1"));

    // The loose line stands as it was; the order comes in on its own receipt.
    restart();
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        copyOrder(w, "CG1");
        ASSERT_EQ(w.lines().size(), 2) << messages_.texts().join(" | ").toStdString();
        for (int r = 0; r < 2; ++r)
            setQuantity(w, "采购数量", r, "6");
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "保存成功！");
        w.hide();
    });
    EXPECT_EQ(receiptsOf("CG1"), 1);
    EXPECT_FALSE(stockroom::isOpenOrder(db(), "CG1"));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_goods g JOIN new_instore i ON i.instore_id = "
                   "g.voucher_id WHERE g.voucher_kind = '3' AND i.purchase_id = 'CG1' AND "
                   "g.goods_id <> 'G3'"),
              "2");
}

INSTANTIATE_TEST_SUITE_P(Roads, DroppedOrderCopy, ::testing::Values(Then::SameRun, Then::RunKilled),
                         [](const auto& info) {
                             return info.param == Then::SameRun ? "SameRun" : "RunKilled";
                         });

} // namespace
