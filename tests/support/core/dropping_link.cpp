// The link that drops every packet: a network namespace, a veth pair into it and a forwarder
// listening at its far end.
#include "support/core/dropping_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

QString ipCommand() {
    return QStandardPaths::findExecutable(QStringLiteral("ip"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

// Runs the ip command with these arguments; throws with what it said when it fails.
void ip(const QStringList& args) {
    QProcess p;
    p.start(ipCommand(), args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QString("ip " + args.join(' ') + ": " +
                                         QString::fromLocal8Bit(p.readAllStandardError()).trimmed())
                                     .toStdString());
}

// Another /30 for each link of each test program, in the range kept for testing networks
// (198.18.0.0/15), so that no link meets the machine's own networks or another program's.
quint32 nextNetwork() {
    static std::atomic<int> made{0};
    const quint32 k = (quint32(::getpid()) * 8u + quint32(made.fetch_add(1))) % (1u << 15);
    return (198u << 24) | (18u << 16) | (k << 2);
}

// A locally administered hardware address for one end of the link.
QString hardwareAddress(quint32 network, int end) {
    return QStringLiteral("02:5a:%1:%2:%3:%4")
        .arg((network >> 16) & 0xff, 2, 16, QChar('0'))
        .arg((network >> 8) & 0xff, 2, 16, QChar('0'))
        .arg(network & 0xff, 2, 16, QChar('0'))
        .arg(end, 2, 16, QChar('0'));
}

QString dotted(quint32 a) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xff)
        .arg((a >> 8) & 0xff)
        .arg(a & 0xff);
}

// A socket listening at `address` inside the namespace: made there by this thread, which then
// goes back to its own namespace; the socket stays where it was made.
int listenInside(const QString& ns, quint32 address, int* port) {
    const int own = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int inside = ::open(("/run/netns/" + ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (own < 0 || inside < 0 || ::setns(inside, CLONE_NEWNET) != 0) {
        if (own >= 0)
            ::close(own);
        if (inside >= 0)
            ::close(inside);
        throw std::runtime_error("cannot enter the link's network namespace");
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    const bool listening = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                           ::listen(fd, 16) == 0;
    socklen_t len = sizeof a;
    if (listening)
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const bool back = ::setns(own, CLONE_NEWNET) == 0;
    ::close(own);
    ::close(inside);
    if (!back)
        throw std::runtime_error("cannot leave the link's network namespace");
    if (!listening) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot listen at the far end of the link");
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// Whether a connection to address:port opens within ms.
bool opensWithin(quint32 address, int port, int ms) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(address);
    bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t len = sizeof error;
        open = ::poll(&p, 1, ms) > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 &&
               error == 0;
    }
    ::close(fd);
    return open;
}

int connectToServer(const QString& host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    if (fd < 0 || ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// A socket whose system discards every segment that arrives for it before TCP sees it (a socket
// filter that keeps nothing): nothing is acknowledged and nothing is reset, as by a peer whose
// network went away. Or takes them again.
void setSilent(int fd, bool silent) {
    if (silent) {
        sock_filter keepNothing{BPF_RET | BPF_K, 0, 0, 0};
        const sock_fprog program{1, &keepNothing};
        // Refused only for a socket that is no socket: the test that needs the silence fails.
        ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program);
    } else {
        const int none = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &none, sizeof none);
    }
}

bool pass(int from, int to) {
    char buf[65536];
    const ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::send(to, buf + sent, size_t(n - sent), MSG_NOSIGNAL);
        if (m <= 0)
            return false;
        sent += m;
    }
    return true;
}

} // namespace

QString DroppingLink::unavailable() {
    if (::geteuid() != 0)
        return QStringLiteral("a link that drops packets needs a network namespace, which only "
                              "root may make (running as uid %1)")
            .arg(::geteuid());
    if (ipCommand().isEmpty())
        return QStringLiteral("a link that drops packets needs the ip command (package iproute2)");
    return {};
}

bool DroppingLink::required() {
    return qgetenv("CI") == "true" && ::geteuid() == 0;
}

DroppingLink::DroppingLink(const db::ConnectionSettings& server)
    : serverHost_(server.dataSource.section(':', 0, 0)),
      serverPort_(server.dataSource.section(':', 1).toInt()) {
    if (serverHost_.isEmpty() || serverHost_ == QLatin1String("localhost"))
        serverHost_ = QStringLiteral("127.0.0.1");
    if (serverPort_ == 0)
        serverPort_ = 5432;
    static std::atomic<int> links{0};
    const int n = links.fetch_add(1);
    const QString id = QStringLiteral("%1x%2").arg(::getpid()).arg(n);
    namespace_ = QStringLiteral("salon-link-") + id;
    hostSide_ = QStringLiteral("sh") + id;
    farSide_ = QStringLiteral("sf") + id;
    const quint32 net = nextNetwork();
    farNetwork_ = net;
    farAddress_ = dotted(net + 2);
    try {
        ip({"netns", "add", namespace_});
        ip({"link", "add", hostSide_, "address", hardwareAddress(net, 1), "type", "veth", "peer",
            "name", farSide_, "address", hardwareAddress(net, 2)});
        ip({"link", "set", farSide_, "netns", namespace_});
        ip({"addr", "add", dotted(net + 1) + "/30", "dev", hostSide_});
        ip({"link", "set", hostSide_, "up"});
        ip({"-n", namespace_, "addr", "add", farAddress_ + "/30", "dev", farSide_});
        ip({"-n", namespace_, "link", "set", farSide_, "up"});
        // Each end knows the other's hardware address for good, as a router that stays up
        // does: with the far end down, what is sent is lost without a word, new connections
        // too, where a neighbour lookup that fails would answer "no route" at once.
        ip({"neigh", "replace", farAddress_, "lladdr", hardwareAddress(net, 2), "dev", hostSide_,
            "nud", "permanent"});
        ip({"-n", namespace_, "neigh", "replace", dotted(net + 1), "lladdr",
            hardwareAddress(net, 1), "dev", farSide_, "nud", "permanent"});
        listenFd_ = listenInside(namespace_, net + 2, &port_);
    } catch (...) {
        QProcess::execute(ipCommand(), {"netns", "del", namespace_});
        QProcess::execute(ipCommand(), {"link", "del", hostSide_});
        throw;
    }
    if (::pipe2(wakeFd_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("link: no pipe");
    thread_ = std::thread([this] { forward(); });
}

DroppingLink::~DroppingLink() {
    callOffWatch();
    stop_ = true;
    const char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_[0]);
    ::close(wakeFd_[1]);
    // The far end goes with its namespace, and the host's end with it.
    QProcess::execute(ipCommand(), {"netns", "del", namespace_});
}

db::ConnectionSettings DroppingLink::through(db::ConnectionSettings settings) const {
    settings.dataSource = farAddress_ + ':' + QString::number(port_);
    return settings;
}

void DroppingLink::setFarSide(const char* state) {
    const bool down = std::string_view(state) == "down";
    // Silent before the far end goes down, so that no answer the server gives in between can pass.
    if (down) {
        const std::lock_guard lock(pipesMutex_);
        silent_ = true;
        for (const auto& p : pipes_)
            setSilent(p.second, true);
    }
    ip({"-n", namespace_, "link", "set", farSide_, state});
    if (!down) {
        const std::lock_guard lock(pipesMutex_);
        silent_ = false;
        for (const auto& p : pipes_)
            setSilent(p.second, false);
    }
}

void DroppingLink::drop() {
    setFarSide("down");
}

void DroppingLink::callOffWatch() {
    {
        const std::lock_guard lock(watchMutex_);
        restoring_ = true;
    }
    restoreAsked_.notify_all();
    if (watch_.joinable())
        watch_.join();
    restoring_ = false;
}

void DroppingLink::dropFor(std::chrono::milliseconds after, std::chrono::milliseconds atMost) {
    callOffWatch();
    const auto from = std::chrono::steady_clock::now();
    // At once: down before the caller's next statement leaves.
    const bool now = after <= std::chrono::milliseconds(0);
    if (now)
        setFarSide("down");
    watch_ = std::thread([this, after, atMost, from, now] {
        std::unique_lock lock(watchMutex_);
        if (!now) {
            if (restoreAsked_.wait_until(lock, from + after, [this] { return restoring_; }))
                return;
            setFarSide("down");
        }
        if (!restoreAsked_.wait_until(lock, from + atMost, [this] { return restoring_; }))
            setFarSide("up");
    });
}

void DroppingLink::restore() {
    callOffWatch();
    setFarSide("up");
    // The system starts to send over a link that came up a moment later: back once a
    // connection crosses it.
    for (int tries = 0; !opensWithin(farNetwork_ + 2, port_, 200); ++tries)
        if (tries == 50)
            throw std::runtime_error("link: the far end takes no connection after coming up");
}

void DroppingLink::forward() {
    // Only this thread adds and closes connections; it holds the lock while it does, so that
    // setFarSide() never meets a socket that is being closed.
    auto close = [this](std::pair<int, int>& p) {
        const std::lock_guard lock(pipesMutex_);
        for (auto& q : pipes_)
            if (q == p)
                q = {-1, -1};
        ::close(p.first);
        ::close(p.second);
        p = {-1, -1};
    };
    while (!stop_) {
        std::vector<pollfd> fds{{wakeFd_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        std::vector<std::pair<int, int>> pipes;
        {
            const std::lock_guard lock(pipesMutex_);
            std::erase_if(pipes_, [](const auto& p) { return p.first < 0; });
            pipes = pipes_;
        }
        for (const auto& p : pipes) {
            fds.push_back({p.first, POLLIN, 0});
            fds.push_back({p.second, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 500) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            const int s = c >= 0 ? connectToServer(serverHost_, serverPort_) : -1;
            if (s >= 0) {
                const std::lock_guard lock(pipesMutex_);
                if (silent_)
                    setSilent(s, true);
                pipes_.emplace_back(c, s);
            } else if (c >= 0) {
                ::close(c);
            }
        }
        for (size_t i = 2; i + 1 < fds.size(); i += 2) {
            auto& p = pipes[(i - 2) / 2];
            const short ready = POLLIN | POLLHUP | POLLERR;
            if (((fds[i].revents & ready) && !pass(p.first, p.second)) ||
                ((fds[i + 1].revents & ready) && !pass(p.second, p.first)))
                close(p);
        }
    }
    const std::lock_guard lock(pipesMutex_);
    for (auto& p : pipes_)
        if (p.first >= 0) {
            ::close(p.first);
            ::close(p.second);
        }
    pipes_.clear();
}

} // namespace testing_support
