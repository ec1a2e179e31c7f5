// Workstations at the same moment: threads that each open their own
// connection to the test database and start their work together.
#pragma once
#include <QString>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/db/db.h"
#include "support/core/test_env.h"

namespace testing_support {

// Runs work(connection, i) for i = 0 .. count-1, each on a thread of its own
// with its own connection to the database of the program folder dir; all
// start once every connection is open. Returns what went wrong on each
// thread (empty text: nothing). GoogleTest assertions are thread-safe, but a
// thrown DbError is caught here and reported.
inline std::vector<std::string> runOnConnections(int count, const QString& dir,
                                                 const std::function<void(db::Db&, int)>& work) {
    const db::ConnectionSettings settings = testSettings(dir);
    std::atomic<int> ready{0};
    std::vector<std::string> errors(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            try {
                db::Db conn(QStringLiteral("workstation%1").arg(i), settings, dir);
                const bool opened = conn.open();
                ++ready;
                if (!opened) {
                    errors[i] = conn.lastOpenError().toStdString();
                    return;
                }
                while (ready.load() < count)
                    std::this_thread::yield();
                work(conn, i);
            } catch (const db::DbError& e) {
                errors[i] = e.message().toStdString();
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();
    return errors;
}

// A workstation that keeps working beside the test: work(connection, i) for i = 0, 1, ... on a
// thread and a connection of its own (to the database of the program folder dir), round after
// round, until stop(). rounds() is how many rounds have returned; a round's error stops the
// loop and stop() returns it (empty text: none).
class BackgroundWorkstation {
public:
    BackgroundWorkstation(const QString& dir, std::function<void(db::Db&, int)> work)
        : thread_([this, settings = testSettings(dir), dir, work = std::move(work)] {
              try {
                  db::Db conn(QStringLiteral("background"), settings, dir);
                  if (!conn.open()) {
                      fail(conn.lastOpenError().toStdString());
                      return;
                  }
                  for (int i = 0; !stop_; ++i) {
                      work(conn, i);
                      ++rounds_;
                  }
              } catch (const db::DbError& e) {
                  fail(e.message().toStdString());
              } catch (const std::exception& e) {
                  fail(e.what());
              }
          }) {}
    BackgroundWorkstation(const BackgroundWorkstation&) = delete;
    BackgroundWorkstation& operator=(const BackgroundWorkstation&) = delete;
    ~BackgroundWorkstation() { stop(); }

    int rounds() const { return rounds_.load(); }
    // Waits until n rounds have returned, the loop has failed or timeoutMs have passed.
    void waitForRounds(int n, int timeoutMs = 10000) const {
        QElapsedTimer waited;
        waited.start();
        while (rounds_.load() < n && !failed_ && waited.elapsed() < timeoutMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        std::lock_guard<std::mutex> hold(mutex_);
        return error_;
    }

private:
    void fail(const std::string& e) {
        std::lock_guard<std::mutex> hold(mutex_);
        error_ = e;
        failed_ = true;
    }
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> rounds_{0};
    std::mutex mutex_;
    std::string error_;
    std::thread thread_; // last: started once every member above is made
};

// On PostgreSQL: waits, through watcher, until some session of the test
// database waits for a lock (another workstation's work stands behind a row
// held here) or done turns true, at most timeoutMs.
inline void waitForALockWait(db::Db& watcher, const std::atomic<bool>& done,
                             int timeoutMs = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < timeoutMs &&
           watcher.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                          "current_database() AND wait_event_type = 'Lock'")
                   .toInt() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace testing_support
