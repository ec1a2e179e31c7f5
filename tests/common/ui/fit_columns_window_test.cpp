// Tests of grid columns fitted to their contents: a bill number is never cut.
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "common/ui/fit_columns.h"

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

} // namespace
