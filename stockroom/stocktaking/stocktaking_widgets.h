// Small builders for the stocktaking, opening-stock, gift and approval windows.
#pragma once
#include <QAbstractItemModel>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#include "common/db/dataset.h"
#include "common/ui/grid_edits.h"
#include "common/ui/widgets.h"

namespace stockroom::sw {

// Paints the row whose `keyField` equals the window's current key on
// RGB(234,179,142) with blue text; the grid draws green lines. A cell the
// grid lets the user type into is checked as the window sets (setCheck).
class KeyRowDelegate : public ui::CheckedCellDelegate {
public:
    KeyRowDelegate(QTableView* grid, QString keyField, std::function<QString()> key)
        : ui::CheckedCellDelegate(grid), keyField_(std::move(keyField)), key_(std::move(key)) {
        grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: green; }"));
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        const QString key = key_();
        if (!key.isEmpty() && rowKey(index) == key) {
            p->fillRect(o.rect, QColor(234, 179, 142));
            o.palette.setColor(QPalette::Text, Qt::blue);
            o.palette.setColor(QPalette::HighlightedText, Qt::blue);
            o.backgroundBrush = QColor(234, 179, 142);
        }
        QStyledItemDelegate::paint(p, o, index);
    }

private:
    QString rowKey(const QModelIndex& index) const {
        const QAbstractItemModel* m = index.model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == keyField_ ||
                m->headerData(c, Qt::Horizontal).toString() == keyField_)
                return m->index(index.row(), c).data().toString().trimmed();
        return {};
    }
    QString keyField_;
    std::function<QString()> key_;
};

} // namespace stockroom::sw
