// The stock ledger with its fixed seeds: every batch agrees with the sequence's own account, in the
// stock, its recount and the stock amount report.
#include "bench/stock_ledger.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class StockLedger : public DbTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(StockLedger, FixedSeedAgreesWithTheStock) {
    const stockledger::Run r = stockledger::run(db(), GetParam(), 600);
    EXPECT_GT(r.actions, 300);
    // Counts with lines left at their book figure, till lines sold before a
    // count's snapshot and voided after it was adopted, and transfers whose
    // header names a source that holds too little.
    EXPECT_GT(r.done.value(QStringLiteral("line left uncounted")), 0);
    EXPECT_GT(r.done.value(QStringLiteral("voidTillLine across a count")), 0);
    EXPECT_GT(r.done.value(QStringLiteral("transfer tried from a source holding too little")), 0);
    EXPECT_EQ(stockledger::report(r).join(QLatin1Char('\n')).toStdString(), "");
}

// Seeds 1 and 3 delete returns and re-issues down chains so that the
// chain's rule shows in the stock; every seed takes goods at the club and
// approves reports on days before a count's, saves documents not dated or
// dated ahead and back, and runs its first days without a base.
INSTANTIATE_TEST_SUITE_P(Seeds, StockLedger, ::testing::Values(20261215u, 7u, 1u, 3u));

} // namespace
