// Geometry checks of the windows a cashier uses: fields that stay put, texts that are not cut.
#pragma once
#include <QFont>
#include <QMap>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;
class QTableView;
class QWidget;

class QLayout;

namespace testing_support {

// A widget's object name, else its class name.
QString nameOf(const QWidget* w);
// True when layout l, or a layout within it, holds w.
bool layoutHolds(const QLayout* l, const QWidget* w);

// The window's size and where each of its shown fields lies (line edits,
// boxes, date and number fields, buttons), by object name, in the window's
// coordinates. Two of them compare equal when nothing moved.
struct FieldPlaces {
    QSize window;
    QMap<QString, QRect> fields;
    bool operator==(const FieldPlaces& o) const = default;
};
FieldPlaces fieldPlaces(QWidget* window);
// What moved between two FieldPlaces, one line each ("window 500x300 -> 500x375").
QStringList moved(const FieldPlaces& before, const FieldPlaces& after);

// A pick list of a window as the geometry checks open it: by typing into its
// field, or (no field) with a click on its opener (a "..." button).
struct PickListCase {
    const char* what;
    QWidget* window;
    QLineEdit* field;
    QTableView* list;
    const char* typed;
    QAbstractButton* opener = nullptr;
};
// How a window's pick lists are checked: each window shows on the screen
// whole; opening a list (and closing it again with close) moves no field and
// keeps the window's size. The flags ask more of each case.
struct PickListChecks {
    std::function<void(const PickListCase&)> close; // as a pick or the cashier closes it
    bool textsWhole = false;   // the window's texts are not cut (cutTexts) as it opens
    bool clearOfField = false; // the list never covers its field
    bool besideField = false;  // under its field or just above it, and within the window
    bool closeHides = false;   // the list is hidden once closed
};
// Works each case in turn, showing and hiding its window (GoogleTest expectations).
void checkPickLists(const QList<PickListCase>& cases, const PickListChecks& checks);

// What stands open over a window kept from the start when it opens again:
// its pick lists (the drop-downs and every list its layouts do not hold) are
// opened (a few keys typed into its fields as a user does, then each list
// still closed shown as its opener shows it), the window is closed one way
// (Escape, its 关闭 button, close() as the frame's close button does,
// hide()) and shown again. One line per way and list left open, or per list
// over a field ("Escape: DBGrid2 open over memcode"); a way the window does
// not have (no 关闭 button) is passed over.
QStringList listsOpenAfterClosing(QWidget* window);
// listsOpenAfterClosing of each class (GoogleTest expectations, one per
// class): `made` gives the window the program made at start; a class the
// program does not register (`registered`) is passed over.
void expectNoListOpenAfterClosing(const QStringList& classes,
                                  const std::function<QWidget*(const QString&)>& made,
                                  const std::function<bool(const QString&)>& registered);

// What keeps window from being used whole on its screen (the tests' screen
// is a cashier's 1366 × 768): shown there, with a desktop's title bar and
// borders around it (the test platform draws none), it cannot shrink to the
// screen's available area, or at the size it then gets a list of it shows
// fewer than three whole rows or lies partly outside the window. One line
// each; empty when the window fits. The window is hidden again afterwards.
QStringList screenFitFaults(QWidget* window);
// What opening its pick lists does to window on its screen: shown as
// screenFitFaults shows it, on each page of its tab controls, each field that
// takes keys is clicked into and typed into, one key at a time of the digits
// and letters codes begin with, until a list opens at it (one still closed
// before, or one standing open where the step put the keys); the same key
// and Enter then pick from it as a cashier does, which may open the next
// field's list; each "…" button is clicked. The window then keeps its size
// and its frame stays on the screen, and the list lies within the window and
// on the screen. One line each ("DBGrid2 at \"D\" in Edit5: window 372x658 ->
// 372x799"); a list no step opens is passed over. The window is hidden again
// afterwards.
QStringList pickListFaults(QWidget* window);
// Opens window's pick lists as pickListFaults does, by a click and keys in
// each field, and hands the lists each opened to `opened` with how they
// were reached ("\"1\" in Edit5"). The window is hidden again afterwards.
void openPickListsByTyping(
    QWidget* window,
    const std::function<void(const QList<QAbstractItemView*>& lists, const QString& how)>& opened);
// What Escape does in each pick list opened as pickListFaults opens them:
// the first closes the list and leaves the window open with the keys in the
// field they were in as it opened and its typed text kept; a second closes
// the window. One line per fault ("grid_emp1 at \"1\" in mrsname: Escape
// closed the window").
QStringList pickListEscapeFaults(QWidget* window);
// `faults` of each class (GoogleTest expectations, one per class): the
// window the program kept from the start (`kept`), or else one `make`
// creates for the check, deleted after it.
void expectEachFitsTheScreen(QStringList classes,
                             const std::function<QWidget*(const QString&)>& kept,
                             const std::function<QWidget*(const QString&)>& make,
                             const std::function<QStringList(QWidget*)>& faults = &screenFitFaults);

// The texts of window shown cut: labels, fields and buttons narrower than
// their text needs (their size hint), and grid column headings narrower than
// their heading. One line each, naming the widget or heading.
QStringList cutTexts(QWidget* window);

// What keeps a cashier from printing at once from a print preview as it
// opened: no "打印" action leading its tool bar, the print button hidden or
// outside the window, on a screen with the room (1366 × 768) any button of
// the bar cut, the window not wholly on its screen, or too low to show a
// page (under three quarters of the screen's available height). One line
// each; empty when the preview is fit to print from.
QStringList previewHindrances(QWidget* preview);

// The columns of grid that its viewport does not show whole where they stand
// (the grid scrolled to its start), one line each: "heading: 512+97 > 580".
QStringList columnsCut(const QTableView* grid);

// The program's skin for the life of the object (the tests' application has
// none), so that sizes are those the cashier sees.
class SkinScope {
public:
    SkinScope();
    ~SkinScope();

private:
    QFont font_;
    QPalette palette_;
};

} // namespace testing_support
