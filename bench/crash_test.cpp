// crash_test: a child process saves bills and stock documents in a loop; this program kills it
// with SIGKILL at random moments and checks the invariants after each kill.
//
//   crash_test [--engine sqlite|postgresql] [--db FILE] [--pg HOST:PORT] [--pgdb NAME]
//              [--pguser USER] [--kills K] [--max-delay MS] [--seed N] [--keep]
//
// The database is made anew unless --keep is given.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

#include "bench/crash_test_run.h"
#include "bench/load_bench_till.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    db::ConnectionSettings s;
    if (!loadbench::readCommandLine(app, cl,
                                    {{"kills", "rounds of start and kill", "k", "500"},
                                     {"max-delay", "longest work before a kill", "ms", "200"},
                                     {"seed", "random seed", "n", "20261215"},
                                     {"keep", "use the database as it is"},
                                     {"child", "the process that is killed (internal)"}},
                                    &s))
        return 2;
    const std::uint32_t seed = cl.value("seed").toUInt();
    // The child is killed and cleans nothing up: it makes no folder of its
    // own (its SQLite path is absolute).
    if (cl.isSet("child"))
        return loadbench::crashChild(s, QDir::tempPath(), seed);
    QTemporaryDir dir;

    try {
        if (!cl.isSet("keep"))
            loadbench::freshDatabase(s, dir.path());
        db::Db check(QStringLiteral("crash_check"), s, dir.path());
        check.ensureOpen();
        const loadbench::CrashRun r = loadbench::crashLoop(
            QCoreApplication::applicationFilePath(), s, dir.path(), check,
            cl.value("kills").toInt(), cl.value("max-delay").toInt(), seed,
            [](int kills, const QStringList& found) {
                if (!found.isEmpty() || kills % 50 == 0)
                    loadbench::say(QStringLiteral("  %1 kills, %2 violations this round")
                                       .arg(kills)
                                       .arg(found.size()));
            });
        const long long bills =
            check.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_salevou")).toLongLong();
        const long long docs =
            check.scalar(QStringLiteral("SELECT COUNT(*) FROM new_damage")).toLongLong();
        loadbench::say(
            QStringLiteral(
                "engine %1: kills %2, violations %3, children not started %4; %5 bills and "
                "%6 damage reports saved in all")
                .arg(s.engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL")
                .arg(r.kills)
                .arg(r.violations)
                .arg(r.childFailures)
                .arg(bills)
                .arg(docs));
        for (const QString& t : r.texts)
            loadbench::say(QStringLiteral("  ") + t);
        return r.violations == 0 && r.childFailures == 0 ? 0 : 1;
    } catch (const db::DbError& e) {
        loadbench::say(QStringLiteral("database: ") + e.message());
        return 1;
    }
}
