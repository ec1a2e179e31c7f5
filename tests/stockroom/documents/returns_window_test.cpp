// The purchase return, wholesale return and open-order windows, and the entry window's printout,
// driven by their controls.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/TFrmpreject.h"
#include "stockroom/documents/TFrmreject.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/TFrmztcg.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Each test seeds orders or documents straight into the database, builds one window on the shared
// DataFrm, works its controls as a user would, and then checks message texts, field texts and
// table counts. choose() and click() drive the windows, while child() finds controls by object
// name. The wholesale and entry tests call stock::rebuild after seeding, because their lines are
// inserted without going through a window. SetUp installs the recording printer that TearDown
// takes out again.
class ReturnsWindowTest : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        addGoods("G1", "爽肤水", "10", "25");
        addGoods("G2", "面膜", "4", "9");
        addEmployee("0001", "张三", "1");
        db().insert("tbl_payment", {{"payname", "现金"}});
        print::setService(&printer_);
    }
    void TearDown() override {
        // The print service holds a pointer to printer_, a member of this fixture, so it is unset
        // before the fixture is destroyed.
        print::setService(nullptr);
        WithUi::TearDown();
    }
    // The defaults give an approved order that is not yet overdue. Its total is 10 × 10 + 4 × 4 =
    // 116, which the purchase return test expects to see.
    void addOrder(const QString& id, const QString& yon = QStringLiteral("是"),
                  const QString& ydate = QStringLiteral("2026-12-31")) {
        addLine(1, id, "G1", "10", "10");
        addLine(1, id, "G2", "4", "4");
        db().insert("new_purchase", {{"purchase_id", id},
                                     {"purchase_gustomer", "供应商甲"},
                                     {"purchase_date", "2026-03-01"},
                                     {"purchase_ydate", ydate},
                                     {"purchase_yon", yon}});
    }
    // The receipt RK0 brings in 10 of G1 and the wholesale takes 5, so the rebuilt balance is 5.
    // The 60 received is 5 at the selling price 12, not at the cost 10.
    void addWholesale(const QString& id) {
        addLine(3, "RK0", "G1", "10", "10");
        addHeader(3, "RK0", "2026-01-05");
        addLine(5, id, "G1", "5", "10", "主仓库", "2026-01-01", "12");
        db().insert("new_wholesale", {{"wholesale_id", id},
                                      {"wholesale_invoice", "FP5"},
                                      {"wholesale_gustomer", "客户乙"},
                                      {"wholesale_way", "现金"},
                                      {"wholesale_smoney", "60"},
                                      {"wholesale_date", "2026-02-01"}});
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    template <class W> W* child(QWidget& w, const char* name) {
        W* c = w.findChild<W*>(name);
        // EXPECT does not end the test; it records the missing control's name, which tells which
        // window definition no longer matches.
        EXPECT_TRUE(c) << name;
        return c;
    }
    void click(QWidget& w, const char* button) { child<QPushButton>(w, button)->click(); }
    // The number is sent as key presses because setText would skip the handling of typed input,
    // such as turning letters to upper case. Return then makes the choice; without it the field
    // changes but no order is taken.
    void choose(QWidget& w, const QString& number) {
        auto* id = child<QLineEdit>(w, "t_id");
        id->setFocus();
        id->clear();
        QTest::keyClicks(id, number);
        QTest::keyClick(id, Qt::Key_Return);
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    print::RecordingPrinter printer_;
};

TEST_F(ReturnsWindowTest, PurchaseReturnChoosesReturnsAndSaves) {
    addOrder("CG1");
    // An unapproved order gets the same answer as one that does not exist.
    addOrder("CG2", "否");
    addOrder("CG3");
    TFrmreject w(*DataFrm);
    w.show();
    EXPECT_EQ(child<QLabel>(w, "L_number")->text(), "#########");
    choose(w, "cg2"); // typed letters turn to upper case
    EXPECT_EQ(child<QLineEdit>(w, "t_id")->text(), "CG2");
    EXPECT_EQ(messages_.last(), "没有此采购单号！");
    EXPECT_EQ(child<QLabel>(w, "L_number")->text(), "#########");
    // The counter holds the number to be handed out next, so it has to be read before the
    // successful choice uses it.
    const QString counter2 = counter("2");
    choose(w, "cg1");
    const QString number = child<QLabel>(w, "L_number")->text();
    EXPECT_EQ(number, counter2);
    EXPECT_EQ(child<QLineEdit>(w, "t_gys")->text(), "供应商甲");
    EXPECT_EQ(child<QLineEdit>(w, "t_je")->text(), "￥ 116 元");
    ASSERT_EQ(w.sourceLines().size(), 2);
    // A click on an order line proposes its quantity.
    auto* grid = child<QTableView>(w, "grid_source");
    // The click goes to the viewport, since visualRect gives viewport coordinates. Row 0 is the G1
    // line with quantity 10.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_EQ(child<QLineEdit>(w, "ttt")->text(), "10");
    child<QLineEdit>(w, "ttt")->setText("3");
    click(w, "B_return");
    ASSERT_EQ(w.returnLines().size(), 1);
    // 3 of the 10 ordered are returned at price 10, giving 30.
    EXPECT_EQ(child<QLineEdit>(w, "t_re_je")->text(), "￥ 30 元");
    // Another source drops the lines picked for this one; the number stays.
    choose(w, "CG3");
    EXPECT_EQ(child<QLabel>(w, "L_number")->text(), number);
    EXPECT_TRUE(w.returnLines().isEmpty());
    // An empty grid alone would not show that the dropped lines are gone, so the table is checked
    // for leftover rows of kind 2 as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '2'"), 0);
    click(w, "B_all");
    EXPECT_EQ(w.returnLines().size(), 2);
    click(w, "B_save");
    // The invoice number is checked before the date, so the date message can only appear once an
    // invoice has been entered.
    EXPECT_EQ(messages_.last(), "对不起，发票号不能为空！");
    child<QLineEdit>(w, "t_re_vou")->setText("FP1");
    child<QLineEdit>(w, "t_re_date")->setText("昨天");
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "对不起，退货日期非法！");
    child<QLineEdit>(w, "t_re_date")->setText("2026-04-01");
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "退货完成！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject WHERE purchase_id = 'CG3'"), 1);
    // The order is re-issued under its number plus 新 even though B_all returned every line of it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = 'CG3新'"), 1);
    EXPECT_EQ(child<QLabel>(w, "L_number")->text(), "#########");
    EXPECT_TRUE(child<QLineEdit>(w, "t_id")->text().isEmpty());
    EXPECT_FALSE(w.findChild<QWidget*>("ProgressBar1"));
    // The returned order names its re-issue.
    choose(w, "CG3");
    EXPECT_EQ(messages_.last(), "此单据已退过货，请对【CG3新】退货！");
}

// The order's number typed over after its lines were returned, without choosing (both grids
// close): 保存 names both orders and writes nothing. Chosen again, the return is saved against
// the order whose lines it holds.
TEST_F(ReturnsWindowTest, AReturnIsSavedOnlyAgainstTheOrderItsFieldNames) {
    addOrder("CG1");
    addOrder("CG3");
    TFrmreject w(*DataFrm);
    w.show();
    choose(w, "CG1");
    click(w, "B_all");
    ASSERT_EQ(w.returnLines().size(), 2);
    // The invoice is filled in early so that the later refusal can only come from the mismatched
    // order number.
    child<QLineEdit>(w, "t_re_vou")->setText("FP1");
    auto* id = child<QLineEdit>(w, "t_id");
    id->setFocus();
    // Select all and type over, with no Return: the field now says CG3 while the picked lines
    // still belong to CG1.
    QTest::keyClick(id, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(id, "CG3");
    EXPECT_TRUE(w.returnLines().isEmpty());
    // The list is compared as a whole below, so earlier messages have to go first.
    messages_.clear();
    click(w, "B_save");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral(
                                     "退货单中的明细是采购单【CG1】的，采购单号却是【CG3】，不能"
                                     "保存！请按“选择采购单”取采购单【CG3】的明细，或把采购单"
                                     "号改回【CG1】再按“选择采购单”。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_purchase WHERE purchase_id LIKE '%新'"), 0);
    choose(w, "CG1");
    // The two lines were only hidden while the field named another order; choosing CG1 shows them
    // again without picking them anew.
    ASSERT_EQ(w.returnLines().size(), 2);
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "退货完成！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject WHERE purchase_id = 'CG1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 1);
}

TEST_F(ReturnsWindowTest, AGivenUpReturnLeavesAGap) {
    addOrder("CG1");
    TFrmreject w(*DataFrm);
    w.show();
    choose(w, "CG1");
    const QString first = child<QLabel>(w, "L_number")->text();
    click(w, "B_all");
    // One answer is queued, so the first close is cancelled and the window stays. The second close
    // finds no queued answer and goes through, dropping the picked lines.
    messages_.answers = {ui::Answer::Cancel};
    click(w, "B_close");
    EXPECT_TRUE(w.isVisible());
    click(w, "B_close");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '2'"), 0);
    w.show();
    choose(w, "CG1");
    // The abandoned number is not handed out again: the next return gets the one after it.
    EXPECT_EQ(child<QLabel>(w, "L_number")->text(), followingNumber(first));
}

TEST_F(ReturnsWindowTest, WholesaleReturnProposesTheRefundAndOffersEmployees) {
    addWholesale("PF1");
    addEmployee("9999", "管理员", "x");
    TFrmpreject w(*DataFrm);
    w.show();
    EXPECT_EQ(child<QComboBox>(w, "t_pre_per")->findText("张三"), 0);
    EXPECT_EQ(child<QComboBox>(w, "t_pre_storeper")->findText("张三"), 0);
    EXPECT_EQ(child<QComboBox>(w, "t_pre_way")->findText("现金"), 0);
    choose(w, "PF0");
    EXPECT_EQ(messages_.last(), "没有此批发单号！");
    choose(w, "pf1");
    EXPECT_EQ(child<QLineEdit>(w, "t_wh_kh")->text(), "客户乙");
    EXPECT_EQ(child<QLineEdit>(w, "t_wh_ssje")->text(), "60");
    child<QTableView>(w, "grid_source")->selectRow(0);
    child<QLineEdit>(w, "ttt")->setText("2");
    // The return price may differ from the 12 of the sale: 2 × 8 = 16 becomes both the amount and
    // the proposed refund.
    child<QLineEdit>(w, "tttt")->setText("8");
    click(w, "B_return");
    EXPECT_EQ(child<QLineEdit>(w, "t_pre_je")->text(), "￥ 16 元");
    EXPECT_EQ(child<QLineEdit>(w, "t_pre_smoney")->text(), "16");
    EXPECT_EQ(child<QLineEdit>(w, "t_pre_zkl")->text(), "1");
    // The administrator is among the people; a refund below 0 is refused.
    EXPECT_GE(child<QComboBox>(w, "t_pre_per")->findText("管理员"), 0);
    child<QLineEdit>(w, "t_pre_vou")->setText("FP8");
    child<QLineEdit>(w, "t_pre_smoney")->setText("-1");
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "对不起，【实收金额】非法！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_preject"), 0);
    // A refund below the proposed 16 is accepted, and the typed value is what gets stored.
    child<QLineEdit>(w, "t_pre_smoney")->setText("15");
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "退货完成！");
    EXPECT_EQ(valueText(db().scalar("SELECT preject_smoney FROM new_preject")), "15");
    // The re-issued wholesale keeps what was not returned, 5 − 2 = 3.
    EXPECT_EQ(
        valueText(db().scalar(
            "SELECT goods_num FROM new_goods WHERE voucher_id = 'PF1新' AND voucher_kind = '5'")),
        "3");
    // 10 received − 5 sold + 2 returned = 7.
    EXPECT_EQ(stock("G1"), 7);
}

TEST_F(ReturnsWindowTest, OpenOrdersListShowsLinesAndStartsTheReceipt) {
    addOrder("CG1");
    addOrder("CG2", "否");
    addOrder("CG3", "是", "2020-01-01"); // expected in the past
    // The main window's runner stands in: the command sets its kind and shows
    // its window.
    stockroom::setWindowCommandRunner([](const QString& cls, int kind, QWidget*) {
        // The kind is set before the window is built, the same order the printing test follows.
        DataFrm->curkind = kind;
        std::unique_ptr<QDialog> d;
        if (cls == QLatin1String("TFrmvou"))
            d = std::make_unique<TFrmvou>(*DataFrm);
        if (d)
            ui::execModal(*d);
        return bool(d);
    });
    // The date comes from the test clock, so which orders count as overdue does not depend on the
    // day the test runs.
    DataFrm->ztcg_ado->reopen(openOrdersSql(true),
                              {{"today", clock_.today().toString("yyyy-MM-dd")}});
    TFrmztcg w(*DataFrm);
    w.show();
    EXPECT_TRUE(w.shownFlag());
    ASSERT_EQ(DataFrm->ztcg_ado->rowCount(), 1); // neither the unapproved nor the overdue order
    auto* grid = child<QTableView>(w, "DBGrid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(child<QTableView>(w, "DBGrid2")->model()->rowCount(), 2);
    QString order;
    // The script is queued before the click because the click opens a modal dialog and does not
    // return until that closes. It copies the order number out, then rejects the dialog to end it.
    ui::pushDialogScript([&](QDialog& d) {
        order = d.findChild<QLineEdit*>("t_cin_cgid")->text();
        d.reject();
    });
    click(w, "B_in");
    EXPECT_EQ(DataFrm->curkind, 13);
    EXPECT_EQ(order, "CG1");
    w.close();
    EXPECT_FALSE(w.shownFlag());
    // With no open orders the button does nothing.
    DataFrm->ztcg_ado->reopen(openOrdersSql(true), {{"today", "2099-01-01"}});
    w.show();
    // The runner would overwrite this 0, so finding it unchanged shows that no command was
    // started.
    DataFrm->curkind = 0;
    click(w, "B_in");
    EXPECT_EQ(DataFrm->curkind, 0);
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    // The runner is global and would otherwise stay in place for later tests.
    stockroom::setWindowCommandRunner({});
}

TEST_F(ReturnsWindowTest, EntryWindowPrintsItsDocument) {
    addLine(3, "RK0", "G1", "10", "10");
    addHeader(3, "RK0", "2026-01-05");
    db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    // Kind 5 makes the entry window a wholesale document, and it has to be set before
    // construction.
    DataFrm->curkind = 5;
    TFrmvou w(*DataFrm);
    w.show();
    click(w, "B_print");
    EXPECT_EQ(messages_.last(), "没有记录，不能打印！");
    EXPECT_TRUE(printer_.jobs.isEmpty());
    // The line is written under the window's current number with no header saved, so printing has
    // to work from a document still being entered.
    addLine(5, DataFrm->curvouid, "G1", "2", "10", "主仓库", "2026-01-01", "12"); // unsaved
    w.findChild<QComboBox*>("t_whs_gustomer")->setEditText("客户乙");
    click(w, "B_print");
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice& d = *printer_.last();
    EXPECT_TRUE(d.find("批      发      单"));
    EXPECT_TRUE(d.find("票据单号：" + DataFrm->curvouid));
    EXPECT_TRUE(d.find("客户名称：客户乙"));
    EXPECT_TRUE(d.find("批发价格"));
    // 2 × 12 = 24.00, so the page total uses the selling price, not the cost of 10.
    EXPECT_TRUE(d.find("本页金额：24.00元"));
    // Only the start of the footer is compared; whatever follows the page count is left open.
    EXPECT_TRUE(d.findStarting("打印日期:" + clock_.today().toString("yyyy-MM-dd") +
                               " || 操作员:操作员甲 || 共记 1 页"));
}

} // namespace
