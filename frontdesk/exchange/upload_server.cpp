// The file transfer's upload server and the limits that hold against a hostile peer.
#include "frontdesk/exchange/upload_server.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/base/gbk.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "frontdesk/exchange/transfer_wire.h"

namespace frontdesk::exchange {

TransferLimits& transferLimits() {
    static TransferLimits l;
    return l;
}

bool PeerSlots::take(const QHostAddress& peer) {
    int& n = held_[peer.toString()];
    if (n >= transferLimits().connectionsPerPeer)
        return false;
    ++n;
    return true;
}

void PeerSlots::give(const QHostAddress& peer) {
    const auto it = held_.find(peer.toString());
    if (it != held_.end() && --it.value() <= 0)
        held_.erase(it);
}

int PeerSlots::total() const {
    int n = 0;
    for (int v : held_)
        n += v;
    return n;
}

bool PeerSlots::logRefusal(const QHostAddress& peer) {
    if (!clock_.isValid())
        clock_.start();
    const qint64 now = clock_.elapsed(), interval = transferLimits().refusalLogMs;
    const QString key = peer.toString();
    const auto it = logged_.constFind(key);
    if (it != logged_.cend() && now - it.value() < interval)
        return false;
    // Kept small against many addresses: the entries whose interval has run out go.
    constexpr int kPeersKept = 256;
    if (logged_.size() >= kPeersKept)
        logged_.removeIf([&](const auto& e) { return now - e.value() >= interval; });
    if (logged_.size() >= kPeersKept && it == logged_.cend())
        return false;
    logged_.insert(key, now);
    return true;
}

namespace {
// The process's umask, read without changing it where the system tells it
// (another thread could make a file while a umask(0) round trip lasts).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint m = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(m);
            }
        }
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// The mode an upload takes: the permissions of the file it replaces, or what
// a file made here now gets (0666 under the umask), not the part file's own
// 0600. The old file's set-user-ID, set-group-ID and sticky bits stay behind:
// a peer's bytes are never made a program that runs as this file's owner.
mode_t uploadMode(const QString& target) {
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0777;
    return 0666 & ~currentUmask();
}
} // namespace

// One upload connection: its descriptor, read when it is readable, and the
// part received so far.
class UploadServer::Connection {
public:
    enum class End { Clean, Broken, Silent, Refused };

    Connection(UploadServer& server, quint64 id, int fd, QHostAddress peer)
        : server_(server), id_(id), fd_(fd), peer_(std::move(peer)),
          notifier_(fd, QSocketNotifier::Read) {
        silence_.setSingleShot(true);
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_,
                         [this] { readable(); });
        QObject::connect(&silence_, &QTimer::timeout, &notifier_, [this] { end(End::Silent); });
        silence_.start(transferLimits().uploadSilenceMs);
    }
    ~Connection() {
        notifier_.setEnabled(false);
        closeFd();
    }
    const QHostAddress& peer() const { return peer_; }

    // Ends the connection. A clean end stores a named part; every other end
    // removes it (the temporary file goes with the object).
    void end(End how, const QString& why = {}) {
        if (ended_)
            return;
        ended_ = true;
        notifier_.setEnabled(false);
        silence_.stop();
        closeFd();
        switch (how) {
        case End::Clean:
            store();
            break;
        case End::Broken:
            server_.log(QStringLiteral("服务器信息: 上传“%1”中断（%2），已丢弃，原文件未改动。")
                            .arg(name_, why));
            break;
        case End::Silent:
            server_.log(QStringLiteral("服务器信息: 上传“%1”%2 秒无数据，连接已关闭，已丢弃。")
                            .arg(name_)
                            .arg(transferLimits().uploadSilenceMs / 1000.0));
            break;
        case End::Refused:
            server_.log(QStringLiteral("服务器信息: 拒绝上传%1，连接已关闭。").arg(why));
            break;
        }
        file_.reset();
        // Freed once the notifier's handler has returned.
        QMetaObject::invokeMethod(
            &server_, [s = &server_, id = id_] { s->ended(id); }, Qt::QueuedConnection);
    }

private:
    void closeFd() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void readable() {
        char buf[64 * 1024];
        // A bounded number of reads per turn, so one peer cannot hold the window.
        for (int turn = 0; turn < 16 && !ended_; ++turn) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) {
                silence_.start(transferLimits().uploadSilenceMs);
                take(QByteArray(buf, int(n)));
                continue;
            }
            if (n == 0)
                return end(named_ ? End::Clean : End::Refused, QStringLiteral("（没有文件名）"));
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            return end(End::Broken, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }

    void take(QByteArray data) {
        if (!named_) {
            line_ += data;
            const int lf = int(line_.indexOf('\n'));
            if (lf < 0) {
                if (line_.size() > kNameLineBytes + 1)
                    end(End::Refused, QStringLiteral("（文件名过长）"));
                return;
            }
            QByteArray nameBytes = line_.left(lf);
            data = line_.mid(lf + 1);
            line_.clear();
            if (nameBytes.endsWith('\r'))
                nameBytes.chop(1);
            name_ = text::fromGbk(nameBytes);
            if (nameBytes.size() > kNameLineBytes || nameBytes.contains('\0') || !isBareName(name_))
                return end(End::Refused, QStringLiteral("（文件名不合法）"));
            QString why;
            const QString folder = server_.folder_(&why);
            target_ = pathInFolder(folder, name_);
            if (target_.isEmpty())
                return end(End::Refused, why);
            file_ = std::make_unique<QTemporaryFile>(withSeparator(folder) +
                                                     QStringLiteral(".upload-XXXXXX"));
            if (!file_->open())
                return end(End::Refused, QStringLiteral("（不能写入下载路径）"));
            named_ = true;
            server_.log(QStringLiteral("服务器信息: 正在接收上传文件“%1”").arg(name_));
        }
        bytes_ += data.size();
        if (bytes_ >= kMaxFileSize)
            return end(End::Broken, QStringLiteral("文件达到 2 GB"));
        if (!data.isEmpty() && file_->write(data) != data.size())
            end(End::Broken, QStringLiteral("写入失败"));
    }

    // The whole file takes the target's place in one step: a reader sees the
    // old file or the new one, never a part.
    void store() {
        if (!file_->flush()) {
            server_.log(QStringLiteral("服务器信息: 上传文件“%1”不能保存。").arg(name_));
            return;
        }
        const QString part = file_->fileName();
        file_->close();
        const mode_t mode = uploadMode(target_);
        if (::chmod(QFile::encodeName(part).constData(), mode) == 0 &&
            std::rename(QFile::encodeName(part).constData(),
                        QFile::encodeName(target_).constData()) == 0) {
            file_->setAutoRemove(false);
            server_.log(QStringLiteral("服务器信息: 收到上传文件“%1”").arg(name_));
        } else {
            server_.log(QStringLiteral("服务器信息: 上传文件“%1”不能保存。").arg(name_));
        }
    }

    UploadServer& server_;
    quint64 id_;
    int fd_;
    QHostAddress peer_;
    QSocketNotifier notifier_;
    QTimer silence_;
    QByteArray line_;
    bool named_ = false, ended_ = false;
    QString name_, target_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 bytes_ = 0;
};

UploadServer::UploadServer(FolderFn folder, QObject* parent)
    : QTcpServer(parent), folder_(std::move(folder)) {}

UploadServer::~UploadServer() {
    shutDown();
}

void UploadServer::shutDown() {
    close();
    // Each connection closes with its object; an unfinished part goes with it.
    for (auto& [id, c] : connections_)
        slots_.give(c->peer());
    connections_.clear();
}

void UploadServer::incomingConnection(qintptr fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const QHostAddress peer = ::getpeername(int(fd), reinterpret_cast<sockaddr*>(&addr), &len) == 0
                                  ? QHostAddress(reinterpret_cast<sockaddr*>(&addr))
                                  : QHostAddress();
    if (!slots_.take(peer)) {
        ::close(int(fd));
        if (slots_.logRefusal(peer))
            Q_EMIT log(QStringLiteral("服务器信息: %1 的上传连接过多，已拒绝。")
                           .arg(QHostAddress(peer.toIPv4Address()).toString()));
        return;
    }
    ::fcntl(int(fd), F_SETFL, ::fcntl(int(fd), F_GETFL) | O_NONBLOCK);
    const quint64 id = ++lastId_;
    connections_[id] = std::make_unique<Connection>(*this, id, int(fd), peer);
}

void UploadServer::ended(quint64 id) {
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    slots_.give(it->second->peer());
    connections_.erase(it);
}

} // namespace frontdesk::exchange
