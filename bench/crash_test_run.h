// The crash test's loop: a child process saving bills and documents, killed at random moments,
// and the invariants checked after each kill.
#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "common/db/db.h"

namespace loadbench {

struct CrashRun {
    int kills = 0;
    int violations = 0;    // broken invariants found, over all kills
    int childFailures = 0; // children that never got ready
    QStringList texts;     // the first violations and failures
};

// Runs `kills` rounds: `program` is started with "--child" and the
// connection's options, and once it says "ready" (its first step done) it is given a random
// 0 .. maxDelayMs milliseconds of work before SIGKILL; then the invariants
// (loadbench::violations) are checked on `check`, a connection of the
// caller's. progress (may be empty) hears of every round.
CrashRun crashLoop(const QString& program, const db::ConnectionSettings& settings,
                   const QString& programDir, db::Db& check, int kills, int maxDelayMs,
                   std::uint32_t seed,
                   const std::function<void(int, const QStringList&)>& progress = {});

// The child's side: saves bills (with more stock documents than the load
// benchmark) on its own connection until it is killed. Returns only when
// the connection cannot be opened.
int crashChild(const db::ConnectionSettings& settings, const QString& programDir,
               std::uint32_t seed);

} // namespace loadbench
