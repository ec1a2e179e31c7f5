// The stock ledger: a seeded random sequence of the back store's and the till's stock actions
// through the rule functions, kept in the sequence's own account and checked against the stock.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "common/db/db.h"

namespace stockledger {

// Which kinds of action the sequence takes besides the plain ones (on by
// default): a run with one of them switched off tells which kind breaks the
// stock.
struct Mix {
    bool approvals = true;  // damage reports approved at a later point, on another day now and then
    bool datedAhead = true; // documents dated ahead of the day, or not dated
    bool datedBack = true;  // documents dated back, before the latest count's day too
    bool transfers = true;  // transfers between the warehouses
};

struct Run {
    std::uint32_t seed = 0;
    int steps = 0;
    long long actions = 0;   // actions that wrote something
    QMap<QString, int> done; // those by kind
    QStringList broken;      // every figure that broke, first where it broke (empty: all agree)
};

// Runs `steps` random actions on db, a database with the schema and the seed
// rows, over four goods of two batches each in three warehouses, through the
// rule functions the windows call: receipts (typed, and of a purchase
// order), at the goods' cost price or another, supplier returns, wholesales,
// their returns and returns against the re-issues, down chains of re-issues
// (returns deleted again alone or with their re-issue, wholesales and
// re-issues deleted, which lets the next re-issue of a chain count), damage
// reports approved at a random later point with the day of the approval or
// another, pre-sales, pre-sale returns at the catalogue's cost price of the
// day, requisitions, transfers, gifts, deletes of each, new cost and sale
// prices in the catalogue, the till's goods lines and their voids, course
// visits that use goods, goods taken at the club and their deletes,
// documents dated back (before a count's day too), ahead or not dated, and
// stocktakings snapshotted, counted with random differences or some lines
// left at their book figure, adopted at random points (older ones again too)
// and the base deleted; transfers whose header names a source that holds too
// little of a line (the save must refuse and write nothing) and lines of
// more than the source holds (refused when added); the days move
// on, and the rules read the day of each save from the sequence's clock. The
// sequence keeps its own account of every batch in every warehouse from the
// quantities it chose and the order it saved them in: a count holds the
// stock as its snapshot found it, what was saved after the snapshot counts on
// top of it whatever its date (a till line's void too: the goods come back on
// the void's day, the sale stays where it was), and without a base every
// movement counts. At
// the end of every day and once over the whole range it compares that
// account with the view store, with the recount (store_recount, and the
// balance check), and with the stock amount report's closing for each
// warehouse and goods from the period's start (the base, or today without
// one) to that day, and, under a base, its transfer columns with the
// transfers on top of the count.
Run run(db::Db& db, std::uint32_t seed, int steps, const Mix& mix = {});

// "seed S, steps N: ..." for each broken figure.
QStringList report(const Run& r);

} // namespace stockledger
