// Tests of grid columns fitted to their contents: a bill number is never cut, a list that fills
// later shows its columns whole.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <tuple>

#include "common/ui/fit_columns.h"
#include "support/geometry.h"

namespace {

TEST(FitColumns, ALongNumberShowsInFullAlsoAfterAReload) {
    QTableView grid;
    ui::fitColumns(&grid);
    QStandardItemModel first(1, 2);
    first.setItem(0, 0, new QStandardItem(QStringLiteral("B")));
    grid.setModel(&first);
    grid.show();
    const QString number = QStringLiteral("Bkd20261215093000123");
    QStandardItemModel reloaded(1, 2);
    reloaded.setItem(0, 0, new QStandardItem(number));
    grid.setModel(&reloaded);
    EXPECT_GE(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(number));
}

// Drags the right edge of the header's section by dx, as a user does.
void dragEdge(QHeaderView* h, int section, int dx) {
    const QPoint from(h->sectionViewportPosition(section) + h->sectionSize(section) - 1,
                      h->height() / 2);
    const QPoint to = from + QPoint(dx, 0);
    for (const auto& [type, at, buttons] :
         {std::tuple{QEvent::MouseButtonPress, from, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseMove, to, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, to, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent e(type, at, h->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    }
}

// Between loads the user drags a column narrower or wider and it stays so,
// also as a later batch of rows comes in; the next load, a reset or a new
// model, fits each column to its contents again.
TEST(FitColumns, TheUserSizesAColumnUntilTheNextLoad) {
    const QString name = QStringLiteral("北京欧莱化妆品有限公司华北销售分公司");
    QTableView grid;
    ui::fitColumns(&grid);
    QStandardItemModel model;
    auto load = [&](QStandardItemModel& m) {
        m.clear();
        m.setHorizontalHeaderLabels({QStringLiteral("供应商"), QStringLiteral("数量")});
        m.appendRow({new QStandardItem(name), new QStandardItem(QStringLiteral("2"))});
    };
    load(model);
    grid.setModel(&model);
    grid.resize(900, 300);
    grid.show();
    QApplication::processEvents();
    QHeaderView* h = grid.horizontalHeader();
    const int fitted = h->sectionSize(0);
    EXPECT_GE(fitted, grid.fontMetrics().horizontalAdvance(name));
    for (const int dx : {-120, 60}) {
        SCOPED_TRACE(dx);
        const int was = h->sectionSize(0);
        dragEdge(h, 0, dx);
        QApplication::processEvents();
        EXPECT_EQ(h->sectionSize(0), was + dx);
    }
    const int dragged = h->sectionSize(0);
    model.appendRow({new QStandardItem(name + name), new QStandardItem(QStringLiteral("3"))});
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), dragged);
    load(model);
    EXPECT_EQ(h->sectionSize(0), fitted);
    dragEdge(h, 0, -100);
    QStandardItemModel other;
    load(other);
    grid.setModel(&other);
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), fitted);
}

// A window widened for its grid before the grid has rows (a pick list
// filled as the cashier types) shows every column whole once the grid
// numbers its rows, one of them or a hundred.
TEST(FitColumns, AWindowWidenedBeforeItsListIsFilledShowsEveryColumnOnceItIs) {
    for (const int rows : {1, 120}) {
        QDialog window;
        auto* grid = new QTableView(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        QStandardItemModel model(0, 5);
        model.setHorizontalHeaderLabels({QStringLiteral("会员代号"), QStringLiteral("会员姓名"),
                                         QStringLiteral("会员卡号"), QStringLiteral("会员卡名称"),
                                         QStringLiteral("会员卡余额")});
        grid->setModel(&model);
        ui::widenToShowColumns(&window, grid);
        window.show();
        for (int r = 0; r < rows; ++r)
            model.appendRow({new QStandardItem("wf01"), new QStandardItem(QStringLiteral("王芳")),
                             new QStandardItem("C1"), new QStandardItem(QStringLiteral("金卡")),
                             new QStandardItem("1000.00")});
        QApplication::processEvents();
        EXPECT_EQ(testing_support::columnsCut(grid), QStringList()) << rows << " rows";
    }
}

} // namespace
