// Grid columns as wide as what they show, so numbers and dates are never cut.
#include "common/ui/fit_columns.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace ui {
namespace {
// Sizes a grid's columns to their contents once after each load and leaves
// them to the user in between. The header's own mode stays ResizeToContents,
// so the sections a load makes (a reset, a new model) size themselves at
// once, also when a size is read before the grid is drawn; once the load is
// done, and at the latest when the mouse comes over the header, each section
// becomes Interactive at the width it found, for the user to drag. Rows
// fetched later in batches leave the widths as they are.
class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTableView* grid) : QObject(grid), grid_(grid), cells_(grid->viewport()) {
        QHeaderView* h = grid->horizontalHeader();
        h->setResizeContentsPrecision(100);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
        h->viewport()->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        connect(h, &QHeaderView::sectionCountChanged, this, &ColumnFit::loaded);
        watchModel();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A new model of as many columns keeps the header's sections as
        // they were: it is a load all the same, seen when the grid draws.
        if (o == cells_) {
            if (e->type() == QEvent::Paint && grid_->model() != model_)
                loaded();
            return false;
        }
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            if (pending_ || !interactive() || grid_->model() != model_)
                settle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchModel() {
        QAbstractItemModel* m = grid_->model();
        if (m == model_)
            return;
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = m;
        if (!m)
            return;
        connect(m, &QAbstractItemModel::modelReset, this, &ColumnFit::loaded);
        connect(m, &QAbstractItemModel::columnsInserted, this, &ColumnFit::loaded);
        // The first rows of a grid that was empty: a load, not a later batch.
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (first == 0 && model_ && model_->rowCount(parent) == last + 1)
                        loaded();
                });
    }
    // After the load in hand is done: the handler that loads runs to its end first.
    void loaded() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, &ColumnFit::settle);
    }
    bool interactive() const {
        const QHeaderView* h = grid_->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (h->sectionResizeMode(c) != QHeaderView::Interactive)
                return false;
        return true;
    }
    void settle() {
        pending_ = false;
        watchModel();
        QHeaderView* h = grid_->horizontalHeader();
        h->resizeSections(QHeaderView::ResizeToContents);
        for (int c = 0; c < h->count(); ++c)
            h->setSectionResizeMode(c, QHeaderView::Interactive);
    }

    QTableView* grid_;
    QPointer<QWidget> cells_; // the grid's viewport
    QPointer<QAbstractItemModel> model_;
    bool pending_ = false;
};
} // namespace

void fitColumns(QTableView* grid) {
    new ColumnFit(grid);
}

namespace {
// Rows enough for the numbers a list shows in the row header.
class NumberedRows : public QAbstractTableModel {
public:
    explicit NumberedRows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int rows_;
};

// The width of the grid's row header once it numbers this many rows: a grid
// not yet filled numbers none, and its header is as narrow as that. Measured
// on a hidden grid of the same window, so that the style sheet and the font
// are those the grid gets.
int rowHeaderWidth(const QTableView* grid, int rows) {
    NumberedRows model(rows);
    QTableView probe(grid->window());
    probe.hide();
    probe.setFont(grid->font());
    probe.setModel(&model);
    probe.ensurePolished();
    probe.verticalHeader()->ensurePolished();
    return probe.verticalHeader()->sizeHint().width();
}
} // namespace

int widthShowingColumns(const QTableView* grid) {
    const QHeaderView* rows = grid->verticalHeader();
    // Room for row numbers of three digits, whatever the grid holds now.
    const int numbers =
        rows->isHidden() ? 0 : std::max(rows->sizeHint().width(), rowHeaderWidth(grid, 999));
    return 2 * grid->frameWidth() + numbers + grid->horizontalHeader()->length() +
           grid->verticalScrollBar()->sizeHint().width();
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
    // The grid at its place in the window: a hidden window's layout places
    // nothing until it is shown.
    if (QLayout* l = window->layout()) {
        l->activate();
        l->setGeometry(window->rect());
    }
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
