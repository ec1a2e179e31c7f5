// A grid cell typed as a clerk types it: the editor opened, keys sent to it, left by Enter or Tab.
#include "support/cell_typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMutex>
#include <QTableView>
#include <QTest>

namespace testing_support {
namespace {

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w, k, m);
}

void typeText(QWidget* editor, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(editor, c.toLatin1());
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QApplication::sendEvent(editor, &e);
        }
    }
}

QMutex complaintsLock;
QStringList complaints;
QtMessageHandler before = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (msg.contains(QLatin1String("editor that does not belong to this view"))) {
        QMutexLocker l(&complaintsLock);
        complaints << msg;
    }
    if (before)
        before(type, context, msg);
}

} // namespace

void expectKeysInCell(QAbstractItemView* grid, const QModelIndex& index) {
    EXPECT_EQ(grid->currentIndex(), index);
    QWidget* editor = grid->indexWidget(index);
    ASSERT_TRUE(editor) << "no editor open in the cell";
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == editor || editor->isAncestorOf(focus)))
        << "the keys go to " << (focus ? focus->objectName().toStdString() : "nothing")
        << (focus ? std::string(" (") + focus->metaObject()->className() + ")" : "");
    // What the cell holds, selected: the next key replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(focus))
        EXPECT_EQ(e->selectedText(), index.data(Qt::EditRole).toString());
}

bool typeIntoCell(QAbstractItemView* grid, const QModelIndex& index, const QString& text,
                  OpenBy open, LeaveBy leave) {
    // The clerk works in the grid's window.
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
    grid->scrollTo(index);
    grid->setCurrentIndex(index);
    if (open == OpenBy::F2) {
        key(grid, Qt::Key_F2);
    } else {
        const QPoint at = grid->visualRect(index).center();
        // As the mouse sends it: a click, then the second press as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QWidget* editor = grid->indexWidget(index);
    if (!editor)
        return false;
    // The keys go to the editor, which hands them to its line (a combo box's
    // too) where the delegate does not take them.
    key(editor, Qt::Key_A, Qt::ControlModifier);
    key(editor, Qt::Key_Backspace);
    typeText(editor, text);
    key(editor, leave == LeaveBy::Enter ? Qt::Key_Return : Qt::Key_Tab);
    // The delegate commits after Enter on a queued call, and what the commit
    // leaves for later is queued behind that: each round takes what the one
    // before queued.
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
    return true;
}

int columnTitled(const QAbstractItemView* grid, const QString& title) {
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

QStringList editableTitles(const QAbstractItemView* grid, int row) {
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    const auto* table = qobject_cast<const QTableView*>(grid);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (table && table->isColumnHidden(c))
            continue;
        if (m->index(row, c).flags() & Qt::ItemIsEditable)
            out << m->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

void walkCellSlips(const SlipWalk& w, ui::RecordingMessages& messages) {
    QAbstractItemView* grid = w.grid;
    auto at = [&] { return grid->model()->index(0, columnTitled(grid, w.title)); };
    auto shown = [&] {
        const QString t = at().data().toString();
        return w.shownAs ? w.shownAs(t) : t;
    };
    int turn = 0;
    typed_inputs::walk(
        w.want,
        [&](const QString& text, const typed_inputs::Verdict& want) -> typed_inputs::Verdict {
            const QString before = w.stored(), was = shown();
            messages.clear();
            EditorComplaints complaints;
            const OpenBy open = turn % 2 && w.doubleClickOpens ? OpenBy::DoubleClick : OpenBy::F2;
            const LeaveBy leave = turn / 2 % 2 ? LeaveBy::Tab : LeaveBy::Enter;
            ++turn;
            EXPECT_TRUE(typeIntoCell(grid, at(), text, open, leave));
            EXPECT_TRUE(w.window->isVisible());
            EXPECT_EQ(complaints.seen(), QStringList());
            const QString now = shown();
            if (!want.refused.isEmpty()) {
                EXPECT_EQ(w.stored(), before);
                EXPECT_EQ(now, was);
                expectKeysInCell(grid, at());
            }
            if (messages.shown.isEmpty())
                return {{}, now};
            EXPECT_EQ(messages.shown.size(), 1) << messages.texts().join("; ").toStdString();
            EXPECT_EQ(messages.shown.last().title, w.boxTitle);
            return {messages.last()};
        },
        typed_inputs::kCellSlips);
    messages.clear();
    ASSERT_TRUE(typeIntoCell(grid, at(), w.valid));
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(shown(), w.valid);
}

ui::Answer ModalMessages::show(ui::MsgKind kind, const QString& title, const QString& text,
                               ui::Buttons buttons, QWidget* parent) {
    // A box of its own takes the keys while it shows, as a message box does,
    // and gives them back when it is answered.
    QWidget* before = QApplication::activeWindow();
    QWidget box(parent, Qt::Dialog);
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QEventLoop loop;
    // Quit after all that waits now: the person reads the box, then answers.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    const ui::Answer a = inner_.show(kind, title, text, buttons, parent);
    box.hide();
    if (before)
        QApplication::setActiveWindow(before);
    return a;
}

EditorComplaints::EditorComplaints() {
    QMutexLocker l(&complaintsLock);
    complaints.clear();
    before = qInstallMessageHandler(record);
}

EditorComplaints::~EditorComplaints() {
    qInstallMessageHandler(before);
    before = nullptr;
}

QStringList EditorComplaints::seen() const {
    QMutexLocker l(&complaintsLock);
    return complaints;
}

} // namespace testing_support
