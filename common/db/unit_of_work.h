// The unit of work: writes that belong together, committed whole or not at all.
#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "common/db/db.h"
#include "common/db/lock_wait.h"

namespace db {

// How often a unit is tried when the database is busy or a deadlock hit it.
inline constexpr int kUnitAttempts = 4;

// What a unit does between a failed attempt (numbered from 1) and the next:
// by default it waits a little, a bit longer each time. Tests put their own
// step here (release a lock, count the attempts); an empty one restores the
// default wait.
using RetryPause = std::function<void(int attempt, const DbError& error)>;
void setRetryPause(RetryPause pause);
void pauseBeforeRetry(int attempt, const DbError& error);

// Runs fn() inside one transaction and commits it; returns what fn returns.
// A busy database or a deadlock (in a statement or at the commit; also a kept
// statement that another connection's schema change made stale) rolls
// everything back and runs fn again from the start, so fn must only read and
// write the database and build its result afresh each time, never show
// anything. A busy database is tried again only within the connection's
// bounded wait (RetryBudget), and the wait is told to the lock-wait listener
// until the unit is over. Any other failure (a duplicate key, a lost
// connection, ...), and the last attempt's, is thrown as DbError with nothing
// written. Inside an outer unit it joins that unit and leaves the retry to it.
template <class Fn> auto unitOfWork(Db& db, Fn&& fn) -> std::invoke_result_t<Fn&> {
    using Result = std::invoke_result_t<Fn&>;
    RetryBudget budget(db, !db.inTransaction());
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(db);
            if constexpr (std::is_void_v<Result>) {
                fn();
                t.commit();
                return;
            } else {
                Result r = fn();
                t.commit();
                return r;
            }
        } catch (const DbError& e) {
            if (!budget.tryAgain(attempt, e))
                throw;
            pauseBeforeRetry(attempt, e);
        }
    }
}

} // namespace db
