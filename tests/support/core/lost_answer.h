// What the tests of a save whose COMMIT's answer is lost share: a program's connection put
// through a relay that can lose it, and the two things the server may have done with a COMMIT
// whose answer the program never heard and cannot ask about.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/core/pg_relay.h"
#include "support/core/test_env.h"

namespace testing_support {

// The program's connection `db` reaches the test server through a relay while this lives, and
// its own way again once it goes.
class Relayed {
public:
    Relayed(db::Db& db, const QString& programDir) : db_(db), programDir_(programDir) {
        const db::ConnectionSettings s = testSettings(programDir);
        relay_ = std::make_unique<PgRelay>(s.dataSource.section(':', 0, 0),
                                           s.dataSource.section(':', 1).toInt());
        EXPECT_TRUE(db_.reconnect(relay_->through(s), programDir))
            << db_.lastOpenError().toStdString();
    }
    ~Relayed() { db_.reconnect(testSettings(programDir_), programDir_); }
    Relayed(const Relayed&) = delete;
    Relayed& operator=(const Relayed&) = delete;
    PgRelay* operator->() { return relay_.get(); }
    PgRelay& operator*() { return *relay_; }

private:
    db::Db& db_;
    QString programDir_;
    std::unique_ptr<PgRelay> relay_;
};

// A COMMIT whose answer was lost while the server could not be asked: it committed, or not.
struct UnknownOutcome {
    const char* name;
    bool committed;
};
inline auto unknownOutcomes() {
    return ::testing::Values(UnknownOutcome{"committed", true},
                             UnknownOutcome{"rolled_back", false});
}
inline std::string unknownOutcomeName(const ::testing::TestParamInfo<UnknownOutcome>& info) {
    return info.param.name;
}

} // namespace testing_support
