// The remote file list's view styles: the report of the tree, or its names alone flowing in
// columns, or each name beside a small icon.
#include "frontdesk/exchange/remote_view_ui.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace exchange_ui {
namespace {

// Draws a name with its icon at its left, or the name alone.
class NameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool icons = false;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (!icons) {
            o->features &= ~QStyleOptionViewItem::HasDecoration;
            o->icon = QIcon();
            o->decorationSize = QSize();
            return;
        }
        // The icon mode puts it above the name, wrapped; the small icons stand
        // beside it on one line.
        o->decorationPosition = QStyleOptionViewItem::Left;
        o->features &= ~QStyleOptionViewItem::WrapText;
        o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
};

} // namespace

QListView* namesView(QTreeWidget* tree, QWidget* parent) {
    auto* v = new QListView(parent);
    v->setModel(tree->model());
    v->setSelectionModel(tree->selectionModel());
    v->setSelectionMode(tree->selectionMode());
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->setItemDelegate(new NameDelegate(v));
    return v;
}

void applyStyle(QListView* names, RemoteStyle style) {
    if (style == RemoteStyle::Report)
        return;
    auto* d = static_cast<NameDelegate*>(names->itemDelegate());
    d->icons = style == RemoteStyle::SmallIcons;
    // The mode first: setting it resets the flow, the wrapping and the movement.
    if (style == RemoteStyle::List) {
        names->setViewMode(QListView::ListMode);
        names->setFlow(QListView::TopToBottom);
    } else {
        names->setViewMode(QListView::IconMode);
        names->setFlow(QListView::LeftToRight);
        const int side = names->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, names);
        names->setIconSize(QSize(side, side));
    }
    names->setWrapping(true);
    names->setMovement(QListView::Static);
    names->setResizeMode(QListView::Adjust);
    names->setUniformItemSizes(false);
    names->doItemsLayout();
}

} // namespace exchange_ui
