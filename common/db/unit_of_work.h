// The unit of work: writes that belong together, committed whole or not at all.
#pragma once
#include <type_traits>
#include <utility>

#include "common/db/db.h"

namespace db {

// How often a unit is tried when the database is busy or a deadlock hit it.
inline constexpr int kUnitAttempts = 4;

// Runs fn() inside one transaction and commits it; returns what fn returns.
// A busy database or a deadlock rolls everything back and runs fn again from
// the start (fn must therefore only read and write the database, never show
// anything); any other failure, and the last retry's, is thrown as DbError
// with nothing written. Inside an outer unit it joins that unit and leaves the
// retry to it.
template <class Fn> auto unitOfWork(Db& db, Fn&& fn) -> std::invoke_result_t<Fn&> {
    using Result = std::invoke_result_t<Fn&>;
    const bool outermost = !db.inTransaction();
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
            if (!outermost || !e.retryable() || attempt >= kUnitAttempts)
                throw;
        }
    }
}

} // namespace db
