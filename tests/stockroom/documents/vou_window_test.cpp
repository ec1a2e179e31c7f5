// The entry window and the line picker, driven as a user drives them.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/base/money.h"
#include "common/platform/clock.h"
#include "documents_env.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/cell_typing.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {
// Passes every box on to the recording double and notes whether a unit of
// work was open while it showed.
class UnitWatch : public ui::MessageService {
public:
    // Keeps references only, so the recording double and the database have to outlive the watch.
    UnitWatch(ui::MessageService& inner, db::Db& db) : inner_(inner), db_(db) {}
    ui::Answer show(ui::MsgKind kind, const QString& title, const QString& text,
                    ui::Buttons buttons, QWidget* parent) override {
        // Noted before the box is passed on, one entry for each box, so after both records are
        // cleared together unitOpen[i] belongs to messages_.shown[i].
        unitOpen << db_.inTransaction();
        if (db_.inTransaction())
            insideUnit << text;
        return inner_.show(kind, title, text, buttons, parent);
    }
    QList<bool> unitOpen;
    // The texts of the boxes shown inside a unit of work; TearDown expects none and prints them if
    // there are some.
    QStringList insideUnit;

private:
    ui::MessageService& inner_;
    db::Db& db_;
};

// Gives the object name of the label that shows the document number, since each kind has its own.
// findChild compares names exactly, so the mixed upper and lower case matters. Kind 13 has no case
// of its own and takes the default.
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

// Runs one entry window at a time against a real database. open() creates the window, and the
// helpers after it act on that window through w_, so they need open() first. Picked lines are
// written to new_goods at once, under a number that has no header until 保存, and this is why many
// tests compare the table with the grid. DataFrm carries the current kind and number between the
// window and the tests.
class VouTest : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        addGoods("G1", "爽肤水", "10", "25");
        addGoods("G2", "面膜", "4", "9");
        // Stock to pick from: 10 of each in the main warehouse.
        addLine(3, "RK0", "G1", "10", "10");
        addLine(3, "RK0", "G2", "10", "4");
        // Saved with a header, so the ten pieces are in stock for the kinds whose picker lists the
        // stock instead of the catalogue.
        addHeader(3, "RK0", "2026-01-05");
        db().insert("tbl_section", {{"secid", "01"}, {"name", "美容部"}});
        addEmployee("0001", "张三", "1");
        // Placed in front of the recording double: tests go on reading messages_ and scripting its
        // answers, while the watch notes the state of the database for each box.
        watch_ = std::make_unique<UnitWatch>(messages_, db());
        ui::Messages::setService(watch_.get());
    }
    void TearDown() override {
        // The window goes first, while the watch is still the message service and the database is
        // still there, so a box raised on the way out would be checked too.
        w_.reset();
        // No box of the window ever shows while a unit of work is open.
        EXPECT_TRUE(watch_->insideUnit.isEmpty()) << watch_->insideUnit.join("; ").toStdString();
        // The plain double is put back before the watch is destroyed with the fixture; otherwise
        // the service would point at a dead object.
        ui::Messages::setService(&messages_);
        WithUi::TearDown();
    }
    TFrmvou& open(int kind) {
        // The kind is not passed to the constructor but read from DataFrm, so it has to be set
        // first. columnOf() reads it from there as well.
        DataFrm->curkind = kind;
        // On a second open() the new window is built before the assignment destroys the old one,
        // so for a moment both exist.
        w_ = std::make_unique<TFrmvou>(*DataFrm);
        w_->show();
        return *w_;
    }
    QString shownNumber(int kind) { return w_->findChild<QLabel*>(numberLabel(kind))->text(); }
    // Double-clicks the picker's row of the goods.
    void pick(const QString& goodsId) {
        TFrmStoreInf* p = w_->picker();
        // The click fills the picker's rows for the current kind, so they are searched after it
        // and not before.
        w_->findChild<QPushButton*>("B_add")->click();
        auto* grid = p->findChild<QTableView*>("DBGrid1");
        for (int r = 0; r < p->rows().size(); ++r) {
            const QVariantMap& row = p->rows()[r];
            // Catalogue rows have a goods_id and stock rows a store_id; the fallback lets one
            // helper serve both modes of the picker.
            if (row.value("goods_id", row.value("store_id")).toString() == goodsId) {
                // The handler takes no argument, so the row is chosen through the grid's current
                // cell. This relies on rows() and the grid's model having the same order.
                grid->setCurrentIndex(grid->model()->index(r, 0));
                p->DBGrid1DblClick();
                return;
            }
        }
        // Marks the test as failed but does not stop it; later checks then run without the line.
        ADD_FAILURE() << "no row for " << goodsId.toStdString();
    }
    // Types into a cell of the lines grid.
    void setCell(int row, const QString& column, const QString& text) {
        auto* grid = w_->findChild<QTableView*>("grid_ok");
        auto* m = static_cast<QStandardItemModel*>(grid->model());
        // The assertion below leaves this helper alone when the column is unknown, and the calling
        // test goes on.
        const int col = columnOf(column);
        ASSERT_GE(col, 0) << column.toStdString();
        // Changing the item sends the model's change signal, by which the window learns of the new
        // text as it would from an editor.
        m->item(row, col)->setText(text);
        // Lets the window finish work it has put off to the event loop, such as reading the grid
        // again. Items and indexes taken before this call should not be used after it.
        QCoreApplication::processEvents();
    }
    // 保存 pressed in the window that has the keys.
    void save() {
        // Focus can be checked only in an active window, so tests that go on to expectKeysInCell()
        // save through this helper.
        QApplication::setActiveWindow(w_.get());
        w_->findChild<QPushButton*>("B_save")->click();
    }
    // A refused line's cell has the keys.
    void expectKeysInCell(int row, const QString& column) {
        auto* grid = w_->findChild<QTableView*>("grid_ok");
        testing_support::expectKeysInCell(grid, grid->model()->index(row, columnOf(column)));
    }
    int columnOf(const QString& column) {
        // Asks the window's own grid query for no rows, just to learn its columns. The position in
        // the record is used as the grid column, which holds as long as the grid shows the columns
        // in query order. The name passed in must be lower case, and an unknown one gives -1.
        auto q = db().exec(vougridsql(DataFrm->curkind) + " LIMIT 0", {{"vid", "x"}});
        QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i).toLower() == column)
                return i;
        return -1;
    }
    void setText(const char* name, const QString& t) {
        // The search is by type, so a name that belongs to a line edit yields null here and falls
        // to the second branch. The name must belong to one of the two.
        if (auto* c = w_->findChild<QComboBox*>(name))
            c->setEditText(t);
        else
            w_->findChild<QLineEdit*>(name)->setText(t);
    }
    // Gives the header of each kind values that its save accepts; a test can spoil a single field
    // afterwards. Kind 13 sets no supplier, because copying the order fills it in.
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
        // B_add is disabled for kind 13, so its line comes from the order, which addOrder() must
        // have stored before.
        if (kind == 13) {
            setText("t_cin_cgid", "CG9");
            w_->tttClick();
        } else {
            pick("G1");
            pick("G2");
        }
        for (int r = 0; r < w_->lines().size(); ++r) {
            setCell(r, "goods_num", "2");
            if (kind == 3 || kind == 9)
                setCell(r, "goods_yxdate", "2028-01-01");
        }
    }
    int headers(int kind, const QString& number) {
        // The kind's own table and id column are used, so one count serves all kinds. The pointer
        // is followed unchecked: the kind has to be one that documentKind() knows.
        const DocumentKind& k = *documentKind(kind);
        return db()
            .scalar("SELECT COUNT(*) FROM " + k.table + " WHERE " + k.idColumn + " = :n",
                    {{"n", number}})
            .toInt();
    }
    // Null until open() is called.
    std::unique_ptr<TFrmvou> w_;
    std::unique_ptr<UnitWatch> watch_;
};

class VouKinds : public VouTest, public ::testing::WithParamInterface<int> {};

// Walks one document of each kind from the empty window to its list: number shown, lines entered,
// totals, save, list entry, next number. Kind 13 differs throughout, as it copies its one line
// from an order and ends up as a receipt.
TEST_P(VouKinds, ADocumentIsEnteredSavedAndFoundInItsList) {
    const int kind = GetParam();
    if (kind == 13) {
        addLine(1, "CG9", "G1", "2", "10");
        db().insert(
            "new_purchase",
            {{"purchase_id", "CG9"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "否"}});
    }
    // Peeking does not take the number, so the window opened next must show this same one.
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
        // Nothing was typed here: the supplier comes from the header of the copied order.
        EXPECT_EQ(w.findChild<QComboBox*>("t_cin_gustomer")->currentText(), "供应商甲");
    } else {
        pick("G1");
        pick("G2");
    }
    ASSERT_EQ(w.lines().size(), kind == 13 ? 1 : 2);
    for (int r = 0; r < w.lines().size(); ++r) {
        setCell(r, "goods_num", "2");
        // A catalogue line's expiry is the user's to give.
        if (kind == 3 || kind == 9)
            setCell(r, "goods_yxdate", "2028-01-01");
    }
    // L_KIND counts the lines and L_NUM adds their quantities: two lines of 2 give 2 and 4, the
    // single copied line gives 1 and 2.
    EXPECT_EQ(w.findChild<QLineEdit*>("L_KIND")->text(), kind == 13 ? "1" : "2");
    EXPECT_EQ(w.findChild<QLineEdit*>("L_NUM")->text(), kind == 13 ? "2" : "4");
    fillHeader(kind);
    w.findChild<QPushButton*>("B_save")->click();
    // A receipt says it is saved; the others save without a word.
    ASSERT_EQ(messages_.texts(),
              kind == 3 || kind == 13 ? QStringList{"保存成功！"} : QStringList{})
        << messages_.last().toStdString();

    // A receipt made from an order is stored as a receipt, so it is looked for in the list of kind
    // 3.
    const int listKind = kind == 13 ? 3 : kind;
    auto list = db().select(headlistsql(listKind));
    ASSERT_EQ(list.size(),
              1 + (kind == 3 || kind == 13 ? 1 : 0)); // the stock receipt RK0 is listed too
    // The list's columns carry Chinese titles as names, and the number's title differs by kind.
    // The last branch is the one for kind 12.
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
    // The window shows the next number, with no lines; the counter holds it
    // until the next document's first line takes it.
    EXPECT_EQ(shownNumber(kind), followingNumber(number));
    EXPECT_EQ(peekvouid(db(), kind), followingNumber(number));
    EXPECT_TRUE(w.lines().isEmpty());
    // The lines have left the window but not the table: they stay under the number of the document
    // just saved.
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
    // A new damage report starts unapproved, and that is why W_damage lists it further down.
    EXPECT_EQ(d.value("damage_yon").toString(), "否");
    EXPECT_EQ(d.value("damage_reason").toString(), "破损");
    // The date was not typed; it is today by the clock of the test environment. The operator is
    // likewise filled in from the user who is logged in.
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
    // The pre-sale records have a counter of their own, 88, apart from the counter of the
    // document. G1 and G2 take one number each, so it ends two steps further on.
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
    // The earlier record of G1 is kept but is no longer current, so the two rows found above are
    // the new ones.
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_goodsys WHERE ysid = 'OLD'").toString(), "否");
    EXPECT_EQ(peekvouid(db(), 88), followingNumber(followingNumber(ys)));
}

TEST_F(VouTest, AFailedSaveLeavesNothingAndSaysSo) {
    db().insert("tbl_goodsys",
                {{"ysid", "OLD"}, {"goodsid", "G1"}, {"goodsnum", 1}, {"ynvolid", "是"}});
    open(8);
    const QString number = shownNumber(8);
    pick("G1");
    pick("G2");
    // Read after the picks, because writing the first line takes the number and moves the counter.
    // A value read on opening would be one step behind what the failed save has to leave.
    const QString counter8 = peekvouid(db(), 8);
    setText("T_pre_part", "美容部");
    // The pre-sale records cannot be numbered: the save fails after the
    // header and the first record's change were written.
    setCounter("88", "YJ2026");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_TRUE(messages_.last().contains("单据没有保存")) << messages_.last().toStdString();
    // The error comes after some writes, so these counts hold only if the header, the person row
    // and the change to OLD are all undone together.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_prepare").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_goodsys WHERE ysid = 'OLD'").toString(), "是");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_goodsys").toInt(), 1);
    EXPECT_EQ(peekvouid(db(), 8), counter8);
    EXPECT_EQ(peekvouid(db(), 88), "YJ2026");
    // The lines and the number stay for another try.
    EXPECT_EQ(shownNumber(8), number);
    EXPECT_EQ(w_->lines().size(), 2);
    // With a usable counter the same window saves at once, with nothing entered again, which shows
    // that the failure left it in working order.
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
    // Each round lets the save run further before it fails, on the same window and the same line.
    // The first round that stores a header ends the loop.
    for (int n = 4; n <= 12; ++n) {
        messages_.clear();
        db().failAfterStatements(n);
        w_->B_saveClick();
        // Switched off before the checks, since their own queries would otherwise be counted and
        // could fail.
        db().failAfterStatements(0);
        if (db().scalar("SELECT COUNT(*) FROM new_wholesale").toInt() == 1)
            break;
        ++failed;
        EXPECT_EQ(peekvouid(db(), 5), counter5) << n;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0) << n;
        ASSERT_FALSE(messages_.shown.isEmpty()) << n;
    }
    // Without this the test would pass when the very first round saved and no failure had been
    // tried.
    EXPECT_GT(failed, 0);
}

TEST_F(VouTest, TheLineCheckStopsAtAnOrderLineWithoutWarehouse) {
    open(1);
    pick("G1");
    // The quantity is valid, so the empty warehouse is the one thing left for the check to object
    // to.
    setCell(0, "goods_num", "3");
    setCell(0, "warehouse", "");
    setText("t_gustomer", "供应商甲");
    save();
    ASSERT_EQ(messages_.shown.size(), 1);
    // A fault in a line is shown as information and leads the user to the cell, while a fault in
    // the header is shown as an error.
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Info);
    EXPECT_EQ(messages_.last(), "对不起，[仓库名称]不能为空！");
    expectKeysInCell(0, "warehouse");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_purchase").toInt(), 0);
}

TEST_F(VouTest, APickedOrderLineHasNoQuantityUntilOneIsEntered) {
    open(1);
    pick("G1");
    auto l =
        db().select(
                "SELECT goods_num, warehouse, goods_date FROM new_goods WHERE voucher_kind = '1'")
            .value(0);
    // The quantity is null and not zero or one, so the save can tell that none was given and names
    // the column.
    EXPECT_TRUE(l.value("goods_num").isNull());
    EXPECT_EQ(l.value("warehouse").toString(), "主仓库");
    // A preset date is today, not a fixed day long past.
    EXPECT_EQ(l.value("goods_date").toString(), platform::clock().today().toString("yyyy-MM-dd"));
    setText("t_gustomer", "供应商甲");
    save();
    EXPECT_EQ(messages_.last(), "对不起,[采购数量]输入非法！");
    expectKeysInCell(0, "goods_num");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_purchase").toInt(), 0);
}

TEST_F(VouTest, ANewReceiptLineExpiresOnlyWhenTheUserSaysSo) {
    open(3);
    pick("G1");
    // The fixture's receipt RK0 is of the same kind, so it has to be left out to reach the new
    // line.
    const QVariantMap l =
        db().select("SELECT goods_date, goods_yxdate FROM new_goods WHERE voucher_kind = '3' AND "
                    "voucher_id <> 'RK0'")
            .value(0);
    EXPECT_EQ(l.value("goods_date").toString(), clock_.today().toString("yyyy-MM-dd"));
    // The production date is preset but the expiry is not, and the save below refuses the line
    // until one is typed.
    EXPECT_TRUE(l.value("goods_yxdate").isNull());
    setCell(0, "goods_num", "2");
    fillHeader(3);
    save();
    EXPECT_EQ(messages_.last(), "对不起，[有效日期]非法！");
    expectKeysInCell(0, "goods_yxdate");
    setCell(0, "goods_yxdate", "2028-01-01");
    w_->findChild<QPushButton*>("B_save")->click();
    EXPECT_EQ(messages_.last(), "保存成功！");
}

TEST_F(VouTest, AWholesaleWithTwoBadPricesWarnsTwice) {
    open(5);
    pick("G1");
    pick("G2");
    // The picked line takes the stock's sale price as its price, and one piece.
    auto l = db().select("SELECT goods_num, goods_share FROM new_goods WHERE voucher_kind = '5' "
                         "ORDER BY goods_id")
                 .value(0);
    // The first row is G1, whose catalogue sale price is 25.
    EXPECT_EQ(Money::fromVariant(l.value("goods_share")).toString(2), "25.00");
    EXPECT_EQ(Money::fromVariant(l.value("goods_num")).toString(0), "1");
    setCell(0, "goods_share", "");
    setCell(1, "goods_share", "");
    setText("t_whs_inv", "FP1");
    w_->findChild<QPushButton*>("B_save")->click();
    // The price check goes on past the first bad line, so each line has its own box, and still no
    // header is written.
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[0].text, "对不起，[批发价格]非法！");
    EXPECT_EQ(messages_.shown[1].text, "对不起，[批发价格]非法！");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_wholesale").toInt(), 0);
}

TEST_F(VouTest, ACellTheDatabaseRefusesIsShownAndNotStored) {
    open(3);
    pick("G1");
    setCell(0, "goods_num", "3");
    // A good 3 is stored first, so the refused text can be shown to leave the previous value and
    // not an empty cell.
    setCell(0, "goods_num", "三瓶");
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.last(), "对不起，[入库数量]输入非法！");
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
    // The second pick is not silently dropped: exactly one box appears, and the first line stays
    // as it was.
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(VouTest, DeletingTheLastLineLeavesZeroTotals) {
    open(12);
    pick("G1");
    // The answer is scripted before the click because the question is asked and answered inside
    // it.
    messages_.answers = {ui::Answer::Yes};
    w_->findChild<QPushButton*>("B_del")->click();
    EXPECT_EQ(messages_.last(), "你确实想删除【爽肤水】吗？");
    EXPECT_TRUE(w_->lines().isEmpty());
    // A sum over no lines must still show as 0 and not as an empty field.
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_KIND")->text(), "0");
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_NUM")->text(), "0");
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_price")->text(), "0");
}

TEST_F(VouTest, TheCloseQuestionDeletesTheUnsavedLinesOnlyOnOk) {
    open(5);
    const QString number = shownNumber(5);
    pick("G1");
    // The picker is opened on purpose: trying to close the window hides it even when the user then
    // cancels, as checked below.
    w_->picker()->show();
    messages_.answers = {ui::Answer::Cancel};
    w_->findChild<QPushButton*>("B_close")->click();
    EXPECT_EQ(messages_.last(), "有尚未保存的数据，你确定不保存而退出吗？");
    EXPECT_EQ(messages_.shown.last().title, "Velatra美容院管理系统");
    EXPECT_TRUE(w_->isVisible());
    EXPECT_FALSE(w_->picker()->isVisible());
    // The line was stored when it was picked, so Cancel must leave its row in place and Ok must
    // remove it.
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
    // The copied lines add up to 2 × 10 + 3 × 4 + 1 × 1 = 33. G3 is not in the catalogue, yet its
    // order line is copied all the same.
    EXPECT_EQ(w_->findChild<QLineEdit*>("L_price")->text(), "33");
    fillHeader(13);
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.texts(), QStringList{"保存成功！"}) << messages_.last().toStdString();
    EXPECT_EQ(
        db().scalar("SELECT instore_kind FROM new_instore WHERE purchase_id = 'CG9'").toString(),
        "采购入库");
    setText("t_cin_cgid", "CG9");
    w_->tttClick();
    EXPECT_EQ(messages_.last(), "没有此采购单号 或者 此采购单已经入库！");
    EXPECT_TRUE(w_->lines().isEmpty());
    // The fixture's 10 and the 2 received once; the refused second copy adds nothing.
    EXPECT_DOUBLE_EQ(stock("G1"), 12);
}

TEST_F(VouTest, ThePickerListsTheCatalogueOrTheStockByKind) {
    open(9);
    TFrmStoreInf* p = w_->picker();
    w_->findChild<QPushButton*>("B_add")->click();
    // A return to the warehouse may bring any goods, so kind 9 lists the catalogue; kind 12 below
    // can take out only what is there and lists the stock.
    EXPECT_TRUE(p->catalogueMode());
    EXPECT_EQ(p->windowTitle(), "货品信息");
    EXPECT_EQ(p->rows().size(), 2);
    // The rows are filtered as the text changes, with no button pressed; of the two names only 面膜
    // holds the character.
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

// One spoiled header field and the exact message the save must give for it.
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
    enterLines(f.kind);
    const QString counter = peekvouid(db(), f.kind);
    const int lines = int(w_->lines().size());
    fillHeader(f.kind);
    // The header is filled correctly first and then one field is overwritten, so the single
    // message expected below can have no other cause.
    setText(f.widget, QString::fromUtf8(f.text));
    messages_.clear();
    // Cleared together with the messages, so that the one flag left belongs to the one box of this
    // save.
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

// A lone blank counts as empty, as the cases for kinds 3 and 9 show, and an amount that is not a
// number is quoted back in its message. The blank inside 【请领部门 】 is part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VouHeaderFaults,
    ::testing::Values(HeaderFault{1, "t_gustomer", "", "对不起，【供应商名称】不能为空！"},
                      HeaderFault{3, "t_ins_invoice", " ", "对不起，【发票号】不能为空！"},
                      // Named as the window labels the field.
                      HeaderFault{3, "t_ins_gustomer", "", "对不起，【供应商】不能为空！"},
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
    // Opening and closing without a document spends no number: the counter
    // gives it when the first line is written.
    w_->close();
    // Showing the closed window again counts as a new opening, so the same object can be used for
    // several documents in a row.
    w_->show();
    EXPECT_EQ(shownNumber(5), "PF20261");
    EXPECT_EQ(counter("5"), "PF20261");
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
    // The window shows the number of the next document, which the counter holds.
    EXPECT_EQ(shownNumber(5), "PF20263");
    EXPECT_EQ(counter("5"), "PF20263");
    // Lines given up on closing leave the number to the next document too.
    pick("G1");
    messages_.answers = {ui::Answer::Ok};
    w_->close();
    w_->show();
    // Picking the line took PF20263 from the counter. Closing with Ok drops the line and has to
    // give the number back, or the next document would skip it.
    EXPECT_EQ(shownNumber(5), "PF20263");
    EXPECT_TRUE(w_->lines().isEmpty());
}

// ---- pick lists, receipts of orders, the picker's rights, the grid's editor

namespace {

struct ListCase {
    int kind;
    const char* widget;
    // An empty list is an expectation too: the box must then have no entries at all.
    std::vector<const char*> entries; // in order
};

class VouLists : public VouTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override {
        VouTest::SetUp();
        // The guests go in with the higher id first and with a blank after one name, so the
        // expected 供应商甲, 客户乙 shows that the list is put in order and its names trimmed.
        db().insert("tbl_guest", {{"guestid", "02"}, {"name", "客户乙 "}});
        db().insert("tbl_guest", {{"guestid", "01"}, {"name", "供应商甲"}});
        db().insert("tbl_payment", {{"payname", "支票"}});
        db().insert("tbl_payment", {{"payname", "转账"}});
        db().insert("tbl_section", {{"secid", "02"}, {"name", "美发部"}});
        addEmployee("0002", "李四", "1");
    }
};

TEST_P(VouLists, EachListHoldsItsNamesOnceInTheirOrder) {
    const ListCase& c = GetParam();
    open(c.kind);
    // A second opening refills without doubling.
    w_->close();
    w_->show();
    auto* box = w_->findChild<QComboBox*>(c.widget);
    ASSERT_NE(box, nullptr);
    QStringList got, want;
    for (int i = 0; i < box->count(); ++i)
        got << box->itemText(i);
    for (const char* e : c.entries)
        want << QString::fromUtf8(e);
    EXPECT_EQ(got, want);
    // Filling the list must not select its first entry, or a document could be saved with a name
    // that nobody chose.
    EXPECT_TRUE(box->currentText().isEmpty());
}

const std::vector<const char*> kGuests{"供应商甲", "客户乙"};
// 张三 comes from the base fixture and 李四 from the SetUp above.
const std::vector<const char*> kPeople{"张三", "李四"};

// The payment names differ by kind: 3 begins with 现金 and 4 and 5 with 欠款, and 5 leaves out 支票 and
// 转账 although both are in tbl_payment.
INSTANTIATE_TEST_SUITE_P(
    Fields, VouLists,
    ::testing::Values(
        ListCase{1, "t_gustomer", kGuests}, ListCase{1, "T_per", {}},
        ListCase{3, "t_ins_gustomer", kGuests},
        ListCase{3, "t_ins_way", {"现金", "欠款", "支票", "转账"}},
        ListCase{3, "t_ins_per", kPeople}, ListCase{3, "t_ins_storeper", kPeople},
        ListCase{4, "T_sre_gustomer", kGuests},
        ListCase{4, "t_sre_way", {"欠款", "现金", "支票", "转账"}},
        ListCase{5, "t_whs_gustomer", kGuests}, ListCase{5, "t_whs_way", {"欠款", "现金"}},
        ListCase{7, "t_dam_part", {"美容部", "美发部"}}, ListCase{8, "t_pre_examper", kPeople},
        ListCase{9, "t_yre_part", {"美容部", "美发部"}}, ListCase{9, "t_yre_storeper", kPeople},
        ListCase{12, "t_get_per", kPeople}, ListCase{12, "t_get_storeper", kPeople},
        ListCase{13, "t_cin_gustomer", kGuests}, ListCase{13, "t_cin_way", {}},
        ListCase{13, "t_cin_per", {}}),
    [](const auto& info) {
        // Test names must be unique and made of letters, digits and underscores; the kind and the
        // widget's name together give that.
        return "Kind" + std::to_string(info.param.kind) + "_" + info.param.widget;
    });

} // namespace

TEST_F(VouTest, AReceiptRecordsTheOrderItCopiedAndNoOrderIsReceivedTwice) {
    addOrder(); // CG9: G1
    addLine(1, "CG8", "G2", "3", "4");
    db().insert(
        "new_purchase",
        {{"purchase_id", "CG8"}, {"purchase_gustomer", "供应商丙"}, {"purchase_yon", "否"}});
    open(13);
    // Copying another order replaces the lines of the one copied before.
    setText("t_cin_cgid", "CG8");
    w_->tttClick();
    setText("t_cin_cgid", "CG9");
    w_->tttClick();
    ASSERT_EQ(w_->lines().size(), 1);
    EXPECT_EQ(w_->lines()[0].value("goods_id").toString(), "G1");
    // The window remembers the order its lines were copied from apart from the text field, and the
    // next steps rest on that difference.
    EXPECT_EQ(w_->copiedOrder(), "CG9");
    // The field edited after the copy names another order than the lines are of: the save
    // refuses until it names the copied one again.
    setText("t_cin_cgid", "CG8");
    fillHeader(13);
    const QString first = shownNumber(13);
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.texts(),
              QStringList{"入库单中的明细是采购单【CG9】的，采购单号却是【CG8】，不能保存！请按"
                          "“...”取采购单【CG8】的明细，或把采购单号改回【CG9】。"});
    EXPECT_EQ(headers(13, first), 0);
    messages_.clear();
    // Typing the number back is enough; the lines need not be copied again, because the remembered
    // order matches once more.
    setText("t_cin_cgid", "CG9");
    w_->findChild<QPushButton*>("B_save")->click();
    ASSERT_EQ(messages_.texts(), QStringList{"保存成功！"}) << messages_.last().toStdString();
    EXPECT_EQ(
        db().scalar("SELECT purchase_id FROM new_instore WHERE instore_id = :n", {{"n", first}})
            .toString(),
        "CG9");
    // An empty supplier means the order is no longer open: CG9 has been received, while CG8,
    // copied once but never saved, still is.
    EXPECT_TRUE(openOrderSupplier(db(), "CG9").isEmpty());
    EXPECT_EQ(openOrderSupplier(db(), "CG8"), "供应商丙");

    // Another workstation receives CG8 while this one holds its lines: the
    // save here is refused and writes nothing.
    setText("t_cin_cgid", "CG8");
    w_->tttClick();
    ASSERT_EQ(w_->lines().size(), 1);
    // A bare header is enough to make the order count as received. It is added after the lines
    // were copied, so the check made on copying cannot catch it and the one made on saving must.
    db().insert("new_instore",
                {{"instore_id", "RK-OTHER"}, {"purchase_id", "CG8"}, {"instore_kind", "采购入库"}});
    fillHeader(13);
    const QString second = shownNumber(13);
    w_->findChild<QPushButton*>("B_save")->click();
    EXPECT_EQ(messages_.last(), "采购单【CG8】已由入库单【RK-OTHER】入库，不能再次入库！");
    EXPECT_EQ(headers(13, second), 0);
    EXPECT_EQ(shownNumber(13), second);

    // The rule holds without the window too, inside the save's unit of work.
    DocumentHeader h{13, second, {}, "操作员甲"};
    h.values = {{"purchase_id", "CG9"},
                {"instore_invoice", "F"},
                {"instore_gustomer", "甲"},
                {"instore_smoney", "1"},
                {"instore_way", "现金"}};
    const SaveOutcome out = saveDocument(db(), h);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.error, orderReceivedMessage("CG9", first));
    EXPECT_EQ(headers(13, second), 0);
}

// The rest of a returned order, "X新": re-issued by a return (with the
// order's dates) or stored before its dates were kept (none), it is
// received like any order.
TEST_F(VouTest, TheRestOfAReturnedOrderIsReceived) {
    // The first round makes CG7新 through a real return: 3 of the 5 pieces of G1 go back, so 2
    // remain, and the 4 of G2 stay. The second writes CG8新 by hand with 2 of each and no dates.
    // Either way there are two lines, with 2 of G1.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        const QString order = stored ? QStringLiteral("CG8") : QStringLiteral("CG7");
        const QString rest = order + QStringLiteral("新");
        addLine(1, order, "G1", "5", "10");
        addLine(1, order, "G2", "4", "4");
        db().insert("new_purchase", {{"purchase_id", order},
                                     {"purchase_gustomer", "供应商甲"},
                                     {"purchase_date", "2026-03-01"},
                                     {"purchase_yon", "是"}});
        if (stored) {
            db().insert("new_reject", {{"reject_id", "TH8"}, {"purchase_id", order}});
            db().insert(
                "new_purchase",
                {{"purchase_id", rest}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "是"}});
            for (const char* g : {"G1", "G2"})
                db().insert("new_goods", {{"voucher_id", rest},
                                          {"voucher_kind", "1"},
                                          {"goods_id", g},
                                          {"goods_num", "2"},
                                          {"goods_price", "10"},
                                          {"warehouse", QStringLiteral("主仓库")}});
        } else {
            const ReturnSource src = purchaseReturnSource(db(), order);
            ASSERT_TRUE(src.found) << src.message.toStdString();
            const QString number = peekvouid(db(), 2);
            ASSERT_TRUE(addPurchaseReturnLine(db(), number, src.lines[0], "3").added);
            ASSERT_TRUE(savePurchaseReturn(
                            db(), {number, order, "FP9", "2026-03-02", "张三", "", "", "操作员"})
                            .saved);
        }
        // Measured anew in each round, as the receipt of the first round has already raised the
        // stock for the second.
        const double before = stock("G1");
        open(13);
        setText("t_cin_cgid", rest);
        w_->tttClick();
        ASSERT_EQ(w_->lines().size(), 2);
        // An order line without an expiry leaves it to the user, who gives
        // the batch's own in the receipt.
        for (int r = 0; r < 2; ++r)
            if (stored) {
                EXPECT_TRUE(w_->lines()[r].value("goods_yxdate").isNull()) << r;
                // Just the undated lines are given an expiry; those of the first round bring the
                // order's own and must pass the save without help.
                setCell(r, "goods_yxdate", "2029-06-30");
            }
        fillHeader(13);
        messages_.clear();
        w_->findChild<QPushButton*>("B_save")->click();
        EXPECT_EQ(messages_.texts(), QStringList{"保存成功！"});
        EXPECT_EQ(
            db().scalar("SELECT COUNT(*) FROM new_instore WHERE purchase_id = :o", {{"o", rest}})
                .toInt(),
            1);
        EXPECT_DOUBLE_EQ(stock("G1"), before + 2);
        // The order's dates, or today where it had none.
        const QString made = stored ? clock_.today().toString("yyyy-MM-dd") : "2026-01-01";
        EXPECT_EQ(db().scalar("SELECT MIN(g.goods_date) FROM new_goods g JOIN new_instore h ON "
                              "h.instore_id = g.voucher_id WHERE g.voucher_kind = '3' AND "
                              "h.purchase_id = :o",
                              {{"o", rest}})
                      .toString(),
                  made);
        w_.reset();
    }
}

TEST_F(VouTest, AWhollyReturnedOrderLeavesTheOrdersInTransit) {
    addLine(1, "CG6", "G1", "5", "10");
    db().insert(
        "new_purchase",
        {{"purchase_id", "CG6"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "是"}});
    const ReturnSource src = purchaseReturnSource(db(), "CG6");
    ASSERT_TRUE(src.found);
    const QString number = peekvouid(db(), 2);
    returnWholeSource(db(), 2, number, src.lines); // 整单全退
    ASSERT_TRUE(
        savePurchaseReturn(db(), {number, "CG6", "FP9", "2026-03-02", "张三", "", "", "操作员"})
            .saved);
    // The rest order is stored even when everything went back, so the list of open orders has to
    // leave it out by its own condition; a missing row would not explain the result.
    ASSERT_EQ(db().scalar("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = 'CG6新'").toInt(),
              1);
    QStringList listed;
    for (const QVariantMap& r : db().select(openOrdersSql(false)))
        listed << r.value("purchase_id").toString().trimmed();
    EXPECT_FALSE(listed.contains(QStringLiteral("CG6新")));
    EXPECT_FALSE(listed.contains(QStringLiteral("CG6")));
}

TEST_F(VouTest, AReceiptWithoutACopiedOrderIsNotSaved) {
    addOrder();
    open(13);
    setText("t_cin_cgid", "CG9"); // typed, never copied
    fillHeader(13);
    // With no order copied nothing fills in the supplier, so it is typed, and the refusal cannot
    // come from an empty header field.
    setText("t_cin_gustomer", "供应商甲");
    // A line left under the number from before (the copy is what counts).
    addLine(3, shownNumber(13), "G1", "2", "10");
    // Reads the grid again so that the window has a line to save. The refusal then rests on where
    // the line came from and not on an empty document.
    w_->findChild<QPushButton*>("B_ref")->click();
    w_->findChild<QPushButton*>("B_save")->click();
    EXPECT_EQ(messages_.last(), "入库单中的明细不是采购单【CG9】的，不能保存！请按“...”取采购单"
                                "【CG9】的明细。");
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM new_instore WHERE instore_kind = '采购入库'").toInt(), 0);
}

TEST_F(VouTest, ARestoreAfterAMinimiseKeepsTheDocumentInProgress) {
    open(3);
    const QString number = shownNumber(3);
    pick("G1");
    setText("t_ins_invoice", "FP7");
    // Qt sends the window a show event when it is restored.
    QShowEvent restored;
    // The bare show event comes first and the real minimise and restore after it; neither may be
    // taken for a new opening, which would clear the header and ask for a number.
    QApplication::sendEvent(w_.get(), &restored);
    w_->showMinimized();
    w_->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownNumber(3), number);
    EXPECT_EQ(w_->lines().size(), 1);
    EXPECT_EQ(w_->findChild<QLineEdit*>("t_ins_invoice")->text(), "FP7");
    // A new opening starts afresh (its lines asked about and dropped).
    messages_.answers = {ui::Answer::Ok};
    // A close followed by a show is what does start a new document, in contrast to the restore
    // above.
    w_->close();
    w_->show();
    EXPECT_TRUE(w_->findChild<QLineEdit*>("t_ins_invoice")->text().isEmpty());
    EXPECT_TRUE(w_->lines().isEmpty());
}

TEST_F(VouTest, EveryShownColumnHasItsTitleAndRoomForItsText) {
    addOrder();
    for (int kind : {1, 3, 4, 5, 7, 8, 9, 12, 13}) {
        // Set in each round, since closing the window with lines still unsaved asks its question
        // each time.
        messages_.answers = {ui::Answer::Ok};
        open(kind);
        enterLines(kind);
        auto* grid = w_->findChild<QTableView*>("grid_ok");
        const QFontMetrics fm(grid->font());
        // Titles and cells are measured each in their own font, as the header's may be wider than
        // the grid's.
        const QFontMetrics hfm(grid->horizontalHeader()->font());
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_FALSE(title.isEmpty()) << kind << " column " << c;
            // Titles made only of small letters, digits and underscores are column names from the
            // query that nobody translated.
            EXPECT_FALSE(QRegularExpression("^[a-z_0-9]+$").match(title).hasMatch())
                << kind << " shows the raw name " << title.toStdString();
            EXPECT_GE(grid->columnWidth(c), hfm.horizontalAdvance(title)) << kind << " " << c;
            const QString cell = grid->model()->index(0, c).data().toString();
            EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(cell))
                << kind << " " << cell.toStdString();
        }
        w_->close();
    }
}

TEST_F(VouTest, ThePickerLeavesTheTotalsInSight) {
    open(3);
    w_->findChild<QPushButton*>("B_add")->click();
    TFrmStoreInf* p = w_->picker();
    auto* total = w_->findChild<QLineEdit*>("L_price");
    // Converted to screen coordinates, because the picker is a window of its own and its frame is
    // given in those.
    const QRect totals(total->mapToGlobal(QPoint(0, 0)), total->size());
    EXPECT_FALSE(p->frameGeometry().intersects(totals))
        << "picker " << p->frameGeometry().y() << "+" << p->frameGeometry().height() << " totals "
        << totals.x() << "," << totals.y() << " " << totals.width();
    const QRect screen = w_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(totals)) << screen.width() << "x" << screen.height();
}

// Wherever the window stands (the user may have moved it to the bottom of the
// screen, or partly off it), the picker opens wholly on the screen's
// available area, its rows within reach, and so does the window. Below or
// above the window while there is room; else the window moves up and gives
// up height; a window whose fields need nearly the whole screen keeps them
// and the picker shows fewer rows, or lies over the window's foot.
TEST_F(VouTest, ThePickerOpensWhollyOnTheScreen) {
    open(3);
    const QRect avail = w_->screen()->availableGeometry();
    struct Place {
        const char* name;
        int top;     // of the window's frame
        int least;   // the window's minimum height (0: its own)
        bool beside; // the picker clear of the window
    };
    // The top edge that puts the window's frame in the middle of the available height.
    const int middle = avail.center().y() - w_->frameGeometry().height() / 2;
    // The heights are taken from the screen in use, so the cases hold on a screen of any size. In
    // the last one just 20 pixels are left beside the window, so the picker has to overlap it.
    const Place places[] = {{"top", avail.top(), 0, true},
                            {"middle", middle, 0, true},
                            {"near the bottom", avail.bottom() - 120, 0, true},
                            {"partly off the bottom", avail.bottom() - 40, 0, true},
                            {"tall fields", middle, avail.height() * 3 / 4, true},
                            {"nearly the screen", middle, avail.height() - 20, false}};
    for (const Place& at : places) {
        // The minimum is not lowered again afterwards, so the places with 0 have to stand before
        // the two with a height.
        if (at.least)
            w_->setMinimumHeight(at.least);
        w_->move(w_->frameGeometry().x(), at.top);
        w_->findChild<QPushButton*>("B_add")->click();
        TFrmStoreInf* p = w_->picker();
        ASSERT_TRUE(p->isVisible()) << at.name;
        const QRect r = p->frameGeometry();
        const QRect me = w_->frameGeometry();
        EXPECT_TRUE(avail.contains(r))
            << at.name << ": picker " << r.x() << "," << r.y() << " " << r.width() << "x"
            << r.height() << " in " << avail.width() << "x" << avail.height();
        EXPECT_TRUE(avail.contains(me)) << at.name << ": window " << me.y() << "+" << me.height();
        // The picker may shrink to find room, but not below the height its contents need.
        EXPECT_GE(p->height(), p->minimumSizeHint().height()) << at.name;
        // Checked both ways: where there is room the two must be apart, and in the last place they
        // must overlap.
        EXPECT_EQ(!r.intersects(me), at.beside)
            << at.name << ": picker " << r.y() << "+" << r.height() << " window " << me.y() << "+"
            << me.height();
        // Closed so that the next click on B_add opens the picker and places it anew.
        p->close();
    }
}

namespace {

// Catches the view's warnings about editors it no longer knows, from its
// making until stop().
QStringList* g_warnings = nullptr;
// Qt takes a plain function as its handler, with no object attached, so the list is reached
// through the global pointer. While this is installed other messages are collected too and not
// printed.
void catchWarnings(QtMsgType, const QMessageLogContext&, const QString& m) {
    if (g_warnings)
        *g_warnings << m;
}

// Installs the handler for as long as the object lives and keeps the former one to put back.
// Between installing and setting the pointer a message is dropped, which the null check in the
// handler allows for.
struct WarningCatcher {
    QStringList warnings;
    QtMessageHandler before;
    WarningCatcher() : before(qInstallMessageHandler(catchWarnings)) { g_warnings = &warnings; }
    ~WarningCatcher() { stop(); }
    void stop() {
        // Makes a second call harmless, as the destructor calls stop() again after a test has done
        // so. It also keeps one catcher from ending the collecting of another that has taken over
        // since.
        if (g_warnings != &warnings)
            return;
        qInstallMessageHandler(before);
        g_warnings = nullptr;
    }
};

} // namespace

TEST_F(VouTest, ACellStillBeingEditedIsStoredBeforeASave) {
    WarningCatcher caught;
    const QStringList& warnings = caught.warnings;
    // 保存 of the panel, and the click on the pre-sale panel's background.
    for (int kind : {3, 8}) {
        messages_.answers = {ui::Answer::Ok};
        open(kind);
        const QString number = shownNumber(kind);
        pick("G1");
        fillHeader(kind);
        if (kind == 3) {
            setCell(0, "goods_date", "2026-01-01");
            setCell(0, "goods_yxdate", "2027-01-01");
        }
        auto* grid = w_->findChild<QTableView*>("grid_ok");
        // Taken after the setCell() calls, because the grid may have been read again during them.
        const QModelIndex cell = grid->model()->index(0, columnOf("goods_num"));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // The 5 now exists in the open editor and nowhere else. Saving without first closing the
        // editor would store the picked quantity.
        editor->setText("5");
        if (kind == 3)
            w_->findChild<QPushButton*>("B_save")->click();
        else
            QTest::mouseClick(w_->panelOf(8), Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        EXPECT_EQ(headers(kind, number), 1) << kind << " " << messages_.last().toStdString();
        EXPECT_EQ(Money::fromVariant(
                      db().scalar("SELECT goods_num FROM new_goods WHERE voucher_kind = :k "
                                  "AND voucher_id = :n",
                                  {{"k", QString::number(kind)}, {"n", number}}))
                      .toString(0),
                  "5")
            << kind;
        w_->close();
    }
    // The old handler is back before the results are checked, so messages from here on are printed
    // as usual.
    caught.stop();
    for (const QString& w : warnings)
        EXPECT_FALSE(w.contains("commitData")) << w.toStdString();
}

TEST_F(VouTest, TheGridRebuiltUnderAnOpenEditorGivesNoWarning) {
    WarningCatcher caught;
    const QStringList& warnings = caught.warnings;
    open(3);
    QApplication::setActiveWindow(w_.get());
    pick("G1");
    auto* grid = w_->findChild<QTableView*>("grid_ok");
    // An edit stored with Tab: the grid is read again once the edit is in,
    // while the editor of the next cell, the warehouse's list, is open.
    const QModelIndex expiry = grid->model()->index(0, columnOf("goods_yxdate"));
    grid->setCurrentIndex(expiry);
    grid->edit(expiry);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(expiry));
    ASSERT_NE(editor, nullptr);
    editor->setText("2027-06-30");
    const QModelIndex store = grid->model()->index(0, columnOf("warehouse"));
    // Sends the delegate's two signals by hand, storing the edit and closing its editor as Tab
    // would. The next cell's editor is opened below before the event loop runs.
    Q_EMIT grid->itemDelegateForIndex(expiry)->commitData(editor);
    Q_EMIT grid->itemDelegateForIndex(expiry)->closeEditor(editor);
    grid->setCurrentIndex(store);
    grid->edit(store);
    QWidget* list = grid->indexWidget(store);
    ASSERT_NE(list, nullptr);
    // The list must have the focus when the grid is rebuilt beneath it. Moving the focus away
    // afterwards is the moment at which a forgotten editor would report to a view that no longer
    // knows it.
    list->setFocus();
    QCoreApplication::processEvents(); // the grid is read again
    w_->findChild<QLineEdit*>("t_ins_invoice")->setFocus();
    QCoreApplication::processEvents();
    caught.stop();
    for (const QString& w : warnings)
        EXPECT_FALSE(w.contains("commitData")) << w.toStdString();
    EXPECT_EQ(w_->lines()[0].value("goods_yxdate").toString(), "2027-06-30");
}

struct PickerRight {
    const char* user;
    bool admin;
};

class PickerRights : public VouTest, public ::testing::WithParamInterface<PickerRight> {};

TEST_P(PickerRights, OnlyTheAdministratorSeesAndChangesCostPrices) {
    // Set before the window is opened, so that the picker is built and filled for this user.
    DataFrm->curuser = QString::fromUtf8(GetParam().user);
    const bool admin = GetParam().admin;
    open(3);
    w_->findChild<QPushButton*>("B_add")->click();
    TFrmStoreInf* p = w_->picker();
    auto* grid = p->findChild<QTableView*>("DBGrid1");
    auto* model = static_cast<QStandardItemModel*>(grid->model());
    int priceCol = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == "进价")
            priceCol = c;
    // The column is in the model for both users; for the operator it is hidden, not missing.
    ASSERT_GE(priceCol, 0);
    EXPECT_EQ(!grid->isColumnHidden(priceCol), admin);
    QStandardItem* price = model->item(0, priceCol);
    EXPECT_EQ(bool(price->flags() & Qt::ItemIsEditable), admin);
    // Changes the item past the view, so this tests more than the missing edit flag: for the
    // operator the catalogue must keep its 10 even when the model changes.
    price->setText("99"); // as an edit would, were one allowed
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT goods_price FROM tbl_goods WHERE goods_id = "
                                             "'G1'"))
                  .toString(0),
              admin ? "99" : "10");
    // Its handler runs the settings command 货品信息 through the main window's
    // gate (tested with the program started).
    auto* goodsButton = p->findChild<QPushButton*>("SpeedButton3");
    EXPECT_EQ(goodsButton->isEnabled(), admin);
}

INSTANTIATE_TEST_SUITE_P(Users, PickerRights,
                         ::testing::Values(PickerRight{"管理员", true},
                                           PickerRight{"操作员甲", false}),
                         [](const auto& info) {
                             // The name says which right is tested, as the user names themselves
                             // are not valid in a test name.
                             return std::string(info.param.admin ? "Administrator" : "Operator");
                         });

// A cost price the administrator types into the picker is kept however the
// picker goes away, its cell left with Enter or still open in its editor.
TEST_F(VouTest, ACostPriceTypedInThePickerIsKeptHoweverThePickerGoes) {
    DataFrm->curuser = QStringLiteral("管理员");
    // One way for the picker to go away, and whether the cell was left before it did.
    struct Case {
        const char* how;
        bool enter; // the cell left with Enter before the picker goes
        std::function<void(TFrmStoreInf&)> leave;
    };
    const QList<Case> cases = {
        {"the frame's close, the cell open", false, [](TFrmStoreInf& p) { p.close(); }},
        {"关闭, the cell open", false,
         [](TFrmStoreInf& p) {
             QTest::mouseClick(p.findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
         }},
        {"hidden, the cell open", false, [](TFrmStoreInf& p) { p.hide(); }},
        {"the frame's close", true, [](TFrmStoreInf& p) { p.close(); }},
    };
    open(3);
    const QString price = QStringLiteral("SELECT goods_price FROM tbl_goods WHERE goods_id = 'G1'");
    int n = 0;
    for (const Case& c : cases) {
        // The rounds type 51, 52, 53 and 54, so a price left from the round before cannot pass for
        // the new one.
        const QString typed = QString::number(50 + ++n);
        w_->findChild<QPushButton*>("B_add")->click();
        TFrmStoreInf* p = w_->picker();
        ASSERT_TRUE(p->isVisible()) << c.how;
        QApplication::setActiveWindow(p);
        auto* grid = p->findChild<QTableView*>("DBGrid1");
        auto* model = grid->model();
        int priceCol = -1;
        for (int col = 0; col < model->columnCount(); ++col)
            if (model->headerData(col, Qt::Horizontal).toString() == "进价")
                priceCol = col;
        ASSERT_GE(priceCol, 0);
        int g1 = -1;
        // Looked up in each round, because the rows are filled again whenever the picker opens.
        for (int r = 0; r < p->rows().size(); ++r)
            if (p->rows()[r].value("goods_id").toString() == "G1")
                g1 = r;
        ASSERT_GE(g1, 0);
        grid->setFocus();
        grid->setCurrentIndex(model->index(g1, priceCol));
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor is the widget that holds the focus after F2. Were it still the grid, the keys
        // below would go to the grid and the test would prove nothing.
        QWidget* editor = p->focusWidget();
        ASSERT_NE(editor, grid) << c.how;
        // Selects the old price first, so that the typed digits replace it and are not added to
        // it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        if (c.enter) {
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents(); // the editor closes from the event loop
        }
        c.leave(*p);
        QApplication::processEvents();
        EXPECT_FALSE(p->isVisible()) << c.how;
        EXPECT_EQ(Money::fromVariant(db().scalar(price)).toString(0), typed) << c.how;
    }
    // Storing the price on the way out must neither fail nor ask anything.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(VouTest, ThePickerSearchTakesPercentAndUnderscoreAsTyped) {
    addGoods("_X", "乳液", "5", "8"); // code "C_X"
    open(3);
    w_->findChild<QPushButton*>("B_add")->click();
    TFrmStoreInf* p = w_->picker();
    // Read as a pattern, C_ would also match CG1 and CG2, because the underscore stands for any
    // character in LIKE. Taken as typed it is found in C_X alone, and the percent sign below in no
    // code at all.
    p->findChild<QLineEdit*>("T_code")->setText("C_");
    ASSERT_EQ(p->rows().size(), 1);
    EXPECT_EQ(p->rows()[0].value("goods_id").toString(), "_X");
    p->findChild<QLineEdit*>("T_code")->setText("%");
    EXPECT_TRUE(p->rows().isEmpty());
}

TEST_F(VouTest, ReturnTypedIntoACellStoresItOnceAndMovesOn) {
    WarningCatcher caught;
    const QStringList& warnings = caught.warnings;
    open(1);
    QApplication::setActiveWindow(w_.get());
    pick("G1");
    auto* grid = w_->findChild<QTableView*>("grid_ok");
    const int col = columnOf("goods_num");
    const QModelIndex cell = grid->model()->index(0, col);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "6");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The second pass handles what the first one may have posted in turn, such as reading the grid
    // again after the edit is stored.
    QCoreApplication::processEvents();
    caught.stop();
    for (const QString& w : warnings)
        EXPECT_FALSE(w.contains("commitData") || w.contains("closeEditor")) << w.toStdString();
    EXPECT_EQ(Money::fromVariant(w_->lines()[0].value("goods_num")).toString(0), "6");
    // The cursor is on the next cell to the right, not back on the edited one.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Greater and not exactly one more, since hidden columns may lie between two cells the cursor
    // can reach.
    EXPECT_GT(grid->currentIndex().column(), col);
}
