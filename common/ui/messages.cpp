// Every message box goes through here, so that tests read what was shown and script the answers.
#include "common/ui/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QSpacerItem>

#include "common/db/db.h"

namespace ui {
namespace {

// The title the frame shows: on these desktops the window system is handed
// the window's title followed by the program's name.
QString frameTitle(const QString& title) {
    const QString program = QGuiApplication::applicationDisplayName();
    if (program.isEmpty() || title.endsWith(program))
        return title;
    return title.isEmpty() ? program : title + QStringLiteral(" \u2014 ") + program;
}

class BoxService : public MessageService {
public:
    Answer show(MsgKind kind, const QString& title, const QString& text, Buttons buttons,
                QWidget* parent) override {
        const std::unique_ptr<QMessageBox> box = messageBox(kind, title, text, buttons, parent);
        switch (box->exec()) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Ok;
        }
    }
};

MessageService* g_service = nullptr;
#ifdef NDEBUG
bool g_strict = false;
#else
bool g_strict = true;
#endif
QMutex g_refusedLock;
QStringList g_refused;

MessageService& service() {
    static BoxService boxes;
    return g_service ? *g_service : boxes;
}

// The answer that lets nothing go on.
Answer refusedAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

Answer show(MsgKind kind, const QString& title, const QString& text, Buttons buttons,
            QWidget* parent) {
    if (g_strict && db::openTransactionsOnThisThread() > 0) {
        qCritical("message box inside an open transaction, not shown: %s / %s",
                  qUtf8Printable(title), qUtf8Printable(text));
        QMutexLocker lock(&g_refusedLock);
        g_refused.append(text);
        return refusedAnswer(buttons);
    }
    return service().show(kind, title, text, buttons, parent);
}

} // namespace

std::unique_ptr<QMessageBox> messageBox(MsgKind kind, const QString& title, const QString& text,
                                        Buttons buttons, QWidget* parent) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MsgKind::Error:
        icon = QMessageBox::Critical;
        break;
    case MsgKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MsgKind::Question:
        icon = QMessageBox::Question;
        break;
    case MsgKind::Info:
        break;
    }
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        b = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        b = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        b = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    auto box = std::make_unique<QMessageBox>(icon, title, text, b, parent);
    // Qt makes a box as wide as its text, with a little room for the title;
    // the frame draws the title (and the program's name after it) in its
    // own, often bold, font beside its icon and buttons, so the system's long
    // titles came out cut. A row as wide as the whole title, within the
    // screen, holds the box open (Qt sizes the box to its layout each time).
    QFont bold(box->font());
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The frame's icon and three buttons, each about a line and a half wide,
    // and the margins between them.
    int need = fm.horizontalAdvance(frameTitle(title)) + 7 * fm.height();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        need = qMin(need, screen->availableGeometry().width());
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

namespace Messages {
void error(const QString& title, const QString& text, QWidget* parent) {
    show(MsgKind::Error, title, text, Buttons::Ok, parent);
}
void info(const QString& title, const QString& text, QWidget* parent) {
    show(MsgKind::Info, title, text, Buttons::Ok, parent);
}
void plain(const QString& text, QWidget* parent) {
    show(MsgKind::Info, QApplication::applicationDisplayName(), text, Buttons::Ok, parent);
}
void warning(const QString& title, const QString& text, QWidget* parent) {
    show(MsgKind::Warning, title, text, Buttons::Ok, parent);
}
Answer question(const QString& title, const QString& text, Buttons buttons, QWidget* parent) {
    return show(MsgKind::Question, title, text, buttons, parent);
}
Answer ask(MsgKind icon, const QString& title, const QString& text, Buttons buttons,
           QWidget* parent) {
    return show(icon, title, text, buttons, parent);
}
void setService(MessageService* s) {
    g_service = s;
}
void setStrictUnits(bool on) {
    g_strict = on;
}
bool strictUnits() {
    return g_strict;
}
QStringList takeRefusals() {
    QMutexLocker lock(&g_refusedLock);
    return std::exchange(g_refused, {});
}
} // namespace Messages

Answer RecordingMessages::show(MsgKind kind, const QString& title, const QString& text,
                               Buttons buttons, QWidget* parent) {
    shown.append({kind, title, text, parent});
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    default:
        return Answer::Yes;
    }
}

QStringList RecordingMessages::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

} // namespace ui
