// Waiting for a lock that another program holds: SQLite's busy handler, the listener that is told
// of the wait, and the tries of a unit of work within the bounded wait.
#include "common/db/lock_wait.h"

#include "common/db/db.h"
#include "common/db/unit_of_work.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace db {

namespace {

std::atomic<LockWaitListener*> g_lockWaitListener{nullptr};

// The sleeps between two looks at a lock, as SQLite's own busy timeout takes
// them: short at first, since most writes end within milliseconds.
int busySleepMs(int count) {
    static const int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int n = int(sizeof steps / sizeof steps[0]);
    return count < n ? steps[count] : 100;
}

// The server tells nothing while a statement waits for a lock: its first try
// gives up soon, so that the wait is shown almost at once, and the next try
// waits the rest of the bounded wait. Most writes of another program end
// well within it.
constexpr int kFirstServerTryMs = 200;

} // namespace

void setLockWaitListener(LockWaitListener* listener) {
    g_lockWaitListener.store(listener);
}

LockWaitListener* lockWaitListener() {
    return g_lockWaitListener.load();
}

void Db::lockWaitBegins() {
    if (lockWaitShown_)
        return;
    lockWaitShown_ = true;
    if (LockWaitListener* l = lockWaitListener())
        l->lockWaitStarted();
}

void Db::lockWaitOver() {
    if (!lockWaitShown_)
        return;
    lockWaitShown_ = false;
    if (LockWaitListener* l = lockWaitListener())
        l->lockWaitEnded();
}

int Db::statementLockWait() const {
    if (lockTimeout_ >= 0)
        return lockTimeout_;
    const int all = std::max(1, settings_.lockWaitMs);
    if (settings_.engine == Engine::SQLite)
        return all;
    return std::min(all, kFirstServerTryMs);
}

int Db::restOfLockWait(std::chrono::steady_clock::time_point since) const {
    if (settings_.engine != Engine::PostgreSQL || lockTimeout_ >= 0)
        return 0;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - since)
                           .count();
    return int(std::max<qint64>(1, settings_.lockWaitMs - spent));
}

int Db::sqliteBusy(void* self, int count) {
    Db& db = *static_cast<Db*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        db.busySince_ = now;
        db.lockWaitBegins();
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - db.busySince_).count();
    const qint64 left = db.statementLockWait() - waited;
    if (left <= 0)
        return 0; // SQLITE_BUSY: the statement fails as Busy
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::min<qint64>(left, busySleepMs(count))));
    return 1;
}

void Db::installBusyHandler() {
    const QVariant h = qdb().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* handle = *static_cast<sqlite3* const*>(h.constData()))
        sqlite3_busy_handler(handle, &Db::sqliteBusy, this);
}

RetryBudget::RetryBudget(Db& db, bool outermost)
    : db_(db), outermost_(outermost), start_(std::chrono::steady_clock::now()) {
    if (outermost_)
        db_.unitOpen_ = true;
}

RetryBudget::~RetryBudget() {
    if (!outermost_)
        return;
    db_.unitOpen_ = false;
    db_.lockWaitFrom_.reset();
    db_.lockWaitOver();
}

bool RetryBudget::tryAgain(int attempt, const DbError& e) {
    if (!outermost_ || !e.retryable() || attempt >= kUnitAttempts)
        return false;
    if (e.kind() != DbError::Kind::Busy)
        return true;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count();
    if (spent >= db_.lockWait())
        return false;
    // Another program holds the lock: on the server it was a silent wait so
    // far, and every later try waits what is left of the bounded wait.
    db_.lockWaitBegins();
    db_.lockWaitFrom_ = start_;
    return true;
}

} // namespace db
