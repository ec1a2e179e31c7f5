// Window "文件传送": file transfer between shops (server, client, uploads) and the way to the card
// exchange.
// This file holds the window, its lists, menus and settings; the transfers themselves (serving,
// listing, downloads, uploads, their rows and workers) are in Tmainfrm_transfers.cpp.
#include "frontdesk/exchange/Tmainfrm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/db/db.h"
#include "common/platform/program_dir.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/exchange/TForm3.h"
#include "frontdesk/exchange/Toptionfrm.h"
#include "frontdesk/exchange/remote_view_ui.h"
#include "frontdesk/exchange/transfer_progress.h"
#include "frontdesk/exchange/transfer_rows_ui.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "frontdesk/exchange/transfer_workers.h"

using namespace frontdesk::exchange;

namespace {
// Builds the file transfer window, keeps its lists, log and settings, and decides when its servers
// start and end. The constructor makes the widgets, opens a second database connection and binds
// the upload port; the first showing sees to the settings and then starts the main server. The
// settings also give the bind address and the download folder, which is refused when it is
// protected. Closing goes through mayClose, which holds the peers, asks about rows still listed,
// and stops servers and workers before the lists are emptied.
const QString kServer = QStringLiteral("服务器");
// These values are shared by all windows of this class and are read when a window needs them. A
// new upload port therefore takes effect at the next listenForUploads, not on a port already
// bound.
quint16 g_uploadListenPort = kUploadPort;
bool g_standInTray = false;
int g_defaultServerPort = kDefaultServerPort;
// The address is made on first use, and the reference lets setFallbackBindAddress replace it in
// place.
QHostAddress& fallbackBind() {
    static QHostAddress a(QHostAddress::Any);
    return a;
}

QTreeWidget* list(QWidget* parent, const char* name, int tag, const QStringList& titles) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setProperty("tag", tag);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(titles);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself; the
    // constructor connects that signal to showPopup.
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    return l;
}

QAction* item(QMenu* m, const char* name, const QString& caption) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

void Tmainfrm::setUploadListenPort(quint16 port) {
    g_uploadListenPort = port;
}

void Tmainfrm::useStandInTray(bool on) {
    g_standInTray = on;
}

void Tmainfrm::setDefaultServerPort(int port) {
    g_defaultServerPort = port;
}

void Tmainfrm::setFallbackBindAddress(const QHostAddress& a) {
    fallbackBind() = a;
}

// Order matters near the end: the log combo box has to exist before the upload server, because a
// failed bind is logged at once. Nothing is served on the main port yet; that waits for the first
// showing.
Tmainfrm::Tmainfrm(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session), settings_(platform::programDir()),
      peerUploadPort_(kUploadPort) {
    setObjectName("mainfrm");
    setWindowTitle(QStringLiteral("文件传送"));
    // Made for each opening: it frees itself when its showing ends, and its
    // servers and connection go with it.
    setAttribute(Qt::WA_DeleteOnClose, true);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    QMenu* service = MainMenu1->addMenu(QStringLiteral("服务"));
    N2 = item(service, "N2", QStringLiteral("建立连接"));
    N3 = item(service, "N3", QStringLiteral("用户设置"));
    N4 = item(service, "N4", QStringLiteral("退出程序"));
    QMenu* exchange = MainMenu1->addMenu(QStringLiteral("导入导出设置"));
    N6 = item(exchange, "N6", QStringLiteral("用户操作"));
    N7 = item(exchange, "N7", QStringLiteral("导入导出时间"));
    QMenu* view = MainMenu1->addMenu(QStringLiteral("视图"));
    N9 = item(view, "N9", QStringLiteral("列表"));
    N10 = item(view, "N10", QStringLiteral("小图标"));
    N11 = item(view, "N11", QStringLiteral("详细列表"));
    // An action group is exclusive by default, so checking one view unchecks the other two.
    auto* views = new QActionGroup(this);
    for (QAction* a : {N9, N10, N11}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    // Checking an action from code does not emit triggered, so setRemoteStyle does not run here.
    // The start still agrees, because ListView1 is the first page of remotePage_ and so the one
    // shown.
    N11->setChecked(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    ListView1 = list(this, "ListView1", 10,
                     {QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("大小"),
                      QStringLiteral("修改时间")});
    // 列表 and 小图标 show the remote rows through a list view over the
    // tree's rows; 详细列表 shows the tree's report.
    ListView1Names = exchange_ui::namesView(ListView1, this);
    ListView1Names->setObjectName("ListView1Names");
    remotePage_ = new QStackedWidget(this);
    remotePage_->addWidget(ListView1);
    remotePage_->addWidget(ListView1Names);
    PageControl1->addTab(remotePage_, QStringLiteral("远程文件列表"));
    ListView2 = list(this, "ListView2", 20,
                     {QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("大小"),
                      QStringLiteral("已接收"), QStringLiteral("状态"), QStringLiteral("完成率"),
                      QStringLiteral("速度"), QStringLiteral("剩余时间")});
    ListView3 = list(this, "ListView3", 30,
                     {QStringLiteral("客户端IP"), QStringLiteral("名称"), QStringLiteral("大小"),
                      QStringLiteral("已发送"), QStringLiteral("状态"), QStringLiteral("完成率"),
                      QStringLiteral("速度"), QStringLiteral("剩余时间")});
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ListView2);
    splitter->addWidget(ListView3);
    PageControl1->addTab(splitter, QStringLiteral("文件传输监视"));
    auto* upload = new QWidget(this);
    auto* ul = new QHBoxLayout(upload);
    Edit1 = new QLineEdit(upload);
    Edit1->setObjectName("Edit1");
    // The path can come only from Button1Click, which accepts existing files and nothing else.
    Edit1->setReadOnly(true);
    Button1 = ui::namedButton(upload, "Button1", QStringLiteral("指定要上传的文件..."));
    Button2 = ui::namedButton(upload, "Button2", QStringLiteral("上传文件"));
    ul->addWidget(new QLabel(QStringLiteral("文件名："), upload));
    ul->addWidget(Edit1);
    ul->addWidget(Button1);
    ul->addWidget(Button2);
    PageControl1->addTab(upload, QStringLiteral("文件上传"));

    auto* status = new QStatusBar(this);
    ComboBox1 = new QComboBox(status);
    ComboBox1->setObjectName("ComboBox1");
    status->addWidget(ComboBox1, 1);
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(MainMenu1);
    v->addWidget(PageControl1);
    v->addWidget(status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N12 = item(PopupMenu1, "N12", QStringLiteral("下载文件"));
    N13 = item(PopupMenu1, "N13", QStringLiteral("取消下载"));
    N14 = item(PopupMenu1, "N14", QStringLiteral("清除错误和完成的文件"));
    QMenu* trayMenu = new QMenu(this);
    N15 = item(trayMenu, "N15", QStringLiteral("还原窗口"));
    N16 = item(trayMenu, "N16", QStringLiteral("退出程序"));

    connect(N2, &QAction::triggered, this, &Tmainfrm::N2Click);
    connect(N3, &QAction::triggered, this, &Tmainfrm::N3Click);
    connect(N4, &QAction::triggered, this, &QDialog::close);
    connect(N16, &QAction::triggered, this, &QDialog::close);
    connect(N6, &QAction::triggered, this, &Tmainfrm::N6Click);
    connect(N7, &QAction::triggered, this, &Tmainfrm::N7Click);
    connect(N9, &QAction::triggered, this,
            [this] { setRemoteStyle(exchange_ui::RemoteStyle::List); });
    connect(N10, &QAction::triggered, this,
            [this] { setRemoteStyle(exchange_ui::RemoteStyle::SmallIcons); });
    connect(N11, &QAction::triggered, this,
            [this] { setRemoteStyle(exchange_ui::RemoteStyle::Report); });
    connect(N12, &QAction::triggered, this, &Tmainfrm::N12Click);
    connect(N13, &QAction::triggered, this, &Tmainfrm::N13Click);
    connect(N14, &QAction::triggered, this, &Tmainfrm::N14Click);
    connect(N15, &QAction::triggered, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    connect(Button1, &QPushButton::clicked, this, &Tmainfrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tmainfrm::Button2Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Tmainfrm::N12Click);
    connect(ListView1Names, &QListView::doubleClicked, this, &Tmainfrm::N12Click);
    // The position is relative to the view's viewport, so it is mapped from there. ListView1 is
    // passed because the names view shows that tree's rows.
    connect(ListView1Names, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        showPopup(ListView1, ListView1Names->viewport()->mapToGlobal(p));
    });
    for (QTreeWidget* l : {ListView1, ListView2, ListView3})
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, l](const QPoint& p) { showPopup(l, l->viewport()->mapToGlobal(p)); });

    // Without a tray, tray_ stays null and the window minimises like any other; each use of tray_
    // checks for that.
    if (QSystemTrayIcon::isSystemTrayAvailable() || g_standInTray) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        tray_->setObjectName("TrayIcon1");
        tray_->setContextMenu(trayMenu);
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) { trayActivated(int(r)); });
    }

    // Its own connection, for the export and import times.
    const db::Db& shared = session_.db();
    // The window's address in the name keeps the connections of two windows open at the same time
    // apart.
    ownDb_ = std::make_unique<db::Db>(QStringLiteral("exchange_%1").arg(quintptr(this)),
                                      shared.settings(), platform::programDir());
    // A failed opening does not stop the window. N7Click then hands TForm3 no connection, and that
    // window neither loads nor saves.
    if (!ownDb_->open())
        ui::Messages::error(QStringLiteral("Velatra美容院信息管理系统"),
                            QStringLiteral("数据库连接不正确,请您重新设置！"), this);

    // The upload server lives until the window closes.
    uploads_ = new UploadServer([this](QString* why) { return downloadFolder(why); }, this);
    connect(uploads_, &UploadServer::log, this, &Tmainfrm::addlog);
    listenForUploads();
}

// Binds the upload port, both at the start and again after the settings change, which is why the
// server is closed first.
void Tmainfrm::listenForUploads() {
    uploads_->close();
    // A port that cannot be bound, for instance because another program holds it, is only logged;
    // the rest of the window goes on working.
    if (!uploads_->listen(bindAddress(), g_uploadListenPort))
        addlog(QStringLiteral("服务器信息: 上传端口 %1 不能绑定。").arg(g_uploadListenPort));
}

void Tmainfrm::setSettings(const TransferSettings& s) {
    settings_ = s;
    // The bind address comes from the settings, so the upload port has to be bound anew.
    listenForUploads();
}

Tmainfrm::~Tmainfrm() {
    // Sockets close as the servers go: none may call back into a half-destroyed window.
    for (QTcpSocket* sock : findChildren<QTcpSocket*>())
        sock->disconnect(this);
    // The upload server is a child object and is deleted by the base class, after the members of
    // this class are gone. Cutting its signals now keeps a late log line from reaching them.
    uploads_->disconnect(this);
    stopWorkers();
    if (ownDb_)
        ownDb_->close();
}

quint16 Tmainfrm::uploadPort() const {
    return uploads_->serverPort();
}
// Gives 0 while the main server has not been made.
quint16 Tmainfrm::serverPort() const {
    return server_ ? server_->serverPort() : 0;
}

int Tmainfrm::peerConnections() const {
    return controlSlots_.total() + uploads_->connectionCount();
}

QStringList Tmainfrm::logLines() const {
    QStringList l;
    // Drops the time that addlog puts in front: "09:15:02 a b" becomes "a b", since only the part
    // up to the first space is cut.
    for (int i = 0; i < ComboBox1->count(); ++i)
        l << ComboBox1->itemText(i).section(' ', 1, -1);
    return l;
}

QStringList Tmainfrm::protectedFolders() const {
    const db::Db& d = session_.db();
    // Only SQLite keeps the database in a file on this desk whose folder needs protecting; for
    // another engine no file is named.
    const QString file =
        d.settings().engine == db::Engine::SQLite ? d.qdb().databaseName() : QString();
    return frontdesk::exchange::protectedFolders(settings_, file);
}

// Returns the folder for received files, or an empty text with the reason in *why. The reason is
// written without a null check, so callers must pass a valid pointer. The upload server gets this
// method as a callback, so it follows a later setSettings.
QString Tmainfrm::downloadFolder(QString* why) const {
    const QString folder = settings_.text(kClientSection, QStringLiteral("下载路径"));
    if (folder.isEmpty()) {
        *why = QStringLiteral("（未设置下载路径）");
        return {};
    }
    // The program folder holds the settings and the database password, the
    // database's folder the database: no peer writes there.
    if (isProtectedFolder(folder, protectedFolders())) {
        *why = QStringLiteral("（下载路径是程序文件夹或数据库所在的文件夹）");
        return {};
    }
    return withSeparator(folder);
}

QHostAddress Tmainfrm::bindAddress() const {
    const QString a = settings_.text(kServer, QStringLiteral("绑定地址"));
    // With no address set, the server binds to the fallback, which is every interface unless
    // setFallbackBindAddress chose another.
    return a.isEmpty() ? fallbackBind() : QHostAddress(a);
}

void Tmainfrm::addlog(const QString& text) {
    // The newest lines only: what peers make the desk log never fills its memory.
    while (ComboBox1->count() >= kLogLines)
        ComboBox1->removeItem(0);
    // logLines cuts each line at its first space, so the time format must not contain one.
    ComboBox1->addItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + ' ' + text);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

// The rows and their recorded sizes go together, so no size outlives the row it belongs to.
void Tmainfrm::clearremotelist() {
    ListView1->clear();
    remoteSizes_.clear();
}

void Tmainfrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (tray_)
        tray_->show();
    // Once per window: a restore from the tray shows it again, and must not
    // zero the count of sends running meanwhile.
    if (!e->spontaneous() && !shown_) {
        // Set before FormShow, because the settings dialog there runs its own event loop, in which
        // another show event could otherwise start FormShow a second time.
        shown_ = true;
        FormShow();
    }
}

void Tmainfrm::FormShow() {
    running_ = 0;
    if (!settings_.exists()) {
        ui::Messages::info(QStringLiteral("设置"), QStringLiteral("第一次使用，请配置程序。"),
                           this);
        Toptionfrm opt(this);
        opt.setSettings(settings_);
        opt.setProtectedFolders(protectedFolders());
        if (ui::execModal(opt) != QDialog::Accepted) {
            // Only this window closes; the front desk goes on.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            // Leaves before the defaults are written and the server is started. The queued reject
            // runs once the show event is finished, not in the middle of it.
            return;
        }
    }
    // A fresh installation brings no 服务器 section: its defaults are written.
    for (const QString& line : writeServerDefaults(settings_, g_defaultServerPort))
        addlog(line);
    // Comes last, when the settings exist and the server section has its defaults.
    startServer();
}

void Tmainfrm::setRemoteStyle(exchange_ui::RemoteStyle style) {
    exchange_ui::applyStyle(ListView1Names, style);
    // The cast gives both branches the common type QWidget*, which the conditional operator needs
    // for two unrelated view classes.
    QWidget* shown = style == exchange_ui::RemoteStyle::Report ? static_cast<QWidget*>(ListView1)
                                                               : ListView1Names;
    // Asked before the page changes, because a hidden widget loses the focus. Handing it on keeps
    // focusedList pointing at the remote list after a change of view.
    const bool focused = remotePage_->currentWidget()->hasFocus();
    remotePage_->setCurrentWidget(shown);
    if (focused)
        shown->setFocus();
}

// Tells which list a key or command is meant for. The names view counts as ListView1, and the
// result is null when the focus is elsewhere, so callers must check it.
QTreeWidget* Tmainfrm::focusedList() const {
    QWidget* f = focusWidget();
    if (f == ListView1Names)
        return ListView1;
    for (QTreeWidget* l : {ListView1, ListView2, ListView3})
        if (f == l)
            return l;
    return nullptr;
}

// One menu serves all three lists, and the entries are shown or hidden for the list that was
// clicked. With three rows in ListView2 and none selected, only N14 appears; with a row selected,
// N13 joins it. In ListView1 a selected row brings up N12 alone.
void Tmainfrm::showPopup(QTreeWidget* l, const QPoint& at) {
    const bool rows = l->topLevelItemCount() > 0;
    const bool selected = !l->selectedItems().isEmpty();
    N12->setVisible(rows && selected && l == ListView1);
    N14->setVisible(rows && l != ListView1);
    // Reads the visibility just given to N14, so it has to follow that line.
    N13->setVisible(N14->isVisible() && selected);
    (l == ListView1 ? remotePage_->currentWidget() : l)->setFocus();
    // The list got the focus just before, so focusedList returns it while the chosen entry runs.
    PopupMenu1->popup(at);
}

void Tmainfrm::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::SelectAll)) {
        if (QTreeWidget* l = focusedList())
            l->selectAll();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tmainfrm::N3Click() {
    auto* opt = qobject_cast<Toptionfrm*>(frontdesk::startWindow(QStringLiteral("Toptionfrm")));
    // Declared outside the if, so a dialog made here lives until execModal has returned; one from
    // startWindow is not owned here.
    std::unique_ptr<Toptionfrm> own;
    if (!opt) {
        own = std::make_unique<Toptionfrm>(this);
        opt = own.get();
    }
    // The dialog is filled before each showing, since the one from startWindow is not made with
    // this window's settings.
    opt->setSettings(settings_);
    opt->setProtectedFolders(protectedFolders());
    ui::execModal(*opt);
}

void Tmainfrm::N6Click() {
    if (QWidget* w = frontdesk::startWindow(QStringLiteral("TForm4")))
        if (auto* d = qobject_cast<QDialog*>(w))
            ui::execModal(*d);
}

void Tmainfrm::N7Click() {
    auto* d = qobject_cast<TForm3*>(frontdesk::startWindow(QStringLiteral("TForm3")));
    if (!d)
        return;
    // A connection that did not open is passed as null, which TForm3 takes as a sign to do
    // nothing.
    d->setDb(ownDb_ && ownDb_->isOpen() ? ownDb_.get() : nullptr);
    ui::execModal(*d);
    d->setDb(nullptr); // the connection goes with this window
}

void Tmainfrm::Button1Click() {
    const QString path = ui::getOpenFileName(this, QStringLiteral("指定要上传的文件"));
    // A cancelled choice or a folder leaves the earlier path in place.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        Edit1->setText(path);
}

// Decides whether the window may close, and does the shutdown when it may. Returning false keeps
// the window open. The peers are held from the start, so nothing new comes in while a question
// waits.
bool Tmainfrm::mayClose() {
    if (closing_) // closed again while its question waits
        return false;
    addlog(QStringLiteral("系统信息: 正在中断线程，请稍候..."));
    // Page 1 is the transfer monitor, so the user sees the rows that the question is about.
    PageControl1->setCurrentIndex(1);
    holdPeers(true);
    for (QTreeWidget* l : {ListView2, ListView3}) {
        // Asked for each list in turn, and only when rows remain after this clearing; with both
        // lists empty the window closes without a question.
        clearRows(l);
        if (l->topLevelItemCount() == 0)
            continue;
        l->selectAll();
        if (ui::Messages::question(kTip, QStringLiteral("确定取消下载吗？")) != ui::Answer::Yes) {
            holdPeers(false); // the transfers go on, the window stays
            return false;
        }
        cancelRows(l);
    }
    // No port of this window answers once it is closed, and no worker goes on.
    stopServing();
    // Servers and workers end before nodes_ and the rows are cleared, so that no running transfer
    // refers to a row already removed.
    stopWorkers();
    nodes_.clear();
    ListView2->clear();
    ListView3->clear();
    // Hidden here so that no icon stays behind for a window that is gone.
    if (tray_)
        tray_->hide();
    clearremotelist();
    return true; // the showing ends; the window then frees itself
}

void Tmainfrm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Minimised with a tray icon, only the icon remains. A modal showing is
    // never hidden, for hiding would end it and free the window with its
    // transfers: it stays minimised with its task-bar entry until the tray
    // icon or 还原窗口 restores it.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->isVisible() &&
        !isModal() && !testAttribute(Qt::WA_ShowModal))
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

void Tmainfrm::trayActivated(int reason) {
    // Other activations, such as a single click, do nothing here. Triggering N15 restores the
    // window by the same path as the tray menu.
    if (reason == QSystemTrayIcon::DoubleClick)
        N15->trigger();
}
