// The data-connection workers of the file transfer: receive, send and upload, each on a QThread.
#include "frontdesk/exchange/transfer_workers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <sys/socket.h>

#include "common/base/gbk.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "frontdesk/exchange/upload_server.h"

namespace frontdesk::exchange {

namespace {
std::atomic<int> g_running{0};

// With a zero linger, closing the socket (also the close the system makes
// when the program ends) resets the connection instead of ending it cleanly.
void zeroLinger(QAbstractSocket& s, bool on) {
    const linger l{on ? 1 : 0, 0};
    ::setsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
}
} // namespace

int TransferWorker::running() {
    return g_running;
}

QThread* TransferWorker::start() {
    auto* t = new QThread;
    moveToThread(t);
    connect(t, &QThread::started, this, &TransferWorker::run);
    // Ends on its own: its end never waits for the thread that started it.
    connect(this, &TransferWorker::finished, t, &QThread::quit, Qt::DirectConnection);
    // Both are freed by the thread that started them once this one has ended,
    // so that a stop request from there never meets a freed worker.
    connect(t, &QThread::finished, t, [this, t] {
        delete this;
        t->deleteLater();
    });
    ++g_running;
    t->start();
    return t;
}

void TransferWorker::run() {
    startMs_ = QDateTime::currentMSecsSinceEpoch();
    bool ok = false;
    if (!stop_) {
        try {
            ok = work();
        } catch (...) {
            ok = false;
        }
    }
    Q_EMIT finished(ok && !stop_);
    --g_running;
}

bool TransferWorker::waitFor(const std::function<bool(int)>& ready) {
    QElapsedTimer t;
    t.start();
    while (!stop_) {
        if (ready(kSliceMs))
            return true;
        if (t.elapsed() >= transferLimits().peerWaitMs)
            return false;
    }
    return false;
}

bool TransferWorker::waitConnected(QAbstractSocket& s) {
    // waitForConnected() returns at once on a socket whose attempt has ended.
    waitFor([&](int ms) {
        return s.waitForConnected(ms) || s.state() == QAbstractSocket::UnconnectedState;
    });
    return s.state() == QAbstractSocket::ConnectedState;
}

bool TransferWorker::writeAll(QAbstractSocket& s, const QByteArray& block) {
    if (s.write(block) != block.size())
        return false;
    s.flush(); // on its way at once, not when 64 KiB have gathered
    // Writable again once the pending bytes are down to a block's worth.
    while (s.bytesToWrite() > 64 * 1024)
        if (!waitFor(
                [&](int ms) { return s.waitForBytesWritten(ms) || s.bytesToWrite() <= 65536; }) ||
            s.state() != QAbstractSocket::ConnectedState)
            return false;
    return true;
}

void TransferWorker::report(qint64 position, qint64 transferred, bool force) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch() - startMs_;
    // At most once a second while data flows, and once at the end.
    if (!force && lastReportMs_ >= 0 && now - lastReportMs_ < 1000)
        return;
    lastReportMs_ = now;
    Q_EMIT progress(position, transferred, now);
}

bool RecvWorker::work() {
    QTcpSocket s;
    s.connectToHost(host_, port_);
    if (!waitConnected(s))
        return false;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QFile f(path_);
    // Unbuffered: what arrived is on disk, so a cut transfer can be resumed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    qint64 position = f.size(), moved = 0;
    Q_EMIT statusChanged(QStringLiteral("正在接收"));
    report(position, moved, true);
    while (position < size_) {
        if (s.bytesAvailable() == 0) {
            if (s.state() != QAbstractSocket::ConnectedState)
                return false; // the server closed early
            if (!waitFor([&](int ms) {
                    return s.waitForReadyRead(ms) || s.bytesAvailable() > 0 ||
                           s.state() != QAbstractSocket::ConnectedState;
                }))
                return false;
            continue;
        }
        const QByteArray block = s.read(std::min<qint64>(8192, size_ - position));
        if (f.write(block) != block.size())
            return false;
        position += block.size();
        moved += block.size();
        report(position, moved, false);
    }
    f.close();
    report(position, moved, true);
    return true;
}

bool SendWorker::work() {
    QTcpServer server;
    if (!server.listen(bind_, 0))
        return false;
    Q_EMIT listening(server.serverPort());
    if (!waitFor([&](int ms) { return server.waitForNewConnection(ms); }))
        return false;
    std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
    server.close();
    QFile f(path_);
    // No path: the request named nothing that can be served.
    if (!s || path_.isEmpty() || !f.open(QIODevice::ReadOnly) ||
        !f.seek(std::min(offset_, f.size())))
        return false;
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Q_EMIT statusChanged(QStringLiteral("正在发送"));
    qint64 position = f.pos(), moved = 0;
    const qint64 size = f.size();
    report(position, moved, true);
    while (position < size) {
        if (stopRequested() || s->state() != QAbstractSocket::ConnectedState)
            return false;
        const QByteArray block = f.read(std::min<qint64>(1024, size - position));
        if (block.isEmpty() || !writeAll(*s, block))
            return false;
        position += block.size();
        moved += block.size();
        report(position, moved, false);
    }
    if (!waitFor([&](int ms) { return s->bytesToWrite() == 0 || s->waitForBytesWritten(ms); }))
        return false;
    s->disconnectFromHost();
    if (s->state() != QAbstractSocket::UnconnectedState)
        waitFor([&](int ms) {
            return s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(ms);
        });
    report(position, moved, true);
    return true;
}

bool UploadWorker::work() {
    const bool ok = send();
    if (!ok)
        Q_EMIT statusChanged(error_); // the window shows why
    return ok;
}

bool UploadWorker::send() {
    QFile f(path_);
    const QString name = QFileInfo(path_).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = f.errorString();
        return false;
    }
    // The file as it is now: one that shrinks under the upload fails it.
    const qint64 size = f.size();
    QTcpSocket s;
    s.connectToHost(host_, port_);
    if (!waitConnected(s)) {
        error_ = s.errorString();
        return false;
    }
    // The stream has no length: the receiver takes a clean end as the whole
    // file. Until the last byte is out, every end of this upload (a failure,
    // a stop, the program ending) resets the connection instead, so that the
    // receiver discards the part and keeps its file.
    zeroLinger(s, true);
    auto reset = qScopeGuard([&] { s.abort(); });
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!writeAll(s, text::toGbk(name) + "\r\n")) {
        error_ = s.errorString();
        return false;
    }
    qint64 moved = 0;
    while (moved < size) {
        if (stopRequested()) {
            error_ = QStringLiteral("上传已中止");
            return false;
        }
        const QByteArray block = f.read(std::min<qint64>(8192, size - moved));
        if (block.isEmpty()) {
            error_ = QStringLiteral("读取文件失败");
            return false;
        }
        if (!writeAll(s, block)) {
            error_ = s.errorString();
            return false;
        }
        moved += block.size();
        report(moved, moved, false);
        if (transferLimits().uploadBlockSent)
            transferLimits().uploadBlockSent(moved);
    }
    if (!waitFor([&](int ms) { return s.bytesToWrite() == 0 || s.waitForBytesWritten(ms); })) {
        error_ = stopRequested() ? QStringLiteral("上传已中止") : s.errorString();
        return false;
    }
    // Whole: the clean end, after the bytes the system still holds.
    reset.dismiss();
    zeroLinger(s, false);
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState)
        waitFor([&](int ms) {
            return s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(ms);
        });
    return true;
}

} // namespace frontdesk::exchange
