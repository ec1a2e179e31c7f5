// ledger_bench: the ledger's seeded random sequence of money actions on a fresh database, then
// every figure checked; a failure names the seed and the step count.
//
//   ledger_bench [--engine sqlite|postgresql] [--db FILE] [--pg HOST:PORT] [--pgdb NAME]
//                [--pguser USER] [--seed N] [--steps S]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/ledger.h"
#include "bench/load_bench_till.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    db::ConnectionSettings s;
    if (!loadbench::readCommandLine(app, cl,
                                    {{"seed", "random seed", "n", "20261215"},
                                     {"steps", "actions in the sequence", "s", "2000"}},
                                    &s))
        return 2;
    QTemporaryDir dir;
    const std::uint32_t seed = cl.value("seed").toUInt();
    const int steps = cl.value("steps").toInt();
    ledger::Run r;
    try {
        loadbench::freshDatabase(s, dir.path());
        db::Db con(QStringLiteral("ledger"), s, dir.path());
        con.ensureOpen();
        r = ledger::run(con, seed, steps);
    } catch (const db::DbError& e) {
        r.seed = seed;
        r.steps = steps;
        r.broken << QStringLiteral("no database: ") + e.message();
    }
    loadbench::say(
        QStringLiteral(
            "seed %1, steps %2: %3 actions over %4 days, %5 typed received "
            "totals (%6 that took a line's whole due), %7 cards sold with a "
            "deposit, %8 refunds of them, %9 bills whose every cash line was voided, %10 broken")
            .arg(seed)
            .arg(steps)
            .arg(r.actions)
            .arg(r.days)
            .arg(r.typed)
            .arg(r.exhausted)
            .arg(r.cardDeposits)
            .arg(r.depositRefunds)
            .arg(r.billsVoided)
            .arg(r.broken.size()));
    for (const QString& b : ledger::report(r))
        loadbench::say(b);
    return r.broken.isEmpty() ? 0 : 1;
}
