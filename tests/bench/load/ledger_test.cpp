// The ledger with its fixed seeds: the books agree with the sequence's own account, day by day,
// when each day ends and again after everything that came later.
#include "bench/ledger.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class Ledger : public DbTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(Ledger, FixedSeedAgreesWithTheBooks) {
    const ledger::Run r = ledger::run(db(), GetParam(), 600);
    EXPECT_GT(r.actions, 300);
    // Items, voids and deposit voids reach back over many days, each day
    // checked on its own.
    EXPECT_GT(r.days, 30);
    // Typed received totals, some of them taking all a line had to pay, and
    // cards sold with a deposit.
    EXPECT_GT(r.typed, 20);
    EXPECT_GT(r.exhausted, 0);
    EXPECT_GT(r.cardDeposits, 0);
    EXPECT_GT(r.depositRefunds, 0);
    // Bills whose every cash line was voided, the voids handing back what
    // the bill took.
    EXPECT_GT(r.billsVoided, 0);
    EXPECT_TRUE(r.broken.isEmpty()) << ledger::report(r).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Ledger, ::testing::Values(20261215u, 7u));

} // namespace
