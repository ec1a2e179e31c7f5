// A network link between the program and the PostgreSQL test server that can be made to drop
// every packet, as a Wi-Fi link that goes away or a firewall rule that drops does: no reset, no
// answer, so only TCP's own timers can tell.
#pragma once
#include <QString>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/db/settings.h"

namespace testing_support {

// The program connects to an address inside a network namespace of the link's own, over a veth
// pair; a plain forwarder listening there passes each connection on to the server. drop() sets
// the far end of the pair down, and has the forwarder's own connections to the server discard
// whatever the server sends them before their system can acknowledge it: whatever either side
// sends is lost and nothing is closed, so that the server too meets a client gone silent, as a
// till's Wi-Fi leaves it. restore() undoes both. Needs root (network namespaces) and the ip
// command (iproute2).
class DroppingLink {
public:
    // Why this machine cannot make such a link, or empty when it can.
    static QString unavailable();
    // Whether a run must have the link: CI runs as root and installs iproute2.
    static bool required();

    // To the server of these settings. Throws std::runtime_error, with what the ip command
    // said, when the link cannot be made.
    explicit DroppingLink(const db::ConnectionSettings& server);
    ~DroppingLink();
    DroppingLink(const DroppingLink&) = delete;
    DroppingLink& operator=(const DroppingLink&) = delete;

    // The same settings with Data Source pointed at the far end of the link.
    db::ConnectionSettings through(db::ConnectionSettings settings) const;
    void drop();
    // Drops after `after` (none: before it returns), and brings the link back once `atMost` has
    // passed from now unless
    // restore() came first: a program that never notices fails its test in time, without
    // hanging the run.
    void dropFor(std::chrono::milliseconds after, std::chrono::milliseconds atMost);
    // Returns once a connection crosses the link again.
    void restore();

private:
    void forward();
    // Sets the far end down and silences the server's side, or brings both back.
    void setFarSide(const char* state);
    void callOffWatch();

    QString namespace_, hostSide_, farSide_, farAddress_;
    QString serverHost_;
    int serverPort_ = 0;
    quint32 farNetwork_ = 0; // the link's /30
    int listenFd_ = -1;
    int port_ = 0;
    int wakeFd_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // The forwarded connections: the program's end, the server's end. The forwarder changes
    // them; setFarSide() silences the server's ends.
    std::mutex pipesMutex_;
    std::vector<std::pair<int, int>> pipes_;
    bool silent_ = false;
    // dropFor()'s watch, and restore() calling it off.
    std::thread watch_;
    std::mutex watchMutex_;
    std::condition_variable restoreAsked_;
    bool restoring_ = false;
};

} // namespace testing_support

// In SetUp: a machine that cannot make the link skips the test and says why; a CI run as root
// fails instead.
#define REQUIRE_DROPPING_LINK()                                                                    \
    do {                                                                                           \
        if (const QString why = testing_support::DroppingLink::unavailable(); !why.isEmpty()) {    \
            if (testing_support::DroppingLink::required())                                         \
                FAIL() << why.toStdString();                                                       \
            GTEST_SKIP() << why.toStdString();                                                     \
        }                                                                                          \
    } while (false)
