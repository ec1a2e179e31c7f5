// A pick list under a field of the card windows: typing reloads it, Up and Down move, Enter or a
// click takes the row.
#include "frontdesk/cards/pick_list_ui.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "common/db/dataset.h"
#include "common/ui/drop_down.h"

namespace cards {

// Ties a text field, a table view and a data set into a pick list. Each edit of the field runs
// reload_ and shows the grid if rows came back. The event filter on the field turns Up, Down and
// Enter into row moves and takes, so the focus never has to leave the field. The current row lives
// in ds_, which both the keys and takeCurrent read. The field owns this object as its parent.
PickList::PickList(QLineEdit* field, QTableView* grid, db::DataSet* ds,
                   std::function<bool(const QString&)> reload, std::function<void()> take,
                   std::function<void()> hiddenEnter)
    : QObject(field), field_(field), grid_(grid), ds_(ds), reload_(std::move(reload)),
      take_(std::move(take)), hiddenEnter_(std::move(hiddenEnter)) {
    grid_->hide();
    ui::dropDownUnder(grid_, field_);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textEdited, this, &PickList::edited);
    connect(grid_, &QTableView::clicked, this, &PickList::takeCurrent);
}

void PickList::hide() {
    grid_->hide();
}

void PickList::edited() {
    const QString t = field_->text().trimmed();
    // Text of blanks alone trims to empty, so reload_ is not called for it.
    if (t.isEmpty() || !reload_(t)) {
        grid_->hide();
        return;
    }
    grid_->setVisible(ds_->isOpen() && !ds_->isEmpty());
    // takeCurrent refuses a current row below 0, so without this Enter would do nothing on a fresh
    // list.
    if (!ds_->isEmpty() && ds_->currentRow() < 0)
        ds_->first();
}

void PickList::takeCurrent() {
    if (!ds_->isOpen() || ds_->isEmpty() || ds_->currentRow() < 0)
        return;
    take_();
    grid_->hide();
}

bool PickList::eventFilter(QObject* o, QEvent* e) {
    if (o != field_ || e->type() != QEvent::KeyPress)
        return QObject::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool shown = !grid_->isHidden();
    if (shown && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // At the ends the step is dropped: with 3 rows, Down on row 2 gives 3 and the row stays 2.
        // The key is still consumed.
        const int row = ds_->currentRow() + (key == Qt::Key_Up ? -1 : 1);
        if (row >= 0 && row < ds_->rowCount())
            ds_->setCurrentRow(row);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (shown)
            takeCurrent();
        else if (hiddenEnter_)
            hiddenEnter_();
        else
            return QObject::eventFilter(o, e);
        // Consuming the key keeps Enter from reaching the field and, through it, a dialog's
        // default button.
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace cards
