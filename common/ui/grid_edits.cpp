// Edits typed into a grid, kept however its window goes away, and checked before they reach it.
#include "common/ui/grid_edits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMetaProperty>
#include <QPointer>

#include "common/ui/messages.h"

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

void afterEditorClosed(QObject* context, std::function<void()> then) {
    // The view closes the editor as soon as the commit returns, before the
    // event loop takes the next event.
    QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
}

CheckedCellDelegate::CheckedCellDelegate(QObject* parent, Check check)
    : QStyledItemDelegate(parent), check_(std::move(check)) {}

void CheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (check_) {
        // The editor's own value, as the base class would hand it on.
        const QMetaProperty p = editor->metaObject()->userProperty();
        const QString text = p.isValid() ? p.read(editor).toString() : QString();
        const QString word = check_(index, text);
        if (!word.isEmpty()) {
            QPointer<QWidget> window = editor->window();
            afterEditorClosed(window, [window, word] {
                if (window)
                    Messages::warning(window->windowTitle(), word, window);
            });
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ui
