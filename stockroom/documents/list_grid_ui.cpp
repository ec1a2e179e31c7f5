// The back store's list grids: cell painting with the current row (curkey) marked, reloading that
// keeps the rows on failure.
#include "stockroom/documents/list_grid_ui.h"

#include <QPainter>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"

namespace stockroom {

CurrentRowDelegate::CurrentRowDelegate(QColor odd, QColor even, QColor rule, KeyOf keyOf,
                                       CurrentKey current, QObject* parent)
    : ui::CheckedCellDelegate(parent), odd_(odd), even_(even), rule_(rule),
      keyOf_(std::move(keyOf)), current_(std::move(current)) {}

// An empty current key marks no row, so rows whose own key is empty are not all marked while
// nothing is current. Rows sharing the current key are all marked.
bool CurrentRowDelegate::isCurrent(int row) const {
    if (!keyOf_ || !current_)
        return false;
    const QString key = current_();
    return !key.isEmpty() && keyOf_(row) == key;
}

QColor CurrentRowDelegate::background(const QRect& cell, int row) const {
    if (isCurrent(row))
        return currentColour();
    // The colour follows the cell's position in the view, not the row number: a top of 21 gives 21
    // % 16 = 5, which is odd, and a top of 42 gives 10, which is even.
    return ((cell.top() % 16) % 2) != 0 ? odd_ : even_;
}

void CurrentRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    const bool current = isCurrent(index.row());
    // Filled before the base delegate draws, so that the text lands on top of the colour.
    p->fillRect(o.rect, background(o.rect, index.row()));
    // The selection colour would hide the marking: the current row is the mark.
    o.state &= ~QStyle::State_Selected;
    o.backgroundBrush = Qt::NoBrush;
    if (current)
        o.palette.setColor(QPalette::Text, currentText_);
    QStyledItemDelegate::paint(p, o, index);
    // The view's painter goes on to other cells, so the pen change is undone afterwards.
    p->save();
    p->setPen(rule_);
    p->drawLine(o.rect.topLeft(), o.rect.topRight());
    p->drawLine(o.rect.topLeft(), o.rect.bottomLeft());
    p->restore();
}

// Only a DbError becomes false; any other exception passes through to the caller.
bool reopenOrKeep(db::DataSet* ds, const QString& sql, const db::Params& params, QWidget* parent) {
    try {
        ds->reopenKeeping(sql, params);
        return true;
    } catch (const db::DbError& e) {
        ui::showDbError(e, parent);
        return false;
    }
}

} // namespace stockroom
