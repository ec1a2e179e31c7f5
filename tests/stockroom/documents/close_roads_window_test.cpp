// Tests that every road out of a back-store window with unsaved lines (Escape, its 关闭 or 退出
// button, the frame's close) asks the same question, keeps the lines on the answer that stays
// and drops them on the one that goes.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <tuple>

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/TFrmpd.h"
#include "support/core/stock_check.h"
#include "support/window_sweep.h"

using namespace testing_support;

namespace {

// A window with lines not saved, and where its lines stand.
struct UnsavedWindow {
    // Becomes the first part of the generated test name, so it must be unique in the table and
    // hold only characters that GoogleTest accepts there.
    const char* name;
    const char* command;
    std::function<void(QDialog&)> enter; // the first line, as the user enters it
    const char* question;
    // These differ by window: the stocktaking asks with No and Yes, the other two with Cancel and
    // Ok, so the test can't use one fixed pair.
    ui::Answer stay, go; // the answers that keep the window and that let it go
    const char* lines;   // counts the window's unsaved lines
};
// GoogleTest finds this by argument lookup and prints the window's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const UnsavedWindow& w, std::ostream* os) {
    *os << w.name;
}

// An empty grid is recorded as a fatal failure and ends the helper before an index that doesn't
// exist is made current.
void firstListRow(QDialog& w, const char* grid) {
    auto* g = w.findChild<QTableView*>(grid);
    ASSERT_GT(g->model()->rowCount(), 0) << grid;
    g->setCurrentIndex(g->model()->index(0, 0));
}

// Each enter function must leave exactly one unsaved line, because the test requires a count of 1
// before it tries a road out.
const UnsavedWindow kUnsavedWindows[] = {
    {"StocktakingCounted", "N40", [](QDialog& w) { static_cast<TFrmpd&>(w).f->click(); },
     "你确定不保存，并清除尚未保存的数据吗？", ui::Answer::No, ui::Answer::Yes,
     "SELECT COUNT(*) FROM new_stalk"},
    {"ReceiptWithAPickedLine", "C3",
     [](QDialog& d) {
         // The cast relies on command C3 opening a TFrmvou, as the picker test below also does.
         auto& w = static_cast<TFrmvou&>(d);
         w.findChild<QPushButton*>("B_add")->click();
         auto* grid = w.picker()->findChild<QTableView*>("DBGrid1");
         ASSERT_GT(grid->model()->rowCount(), 0);
         grid->setCurrentIndex(grid->model()->index(0, 0));
         w.picker()->DBGrid1DblClick();
         // Handles the events left pending by the double click, so that the count read next sees
         // the window settled.
         QCoreApplication::processEvents();
     },
     "有尚未保存的数据，你确定不保存而退出吗？", ui::Answer::Cancel, ui::Answer::Ok,
     "SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '3' AND voucher_id <> 'R1'"},
    {"PriceAdjustmentWithALine", "N32",
     [](QDialog& w) {
         // The row has to be current and the box filled before the button is pressed; 168 differs
         // from the 158 stored as the goods' goods_sale.
         firstListRow(w, "grid_store");
         setBox(w, "t_THJE", "168");
         w.findChild<QPushButton*>("B_adjust")->click();
     },
     "有尚未保存的数据，你确定不保存而退出吗？", ui::Answer::Cancel, ui::Answer::Ok,
     "SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '11'"},
};

// G1 in 主仓库, received on R1.
class StockOfG1 : public StockChecked<MasterTest> {
protected:
    void SetUp() override {
        StockChecked<MasterTest>::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the inserts would go on with a half-prepared fixture.
        if (HasFatalFailure())
            return;
        db::unitOfWork(db(), [&] {
            db().insert("tbl_goods", {{"goods_id", "G1"},
                                      {"goods_code", "CG1"},
                                      {"goods_name", QStringLiteral("货品G1")},
                                      {"goods_price", "100"},
                                      {"goods_sale", "158"}});
            db().insert("new_instore", {{"instore_id", "R1"}, {"instore_date", "2026-03-01"}});
            // This saved line is of kind 3 as well, which is why the receipt case's count leaves
            // out R1: otherwise one picked line would read as 2 instead of 1.
            db().insert("new_goods", {{"voucher_id", "R1"},
                                      {"voucher_kind", "3"},
                                      {"goods_id", "G1"},
                                      {"goods_name", QStringLiteral("货品G1")},
                                      {"goods_num", "5"},
                                      {"goods_price", "100"},
                                      {"goods_sale", "158"},
                                      {"goods_date", "2026-01-01"},
                                      {"warehouse", QStringLiteral("主仓库")}});
            // The rows were inserted directly rather than through a document save, so the receipt
            // is booked into stock here, after the line it is booked from exists.
            stock::applyDocument(db(), "3", "R1", +1);
        });
    }
};

class UnsavedCloseRoads
    : public StockOfG1,
      public ::testing::WithParamInterface<std::tuple<UnsavedWindow, CloseRoad, bool>> {};

TEST_P(UnsavedCloseRoads, EveryRoadOutAsksAndTheAnswerDecides) {
    const auto& [c, road, answerGo] = GetParam();
    // GTEST_SKIP returns from the function it stands in, which inside the lambda would be only the
    // lambda; the flag carries the result out to the test body.
    bool noRoad = false;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.enter(w);
        // Without one line to start with, a count of 0 after leaving would prove nothing.
        ASSERT_EQ(cell(c.lines), "1");
        // Drops whatever was shown while the window opened and the line was entered, so that the
        // list compared below holds only what closing asked.
        messages_.clear();
        messages_.answers = {answerGo ? c.go : c.stay};
        if (!takeCloseRoad(&w, road, Mainfrm)) {
            noRoad = true;
            return;
        }
        // Comparing the whole list also fails when the question is asked twice or another message
        // comes with it.
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.question)});
        // With the answer that goes, the window is hidden and the count is 0; with the one that
        // stays, it is visible and the count is still 1.
        EXPECT_EQ(w.isVisible(), !answerGo);
        EXPECT_EQ(cell(c.lines), answerGo ? "0" : "1");
    });
    if (noRoad)
        GTEST_SKIP() << "the window has no such road";
}

// Three windows, three roads and two answers make 18 tests.
INSTANTIATE_TEST_SUITE_P(Windows, UnsavedCloseRoads,
                         ::testing::Combine(::testing::ValuesIn(kUnsavedWindows),
                                            ::testing::Values(CloseRoad::Escape,
                                                              CloseRoad::CloseButton,
                                                              CloseRoad::Frame),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    roadTag(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_Goes" : "_Stays");
                         });

// The receipt's line picker: every road out of it lets its rows go.
class PickerCloseRoads : public StockOfG1, public ::testing::WithParamInterface<CloseRoad> {};

TEST_P(PickerCloseRoads, TheRowsGoWithThePicker) {
    const CloseRoad road = GetParam();
    bool noRoad = false;
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        w.findChild<QPushButton*>("B_add")->click();
        TFrmStoreInf* p = w.picker();
        ASSERT_TRUE(p->isVisible());
        // The picker must hold rows first, or finding it empty afterwards would show nothing.
        ASSERT_FALSE(p->rows().isEmpty());
        if (!takeCloseRoad(p, road, Mainfrm)) {
            noRoad = true;
            return;
        }
        EXPECT_FALSE(p->isVisible());
        // The picker is still read through the same pointer after closing, so this test depends on
        // closing not destroying it.
        EXPECT_TRUE(p->rows().isEmpty());
        // Closing the picker must not take the receipt window behind it along.
        EXPECT_TRUE(w.isVisible());
    });
    if (noRoad)
        GTEST_SKIP() << "the picker has no such road";
}

INSTANTIATE_TEST_SUITE_P(Roads, PickerCloseRoads,
                         ::testing::Values(CloseRoad::Escape, CloseRoad::CloseButton,
                                           CloseRoad::Frame),
                         [](const auto& info) { return std::string(roadTag(info.param)); });

} // namespace
