// Widget helpers of the record windows: each window's own record set, grids
// over the slot maps, labelled fields, the Enter order and the type-ahead
// pick lists.
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

#include "frontdesk/app/session.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/records/record_queries.h"
#include "frontdesk/records/record_slots.h"

class QBoxLayout;
class QComboBox;
class QDialog;
class QLabel;
class QSize;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
namespace db {
class DataSet;
}

namespace records {

// A data set of the window's own with the name, fields and table of the data
// module's set `definition`; for "ADOQ_jfda" also the view's writer, so an
// edit or delete reaches the tables owning the columns.
db::DataSet* ownSet(frontdesk::Session& s, const QString& definition, QObject* parent);
// Reopens ds with q; a failure is shown and false returned.
bool load(db::DataSet* ds, const Query& q, QWidget* parent);
// A read-only whole-row grid over ds showing the columns (all fields when empty).
QTableView* recordGrid(QWidget* parent, const char* name, db::DataSet* ds,
                       const QList<Slot>& columns = {});

// A first-visit date edit made optional: it shows the stored 'yyyy-mm-dd'
// date, or its empty state when there is none, and reads back an invalid
// date in that state.
void setOptionalDate(QDateEdit* d, const QString& stored);
QDate optionalDate(const QDateEdit* d);

// Fields in a grid layout, caption then control, filled row by row.
class Form {
public:
    Form(QWidget* panel, int perRow);
    QLineEdit* edit(const char* name, const QString& caption, bool readOnly = false);
    QComboBox* combo(const char* name, const QString& caption, const QStringList& items);
    QDateEdit* date(const char* name, const QString& caption);
    void place(const QString& caption, QWidget* w);
    QGridLayout* layout() const { return grid_; }

private:
    QWidget* panel_;
    QGridLayout* grid_;
    int perRow_, n_ = 0;
};

// A type-ahead pick list under a field: every edit of a non-empty text
// reloads the set by the query and shows the list when it has rows; Up and
// Down move its current row; Enter (with text) or a double-click takes the
// row.
class PickList : public QObject {
public:
    using QueryOf = std::function<Query(const QString& trimmedText)>;
    PickList(QLineEdit* field, QTableView* list, db::DataSet* ds, QueryOf query,
             std::function<void()> take);
    // Enter with an empty field (default: nothing).
    void onEmptyEnter(std::function<void()> f) { emptyEnter_ = std::move(f); }
    // Enter while the list is hidden (default: take, which copies empty values).
    void onHiddenEnter(std::function<void()> f) { hiddenEnter_ = std::move(f); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void changed();
    QLineEdit* field_;
    QTableView* list_;
    db::DataSet* ds_;
    QueryOf query_;
    std::function<void()> take_, emptyEnter_, hiddenEnter_;
};
// The pick list of services under a service-code field: number, name,
// code, description and price.
QTableView* servicePickList(QWidget* parent, db::DataSet* services);
// Members by code prefix, valid services by code prefix, employees by code prefix.
Query membersByCode(const QString& prefix);
Query servicesByCode(const QString& prefix);
Query employeesByCode(const QString& prefix);
// What a lookup field takes, as its placeholder says: "输入会员代号查找",
// "输入服务代号查找", "输入员工代号查找".
QString memberLookupHint();
QString serviceLookupHint();
QString employeeLookupHint();

// A row of named buttons at the right of a layout, in the order given.
QList<QPushButton*> commandBar(QWidget* owner, QBoxLayout* lay,
                               const QList<std::pair<const char*, QString>>& buttons);
// The command row of the follow-up windows: "新 增", "查 询", "删 除",
// "修 改" run the given actions, "关 闭" rejects the dialog.
struct FollowCommands {
    QPushButton *bt_new, *bt_cx, *bt_sc, *bt_xg, *bt_gb;
};
FollowCommands followCommands(QDialog* d, QBoxLayout* lay, std::function<void()> add,
                              std::function<void()> query, std::function<void()> remove,
                              std::function<void()> change);
// A photo frame over its two read-only fields (serial and path), filling
// one column of a row of frames: the frame is hidden until shown and
// watched by the filter.
struct PhotoColumn {
    QLabel* frame;
    QLineEdit *serial, *path;
};
PhotoColumn photoColumn(QWidget* owner, QBoxLayout* row, int n, const QString& serialCaption,
                        QSize size, QObject* filter);

// The staff picker beside an employee field: the button loads the serving
// employees of the jobs into ds and shows the list; a click on a row runs take
// and hides the list.
QTableView* staffPicker(QWidget* parent, QPushButton* button, db::DataSet* ds,
                        const QStringList& jobs, std::function<void()> take);

// Loads a picture file for a frame; false when it is missing or no picture.
bool loadPhoto(QWidget* frame, const QString& path);
// Right-click on a photo frame: a picture chosen in the file dialog goes into
// the frame and its full path into the path field; a file that is no
// readable picture is reported and both stay as they were. False when
// nothing changed.
bool choosePhoto(QWidget* frame, QLineEdit* pathField, QWidget* parent);
// "照片无法加载,请核对!"
QString photoLoadError();

} // namespace records
