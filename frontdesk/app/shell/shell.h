// The shared methods every front-desk window calls: delete with confirmation,
// the empty-input box, numbers into a field, records to and from the panels,
// and the window classes the main window opens by name.
#pragma once
#include <QString>
#include <QStringList>

#include "common/ui/window_registry.h"
#include "frontdesk/app/session.h"
#include "frontdesk/app/titles.h"

class QLineEdit;
class QTableView;
class QWidget;
namespace db {
class DataSet;
}
namespace ui {
class AfterSave;
}

namespace frontdesk {

// The front desk's window classes. Each folder registers its windows
// (register_windows.cpp of its folder); the main window opens them by name.
ui::WindowRegistry& windows();
// The instance created at start, or nullptr.
QWidget* startWindow(const QString& className);
void setStartWindow(const QString& className, QWidget* w);
void clearStartWindows();

// Asks "您确实要删除此记录吗?"; Yes deletes the current record (or says the
// set is empty). False when the caller must stop (No, or a failure).
bool confirmdelete(db::DataSet* ds, QWidget* parent);
// "信息为空,无法继续进行!"; the caller then stops.
void emptyinfo(QWidget* parent);
// Enables (valid) or stops the current record of ds after asking the question
// under the title: ynvolid becomes "是" or "否". Without a current record it
// says emptyinfo instead.
void confirmvalid(db::DataSet* ds, const QString& title, const QString& question, bool valid,
                  QWidget* parent);
// The prefix's next number, reserved: the take steps the counter, so a number
// shown is never given out again and nothing is stepped at the save. Empty
// after a reported failure (the prefix row missing or doubled, or the
// database failing).
QString nextSerialNumber(Session& s, const QString& prefix, QWidget* parent);
// Reserves the prefix's next number and puts it into target; false (target
// unchanged) on a reported failure.
bool newserialno(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent);
// What a prefix's numbers are called in the windows ("开单号", "流水号", "编号").
QString numberName(const QString& prefix);
// As newserialno, for the number a window takes when it opens: a database that fails is told as
// that step failing ("未能取得开单号：…", once while the server stays away), never as something
// unsaved; target is emptied, and the window takes its number at its first use (numberAtUse).
bool openingNumber(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent);
// After a save that stood: the prefix's next number into target. On a failure target is
// emptied, so that the saved document's number is never written under again, and the failure
// joins the after-save box; the window takes the next number at its first use.
void nextNumberAfterSave(Session& s, const QString& prefix, QLineEdit* target,
                         ui::AfterSave& after);
// Before a use writes under target's number: true when target holds one, taking it now when it
// is empty; false, with the reason told, when none can be taken (the caller writes nothing).
bool numberAtUse(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent);
// Appends a record to ds from the container's same-named controls, for the
// fields the grid shows (all fields without a grid). On a refusal it shows
// "信息重复,系统将自动清除此记录,请重新输入!", keeps nothing, and returns
// false: the caller must not step a counter or report success.
bool appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid, QWidget* parent);
void clearinputs(QWidget* panel);
void recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid);
// The fields a grid bound to a data set shows, in its order.
QStringList gridFields(db::DataSet* ds, QTableView* grid);

} // namespace frontdesk
