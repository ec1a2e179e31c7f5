// The file transfer's upload server and the limits that hold against a hostile peer.
#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <map>
#include <memory>

namespace frontdesk::exchange {

// The limits against a peer that never stops. Each is a test hook, like the
// upload port: a test lowers it to reach it quickly.
struct TransferLimits {
    int listEntries = 100000;    // a client closes its connection after this many list entries
    int connectionsPerPeer = 4;  // per server and peer address; further ones close at once
    int uploadSilenceMs = 20000; // the protocol's wait: a silent upload is closed, its part removed
    int peerWaitMs = 20000;      // the protocol's wait of a worker for its peer
    int refusalLogMs = 60000;    // a refused peer is logged once in this time
    // Test hook: runs on an upload's thread each time a block of the file has
    // gone to the socket, with the file's bytes sent so far.
    std::function<void(qint64 sent)> uploadBlockSent;
};
TransferLimits& transferLimits();

// Counts the connections each peer address holds on one server.
class PeerSlots {
public:
    // False (nothing counted) when the address holds the limit already.
    bool take(const QHostAddress& peer);
    void give(const QHostAddress& peer);
    int total() const;
    // True at most once per refusalLogMs for each refused peer, so that a
    // peer that dials on and on adds a log line an interval, not one a dial.
    bool logRefusal(const QHostAddress& peer);

private:
    QHash<QString, int> held_;
    QHash<QString, qint64> logged_; // peer: when its refusal was last logged
    QElapsedTimer clock_;
};

// Receives uploads: per connection the bare file name in GBK, CR LF, then the
// file's bytes up to the end of the connection. The bytes go to a temporary
// file beside the target, which replaces the target only when the peer ends
// the connection cleanly; a reset, an error or a silence discards the part.
// The connections are read on the GUI thread, straight from the socket, so a
// reset is told apart from a clean end.
class UploadServer : public QTcpServer {
    Q_OBJECT
public:
    // The folder a new upload goes into (ending in "/"), or empty with the
    // reason of the refusal.
    using FolderFn = std::function<QString(QString* why)>;
    explicit UploadServer(FolderFn folder, QObject* parent = nullptr);
    ~UploadServer() override;
    // Stops listening and drops every connection; their parts are removed.
    void shutDown();
    int connectionCount() const { return int(connections_.size()); }

Q_SIGNALS:
    void log(const QString& text);

protected:
    void incomingConnection(qintptr fd) override;

private:
    class Connection;
    void ended(quint64 id);
    FolderFn folder_;
    PeerSlots slots_;
    quint64 lastId_ = 0;
    std::map<quint64, std::unique_ptr<Connection>> connections_;
};

} // namespace frontdesk::exchange
