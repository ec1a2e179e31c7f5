// The stock ledger with its fixed seeds: every batch agrees with the sequence's own account, in the
// stock, its recount and the stock amount report.
#include "bench/stock_ledger.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class StockLedger : public DbTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(StockLedger, FixedSeedAgreesWithTheStock) {
    const stockledger::Run r = stockledger::run(db(), GetParam(), 500);
    EXPECT_GT(r.actions, 250);
    EXPECT_EQ(stockledger::report(r).join(QLatin1Char('\n')).toStdString(), "");
}

// Seed 1 deletes returns with no count taken since, so that what a deleted
// return's re-issue does to the stock shows.
INSTANTIATE_TEST_SUITE_P(Seeds, StockLedger, ::testing::Values(20261215u, 7u, 1u));

} // namespace
