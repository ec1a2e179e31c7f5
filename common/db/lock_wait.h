// Waiting for a lock that another program holds: the bounded wait, what is told while it lasts,
// and how often and how long a unit of work tries again.
#pragma once
#include <chrono>

namespace db {

class Db;
class DbError;

// Told when a statement starts to wait for another program's lock and when
// that wait is over, so that the programs can show it: the data layer knows
// no widgets, the user interface sets the listener once at start. Called on
// the thread of the waiting statement; started and ended come in pairs.
class LockWaitListener {
public:
    virtual ~LockWaitListener() = default;
    virtual void lockWaitStarted() = 0;
    virtual void lockWaitEnded() = 0;
};
// Not owned; nullptr (the default) tells nobody.
void setLockWaitListener(LockWaitListener* listener);
LockWaitListener* lockWaitListener();

// The tries of one unit of work (or of a step that retries as one): a
// deadlock or a stale statement is tried again up to kUnitAttempts times; a
// busy database too, while the unit's time has not reached the connection's
// bounded wait. The wait for the lock, once it has begun, is shown until the
// unit is over. Only the outermost unit of a connection counts.
class RetryBudget {
public:
    RetryBudget(Db& db, bool outermost);
    ~RetryBudget();
    RetryBudget(const RetryBudget&) = delete;
    RetryBudget& operator=(const RetryBudget&) = delete;
    // Whether the unit runs again after attempt (numbered from 1) failed with e.
    bool tryAgain(int attempt, const DbError& e);

private:
    Db& db_;
    bool outermost_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace db
