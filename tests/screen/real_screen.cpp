// A real X screen for window tests: a private Xvfb with openbox, and what the X server says.
#include "screen/real_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Starts Xvfb and openbox as child processes, points the environment at them, and then drives and
// observes the windows through the command-line tools xdotool and xprop. Process ids and the up
// flag live in the globals here, set by startRealScreen() and cleared by stopRealScreen(). Window
// queries go through output() and windowIds(), so they report the X server's view rather than
// Qt's. runSteps() polls such queries from timers in the event loop, and Settled and KeysLand give
// its steps conditions to wait for.
pid_t g_server = 0;
pid_t g_manager = 0;
bool g_up = false;
QString g_problem = QStringLiteral("the real screen was not started");

// Starts a program; it ends with this test program, whatever ends it. The
// file descriptor keep stays open in it.
pid_t spawn(const QString& path, const QStringList& args, int keep = -1) {
    QList<QByteArray> argv8{path.toLocal8Bit()};
    for (const QString& a : args)
        argv8 << a.toLocal8Bit();
    // execv() wants a null-terminated array of writable pointers. They point into argv8, which
    // must stay alive and unchanged until the call.
    std::vector<char*> argv;
    for (QByteArray& a : argv8)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died between fork() and prctl(), in which case no death signal would
        // come; a changed parent id shows that.
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keep)
                close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void end(pid_t& pid) {
    // The guard matters: kill() with 0 would signal this program's own process group, and with -1,
    // a failed fork(), every process it may signal. Zeroing pid afterwards makes a second call do
    // nothing.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = 0;
}

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // This blocks without running the event loop, for five seconds at most before the kill. A
    // program that failed to start gives an empty string, which the callers read as no windows.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<WId> windowIds(const QString& xpropLine) {
    QList<WId> ids;
    // xprop puts the ids after a '#': "window id # 0x1e, 0x2a" gives 30 and 42. A property that is
    // not set has no '#' and gives an empty list.
    const int hash = xpropLine.indexOf('#');
    if (hash < 0)
        return ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(xpropLine.mid(hash)); it.hasNext();)
        ids << WId(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

QString rootProperty(const char* name) {
    return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
}

// The display number Xvfb writes once it takes connections; -1 past the bound.
int readDisplay(int fd, int ms) {
    QByteArray text;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Short polls let the loop check the time limit even when nothing is written.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fd, buf, sizeof buf);
        // End of file means that the writer is gone, so there is no point in waiting out the
        // limit.
        if (n <= 0)
            break;
        text.append(buf, int(n));
        if (text.contains('\n'))
            break;
    }
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    return ok ? d : -1;
}

} // namespace

bool startRealScreen() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    QStringList missing;
    if (xvfb.isEmpty())
        missing << QStringLiteral("Xvfb (xvfb)");
    if (openbox.isEmpty())
        missing << QStringLiteral("openbox");
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        missing << QStringLiteral("xprop (x11-utils)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing << QStringLiteral("xdotool");
    if (!missing.isEmpty()) {
        g_problem = QStringLiteral("missing: ") + missing.join(", ");
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        g_problem = QStringLiteral("no pipe");
        return false;
    }
    g_server = spawn(xvfb,
                     {QStringLiteral("-displayfd"), QString::number(fds[1]),
                      QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                     fds[1]);
    // The parent's copy of the write end must be closed, or a server that dies early would never
    // show as end of file in readDisplay().
    close(fds[1]);
    const int display = readDisplay(fds[0], 15000);
    close(fds[0]);
    if (display < 0) {
        g_problem = QStringLiteral("Xvfb did not come up");
        end(g_server);
        return false;
    }
    // Set before openbox and the first xprop are started, since they inherit the display from this
    // environment.
    qputenv("DISPLAY", ":" + QByteArray::number(display));
    g_manager = spawn(openbox, {QStringLiteral("--sm-disable")});
    QElapsedTimer t;
    t.start();
    while (!rootProperty("_NET_SUPPORTING_WM_CHECK").contains('#')) {
        if (t.elapsed() > 15000) {
            g_problem = QStringLiteral("openbox did not come up");
            stopRealScreen();
            return false;
        }
        usleep(50'000);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    g_up = true;
    return true;
}

void stopRealScreen() {
    // The manager is a client of the server, so it is ended first.
    end(g_manager);
    end(g_server);
    g_up = false;
}

bool realScreenUp() {
    return g_up;
}

QString realScreenProblem() {
    return g_problem;
}

namespace x11 {

QList<WId> stacking() {
    return windowIds(rootProperty("_NET_CLIENT_LIST_STACKING"));
}

WId active() {
    const QList<WId> ids = windowIds(rootProperty("_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

int place(const QWidget* w) {
    // winId() would create a native window for a widget that has none yet, so that case is
    // answered before asking.
    if (!w || !w->testAttribute(Qt::WA_WState_Created))
        return -1;
    return int(stacking().indexOf(w->winId()));
}

// Returns once xdotool has ended, not once the program has handled the keys: those wait for the
// event loop, so a later step's ready() must look for their effect.
void type(const QString& text) {
    output(QStringLiteral("xdotool"),
           {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void key(const char* keysym) {
    output(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keysym)});
}

void click(const QWidget* w) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    output(QStringLiteral("xdotool"),
           {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace x11

bool Settled::operator()() {
    QList<WId> now = x11::stacking();
    now.prepend(x11::active());
    // The first look never matches, as last_ is empty and now holds at least the active id. Six
    // matches in a row must follow, so the seventh look is the earliest true. The count survives a
    // true answer: a reused object can answer true at once if nothing has changed since.
    same_ = now == last_ ? same_ + 1 : 0;
    last_ = now;
    return same_ >= 6;
}

bool runSteps(const QList<Step>& steps) {
    constexpr int kBoundMs = 10000;
    int next = 0;
    bool failed = false;
    QEventLoop done;
    QElapsedTimer since;
    since.start();
    // Ticks refer to this call's locals; a timer still pending is dropped when context is
    // destroyed.
    QObject context;
    std::function<void()> tick;
    tick = [&] {
        if (failed || next >= steps.size()) {
            done.quit();
            return;
        }
        const Step& s = steps[next];
        // The next look is asked for before this step acts: an act that opens
        // a modal window runs the steps after it from that window's loop.
        QTimer::singleShot(30, &context, tick);
        if (!s.ready || s.ready()) {
            // Advanced before act() runs, because ticks from a modal loop inside act() must
            // already see the following step, with its own ten seconds.
            ++next;
            since.restart();
            if (s.act)
                s.act();
            return;
        }
        if (since.elapsed() < kBoundMs)
            return;
        failed = true;
        QString open;
        // Hiding a modal dialog ends its exec(), which lets the acts waiting beneath it return and
        // done.exec() finish. The bound of 20 stops a window that keeps coming back from holding
        // the loop forever.
        for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) {
            QWidget* m = QApplication::activeModalWidget();
            open +=
                QStringLiteral(" [%1 \"%2\"]").arg(m->metaObject()->className(), m->windowTitle());
            if (auto* box = qobject_cast<QMessageBox*>(m))
                open += box->text();
            m->hide();
            QCoreApplication::processEvents();
        }
        ADD_FAILURE() << "never came: " << s.what.toStdString()
                      << (open.isEmpty() ? "" : ", still open:") << open.toStdString();
    };
    QTimer::singleShot(0, &context, tick);
    done.exec();
    return !failed;
}

KeysLand::KeysLand() {
    qApp->installEventFilter(this);
}

KeysLand::~KeysLand() {
    qApp->removeEventFilter(this);
}

bool KeysLand::eventFilter(QObject* o, QEvent* e) {
    // A key goes to the focus widget (or the window) first, then to its
    // parents: the first widget that gets it tells where it landed.
    if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !e->spontaneous())
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Presses without text, such as Shift or F2, are not counted. A press passed on to a parent
    // keeps its timestamp, so it counts once; the 30 ms delay in type() keeps separate characters
    // apart.
    if (k->text().isEmpty() || k->timestamp() == lastKey_)
        return false;
    lastKey_ = k->timestamp();
    windows << static_cast<QWidget*>(o)->window();
    return false;
}

} // namespace testing_support
