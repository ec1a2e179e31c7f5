// The crash test's loop: a child process saving bills and documents, killed at random moments,
// and the invariants checked after each kill.
#include "bench/crash_test_run.h"

#include <QProcess>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "bench/load_bench_till.h"

namespace loadbench {

namespace {
constexpr int kReadyTimeoutMs = 20000;
constexpr int kTexts = 20;
} // namespace

CrashRun crashLoop(const QString& program, const db::ConnectionSettings& settings,
                   const QString& programDir, db::Db& check, int kills, int maxDelayMs,
                   std::uint32_t seed,
                   const std::function<void(int, const QStringList&)>& progress) {
    CrashRun run;
    std::mt19937 rng(seed);
    const QStringList args = QStringList{"--child", "--seed"}
                             << QString::number(seed) << connectionArguments(settings, programDir);
    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList a = args;
        a[2] = QString::number(seed + std::uint32_t(k));
        child.start(program, a);
        bool ready = child.waitForStarted(kReadyTimeoutMs);
        QByteArray said;
        while (ready && !said.contains("ready")) {
            ready = child.waitForReadyRead(kReadyTimeoutMs);
            said += child.readAllStandardOutput();
        }
        if (!ready) {
            ++run.childFailures;
            if (run.texts.size() < kTexts)
                run.texts << QStringLiteral("round %1: the child did not start: %2")
                                 .arg(k)
                                 .arg(QString::fromLocal8Bit(said + child.readAllStandardError()));
            child.kill();
            child.waitForFinished();
            continue;
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, maxDelayMs)(rng)));
        child.kill(); // SIGKILL: no handler, no clean-up
        child.waitForFinished();
        ++run.kills;
        QStringList found;
        try {
            check.ensureOpen();
            found = violations(check);
        } catch (const db::DbError& e) {
            found << QStringLiteral("check failed: ") + e.message();
        }
        run.violations += int(found.size());
        for (const QString& f : found)
            if (run.texts.size() < kTexts)
                run.texts << QStringLiteral("kill %1: %2").arg(run.kills).arg(f);
        if (progress)
            progress(run.kills, found);
    }
    return run;
}

int crashChild(const db::ConnectionSettings& settings, const QString& programDir,
               std::uint32_t seed) {
    db::Db conn(QStringLiteral("crash_child"), settings, programDir);
    if (!conn.open()) {
        std::fprintf(stderr, "%s\n", conn.lastOpenError().toLocal8Bit().constData());
        return 1;
    }
    // Ready once a first step is through: on a busy server the connection's
    // first statements take long enough that a kill soon after the start
    // would never meet a save.
    Till till(conn, 0, seed);
    till.step(0.3);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        till.step(0.3);
}

} // namespace loadbench
