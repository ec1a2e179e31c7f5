// Tests of grid columns fitted to their contents: a bill number is never cut, a list that fills
// later shows its columns whole.
#include <QApplication>
#include <QDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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
