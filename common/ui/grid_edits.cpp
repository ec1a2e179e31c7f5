// Edits typed into a grid, kept however its window goes away, and checked before they reach it.
#include "common/ui/grid_edits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QPointer>

#include "common/ui/messages.h"

namespace ui {

namespace {
// Marks the editor backToCell opened.
const char* const kSentBack = "salonSentBackToCell";
} // namespace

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

void backToCell(QAbstractItemView* grid, int row, int column) {
    if (!grid || !grid->isVisible() || !grid->model())
        return;
    const QAbstractItemModel* m = grid->model();
    if (row < 0 || column < 0 || row >= m->rowCount() || column >= m->columnCount())
        return;
    const QModelIndex cell = m->index(row, column);
    // The cursor goes back first: an editor the refusal's Tab or Return opened
    // on the next cell is left as it opened.
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
    grid->setFocus(Qt::OtherFocusReason);
    // The view opens the editor with the keys in it and its text selected.
    if ((cell.flags() & Qt::ItemIsEditable) && !grid->indexWidget(cell)) {
        grid->edit(cell);
        if (QWidget* editor = grid->indexWidget(cell))
            editor->setProperty(kSentBack, true);
    }
}

void refuseCell(QAbstractItemView* grid, int row, int column, std::function<void()> say) {
    QPointer<QAbstractItemView> view = grid;
    QObject* context = grid ? static_cast<QObject*>(grid) : QCoreApplication::instance();
    afterEditorClosed(context, [view, row, column, say = std::move(say)] {
        if (say)
            say();
        backToCell(view, row, column);
    });
}

CheckedCellDelegate::CheckedCellDelegate(QObject* parent, Check check)
    : QStyledItemDelegate(parent), check_(std::move(check)) {}

void CheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (check_) {
        // The editor's own value, as the base class would hand it on.
        const QMetaProperty p = editor->metaObject()->userProperty();
        const QString text = p.isValid() ? p.read(editor).toString() : QString();
        // The editor the keys were sent back to, left as it opened, changes
        // nothing and says nothing: a cell whose stored value its check
        // refuses would otherwise hold the keys until something else is typed.
        if (editor->property(kSentBack).toBool() && text == index.data(Qt::EditRole).toString())
            return;
        const QString word = check_(index, text);
        if (!word.isEmpty()) {
            QPointer<QWidget> window = editor->window();
            // The editor lies in the view's viewport.
            QAbstractItemView* view = nullptr;
            for (QWidget* w = editor->parentWidget(); w && !view; w = w->parentWidget())
                view = qobject_cast<QAbstractItemView*>(w);
            refuseCell(view, index.row(), index.column(), [window, word, say = say_] {
                if (!window)
                    return;
                if (say)
                    say(window, word);
                else
                    Messages::warning(window->windowTitle(), word, window);
            });
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ui
