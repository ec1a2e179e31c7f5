// Window "文件传送", its transfers: serving the shared folder and its list, connecting to the other
// shop and reading its list, downloads and uploads with their rows and workers, and stopping them.
#include "frontdesk/exchange/Tmainfrm.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTreeWidget>

#include "common/db/db.h"
#include "common/platform/program_dir.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/exchange/TForm3.h"
#include "frontdesk/exchange/Toptionfrm.h"
#include "frontdesk/exchange/transfer_progress.h"
#include "frontdesk/exchange/transfer_rows_ui.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "frontdesk/exchange/transfer_workers.h"

using namespace frontdesk::exchange;

namespace {
// Yields 0 for a missing path and for a folder as well as for an empty file, so N12Click sees
// "nothing here yet" and "empty here" as the same local size.
qint64 getfilesize(const QString& path) {
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}
// One function shared by every window of the process. It is a local static, so it exists from its
// first use and stays empty until setHostLookup fills it; an empty one makes resolveHost use Qt's
// own lookup.
Tmainfrm::HostLookup& hostLookup() {
    static Tmainfrm::HostLookup fn;
    return fn;
}
} // namespace

void Tmainfrm::setHostLookup(HostLookup fn) {
    hostLookup() = std::move(fn);
}

// For an empty host or a written address, answer runs before this method returns; for a name it
// runs later from the event loop, so callers must have their state ready before the call. A name
// without an IPv4 address comes back unchanged, which callers recognise: startServer compares it
// with the name, connectControl finds that it gives a null address.
void Tmainfrm::resolveHost(const QString& host, std::function<void(const QString&)> answer) {
    // An address as written needs no lookup (a reverse one could wait long).
    if (host.isEmpty() || !QHostAddress(host).isNull()) {
        answer(host);
        return;
    }
    // The replaceable lookup gets no receiver object and may answer after the window is gone, so
    // the callback checks a guarded pointer before it touches a member.
    QPointer<Tmainfrm> self(this);
    auto take = [self, host, answer = std::move(answer)](const QHostInfo& info) {
        if (!self || self->closing_)
            return;
        QString address = host;
        for (const QHostAddress& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address = a.toString();
                break;
            }
        answer(address);
    };
    if (hostLookup())
        hostLookup()(host, std::move(take));
    else
        QHostInfo::lookupHost(host, this, std::move(take));
}

// Does nothing once server_ is set. A refused configuration, a guarded folder or a failed listen
// leaves server_ null, so a later call tries again from the start.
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
    // Both folders are checked before the port opens: a guarded download folder keeps the server
    // down just as a guarded shared folder does.
    if (isProtectedFolder(c.sharedFolder, guarded) ||
        isProtectedFolder(settings_.text(kClientSection, QStringLiteral("下载路径")), guarded)) {
        addlog(QStringLiteral("系统信息: “共享路径”或“下载路径”是程序文件夹或数据库所在的文件夹，"
                              "服务器未启动，不收发文件。"));
        return;
    }
    // Set before listening, because sendList reads shared_ and serverRead reads both as soon as a
    // peer connects.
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
        // One newConnection signal can stand for several waiting peers, so the queue is emptied
        // until it gives null.
        while (QTcpSocket* sock = server_->nextPendingConnection()) {
            const QHostAddress peer = sock->peerAddress();
            // Each connection kept takes one slot of its peer, and the disconnected handler gives
            // it back. A refused socket is aborted before any handler is connected, so it gives
            // back no slot that it did not take. logRefusal decides whether this refusal gets a
            // log line.
            if (!controlSlots_.take(peer)) {
                if (controlSlots_.logRefusal(peer))
                    addlog(QStringLiteral("服务器信息: %1 的连接过多，已拒绝。")
                               .arg(QHostAddress(peer.toIPv4Address()).toString()));
                sock->abort();
                sock->deleteLater();
                continue;
            }
            connect(sock, &QTcpSocket::readyRead, this, [this, sock] { serverRead(sock); });
            // The address is captured here so that the slot goes back under the same address it
            // was taken for. The buffer goes too, or a later socket at the same memory address
            // would begin with the old one's bytes.
            connect(sock, &QTcpSocket::disconnected, this, [this, sock, peer] {
                controlSlots_.give(peer);
                serverBuffers_.erase(sock);
                sock->deleteLater();
            });
            // The list goes out unasked as soon as a peer is connected; the handlers above are in
            // place by then, so a connection lost while writing is still cleaned up.
            sendList(sock);
        }
    });
    // The line comes when the computer's own name is looked up: serving has begun already.
    const quint16 port = server_->serverPort();
    const QString me = QHostInfo::localHostName();
    resolveHost(me, [this, me, port](const QString& address) {
        // When the name has no IPv4 address, resolveHost returns it as it was, and the line then
        // shows an empty IP instead of the name.
        addlog(QStringLiteral("服务器信息: 绑定IP: %1 绑定端口: %2")
                   .arg(address == me ? QString() : address)
                   .arg(port));
    });
}

// Writes one fixed-size message per shared file, in name order, then an end mark. The folder is
// read anew for each connection, so a client sees later changes by connecting again.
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
        // A short or failed write ends the listing without the end mark, since a partial message
        // would shift every message after it.
        if (s->write(encodeMsg(m)) != kMsgSize)
            return;
    }
    // The end mark is a ListEntry with an empty name and zero size and time; clientRead takes the
    // empty name as the end of the list.
    m.name.clear();
    m.size = m.time = 0;
    s->write(encodeMsg(m));
    addlog(QStringLiteral("服务器信息: %1 连接到本服务器。")
               .arg(QHostAddress(s->peerAddress().toIPv4Address()).toString()));
}

void Tmainfrm::serverRead(QTcpSocket* s) {
    if (closing_)
        return;
    // TCP keeps no message borders, so bytes gather per socket and whole messages are cut from the
    // front. After two and a half messages, two are handled and the half waits for the next
    // readyRead.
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
            // The abort emits disconnected at once, and that handler erases this socket's buffer.
            // The reference buf is dead from here on, so the method must return without another
            // look at the loop condition.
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
        // The reply starts as a copy of the request, so it carries the file name back; the client
        // finds the waiting row by that name.
        TransferMsg reply = *m;
        // With maxThreads_ at 2 and two sends running, a third request gets Busy and neither a row
        // nor a worker. The connection stays open for further requests.
        if (running_ >= maxThreads_) {
            reply.flag = Busy;
            s->write(encodeMsg(reply));
            continue;
        }
        // Counted here and not when the worker begins, so several requests read in one go cannot
        // pass the limit together.
        ++running_;
        const QString peer = QHostAddress(s->peerAddress().toIPv4Address()).toString();
        const qint64 size = servable ? fi.size() : 0;
        NodeStruc* n = addtransferrow(ListView3, peer, name, sizetext(size));
        n->size = size;
        // In a request the size field is the offset to send from, 0 for a whole file; a negative
        // one from the wire is raised to 0. An unservable file gives an empty path.
        auto* w = new SendWorker(bindAddress(), path, std::max<qint64>(m->size, 0));
        QPointer<QTcpSocket> control(s);
        // The reply waits until the worker listens, so the client has a port it can connect to. It
        // travels in the time field, where clientRead reads it. The client may have left by then,
        // hence the guarded socket.
        connect(w, &SendWorker::listening, this,
                [this, control, reply, name](quint16 port) mutable {
                    if (!control)
                        return;
                    reply.flag = Download;
                    reply.time = port;
                    control->write(encodeMsg(reply));
                    addlog(QStringLiteral("服务器信息: 开始发送文件“%1”").arg(name));
                });
        // Tied to the window and not to the row: a cancelled send loses its row at once or later,
        // yet keeps its place in running_ until the worker reports its end.
        connect(w, &TransferWorker::finished, this, [this] { --running_; });
        watch(n, w, true);
        // Set before the thread starts, because cancelRows and stopWorkers delete a worker
        // directly while its record says it is not started.
        n->started = true;
        startWorker(w);
    }
}

void Tmainfrm::N2Click() {
    clearremotelist();
    if (control_) {
        // Without this the abort would run the old socket's disconnected handler, which logs and
        // clears the remote list. As that handler also frees the socket, the deleteLater below has
        // to do it here.
        control_->disconnect(this);
        control_->abort();
        control_->deleteLater();
    }
    // Half a message left from the old connection would shift every message of the new one.
    controlBuffer_.clear();
    listed_ = 0;
    const auto port = settings_.integer(kClientSection, QStringLiteral("连接端口"));
    const QString host = settings_.text(kClientSection, QStringLiteral("连接地址"));
    addlog(QStringLiteral("客户端信息: 正在连接服务器..."));
    // The window stays in hand while the name is looked up; a 建立连接 made
    // meanwhile takes over, and the earlier answer is dropped.
    const quint64 lookup = ++clientLookup_;
    resolveHost(host, [this, lookup, port](const QString& address) {
        if (lookup == clientLookup_)
            connectControl(address, port);
    });
}

void Tmainfrm::connectControl(const QString& address, std::optional<int> port) {
    serverAddress_ = QHostAddress(address);
    control_ = new QTcpSocket(this);
    QTcpSocket* c = control_;
    connect(c, &QTcpSocket::connected, this, [this, c] {
        c->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        addlog(QStringLiteral("客户端信息: 连接服务器成功，正在读取共享文件列表..."));
    });
    // Logs failures to connect. Errors on a standing connection and the peer's own closing are
    // left out, as the disconnected handler has a line for those.
    connect(c, &QTcpSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError e) {
        if (c->state() != QAbstractSocket::ConnectedState &&
            e != QAbstractSocket::RemoteHostClosedError)
            addlog(QStringLiteral("客户端信息: 连接服务器失败，错误代码(%1)。").arg(int(e)));
    });
    connect(c, &QTcpSocket::readyRead, this, &Tmainfrm::clientRead);
    // The remote list belongs to this connection and goes with it. Rows in ListView2 stay, since a
    // download that has started runs in its own worker.
    connect(c, &QTcpSocket::disconnected, this, [this, c] {
        addlog(QStringLiteral("客户端信息: 断开与服务器的连接。"));
        clearremotelist();
        c->deleteLater();
    });
    // Catches a missing port, an empty host and a name without an IPv4 address, and logs them with
    // Qt's host-not-found code, 2. The socket stays unconnected, so N12Click marks requests as
    // failed.
    if (!port || serverAddress_.isNull()) {
        addlog(QStringLiteral("客户端信息: 连接服务器失败，错误代码(%1)。")
                   .arg(int(QAbstractSocket::HostNotFoundError)));
        return;
    }
    c->connectToHost(serverAddress_, quint16(*port));
}

// Cuts messages from the control connection as serverRead does. One message can hold several
// flags, so the order of the tests counts: Busy before Download before ListEntry.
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
                // The first row with this name whose worker exists and has not started takes the
                // reply. The started flag keeps a second reply for the same name from starting
                // that worker twice.
                if (row->text(0) != name || !n || n->started || !n->worker)
                    continue;
                // The port must be set before startWorker, as the worker runs in its own thread
                // afterwards. N12Click gave the row a RecvWorker, which the cast relies on.
                static_cast<RecvWorker*>(n->worker.data())->setPort(quint16(m->time));
                n->started = true;
                startWorker(n->worker);
                break;
            }
        } else if (m->flag & ListEntry) {
            // Both forms must be empty: a name that has bytes but decodes to no text is no end
            // mark and goes on to the name check.
            if (name.isEmpty() && m->name.isEmpty()) {
                addlog(QStringLiteral("客户端信息: 文件列表建立完成。"));
                continue;
            }
            if (!isBareName(name) || m->size < 0) {
                addlog(QStringLiteral("客户端信息: 收到不合法的文件名，连接已关闭。"));
                // The abort runs the disconnected handler at once, which clears the list.
                // Returning keeps the messages still in the buffer from filling it again.
                control_->abort();
                return;
            }
            // Counted per connection, as N2Click resets it. With a limit of 3, the third entry is
            // still listed and the fourth closes the connection.
            if (++listed_ > transferLimits().listEntries) {
                addlog(QStringLiteral("客户端信息: 文件列表超过 %1 项，连接已关闭。")
                           .arg(transferLimits().listEntries));
                control_->abort();
                return;
            }
            static QMimeDatabase mimes;
            static QFileIconProvider icons;
            // The file lies on the other computer, so its type is judged by the extension of its
            // name alone.
            const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            auto* row = new QTreeWidgetItem(
                ListView1,
                {name, type.comment(), sizetext(m->size),
                 fromDosDateTime(m->time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            row->setIcon(0, QIcon::fromTheme(type.iconName(), icons.icon(QFileIconProvider::File)));
            // The row shows a formatted size; the exact byte count is kept here for the rule
            // choice and the progress of a download.
            remoteSizes_[row] = m->size;
        }
    }
}

// For each selected remote file: skip it if already listed, choose what to do with a local copy,
// add a row, send the request and make a worker. The worker does not run yet; clientRead starts it
// when the server's reply brings the port.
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
        // Any row with this name counts, a finished or failed one too, so such a file can be
        // fetched again after N14Click has removed its row. Replies are matched by name, which is
        // why a name may stand here once.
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
        // The setting's key depends on how the local and the remote size compare; without a number
        // there, 2 is used.
        const int value =
            settings_.integer(QStringLiteral("文件规则"), ruleKey(localSize, f.size)).value_or(2);
        const RuleChoice c = chooseRule(localSize, f.size, value);
        // A resume at or past the end has nothing left to fetch: for a remote file of 100 bytes,
        // offset 100 is skipped, while offset 40 goes out in the request.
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
        // Made after the request is written, yet the reply cannot come too early: it is read by
        // the event loop, on this same thread, after this method has returned.
        watch(n, new RecvWorker(serverAddress_, local, f.size), false);
        addlog(QStringLiteral("客户端信息: 开始下载文件“%1”").arg(f.name));
    }
}

// The text order fixes the columns: 3 done, 4 status, 5 percent, 6 speed, 7 remaining time, as
// watch writes them. The record is owned by nodes_, and the returned pointer holds until
// removeRow.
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

// Frees the record and the row, so pointers to either are dead afterwards. The worker is left
// alone; whoever calls this must have stopped or deleted it if it should not go on.
void Tmainfrm::removeRow(QTreeWidgetItem* row) {
    nodes_.erase(row);
    delete row;
}

// Must run before startWorker, or early signals would be lost. Handlers have the window as their
// context, so signals from a worker's thread reach the row on the GUI thread.
void Tmainfrm::watch(NodeStruc* n, TransferWorker* w, bool sending) {
    n->worker = w;
    QTreeWidgetItem* row = n->row;
    // The row may be gone when a signal arrives, and a new row may have its
    // address: a handler acts only while the row's record still holds its worker.
    n->workerId = ++lastWorkerId_;
    // The row pointer serves as a map key first and is used as a row after the ids match. If
    // worker 7's row is gone and worker 8's row got the same address, a late signal of 7 finds id
    // 8 and does nothing.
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
        // A cancelled transfer's row goes when its worker ends, whatever the result; return at
        // once, since row and record are freed.
        if (n->stopAsked) {
            removeRow(row);
            return;
        }
        row->setText(kStatus, ok ? kDone : kFailed);
    });
    Q_UNUSED(sending);
}

// A running transfer is asked to stop and keeps its row until its finished signal arrives. A
// waiting one loses its row now; if its worker did start, later signals find no record and are
// ignored.
void Tmainfrm::cancelRows(QTreeWidget* l) {
    // A copy of the selection, because removeRow changes the list during the loop.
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
            // Without a thread it would send no finished signal and nothing else would free it, as
            // the record that points to it goes next.
            if (!n->started) // never started: it is freed here
                delete n->worker.data();
            removeRow(row);
        }
    }
}

void Tmainfrm::N13Click() {
    QTreeWidget* l = focusedList();
    // ListView1 holds remote files and no transfers, so without a focused transfer list the
    // selected downloads are meant, or else the sends. The selection itself is read after the
    // question, so rows that ended while it was open are not touched.
    if (!l || l == ListView1)
        l = ListView2->selectedItems().isEmpty() ? ListView3 : ListView2;
    if (ui::Messages::question(kTip, QStringLiteral("确定取消下载吗？")) != ui::Answer::Yes)
        return;
    cancelRows(l);
}

void Tmainfrm::clearRows(QTreeWidget* l) {
    l->selectAll();
    // From the last row up, because a removal shifts the rows below it: going down, removing row 1
    // would move row 2 into its place and skip it.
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

// Sends the file named in Edit1 to the configured host's upload port. It needs no control
// connection and has no transfer row; the result comes as a message box.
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
    // Holds uploads to one at a time; the finished handler enables the button again whether it
    // went well or not.
    Button2->setEnabled(false);
    // Shared by both handlers: the last status text before the end becomes the reason shown on
    // failure.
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

// Enters worker and thread into the lists that transfersRunning and stopWorkers go through. Both
// hold guarded pointers, and entries whose object is gone are dropped at each start, so the lists
// do not grow with every transfer.
QThread* Tmainfrm::startWorker(TransferWorker* w) {
    QThread* t = w->start();
    workers_.removeAll(nullptr);
    workers_ << w;
    threads_.removeAll(nullptr);
    threads_ << t;
    return t;
}

// Asks the threads and not the rows, so a cancelled worker whose row is gone still counts until
// its thread has ended.
bool Tmainfrm::transfersRunning() const {
    for (const QPointer<QThread>& t : threads_)
        if (t && t->isRunning())
            return true;
    return false;
}

void Tmainfrm::holdPeers(bool hold) {
    // Changed before anything is read below, since serverRead and clientRead return at once while
    // it is set.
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
            // Taken off first, so that the abort does not run the window's handlers while it
            // closes. The sockets are children of server_ and are freed with it.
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
    // Workers without a thread are not in workers_ and can be reached through their records alone.
    for (auto& [row, n] : nodes_)
        if (n->worker && !n->started)
            delete n->worker.data(); // never moved to a thread
    // All are asked before any is waited for, so they wind down side by side.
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
