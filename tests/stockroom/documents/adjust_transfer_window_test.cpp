// The price adjustment and stock transfer windows, driven by their controls.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/db/unit_of_work.h"
#include "common/platform/clock.h"
#include "common/print/printer_ui.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/documents/TFrmallcate.h"
#include "stockroom/documents/TFrminto.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Drives the price adjustment and stock transfer windows through their named child widgets, on a
// stock of two goods, and checks the fields, the messages and the database after each step. A test
// builds its window on the shared DataFrm; a picked line goes to new_goods at once under the
// window's document number, and the save then writes the header and lets prices or stock change.
// Questions take their answers from messages_.answers, and print jobs end in printer_. The helpers
// find widgets by object name, so renaming a control in a window breaks the tests that use it.
class AdjustTransferWindowTest : public testing_support::WithUi<DocumentsTest> {
protected:
    // The base SetUp comes first because the rest writes to its database. The receipt gives 10 of
    // A1 (cost 10, sale 25) and 6 of A2 (cost 4, sale 9) in 主仓库; the totals and remainders
    // expected below are worked out from these figures. The rebuild follows the receipt's header,
    // so that the balances count its lines.
    void SetUp() override {
        WithUi::SetUp();
        addGoods("A1", "爽肤水", "10", "25");
        addGoods("A2", "面膜", "4", "9");
        addLine(3, "RK0", "A1", "10", "10");
        addLine(3, "RK0", "A2", "6", "4");
        addHeader(3, "RK0", "2026-01-05");
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
        db().insert("tbl_houseware", {{"houseid", "02"}, {"name", "二号仓"}});
        addEmployee("0001", "张三", "1");
        print::setService(&printer_);
    }
    // The print service holds a pointer to printer_, a member of this fixture, so it is unset
    // before the fixture goes away and the next test starts without a dangling printer.
    void TearDown() override {
        print::setService(nullptr);
        WithUi::TearDown();
    }
    // A widget missing under this name and type is recorded as a failure with its name, and null
    // is returned; the callers use the result at once, so the name must be the window's exact
    // object name.
    template <class W> W* child(QWidget& w, const char* name) {
        W* c = w.findChild<W*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Makes the row current and selected without sending a mouse event. Where the reaction to a
    // click itself is tested, QTest::mouseClick is used instead.
    void selectRow(QWidget& w, const char* grid, int row) {
        child<QTableView>(w, grid)->selectRow(row);
    }
    // QPushButton::click() does nothing on a disabled button, so a button wrongly disabled shows
    // up only in the checks that follow the press.
    void click(QWidget& w, const char* button) { child<QPushButton>(w, button)->click(); }
    // Reads the catalogue, not the window's rows, and so tells whether an adjustment has taken
    // effect.
    QString sale(const QString& id) {
        return valueText(
            db().scalar("SELECT goods_sale FROM tbl_goods WHERE goods_id = :g", {{"g", id}}));
    }
    // Counts the lines of one voucher kind under every number, saved or not: "11" is the
    // adjustment, "10" the transfer. Zero therefore means no line was left behind under another
    // number either.
    int lineCount(const QString& kind) {
        return db()
            .scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = :k", {{"k", kind}})
            .toInt();
    }
    print::RecordingPrinter printer_;
};

TEST_F(AdjustTransferWindowTest, AdjustPicksSavesAndShowsTheNextNumber) {
    TFrmallcate w(*DataFrm);
    w.show();
    const QString number = child<QLineEdit>(w, "T_all_id")->text();
    EXPECT_EQ(number, DataFrm->curvouid);
    EXPECT_EQ(child<QLineEdit>(w, "t_all_date")->text(), clock_.today().toString("yyyy-MM-dd"));
    ASSERT_EQ(w.stockRows().size(), 2);
    // Index 0 means the people's list starts with a name, while the warehouse filter starts with a
    // blank entry, which stands for no warehouse condition.
    EXPECT_EQ(child<QComboBox>(w, "t_all_per")->findText("张三"), 0);
    EXPECT_EQ(child<QComboBox>(w, "T_WARE")->itemText(0), "");

    // Filter: the code wins over the name.
    child<QLineEdit>(w, "T_code")->setText("CA2");
    // 爽 matches A1 only and CA2 matches A2 only, so the single row A2 below can come only from the
    // code.
    child<QLineEdit>(w, "T_NAME")->setText("爽");
    click(w, "B_filter");
    ASSERT_EQ(w.stockRows().size(), 1);
    EXPECT_EQ(w.stockRows()[0].value("store_id").toString(), "A2");
    // Both filters are emptied and applied again to bring back A1 as row 0 and A2 as row 1, the
    // row numbers used for the picks below.
    child<QLineEdit>(w, "T_code")->clear();
    child<QLineEdit>(w, "T_NAME")->clear();
    click(w, "B_filter");

    selectRow(w, "grid_store", 0);
    child<QLineEdit>(w, "t_THJE")->setText("-1");
    click(w, "B_adjust");
    EXPECT_EQ(messages_.last(), "对不起，[调后价格]非法！");
    child<QLineEdit>(w, "t_THJE")->setText("30");
    click(w, "B_adjust");
    // The same row is pressed twice: the first press adds A1 at 30, the second is refused because
    // its goods are already among the lines.
    click(w, "B_adjust");
    EXPECT_EQ(messages_.last(), "此货品已经在调价明细中，不能重复添加！");
    selectRow(w, "grid_store", 1);
    // Zero is a valid new price, unlike the -1 refused above.
    child<QLineEdit>(w, "t_THJE")->setText("0");
    click(w, "B_adjust");
    ASSERT_EQ(w.lines().size(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "t_all_kind")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(w, "t_all_num")->text(), "16");
    EXPECT_EQ(child<QLineEdit>(w, "t_all_je1")->text(), "304"); // 10 × 25 + 6 × 9
    // 10 × 30 + 6 × 0 = 300, so the difference below is 300 − 304 = −4.
    EXPECT_EQ(child<QLineEdit>(w, "t_all_je2")->text(), "300");
    EXPECT_EQ(child<QLineEdit>(w, "t_all_ce")->text(), "-4");
    EXPECT_EQ(sale("A1"), "25"); // not before the save

    // Print: the form of the adjustment.
    click(w, "B_print");
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_TRUE(printer_.last()->find("货 品 调 价 单"));
    EXPECT_TRUE(printer_.last()->find("票据单号：" + number));

    // Delete one line after the question (answered No, then Yes).
    messages_.answers = {ui::Answer::No};
    // The one scripted answer is used up by the first question. The second finds the list empty
    // and is taken as consent, so the line goes.
    selectRow(w, "grid_lines", 1);
    w.N_delClick();
    EXPECT_EQ(w.lines().size(), 2);
    w.N_delClick();
    EXPECT_EQ(messages_.last(), "你确实想删除【面膜】吗？");
    EXPECT_EQ(w.lines().size(), 1);

    child<QComboBox>(w, "t_all_per")->setEditText("张三");
    click(w, "B_save");
    EXPECT_EQ(sale("A1"), "30");
    // A2 had been picked at 0, but its line was deleted before the save, so its price stays 9.
    EXPECT_EQ(sale("A2"), "9");
    EXPECT_EQ(
        db().scalar("SELECT adjust_examper FROM adjust WHERE adjust_id = :id", {{"id", number}})
            .toString(),
        "张三");
    // The save spends the number, and the window must move on to a fresh one that
    // DataFrm->curvouid shares; reusing the old one would put new lines under a saved document.
    EXPECT_NE(child<QLineEdit>(w, "T_all_id")->text(), number);
    EXPECT_EQ(child<QLineEdit>(w, "T_all_id")->text(), DataFrm->curvouid);
    EXPECT_TRUE(w.lines().isEmpty());
    EXPECT_FALSE(w.findChild<QWidget*>("ProgressBar1"));
}

TEST_F(AdjustTransferWindowTest, ClosingWithLinesAsksAndOkDeletesThem) {
    TFrmallcate w(*DataFrm);
    w.show();
    const QString number = child<QLineEdit>(w, "T_all_id")->text();
    click(w, "B_print");
    EXPECT_EQ(messages_.last(), "没有记录，不能打印！");
    selectRow(w, "grid_store", 0);
    child<QLineEdit>(w, "t_THJE")->setText("1");
    click(w, "B_adjust");
    // Cancel must keep the window open. The next press has no scripted answer left and counts as
    // OK, which deletes the lines from new_goods and closes the window.
    messages_.answers = {ui::Answer::Cancel};
    click(w, "B_close");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messages_.last(), "有尚未保存的数据，你确定不保存而退出吗？");
    click(w, "B_close");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(lineCount("11"), 0);
    // The number stays the window's for the next opening.
    w.show();
    EXPECT_EQ(child<QLineEdit>(w, "T_all_id")->text(), number);
    // 清除 drops every line without a question.
    selectRow(w, "grid_store", 0);
    click(w, "B_adjust");
    // Emptied first, so that anything in shown afterwards was raised by the clearing itself.
    messages_.clear();
    w.N_clearClick();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(lineCount("11"), 0);
    // With no lines the total is blank, not "0".
    EXPECT_TRUE(child<QLineEdit>(w, "t_all_kind")->text().isEmpty());
}

TEST_F(AdjustTransferWindowTest, TransferLocksTheWarehousesWhileItHasLines) {
    TFrminto w(*DataFrm);
    w.show();
    const QString number = child<QLineEdit>(w, "T_into_id")->text();
    auto* to = child<QComboBox>(w, "t_into_to");
    auto* in = child<QComboBox>(w, "t_into_in");
    EXPECT_TRUE(w.stockRows().isEmpty());
    to->setEditText("主仓库");
    click(w, "B_source");
    ASSERT_EQ(w.stockRows().size(), 2);
    // A click on a stock row proposes its whole quantity.
    auto* grid = child<QTableView>(w, "grid_store");
    grid->selectRow(0);
    // A real mouse event on the viewport is needed here, as selecting the row by code is not a
    // click. visualRect() gives viewport coordinates, so the centre of the cell falls on row 0,
    // which holds the 10 of A1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_EQ(child<QLineEdit>(w, "t_into_num")->text(), "10");
    click(w, "B_move");
    EXPECT_EQ(messages_.last(), "对不起，[调入仓库]不能为空！");
    in->setEditText("主仓库");
    click(w, "B_move");
    EXPECT_EQ(messages_.last(), "对不起，[调入仓库]与[调出仓库]不能相同！");
    in->setEditText("二号仓");
    child<QLineEdit>(w, "t_into_num")->setText("4");
    click(w, "B_move");
    ASSERT_EQ(w.lines().size(), 1);
    // Both boxes are locked because the line was picked for this pair of warehouses: a save
    // refuses lines whose destination differs from the header's, or whose source does not hold the
    // batch.
    EXPECT_FALSE(in->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    // 4 pieces at the sale price 25, not at the cost 10.
    EXPECT_EQ(child<QLineEdit>(w, "t_into_je")->text(), "100");
    // Typing in the code filter reloads the source's stock.
    child<QLineEdit>(w, "T_code")->setText("CA2");
    ASSERT_EQ(w.stockRows().size(), 1);
    click(w, "B_print");
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_TRUE(printer_.last()->find("调入仓库：二号仓"));
    EXPECT_TRUE(printer_.last()->find("调出仓库：主仓库"));
    // Clearing the lines opens the boxes again; the source's rows are chosen anew.
    w.N_clearClick();
    EXPECT_TRUE(in->isEnabled() && to->isEnabled());
    EXPECT_TRUE(w.stockRows().isEmpty());
    click(w, "B_filter"); // the source's rows of code CA2 again
    grid->selectRow(0);
    // The quantity box still holds the 4 typed for A1 and the destination is still 二号仓, so this
    // moves 4 of the 6 of A2 and leaves 2.
    click(w, "B_move");
    click(w, "B_save");
    EXPECT_EQ(stock("A2"), 2);
    EXPECT_EQ(stock("A2", "二号仓"), 4);
    EXPECT_EQ(db().scalar("SELECT allcate_outstr FROM new_allcate WHERE allcate_id = :id",
                          {{"id", number}})
                  .toString(),
              "主仓库");
    // Exactly the next number: picking, clearing and picking again took none in between.
    EXPECT_EQ(child<QLineEdit>(w, "T_into_id")->text(), followingNumber(number));
    EXPECT_TRUE(in->isEnabled());
    // The save says so, and the source's stock is shown as it now stands.
    EXPECT_EQ(messages_.last(), "保存成功！");
    EXPECT_EQ(to->currentText(), "主仓库");
    // Both goods show again although CA2 had been typed as the code filter, so A2 is now row 1.
    ASSERT_EQ(w.stockRows().size(), 2);
    EXPECT_EQ(valueText(w.stockRows()[1].value("store_num")), "2");
}

// A transfer of several lines whose save is refused for one of them (its
// source holds less of the batch now): the message names no goods, so the
// lines' current row goes to the line refused.
TEST_F(AdjustTransferWindowTest, ARefusedTransferPutsTheCurrentRowOnTheLineRefused) {
    TFrminto w(*DataFrm);
    w.show();
    child<QComboBox>(w, "t_into_to")->setEditText("主仓库");
    click(w, "B_source");
    child<QComboBox>(w, "t_into_in")->setEditText("二号仓");
    ASSERT_EQ(w.stockRows().size(), 2);
    // 3 of each is within the stock at the time of the pick (10 and 6), so both lines are accepted
    // and only the later save can refuse one.
    for (int row : {0, 1}) {
        selectRow(w, "grid_store", row);
        child<QLineEdit>(w, "t_into_num")->setText("3");
        click(w, "B_move");
    }
    ASSERT_EQ(w.lines().size(), 2);
    ASSERT_EQ(rowText(w.lines()[1], "goods_id"), "A2");
    // A requisition saved meanwhile takes 4 of the 6 of A2.
    const QString get = takevouid(db(), 12);
    addLine(12, get, "A2", "4", "4");
    // Lines without a header move no stock. With it, A2 falls from 6 to 2, less than the 3 on the
    // transfer's line.
    addHeader(12, get, "2026-05-01");
    auto* grid = child<QTableView>(w, "grid_lines");
    // The current row starts on the good line, so finding it on row 1 afterwards shows that the
    // refused save moved it.
    grid->selectRow(0);
    const QString number = child<QLineEdit>(w, "T_into_id")->text();
    click(w, "B_save");
    EXPECT_EQ(messages_.last(), "对不起，[调出数量]不能大于[库存数量]！");
    EXPECT_FALSE(documentExists(db(), 10, number));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
    // The refused save keeps its lines, so closing asks about them and needs an answer.
    messages_.answers = {ui::Answer::Ok};
    w.close();
}

// How the source changes after its rows were chosen.
enum class SourceChange { Other, Emptied, Cleared };

TEST_F(AdjustTransferWindowTest, AChangedSourceEmptiesTheStockAndMovesNothing) {
    // A third warehouse serves as destination because it differs from both sources used, 主仓库 and
    // 二号仓; otherwise the rule against equal warehouses could refuse the move first.
    db().insert("tbl_houseware", {{"houseid", "03"}, {"name", "三号仓"}});
    for (SourceChange change :
         {SourceChange::Other, SourceChange::Emptied, SourceChange::Cleared}) {
        SCOPED_TRACE(int(change));
        TFrminto w(*DataFrm);
        w.show();
        auto* to = child<QComboBox>(w, "t_into_to");
        to->setEditText("主仓库");
        click(w, "B_source");
        ASSERT_EQ(w.stockRows().size(), 2);
        // A copy of the row, kept so that it can be handed to the rule after the window has
        // dropped its own.
        const QVariantMap held = w.stockRows()[0];
        child<QComboBox>(w, "t_into_in")->setEditText("三号仓");
        child<QLineEdit>(w, "t_into_num")->setText("1");
        // Picking a line locks the source box and clearing the lines unlocks it, so here the
        // source changes after an unlock rather than straight after loading.
        if (change == SourceChange::Cleared) {
            selectRow(w, "grid_store", 0);
            click(w, "B_move");
            ASSERT_EQ(w.lines().size(), 1);
            w.N_clearClick();
        }
        // Other and Cleared both switch to 二号仓, which holds nothing of A1; only Emptied leaves the
        // source blank.
        to->setEditText(change == SourceChange::Emptied ? "" : "二号仓");
        EXPECT_TRUE(w.stockRows().isEmpty());
        EXPECT_EQ(child<QTableView>(w, "grid_store")->model()->rowCount(), 0);
        click(w, "B_move");
        EXPECT_TRUE(w.lines().isEmpty());
        // The rule refuses the row held from before, whatever shows.
        const LineOutcome o =
            addTransferLine(db(), DataFrm->curvouid, held, "1", "三号仓", "二号仓");
        EXPECT_FALSE(o.added);
        EXPECT_EQ(o.message, "对不起，此货品不在[调出仓库]中，请重新选择！");
        click(w, "B_save");
        EXPECT_EQ(stock("A1"), 10);
        EXPECT_EQ(stock("A1", "二号仓"), 0);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '10'").toInt(),
                  0);
        messages_.answers = {ui::Answer::Ok};
        w.close();
    }
}

TEST_F(AdjustTransferWindowTest, TheAdministratorIsAmongTheTransferAndAdjustmentPeople) {
    // Added before either window is built, so that it is there whenever they fill their lists of
    // people.
    addEmployee("9999", "管理员", "x");
    TFrminto into(*DataFrm);
    into.show();
    for (const char* box : {"t_into_per", "t_into_examper"})
        EXPECT_GE(child<QComboBox>(into, box)->findText("管理员"), 0) << box;
    TFrmallcate adjust(*DataFrm);
    adjust.show();
    EXPECT_GE(child<QComboBox>(adjust, "t_all_per")->findText("管理员"), 0);
}

// 保存 of a transfer and of a price adjustment right after it stood, on the server: the
// connection is cut after each COMMIT before the window's next statement, and the server refuses
// new connections until the press is over. Each window says the document stood and what could not
// follow, never shows its number for the next one, and the next document goes on as usual.
TEST_F(AdjustTransferWindowTest, EveryStepAfterASaveIsToldAsFollowingIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the program: its connection is never cut after a COMMIT";
    testing_support::Relayed relay(DataFrm->ADOConnection1(), programDir());
    // The test reads on a connection of its own: the window's meets the cuts.
    const std::unique_ptr<db::Db> mine = secondConnection("sweep");
    // The query must name its number column n. Values are trimmed so that padding from the
    // database cannot make equal numbers differ.
    auto numbers = [&](const char* sql) {
        QStringList out;
        for (const QVariantMap& r : mine->select(QString::fromLatin1(sql)))
            out << r.value("n").toString().trimmed();
        return out;
    };
    // Adds the header rows to all lines in new_goods, so a header or a line written twice or lost
    // changes the one figure. The argument is a table name put straight into the SQL.
    auto rows = [&](const char* header) {
        return mine->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(header))
                   .toInt() +
               mine->scalar("SELECT COUNT(*) FROM new_goods").toInt();
    };
    // Counts the header and lines under one number. The lines are matched by number alone,
    // whatever their voucher kind.
    auto under = [&](const char* sql, const QString& n) {
        return mine->scalar(QString::fromLatin1(sql), {{"n", n}}).toInt() +
               mine->scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = :n", {{"n", n}})
                   .toInt();
    };
    {
        TFrminto w(*DataFrm);
        w.show();
        testing_support::SaveRoad road;
        road.name = QStringLiteral("调拨");
        // The first action sets up everything for one line from scratch, and the second is the
        // save. Moving a single piece leaves most of the 10 of A1 for further runs.
        road.actions = {[&] {
                            child<QComboBox>(w, "t_into_to")->setEditText("主仓库");
                            click(w, "B_source");
                            selectRow(w, "grid_store", 0);
                            child<QComboBox>(w, "t_into_in")->setEditText("二号仓");
                            child<QLineEdit>(w, "t_into_num")->setText("1");
                            click(w, "B_move");
                        },
                        [&] { click(w, "B_save"); }};
        road.documents = [&] { return numbers("SELECT allcate_id AS n FROM new_allcate"); };
        road.rows = [&] { return rows("new_allcate"); };
        road.rowsUnder = [&](const QString& n) {
            return under("SELECT COUNT(*) FROM new_allcate WHERE allcate_id = :n", n);
        };
        const QStringList faults = testing_support::sweepAfterSave(*relay, messages_, road);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    {
        TFrmallcate w(*DataFrm);
        w.show();
        int price = 30;
        testing_support::SaveRoad road;
        road.name = QStringLiteral("调价");
        road.actions = {[&] {
                            selectRow(w, "grid_store", 0);
                            // The price goes up before each pick, 31 first and then 32, so every
                            // adjustment differs from the last saved price and from the original
                            // 25.
                            child<QLineEdit>(w, "t_THJE")->setText(QString::number(++price));
                            click(w, "B_adjust");
                        },
                        [&] {
                            child<QComboBox>(w, "t_all_per")->setEditText("张三");
                            click(w, "B_save");
                        }};
        road.documents = [&] { return numbers("SELECT adjust_id AS n FROM adjust"); };
        road.rows = [&] { return rows("adjust"); };
        road.rowsUnder = [&](const QString& n) {
            return under("SELECT COUNT(*) FROM adjust WHERE adjust_id = :n", n);
        };
        const QStringList faults = testing_support::sweepAfterSave(*relay, messages_, road);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

} // namespace
