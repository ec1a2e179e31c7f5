// What the load benchmark says about the machine while it runs: the load average, the cores its
// tills are pinned to, and what the server's sessions wait for.
#include "bench/load_bench_machine.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>

#include <sched.h>
#include <unistd.h>

namespace loadbench {

// Takes the first of the space-separated figures, so "0.52 0.48 0.45 1/300 4242" gives 0.52. A
// file that cannot be opened and a figure that is no number both end as -1.
double loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const double v = QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok ? v : -1;
}

bool pinToCores(const QString& list, QString* error) {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    cpu_set_t set;
    CPU_ZERO(&set);
    int chosen = 0;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool okA = false, okB = false;
        const int a = part.section(QLatin1Char('-'), 0, 0).toInt(&okA);
        // A part without a dash is a range of one core: "6" gives a = b = 6, and okB takes over
        // okA's result. "4-7" gives 4 and 7.
        const int b = part.contains(QLatin1Char('-'))
                          ? part.section(QLatin1Char('-'), 1, 1).toInt(&okB)
                          : (okB = okA, a);
        if (!okA || !okB || a < 0 || b < a || b >= cores) {
            *error = QStringLiteral("no cores of this machine: ") + part;
            return false;
        }
        for (int c = a; c <= b; ++c) {
            CPU_SET(c, &set);
            ++chosen;
        }
    }
    if (chosen == 0) {
        *error = QStringLiteral("no cores given");
        return false;
    }
    // Pid 0 means the calling thread. Threads and child processes started later inherit its mask,
    // those already running do not, so the call belongs before the first till.
    if (sched_setaffinity(0, sizeof set, &set) != 0) {
        *error = QStringLiteral("sched_setaffinity refused");
        return false;
    }
    return true;
}

WaitSampler::WaitSampler(const db::ConnectionSettings& s, const QString& programDir) {
    if (s.engine == db::Engine::PostgreSQL)
        thread_ = std::thread([this, s, programDir] { run(s, programDir); });
}

WaitSampler::~WaitSampler() {
    finish();
}

// The join is what lets summary() read counts_ and samples_ without a lock: the sampling thread
// alone writes them until it has ended. A second call, as from the destructor, finds nothing to
// join.
void WaitSampler::finish() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void WaitSampler::run(db::ConnectionSettings s, QString programDir) {
    // A DbError must not leave the thread function, as that would end the whole program.
    try {
        db::Db conn(QStringLiteral("load_waits"), s, programDir);
        conn.ensureOpen();
        const QString sql = QStringLiteral(
            "SELECT CASE WHEN wait_event IS NULL THEN 'running' ELSE wait_event_type || '/' || "
            "wait_event END AS w, COUNT(*) AS n FROM pg_stat_activity WHERE datname = "
            "current_database() AND pid <> pg_backend_pid() AND state <> 'idle' GROUP BY 1");
        while (!stop_) {
            for (const QVariantMap& r : conn.select(sql)) {
                // Each session seen adds one, so the percentages are shares of sessions seen, not
                // of time.
                counts_[r.value("w").toString()] += r.value("n").toLongLong();
                samples_ += r.value("n").toLongLong();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } catch (const db::DbError&) {
        // The summary says what was sampled until then.
    }
}

QString WaitSampler::summary() const {
    if (samples_ == 0)
        return {};
    QList<std::pair<long long, QString>> order;
    for (auto it = counts_.begin(); it != counts_.end(); ++it)
        order.append({it.value(), it.key()});
    // Pairs compare by count first and then by name, so equal counts still come in a fixed order.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a > b; });
    QStringList parts;
    for (const auto& [n, w] : order)
        parts << QStringLiteral("%1 %2 %").arg(w).arg(100.0 * double(n) / double(samples_), 0, 'f',
                                                      1);
    return parts.join(QStringLiteral(", "));
}

} // namespace loadbench
