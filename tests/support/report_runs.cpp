// A report window's run as a user runs it, and the check that a run the server fails leaves the
// window showing what it showed before, marked as the run's before, and every press answered.
#include "support/report_runs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "common/print/printer_ui.h"
#include "common/ui/messages.h"
#include "support/core/server_down.h"
#include "support/core/server_sessions.h"
#include "support/grid_sweep.h"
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

// The dates of a run over from..to as w's date fields took them: from in the
// first of two or more, to in the others.
QStringList runDates(qsizetype fields, QDate from, QDate to) {
    QStringList out;
    if (fields > 1)
        out << from.toString(QStringLiteral("yyyy-MM-dd"));
    if (fields > 0)
        out << to.toString(QStringLiteral("yyyy-MM-dd"));
    return out;
}
// The same for the date fields w shows.
QStringList runDates(QWidget& w, QDate from, QDate to) {
    qsizetype shown = 0;
    for (const QDateEdit* d : w.findChildren<QDateEdit*>())
        shown += d->isVisibleTo(&w);
    return runDates(shown, from, to);
}

// The lines of `now` that `before` has not and that name every one of the dates.
QStringList linesNaming(const QStringList& now, const QStringList& before,
                        const QStringList& dates) {
    QStringList out;
    for (const QString& line : now) {
        if (before.contains(line))
            continue;
        bool all = true;
        for (const QString& d : dates)
            all = all && line.contains(d);
        if (all)
            out << line;
    }
    return out;
}

// Every dialog w's program shows while it lives.
class DialogsShown : public QObject {
public:
    DialogsShown() { qApp->installEventFilter(this); }
    ~DialogsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QDialog*>(o); d && d->isWindow())
                shown << QString::fromLatin1(d->metaObject()->className());
        return false;
    }
    QStringList shown;
};

// Presses each button of w whose text asks it to print: "打印", "预览".
void pressPrintButtons(QWidget& w) {
    static const QRegularExpression prints(QStringLiteral("打印|预览"));
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("\\s|&")));
        if (b->window() == &w && b->isVisibleTo(&w) && b->isEnabled() &&
            prints.match(text).hasMatch()) {
            b->click();
            QApplication::processEvents();
        }
    }
}

// Whether w offers a button that writes (保存, 删除, 作废 …): an entry or a management window,
// whose list is the one it works on, not a report's result.
bool writes(QWidget& w) {
    static const QRegularExpression writing(QStringLiteral(
        "^(保存|新增|添加|增加|删除|修改|作废|销帐|录入|登记|审核|恢复|备份)(\\(\\w\\))?$"));
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("\\s|&")));
        if (b->window() == &w && b->isVisibleTo(&w) && writing.match(text).hasMatch())
            return true;
    }
    return false;
}

} // namespace

namespace {
// Whether 打印 of w puts out the result of a run over from..to (a window
// whose 打印 never prints is not asked again), and the run's dates are its
// choices, which a run over other dates moves. The boxes it showed go.
bool printsOtherDates(QWidget& w, QDate from, QDate to, ui::RecordingMessages& messages) {
    const bool prints = !runDates(w, from, to).isEmpty() && !printedBy(w).isEmpty();
    messages.clear();
    return prints;
}
} // namespace

QStringList printedBy(QWidget& w) {
    print::RecordingPrinter printer;
    print::setService(&printer);
    DialogsShown dialogs;
    pressPrintButtons(w);
    print::setService(nullptr);
    QStringList out = dialogs.shown;
    for (const print::RecordingPrinter::Job& j : printer.jobs)
        out << QStringLiteral("job: ") + j.name;
    return out;
}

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
    const bool prints = printsOtherDates(w, lastDay.addDays(-30), lastDay, messages);
    for (int at : r.goesAt) {
        SCOPED_TRACE(at);
        messages.clear();
        {
            ServerDown down(db, at);
            runReport(w, r, lastDay.addDays(-20), lastDay.addDays(-5));
        }
        ASSERT_FALSE(messages.shown.isEmpty()) << "no word of the failure";
        EXPECT_EQ(messages.shown.first().kind, ui::MsgKind::Error);
        // The screen as the month's run left it, and one line more: whose it is.
        const QStringList now = shownTexts(&w);
        const QStringList said =
            linesNaming(now, shown, runDates(w, lastDay.addDays(-30), lastDay));
        EXPECT_EQ(said.size(), 1) << now.join('\n').toStdString();
        QStringList rest = now;
        for (const QString& l : said)
            rest.removeOne(l);
        EXPECT_EQ(rest, shown);
        if (prints) {
            messages.clear();
            EXPECT_EQ(printedBy(w), QStringList()) << "the month's figures went out as another's";
            EXPECT_EQ(messages.shown.size(), 1) << "打印 said nothing";
        }
    }
}

void expectEveryPressAnsweredWhileTheServerIsAway(QWidget& w, const ReportRun& r,
                                                  ServerSessions& server,
                                                  ui::RecordingMessages& messages, QDate lastDay) {
    const QDate from = lastDay.addDays(-30), movedFrom = lastDay.addDays(-20);
    runReport(w, r, from, lastDay);
    const QStringList shown = shownTexts(&w);
    ASSERT_EQ(messages.texts(), QStringList());
    const bool prints = printsOtherDates(w, from, lastDay, messages);
    const auto pressEach = [&](QDate d1, QDate d2, const char* when) {
        for (const char* button : r.buttons) {
            messages.clear();
            ReportRun one = r;
            one.buttons = {button};
            runReport(w, one, d1, d2);
            EXPECT_FALSE(messages.shown.isEmpty()) << button << " " << when << ": no word";
            for (const QString& t : messages.texts())
                EXPECT_FALSE(hasDriverWords(t)) << t.toStdString();
        }
    };
    server.away();
    pressEach(from, lastDay, "over the same dates");
    pressEach(movedFrom, lastDay, "over the moved dates");
    const QStringList now = shownTexts(&w);
    const QStringList said = linesNaming(now, shown, runDates(w, from, lastDay));
    ASSERT_EQ(said.size(), 1) << now.join('\n').toStdString();
    QStringList rest = now;
    rest.removeOne(said.first());
    EXPECT_EQ(rest, shown);
    if (prints) {
        messages.clear();
        EXPECT_EQ(printedBy(w), QStringList()) << "the month's figures went out as another's";
        ASSERT_EQ(messages.shown.size(), 1) << "打印 said nothing";
        for (const QString& d : runDates(w, from, lastDay))
            EXPECT_TRUE(messages.last().contains(d)) << messages.last().toStdString();
    }
    server.back();
    messages.clear();
    runReport(w, r, movedFrom, lastDay);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_FALSE(shownTexts(&w).contains(said.first())) << "the line stays over a new run";
    if (prints) {
        EXPECT_NE(printedBy(w), QStringList()) << "the new run does not print";
    }
}

QStringList keptResultFaults(QWidget& w, db::Db& db, ui::RecordingMessages& messages,
                             QDate lastDay) {
    QStringList out;
    const QString name = QString::fromLatin1(w.metaObject()->className());
    const QDate from = lastDay.addDays(-30);
    // What the dates alone put on the screen (a field that follows one) is
    // no figure of a run.
    if (writes(w))
        return out;
    const int fields = setPeriod(&w, from, lastDay);
    if (fields == 0)
        return out;
    QApplication::processEvents();
    const QStringList opened = shownTexts(&w);
    runOverPeriod(&w, from, lastDay);
    const QStringList first = shownTexts(&w);
    if (!showsFigures(first, opened))
        return out;
    messages.clear();
    {
        ServerDown down(db);
        runOverPeriod(&w, lastDay.addDays(-20), lastDay.addDays(-5));
    }
    const QStringList now = shownTexts(&w);
    QStringList kept;
    for (const QString& line : first)
        if (!opened.contains(line) && now.contains(line) &&
            !line.contains(QStringLiteral(" heading ")) &&
            !line.section(QStringLiteral(": "), 1).trimmed().isEmpty())
            kept << line;
    if (kept.isEmpty())
        return out;
    if (linesNaming(now, first, runDates(fields, from, lastDay)).isEmpty())
        out << name +
                   QStringLiteral(": the month's figures stay under other dates without a "
                                  "word, e.g. ") +
                   kept.first();
    if (const QStringList printed = printedBy(w); !printed.isEmpty())
        out << name + QStringLiteral(": 打印 puts the month's figures out as another's: ") +
                   printed.join(QStringLiteral(", "));
    return out;
}

} // namespace testing_support
