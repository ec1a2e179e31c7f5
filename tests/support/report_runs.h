// A report window's run as a user runs it, and the check that a run the server fails leaves the
// window showing what it showed before.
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
// left them.
void expectFailedRunsLeaveTheScreen(QWidget& w, const ReportRun& r, db::Db& db,
                                    ui::RecordingMessages& messages, QDate lastDay);

} // namespace testing_support
