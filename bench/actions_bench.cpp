// The main actions on a generated database, each beside the bare SQL it
// needs: prints the median of each, the ratio action / bare SQL and the rows
// they got. Generates the database first when it holds no generated data.
//
//   actions_bench [--engine sqlite|postgresql] [--db FILE] [--pg HOST:PORT]
//                 [--pgdb NAME] [--pguser USER] [--scale F] [--seed N]
//                 [--generate] [--min-time SECONDS] [--filter TEXT]
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "bench/actions.h"
#include "common/platform/program_dir.h"
#include "common/ui/messages.h"
#include "db/setup.h"
#include "sample/generator.h"

namespace {

// Takes the list by value, so sorting leaves the caller's order alone. An even count averages the
// middle pair: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
double median(QList<double> v) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void out(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs f once, in milliseconds.
template <class F> double timed(F&& f, int* rows) {
    QElapsedTimer t;
    t.start();
    *rows = f();
    return t.nsecsElapsed() / 1e6;
}

// A new database has no tbl_member yet, so the count throws; that reads as no data, just like an
// empty table, and main then creates the schema.
bool hasData(db::Db& db) {
    try {
        return db.scalar("SELECT COUNT(*) FROM tbl_member").toLongLong() > 0;
    } catch (const db::DbError&) {
        return false;
    }
}

// A new empty server database of that name.
void recreateServerDatabase(const db::ConnectionSettings& s) {
    // PostgreSQL can't drop the database a connection is using, so the work goes through the
    // postgres database with otherwise equal settings. The name is joined into the SQL, as these
    // statements take no bound values; main checks its characters first. template0 accepts an
    // encoding that differs from the server's default.
    db::ConnectionSettings admin = s;
    admin.database = "postgres";
    db::Db a("bench_admin", admin, QString());
    a.ensureOpen();
    a.exec("DROP DATABASE IF EXISTS " + s.database);
    a.exec("CREATE DATABASE " + s.database + " ENCODING 'UTF8' TEMPLATE template0");
    a.close();
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. Offscreen
    // lets the windows open without a display; a value already set wins.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOptions({{"engine", "sqlite or postgresql", "engine", "sqlite"},
                   {"db", "SQLite file", "file", "salondb-bench.sqlite3"},
                   {"pg", "PostgreSQL server", "host:port", "127.0.0.1:5432"},
                   {"pgdb", "PostgreSQL database", "name", "salondb_bench"},
                   {"pguser", "PostgreSQL user", "user", "postgres"},
                   {"scale", "share of the full ten years' data", "factor", "1"},
                   {"seed", "generator seed", "n", "20261215"},
                   {"generate", "generate the data again"},
                   {"min-time", "seconds each side of a case runs at least", "s", "1"},
                   {"filter", "only cases whose name holds this text", "text"}});
    cl.process(app);
    // An identifier from the command line: letters, digits and _ only.
    const QString pgdb = cl.value("pgdb");
    if (!QRegularExpression("^[A-Za-z_][A-Za-z0-9_]*$").match(pgdb).hasMatch()) {
        out("bad --pgdb name");
        return 2;
    }

    db::ConnectionSettings s;
    if (cl.value("engine").compare("postgresql", Qt::CaseInsensitive) == 0) {
        s.engine = db::Engine::PostgreSQL;
        s.dataSource = cl.value("pg");
        s.user = cl.value("pguser");
        s.database = pgdb;
    } else {
        s.engine = db::Engine::SQLite;
        s.dataSource = QFileInfo(cl.value("db")).absoluteFilePath();
    }
    // Declared before db, so it is destroyed after it: the directory and its files last until the
    // database object is gone.
    QTemporaryDir dir;
    ui::RecordingMessages messages;
    ui::Messages::setService(&messages);

    const bool regenerate = cl.isSet("generate");
    if (regenerate) {
        // Has to happen before db opens. The -wal and -shm files belong to the old SQLite file;
        // left behind, they would not match the new one.
        if (s.engine == db::Engine::SQLite) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(s.dataSource + suffix);
        } else {
            recreateServerDatabase(s);
        }
    }
    db::Db db("bench", s, dir.path());
    try {
        db.openCreating();
        db.ensureOpen();
        // Data already there is kept, so --seed and --scale take effect only on an empty database
        // or together with --generate.
        if (!hasData(db)) {
            salondb::applySchema(db);
            salondb::seed(db);
            db.forgetTableInfo();
            sample::Options o;
            o.seed = cl.value("seed").toULongLong();
            o.size = sample::Size::scaled(cl.value("scale").toDouble());
            o.progress = [](const QString& stage) { out("  generating: " + stage); };
            const sample::Report r = sample::generate(db, o);
            out(QString("generated in %1 s (scale %2, seed %3)")
                    .arg(r.seconds, 0, 'f', 1)
                    .arg(cl.value("scale"), cl.value("seed")));
            for (auto it = r.rows.begin(); it != r.rows.end(); ++it)
                out(QString("  %1 %2").arg(it.key(), -20).arg(it.value()));
            if (!r.skipped.isEmpty())
                out("  not in the schema yet: " + r.skipped.join(", "));
        }
    } catch (const db::DbError& e) {
        out("database: " + e.message() + "\n" + e.sql());
        return 1;
    }

    {
        // The block ends the life of ini, which flushes and closes the file before the cases can
        // read it.
        QFile ini(dir.filePath("databaseconnection.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(bench::iniFor(s).toUtf8());
    }
    platform::setProgramDir(dir.path());
    const bench::Probe probe = bench::findProbe(db);
    const double minTime = cl.value("min-time").toDouble() * 1000;

    out(QString("engine %1, %2, %3 cores, %4")
            .arg(s.engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL",
                 QSysInfo::prettyProductName())
            .arg(QThread::idealThreadCount())
            .arg(QSysInfo::currentCpuArchitecture()));
    out(QString("%1 %2 %3 %4 %5 %6")
            .arg("case", -44)
            .arg("median ms", 10)
            .arg("bare ms", 10)
            .arg("ratio", 7)
            .arg("rows", 7)
            .arg("runs", 5));
    int failures = 0;
    for (const bench::Action& a : bench::actions(db, probe, dir.path())) {
        if (cl.isSet("filter") && !a.name.contains(cl.value("filter")))
            continue;
        QList<double> act, bare;
        int rows = 0, bareRows = 0;
        try {
            if (a.setup)
                a.setup();
            // One warm-up of each, then both in turn until each has run
            // min-time (5 to 200 runs).
            timed(a.run, &rows);
            // Called outside timed, so the clean-up does not count in the action's time.
            if (a.after)
                a.after();
            timed(a.bare, &bareRows);
            double spentA = 0, spentB = 0;
            // Stops at 200 turns, or from 5 on once both sums reach minTime. With 1000 ms, sides
            // of 400 and 300 ms pass it after 4 turns but still run 5; sides of 50 and 2 ms go on
            // to 200, as the bare sum is only 400 ms by then.
            while (act.size() < 200 && (act.size() < 5 || spentA < minTime || spentB < minTime)) {
                const double ta = timed(a.run, &rows);
                if (a.after)
                    a.after();
                const double tb = timed(a.bare, &bareRows);
                act.append(ta);
                bare.append(tb);
                spentA += ta;
                spentB += tb;
            }
            if (a.teardown)
                a.teardown();
        } catch (const db::DbError& e) {
            // A failed case prints its error in place of a result row; the others still run, and
            // the exit code becomes 1.
            out(a.name + ": " + e.message());
            ++failures;
            continue;
        }
        const double ma = median(act), mb = median(bare);
        // The widths repeat those of the heading above and must change with them. A bare median of
        // 0 prints the ratio as 0 instead of dividing by it; 6 ms over 1.5 ms prints 4.00.
        out(QString("%1 %2 %3 %4 %5 %6")
                .arg(a.name, -44)
                .arg(ma, 10, 'f', 3)
                .arg(mb, 10, 'f', 3)
                .arg(mb > 0 ? ma / mb : 0, 7, 'f', 2)
                .arg(rows, 7)
                .arg(act.size(), 5));
    }
    if (!messages.shown.isEmpty())
        out("messages shown: " + messages.texts().join(" | "));
    // messages is local to main, so the service must not keep pointing to it.
    ui::Messages::setService(nullptr);
    return failures ? 1 : 0;
}
