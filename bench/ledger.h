// The ledger: a seeded random sequence of the front desk's money actions through the rule
// functions, kept in the sequence's own account and checked against the books afterwards.
#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

#include "common/db/db.h"

namespace ledger {

struct Run {
    std::uint32_t seed = 0;
    int steps = 0;
    long long actions = 0; // actions that wrote something
    QStringList broken;    // every broken figure (empty: the books agree)
};

// Runs `steps` random actions of one till on db, a database with the schema
// and the seed rows: card sales (some with an on-account part), recharges and
// their deletes, bills of card and cash lines with on-account items and
// voucher uses, withdrawn lines, settlements, deposits and their voids, the
// voids of lines by card and in cash, refunds and their deletes with the card
// enabled again, and transfers with and without a new balance; the days move
// on now and then. Some lines carry a factor below 1. Amounts are whole
// tenths, so every figure is exact. Then checks: each card's balance; the
// lines' items and cover; no item of a withdrawn line, none of a voided line
// open; each voucher held; each ordinary bill's ssje; and over the whole
// sequence the daily cash income's 现金实收总额 and 会员卡减额, the gross
// profit's 现金收入合计 (the till's cash before card refunds), and the revenue
// report's 卡中减额合计 and on-account lines, against the sequence's own
// account.
Run run(db::Db& db, std::uint32_t seed, int steps);

// "seed S, steps N: ..." for each broken figure.
QStringList report(const Run& r);

} // namespace ledger
