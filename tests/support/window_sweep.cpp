// A user's first steps in a window: type into its first fields, press its list and query buttons.
#include "support/window_sweep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/ui/messages.h"

namespace testing_support {
namespace {

bool usable(QWidget* w, QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled();
}

// Buttons that list or look rows up: what a user presses first.
bool listsOrQueries(const QAbstractButton* b) {
    static const QRegularExpression caption(QStringLiteral("查询|查找|检索|刷新|显示"));
    QString text = b->text();
    text.remove(QRegularExpression("\\s|&"));
    return caption.match(text).hasMatch() || b->objectName() == QLatin1String("sb_cx");
}

} // namespace

void tryWindowAsAUser(QWidget* w) {
    w->show();
    QApplication::processEvents();
    int typed = 0;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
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
        if (w->isVisible() && usable(b, w) && listsOrQueries(b))
            b->click();
    }
    QApplication::processEvents();
    w->hide();
}

QStringList connectionFaults(const QStringList& shown) {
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
        if (!w && !registered(cls))
            continue; // a class this program does not make at start
        ASSERT_NE(w, nullptr) << "not made at start";
        messages.clear();
        tryWindowAsAUser(w);
        EXPECT_EQ(connectionFaults(messages.texts()), QStringList());
    }
}

} // namespace testing_support
