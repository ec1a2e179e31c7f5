// What the load benchmark says about the machine while it runs: the load average, the cores its
// tills are pinned to, and what the server's sessions wait for.
#pragma once
#include <QMap>
#include <QString>

#include <atomic>
#include <thread>

#include "common/db/db.h"

namespace loadbench {

// The 1-minute load average (/proc/loadavg), or -1.
double loadAverage();

// Pins this process (and so every till thread and child it starts) to the
// cores of `list` ("6,7", "4-7"). False, with the reason, when the list is
// no list of cores of this machine or the system refuses.
bool pinToCores(const QString& list, QString* error);

// Samples, ten times a second while it lives, what the server's sessions of
// one database are doing (pg_stat_activity: waiting on a lock, on the
// client, on the WAL, or running), through a connection of its own. Only on
// PostgreSQL; on SQLite it samples nothing.
class WaitSampler {
public:
    WaitSampler(const db::ConnectionSettings& s, const QString& programDir);
    ~WaitSampler();
    // Stops sampling (before summary()).
    void finish();
    // "Lock/tuple 35 %, Client/ClientRead 40 %, running 20 %, ...", largest first.
    QString summary() const;

private:
    void run(db::ConnectionSettings s, QString programDir);
    std::atomic<bool> stop_{false};
    QMap<QString, long long> counts_;
    long long samples_ = 0;
    std::thread thread_;
};

} // namespace loadbench
