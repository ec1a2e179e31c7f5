// Window "文件传送": file transfer between shops (server, client, uploads) and the way to the card
// exchange.
#include "frontdesk/exchange/Tmainfrm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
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
#include "frontdesk/exchange/transfer_progress.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "frontdesk/exchange/transfer_workers.h"

using namespace frontdesk::exchange;

namespace {
const QString kWaiting = QStringLiteral("等待连接");
const QString kReceiving = QStringLiteral("正在接收");
const QString kSending = QStringLiteral("正在发送");
const QString kDone = QStringLiteral("传送完成");
const QString kFailed = QStringLiteral("网络错误");
const QString kServer = QStringLiteral("服务器");
const QString kTip = QStringLiteral("提示");
constexpr int kStatus = 4; // column 状态
quint16 g_uploadListenPort = kUploadPort;
bool g_standInTray = false;
int g_defaultServerPort = kDefaultServerPort;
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
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    return l;
}

QAction* item(QMenu* m, const char* name, const QString& caption) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
}

bool active(const QString& status) {
    return status == kWaiting || status == kReceiving || status == kSending;
}

qint64 getfilesize(const QString& path) {
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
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

Tmainfrm::Tmainfrm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), settings_(platform::programDir()),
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
    auto* views = new QActionGroup(this);
    for (QAction* a : {N9, N10, N11}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    N11->setChecked(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    ListView1 = list(this, "ListView1", 10,
                     {QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("大小"),
                      QStringLiteral("修改时间")});
    PageControl1->addTab(ListView1, QStringLiteral("远程文件列表"));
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
    connect(N9, &QAction::triggered, this, [this] { ListView1->setHeaderHidden(true); });
    connect(N10, &QAction::triggered, this, [this] { ListView1->setHeaderHidden(true); });
    connect(N11, &QAction::triggered, this, [this] { ListView1->setHeaderHidden(false); });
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
    for (QTreeWidget* l : {ListView1, ListView2, ListView3})
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, l](const QPoint& p) { showPopup(l, l->viewport()->mapToGlobal(p)); });

    if (QSystemTrayIcon::isSystemTrayAvailable() || g_standInTray) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        tray_->setObjectName("TrayIcon1");
        tray_->setContextMenu(trayMenu);
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) { trayActivated(int(r)); });
    }

    // Its own connection, for the export and import times.
    const db::Db& shared = session_.db();
    ownDb_ = std::make_unique<db::Db>(QStringLiteral("exchange_%1").arg(quintptr(this)),
                                      shared.settings(), platform::programDir());
    if (!ownDb_->open())
        ui::Messages::error(QStringLiteral("Velatra美容院信息管理系统"),
                            QStringLiteral("数据库连接不正确,请您重新设置！"), this);

    // The upload server lives until the window closes.
    uploads_ = new UploadServer([this](QString* why) { return downloadFolder(why); }, this);
    connect(uploads_, &UploadServer::log, this, &Tmainfrm::addlog);
    listenForUploads();
}

void Tmainfrm::listenForUploads() {
    uploads_->close();
    if (!uploads_->listen(bindAddress(), g_uploadListenPort))
        addlog(QStringLiteral("服务器信息: 上传端口 %1 不能绑定。").arg(g_uploadListenPort));
}

void Tmainfrm::setSettings(const TransferSettings& s) {
    settings_ = s;
    listenForUploads();
}

Tmainfrm::~Tmainfrm() {
    // Sockets close as the servers go: none may call back into a half-destroyed window.
    for (QTcpSocket* sock : findChildren<QTcpSocket*>())
        sock->disconnect(this);
    uploads_->disconnect(this);
    stopWorkers();
    if (ownDb_)
        ownDb_->close();
}

quint16 Tmainfrm::uploadPort() const {
    return uploads_->serverPort();
}
quint16 Tmainfrm::serverPort() const {
    return server_ ? server_->serverPort() : 0;
}

int Tmainfrm::peerConnections() const {
    return controlSlots_.total() + uploads_->connectionCount();
}

QStringList Tmainfrm::logLines() const {
    QStringList l;
    for (int i = 0; i < ComboBox1->count(); ++i)
        l << ComboBox1->itemText(i).section(' ', 1, -1);
    return l;
}

QStringList Tmainfrm::protectedFolders() const {
    const db::Db& d = session_.db();
    const QString file =
        d.settings().engine == db::Engine::SQLite ? d.qdb().databaseName() : QString();
    return frontdesk::exchange::protectedFolders(settings_, file);
}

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
    return a.isEmpty() ? fallbackBind() : QHostAddress(a);
}

void Tmainfrm::addlog(const QString& text) {
    // The newest lines only: what peers make the desk log never fills its memory.
    while (ComboBox1->count() >= kLogLines)
        ComboBox1->removeItem(0);
    ComboBox1->addItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + ' ' + text);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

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
            return;
        }
    }
    // A fresh installation brings no 服务器 section: its defaults are written.
    for (const QString& line : writeServerDefaults(settings_, g_defaultServerPort))
        addlog(line);
    startServer();
}

void Tmainfrm::startServer() {
    if (server_)
        return;
    const ServerConfig c = serverConfig(settings_);
    if (!c.missing.isEmpty()) {
        addlog(QStringLiteral("系统信息: 设置.ini 中“%1”缺少或不是数字，服务器未启动。")
                   .arg(c.missing));
        return;
    }
    const QStringList guarded = protectedFolders();
    if (isProtectedFolder(c.sharedFolder, guarded) ||
        isProtectedFolder(settings_.text(kClientSection, QStringLiteral("下载路径")), guarded)) {
        addlog(QStringLiteral("系统信息: “共享路径”或“下载路径”是程序文件夹或数据库所在的文件夹，"
                              "服务器未启动，不收发文件。"));
        return;
    }
    shared_ = c.sharedFolder;
    maxThreads_ = c.maxThreads;
    auto* s = new QTcpServer(this);
    if (!s->listen(bindAddress(), quint16(c.port))) {
        delete s;
        ui::Messages::error(
            QStringLiteral("错误"),
            QStringLiteral("出现异常！\r\n不能绑定服务器IP！\r\n可能是“服务端口”已经被占用。"),
            this);
        return;
    }
    server_ = s;
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* sock = server_->nextPendingConnection()) {
            const QHostAddress peer = sock->peerAddress();
            if (!controlSlots_.take(peer)) {
                if (controlSlots_.logRefusal(peer))
                    addlog(QStringLiteral("服务器信息: %1 的连接过多，已拒绝。")
                               .arg(QHostAddress(peer.toIPv4Address()).toString()));
                sock->abort();
                sock->deleteLater();
                continue;
            }
            connect(sock, &QTcpSocket::readyRead, this, [this, sock] { serverRead(sock); });
            connect(sock, &QTcpSocket::disconnected, this, [this, sock, peer] {
                controlSlots_.give(peer);
                serverBuffers_.erase(sock);
                sock->deleteLater();
            });
            sendList(sock);
        }
    });
    const QHostInfo me = QHostInfo::fromName(QHostInfo::localHostName());
    QString address;
    for (const QHostAddress& a : me.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a.toString();
            break;
        }
    addlog(QStringLiteral("服务器信息: 绑定IP: %1 绑定端口: %2")
               .arg(address)
               .arg(server_->serverPort()));
}

void Tmainfrm::sendList(QTcpSocket* s) {
    TransferMsg m;
    m.flag = ListEntry;
    const QFileInfoList files =
        QDir(shared_).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& fi : files) {
        // Ordinary files right in the folder whose size fits the wire.
        if (fi.isHidden() || !isBareName(fi.fileName()) || fi.size() >= kMaxFileSize)
            continue;
        m.size = qint32(fi.size());
        m.time = toDosDateTime(fi.lastModified());
        m.setName(fi.fileName());
        if (s->write(encodeMsg(m)) != kMsgSize)
            return;
    }
    m.name.clear();
    m.size = m.time = 0;
    s->write(encodeMsg(m));
    addlog(QStringLiteral("服务器信息: %1 连接到本服务器。")
               .arg(QHostAddress(s->peerAddress().toIPv4Address()).toString()));
}

void Tmainfrm::serverRead(QTcpSocket* s) {
    if (closing_)
        return;
    QByteArray& buf = serverBuffers_[s];
    buf += s->readAll();
    while (buf.size() >= kMsgSize) {
        const auto m = decodeMsg(buf.left(kMsgSize));
        buf.remove(0, kMsgSize);
        if (!m || !(m->flag & Download))
            continue;
        const QString name = m->nameText();
        if (!isBareName(name)) {
            addlog(QStringLiteral("服务器信息: 拒绝请求“%1”，连接已关闭。").arg(name));
            s->abort();
            return;
        }
        // A bare name that cannot be served (gone since the listing, cut or
        // changed on the way) still gets its reply; its send worker then fails
        // to open it, and the client's row turns "网络错误".
        const QFileInfo fi(pathInFolder(shared_, name));
        const bool servable =
            fi.isFile() && !fi.isSymLink() && !fi.isHidden() && fi.size() < kMaxFileSize;
        const QString path = servable ? fi.filePath() : QString();
        TransferMsg reply = *m;
        if (running_ >= maxThreads_) {
            reply.flag = Busy;
            s->write(encodeMsg(reply));
            continue;
        }
        ++running_;
        const QString peer = QHostAddress(s->peerAddress().toIPv4Address()).toString();
        const qint64 size = servable ? fi.size() : 0;
        NodeStruc* n = addtransferrow(ListView3, peer, name, sizetext(size));
        n->size = size;
        auto* w = new SendWorker(bindAddress(), path, std::max<qint64>(m->size, 0));
        QPointer<QTcpSocket> control(s);
        connect(w, &SendWorker::listening, this,
                [this, control, reply, name](quint16 port) mutable {
                    if (!control)
                        return;
                    reply.flag = Download;
                    reply.time = port;
                    control->write(encodeMsg(reply));
                    addlog(QStringLiteral("服务器信息: 开始发送文件“%1”").arg(name));
                });
        connect(w, &TransferWorker::finished, this, [this] { --running_; });
        watch(n, w, true);
        n->started = true;
        startWorker(w);
    }
}

void Tmainfrm::N2Click() {
    clearremotelist();
    if (control_) {
        control_->disconnect(this);
        control_->abort();
        control_->deleteLater();
    }
    controlBuffer_.clear();
    listed_ = 0;
    const auto port = settings_.integer(kClientSection, QStringLiteral("连接端口"));
    QString host = settings_.text(kClientSection, QStringLiteral("连接地址"));
    if (!host.isEmpty()) {
        const QHostInfo info = QHostInfo::fromName(host);
        for (const QHostAddress& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                host = a.toString();
                break;
            }
    }
    serverAddress_ = QHostAddress(host);
    addlog(QStringLiteral("客户端信息: 正在连接服务器..."));
    control_ = new QTcpSocket(this);
    QTcpSocket* c = control_;
    connect(c, &QTcpSocket::connected, this, [this, c] {
        c->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        addlog(QStringLiteral("客户端信息: 连接服务器成功，正在读取共享文件列表..."));
    });
    connect(c, &QTcpSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError e) {
        if (c->state() != QAbstractSocket::ConnectedState &&
            e != QAbstractSocket::RemoteHostClosedError)
            addlog(QStringLiteral("客户端信息: 连接服务器失败，错误代码(%1)。").arg(int(e)));
    });
    connect(c, &QTcpSocket::readyRead, this, &Tmainfrm::clientRead);
    connect(c, &QTcpSocket::disconnected, this, [this, c] {
        addlog(QStringLiteral("客户端信息: 断开与服务器的连接。"));
        clearremotelist();
        c->deleteLater();
    });
    if (!port || serverAddress_.isNull()) {
        addlog(QStringLiteral("客户端信息: 连接服务器失败，错误代码(%1)。")
                   .arg(int(QAbstractSocket::HostNotFoundError)));
        return;
    }
    c->connectToHost(serverAddress_, quint16(*port));
}

void Tmainfrm::clientRead() {
    if (!control_ || closing_)
        return;
    controlBuffer_ += control_->readAll();
    while (controlBuffer_.size() >= kMsgSize) {
        const auto m = decodeMsg(controlBuffer_.left(kMsgSize));
        controlBuffer_.remove(0, kMsgSize);
        if (!m)
            continue;
        const QString name = m->nameText();
        if (m->flag & Busy) {
            addlog(QStringLiteral("客户端信息: 服务器允许的最大文件通道已满。"));
        } else if (m->flag & Download) {
            for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = ListView2->topLevelItem(i);
                NodeStruc* n = node(row);
                if (row->text(0) != name || !n || n->started || !n->worker)
                    continue;
                static_cast<RecvWorker*>(n->worker.data())->setPort(quint16(m->time));
                n->started = true;
                startWorker(n->worker);
                break;
            }
        } else if (m->flag & ListEntry) {
            if (name.isEmpty() && m->name.isEmpty()) {
                addlog(QStringLiteral("客户端信息: 文件列表建立完成。"));
                continue;
            }
            if (!isBareName(name) || m->size < 0) {
                addlog(QStringLiteral("客户端信息: 收到不合法的文件名，连接已关闭。"));
                control_->abort();
                return;
            }
            if (++listed_ > transferLimits().listEntries) {
                addlog(QStringLiteral("客户端信息: 文件列表超过 %1 项，连接已关闭。")
                           .arg(transferLimits().listEntries));
                control_->abort();
                return;
            }
            static QMimeDatabase mimes;
            static QFileIconProvider icons;
            const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            auto* row = new QTreeWidgetItem(
                ListView1,
                {name, type.comment(), sizetext(m->size),
                 fromDosDateTime(m->time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            row->setIcon(0, QIcon::fromTheme(type.iconName(), icons.icon(QFileIconProvider::File)));
            remoteSizes_[row] = m->size;
        }
    }
}

void Tmainfrm::N12Click() {
    // The rows' texts and sizes first: the remote list goes when the control
    // connection closes, and nothing below may read a row after that.
    struct Wanted {
        QString name, type, sizeText;
        qint64 size;
    };
    QList<Wanted> wanted;
    for (QTreeWidgetItem* r : ListView1->selectedItems())
        wanted.append({r->text(0), r->text(1), r->text(2), remoteSizes_[r]});
    for (const Wanted& f : wanted) {
        bool listed = false;
        for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
            listed = listed || ListView2->topLevelItem(i)->text(0) == f.name;
        if (listed) {
            addlog(QStringLiteral("客户端信息: 文件“%1”已经在下载列表中。").arg(f.name));
            continue;
        }
        QString why;
        const QString local = pathInFolder(downloadFolder(&why), f.name);
        if (local.isEmpty()) {
            addlog(QStringLiteral("客户端信息: 不能下载“%1”%2。").arg(f.name, why));
            continue;
        }
        const qint64 localSize = getfilesize(local);
        const int value =
            settings_.integer(QStringLiteral("文件规则"), ruleKey(localSize, f.size)).value_or(2);
        const RuleChoice c = chooseRule(localSize, f.size, value);
        if (c.rule == Rule::Skip || (c.rule == Rule::Resume && c.offset >= f.size)) {
            addlog(QStringLiteral("客户端信息: 跳过文件“%1”").arg(f.name));
            continue;
        }
        if (c.rule == Rule::Overwrite)
            QFile::remove(local);
        NodeStruc* n = addtransferrow(ListView2, f.name, f.type, f.sizeText);
        n->size = f.size;
        TransferMsg req;
        req.flag = Download;
        req.size = qint32(c.offset);
        req.setName(f.name);
        if (!control_ || control_->state() != QAbstractSocket::ConnectedState ||
            control_->write(encodeMsg(req)) != kMsgSize) {
            n->row->setText(kStatus, kFailed); // no request went out: ended
            continue;
        }
        watch(n, new RecvWorker(serverAddress_, local, f.size), false);
        addlog(QStringLiteral("客户端信息: 开始下载文件“%1”").arg(f.name));
    }
}

NodeStruc* Tmainfrm::addtransferrow(QTreeWidget* l, const QString& caption, const QString& second,
                                    const QString& third) {
    auto* row = new QTreeWidgetItem(l, {caption, second, third, QStringLiteral("0 KB"), kWaiting,
                                        QStringLiteral("0%"), QStringLiteral("0.00 KB"),
                                        QStringLiteral(" 0: 0: 0")});
    auto n = std::make_unique<NodeStruc>();
    n->row = row;
    NodeStruc* p = n.get();
    nodes_[row] = std::move(n);
    return p;
}

NodeStruc* Tmainfrm::node(QTreeWidgetItem* row) const {
    const auto it = nodes_.find(row);
    return it == nodes_.end() ? nullptr : it->second.get();
}

void Tmainfrm::removeRow(QTreeWidgetItem* row) {
    nodes_.erase(row);
    delete row;
}

void Tmainfrm::watch(NodeStruc* n, TransferWorker* w, bool sending) {
    n->worker = w;
    QTreeWidgetItem* row = n->row;
    // The row may be gone when a signal arrives, and a new row may have its
    // address: a handler acts only while the row's record still holds its worker.
    n->workerId = ++lastWorkerId_;
    auto mine = [this, row, id = n->workerId]() -> NodeStruc* {
        NodeStruc* n = node(row);
        return n && n->workerId == id ? n : nullptr;
    };
    connect(w, &TransferWorker::statusChanged, this, [row, mine](const QString& s) {
        if (mine())
            row->setText(kStatus, s);
    });
    connect(w, &TransferWorker::progress, this, [row, mine](qint64 pos, qint64 moved, qint64 ms) {
        NodeStruc* n = mine();
        if (!n)
            return;
        const ProgressTexts t = progressTexts(pos, n->size, moved, ms, &n->speed);
        row->setText(3, t.done);
        row->setText(5, t.percent);
        row->setText(6, t.speed);
        row->setText(7, t.remaining);
    });
    // The worker may be freed by the time its end arrives: only the record is read.
    connect(w, &TransferWorker::finished, this, [this, row, mine](bool ok) {
        NodeStruc* n = mine();
        if (!n)
            return;
        if (n->stopAsked) {
            removeRow(row);
            return;
        }
        row->setText(kStatus, ok ? kDone : kFailed);
    });
    Q_UNUSED(sending);
}

void Tmainfrm::cancelRows(QTreeWidget* l) {
    const QList<QTreeWidgetItem*> rows = l->selectedItems();
    for (QTreeWidgetItem* row : rows) {
        NodeStruc* n = node(row);
        const QString status = row->text(kStatus);
        if (!n || !active(status))
            continue;
        if (!n->worker) { // its request never went out
            removeRow(row);
            continue;
        }
        n->worker->requestStop();
        n->stopAsked = true;
        if (status == kWaiting) {
            if (!n->started) // never started: it is freed here
                delete n->worker.data();
            removeRow(row);
        }
    }
}

void Tmainfrm::N13Click() {
    QTreeWidget* l = focusedList();
    if (!l || l == ListView1)
        l = ListView2->selectedItems().isEmpty() ? ListView3 : ListView2;
    if (ui::Messages::question(kTip, QStringLiteral("确定取消下载吗？")) != ui::Answer::Yes)
        return;
    cancelRows(l);
}

void Tmainfrm::clearRows(QTreeWidget* l) {
    l->selectAll();
    for (int i = l->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = l->topLevelItem(i);
        if (row->text(kStatus) == kDone || row->text(kStatus) == kFailed)
            removeRow(row);
    }
}

void Tmainfrm::N14Click() {
    QTreeWidget* l = focusedList();
    clearRows(l == ListView3 ? ListView3 : ListView2);
}

QTreeWidget* Tmainfrm::focusedList() const {
    QWidget* f = focusWidget();
    for (QTreeWidget* l : {ListView1, ListView2, ListView3})
        if (f == l)
            return l;
    return nullptr;
}

void Tmainfrm::showPopup(QTreeWidget* l, const QPoint& at) {
    const bool rows = l->topLevelItemCount() > 0;
    const bool selected = !l->selectedItems().isEmpty();
    N12->setVisible(rows && selected && l == ListView1);
    N14->setVisible(rows && l != ListView1);
    N13->setVisible(N14->isVisible() && selected);
    l->setFocus();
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
    std::unique_ptr<Toptionfrm> own;
    if (!opt) {
        own = std::make_unique<Toptionfrm>(this);
        opt = own.get();
    }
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
    d->setDb(ownDb_ && ownDb_->isOpen() ? ownDb_.get() : nullptr);
    ui::execModal(*d);
    d->setDb(nullptr); // the connection goes with this window
}

void Tmainfrm::Button1Click() {
    const QString path = ui::getOpenFileName(this, QStringLiteral("指定要上传的文件"));
    if (!path.isEmpty() && QFileInfo(path).isFile())
        Edit1->setText(path);
}

void Tmainfrm::Button2Click() {
    if (Edit1->text().isEmpty()) {
        ui::Messages::info(kTip, QStringLiteral("请指定上传的文件！"), this);
        return;
    }
    const QFileInfo fi(Edit1->text());
    if (!fi.isFile())
        return;
    if (fi.size() >= kMaxFileSize || !isBareName(fi.fileName())) {
        ui::Messages::error(kTip, QStringLiteral("此文件不能上传：文件过大或文件名不合法。"), this);
        return;
    }
    auto* w = new UploadWorker(settings_.text(kClientSection, QStringLiteral("连接地址")),
                               peerUploadPort_, fi.absoluteFilePath());
    Button2->setEnabled(false);
    auto why = std::make_shared<QString>();
    connect(w, &TransferWorker::statusChanged, this, [why](const QString& s) { *why = s; });
    connect(w, &TransferWorker::finished, this, [this, why](bool ok) {
        Button2->setEnabled(true);
        if (ok)
            ui::Messages::info(kTip, QStringLiteral("传送成功"), this);
        else
            ui::Messages::error(kTip, QStringLiteral("上传失败：") + *why, this);
    });
    startWorker(w);
}

QThread* Tmainfrm::startWorker(TransferWorker* w) {
    QThread* t = w->start();
    workers_.removeAll(nullptr);
    workers_ << w;
    threads_.removeAll(nullptr);
    threads_ << t;
    return t;
}

bool Tmainfrm::transfersRunning() const {
    for (const QPointer<QThread>& t : threads_)
        if (t && t->isRunning())
            return true;
    return false;
}

void Tmainfrm::holdPeers(bool hold) {
    closing_ = hold;
    for (QTcpServer* s : {server_, static_cast<QTcpServer*>(uploads_)})
        if (s)
            hold ? s->pauseAccepting() : s->resumeAccepting();
    if (hold)
        return;
    // What came meanwhile.
    if (server_)
        for (QTcpSocket* sock : server_->findChildren<QTcpSocket*>())
            if (sock->bytesAvailable() > 0)
                serverRead(sock);
    if (control_ && control_->bytesAvailable() > 0)
        clientRead();
}

void Tmainfrm::stopServing() {
    if (server_) {
        for (QTcpSocket* sock : server_->findChildren<QTcpSocket*>()) {
            sock->disconnect(this);
            sock->abort();
        }
        server_->close();
    }
    uploads_->shutDown();
    if (control_) {
        control_->disconnect(this);
        control_->abort();
    }
}

void Tmainfrm::stopWorkers() {
    for (auto& [row, n] : nodes_)
        if (n->worker && !n->started)
            delete n->worker.data(); // never moved to a thread
    for (const QPointer<TransferWorker>& w : workers_)
        if (w)
            w->requestStop();
    // A stopped worker ends within a wait slice, an upload with a reset; one
    // that takes longer ends by itself and touches nothing of the window.
    const QDeadlineTimer moment(4 * kSliceMs);
    for (const QPointer<QThread>& t : threads_)
        if (t)
            t->wait(moment);
}

void Tmainfrm::closeEvent(QCloseEvent* e) {
    if (closing_) { // closed again while its question waits
        e->ignore();
        return;
    }
    addlog(QStringLiteral("系统信息: 正在中断线程，请稍候..."));
    PageControl1->setCurrentIndex(1);
    holdPeers(true);
    for (QTreeWidget* l : {ListView2, ListView3}) {
        clearRows(l);
        if (l->topLevelItemCount() == 0)
            continue;
        l->selectAll();
        if (ui::Messages::question(kTip, QStringLiteral("确定取消下载吗？")) != ui::Answer::Yes) {
            holdPeers(false); // the transfers go on, the window stays
            e->ignore();
            return;
        }
        cancelRows(l);
    }
    // No port of this window answers once it is closed, and no worker goes on.
    stopServing();
    stopWorkers();
    nodes_.clear();
    ListView2->clear();
    ListView3->clear();
    if (tray_)
        tray_->hide();
    clearremotelist();
    e->accept();
    // Ends the showing; the window then frees itself.
    QDialog::done(QDialog::Rejected);
}

void Tmainfrm::reject() {
    close();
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
    if (reason == QSystemTrayIcon::DoubleClick)
        N15->trigger();
}
