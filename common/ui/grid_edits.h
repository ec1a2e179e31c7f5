// Edits typed into a grid, kept however its window goes away, and checked before they reach it.
#pragma once
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace ui {
// Hands the text of the cell editor open in grid (if any) to its model and
// closes the editor, as leaving the cell would. A window that saves a grid's
// edits when it goes away calls it, then saves, from its hideEvent: Escape,
// a 关闭 button, the frame's close button and hide() all end there, while a
// closeEvent misses Escape and hide().
void commitOpenEditor(QAbstractItemView* grid);

// Runs `then` once the view has closed the editor whose commit is under way.
// A commit runs inside the view's handling of its editor: a message box
// there (an event loop of its own) or a model read again there takes the
// editor from under the view. What a commit has to show or reread waits for
// this.
void afterEditorClosed(QObject* context, std::function<void()> then);

// A cell delegate that checks the text typed into a cell before it reaches
// the model: a text the check has a word against (the word names the cell
// as its column's title does) does not reach it, so the cell keeps what it
// holds, and the word is shown as a warning, titled as the grid's window is,
// once the editor has closed. Without a check it is a plain delegate.
class CheckedCellDelegate : public QStyledItemDelegate {
public:
    using Check = std::function<QString(const QModelIndex& index, const QString& text)>;
    explicit CheckedCellDelegate(QObject* parent, Check check = {});
    void setCheck(Check check) { check_ = std::move(check); }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Check check_;
};
} // namespace ui
