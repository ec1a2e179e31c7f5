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

// After the word that refused what was typed into a cell (row, column of
// grid) has been said: the keys are back in that cell, its editor open on
// what the cell holds, selected, so that the next key typed replaces it and
// Escape leaves the cell as it is rather than the window. A cell that takes
// no editor is made current, the keys in the grid. Nothing happens when the
// grid is not shown or the cell is gone.
void backToCell(QAbstractItemView* grid, int row, int column);

// The one road of a refused cell: once the view has closed the cell's editor
// (a refusal is found inside its commit), `say` shows the word, then the
// keys go back to the cell (backToCell).
void refuseCell(QAbstractItemView* grid, int row, int column, std::function<void()> say);

// A cell delegate that checks the text typed into a cell before it reaches
// the model: a text the check has a word against (the word names the cell
// as its column's title does) does not reach it, so the cell keeps what it
// holds; the word is shown once the editor has closed, as a warning titled as
// the grid's window is unless the window says it otherwise (setSay), and the
// keys go back to the cell (refuseCell); the editor opened there, left as it
// opened, hands nothing on. Without a check it is a plain delegate.
class CheckedCellDelegate : public QStyledItemDelegate {
public:
    using Check = std::function<QString(const QModelIndex& index, const QString& text)>;
    using Say = std::function<void(QWidget* window, const QString& word)>;
    explicit CheckedCellDelegate(QObject* parent, Check check = {});
    void setCheck(Check check) { check_ = std::move(check); }
    void setSay(Say say) { say_ = std::move(say); }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Check check_;
    Say say_;
};
} // namespace ui
