// The list grids' cell painting: alternating colours and the current row (curkey) marked.
#include "stockroom/documents/current_row_ui.h"

#include <QPainter>

namespace stockroom {

// Paints each cell in layers: the background, by current key or else by row position, then the
// text through the base class, then the rule lines on top. The current key is asked for while
// painting, so a changed key shows at the next repaint.
CurrentRowDelegate::CurrentRowDelegate(QColor odd, QColor even, QColor rule, KeyOf keyOf,
                                       CurrentKey current, QObject* parent)
    : QStyledItemDelegate(parent), odd_(odd), even_(even), rule_(rule), keyOf_(std::move(keyOf)),
      current_(std::move(current)) {}

bool CurrentRowDelegate::isCurrent(int row) const {
    if (!keyOf_ || !current_)
        return false;
    const QString key = current_();
    // An empty key marks no row; otherwise rows without a key would match it.
    return !key.isEmpty() && keyOf_(row) == key;
}

QColor CurrentRowDelegate::background(const QRect& cell, int row) const {
    if (isCurrent(row))
        return currentColour();
    // The parity of the top pixel decides: tops at 0, 25 and 50 give even, odd, even.
    return ((cell.top() % 16) % 2) != 0 ? odd_ : even_;
}

void CurrentRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    const bool current = isCurrent(index.row());
    p->fillRect(o.rect, background(o.rect, index.row()));
    // The selection colour would hide the marking: the current row is the mark.
    o.state &= ~QStyle::State_Selected;
    o.backgroundBrush = Qt::NoBrush;
    if (current)
        o.palette.setColor(QPalette::Text, Qt::blue);
    QStyledItemDelegate::paint(p, o, index);
    p->save();
    p->setPen(rule_);
    p->drawLine(o.rect.topLeft(), o.rect.topRight());
    p->drawLine(o.rect.topLeft(), o.rect.bottomLeft());
    p->restore();
}

} // namespace stockroom
