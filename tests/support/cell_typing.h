// A grid cell typed as a clerk types it: the editor opened, keys sent to it, left by Enter or Tab.
#pragma once
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/ui/messages.h"
#include "support/typed_inputs.h"

class QAbstractItemView;

namespace testing_support {

enum class OpenBy { F2, DoubleClick };
enum class LeaveBy { Enter, Tab };

// Types `text` into the cell at `index` of `grid` (shown): the cell made
// current and its editor opened by F2 or a double click, the old text
// selected (Ctrl+A) and erased, the text typed key by key (a character
// beyond Latin-1 as an input method commits it), and the editor left by
// Enter or Tab; the events that follow are processed. False when no editor
// opened.
bool typeIntoCell(QAbstractItemView* grid, const QModelIndex& index, const QString& text,
                  OpenBy open = OpenBy::F2, LeaveBy leave = LeaveBy::Enter);

// After a cell was refused: the cell is the current one and its editor,
// open, has the keys, with what the cell holds selected.
void expectKeysInCell(QAbstractItemView* grid, const QModelIndex& index);

// The column of `grid` whose header shows `title`; -1 when none does.
int columnTitled(const QAbstractItemView* grid, const QString& title);

// The titles of the columns of `grid` shown whose cell in `row` takes an
// editor.
QStringList editableTitles(const QAbstractItemView* grid, int row);

// A cell to walk the slips of typed_inputs::kCellSlips over.
struct SlipWalk {
    QWidget* window;         // shown; it must stay so
    QAbstractItemView* grid; // its first row's cell is typed into
    QString title;           // the cell's column title
    QMap<QString, typed_inputs::Verdict>
        want;                        // each slip's verdict: its message, or the text shown
    std::function<QString()> stored; // what the database holds that a slip must leave
    QString valid;                   // a value the cell takes, and shows so
    QString boxTitle;                // the title of the refusals' box
    bool doubleClickOpens = true;    // false where a double click does something else
    // The cell's text as the verdicts give it (the text itself when not set).
    std::function<QString(const QString&)> shownAs = {};
};

// Types every slip into the cell, opening and leaving its editor by each road
// in turn: the window stays, no view loses an editor under it, a refused
// slip leaves the cell and `stored` as they were, shows one box, titled
// `boxTitle`, with the verdict's message, and gives the keys back to the
// cell (expectKeysInCell); a slip read shows as the verdict says. Then the
// valid value goes in without a word.
void walkCellSlips(const SlipWalk& walk, ui::RecordingMessages& messages);

// Answers each box as a person does: the box takes the keys from the window
// and its own event loop runs (what was queued before it runs inside it, as
// under a modal box), then the inner double records it and gives its answer,
// and the window has the keys again.
class ModalMessages : public ui::MessageService {
public:
    explicit ModalMessages(ui::MessageService& inner) : inner_(inner) {}
    ui::Answer show(ui::MsgKind kind, const QString& title, const QString& text,
                    ui::Buttons buttons, QWidget* parent) override;

private:
    ui::MessageService& inner_;
};

// What Qt's item views say about editors they do not know (an editor taken
// from under the view while it commits it), while the object lives.
class EditorComplaints {
public:
    EditorComplaints();
    ~EditorComplaints();
    QStringList seen() const;
};

} // namespace testing_support
