// load_bench: N simulated tills on one database, each saving bills through the rule functions for
// a fixed time; prints saves per second, save times, retries and failures, then checks the
// invariants.
//
//   load_bench [--engine sqlite|postgresql] [--db FILE] [--pg HOST:PORT] [--pgdb NAME]
//              [--pguser USER] [--tills 1,10,50,100] [--processes P] [--seconds S] [--seed N]
//              [--warmup S] [--pin CORES] [--waits]
//
// Each N runs on a database made anew. With --processes P the tills are
// split over P processes of this program (several programs on one PC, as
// SQLite is used); otherwise they are threads of this one. --pin keeps the
// tills on the given cores ("6,7", "4-7"), so that with a server kept on the
// others a client starved of CPU is told apart from a server that contends;
// --waits samples what the server's sessions wait for while the tills run.
// --warmup lets each till work that long before its measured run.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "bench/load_bench_machine.h"
#include "bench/load_bench_till.h"

#include <optional>

namespace {

// A child's totals as lines of text, read back by the parent.
void printTotals(const loadbench::Totals& t, const loadbench::Retries& r) {
    // The order of these eleven figures is the format readTotals() expects: with the leading word
    // they make the twelve fields it checks for. A counter added here has to be added there too,
    // with the new field count.
    loadbench::say(QStringLiteral("TOTALS %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                       .arg(t.saves)
                       .arg(t.cardSaves)
                       .arg(t.cashSaves)
                       .arg(t.refusals)
                       .arg(t.recharges)
                       .arg(t.voids)
                       .arg(t.documents)
                       .arg(t.failures)
                       .arg(r.busy)
                       .arg(r.deadlock)
                       .arg(r.serialization));
    // The raw times are sent, not percentiles, because the percentiles of several children cannot
    // be merged into one for the whole run.
    const std::pair<const char*, const std::vector<long long>*> lists[] = {
        {"MICROS", &t.saveMicros}, {"NUMBERS", &t.numberMicros}, {"LINES", &t.lineMicros}};
    for (const auto& [name, list] : lists) {
        QString line = QString::fromLatin1(name);
        for (long long us : *list)
            line += QLatin1Char(' ') + QString::number(us);
        loadbench::say(line);
    }
    // The parent splits the output at line ends, so a line break inside a message would cut it and
    // leave a rest that matches no known word.
    for (const QString& f : t.failureTexts)
        loadbench::say(QStringLiteral("FAIL ") +
                       QString(f).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Adds one child's output to what is already in t and r, so it can be called for one child after
// another. Lines that start with no known word are passed over.
void readTotals(const QString& text, loadbench::Totals* t, loadbench::Retries* r) {
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.value(0) == QLatin1String("TOTALS") && f.size() == 12) {
            loadbench::Totals c;
            c.saves = f[1].toLongLong();
            c.cardSaves = f[2].toLongLong();
            c.cashSaves = f[3].toLongLong();
            c.refusals = f[4].toLongLong();
            c.recharges = f[5].toLongLong();
            c.voids = f[6].toLongLong();
            c.documents = f[7].toLongLong();
            c.failures = f[8].toLongLong();
            // Only the counters of c are filled; the times arrive on lines of their own and go
            // straight into t's lists.
            t->add(c);
            r->busy += f[9].toLongLong();
            r->deadlock += f[10].toLongLong();
            r->serialization += f[11].toLongLong();
        } else if (f.value(0) == QLatin1String("MICROS") ||
                   f.value(0) == QLatin1String("NUMBERS") || f.value(0) == QLatin1String("LINES")) {
            std::vector<long long>& list = f[0] == QLatin1String("MICROS")    ? t->saveMicros
                                           : f[0] == QLatin1String("NUMBERS") ? t->numberMicros
                                                                              : t->lineMicros;
            // Starts at 1 to skip the name. A list without times is a bare name and adds nothing.
            for (int i = 1; i < f.size(); ++i)
                list.push_back(f[i].toLongLong());
        } else if (f.value(0) == QLatin1String("FAIL")) {
            // Cuts off "FAIL " with its space, five characters, and keeps the spacing of the
            // message.
            t->failureTexts << line.mid(5);
        }
    }
}

} // namespace

// Exits with 0 when each run had no failure and broke no invariant, 1 when one did or the database
// gave an error, and 2 for a command line or core list that cannot be used.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    db::ConnectionSettings s;
    if (!loadbench::readCommandLine(
            app, cl,
            {{"tills", "numbers of tills, one run each", "n,n,...", "1,10,50,100"},
             {"pin", "cores the tills run on", "list"},
             {"waits", "sample what the server's sessions wait for"},
             {"processes", "processes the tills are split over", "p", "1"},
             {"seconds", "length of each run", "s", "10"},
             {"warmup", "seconds each till works, uncounted, before its run", "s", "0"},
             {"seed", "random seed", "n", "20261215"},
             {"child", "run tills of a parent's run (internal)"}},
            &s))
        return 2;
    QTemporaryDir dir;
    const double seconds = cl.value("seconds").toDouble();
    const double warmup = cl.value("warmup").toDouble();
    const std::uint32_t seed = cl.value("seed").toUInt();
    // Comes before the split into parent and child because the counters belong to a process, and
    // each child has to count its own.
    loadbench::countRetries();

    // A child works on the database its parent has just made, so it must not make one itself. Its
    // standard output is read by readTotals(), and failed actions travel there as figures while
    // the exit code stays 0.
    if (cl.isSet("child")) {
        const loadbench::Totals t =
            loadbench::runTills(s, dir.path(), cl.value("tills").toInt(), seconds, seed, warmup);
        printTotals(t, loadbench::retries());
        return 0;
    }

    // A value of 0, a negative one or a text that is no number all become one process.
    const int processes = std::max(1, cl.value("processes").toInt());
    if (cl.isSet("pin")) {
        QString why;
        // Done before a till thread or child exists, so that they inherit the cores; the children
        // are not given --pin themselves.
        if (!loadbench::pinToCores(cl.value("pin"), &why)) {
            loadbench::say(why);
            return 2;
        }
        loadbench::say(QStringLiteral("tills pinned to cores ") + cl.value("pin"));
    }
    bool clean = true;
    loadbench::say(QStringLiteral("engine %1, %2 s per run after %3 s of warm-up, %4 process(es)")
                       .arg(s.engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL")
                       .arg(seconds)
                       .arg(warmup)
                       .arg(processes));
    loadbench::say(
        QStringLiteral("| tills | saves/s | median ms | p99 ms | number p99 | line p99 | busy | "
                       "deadlock | serialization | failures | refused | recharges | voids | "
                       "documents | invariants | load |"));
    loadbench::say(QStringLiteral(
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|"));
    for (const QString& nText : cl.value("tills").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Text that is no number converts to 0 and is skipped like a count of 0.
        const int n = nText.toInt();
        if (n <= 0)
            continue;
        loadbench::Totals t;
        loadbench::Retries r;
        double loadBefore = 0;
        // Declared outside the try block so that it is still there for the summary below, and
        // inside the loop so that its connection is gone before the next run drops the database.
        std::optional<loadbench::WaitSampler> waits;
        try {
            loadbench::freshDatabase(s, dir.path());
            loadBefore = loadbench::loadAverage();
            if (cl.isSet("waits"))
                waits.emplace(s, dir.path());
            if (processes == 1) {
                // The counters run on through all the runs of this process, so a run's share is
                // the difference: 12 busy before and 20 after make 8.
                const loadbench::Retries before = loadbench::retries();
                t = loadbench::runTills(s, dir.path(), n, seconds, seed, warmup);
                const loadbench::Retries after = loadbench::retries();
                r = {after.busy - before.busy, after.deadlock - before.deadlock,
                     after.serialization - before.serialization};
            } else {
                std::vector<std::unique_ptr<QProcess>> children;
                for (int p = 0; p < processes; ++p) {
                    // The first n % processes children take one till more: 10 tills over 4
                    // processes become 3, 3, 2 and 2. With 3 tills over 8 processes, five shares
                    // are 0 and start no child.
                    const int share = n / processes + (p < n % processes ? 1 : 0);
                    if (share == 0)
                        continue;
                    auto c = std::make_unique<QProcess>();
                    // Till indexes begin at 0 again in each child, so the seed is moved by 1000
                    // per process; otherwise the first tills of all children would draw the same
                    // sequence.
                    c->start(QCoreApplication::applicationFilePath(),
                             QStringList{"--child", "--tills", QString::number(share), "--seconds",
                                         QString::number(seconds), "--warmup",
                                         QString::number(warmup), "--seed",
                                         QString::number(seed + 1000u * std::uint32_t(p))}
                                 << loadbench::connectionArguments(s, dir.path()));
                    children.push_back(std::move(c));
                }
                for (auto& c : children) {
                    c->waitForFinished(int((warmup + seconds) * 1000) + 120000);
                    readTotals(QString::fromLocal8Bit(c->readAllStandardOutput()), &t, &r);
                    const QByteArray err = c->readAllStandardError();
                    if (c->exitCode() != 0 || c->exitStatus() != QProcess::NormalExit) {
                        ++t.failures;
                        t.failureTexts << QStringLiteral("a child ended badly: ") +
                                              QString::fromLocal8Bit(err);
                    }
                }
            }
        } catch (const db::DbError& e) {
            loadbench::say(QStringLiteral("database: ") + e.message());
            return 1;
        }
        // Read before the invariants are checked, so that the work of the check does not enter the
        // figure.
        const double loadAfter = loadbench::loadAverage();
        QString waited;
        if (waits) {
            waits->finish();
            waited = waits->summary();
        }
        QStringList broken;
        try {
            // Runs after the tills have ended, on a connection of its own. A check that cannot be
            // completed counts as a broken invariant.
            db::Db check(QStringLiteral("load_check"), s, dir.path());
            check.ensureOpen();
            broken = loadbench::violations(check);
        } catch (const db::DbError& e) {
            broken << QStringLiteral("check failed: ") + e.message();
        }
        // The row is put together from two templates, each filled before they are joined, so the
        // second starts again at %1. With 1234 saves in 10 seconds the second cell is 123.4.
        loadbench::say(
            QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | ")
                .arg(n)
                .arg(t.saves / seconds, 0, 'f', 1)
                .arg(loadbench::percentileMs(t.saveMicros, 50), 0, 'f', 2)
                .arg(loadbench::percentileMs(t.saveMicros, 99), 0, 'f', 2)
                .arg(loadbench::percentileMs(t.numberMicros, 99), 0, 'f', 2)
                .arg(loadbench::percentileMs(t.lineMicros, 99), 0, 'f', 2) +
            QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
                .arg(r.busy)
                .arg(r.deadlock)
                .arg(r.serialization)
                .arg(t.failures)
                .arg(t.refusals)
                .arg(t.recharges)
                .arg(t.voids)
                .arg(t.documents)
                .arg(broken.isEmpty() ? QStringLiteral("hold")
                                      : QStringLiteral("%1 broken").arg(broken.size()))
                .arg(QStringLiteral("%1–%2").arg(loadBefore, 0, 'f', 1).arg(loadAfter, 0, 'f', 1)));
        if (!waited.isEmpty())
            loadbench::say(QStringLiteral("  server sessions: ") + waited);
        for (const QString& f : t.failureTexts)
            loadbench::say(QStringLiteral("  failure: ") + f);
        // Prints the first 20 only; the table cell above carries the full count.
        for (const QString& b : broken.mid(0, 20))
            loadbench::say(QStringLiteral("  broken: ") + b);
        // One bad run settles the exit code while the later ones still run. Refusals and retries
        // do not count against a run.
        clean = clean && t.failures == 0 && broken.isEmpty();
    }
    return clean ? 0 : 1;
}
