// 采购入库 and 零散入库 share the receipt counter, each with a document of its own: a loose line
// comes back in 零散入库 only, the order's copy gathers only the order's lines, and a receipt
// number whose copied lines were dropped no longer names the order.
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
    // 零散入库 with its loose line, filled and saved.
    void saveLoose(TFrmvou& w) {
        setBox(w, "t_ins_gustomer", QStringLiteral("供应商乙"));
        setBox(w, "t_ins_invoice", "FP2");
        setBox(w, "t_ins_way", QStringLiteral("现金"));
        setBox(w, "t_ins_smoney", "500");
        w.findChild<QPushButton*>("B_save")->click();
    }
    // The goods of a receipt's lines, with their quantities, in goods order.
    QStringList receiptLines(const QString& number) {
        QStringList out;
        for (const QVariantMap& r :
             db().select("SELECT goods_id, ROUND(goods_num, 0) AS n FROM new_goods WHERE "
                         "voucher_kind = '3' AND voucher_id = :n ORDER BY goods_id",
                         {{"n", number}}))
            out << r.value("goods_id").toString() + "x" + r.value("n").toString();
        return out;
    }
    int receiptsOf(const QString& order) {
        return cell("SELECT COUNT(*) FROM new_instore WHERE purchase_id = :o", {{"o", order}})
            .toInt();
    }
};

enum class Then { SameRun, RunKilled };

// How 零散入库's run went on after its line, and which receipt window opens first afterwards.
struct LooseRoad {
    Then then;
    bool orderFirst; // 采购入库 opens before 零散入库 comes back
    const char* name;
    friend void PrintTo(const LooseRoad& r, std::ostream* os) { *os << r.name; }
};

class LooseLineLeft : public OrderReceipt, public ::testing::WithParamInterface<LooseRoad> {};

// 零散入库 leaves 供应商乙's line of G3 under its number, the window left open or the program
// killed and started again. 采购入库 neither shows that line nor gathers it when "..." copies
// order CG1: the order is received with its own two lines, and the loose line comes back in
// 零散入库 alone, whichever window opens first, to be saved there as a loose receipt.
TEST_P(LooseLineLeft, ComesBackInItsOwnWindowAndTheOrderIsReceivedWithItsOwnLines) {
    const LooseRoad& road = GetParam();
    QString loose;
    run<TFrmvou>("C3", [&](TFrmvou& w) { loose = looseLine(w); }); // left open
    if (road.then == Then::RunKilled)
        restart();

    const auto looseComesBack = [&] {
        run<TFrmvou>("C3", [&](TFrmvou& w) {
            EXPECT_EQ(w.findChild<QLabel*>("T_ins_id")->text(), loose);
            ASSERT_EQ(w.lines().size(), 1);
            EXPECT_EQ(w.lines()[0].value("goods_id").toString(), "G3");
        });
    };
    if (!road.orderFirst)
        looseComesBack();
    QString receipt;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        receipt = w.findChild<QLabel*>("t_cin_id")->text();
        EXPECT_NE(receipt, loose);
        EXPECT_TRUE(w.lines().isEmpty());
        copyOrder(w, "CG1");
        receipt = w.findChild<QLabel*>("t_cin_id")->text();
        ASSERT_EQ(w.lines().size(), 2);
        EXPECT_EQ(w.findChild<QLineEdit*>("L_price")->text(), "1200");
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "保存成功！") << messages_.texts().join(" | ").toStdString();
    });
    EXPECT_EQ(cell("SELECT instore_id FROM new_instore WHERE purchase_id = 'CG1'"), receipt);
    EXPECT_EQ(receiptLines(receipt), (QStringList{"G1x6", "G2x6"}));
    EXPECT_FALSE(stockroom::isOpenOrder(db(), "CG1"));

    looseComesBack();
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        saveLoose(w);
        EXPECT_EQ(messages_.last(), "保存成功！") << messages_.texts().join(" | ").toStdString();
    });
    EXPECT_EQ(cell("SELECT COALESCE(purchase_id, '') || '/' || instore_gustomer FROM new_instore "
                   "WHERE instore_id = :n",
                   {{"n", loose}}),
              QStringLiteral("/供应商乙"));
    EXPECT_EQ(receiptLines(loose), QStringList{"G3x5"});
}

INSTANTIATE_TEST_SUITE_P(Roads, LooseLineLeft,
                         ::testing::Values(LooseRoad{Then::SameRun, true, "SameRunOrderFirst"},
                                           LooseRoad{Then::SameRun, false, "SameRunLooseFirst"},
                                           LooseRoad{Then::RunKilled, true, "RunKilledOrderFirst"},
                                           LooseRoad{Then::RunKilled, false,
                                                     "RunKilledLooseFirst"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An order CG2 of 供应商乙 for G3, besides CG1.
void addOrderOfG3(db::Db& db) {
    db::unitOfWork(db, [&] {
        db.insert("new_purchase", {{"purchase_id", "CG2"},
                                   {"purchase_gustomer", QStringLiteral("供应商乙")},
                                   {"purchase_date", "2026-03-02"},
                                   {"purchase_yon", QStringLiteral("是")}});
        db.insert("new_goods", {{"voucher_id", "CG2"},
                                {"voucher_kind", "1"},
                                {"goods_id", "G3"},
                                {"goods_name", QStringLiteral("货品G3")},
                                {"goods_num", "4"},
                                {"goods_price", "100"},
                                {"goods_yxdate", "2028-01-01"},
                                {"warehouse", QStringLiteral("主仓库")}});
    });
}

// 采购入库 comes back after a run that ended with CG1's lines copied and the order number
// changed to CG2 in the field, not copied: "..." then copies CG2 alone, CG1's lines making way,
// and the save receives CG2 with its own line.
TEST_F(OrderReceipt, ACopyOverAReceiptThatCameBackTakesOnlyTheNewOrdersLines) {
    addOrderOfG3(db());
    QString number;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        copyOrder(w, "CG1");
        ASSERT_EQ(w.lines().size(), 2);
        number = w.findChild<QLabel*>("t_cin_id")->text();
        setBox(w, "t_cin_cgid", "CG2"); // the run ends here
    });
    restart();
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLabel*>("t_cin_id")->text(), number);
        ASSERT_EQ(w.findChild<QLineEdit*>("t_cin_cgid")->text(), "CG2");
        ASSERT_EQ(w.lines().size(), 2);
        w.findChild<QPushButton*>("ttt")->click();
        ASSERT_EQ(w.lines().size(), 1);
        EXPECT_EQ(w.lines()[0].value("goods_id").toString(), "G3");
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "保存成功！") << messages_.texts().join(" | ").toStdString();
    });
    EXPECT_EQ(cell("SELECT purchase_id FROM new_instore WHERE instore_id = :n", {{"n", number}}),
              "CG2");
    EXPECT_EQ(receiptLines(number), QStringList{"G3x4"});
    EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG1"));
}

class RenamedOrder : public OrderReceipt, public ::testing::WithParamInterface<Then> {
protected:
    // 采购单号 typed over as a clerk types it: its text selected, the keys typed.
    static void typeOrder(TFrmvou& w, const QString& order) {
        auto* e = w.findChild<QLineEdit*>("t_cin_cgid");
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, order);
        ASSERT_EQ(e->text(), order);
    }
};

// CG1's lines copied by "...", then CG2 typed into 采购单号 and "..." not pressed: the save
// refuses, naming both orders, and writes nothing, in the run that copied them or after the
// program started again. CG1 typed back, the receipt is CG1's, with CG1's lines; CG2 stays open.
TEST_P(RenamedOrder, IsNeverReceivedWithAnotherOrdersLines) {
    addOrderOfG3(db());
    const QString word = QStringLiteral("入库单中的明细是采购单【CG1】的，采购单号却是【CG2】，"
                                        "不能保存！请按“...”取采购单【CG2】的明细，或把采购单号"
                                        "改回【CG1】。");
    const auto nothingReceived = [this] {
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_instore"), "0");
        EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG1"));
        EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG2"));
    };
    QString number;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        copyOrder(w, "CG1");
        ASSERT_EQ(w.lines().size(), 2);
        for (int r = 0; r < 2; ++r)
            setQuantity(w, "采购数量", r, "6");
        number = w.findChild<QLabel*>("t_cin_id")->text();
        typeOrder(w, "CG2");
        if (GetParam() == Then::SameRun) {
            saveReceipt(w);
            EXPECT_EQ(messages_.last(), word) << messages_.texts().join(" | ").toStdString();
            nothingReceived();
        }
        w.hide(); // left open with its lines; in the other road the program ends here
    });
    if (GetParam() == Then::RunKilled) {
        restart();
        run<TFrmvou>("A1", [&](TFrmvou& w) {
            ASSERT_EQ(w.findChild<QLineEdit*>("t_cin_cgid")->text(), "CG2");
            ASSERT_EQ(w.lines().size(), 2);
            saveReceipt(w);
            EXPECT_EQ(messages_.last(), word) << messages_.texts().join(" | ").toStdString();
            nothingReceived();
            w.hide();
        });
    }
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        typeOrder(w, "CG1");
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "保存成功！") << messages_.texts().join(" | ").toStdString();
    });
    EXPECT_EQ(cell("SELECT purchase_id FROM new_instore WHERE instore_id = :n", {{"n", number}}),
              "CG1");
    EXPECT_EQ(receiptLines(number), (QStringList{"G1x6", "G2x6"}));
    EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG2"));
}

INSTANTIATE_TEST_SUITE_P(Roads, RenamedOrder, ::testing::Values(Then::SameRun, Then::RunKilled),
                         [](const auto& info) {
                             return info.param == Then::SameRun ? "SameRun" : "RunKilled";
                         });

// When a stray loose line (an older program's, which took receipt numbers without keeping
// them) stands under the receipt's number: before the copy, or written after it.
enum class Stray { BeforeTheCopy, AfterTheCopy };

class StrayLooseLine : public OrderReceipt, public ::testing::WithParamInterface<Stray> {
protected:
    void strayLine(const QString& number) {
        db().insert("new_goods", {{"voucher_id", number},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "G3"},
                                  {"goods_name", QStringLiteral("货品G3")},
                                  {"goods_num", "5"},
                                  {"goods_price", "100"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", QStringLiteral("主仓库")}});
    }
};

// The order's copy refuses to gather it and the save to receive it, naming the
// goods; nothing of the order is received until it is gone.
TEST_P(StrayLooseLine, IsNeverReceivedWithTheOrder) {
    const QString number = cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '3'");
    const QString word = QStringLiteral("入库单【%1】中的货品【G3】不是采购单【CG1】的货品，"
                                        "不能随此采购单入库！")
                             .arg(number);
    if (GetParam() == Stray::BeforeTheCopy)
        strayLine(number);
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        copyOrder(w, "CG1");
        if (GetParam() == Stray::BeforeTheCopy) {
            EXPECT_EQ(messages_.last(), word);
            EXPECT_EQ(w.lines().size(), 1);
            return;
        }
        ASSERT_EQ(w.findChild<QLabel*>("t_cin_id")->text(), number);
        strayLine(number);
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), QStringLiteral("单据没有保存：") + word);
    });
    EXPECT_EQ(receiptsOf("CG1"), 0);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_instore"), "0");
    EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG1"));
    EXPECT_EQ(receiptLines(number), GetParam() == Stray::BeforeTheCopy
                                        ? QStringList{"G3x5"}
                                        : (QStringList{"G1x6", "G2x6", "G3x5"}));
}

INSTANTIATE_TEST_SUITE_P(Roads, StrayLooseLine,
                         ::testing::Values(Stray::BeforeTheCopy, Stray::AfterTheCopy),
                         [](const auto& info) {
                             return info.param == Stray::BeforeTheCopy ? "BeforeTheCopy"
                                                                       : "AfterTheCopy";
                         });

class DroppedOrderCopy : public OrderReceipt, public ::testing::WithParamInterface<Then> {};

// The order's lines copied under the receipt's number and dropped at the close;
// 零散入库 enters a loose line. Whether the run goes on or is killed first,
// 采购入库 then holds no order and no line: its save is refused, and the order
// stays open and is received whole afterwards, the loose line standing apart.
TEST_P(DroppedOrderCopy, LeavesTheNumberWithoutTheOrderAndTheOrderOpen) {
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
    QString loose;
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        loose = looseLine(w);
        if (GetParam() == Then::SameRun)
            w.hide(); // left open, as a user leaves it for the next window
    });
    if (GetParam() == Then::RunKilled)
        restart();

    run<TFrmvou>("A1", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLineEdit*>("t_cin_cgid")->text(), "");
        EXPECT_TRUE(w.lines().isEmpty());
        saveReceipt(w);
        EXPECT_EQ(messages_.last(), "没有明细数据，不能保存！");
        w.hide();
    });
    EXPECT_EQ(receiptsOf("CG1"), 0);
    EXPECT_TRUE(stockroom::isOpenOrder(db(), "CG1"));

    // The order comes in on its own receipt; the loose line stands as it was.
    restart();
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
    EXPECT_EQ(receiptLines(cell("SELECT instore_id FROM new_instore WHERE purchase_id = 'CG1'")),
              (QStringList{"G1x6", "G2x6"}));
    EXPECT_EQ(receiptLines(loose), QStringList{"G3x5"});
}

INSTANTIATE_TEST_SUITE_P(Roads, DroppedOrderCopy, ::testing::Values(Then::SameRun, Then::RunKilled),
                         [](const auto& info) {
                             return info.param == Then::SameRun ? "SameRun" : "RunKilled";
                         });

} // namespace
