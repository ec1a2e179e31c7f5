// The stock ledger: a seeded random sequence of the back store's and the till's stock actions
// through the rule functions, kept in the sequence's own account and checked against the stock.
#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

#include "common/db/db.h"

namespace stockledger {

// Which kinds of action the sequence takes besides the plain ones (on by
// default): a run with one of them switched off tells which kind breaks the
// stock.
struct Mix {
    bool approvals = true;  // damage reports approved at a later point
    bool datedAhead = true; // documents dated ahead of the day, or not dated
    bool transfers = true;  // transfers between the warehouses
};

struct Run {
    std::uint32_t seed = 0;
    int steps = 0;
    long long actions = 0; // actions that wrote something
    QStringList broken;    // every figure that broke, first where it broke (empty: all agree)
};

// Runs `steps` random actions on db, a database with the schema and the seed
// rows, over four goods of two batches each in three warehouses: receipts,
// wholesales, their returns and returns against the re-issues (some of the
// returns deleted again, alone or with their re-issue, and some wholesales
// deleted, which lets a re-issue left by a return deleted alone count),
// damage reports (approved at a random later point, which
// dates them anew), pre-sales, transfers, gifts and their deletes, the till's
// goods lines and their voids, documents dated ahead or not dated, and
// stocktakings snapshotted, counted with random differences and adopted at
// random points; the days move on now and then. The sequence keeps its own
// account of every batch in every warehouse from the quantities it chose and
// the order it saved them in: a count holds the stock as its snapshot found
// it, and what was saved after the snapshot counts on top of it. At the end
// of every day and once over the whole range it compares that account with
// the view store, with the recount (store_recount, and the balance check),
// and, once a count is the base, with the stock amount report's closing and
// transfer columns for each warehouse and goods from the base to that day
// (to the last date used, for the whole range).
Run run(db::Db& db, std::uint32_t seed, int steps, const Mix& mix = {});

// "seed S, steps N: ..." for each broken figure.
QStringList report(const Run& r);

} // namespace stockledger
