// A user's first steps in a window: type into its first fields, press its list and query buttons;
// the roads a user takes out of a window.
#include "support/window_sweep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "common/ui/messages.h"

namespace testing_support {
namespace {

// isVisibleTo asks whether w would show if window were shown, so a field on a tab page that is not
// current is ruled out by its hidden ancestor.
bool usable(QWidget* w, QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled();
}

// Buttons that list or look rows up: what a user presses first.
bool listsOrQueries(const QAbstractButton* b) {
    static const QRegularExpression caption(QStringLiteral("查询|查找|检索|刷新|显示"));
    QString text = b->text();
    // Spaces and mnemonic marks go first, and the pattern is not anchored: "查 询(&Q)" becomes
    // "查询(Q)" and matches.
    text.remove(QRegularExpression("\\s|&"));
    return caption.match(text).hasMatch() || b->objectName() == QLatin1String("sb_cx");
}

} // namespace

void tryWindowAsAUser(QWidget* w) {
    w->show();
    QApplication::processEvents();
    int typed = 0;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        // Counts the fields typed into, so read-only, hidden or combo box editors that are passed
        // over do not use up the three.
        if (typed == 3)
            break;
        // A combo box's own editor is typed into through the box.
        if (!usable(e, w) || e->isReadOnly() || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("1"));
        ++typed;
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // Tested anew before each press, since an earlier click may have hidden the window or
        // disabled a later button.
        if (w->isVisible() && usable(b, w) && listsOrQueries(b))
            b->click();
    }
    // Runs what the clicks queued while the window is still up, so a box it raises is recorded
    // before the caller reads the messages.
    QApplication::processEvents();
    w->hide();
}

QStringList connectionFaults(const QStringList& shown) {
    // Case counts, and a match anywhere in the text is enough. The last alternative needs table
    // and column: "tbl_a.b" matches, "tbl_a" alone does not.
    static const QRegularExpression fault(
        QStringLiteral("与数据库的连接已断开|数据库连接|ERROR:|syntax error|no such (table|column)|"
                       "QPSQL|QSQLITE|Parameter count mismatch|violates|constraint failed|"
                       "value too long|invalid input syntax|out of range|tbl_\\w+\\.\\w+"));
    QStringList out;
    for (const QString& t : shown)
        if (fault.match(t).hasMatch())
            out << t;
    return out;
}

void expectEachWorksAsAUser(const QStringList& classes,
                            const std::function<QWidget*(const QString&)>& made,
                            const std::function<bool(const QString&)>& registered,
                            ui::RecordingMessages& messages) {
    for (const QString& cls : classes) {
        SCOPED_TRACE(cls.toStdString());
        QWidget* w = made(cls);
        // A null window is excused just for an unregistered class; for a registered one the
        // assertion below fails and returns, leaving the remaining classes untried.
        if (!w && !registered(cls))
            continue; // a class this program does not make at start
        ASSERT_NE(w, nullptr) << "not made at start";
        // Drops texts left by the previous window or by made, so a fault is charged to the class
        // named in the trace.
        messages.clear();
        tryWindowAsAUser(w);
        EXPECT_EQ(connectionFaults(messages.texts()), QStringList());
    }
}

QString roadName(CloseRoad road) {
    switch (road) {
    case CloseRoad::Escape:
        return QStringLiteral("Escape");
    case CloseRoad::CloseButton:
        return QStringLiteral("关闭");
    case CloseRoad::Frame:
        return QStringLiteral("the frame's close");
    case CloseRoad::MainWindow:
        return QStringLiteral("the main window closing");
    }
    return {};
}

// Letters only, because googletest refuses spaces and punctuation in the names of parameterized
// tests.
const char* roadTag(CloseRoad road) {
    switch (road) {
    case CloseRoad::Escape:
        return "Escape";
    case CloseRoad::CloseButton:
        return "CloseButton";
    case CloseRoad::Frame:
        return "FrameClose";
    case CloseRoad::MainWindow:
        return "MainWindowCloses";
    }
    return "";
}

// True means the road was taken, not that the window closed: the result of main->close() is not
// looked at. main is used by MainWindow alone.
bool takeCloseRoad(QWidget* window, CloseRoad road, QWidget* main) {
    switch (road) {
    case CloseRoad::Escape: {
        // The child that last took focus within this window, even if the window is not active;
        // with none, the key goes to the window itself.
        QWidget* keys = window->focusWidget();
        QTest::keyClick(keys ? keys : window, Qt::Key_Escape);
        break;
    }
    case CloseRoad::CloseButton: {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            QString t = b->text();
            t.remove(QRegularExpression("\\s|&"));
            // 关闭, or 退出 as the back store's windows name it.
            if ((t == QStringLiteral("关闭") || t == QStringLiteral("退出")) &&
                b->window() == window && b->isVisibleTo(window) && b->isEnabled())
                button = b;
        }
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case CloseRoad::Frame: {
        // What the platform hands the window when its manager asks it to close.
        QWindow* handle = window->windowHandle();
        // A widget has no handle until its native window is created, for instance by a first show.
        if (!handle)
            return false;
        QCloseEvent e;
        // Sent to the QWindow, not the widget, so the request passes through Qt's own handling on
        // its way to closeEvent. sendEvent is synchronous, which lets the event live on the stack.
        QCoreApplication::sendEvent(handle, &e);
        break;
    }
    case CloseRoad::MainWindow:
        main->close();
        break;
    }
    QApplication::processEvents();
    return true;
}

} // namespace testing_support
