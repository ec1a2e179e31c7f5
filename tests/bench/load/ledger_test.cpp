// The ledger with its fixed seed: the books agree with the sequence's own account.
#include "bench/ledger.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class Ledger : public DbTest {};

TEST_F(Ledger, FixedSeedAgreesWithTheBooks) {
    const ledger::Run r = ledger::run(db(), 20261215u, 600);
    EXPECT_GT(r.actions, 300);
    EXPECT_EQ(ledger::report(r).join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
