// The sweep of what a window does right after a save that stood: the connection is cut after
// each COMMIT the server ran, before the window's next statement, and the server refuses new
// connections until the user's action is over.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "support/core/pg_relay.h"

namespace ui {
class RecordingMessages;
}

namespace testing_support {

// One road through a window that saves: the user's actions in order (each one press or one Enter
// in a field, as a user takes them), the last of which saves the document. The road starts and
// ends with the window ready for the next document, so the sweep can take it again and again.
struct SaveRoad {
    QString name;
    QList<std::function<void()>> actions;
    // The numbers of the documents of the road's kind that stand, read on a connection of the
    // test's own: each road saves one more.
    std::function<QStringList()> documents;
    // The rows that stand under a document number (its header, its lines), read on a connection
    // of the test's own.
    std::function<int(const QString&)> rowsUnder;
    // Every row of the road's documents (headers and lines, saved or not): an action that adds
    // some saved them.
    std::function<int()> rows;
};

// Takes the road once as it is, counting the COMMITs the server runs on the way, and then once
// for each of them with the connection cut after it (PgRelay::cutAfterCommit), the server let in
// again once that action is over; a last time as it is, as the window's next use. Whatever
// statement the window runs after the COMMIT meets the cut, whichever code runs it. Where the
// action that met the cut saved rows of the road's documents (a save that stood), each fault
// found is one line naming the road, the COMMIT and what was wrong:
// - a box of that action, not shown on the road without a cut (numbers apart), that does not say
// that the save
//   stood ("已经保存"), or that says that nothing was saved ("没有保存"), that nothing was read
//   ("未能读取数据") or that it cannot tell;
// - a box of a later action that the road without a cut does not show (the window does not go
//   on once the server answers again: "信息为空,无法继续进行!" over a number it lost);
// - a road that leaves no new document standing, or more than one.
// A COMMIT that saved none of them (a number taken) may be followed by a write that truly did
// not save. On every road: rows written under a saved document's number afterwards, and a next
// use that does not go on as the road without a cut.
QStringList sweepAfterSave(PgRelay& relay, ui::RecordingMessages& messages, const SaveRoad& road);

} // namespace testing_support
