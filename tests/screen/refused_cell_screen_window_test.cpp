// A refused grid cell on a real screen, in every editable grid that refuses one: once the box's
// 确定 is pressed the keys are back in the cell, so what is typed next goes there and Escape
// leaves the cell, not the window.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <memory>

#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "db/setup.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_cardsergoodsbegin.h"
#include "frontdesk/staff/Tfrm_yggz.h"
#include "screen/back_store_screen.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/stocktaking/TFrmpd.h"
#include "support/cell_typing.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"
#include "support/price_list_rows.h"

using namespace testing_support;

namespace {

// A grid's cell as the clerk meets it once its window is up.
struct CellInWindow {
    QWidget* window = nullptr; // shown
    QAbstractItemView* grid = nullptr;
    QModelIndex cell;
    // The refusal comes at this save rather than when the cell is left; its
    // question is answered 是.
    QPushButton* save = nullptr;
};

// One editable grid: the command that opens its window, what makes its cell
// (found once the window has the keys), the slip typed there and the word
// that refuses it.
struct RefusingGrid {
    const char* name;
    const char* command;
    std::function<CellInWindow()> prepare;
    const char* slip;
    const char* word;
};

bool keysWith(const QWidget* w) {
    return w && x11::active() == w->winId() && QApplication::activeWindow() == w;
}

QMessageBox* standingBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The window of class W shown on the screen, the one with the keys first.
template <class W> W* shownWindow() {
    if (auto* w = qobject_cast<W*>(QApplication::activeWindow()))
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// The clerk's way through the refused cell: F2 opens it, the slip is typed and
// Return leaves it (then 保存 is clicked and its question answered 是 where
// the refusal comes at the save); the refusal's box stands with the keys and
// Return (确定) closes it. The next key typed goes into the cell's editor, and
// Escape closes that editor, the cell as it was and the window staying.
void walkRefusedCell(const RefusingGrid& g, const std::function<void()>& open) {
    Settled settled;
    CellInWindow at;
    QString before, said;
    std::unique_ptr<KeysLand> keys;
    const auto editor = [&] { return at.grid->indexWidget(at.cell); };
    QList<Step> steps{{QStringLiteral("the window opens"), nullptr, open},
                      {QStringLiteral("the window has the keys"),
                       [&] {
                           at = g.prepare();
                           return at.window && keysWith(at.window) && settled();
                       },
                       [&] {
                           ASSERT_TRUE(at.cell.isValid());
                           before = at.cell.data().toString();
                           at.grid->setCurrentIndex(at.cell);
                           at.grid->setFocus();
                           x11::key("F2");
                       }},
                      {QStringLiteral("the cell's editor is open"),
                       [&] { return editor() && settled(); },
                       [&] {
                           // xdotool takes a text that starts with a sign for an option of its own.
                           QString slip = QString::fromUtf8(g.slip);
                           if (slip.startsWith(QLatin1Char('-'))) {
                               x11::key("minus");
                               slip.remove(0, 1);
                           }
                           x11::type(slip);
                           x11::key("Return");
                       }}};
    // Where the refusal comes at the save.
    steps << Step{QStringLiteral("the slip stands in the sheet"),
                  [&] { return !at.save || (!editor() && settled()); },
                  [&] {
                      if (at.save)
                          x11::click(at.save);
                  }}
          << Step{QStringLiteral("the save asks"),
                  [&] {
                      return !at.save || (standingBox() && keysWith(standingBox()) && settled());
                  },
                  [&] {
                      if (at.save)
                          x11::click(standingBox()->button(QMessageBox::Yes));
                  }}
          << Step{QStringLiteral("the refusal stands with the keys"),
                  [&] {
                      return standingBox() && standingBox()->text() == QString::fromUtf8(g.word) &&
                             keysWith(standingBox()) && settled();
                  },
                  [&] {
                      said = standingBox()->text();
                      x11::key("Return");
                  }}
          << Step{QStringLiteral("the window has the keys again"),
                  [&] { return !standingBox() && keysWith(at.window) && settled(); },
                  [&] {
                      // The cell's editor is open and has the keys: an Escape now
                      // is the cell's.
                      QWidget* focus = QApplication::focusWidget();
                      EXPECT_TRUE(editor() && focus &&
                                  (focus == editor() || editor()->isAncestorOf(focus)))
                          << "the keys are in "
                          << (focus ? focus->metaObject()->className() : "nothing") << " "
                          << (focus ? focus->objectName().toStdString() : "");
                      keys = std::make_unique<KeysLand>();
                      x11::type(QStringLiteral("7"));
                  }}
          << Step{QStringLiteral("the key typed"), [&] { return keys->arrived(1); },
                  [&] {
                      EXPECT_EQ(keys->windows, QList<QWidget*>{at.window});
                      auto* line = editor() ? editor()->findChild<QLineEdit*>() : nullptr;
                      if (!line)
                          line = qobject_cast<QLineEdit*>(editor());
                      ASSERT_TRUE(line) << "no editor open in the cell";
                      EXPECT_EQ(line->text(), QStringLiteral("7"));
                      x11::key("Escape");
                  }}
          << Step{QStringLiteral("Escape closed the cell's editor"),
                  [&] { return !editor() && settled(); },
                  [&] {
                      EXPECT_TRUE(at.window->isVisible()) << "Escape closed the window";
                      EXPECT_EQ(at.grid->currentIndex(), at.cell);
                      at.window->hide();
                  }};
    runSteps(steps);
    EXPECT_EQ(said, QString::fromUtf8(g.word));
}

void PrintTo(const RefusingGrid& g, std::ostream* os) {
    *os << g.name;
}

// ---- the back store ----

class BackStoreCellOnScreen : public BackStoreOnScreen,
                              public ::testing::WithParamInterface<RefusingGrid> {
protected:
    void SetUp() override {
        BackStoreOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // G1 in the catalogue and 5 of it in stock.
        db::unitOfWork(db(), [&] {
            db().insert("tbl_goods", {{"goods_id", "G1"},
                                      {"goods_code", "CG1"},
                                      {"goods_name", QStringLiteral("货品G1")},
                                      {"goods_price", "10"},
                                      {"goods_sale", "25"}});
            db().insert("new_instore", {{"instore_id", "R1"}, {"instore_date", "2026-01-02"}});
            db().insert("new_goods", {{"voucher_id", "R1"},
                                      {"voucher_kind", "3"},
                                      {"goods_id", "G1"},
                                      {"goods_name", QStringLiteral("货品G1")},
                                      {"goods_num", "5"},
                                      {"goods_price", "10"},
                                      {"goods_date", "2026-01-01"},
                                      {"goods_yxdate", "2028-01-01"},
                                      {"warehouse", QStringLiteral("主仓库")}});
        });
        rebuildStock(db());
    }
};

// 零散入库 with G1 picked: its quantity.
CellInWindow receiptQuantity() {
    auto* w = qobject_cast<TFrmvou*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible())
        return {};
    if (w->lines().isEmpty()) {
        TFrmStoreInf* p = w->picker();
        w->findChild<QPushButton*>("B_add")->click();
        auto* picks = p->findChild<QTableView*>("DBGrid1");
        picks->setCurrentIndex(picks->model()->index(0, 0));
        p->DBGrid1DblClick();
        p->close();
        return {};
    }
    auto* grid = w->findChild<QTableView*>("grid_ok");
    return {w, grid, grid->model()->index(0, columnTitled(grid, QStringLiteral("入库数量")))};
}

// 库存盘点 with a new count of the stock: G1's count.
CellInWindow stocktakingCount() {
    auto* w = qobject_cast<TFrmpd*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible())
        return {};
    if (w->lines()->rowCount() == 0) {
        w->f->click();
        return {};
    }
    return {w, w->DBGrid1,
            w->DBGrid1->model()->index(0, columnTitled(w->DBGrid1, QStringLiteral("盘点数量")))};
}

TEST_P(BackStoreCellOnScreen, TheKeysAreBackInTheRefusedCell) {
    const RefusingGrid& g = GetParam();
    walkRefusedCell(g, [&] { ASSERT_TRUE(Mainfrm->runCommand(QString::fromLatin1(g.command))); });
}

INSTANTIATE_TEST_SUITE_P(Grids, BackStoreCellOnScreen,
                         ::testing::Values(RefusingGrid{"ReceiptQuantity", "C3", receiptQuantity,
                                                        "-5", "对不起，[入库数量]输入非法！"},
                                           RefusingGrid{"StocktakingCount", "N40", stocktakingCount,
                                                        "-5", "盘点数量必须是0或大于0的数字！"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the front desk ----

class FrontDeskCellOnScreen : public FrontdeskTest,
                              public ::testing::WithParamInterface<RefusingGrid> {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        testing_support::addPriceListSources(db());
        db().insert("tbl_employee", {{"empid", "E1"},
                                     {"empname", QStringLiteral("李丽")},
                                     {"basewages", "1000"},
                                     {"zt", QStringLiteral("在职")}});
        ui::setDialogScripting(false);
        ui::Messages::setService(nullptr);
    }
    void TearDown() override {
        ui::Messages::setService(&messages_);
        FrontdeskTest::TearDown();
    }
};

// 员工提成设置 with its price list made: the first row's price.
CellInWindow priceListPrice() {
    auto* w = shownWindow<Tfrm_cardsergoodsbegin>();
    if (!w)
        return {};
    if (w->DBGrid1->model()->rowCount() == 0) {
        const QStringList settings{"0.1", "5", "1", "0.5", "0.2", "3"};
        const QList<QLineEdit*> fields{w->mrfw, w->mrsg, w->mfdg, w->mfxg, w->mrhp, w->mfhp};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(settings[i]);
        w->sb_xz->click();
        return {};
    }
    return {w, w->DBGrid1,
            w->DBGrid1->model()->index(0, columnTitled(w->DBGrid1, QStringLiteral("价 格")))};
}

// 员工工资统计 computed: 李丽's first figure, refused at 保存.
CellInWindow wageFigure() {
    auto* w = qobject_cast<Tfrm_yggz*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible())
        return {};
    if (w->sg_yggz->rowCount() < 2) {
        w->sb_tj->click();
        return {};
    }
    // The sheet's first row holds its headings.
    for (int c = 0; c < w->sg_yggz->columnCount(); ++c)
        if (w->sg_yggz->item(0, c) && w->sg_yggz->item(0, c)->text() == QStringLiteral("底    薪"))
            return {w, w->sg_yggz, w->sg_yggz->model()->index(1, c), w->SpeedButton1};
    return {};
}

TEST_P(FrontDeskCellOnScreen, TheKeysAreBackInTheRefusedCell) {
    const RefusingGrid& g = GetParam();
    walkRefusedCell(g, [&] { frm_main->runCommand(QString::fromLatin1(g.command)); });
}

INSTANTIATE_TEST_SUITE_P(Grids, FrontDeskCellOnScreen,
                         ::testing::Values(RefusingGrid{"PriceListPrice", "N78", priceListPrice,
                                                        "-160", "键入信息非法,请核对！"},
                                           RefusingGrid{
                                               "WageSheetFigure", "N83", wageFigure, "-5",
                                               "员工 E1 的“底    薪”不能带正负号,未保存任何记录!"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
