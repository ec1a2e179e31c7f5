// Edits typed into a grid, kept however its window goes away.
#include "common/ui/grid_edits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace ui {

void commitOpenEditor(QAbstractItemView* grid) {
    if (!grid)
        return;
    QWidget* w = grid->window()->focusWidget();
    // The editor is a child of the grid's viewport that holds the focus (or
    // a widget inside it, such as a spin box's line).
    while (w && w->parentWidget() != grid->viewport())
        w = w->parentWidget();
    QAbstractItemDelegate* d = grid->itemDelegateForIndex(grid->currentIndex());
    if (!w || !d)
        return;
    // The delegate's own signals, as it sends them when the editor loses the
    // focus: the view writes the value to the model, then closes the editor.
    Q_EMIT d->commitData(w);
    Q_EMIT d->closeEditor(w, QAbstractItemDelegate::NoHint);
}

} // namespace ui
