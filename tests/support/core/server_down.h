// A connection whose server has gone away: every statement fails as the lost connection does.
#pragma once
#include "common/db/db.h"

namespace testing_support {

// While it lives, every statement of db from the `from`-th on fails as on a
// server that was stopped: a lost connection, again at each try to open it
// anew.
class ServerDown {
public:
    explicit ServerDown(db::Db& db, int from = 1) : db_(db) { arm(from); }
    ~ServerDown() {
        db_.beforeStatement(0, {});
        db_.failAfterStatements(0);
    }
    ServerDown(const ServerDown&) = delete;
    ServerDown& operator=(const ServerDown&) = delete;

private:
    // The n-th statement from now fails, and before it the one after is set to.
    void arm(int n) {
        db_.failAfterStatements(n, db::DbError::Kind::ConnectionLost);
        db_.beforeStatement(n, [this] { arm(1); });
    }
    db::Db& db_;
};

} // namespace testing_support
