// Another program's write held open against the test database, and what the windows showed while
// a write of theirs waited for it.
#pragma once
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QStatusBar>
#include <QString>

#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "common/db/db.h"
#include "common/db/lock_wait.h"
#include "common/ui/lock_wait_notice.h"
#include "support/core/test_env.h"

namespace testing_support {

// The programs' own lock-wait notice, watched: what the windows showed once
// the wait had begun, and once it was over. Gives the notice back when it goes.
struct WatchedNotice : db::LockWaitListener {
    struct Seen {
        bool waitCursor = false;
        QString status;
    };
    QList<Seen> started, ended;
    QStatusBar* bar = nullptr;
    explicit WatchedNotice(QStatusBar* b) : bar(b) { db::setLockWaitListener(this); }
    ~WatchedNotice() override { ui::installLockWaitNotice(); }
    Seen now() const {
        const QCursor* c = QGuiApplication::overrideCursor();
        return {c && c->shape() == Qt::WaitCursor, bar ? bar->currentMessage() : QString()};
    }
    void lockWaitStarted() override {
        ui::lockWaitNotice().lockWaitStarted();
        started << now();
    }
    void lockWaitEnded() override {
        ui::lockWaitNotice().lockWaitEnded();
        ended << now();
    }
};

// Another program's write: on a thread of its own (a transaction of this
// thread would keep the windows' boxes from showing), its own connection to
// the database of the program folder dir begins a write transaction, runs
// hold in it and keeps it open until release(). On SQLite the write
// transaction holds the database's write lock from its start.
class OtherProgramsWrite {
public:
    OtherProgramsWrite(const QString& dir, std::function<void(db::Db&)> hold) {
        std::promise<void> holding;
        auto held = holding.get_future();
        thread_ =
            std::thread([this, dir, hold = std::move(hold), p = std::move(holding)]() mutable {
                db::Db d("otherprogram", testSettings(dir), dir);
                try {
                    if (d.open()) {
                        d.begin();
                        if (hold)
                            hold(d);
                    }
                } catch (const db::DbError& e) {
                    ADD_FAILURE() << "the other program's write: " << e.message().toStdString();
                }
                p.set_value();
                release_.get_future().wait();
                if (d.inTransaction())
                    d.rollback();
            });
        held.wait();
    }
    ~OtherProgramsWrite() { release(); }
    void release() {
        if (!thread_.joinable())
            return;
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> release_;
    std::thread thread_;
};

} // namespace testing_support
