// What the purchase return and the wholesale return windows share: the source, its lines, the
// return's lines and number.
#include "stockroom/documents/return_window_ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

namespace {
// Stands in L_number while the window shows no return number: from build() on, and again after a
// save or a closing.
const QString kNoNumber = QStringLiteral("#########");
}

// The callback reads L_number when it is called, not here, so build() must have created the label
// before number_ reports a number.
ReturnWindow::ReturnWindow(TDataFrm& data, int kind, QWidget* parent)
    : QDialog(parent), data_(data), kind_(kind),
      number_(data, this, kind, [this](const QString& n) { L_number->setText(n); }) {}

// The kind's window calls this before layOut(), which places the controls created here. The column
// lists are kept because every later refill of the two grids passes them again.
void ReturnWindow::build(const QList<GridColumn>& sourceColumns,
                         const QList<GridColumn>& returnColumns) {
    sourceColumns_ = sourceColumns;
    returnColumns_ = returnColumns;
    t_id = new QLineEdit(this);
    t_id->setObjectName("t_id");
    upperCaseTyping(t_id);
    t_id->installEventFilter(this);
    // A setText or clear from code fires this too, not only typing. Code that fills t_id must
    // therefore load the source afterwards, as showEvent does, or the grids would be emptied
    // again.
    connect(t_id, &QLineEdit::textChanged, this, [this] { closeGrids(); });
    ttt = new QLineEdit(this);
    ttt->setObjectName("ttt");
    L_number = new QLabel(kNoNumber, this);
    L_number->setObjectName("L_number");
    grid_source = makeRowsGrid(this, "grid_source", sourceColumns);
    grid_return = makeRowsGrid(this, "grid_return", returnColumns);
    paintDocumentRows(grid_source, sourceColumns, {"goods_id"}, Qt::blue);
    paintDocumentRows(grid_return, returnColumns, {"goods_id"}, Qt::blue);
    addLinesMenu(
        grid_return, [this] { N_delClick(); }, [this] { N_clearClick(); },
        [this] { N_refClick(); });
    bottom = new QVBoxLayout;
}

void ReturnWindow::layOut(const QString& idCaption, const QString& chooseCaption,
                          const QList<Labeled>& sourceFields, const QList<Labeled>& inputs,
                          const QList<Labeled>& returnFields) {
    auto* root = new QVBoxLayout(this);
    auto grid = [this](const QList<Labeled>& fields, int perRow, int firstRow, QGridLayout* g) {
        for (int i = 0; i < fields.size(); ++i) {
            // Each field takes two grid columns, caption then widget. With perRow 4 and firstRow
            // 1, the field at i = 5 lands in row 2, its caption in column 2 and its widget in
            // column 3.
            g->addWidget(new QLabel(fields[i].caption, this), firstRow + i / perRow,
                         (i % perRow) * 2);
            g->addWidget(fields[i].widget, firstRow + i / perRow, (i % perRow) * 2 + 1);
        }
        return g;
    };
    // The source's name is its number caption without 号, so 采购单号 gives 采购单. B_saveClick builds its
    // refusal text from these names, so layOut() has to run before a save.
    names_ = {QStringLiteral("退货单"), QString(idCaption).remove(QStringLiteral("号")), idCaption,
              chooseCaption, true};
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(idCaption, this), 0, 0);
    head->addWidget(t_id, 0, 1);
    auto* B_choose = makeButton(this, "B_choose", chooseCaption);
    head->addWidget(B_choose, 0, 2);
    // The source fields start in row 1 because row 0 of the same grid holds t_id and the choose
    // button.
    root->addLayout(grid(sourceFields, 4, 1, head));
    root->addWidget(grid_source, 1);
    auto* middle = new QHBoxLayout;
    for (const Labeled& in : inputs) {
        middle->addWidget(new QLabel(in.caption, this));
        middle->addWidget(in.widget);
    }
    auto* B_return = makeButton(this, "B_return", QStringLiteral("退货"), QStringLiteral("退货"));
    auto* B_all = makeButton(this, "B_all", QStringLiteral("整单全退"));
    middle->addWidget(B_return);
    middle->addWidget(B_all);
    middle->addStretch();
    root->addLayout(middle);
    root->addLayout(grid(returnFields, 3, 0, new QGridLayout));
    root->addWidget(grid_return, 1);
    auto* buttons = new QHBoxLayout;
    auto* B_save = makeButton(this, "B_save", QStringLiteral("保存"));
    auto* B_print = makeButton(this, "B_print", QStringLiteral("打印")); // it prints nothing
    auto* B_close = makeButton(this, "B_close", QStringLiteral("退出"));
    buttons->addStretch();
    for (QPushButton* b : {B_save, B_print, B_close})
        buttons->addWidget(b);
    root->addLayout(buttons);
    root->addLayout(bottom);
    connect(B_choose, &QPushButton::clicked, this, &ReturnWindow::B_chooseClick);
    connect(B_return, &QPushButton::clicked, this, &ReturnWindow::B_returnClick);
    connect(B_all, &QPushButton::clicked, this, &ReturnWindow::B_allClick);
    connect(B_save, &QPushButton::clicked, this, &ReturnWindow::B_saveClick);
    connect(B_close, &QPushButton::clicked, this, &ReturnWindow::B_closeClick);
}

void ReturnWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimized window.
    // Resetting the form then would wipe a return in the middle of its entry.
    if (e->spontaneous())
        return;
    data_.curkind = kind_;
    clearform(this); // empties t_id, which closes both grids
    // Needed besides clearform: clearing a t_id that is already empty emits no textChanged, so the
    // grids would not be closed by it.
    closeGrids();
    returnDate->setText(platform::clock().today().toString("yyyy-MM-dd"));
    opened();
    // A return that a run of this workstation left (the program ended while
    // it was entered) opens again with its source, its number and its lines.
    if (number_.resume() && !number_.source().isEmpty()) {
        // The order matters: setting the text closes the grids, choosing then loads the source and
        // the return's lines, and the kept header fields are put back last.
        t_id->setText(number_.source());
        B_chooseClick();
        number_.restoreHeader();
    }
}

bool ReturnWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == t_id && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes the key, so the dialog does not also take Enter as a press of
        // its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            B_chooseClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Empties only what the window shows. chosen_ and number_ stay, so lines already stored under the
// return's number remain known to B_chooseClick, holdsLines and dropUnsaved.
void ReturnWindow::closeGrids() {
    open_ = false;
    source_.clear();
    lines_.clear();
    fillRowsGrid(grid_source, sourceColumns_, {});
    fillRowsGrid(grid_return, returnColumns_, {});
}

void ReturnWindow::B_chooseClick() {
    const QString number = t_id->text().trimmed();
    if (number.isEmpty())
        return;
    db::Db& db = data_.ADOConnection1();
    try {
        const ReturnSource s = lookup(db, number);
        if (!s.found) {
            // Nothing has been changed at this point, so a failed lookup leaves the previous
            // choice and the return's number as they were.
            showmsg(s.msgkind, s.message);
            return;
        }
        showSource(s.header);
        source_ = s.lines;
        fillRowsGrid(grid_source, sourceColumns_, source_);
        number_.show();
        // The lines picked for another source do not belong to this one.
        if (!chosen_.isEmpty() && chosen_ != number && number_.own())
            clearLines(db, kind_, number_.number());
        // Set only after the clearing went through. If clearLines throws, chosen_ still names the
        // old source and the next choice tries the clearing again.
        chosen_ = number;
        number_.setSource(number);
        open_ = true;
        returnRef();
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

void ReturnWindow::returnRef() {
    if (!open_)
        return;
    try {
        lines_ = stockroom::returnLines(data_.ADOConnection1(), kind_, number_.refresh());
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    // Runs after a failed read too: lines_ then still holds the previous rows, and the grid and
    // the totals are drawn from the same list.
    fillRowsGrid(grid_return, returnColumns_, lines_);
    showTotals(returnTotals(kind_, lines_));
}

void ReturnWindow::B_returnClick() {
    const int row = currentGridRow(grid_source);
    // The grid row is used directly as the index into source_, which holds because the grid is
    // filled from that list in its order.
    if (!open_ || source_.isEmpty() || row < 0)
        return;
    try {
        const LineOutcome o = addLine(data_.ADOConnection1(), number_.forLine(), source_[row]);
        showOutcome(o.msgkind, o.message, o.kind);
        // A refused line changes nothing in the return, so only the message is shown and the grid
        // is not reloaded.
        if (o.added)
            returnRef();
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

void ReturnWindow::B_allClick() {
    // The return's lines are replaced: under a number the window takes now
    // unless it has one, whoever took the one it showed.
    if (!open_ || source_.isEmpty() || !number_.take())
        return;
    try {
        returnWholeSource(data_.ADOConnection1(), kind_, number_.number(), source_);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    // Reloads after a failure as well, so that the grid shows what the database holds.
    returnRef();
}

void ReturnWindow::N_delClick() {
    const int row = currentGridRow(grid_return);
    if (!open_ || lines_.isEmpty() || row < 0)
        return;
    deletePickedLine(this, number_, lines_[row]);
    returnRef();
}

void ReturnWindow::N_clearClick() {
    if (!open_)
        return;
    clearPickedLines(this, number_);
    lines_.clear();
    fillRowsGrid(grid_return, returnColumns_, lines_);
    clearTotals();
}

void ReturnWindow::N_refClick() {
    returnRef();
}

void ReturnWindow::B_saveClick() {
    // A return is of the source its number field names: the lines it holds are that source's.
    // Any change of the field closes the lines; the save of lines kept under the return's number
    // then says why it writes nothing.
    if (const QString problem = copiedSourceProblem(names_, chosen_, t_id->text());
        !open_ || !problem.isEmpty()) {
        // The reason is shown only when stored lines are at stake. With nothing picked, the click
        // passes silently.
        if (!problem.isEmpty() && holdsLines())
            showmsg(3, problem);
        return;
    }
    // The lines stand under the number the window took for them, or, left by
    // a run that ended, under the one it shows, which is taken now.
    if (!lines_.isEmpty() && !number_.own()) {
        // This click saves nothing: the lines are reloaded under the number, and saving takes
        // another click.
        returnRef();
        return;
    }
    QProgressBar* bar = nullptr;
    if (progressMax > 0) {
        bar = new QProgressBar(this);
        bar->setObjectName("ProgressBar1");
        bar->setMaximum(progressMax);
        bar->setFixedHeight(15);
        bottom->addWidget(bar);
        bar->setValue(10);
    }
    const DocumentSave out = save(data_.ADOConnection1());
    delete bar;
    showOutcome(out.msgkind, out.message, out.kind);
    // A refused save keeps the source, the lines and the number, so the user can correct the entry
    // and save again.
    if (!out.saved)
        return;
    number_.saved();
    // Emptied so that the next source chosen does not count as a change of source, for which
    // B_chooseClick would clear the return's lines.
    chosen_.clear();
    clearform(this);
    closeGrids();
    L_number->setText(kNoNumber);
    // clearform emptied the date with the other fields, so today's date is put in again for the
    // next return.
    returnDate->setText(platform::clock().today().toString("yyyy-MM-dd"));
}

// Asks the database instead of looking at lines_, which closeGrids has emptied once the source's
// number was edited. A failed read is reported here and counts as no lines, so the caller adds no
// second message.
bool ReturnWindow::holdsLines() {
    if (chosen_.isEmpty() || !number_.taken())
        return false;
    try {
        return !stockroom::returnLines(data_.ADOConnection1(), kind_, number_.number()).isEmpty();
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
        return false;
    }
}

// False means the lines were not dropped; reject() then leaves the window open with everything in
// place.
bool ReturnWindow::dropUnsaved() {
    if (!dropUnsavedLines(this, number_))
        return false;
    // The return is given up: its number stays unused.
    number_.giveUp();
    chosen_.clear();
    return true;
}

// QDialog turns the closing of a visible dialog into reject(), so this button, Esc and the title
// bar's close all pass the same question about unsaved lines.
void ReturnWindow::B_closeClick() {
    close();
}

// Returning without calling the base class is what keeps the dialog open.
void ReturnWindow::reject() {
    if (!dropUnsaved())
        return;
    closeGrids();
    L_number->setText(kNoNumber);
    QDialog::reject();
}

} // namespace stockroom
