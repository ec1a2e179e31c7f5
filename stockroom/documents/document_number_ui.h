// The number of the document an entry window has in progress: shown from its kind's counter, taken
// with the document's first line.
#pragma once
#include <QString>

#include <QList>
#include <QObject>

#include <functional>
#include <map>

#include "stockroom/documents/adjust_transfer.h"

class QWidget;
class TDataFrm;
namespace ui {
class AfterSave;
}

namespace stockroom {

// A window shows the number its kind's counter holds without taking it, so
// that opening and closing the window spends none; the number is taken
// (reserved from the counter) when the document's first line is about to be
// written. Should another workstation have taken the number shown meanwhile,
// the document gets the counter's next, and the window shows that one. A
// number taken stays the window's, for its next opening too, until a header
// carries it or the window gives the document up; it is kept in the database
// for the workstation (new_voucher_held) as well, so that when the program
// ends with it (closed, killed, the machine gone down) the window's next
// opening on this workstation shows that number and its lines again. Another
// copy's open document is left alone, as is another workstation's. The
// number shown is the data module's curvouid as well.
class DocumentNumber {
public:
    // shownTo puts the number shown into the window's number field.
    DocumentNumber(TDataFrm& data, QWidget* window, int kind,
                   std::function<void(const QString&)> shownTo);

    // Shows the document's number: the one held while no header carries it
    // (also one a run of this workstation that ended left), else the one the
    // counter holds ("0" without a counter row). When the database cannot be
    // read the error is shown, and a number held stays the window's.
    const QString& show();
    // While the number is not the window's: shows the counter's again, since
    // another workstation may have taken the one shown. Done before the lines
    // are read, so that the window shows only lines of its own document or of
    // none (lines left under the counter's number by a program that did not
    // keep the numbers it took).
    const QString& refresh();
    // show() and refresh() right after a save that stood: a database that fails joins the
    // after-save box (the save stands, the next number could not be read) and shows "0", which
    // no line is written under: the next line takes its number from the counter.
    const QString& showAfterSave(ui::AfterSave& after);
    const QString& refreshAfterSave(ui::AfterSave& after);
    // Takes the number shown before a first line is written, unless the
    // window took it already; the number shown may change. False, with the
    // reason shown, when the counter gives none.
    bool take();
    // Before lines shown under the number are changed or deleted: true when
    // they are the window's to change, taking their number when it was only
    // shown. False when no line stands under a number only shown (nothing is
    // taken then), when the counter gives none, or when it gives another
    // number (another workstation took the one shown, and the lines are its
    // document's): the window then reads its lines again.
    bool own();
    // The number a checked line is written under: taken then.
    LineNumber forLine();
    // The document is given up: a number taken stays unused. While lines
    // stand under it (the database failed to delete them) it stays the
    // window's.
    void giveUp();
    // Without showing anything: true when the window holds a number, after
    // taking over one that a run of this workstation that ended left (its
    // source then in source()). A database error is shown, and gives false.
    bool resume();
    // What the document is entered against (a return's order or wholesale),
    // kept with the number it holds.
    const QString& source() const { return source_; }
    void setSource(const QString& source);

    // The document's header fields (line edits, combo boxes, date edits):
    // their texts are kept with the number the window holds, when it takes
    // the number and whenever one of them changes while it holds it, so that
    // a document left by a run that ended comes back with its header as the
    // user left it.
    void setHeaderFields(const QList<QWidget*>& fields);
    void keepHeader();
    // Puts the header texts kept with a number taken over from a run that
    // ended back into the fields (once); false when none were kept, or when
    // no line stood under the number any more (its source is not taken over
    // then either).
    bool restoreHeader();
    // The document was saved: its save let the number go (releaseSavedNumber),
    // and the window's next document takes another.
    void saved();

    const QString& number() const { return shown_; }
    bool taken() const { return !held_.isEmpty() && held_ == shown_; }
    int kind() const { return kind_; }
    db::Db& db() const;

private:
    void setShown(const QString& number);
    // The number to show, reading the database (throws db::DbError).
    QString numberToShow();
    // Shows the number to show, a database failure handed to `failed`.
    const QString& showOr(const std::function<void(const db::DbError&)>& failed);
    void resumeHeld(); // resume(), throwing db::DbError

    TDataFrm& data_;
    QWidget* window_;
    int kind_;
    std::function<void(const QString&)> shownTo_;
    QString held_;   // the number taken, until a header carries it
    QString shown_;  // the number shown
    QString source_; // what the document held is entered against
    QList<QWidget*> headerFields_;
    QList<QMetaObject::Connection> watching_;
    QString resumedHeader_; // the header kept with a number taken over, until restored
    QString keptHeader_;    // the header as last written with the number
    bool restoring_ = false;
    bool headerFailed_ = false; // the last write of the header failed (and was said)
};

// The documents in progress of a window that enters several kinds: one per
// kind. Kinds that draw on one counter row (a loose receipt and an order's
// receipt) each keep a document of their own, under numbers of that row.
// shownTo puts a number shown into the window's number field of the kind
// shown.
class DocumentNumbers {
public:
    DocumentNumbers(TDataFrm& data, QWidget* window, std::function<void(const QString&)> shownTo)
        : data_(data), window_(window), shownTo_(std::move(shownTo)) {}
    DocumentNumber& of(int kind);

private:
    TDataFrm& data_;
    QWidget* window_;
    std::function<void(const QString&)> shownTo_;
    std::map<int, DocumentNumber> numbers_;
};

struct DocumentKind;
// The kind's header fields in the window whose texts are kept with its
// number: its line edits, combo boxes and date edits.
QList<QWidget*> keptHeaderFields(const QWidget* window, const DocumentKind& kind);

} // namespace stockroom
