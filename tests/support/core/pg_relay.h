// A relay between a program's connections and the PostgreSQL test server that cuts a connection
// where a test asks: before a statement reaches the server, or after the server has answered it
// (the answer never reaching the program), or that stops forwarding without closing.
#pragma once
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/db/settings.h"

namespace testing_support {

// Listens on 127.0.0.1 (a port of its own) and forwards each connection to the server, reading
// the protocol's messages as they pass so that a cut lands on a statement. Statements are known
// by their text: a kept statement run by name (EXECUTE) counts as the text it was prepared from.
// A cut closes that one connection on both sides, as a server gone away or a network that broke
// would; the program's other connections go on.
class PgRelay {
public:
    PgRelay(const QString& serverHost, int serverPort);
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    int port() const { return port_; }
    // The same settings with Data Source pointed at the relay.
    db::ConnectionSettings through(db::ConnectionSettings settings) const;

    // The nth statement from now whose text begins with `prefix` (case-insensitive, leading space
    // ignored) is run by the server, and its whole answer held back: the connection is cut once
    // the server is ready for the next statement. "COMMIT" loses a commit's answer.
    void cutAfterAnswer(const QString& prefix, int nth = 1);
    // The nth such statement never reaches the server: the connection is cut in its place.
    void cutBefore(const QString& prefix, int nth = 1);
    // The nth such statement never reaches the server, and only the program's side of its
    // connection is closed: the server hears nothing, as when a network between them went
    // away, and its session waits on in its transaction.
    void dropBefore(const QString& prefix, int nth = 1);
    // Stops forwarding either way on every connection, new ones too, and closes nothing: a
    // server that answers nothing. resume() forwards again what waited.
    void stall();
    // Stalls once the nth such statement comes, holding it back: the program waits for its
    // answer.
    void stallBefore(const QString& prefix, int nth = 1);
    void resume();
    // Once the server has run the nth COMMIT from now, the next statement of any connection never
    // reaches it: that connection is cut in its place, and from then on every new connection is
    // closed as it comes (a server refusing connections) until admit(). What a window does right
    // after a save that stood meets a server gone away. 0 forgets a cut not made yet.
    void cutAfterCommit(int nth = 1);
    void admit();
    // Cuts every connection now.
    void cutAll();

    // How many connections a cut has ended so far; waits up to `ms` for the count to reach n.
    int cuts() const;
    bool waitForCuts(int n, int ms);
    // The statements seen so far, in order, as matched (for a test's message when it fails).
    QStringList statements() const;

private:
    struct Pipe;
    struct Rule {
        enum class When {
            None,
            Before,
            DropBefore,
            StallBefore,
            AfterAnswer,
            AfterCommit
        } when = When::None;
        QString prefix;
        int left = 0;
    };
    void run();
    void accept();
    // Reads what a side has sent and forwards what may pass; false once the pipe is closed.
    bool fromClient(Pipe& p);
    bool fromServer(Pipe& p);
    // Splits the client's bytes into messages and decides each one's fate.
    bool clientMessages(Pipe& p);
    bool serverMessages(Pipe& p);
    void closePipe(Pipe& p, bool counted);

    QString serverHost_;
    int serverPort_ = 0;
    int listenFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    int port_ = 0;
    std::vector<std::unique_ptr<Pipe>> pipes_;
    std::vector<int> leftOpen_; // the server's sides of dropped connections, closed at the end
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Rule rule_;
    bool stalled_ = false;
    bool cutAllAsked_ = false;
    bool cutNext_ = false;  // the COMMIT of an AfterCommit rule has run: cut the next statement
    bool refusing_ = false; // new connections are closed as they come
    int cuts_ = 0;
    QStringList statements_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testing_support
