// The ledger with its fixed seed: the books agree with the sequence's own account, day by day.
#include "bench/ledger.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class Ledger : public DbTest {};

TEST_F(Ledger, FixedSeedAgreesWithTheBooks) {
    const ledger::Run r = ledger::run(db(), 20261215u, 600);
    EXPECT_GT(r.actions, 300);
    // Items and voids reach back over many days, each checked on its own.
    EXPECT_GT(r.days, 30);
    // Typed received totals, some of them with a last share its line could
    // not take, given back to the lines before it.
    EXPECT_GT(r.typed, 20);
    EXPECT_GT(r.redistributed, 0);
    EXPECT_TRUE(r.broken.isEmpty()) << ledger::report(r).join(QLatin1Char('\n')).toStdString();
}

} // namespace
