// Grid columns as wide as what they show, so numbers and dates are never cut.
#include "common/ui/fit_columns.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace ui {
void fitColumns(QTableView* grid) {
    QHeaderView* h = grid->horizontalHeader();
    h->setResizeContentsPrecision(100);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
}

int widthShowingColumns(const QTableView* grid) {
    const QHeaderView* rows = grid->verticalHeader();
    return 2 * grid->frameWidth() + (rows->isHidden() ? 0 : rows->sizeHint().width()) +
           grid->horizontalHeader()->length() + grid->verticalScrollBar()->sizeHint().width();
}

namespace {
bool inLayout(const QLayout* l, const QWidget* w) {
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w || (item->layout() && inLayout(item->layout(), w)))
            return true;
    }
    return false;
}
} // namespace

void widenToShowColumns(QWidget* window, QTableView* grid) {
    // Not sized yet: from the size its layout asks for.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    if (window->layout())
        window->layout()->activate();
    // A grid of the layout has the window's width less the layout's margins
    // and neighbours; a drop-down (in no layout) may take the window's width
    // less a small margin.
    const QWidget* host = grid->parentWidget();
    const int rest = host && inLayout(host->layout(), grid) ? window->width() - grid->width() : 8;
    const int wanted = rest + widthShowingColumns(grid);
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen =
        owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Room for the frame: the window placement fits what is left to the screen.
    const int room = screen ? screen->availableGeometry().width() - 16 : wanted;
    const int width = qMin(wanted, room);
    if (width > window->width())
        window->resize(width, window->height());
}
} // namespace ui
