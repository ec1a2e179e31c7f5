// A report window's run as a user runs it, and the check that a run the server fails leaves the
// window showing what it showed before, marked as the run's before, and every press answered.
#pragma once
#include <QDate>

#include <functional>
#include <ostream>
#include <vector>

class QWidget;
namespace db {
class Db;
}
namespace ui {
class RecordingMessages;
}
class QDialog;

namespace testing_support {

// A report window (by the test's name), the buttons that run it (by name, in
// order), the statements of a run at which the server goes away (the first:
// it was gone before; a later one: it goes while the run reads) and what a
// user does first to have something to run on.
struct ReportRun {
    const char* name;
    std::vector<const char*> buttons;
    std::vector<int> goesAt = {1};
    std::function<void(QWidget&)> prepare = {};
};
inline void PrintTo(const ReportRun& r, std::ostream* os) {
    *os << r.name;
}

// Runs r on w over from..to: the first of two date inputs takes from, every
// other to; then r's preparation, then its buttons.
void runReport(QWidget& w, const ReportRun& r, QDate from, QDate to);

// A run over the month to lastDay shows figures; the next, over another
// period with db's server gone at each of r's statements in turn, says so in
// an error box and leaves every list, field and chart of w as the first run
// left them, with a line beside them that names the month's dates; 打印 then
// puts nothing out and says why.
void expectFailedRunsLeaveTheScreen(QWidget& w, const ReportRun& r, db::Db& db,
                                    ui::RecordingMessages& messages, QDate lastDay);

class ServerSessions;
// On the test server: a run over the month to lastDay shows figures; the
// server away, each press of r's buttons is answered with a box, over the
// month and over another period, and the month's figures stay with the line
// naming their dates, 打印 refusing them; the server back, the run over the
// other period shows its figures without a box or the line, and prints.
void expectEveryPressAnsweredWhileTheServerIsAway(QWidget& w, const ReportRun& r,
                                                  ServerSessions& server,
                                                  ui::RecordingMessages& messages, QDate lastDay);

// What pressing each 打印 button of w puts out: the dialogs it shows (a
// print preview) by class and the print jobs by name, one line each.
QStringList printedBy(QWidget& w);

// For a sweep: w (shown) as a user meets it. When it is a report (it offers
// no button that writes: 保存, 删除, 作废 …), has date fields and a run
// over the month to lastDay shows figures, a run over another period
// with db's server gone must not leave any of them on the screen without a
// line naming the month's dates, nor let 打印 put them out. One line per
// fault, naming the window.
QStringList keptResultFaults(QWidget& w, db::Db& db, ui::RecordingMessages& messages,
                             QDate lastDay);

} // namespace testing_support
