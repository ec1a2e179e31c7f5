// A report window's read of one moment, its failure shown once the read has ended; the result a
// report shows, kept past a run that could not read and marked as the run's before.
#pragma once
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QWidget;

namespace db {
class Db;
}

namespace ui {

// Runs read() inside one report read of db (db::ReportRead): every statement it runs reads the
// database as it stood at one moment. A failure it throws ends the read, and is shown through
// showDbError once the read has ended (no box shows while it is open); false then.
bool readAtOneMoment(db::Db& db, const std::function<void()>& read, QWidget* parent);

// The result a report window shows (its rows, figures or chart) as the last run that read it
// whole left it. Each run is one the user asked for by a button: a run that cannot read is told
// at once, whatever box came before it (showPressedDbError), and leaves the result on the screen
// as it was, with a line under it that says whose it is: the dates it was read for, the window's
// date fields as they stood then. While it stands so, 打印 for other choices than that run's is
// refused with a word, so that the rows never go out on paper as another period's.
class ReportResult : public QObject {
public:
    explicit ReportResult(QWidget* window);
    // The line the window lays out beside its result: hidden while the result shown is the
    // last run's.
    QLabel* note() const { return note_; }
    // Runs read() as the window's run; true when it read its whole result, which then is the
    // one shown (the line goes). On a failure, false with the box shown.
    bool run(const std::function<void()>& read);
    // The same, read() inside one report read of db (readAtOneMoment).
    bool runAtOneMoment(db::Db& db, const std::function<void()>& read);
    // A read beside the result that a button or a click asks for (a detail list, the rest of the
    // rows a printout takes): a failure is told and marks a result shown as the run's before;
    // a success changes nothing of it.
    bool readBeside(const std::function<void()>& read);
    // Inside a run's read(): the screen shows this run's result from here on (its list is read,
    // a total after it may still fail), so that a failure after it marks nothing as kept.
    void replaced() { replaced_ = true; }
    // For 打印: true when the result shown may go on paper as the window now asks; false, with
    // a word, when a run failed after it was read and the window's choices are not those of the
    // run that read it.
    bool mayPrint();
    // The window emptied its result (a new opening starts empty).
    void clear();
    // Whether the result shown stands from a run before one that could not read.
    bool keptPastAFailure() const { return kept_; }

private:
    bool finish(const std::exception_ptr& failed, bool settles);
    void settle();
    QString choices() const;
    QString dates() const;
    QWidget* window_;
    QLabel* note_;
    bool shown_ = false;    // a run read the result on the screen
    bool kept_ = false;     // a run after it failed
    bool replaced_ = false; // the run under way has put its result on the screen
    QString shownFor_;      // the window's choices when it was read
    QString shownDates_;    // its dates, as the line names them
};

} // namespace ui
