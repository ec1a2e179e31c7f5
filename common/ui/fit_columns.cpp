// Grid columns as wide as what they show, so numbers and dates are never cut.
#include "common/ui/fit_columns.h"

#include <QHeaderView>
#include <QTableView>

namespace ui {
void fitColumns(QTableView* grid) {
    QHeaderView* h = grid->horizontalHeader();
    h->setResizeContentsPrecision(100);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
}
} // namespace ui
