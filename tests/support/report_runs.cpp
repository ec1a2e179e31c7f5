// A report window's run as a user runs it, and the check that a run the server fails leaves the
// window showing what it showed before.
#include "support/report_runs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>

#include <gtest/gtest.h>

#include "common/ui/messages.h"
#include "support/core/server_down.h"
#include "support/shown_texts.h"

namespace testing_support {
namespace {

// Whether a run put figures on the screen: a cell, a point or a slice, or a
// field's text, that was not there before it.
bool showsFigures(const QStringList& shown, const QStringList& before) {
    for (const QString& line : shown)
        if (!before.contains(line) && !line.contains(QStringLiteral(" heading ")) &&
            !line.section(QStringLiteral(": "), 1).trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

void runReport(QWidget& w, const ReportRun& r, QDate from, QDate to) {
    QList<QDateEdit*> dates = w.findChildren<QDateEdit*>();
    for (QDateEdit* d : dates)
        d->setDate(d == dates.first() && dates.size() > 1 ? from : to);
    if (r.prepare)
        r.prepare(w);
    for (const char* name : r.buttons) {
        auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
        QApplication::processEvents();
    }
}

void expectFailedRunsLeaveTheScreen(QWidget& w, const ReportRun& r, db::Db& db,
                                    ui::RecordingMessages& messages, QDate lastDay) {
    const QStringList opened = shownTexts(&w);
    runReport(w, r, lastDay.addDays(-30), lastDay);
    const QStringList shown = shownTexts(&w);
    ASSERT_TRUE(showsFigures(shown, opened)) << "the run showed nothing";
    ASSERT_EQ(messages.texts(), QStringList());
    for (int at : r.goesAt) {
        SCOPED_TRACE(at);
        messages.clear();
        {
            ServerDown down(db, at);
            runReport(w, r, lastDay.addDays(-20), lastDay.addDays(-5));
        }
        ASSERT_FALSE(messages.shown.isEmpty()) << "no word of the failure";
        EXPECT_EQ(messages.shown.first().kind, ui::MsgKind::Error);
        EXPECT_EQ(shownTexts(&w), shown);
    }
}

} // namespace testing_support
