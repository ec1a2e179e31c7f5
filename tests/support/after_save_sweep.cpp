// The sweep of what a window does right after a save that stood.
#include "support/after_save_sweep.h"

#include <QMap>
#include <QRegularExpression>

#include "common/ui/messages.h"

namespace testing_support {
namespace {

struct RoadRun {
    QList<QStringList> texts; // per action
    QStringList saved;        // the documents the road added
    int commits = 0;
    int cutAt = -1;            // the action that met the cut
    bool cutAfterSave = false; // that action saved rows of the road's documents
};

// The COMMITs of transactions that may have written (not begun READ ONLY), as the relay's
// cutAfterCommit counts them.
int commitsIn(const QStringList& statements, qsizetype from) {
    int n = 0;
    bool readOnly = false;
    for (qsizetype i = from; i < statements.size(); ++i) {
        const QStringView s = QStringView(statements[i]).trimmed();
        if (s.startsWith(u"BEGIN", Qt::CaseInsensitive) ||
            s.startsWith(u"START TRANSACTION", Qt::CaseInsensitive))
            readOnly = s.contains(u"READ ONLY", Qt::CaseInsensitive);
        else if (s.startsWith(u"COMMIT", Qt::CaseInsensitive) && !readOnly)
            ++n;
    }
    return n;
}

RoadRun takeRoad(PgRelay& relay, ui::RecordingMessages& messages, const SaveRoad& road) {
    RoadRun run;
    const qsizetype statementsBefore = relay.statements().size();
    const QStringList before = road.documents();
    for (qsizetype i = 0; i < road.actions.size(); ++i) {
        const qsizetype shownBefore = messages.shown.size();
        const int cutsBefore = relay.cuts();
        const int rowsBefore = road.rows();
        road.actions[i]();
        QStringList texts;
        for (qsizetype m = shownBefore; m < messages.shown.size(); ++m)
            texts << messages.shown[m].text;
        run.texts << texts;
        if (relay.cuts() > cutsBefore && run.cutAt < 0) {
            run.cutAt = int(i);
            run.cutAfterSave = road.rows() > rowsBefore;
        }
        // The server answers again once the action is over.
        relay.admit();
    }
    run.commits = commitsIn(relay.statements(), statementsBefore);
    for (const QString& d : road.documents())
        if (!before.contains(d))
            run.saved << d;
    return run;
}

// A box's text with its numbers left out: the road's boxes name each document's own number.
QString shapeOf(const QString& t) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    return QString(t).replace(digits, QStringLiteral("#"));
}

bool usualBox(const QStringList& usual, const QString& t) {
    for (const QString& u : usual)
        if (shapeOf(u) == shapeOf(t))
            return true;
    return false;
}

QString faultOfCutBox(const QString& t) {
    if (t.contains(QStringLiteral("没有保存")))
        return QStringLiteral("says nothing was saved");
    if (t.contains(QStringLiteral("未能读取数据")))
        return QStringLiteral("says only that nothing was read");
    if (t.contains(QStringLiteral("无法确认")))
        return QStringLiteral("says it cannot tell whether it saved");
    if (!t.contains(QStringLiteral("已经保存")))
        return QStringLiteral("does not say that the save stood");
    return {};
}

} // namespace

QStringList sweepAfterSave(PgRelay& relay, ui::RecordingMessages& messages, const SaveRoad& road) {
    QStringList faults;
    QMap<QString, int> saved; // document number -> rows under it after its road
    auto fault = [&](const QString& where, const QString& what) {
        faults << QStringLiteral("%1, %2: %3").arg(road.name, where, what);
    };
    auto checkSaved = [&](const RoadRun& run, const QString& where, bool oneNew) {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (const int now = road.rowsUnder(it.key()); now != it.value())
                fault(where, QStringLiteral("rows under saved %1 went from %2 to %3")
                                 .arg(it.key())
                                 .arg(it.value())
                                 .arg(now));
        if (oneNew ? run.saved.size() != 1 : run.saved.size() > 1)
            fault(where, QStringLiteral("%1 new documents stand (%2), not one")
                             .arg(run.saved.size())
                             .arg(run.saved.join(QStringLiteral(", "))));
        for (const QString& n : run.saved)
            saved.insert(n, road.rowsUnder(n));
    };

    const RoadRun clean = takeRoad(relay, messages, road);
    checkSaved(clean, QStringLiteral("without a cut"), true);
    if (clean.commits == 0)
        fault(QStringLiteral("without a cut"), QStringLiteral("the road commits nothing"));
    // The window's next use after a cut, with the server there all along: as without a cut.
    auto nextUse = [&](const QString& where) {
        const RoadRun next = takeRoad(relay, messages, road);
        for (qsizetype i = 0; i < next.texts.size(); ++i)
            for (const QString& t : next.texts[i])
                if (!usualBox(clean.texts.value(i), t))
                    fault(
                        where,
                        QStringLiteral("the next use's action %1 shows \"%2\"").arg(i + 1).arg(t));
        checkSaved(next, where + QStringLiteral(", the next use"), true);
    };
    for (int k = 1; k <= clean.commits; ++k) {
        const QString where = QStringLiteral("cut after COMMIT %1").arg(k);
        relay.cutAfterCommit(k);
        const RoadRun run = takeRoad(relay, messages, road);
        relay.cutAfterCommit(0); // a cut the road did not meet is not left for the next
        if (!run.cutAfterSave) {
            checkSaved(run, where, false);
            nextUse(where);
            continue;
        }
        for (qsizetype i = 0; i < run.texts.size(); ++i) {
            const QStringList& usual = clean.texts.value(i);
            for (const QString& t : run.texts[i]) {
                if (usualBox(usual, t))
                    continue;
                if (i == run.cutAt) {
                    if (const QString f = faultOfCutBox(t); !f.isEmpty())
                        fault(where, QStringLiteral("action %1 shows \"%2\", which %3")
                                         .arg(i + 1)
                                         .arg(t, f));
                } else {
                    fault(where, QStringLiteral("action %1 shows \"%2\"").arg(i + 1).arg(t));
                }
            }
        }
        checkSaved(run, where, true);
        nextUse(where);
    }
    return faults;
}

} // namespace testing_support
