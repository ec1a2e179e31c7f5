// The data-connection workers of the file transfer: receive, send and upload, each on a QThread.
#pragma once
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>

class QAbstractSocket;
class QThread;

namespace frontdesk::exchange {

// The slice a worker waits for its peer in (at most transferLimits().peerWaitMs
// in all), so that a stop request acts at once.
inline constexpr int kSliceMs = 50;

// A worker lives in a thread of its own, owns its socket and its file, and
// reports by queued signals only. requestStop() may be called from any thread.
class TransferWorker : public QObject {
    Q_OBJECT
public:
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    // Moves the worker to a new thread, runs run() there, and frees both when it ends.
    QThread* start();
    // Workers of the whole program still at work (test hook).
    static int running();

Q_SIGNALS:
    void statusChanged(const QString& status);
    // position in the file (with resumed bytes), bytes moved by this transfer, ms since the start
    void progress(qint64 position, qint64 transferred, qint64 elapsedMs);
    void finished(bool ok);

protected:
    virtual bool work() = 0;
    // Waits in short slices until ready() or the stop request or the peer wait.
    bool waitFor(const std::function<bool(int)>& ready);
    // Waits for the connection that connectToHost() began; false as soon as
    // the attempt has ended unconnected (a refused port fails at once).
    bool waitConnected(QAbstractSocket& s);
    // Hands the whole block to the socket, waiting while more than 64 KiB are pending.
    bool writeAll(QAbstractSocket& s, const QByteArray& block);
    void report(qint64 position, qint64 transferred, bool force);

private:
    void run();
    std::atomic<bool> stop_{false};
    qint64 startMs_ = 0, lastReportMs_ = -1;
};

// Receives one file from a data port and appends it to the local file until it
// holds size bytes (a resume appends to what is there).
class RecvWorker : public TransferWorker {
    Q_OBJECT
public:
    RecvWorker(QHostAddress host, QString localPath, qint64 size)
        : host_(std::move(host)), path_(std::move(localPath)), size_(size) {}
    void setPort(quint16 port) { port_ = port; }

protected:
    bool work() override;

private:
    QHostAddress host_;
    QString path_;
    qint64 size_;
    quint16 port_ = 0;
};

// Serves one file from an offset to the client that connects to its own
// listening port, which it announces by listening().
class SendWorker : public TransferWorker {
    Q_OBJECT
public:
    SendWorker(QHostAddress bind, QString path, qint64 offset)
        : bind_(std::move(bind)), path_(std::move(path)), offset_(offset) {}

Q_SIGNALS:
    void listening(quint16 port);

protected:
    bool work() override;

private:
    QHostAddress bind_;
    QString path_;
    qint64 offset_;
};

// Uploads one file: its bare name in GBK, CR LF, then its bytes, streamed. A
// failure reports its reason by statusChanged before finished.
class UploadWorker : public TransferWorker {
    Q_OBJECT
public:
    UploadWorker(QString host, quint16 port, QString path)
        : host_(std::move(host)), port_(port), path_(std::move(path)) {}

protected:
    bool work() override;

private:
    bool send();
    QString host_;
    quint16 port_;
    QString path_;
    QString error_;
};

} // namespace frontdesk::exchange
