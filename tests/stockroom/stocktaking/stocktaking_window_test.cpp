// Tests of the stocktaking windows: the entry (TFrmpd), the list with adoption (TFrmpdcx), and the
// numbers the entry and the gift window spend.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QToolButton>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/TFrmpd.h"
#include "stockroom/stocktaking/TFrmpdcx.h"
#include "stockroom/stocktaking/Tfrmgive.h"
#include "support/cell_typing.h"
#include "support/core/stock_check.h"
#include "support/lock_wait_watch.h"
#include "support/preview_texts.h"

using namespace testing_support;

namespace {

// Drives the stocktaking windows through their own buttons and grid cells, then reads the database
// and the recorded messages to see what each click left behind. A test seeds stock or finished
// counts, opens a window through run and acts inside the lambda; checks after run look at what
// stays in the tables once the window is done. An entry first writes its lines to new_stalk and
// gets its row in new_stalking at the save, so a refused or abandoned count is judged by those two
// tables. Answers to questions go into messages_.answers before the click that asks.
class StocktakingWindowTest : public testing_support::StockChecked<MasterTest> {
protected:
    // Gives one article a quantity in one warehouse, received at price 10. Call it before the
    // window opens and once per article: a second call with the same id would insert the same
    // goods_id again.
    void stockOf(const QString& id, const QString& num, const QString& wh, const QString& sale) {
        db::unitOfWork(db(), [&] {
            db().insert("tbl_goods", {{"goods_id", id},
                                      {"goods_code", QString("C" + id)},
                                      {"goods_name", QString("货品" + id)},
                                      {"goods_price", QStringLiteral("10")},
                                      {"goods_sale", sale}});
            // The receipt header R1 is shared: a second call in the same test finds it and adds
            // just its own line.
            if (!db().exists("SELECT 1 FROM new_instore WHERE instore_id = 'R1'"))
                db().insert("new_instore",
                            {{"instore_id", QStringLiteral("R1")}, {"instore_date", "2026-01-02"}});
            db().insert("new_goods", {{"voucher_id", QStringLiteral("R1")},
                                      {"voucher_kind", QStringLiteral("3")},
                                      {"goods_id", id},
                                      {"goods_num", num},
                                      {"goods_price", QStringLiteral("10")},
                                      {"goods_date", QStringLiteral("2026-01-01")},
                                      {"warehouse", wh}});
            // Runs after the inserts and in the same unit of work, so the rebuild works from the
            // new receipt line and stands or falls with it.
            stock::rebuild(db());
        });
    }
    // Types a counted quantity into the grid cell of one line: true when the
    // cell took it without a word.
    bool typeCount(TFrmpd& w, int row, const QString& text) {
        // A missing column leaves c negative, and the && below then returns false before the grid
        // is touched. False therefore has more than one cause, which is why the first refusal is
        // also checked by its message.
        const int c = columnTitled(w.DBGrid1, QStringLiteral("盘点数量"));
        const qsizetype shown = messages_.shown.size();
        // A message shown during the typing makes the result false even if the cell accepted the
        // text.
        return c >= 0 && typeIntoCell(w.DBGrid1, w.DBGrid1->model()->index(row, c), text) &&
               messages_.shown.size() == shown;
    }
};

TEST_F(StocktakingWindowTest, CountFilterComputeAndSave) {
    stockOf("G1", "5", "主仓库", "50");
    stockOf("G2", "5", "二号仓", "10");
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        // The buttons follow the order of the work: f starts a count, a computes the result, and s
        // and d open up once the result exists.
        EXPECT_TRUE(w.f->isEnabled());
        EXPECT_FALSE(w.a->isEnabled());
        w.f->click();
        EXPECT_FALSE(w.f->isEnabled());
        EXPECT_TRUE(w.a->isEnabled());
        EXPECT_FALSE(w.s->isEnabled());
        EXPECT_FALSE(w.l_id->text().isEmpty());
        ASSERT_EQ(w.lines()->rowCount(), 2);
        EXPECT_FALSE(typeCount(w, 0, "-1"));
        EXPECT_EQ(messages_.last(), "盘点数量必须是0或大于0的数字！");
        EXPECT_FALSE(typeCount(w, 0, ""));
        // A warehouse filter: 生成 still covers every line.
        w.ComboBox1->setEditText("主仓库");
        // Narrows the grid to G1's line, so G2 is out of sight when the result is computed.
        w.Button2->click();
        ASSERT_EQ(w.lines()->rowCount(), 1);
        ASSERT_TRUE(typeCount(w, 0, "3"));
        w.a->click();
        EXPECT_TRUE(w.s->isEnabled());
        EXPECT_TRUE(w.d->isEnabled());
        // Computing drops the filter: both lines are back.
        EXPECT_EQ(w.lines()->rowCount(), 2);
        // No line is left without a result, so G2 was computed although it was hidden and nobody
        // counted it.
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_ky IS NULL"), "0");
        // After 生成 the filters show the lines read-only.
        w.Button1->click();
        EXPECT_FALSE(typeCount(w, 0, "4"));
        // The refused 4 must not reach the table; the count typed before the computing stays.
        EXPECT_EQ(cell("SELECT stalk_num2 FROM new_stalk WHERE stalk_gid = 'G1'").toDouble(), 3);
        // 打印盘点单: the sheet of the warehouse chosen.
        QStringList printed;
        // Set up ahead of the click, because the click is what produces the preview.
        testing_support::capturePreviewTexts(&printed);
        w.d->click();
        EXPECT_TRUE(printed.contains(QStringLiteral("G1")));
        EXPECT_FALSE(printed.contains(QStringLiteral("G2")));
        w.l_per->setText("甲");
        // A count is dated on its snapshot's day, neither before nor after.
        for (int days : {-1, 1}) {
            w.l_date->setDate(clock_.today().addDays(days));
            w.s->click();
            EXPECT_EQ(messages_.last(),
                      QStringLiteral("对不起，盘点日期只能是生成盘点单的日期（%1）！")
                          .arg(clock_.today().toString("yyyy-MM-dd")));
            EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalking"), "0");
        }
        w.l_date->setDate(clock_.today());
        w.s->click();
        EXPECT_EQ(messages_.last(), "保存成功！");
        // After the save the window is back at its starting state, ready for a new count and
        // without a number.
        EXPECT_TRUE(w.f->isEnabled());
        EXPECT_TRUE(w.l_id->text().isEmpty());
        w.tb_exit->click(); // saved: no question
        EXPECT_FALSE(w.isVisible());
    });
    // G1 was counted as 3 against 5 in stock, so the header reads 亏. Joining it to the date checks
    // both columns with one query.
    EXPECT_EQ(cell("SELECT stalk_ky || stalk_date FROM new_stalking"),
              "亏" + clock_.today().toString("yyyy-MM-dd"));
    EXPECT_EQ(cell("SELECT per FROM stalking"), "甲");
}

// The slips a clerk types into the count's cells: each is refused by the
// cell's own word, the line keeps its count and the window stays.
TEST_F(StocktakingWindowTest, ASlipTypedIntoACountCellIsRefused) {
    stockOf("G1", "5", "主仓库", "50");
    // Takes the place of the usual message service for this test while still working on messages_,
    // so the recorded texts and answers remain in one place.
    ModalMessages modal(messages_);
    ui::Messages::setService(&modal);
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        w.f->click();
        ASSERT_EQ(w.lines()->rowCount(), 1);
        const QStringList titles = editableTitles(w.DBGrid1, 0);
        // Without an editable column the loop below would run zero times and the test would pass
        // having checked nothing.
        ASSERT_FALSE(titles.isEmpty());
        // Reads count and result together, so a slip in one column that disturbs the other shows
        // as well. COALESCE keeps a NULL in one from blanking the whole text: two NULLs read as
        // "|".
        const auto stored = [&] {
            return cell("SELECT COALESCE(CAST(stalk_num2 AS VARCHAR(40)), '') || '|' || "
                        "COALESCE(stalk_ky, '') FROM new_stalk");
        };
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString());
            const bool count = title == QStringLiteral("盘点数量");
            const QString word = count ? QStringLiteral("盘点数量必须是0或大于0的数字！")
                                       : QStringLiteral("盈亏只能是“盈”、“亏”或“平”！");
            QMap<QString, typed_inputs::Verdict> want = typed_inputs::cellVerdicts(word);
            // Eleven nines is a valid number for a count, so that column gets its own verdict with
            // the number itself as the outcome; the result column keeps the shared one.
            if (count)
                want["eleven_nines"] = {{}, QStringLiteral("99999999999")};
            // A count as a number, whatever decimals the engine gives it.
            const auto asNumber = [count](const QString& t) {
                // A count that parses is rewritten through Money, so 4 and 4.00 compare equal.
                // Text that does not parse, and anything from the result column, comes back as it
                // was.
                bool ok = false;
                const Money m = Money::fromString(t, &ok);
                return count && ok ? m.toString(0) : t;
            };
            walkCellSlips({&w, w.DBGrid1, title, want, stored,
                           count ? QStringLiteral("4") : QStringLiteral("盈"), w.windowTitle(),
                           true, asNumber},
                          messages_);
        }
        // The count was never saved, so leaving asks about discarding it; Yes lets the window
        // close.
        messages_.answers = {ui::Answer::Yes};
        w.tb_exit->click();
    });
    // modal is a local of this test, so the service must point back to messages_ before modal is
    // destroyed.
    ui::Messages::setService(&messages_);
}

// A count still open in its cell when 生成盘点单 is clicked (a tool button, which
// takes no focus from the cell) is the count the result takes, not the book
// quantity.
TEST_F(StocktakingWindowTest, ACountStillOpenInItsCellIsTakenByTheResult) {
    stockOf("G1", "5", "主仓库", "50");
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        w.f->click();
        ASSERT_EQ(w.lines()->rowCount(), 1);
        // Qt gives keyboard focus within the active window, so this comes before setFocus.
        QApplication::setActiveWindow(&w);
        QAbstractItemModel* m = w.DBGrid1->model();
        int counted = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "盘点数量")
                counted = c;
        ASSERT_GE(counted, 0);
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(m->index(0, counted));
        QTest::keyClick(w.DBGrid1, Qt::Key_F2);
        QWidget* editor = w.focusWidget();
        // If the focus is still on the grid, no editor opened and the keys below would not be
        // typing into the cell.
        ASSERT_NE(editor, w.DBGrid1);
        // Selects what the cell already holds, so the 3 replaces it instead of being added to its
        // digits.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "3");
        // No Enter or Tab comes first: the click itself has to bring the open edit into the line.
        QTest::mouseClick(w.a, Qt::LeftButton);
        EXPECT_TRUE(w.s->isEnabled()) << messages_.last().toStdString();
        // 3 against 5 in stock gives 亏. Had the open edit been lost, the book quantity 5 would
        // stand here.
        EXPECT_EQ(cell("SELECT stalk_num2 FROM new_stalk WHERE stalk_gid = 'G1'").toDouble(), 3);
        EXPECT_EQ(cell("SELECT stalk_ky FROM new_stalk WHERE stalk_gid = 'G1'"), "亏");
        messages_.answers = {ui::Answer::Yes};
        w.tb_exit->click();
    });
}

// 新增盘点单 behind another program's write: the window says another program
// is writing, in the data layer's words, and starts no count.
TEST_F(StocktakingWindowTest, ANewCountBehindAnotherProgramsWriteSaysSo) {
    stockOf("G1", "5", "主仓库", "50");
    // Bounds the wait for the lock, so the click gives up and reports while the other writer still
    // holds it.
    DataFrm->ADOConnection1().setLockWait(300);
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        {
            // The other writer lives only within these braces: it is there during the click and
            // gone before the window is closed.
            OtherProgramsWrite other(programDir(), [](db::Db& d) {
                // PostgreSQL lets two writers insert into one table side by side, so the conflict
                // needs an explicit table lock. EXCLUSIVE mode blocks writes but still allows
                // plain reads.
                if (d.engine() == db::Engine::PostgreSQL)
                    d.exec("LOCK TABLE new_stalk IN EXCLUSIVE MODE");
            });
            // Emptied so that the comparison below proves the click showed exactly one box.
            messages_.clear();
            w.f->click();
        }
        EXPECT_EQ(messages_.texts(),
                  QStringList{QStringLiteral("未成功！\n") + ui::lockBusyText()});
        EXPECT_TRUE(w.f->isEnabled());
        // No answer is lined up, since no count was started and there is nothing to discard.
        w.tb_exit->click();
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0");
}

// Leaving with an unsaved count: No keeps both the window and its line, Yes closes the window and
// removes the line.
TEST_F(StocktakingWindowTest, CloseQuestionNoThenYes) {
    stockOf("G1", "5", "主仓库", "50");
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        w.f->click();
        messages_.answers = {ui::Answer::No};
        w.tb_exit->click();
        EXPECT_EQ(messages_.last(), "你确定不保存，并清除尚未保存的数据吗？");
        EXPECT_TRUE(w.isVisible());
        // The line is in the database from the moment the count starts, not from the save, which
        // is why leaving has to clear it.
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "1");
        messages_.answers = {ui::Answer::Yes};
        w.tb_exit->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0");
}

TEST_F(StocktakingWindowTest, NoCounterAndSnapshotFailure) {
    stockOf("G1", "5", "主仓库", "50");
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        // Armed right before the click and switched off right after it, so the failure falls
        // within the start of the count and not in the statements that follow.
        DataFrm->ADOConnection1().failAfterStatements(2);
        w.f->click();
        DataFrm->ADOConnection1().failAfterStatements(0);
        EXPECT_TRUE(messages_.last().startsWith("未成功！")) << messages_.last().toStdString();
        EXPECT_TRUE(w.f->isEnabled());
        // Without the counter row for kind 99 the next click fails for a different reason and has
        // its own message; the button stays usable in both cases.
        db().exec("DELETE FROM new_voucher WHERE voucher_kind = '99'");
        w.f->click();
        EXPECT_EQ(messages_.last(), "单据编号无法生成，请在【单据编号】中设置！");
        EXPECT_TRUE(w.f->isEnabled());
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk"), "0");
}

// Opening and closing the stocktaking and the gift windows spends no number:
// they show the counter's, a stocktaking takes it with its sheet's lines
// (新增盘点单), a gift with its save.
TEST_F(StocktakingWindowTest, OpeningAndClosingSpendsNoNumber) {
    stockOf("G1", "5", "主仓库", "50");
    const auto counter = [&](const char* kind) {
        return cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k",
                    {{"k", QString(kind)}});
    };
    // Read before a window opens, as the baseline for the comparisons below.
    const QString stocktaking = counter("99"), gift = counter("77");
    for (int opening = 0; opening < 2; ++opening) {
        run<TFrmpd>("N40", [&](TFrmpd& w) { w.tb_exit->click(); });
        run<Tfrmgive>("N123", [&](Tfrmgive& w) { w.reject(); });
    }
    EXPECT_EQ(counter("99"), stocktaking);
    EXPECT_EQ(counter("77"), gift);
    run<TFrmpd>("N40", [&](TFrmpd& w) {
        w.f->click();
        // The number shown is the one the counter held before the click.
        EXPECT_EQ(w.l_id->text(), stocktaking);
        messages_.answers = {ui::Answer::Yes};
        w.tb_exit->click();
    });
    // The count was abandoned, yet the counter has moved on by one: a number taken by a started
    // count is not given back.
    EXPECT_EQ(counter("99"), stockroom::followingNumber(stocktaking));
}

// Adds finished counts straight to the tables, so the list can be tested without going through an
// entry for each one.
class ListWindowTest : public StocktakingWindowTest {
protected:
    // Writes a header with one line, 1 in the books and 2 counted. A cg of "*" marks the count as
    // the adopted one.
    void header(const QString& id, const QString& date, const QString& cg) {
        db::unitOfWork(db(), [&] {
            db().insert("new_stalking", {{"stalk_id", id}, {"stalk_date", date}, {"cg", cg}});
            db().insert("new_stalk", {{"stalk_id", id},
                                      {"stalk_gid", QStringLiteral("G1")},
                                      {"stalk_num1", 1},
                                      {"stalk_num2", 2}});
            stock::rebuild(db());
        });
    }
    // Finds the row in the list first, then clicks it in the grid as a user would. A failed ASSERT
    // ends just this helper; the calling test goes on.
    static void select(TFrmpdcx& w, const QString& id) {
        ASSERT_TRUE(w.list()->locate("stalk_id", id));
        clickRow(w.DBGrid1, w.list()->currentRow());
    }
    // Joins the ids of the marked counts, so a result of "A" proves both that A is marked and that
    // no other is. TRIM allows for padding around the star.
    QString marks() {
        QStringList out;
        for (const QVariantMap& r : db().select(
                 "SELECT stalk_id FROM new_stalking WHERE TRIM(cg) = '*' ORDER BY stalk_id"))
            out << r.value("stalk_id").toString();
        return out.join(",");
    }
};

TEST_F(ListWindowTest, AdoptDeleteAndQuery) {
    header("期初", "2026-01-01", "*");
    header("A", "2026-02-01", "");
    header("B", "2026-03-01", "");
    run<TFrmpdcx>("N42", [&](TFrmpdcx& w) {
        EXPECT_FALSE(w.Panel1->isVisible());
        EXPECT_EQ(w.list()->rowCount(), 3);
        select(w, "A");
        EXPECT_EQ(w.items()->rowCount(), 1);
        w.tb_adjust->click();
        EXPECT_EQ(messages_.last(), "已经成功的导入库存！");
        // 期初 carried the mark at the start, so adopting A moved it; otherwise this would list two
        // ids.
        EXPECT_EQ(marks(), "A");
        // A failure leaves the marks.
        select(w, "B");
        // B is selected when the adoption fails part way, and the mark must still be on A alone.
        DataFrm->ADOConnection1().failAfterStatements(2);
        w.tb_adjust->click();
        DataFrm->ADOConnection1().failAfterStatements(0);
        EXPECT_EQ(messages_.last(), "未成功的导入库存！");
        EXPECT_EQ(marks(), "A");
        // 期初 is never deleted.
        select(w, "期初");
        // The question comes before the refusal, so a Yes is needed to reach it; the last two
        // messages are compared in that order.
        messages_.answers = {ui::Answer::Yes};
        w.tb_delete->click();
        EXPECT_EQ(messages_.texts().mid(messages_.texts().size() - 2),
                  (QStringList{"你确实想删除【期初】吗？", "不能删除期初"}));
        // Deleting the base leaves none.
        select(w, "A");
        messages_.answers = {ui::Answer::Yes};
        w.tb_delete->click();
        EXPECT_EQ(w.list()->rowCount(), 2);
        // A held the mark, and neither remaining count inherits it.
        EXPECT_EQ(marks(), "");
        // The query: both ends included.
        w.tb_query->click();
        EXPECT_TRUE(w.Panel1->isVisible());
        // 期初 and B are dated exactly on the two ends, so finding both shows that neither end is
        // left out.
        w.DateTimePicker1->setDate(QDate(2026, 1, 1));
        w.DateTimePicker2->setDate(QDate(2026, 3, 1));
        w.BitBtn1->click();
        EXPECT_EQ(w.list()->rowCount(), 2);
        // The spaces around B must not matter; together with the dates the id leaves one row.
        w.Edit1->setText(" B ");
        w.BitBtn1->click();
        EXPECT_EQ(w.list()->rowCount(), 1);
        w.BitBtn2->click();
        EXPECT_FALSE(w.Panel1->isVisible());
        w.tb_refresh->click();
        // Refreshing after the query panel is closed brings back the full list, although Edit1 had
        // narrowed it to B.
        EXPECT_EQ(w.list()->rowCount(), 2);
    });
    // Deleting the header took its lines along.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = 'A'"), "0");
}

// The printout: the lines shown, on landscape pages that each carry the
// title, the headings and their page number.
TEST_F(ListWindowTest, PrintShowsTheLinesOnEveryPage) {
    header("A", "2026-02-01", "");
    // Sixty more lines, H00 to H59, join the one from header: 61 in all, enough to run past one
    // page.
    db::unitOfWork(db(), [&] {
        for (int i = 0; i < 60; ++i)
            db().insert("new_stalk",
                        {{"stalk_id", QStringLiteral("A")},
                         {"stalk_gid", QStringLiteral("H%1").arg(i, 2, 10, QChar('0'))},
                         {"stalk_name", QStringLiteral("货品")},
                         {"stalk_num1", 3},
                         {"stalk_num2", 1.5},
                         {"stalk_ky", QStringLiteral("亏")}});
    });
    run<TFrmpdcx>("N42", [&](TFrmpdcx& w) {
        select(w, "A");
        ASSERT_EQ(w.items()->rowCount(), 61);
        // Stays false if no dialog opens, which would otherwise leave the checks in the script
        // unrun without a failure.
        bool shown = false;
        // The script has to be in place before the print click, because the dialog opens during
        // that click.
        ui::pushDialogScript([&](QDialog& d) {
            auto* p = dynamic_cast<print::PreviewDialog*>(&d);
            ASSERT_TRUE(p);
            shown = true;
            EXPECT_TRUE(p->landscape());
            print::RecordingDevice dev(96, print::a4Pixels(true));
            p->draw(dev);
            // With a single page, the loop below would prove nothing about repeating the title and
            // headings.
            ASSERT_GE(dev.pages, 2);
            for (int page = 0; page < dev.pages; ++page) {
                QStringList texts;
                for (const print::DrawnText& t : dev.pageTexts(page))
                    texts << t.text;
                EXPECT_TRUE(texts.contains(QStringLiteral("库  存  盘  点  单"))) << page;
                EXPECT_TRUE(texts.contains(QStringLiteral("盈亏数量"))) << page;
                EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页").arg(page + 1))) << page;
            }
            QStringList all;
            for (const print::DrawnText& t : dev.texts)
                all << t.text;
            // H59 is the last line, so finding it shows the printout runs to the end; 1.5 shows
            // that a fraction is printed unrounded.
            EXPECT_TRUE(all.contains(QStringLiteral("H59")));
            EXPECT_TRUE(all.contains(QStringLiteral("1.5")));
            d.reject();
        });
        w.tb_print->click();
        EXPECT_TRUE(shown);
    });
}

} // namespace
