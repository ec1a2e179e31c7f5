// The entry window and the line picker, driven as a user drives them.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

#include "common/base/money.h"
#include "documents_env.h"
#include "support/ui_env.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/document_kinds.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {
// Passes every box on to the recording double and notes whether a unit of
// work was open while it showed.
class UnitWatch : public ui::MessageService {
public:
    UnitWatch(ui::MessageService& inner, db::Db& db) : inner_(inner), db_(db) {}
    ui::Answer show(ui::MsgKind kind, const QString& title, const QString& text,
                    ui::Buttons buttons, QWidget* parent) override {
        unitOpen << db_.inTransaction();
        if (db_.inTransaction())
            insideUnit << text;
        return inner_.show(kind, title, text, buttons, parent);
    }
    QList<bool> unitOpen;
    QStringList insideUnit;

private:
    ui::MessageService& inner_;
    db::Db& db_;
};

const char* numberLabel(int kind) {
    switch (kind) {
    case 1:
        return "T_id";
    case 3:
        return "T_ins_id";
    case 4:
        return "T_sre_id";
    case 5:
        return "T_whs_id";
    case 7:
        return "T_dam_id";
    case 8:
        return "t_pre_id";
    case 9:
        return "T_yre_id";
    case 12:
        return "t_get_id";
    default:
        return "t_cin_id";
    }
}
} // namespace

class VouTest : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        addGoods("G1", "爽肤水", "10", "25");
        addGoods("G2", "面膜", "4", "9");
        // Stock to pick from: 10 of each in the main warehouse.
        addLine(3, "RK0", "G1", "10", "10");
        addLine(3, "RK0", "G2", "10", "4");
        addHeader(3, "RK0", "2026-01-05");
        db().insert("tbl_section", {{"secid", "01"}, {"name", "美容部"}});
        addEmployee("0001", "张三", "1");
        watch_ = std::make_unique<UnitWatch>(messages_, db());
        ui::Messages::setService(watch_.get());
    }
    void TearDown() override {
        w_.reset();
        // No box of the window ever shows while a unit of work is open.
        EXPECT_TRUE(watch_->insideUnit.isEmpty()) << watch_->insideUnit.join("; ").toStdString();
        ui::Messages::setService(&messages_);
        WithUi::TearDown();
    }
    TFrmvou& open(int kind) {
        DataFrm->curkind = kind;
        w_ = std::make_unique<TFrmvou>(*DataFrm);
        w_->show();
        return *w_;
    }
    QString shownNumber(int kind) { return w_->findChild<QLabel*>(numberLabel(kind))->text(); }
    // Double-clicks the picker's row of the goods.
    void pick(const QString& goodsId) {
        TFrmStoreInf* p = w_->picker();
        w_->findChild<QPushButton*>("B_add")->click();
        auto* grid = p->findChild<QTableView*>("DBGrid1");
        for (int r = 0; r < p->rows().size(); ++r) {
            const QVariantMap& row = p->rows()[r];
            if (row.value("goods_id", row.value("store_id")).toString() == goodsId) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                p->DBGrid1DblClick();
                return;
            }
        }
        ADD_FAILURE() << "no row for " << goodsId.toStdString();
    }
    // Types into a cell of the lines grid.
    void setCell(int row, const QString& column, const QString& text) {
        auto* grid = w_->findChild<QTableView*>("grid_ok");
        auto* m = static_cast<QStandardItemModel*>(grid->model());
        const int col = columnOf(column);
        ASSERT_GE(col, 0) << column.toStdString();
        m->item(row, col)->setText(text);
        QCoreApplication::processEvents();
    }
    int columnOf(const QString& column) {
        auto q = db().exec(vougridsql(DataFrm->curkind) + " LIMIT 0", {{"vid", "x"}});
        QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i).toLower() == column)
                return i;
        return -1;
    }
    void setText(const char* name, const QString& t) {
        if (auto* c = w_->findChild<QComboBox*>(name))
            c->setEditText(t);
        else
            w_->findChild<QLineEdit*>(name)->setText(t);
    }
    void fillHeader(int kind) {
        switch (kind) {
        case 1:
            setText("t_gustomer", "供应商甲");
            setText("T_per", "张三");
            break;
        case 3:
            setText("t_ins_gustomer", "供应商甲");
            setText("t_ins_per", "张三");
            setText("t_ins_way", "现金");
            setText("t_ins_invoice", "FP1");
            setText("t_ins_smoney", "40");
            break;
        case 4:
            setText("T_sre_gustomer", "供应商甲");
            setText("T_sre_inv", "FP1");
            setText("t_sre_money", "10");
            break;
        case 5:
            setText("t_whs_gustomer", "客户乙");
            setText("t_whs_inv", "FP1");
            break;
        case 7:
            setText("t_dam_part", "美容部");
            setText("t_dam_reason", "破损");
            break;
        case 8:
            setText("T_pre_part", "美容部");
            break;
        case 9:
            setText("t_yre_part", "美容部");
            setText("t_yre_reason", "多领");
            break;
        case 12:
            setText("t_get_part", "美容部");
            break;
        case 13:
            setText("t_cin_invoice", "FP2");
            setText("t_cin_way", "现金");
            setText("t_cin_smoney", "20");
            break;
        }
    }
    // An order CG9 of one line, not received yet.
    void addOrder() {
        addLine(1, "CG9", "G1", "2", "10");
        db().insert(
            "new_purchase",
            {{"purchase_id", "CG9"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "否"}});
    }
    // Enters two lines (kind 13: copies the order CG9) with a quantity of 2.
    void enterLines(int kind) {
        if (kind == 13) {
            setText("t_cin_cgid", "CG9");
            w_->tttClick();
        } else {
            pick("G1");
            pick("G2");
        }
        for (int r = 0; r < w_->lines().size(); ++r)
            setCell(r, "goods_num", "2");
    }
    int headers(int kind, const QString& number) {
        const DocumentKind& k = *documentKind(kind);
        return db()
            .scalar("SELECT COUNT(*) FROM " + k.table + " WHERE " + k.idColumn + " = :n",
                    {{"n", number}})
            .toInt();
    }
    std::unique_ptr<TFrmvou> w_;
    std::unique_ptr<UnitWatch> watch_;
};

class VouKinds : public VouTest, public ::testing::WithParamInterface<int> {};

TEST_P(VouKinds, ADocumentIsEnteredSavedAndFoundInItsList) {
    const int kind = GetParam();
    if (kind == 13) {
        addLine(1, "CG9", "G1", "2", "10");
        db().insert(
            "new_purchase",
            {{"purchase_id", "CG9"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "否"}});
    }
    const QString before = peekvouid(db(), kind);
    TFrmvou& w = open(kind);
    EXPECT_TRUE(w.panelOf(kind)->isVisible());
    const QString number = shownNumber(kind);
    EXPECT_EQ(number, before);
    EXPECT_EQ(DataFrm->curvouid, number);
    EXPECT_EQ(w.findChild<QPushButton*>("B_add")->isEnabled(), kind != 13);

    if (kind == 13) {
        setText("t_cin_cgid", "CG9");
        w.tttClick();
        EXPECT_EQ(w.findChild<QComboBox*>("t_cin_gustomer")->currentText(), "供应商甲");
    } else {
        pick("G1");
        pick("G2");
    }
    ASSERT_EQ(w.lines().size(), kind == 13 ? 1 : 2);
    for (int r = 0; r < w.lines().size(); ++r)
        setCell(r, "goods_num", "2");
    EXPECT_EQ(w.findChild<QLineEdit*>("L_KIND")->text(), kind == 13 ? "1" : "2");
    EXPECT_EQ(w.findChild<QLineEdit*>("L_NUM")->text(), kind == 13 ? "2" : "4");
    fillHeader(kind);
    w.findChild<QPushButton*>("B_save")->click();
    ASSERT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();

    const int listKind = kind == 13 ? 3 : kind;
    auto list = db().select(headlistsql(listKind));
    ASSERT_EQ(list.size(),
              1 + (kind == 3 || kind == 13 ? 1 : 0)); // the stock receipt RK0 is listed too
    const QString idTitle = kind == 1                 ? "采购单号"
                            : kind == 3 || kind == 13 ? "入库单号"
                            : kind == 4               ? "返商单号"
                            : kind == 5               ? "批发单号"
                            : kind == 7               ? "报损单号"
                            : kind == 8               ? "预售单号"
                            : kind == 9               ? "返库单号"
                                                      : "请领单号";
    QStringList ids;
    for (const QVariantMap& r : list)
        ids << r.value(idTitle).toString().trimmed();
    EXPECT_TRUE(ids.contains(number)) << ids.join(",").toStdString();
    // The window shows the next number, with no lines, and the counter is past it.
    EXPECT_EQ(shownNumber(kind), followingNumber(number));
    EXPECT_EQ(peekvouid(db(), kind), followingNumber(followingNumber(number)));
    EXPECT_TRUE(w.lines().isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = :v", {{"v", number}})
                  .toInt(),
              kind == 13 ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VouKinds, ::testing::Values(1, 3, 4, 5, 7, 8, 9, 12, 13));

TEST_F(VouTest, TheHeaderKeepsTheFieldsOfItsKind) {
    open(7);
    const QString number = shownNumber(7);
    pick("G1");
    setText("t_dam_part", "美容部");
    setText("t_dam_reason", "破损");
    setText("t_dam_per", "张三");
    w_->findChild<QPushButton*>("B_save")->click();
    auto d = db().select("SELECT * FROM damage WHERE damage_id = :v", {{"v", number}}).value(0);
    EXPECT_EQ(d.value("damage_yon").toString(), "否");
    EXPECT_EQ(d.value("damage_reason").toString(), "破损");
    EXPECT_EQ(d.value("damage_date").toString(), "2026-06-15");
    EXPECT_EQ(d.value("damage_per").toString(), "张三");
    EXPECT_EQ(d.value("damage_operator").toString(), "操作员甲");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM W_damage").toInt(), 1);
    // 1 of 10 went out.
    EXPECT_DOUBLE_EQ(stock("G1"), 9);
}

TEST_F(VouTest, APreSaleReplacesTheCurrentRecordOfEachGoods) {
    db().insert("tbl_goodsys",
                {{"ysid", "OLD"}, {"goodsid", "G1"}, {"goodsnum", 1}, {"ynvolid", "是"}});
    const QString ys = peekvouid(db(), 88);
    open(8);
    pick("G1");
    pick("G2");
    setText("T_pre_part", "美容部");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto current = db().select(
        "SELECT ysid, goodsid, ysdate FROM tbl_goodsys WHERE ynvolid = '是' ORDER BY goodsid");
    ASSERT_EQ(current.size(), 2);
    EXPECT_EQ(current[0].value("ysid").toString(), ys);
    EXPECT_EQ(current[1].value("ysid").toString(), followingNumber(ys));
    EXPECT_EQ(current[0].value("ysdate").toString(), "2026-06-15");
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_goodsys WHERE ysid = 'OLD'").toString(), "否");
    EXPECT_EQ(peekvouid(db(), 88), followingNumber(followingNumber(ys)));
}

TEST_F(VouTest, AFailedSaveLeavesNothingAndSaysSo) {
    db().insert("tbl_goodsys",
                {{"ysid", "OLD"}, {"goodsid", "G1"}, {"goodsnum", 1}, {"ynvolid", "是"}});
    open(8);
    const QString number = shownNumber(8);
    const QString counter8 = peekvouid(db(), 8);
    pick("G1");
    pick("G2");
    setText("T_pre_part", "美容部");
    // The pre-sale records cannot be numbered: the save fails after the
    // header and the first record's change were written.
    setCounter("88", "YJ2026");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_TRUE(messages_.last().contains("单据没有保存")) << messages_.last().toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_prepare").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_goodsys WHERE ysid = 'OLD'").toString(), "是");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_goodsys").toInt(), 1);
    EXPECT_EQ(peekvouid(db(), 8), counter8);
    EXPECT_EQ(peekvouid(db(), 88), "YJ2026");
    // The lines and the number stay for another try.
    EXPECT_EQ(shownNumber(8), number);
    EXPECT_EQ(w_->lines().size(), 2);
    setCounter("88", "YJ20261");
    messages_.clear();
    w_->findChild<QPushButton*>("B_save")->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_prepare").toInt(), 1);
}

TEST_F(VouTest, ADatabaseFailureDuringTheSaveRollsBackTheHeader) {
    open(5);
    pick("G1");
    setText("t_whs_inv", "FP1");
    // Every statement of the save is tried as the n-th to fail; each failed
    // save leaves no header and no counter step behind.
    const QString counter5 = peekvouid(db(), 5);
    int failed = 0;
    for (int n = 4; n <= 12; ++n) {
        messages_.clear();
        db().failAfterStatements(n);
        w_->B_saveClick();
        db().failAfterStatements(0);
        if (db().scalar("SELECT COUNT(*) FROM new_wholesale").toInt() == 1)
            break;
        ++failed;
        EXPECT_EQ(peekvouid(db(), 5), counter5) << n;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0) << n;
        ASSERT_FALSE(messages_.shown.isEmpty()) << n;
    }
    EXPECT_GT(failed, 0);
}

TEST_F(VouTest, TheLineCheckStopsAtAnOrderLineWithoutWarehouse) {
    open(1);
    pick("G1");
    setCell(0, "goods_num", "3");
    setCell(0, "warehouse", "");
    setText("t_gustomer", "供应商甲");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Info);
    EXPECT_EQ(messages_.last(), "对不起，[仓库名称]不能为空！");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_purchase").toInt(), 0);
}

TEST_F(VouTest, APickedOrderLineHasNoQuantityUntilOneIsEntered) {
    open(1);
    pick("G1");
    auto l =
        db().select(
                "SELECT goods_num, warehouse, goods_date FROM new_goods WHERE voucher_kind = '1'")
            .value(0);
    EXPECT_TRUE(l.value("goods_num").isNull());
    EXPECT_EQ(l.value("warehouse").toString(), "主仓库");
    EXPECT_EQ(l.value("goods_date").toString(), "2004-01-01");
    setText("t_gustomer", "供应商甲");
    w_->findChild<QPushButton*>("B_save")->click();
    EXPECT_EQ(messages_.last(), "对不起,[采购数量]输入非法！");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_purchase").toInt(), 0);
}

TEST_F(VouTest, AWholesaleWithTwoBadPricesWarnsTwice) {
    open(5);
    pick("G1");
    pick("G2");
    // The picked line takes the stock's sale price as its price, and one piece.
    auto l = db().select("SELECT goods_num, goods_share FROM new_goods WHERE voucher_kind = '5' "
                         "ORDER BY goods_id")
                 .value(0);
    EXPECT_EQ(Money::fromVariant(l.value("goods_share")).toString(2), "25.00");
    EXPECT_EQ(Money::fromVariant(l.value("goods_num")).toString(0), "1");
    setCell(0, "goods_share", "");
    setCell(1, "goods_share", "");
    setText("t_whs_inv", "FP1");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[0].text, "对不起，[批发价格]非法！");
    EXPECT_EQ(messages_.shown[1].text, "对不起，[批发价格]非法！");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_wholesale").toInt(), 0);
}

TEST_F(VouTest, ACellTheDatabaseRefusesIsShownAndNotStored) {
    open(3);
    pick("G1");
    setCell(0, "goods_num", "3");
    setCell(0, "goods_num", "三瓶");
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.last().contains("三瓶"));
    EXPECT_EQ(
        Money::fromVariant(
            db().scalar(
                "SELECT goods_num FROM new_goods WHERE voucher_kind = '3' AND voucher_id <> 'RK0'"))
            .toString(0),
        "3");
}

TEST_F(VouTest, PickingTheSameGoodsTwiceKeepsOneLineAndSaysWhy) {
    open(4);
    pick("G1");
    pick("G1");
    EXPECT_EQ(w_->lines().size(), 1);
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(VouTest, DeletingTheLastLineLeavesZeroTotals) {
    open(12);
    pick("G1");
    messages_.answers = {ui::Answer::Yes};
    w_->findChild<QPushButton*>("B_del")->click();
    EXPECT_EQ(messages_.last(), "你确实想删除【爽肤水】吗？");
    EXPECT_TRUE(w_->lines().isEmpty());
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_KIND")->text(), "0");
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_NUM")->text(), "0");
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_price")->text(), "0");
}

TEST_F(VouTest, TheCloseQuestionDeletesTheUnsavedLinesOnlyOnOk) {
    open(5);
    const QString number = shownNumber(5);
    pick("G1");
    w_->picker()->show();
    messages_.answers = {ui::Answer::Cancel};
    w_->findChild<QPushButton*>("B_close")->click();
    EXPECT_EQ(messages_.last(), "有尚未保存的数据，你确定不保存而退出吗？");
    EXPECT_EQ(messages_.shown.last().title, "Velatra美容院管理系统");
    EXPECT_TRUE(w_->isVisible());
    EXPECT_FALSE(w_->picker()->isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = :v", {{"v", number}})
                  .toInt(),
              1);

    messages_.answers = {ui::Answer::Ok};
    w_->findChild<QPushButton*>("B_close")->click();
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = :v", {{"v", number}})
                  .toInt(),
              0);
}

TEST_F(VouTest, AReceivedOrderIsNotReceivedTwice) {
    addLine(1, "CG9", "G1", "2", "10");
    addLine(1, "CG9", "G2", "3", "4");
    addLine(1, "CG9", "G3", "1", "1");
    db().insert(
        "new_purchase",
        {{"purchase_id", "CG9"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "否"}});
    open(13);
    setText("t_cin_cgid", "CG9");
    w_->tttClick();
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_KIND")->text(), "3");
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_price")->text(), "33");
    fillHeader(13);
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(
        db().scalar("SELECT instore_kind FROM new_instore WHERE purchase_id = 'CG9'").toString(),
        "采购入库");
    setText("t_cin_cgid", "CG9");
    w_->tttClick();
    EXPECT_EQ(messages_.last(), "没有此采购单号 或者 此采购单已经入库！");
    EXPECT_TRUE(w_->lines().isEmpty());
    EXPECT_DOUBLE_EQ(stock("G1"), 12);
}

TEST_F(VouTest, ThePickerListsTheCatalogueOrTheStockByKind) {
    open(9);
    TFrmStoreInf* p = w_->picker();
    w_->findChild<QPushButton*>("B_add")->click();
    EXPECT_TRUE(p->catalogueMode());
    EXPECT_EQ(p->windowTitle(), "货品信息");
    EXPECT_EQ(p->rows().size(), 2);
    p->findChild<QLineEdit*>("t_name")->setText("面");
    ASSERT_EQ(p->rows().size(), 1);
    EXPECT_EQ(p->rows()[0].value("goods_id").toString(), "G2");
    p->findChild<QLineEdit*>("t_name")->clear();
    pick("G1");
    // A pre-sale return line takes the catalogue sale price.
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT goods_sale FROM new_goods WHERE voucher_kind = '9'"))
            .toString(0),
        "25");
    w_->close();

    messages_.answers = {ui::Answer::Ok};
    open(12);
    p = w_->picker();
    w_->findChild<QPushButton*>("B_add")->click();
    EXPECT_FALSE(p->catalogueMode());
    EXPECT_EQ(p->windowTitle(), "库存信息");
    p->findChild<QLineEdit*>("T_code")->setText("ZZ");
    EXPECT_TRUE(p->rows().isEmpty());
    p->DBGrid1DblClick(); // nothing to pick
    EXPECT_TRUE(w_->lines().isEmpty());
}

struct HeaderFault {
    int kind;
    const char* widget; // the field given a wrong value
    const char* text;
    const char* message;
};

class VouHeaderFaults : public VouTest, public ::testing::WithParamInterface<HeaderFault> {};

TEST_P(VouHeaderFaults, AreShownBeforeAnythingIsWrittenAndOutsideAnyUnit) {
    const HeaderFault& f = GetParam();
    if (f.kind == 13)
        addOrder();
    open(f.kind);
    const QString number = shownNumber(f.kind);
    const QString counter = peekvouid(db(), f.kind);
    enterLines(f.kind);
    const int lines = int(w_->lines().size());
    fillHeader(f.kind);
    setText(f.widget, QString::fromUtf8(f.text));
    messages_.clear();
    watch_->unitOpen.clear();
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.shown.size(), 1) << messages_.texts().join("; ").toStdString();
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages_.shown[0].title, "Velatra美容院管理系统");
    EXPECT_EQ(messages_.last(), QString::fromUtf8(f.message));
    ASSERT_EQ(watch_->unitOpen.size(), 1);
    EXPECT_FALSE(watch_->unitOpen[0]);
    // Nothing written: no header, no person row, the counter as it was; the
    // lines and the number stay for another try.
    EXPECT_EQ(headers(f.kind, number), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0);
    EXPECT_EQ(peekvouid(db(), f.kind), counter);
    EXPECT_EQ(shownNumber(f.kind), number);
    EXPECT_EQ(w_->lines().size(), lines);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VouHeaderFaults,
    ::testing::Values(HeaderFault{1, "t_gustomer", "", "对不起，【供应商名称】不能为空！"},
                      HeaderFault{3, "t_ins_invoice", " ", "对不起，【发票号】不能为空！"},
                      HeaderFault{3, "t_ins_smoney", "十元", "【实付金额】不是有效的金额：十元"},
                      HeaderFault{4, "T_sre_gustomer", "", "对不起，【客户名称】不能为空！"},
                      HeaderFault{5, "t_whs_inv", "", "对不起，【发票号】不能为空！"},
                      HeaderFault{8, "T_pre_part", "", "对不起，【部门】不能为空！"},
                      HeaderFault{9, "t_yre_part", " ", "对不起，【部门】不能为空！"},
                      HeaderFault{12, "t_get_part", "", "对不起，【请领部门 】不能为空！"},
                      HeaderFault{13, "t_cin_way", "", "对不起，【付款方式】不能为空！"}));

TEST_F(VouTest, EachDocumentTakesOneNumber) {
    setCounter("5", "PF20261");
    open(5);
    EXPECT_EQ(shownNumber(5), "PF20261");
    // Opening and closing without a document spends no number.
    w_->close();
    w_->show();
    EXPECT_EQ(shownNumber(5), "PF20261");
    // Two documents in a row, the window closed and opened between them.
    for (const char* n : {"PF20261", "PF20262"}) {
        ASSERT_EQ(shownNumber(5), n);
        EXPECT_EQ(DataFrm->curvouid, n);
        pick("G1");
        fillHeader(5);
        w_->findChild<QPushButton*>("B_save")->click();
        ASSERT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        EXPECT_EQ(headers(5, n), 1);
        w_->close();
        w_->show();
    }
    // The window holds the number of the next document; the counter is just past it.
    EXPECT_EQ(shownNumber(5), "PF20263");
    EXPECT_EQ(counter("5"), "PF20264");
    // Lines given up on closing leave the number to the next document too.
    pick("G1");
    messages_.answers = {ui::Answer::Ok};
    w_->close();
    w_->show();
    EXPECT_EQ(shownNumber(5), "PF20263");
    EXPECT_TRUE(w_->lines().isEmpty());
}
