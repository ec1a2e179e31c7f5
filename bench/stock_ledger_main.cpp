// stock_ledger_bench: the stock ledger's seeded random sequence of stock actions on a fresh
// database, then every batch checked; a failure names the seed, the step count and where it broke.
//
//   stock_ledger_bench [--engine sqlite|postgresql] [--db FILE] [--pg HOST:PORT] [--pgdb NAME]
//                      [--pguser USER] [--seed N] [--steps S]
//                      [--without approvals,ahead,back,transfers]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/load_bench_till.h"
#include "bench/stock_ledger.h"

// Turns the command line into a mix, a seed and a step count, runs the sequence on a freshly made
// database and prints the tally, then the report's lines. The exit code is 2 for arguments it
// can't use, 1 when the run left anything in `broken`, and 0 otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    db::ConnectionSettings s;
    if (!loadbench::readCommandLine(
            app, cl,
            {{"seed", "random seed", "n", "20261215"},
             {"steps", "actions in the sequence", "s", "1500"},
             {"without", "kinds of action left out: approvals, ahead, back, transfers", "list",
              ""}},
            &s))
        return 2;
    stockledger::Mix mix;
    // Each word switches one kind off, so "back,transfers" leaves the other two as `Mix` sets
    // them. Empty parts are skipped, so the default empty list changes nothing. Words must match
    // exactly: "back, ahead" stops at " ahead" with its space.
    for (const QString& w : cl.value("without").split(',', Qt::SkipEmptyParts)) {
        if (w == QStringLiteral("approvals"))
            mix.approvals = false;
        else if (w == QStringLiteral("ahead"))
            mix.datedAhead = false;
        else if (w == QStringLiteral("back"))
            mix.datedBack = false;
        else if (w == QStringLiteral("transfers"))
            mix.transfers = false;
        else {
            loadbench::say(QStringLiteral("unknown kind of action: ") + w);
            return 2;
        }
    }
    // Declared outside the try so that it outlives `con`: the connection closes before the
    // directory is removed.
    QTemporaryDir dir;
    const std::uint32_t seed = cl.value("seed").toUInt();
    const int steps = cl.value("steps").toInt();
    stockledger::Run r;
    try {
        loadbench::freshDatabase(s, dir.path());
        db::Db con(QStringLiteral("stock_ledger"), s, dir.path());
        con.ensureOpen();
        r = stockledger::run(con, seed, steps, mix);
    } catch (const db::DbError& e) {
        // A throw skips the assignment from `run`, so `r` is still blank here. Seed and steps are
        // filled in for the report, and the entry in `broken` makes the exit code 1.
        r.seed = seed;
        r.steps = steps;
        r.broken << QStringLiteral("no database: ") + e.message();
    }
    loadbench::say(QStringLiteral("seed %1, steps %2: %3 actions, %4 broken")
                       .arg(seed)
                       .arg(steps)
                       .arg(r.actions)
                       .arg(r.broken.size()));
    QStringList kinds;
    for (auto it = r.done.begin(); it != r.done.end(); ++it)
        kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    loadbench::say(kinds.join(QStringLiteral(", ")));
    for (const QString& b : stockledger::report(r))
        loadbench::say(b);
    return r.broken.isEmpty() ? 0 : 1;
}
