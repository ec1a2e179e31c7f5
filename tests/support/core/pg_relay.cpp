// The relay that cuts a connection to the PostgreSQL test server at a chosen statement.
#include "support/core/pg_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHash>
#include <QRegularExpression>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

// One background thread carries every connection: it polls a wake pipe, the listening socket and
// both sockets of each pair, gathers what arrives in that pair's buffers and forwards it one whole
// PostgreSQL message at a time. The client's direction recognises statements and applies the one
// armed rule, which may cut, stall or have the server's direction withhold the answer. The public
// methods run on the test's thread and only read or set state under mutex_, writing a byte to the
// wake pipe where the loop must react at once. The pairs themselves belong to the relay's thread
// until the destructor has joined it.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;
constexpr quint32 kCancelRequest = 80877102;

// Each byte goes through quint8 first because char may be signed: 0xFF would otherwise widen to
// 0xFFFFFFFF and overwrite the higher bytes. The bytes 00 00 01 02 give 258.
quint32 be32(const char* p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) |
           (quint32(quint8(p[2])) << 8) | quint32(quint8(p[3]));
}

// send() may take only part of the data, so this goes on from where it stopped. MSG_NOSIGNAL turns
// a write to a closed peer into an error here; without it SIGPIPE would end the whole test
// process.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Tries the resolved addresses in order, IPv4 or IPv6, and returns the first socket that connects,
// or -1 when none does. The caller owns the descriptor.
int connectTo(const QString& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                      &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            // The loop ends at the first fd that is not negative, so a failed connect must put it
            // back to -1 for the next address to be tried.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

// The text of a message's first NUL-terminated string from `at`.
QString cString(const QByteArray& m, qsizetype& at) {
    // `at` moves past the terminator, so calls in a row read strings in a row: from "s1", NUL,
    // "SELECT 1", NUL the first call gives "s1" and leaves `at` at 3, the second gives "SELECT 1".
    // With no terminator the rest is taken and `at` stops at the end.
    const qsizetype end = m.indexOf('\0', at);
    const QString s = QString::fromUtf8(m.mid(at, (end < 0 ? m.size() : end) - at));
    at = end < 0 ? m.size() : end + 1;
    return s;
}

} // namespace

// A client of -1 marks a finished pipe. Handlers only close it; run() erases it at the start of a
// later round, so a Pipe& stays valid while its handler is still using it.
struct PgRelay::Pipe {
    int client = -1;
    int server = -1;
    QByteArray fromClient; // bytes not yet split into messages
    QByteArray fromServer;
    bool started = false;   // the client's startup message has passed
    int oneByteAnswers = 0; // the server's one-byte answers to TLS / GSS requests still due
    bool opaque = false;    // encrypted: forwarded as it comes, never read
    bool holding = false;   // a statement's answer is held back until the server is ready
    bool held = false;      // a statement waits in fromClient for the relay to forward again
    QHash<QString, QString> prepared; // statement name -> its text
    QString bound;                    // the prepared statement the last Bind named
    bool readOnly = false;            // the open transaction began READ ONLY
};

PgRelay::PgRelay(const QString& serverHost, int serverPort)
    : serverHost_(serverHost), serverPort_(serverPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname() below reads back which one it was.
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("relay: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe(wakeFd_) != 0)
        throw std::runtime_error("relay: no pipe");
    ::fcntl(wakeFd_[0], F_SETFL, O_NONBLOCK);
    // Started last, because run() uses the sockets and the wake pipe from its first round.
    thread_ = std::thread([this] { run(); });
}

// The wake byte ends a poll() that could otherwise wait out its timeout. The join must come before
// the pipes and leftOpen_ are touched, as neither is guarded by mutex_.
PgRelay::~PgRelay() {
    stop_ = true;
    const char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
    thread_.join();
    for (auto& p : pipes_)
        closePipe(*p, false);
    for (int fd : leftOpen_)
        ::close(fd);
    ::close(listenFd_);
    ::close(wakeFd_[0]);
    ::close(wakeFd_[1]);
}

db::ConnectionSettings PgRelay::through(db::ConnectionSettings settings) const {
    settings.dataSource = QStringLiteral("127.0.0.1:") + QString::number(port_);
    return settings;
}

// There is one rule at a time: arming any of them replaces the one before, even if it has not
// fired yet.
void PgRelay::cutAfterAnswer(const QString& prefix, int nth) {
    std::lock_guard lock(mutex_);
    rule_ = {Rule::When::AfterAnswer, prefix, nth};
}

void PgRelay::cutBefore(const QString& prefix, int nth) {
    std::lock_guard lock(mutex_);
    rule_ = {Rule::When::Before, prefix, nth};
}

void PgRelay::dropBefore(const QString& prefix, int nth) {
    std::lock_guard lock(mutex_);
    rule_ = {Rule::When::DropBefore, prefix, nth};
}

void PgRelay::stallBefore(const QString& prefix, int nth) {
    std::lock_guard lock(mutex_);
    rule_ = {Rule::When::StallBefore, prefix, nth};
}

// Clearing cutNext_ also forgets a cut whose COMMIT has already passed but whose next statement
// has not come. Refusal of new connections is not lifted here; that takes admit().
void PgRelay::cutAfterCommit(int nth) {
    std::lock_guard lock(mutex_);
    rule_ = nth > 0 ? Rule{Rule::When::AfterCommit, QStringLiteral("COMMIT"), nth} : Rule{};
    cutNext_ = false;
}

void PgRelay::admit() {
    std::lock_guard lock(mutex_);
    refusing_ = false;
    cutNext_ = false;
}

// The wake byte makes the loop leave its current poll() and build the next set without the pipes.
void PgRelay::stall() {
    std::lock_guard lock(mutex_);
    stalled_ = true;
    const char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
}

void PgRelay::resume() {
    std::lock_guard lock(mutex_);
    stalled_ = false;
    const char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
}

// Blocks until the relay's thread has closed every pipe, so it must never be called from that
// thread. The wait releases mutex_, which run() needs to do the work. It works during a stall too,
// since run() serves it before it looks at the stall.
void PgRelay::cutAll() {
    std::unique_lock lock(mutex_);
    cutAllAsked_ = true;
    const char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
    changed_.wait(lock, [this] { return !cutAllAsked_; });
}

int PgRelay::cuts() const {
    std::lock_guard lock(mutex_);
    return cuts_;
}

// The count is checked before waiting, so a cut that has already happened returns true at once.
// False means the time ran out first.
bool PgRelay::waitForCuts(int n, int ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return cuts_ >= n; });
}

QStringList PgRelay::statements() const {
    std::lock_guard lock(mutex_);
    return statements_;
}

// Takes mutex_ itself when counted, so no caller may hold it. A side that is already -1 is
// skipped. Uncounted closes are connections that ended by themselves or with the relay.
void PgRelay::closePipe(Pipe& p, bool counted) {
    // Counted before the sockets close: a program that sees its connection end sees the cut.
    if (counted) {
        std::lock_guard lock(mutex_);
        ++cuts_;
        changed_.notify_all();
    }
    if (p.client >= 0) {
        ::shutdown(p.client, SHUT_RDWR);
        ::close(p.client);
    }
    if (p.server >= 0) {
        ::shutdown(p.server, SHUT_RDWR);
        ::close(p.server);
    }
    p.client = p.server = -1;
}

void PgRelay::run() {
    while (!stop_) {
        bool stalled = false;
        bool cutAll = false;
        {
            // The flags are copied and the lock released before anything acts on them, because
            // closePipe() below locks the same mutex.
            std::lock_guard lock(mutex_);
            stalled = stalled_;
            cutAll = cutAllAsked_;
        }
        if (cutAll) {
            for (auto& p : pipes_)
                if (p->client >= 0)
                    closePipe(*p, true);
            // Cleared only after the closes, so that cutAll() cannot return while a pipe is still
            // open.
            std::lock_guard lock(mutex_);
            cutAllAsked_ = false;
            changed_.notify_all();
        }
        // Pipes are erased only here, before the poll set is built, so the positions in fds and in
        // pipes_ agree for the rest of the round.
        std::erase_if(pipes_, [](const auto& p) { return p->client < 0; });
        std::vector<pollfd> fds{{wakeFd_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // During a stall the pipes are left out altogether: their bytes wait in the system's
        // socket buffers, and poll() does not return over and over for data nobody reads.
        if (!stalled)
            for (auto& p : pipes_) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->server, POLLIN, 0});
            }
        if (::poll(fds.data(), fds.size(), 200) < 0)
            continue;
        if (fds[0].revents) {
            char buf[64];
            // The read end is non-blocking, so this stops once the pipe is empty; several wakes
            // merge into one round.
            while (::read(wakeFd_[0], buf, sizeof buf) > 0) {
            }
        }
        // Connections are still accepted during a stall, and connected to the server, but nothing
        // passes over them until resume().
        if (fds[1].revents & POLLIN)
            accept();
        if (stalled)
            continue;
        // What a stall held back goes on first.
        for (auto& p : pipes_)
            if (p->client >= 0 && std::exchange(p->held, false) && !clientMessages(*p))
                closePipe(*p, false);
        // Two entries per pipe follow the wake pipe and the listener: i = 2 is pipe 0, i = 4 is
        // pipe 1. accept() may have added pipes since the poll, but at the end, where this loop
        // does not reach.
        for (size_t i = 2; i + 1 < fds.size(); i += 2) {
            Pipe& p = *pipes_[(i - 2) / 2];
            if (p.client >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !fromClient(p))
                closePipe(p, false);
            // Checked anew because handling the client just above may have closed the pipe. A
            // hang-up also leads to a read, so bytes still queued are passed on before recv()
            // reports the end.
            if (p.server >= 0 && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) &&
                !fromServer(p))
                closePipe(p, false);
        }
    }
}

void PgRelay::accept() {
    const int c = ::accept(listenFd_, nullptr, nullptr);
    if (c < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        if (refusing_) {
            ::close(c);
            return;
        }
    }
    // Connected outside the lock, since this can block. When the server cannot be reached, the
    // program's connection is closed without counting as a cut.
    const int s = connectTo(serverHost_, serverPort_);
    if (s < 0) {
        ::close(c);
        return;
    }
    const int one = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto p = std::make_unique<Pipe>();
    p->client = c;
    p->server = s;
    pipes_.push_back(std::move(p));
}

// False means that the client has gone or a send failed, and run() then closes the pipe uncounted.
// A cut made further down has closed it already and returns true.
bool PgRelay::fromClient(Pipe& p) {
    char buf[65536];
    const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    if (p.opaque)
        return sendAll(p.server, buf, size_t(n));
    p.fromClient.append(buf, n);
    return clientMessages(p);
}

bool PgRelay::fromServer(Pipe& p) {
    char buf[65536];
    const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    if (p.opaque)
        return sendAll(p.client, buf, size_t(n));
    p.fromServer.append(buf, n);
    return serverMessages(p);
}

// Handles every complete message in the buffer; an incomplete one stays there until the next read
// brings the rest.
bool PgRelay::clientMessages(Pipe& p) {
    QByteArray& in = p.fromClient;
    for (;;) {
        if (!p.started) {
            // Before the startup message: length and code, no type byte.
            if (in.size() < 8)
                return true;
            const quint32 len = be32(in.constData());
            if (quint32(in.size()) < len)
                return true;
            // An encryption request is answered by a single bare byte, which serverMessages() must
            // expect. The startup message follows in this same untyped form, so `started` stays
            // false until it comes.
            const quint32 code = be32(in.constData() + 4);
            if (code == kSslRequest || code == kGssRequest)
                ++p.oneByteAnswers;
            else if (code != kCancelRequest)
                p.started = true;
            if (!sendAll(p.server, in.constData(), len))
                return false;
            in.remove(0, len);
            continue;
        }
        if (in.size() < 5)
            return true;
        // The length counts its own four bytes but not the type byte. A 'Q' with "COMMIT" and its
        // NUL has length 11: 12 bytes in all, 7 of them body.
        const quint32 len = be32(in.constData() + 1);
        if (quint32(in.size()) < len + 1)
            return true;
        const char type = in[0];
        const QByteArray body = in.mid(5, len - 4);
        // The statement this message runs, if it runs one.
        QString runs;
        bool hasStatement = false;
        qsizetype at = 0;
        if (type == 'Q') {
            const QString text = cString(body, at);
            static const QRegularExpression prepare(
                QStringLiteral(R"(^\s*PREPARE\s+(\w+)(?:\s*\([^)]*\))?\s+AS\s+)"),
                QRegularExpression::CaseInsensitiveOption |
                    QRegularExpression::DotMatchesEverythingOption);
            static const QRegularExpression execute(QStringLiteral(R"(^\s*EXECUTE\s+(\w+))"),
                                                    QRegularExpression::CaseInsensitiveOption);
            // PREPARE is only remembered, not counted as a statement. After "PREPARE s (int) AS
            // SELECT $1", "EXECUTE s(5)" counts as "SELECT $1"; an EXECUTE of an unknown name
            // counts as its own text.
            if (const auto m = prepare.match(text); m.hasMatch()) {
                p.prepared.insert(m.captured(1), text.mid(m.capturedEnd()));
            } else if (const auto e = execute.match(text); e.hasMatch()) {
                runs = p.prepared.value(e.captured(1), text);
                hasStatement = true;
            } else {
                runs = text;
                hasStatement = true;
            }
        } else if (type == 'P') {
            const QString name = cString(body, at);
            p.prepared.insert(name, cString(body, at));
        } else if (type == 'B') {
            // A Bind names the portal first, which is skipped, and then the statement. An Execute
            // carries only a portal, so the last statement bound is taken as the one it runs.
            cString(body, at);
            p.bound = cString(body, at);
        } else if (type == 'E') {
            runs = p.prepared.value(p.bound);
            hasStatement = true;
        }
        bool cutHere = false, dropHere = false, stallHere = false;
        if (hasStatement) {
            // A transaction that only reads commits nothing a window saved.
            const QStringView st = QStringView(runs).trimmed();
            // Set anew at each BEGIN, so the COMMIT that follows knows which kind of transaction
            // it ends. AfterCommit neither fires on nor counts the COMMIT of a READ ONLY one.
            if (st.startsWith(u"BEGIN", Qt::CaseInsensitive) ||
                st.startsWith(u"START TRANSACTION", Qt::CaseInsensitive))
                p.readOnly = st.contains(u"READ ONLY", Qt::CaseInsensitive);
            std::lock_guard lock(mutex_);
            statements_ << runs;
            // Asked before the rule and for any connection, so the first statement after the
            // chosen COMMIT is the one cut, whatever its text. It is not counted against a newly
            // armed rule.
            if (cutNext_) {
                cutNext_ = false;
                refusing_ = true;
                cutHere = true;
            } else if (rule_.when != Rule::When::None &&
                       QStringView(runs).trimmed().startsWith(rule_.prefix, Qt::CaseInsensitive) &&
                       !(rule_.when == Rule::When::AfterCommit && p.readOnly) &&
                       --rule_.left == 0) {
                // The count goes down only for statements that passed the other tests: with nth =
                // 2 the first match leaves 1 and passes, the second reaches 0 and gets here.
                if (rule_.when == Rule::When::Before)
                    cutHere = true;
                else if (rule_.when == Rule::When::DropBefore)
                    dropHere = true;
                else if (rule_.when == Rule::When::StallBefore)
                    stallHere = stalled_ = true;
                else if (rule_.when == Rule::When::AfterCommit)
                    cutNext_ = true; // the COMMIT passes, and its answer with it
                else
                    p.holding = true;
                // A rule fires once. For a stall this is also what lets the held statement through
                // after resume(), when it is read from the buffer again.
                rule_ = {};
            }
        }
        if (stallHere) {
            // Held where it is, unread, until the relay forwards again.
            p.held = true;
            return true;
        }
        if (dropHere) {
            // The server's side stays open and unread until the relay ends.
            leftOpen_.push_back(std::exchange(p.server, -1));
            // The server's socket has been moved out of the pipe, so this closes only the
            // program's side; otherwise the server would see the connection end.
            closePipe(p, true);
            return true;
        }
        if (cutHere) {
            closePipe(p, true);
            return true;
        }
        if (!sendAll(p.server, in.constData(), len + 1))
            return false;
        in.remove(0, len + 1);
    }
}

bool PgRelay::serverMessages(Pipe& p) {
    QByteArray& in = p.fromServer;
    for (;;) {
        if (p.oneByteAnswers > 0) {
            if (in.isEmpty())
                return true;
            --p.oneByteAnswers;
            // 'S': the rest is encrypted and passes unread.
            if (in[0] == 'S')
                p.opaque = true;
            if (!sendAll(p.client, in.constData(), 1))
                return false;
            in.remove(0, 1);
            if (p.opaque) {
                // Once opaque, later reads bypass both buffers, so whatever they already hold must
                // go out now or it would be lost.
                const bool ok = (in.isEmpty() || sendAll(p.client, in.constData(), in.size())) &&
                                (p.fromClient.isEmpty() ||
                                 sendAll(p.server, p.fromClient.constData(), p.fromClient.size()));
                in.clear();
                p.fromClient.clear();
                return ok;
            }
            continue;
        }
        if (in.size() < 5)
            return true;
        const quint32 len = be32(in.constData() + 1);
        if (quint32(in.size()) < len + 1)
            return true;
        const char type = in[0];
        if (p.holding) {
            // The answer goes nowhere; once the server is ready again the statement has run.
            in.remove(0, len + 1);
            // 'Z' is ReadyForQuery, which the server sends after a statement's other answers. For
            // a COMMIT both CommandComplete and this are swallowed, and the program sees only its
            // connection end.
            if (type == 'Z') {
                closePipe(p, true);
                return true;
            }
            continue;
        }
        // Only complete messages are passed on, so a cut falls between two messages and not inside
        // one.
        if (!sendAll(p.client, in.constData(), len + 1))
            return false;
        in.remove(0, len + 1);
    }
}

} // namespace testing_support
