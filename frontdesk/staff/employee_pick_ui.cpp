// The employee pick list of the commission and wage windows, and their date fields.
#include "frontdesk/staff/employee_pick_ui.h"

#include <QDateEdit>
#include <QTableView>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/grid.h"
#include "frontdesk/cards/pick_list_ui.h"

namespace staff {

// Builds the employee pick list under a field and the date fields of the windows. employeePick
// creates the grid, binds it to emps and hides it, then hands both to a PickList, which gets a
// callback that reloads emps for the typed text and reports whether it opened. The callback keeps
// the bare emps pointer, so the data set must live as long as the list.
cards::PickList* employeePick(QWidget* window, QLineEdit* field, db::DataSet* emps,
                              QTableView** grid, std::function<void()> take) {
    *grid = ui::pickList(window, "db_employee");
    ui::bindGrid(
        *grid, emps,
        ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"jobpower", "职务"}}));
    (*grid)->hide();
    return new cards::PickList(
        field, *grid, emps,
        [emps](const QString& t) {
            emps->setSql(QStringLiteral("select * from tbl_employee where email like :p ESCAPE "
                                        "'\\' and zt = :zt and empname <> :admin"),
                         {{"p", db::likePrefix(t)},
                          {"zt", QStringLiteral("在职")},
                          {"admin", QStringLiteral("管理员")}});
            return emps->tryOpen();
        },
        std::move(take));
}

// The parent owns the field. The object name is read as Latin-1, so it should be plain ASCII.
QDateEdit* makeDate(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace staff
