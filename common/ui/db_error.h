// The data layer's error box.
#pragma once
#include <QString>

#include <exception>

class QWidget;

namespace ui {
// The data layer's error box: the database's own text, titled with the
// program's name; for a lock another program held through the bounded wait
// (Busy), lockBusyText(). Windows show every DbError through it and stay usable.
// A server that went away (DbError::serverAway) is told once for reads: later
// reads that fail stay silent until a connection has opened again, so that a
// field that reads at each key and a timer's query say it once. A write that
// fails (a save, a void, a restore) is always told.
void showDbError(const std::exception& e, QWidget* parent = nullptr);
// The same for a read a button asked for (统计, 查询, 浏览, 打印 …): it is
// always told, a box before it or not; the reads after it that keys and timers
// make stay silent as after any box of the outage.
void showPressedDbError(const std::exception& e, QWidget* parent = nullptr);
// The text of that box, for a window that shows a database failure among
// messages of its own.
QString dbErrorText(const std::exception& e);
// "另一个程序正在写入数据库，本次操作没有保存，请稍后重试"
QString lockBusyText();
// Makes DataSet::tryOpen show its failures through showDbError, and a write
// that waits for another program's lock show the wait (lock_wait_notice.h).
// Each program (and the test main) calls it once at start.
void installDbErrorReporter();

// Whether e is the database refusing a key that is there already.
bool isDuplicateKey(const std::exception& e);

// For a write that may meet a key that is there: a duplicate key shows the
// window's own text under its title, any other failure the database's
// reason (as above).
void showDbError(const std::exception& e, const QString& duplicateTitle,
                 const QString& duplicateText, QWidget* parent = nullptr);

// A query that a timer repeats: its failure is shown once, and the later
// ones stay silent until a run gets through again (while the server is
// away, one box rather than one per tick).
class DbErrorOnce {
public:
    void failed(const std::exception& e, QWidget* parent = nullptr);
    void succeeded() { shown_ = false; }
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};
} // namespace ui
