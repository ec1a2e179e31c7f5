// The PC clock and a monotonic counter.
#include "common/platform/clock.h"

#include <ctime>

namespace platform {
namespace {
qint64 monoNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
Clock* g_clock = nullptr;
} // namespace

SystemClock::SystemClock() : origin_(monoNowMs()) {}
QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
qint64 SystemClock::monotonicMs() const { return monoNowMs() - origin_; }

bool SystemClock::setSystemTime(const QDateTime& t) {
    timespec ts{};
    ts.tv_sec = t.toSecsSinceEpoch();
    ts.tv_nsec = 0;
    // Needs CAP_SYS_TIME; without it the call fails and the caller ignores that.
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

bool FakeClock::setSystemTime(const QDateTime& t) {
    setCalls.append(t);
    return true;
}

void FakeClock::advanceMs(qint64 ms) {
    mono_ += ms;
    now_ = now_.addMSecs(ms);
}

Clock& clock() {
    static SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void setClock(Clock* c) { g_clock = c; }

} // namespace platform
