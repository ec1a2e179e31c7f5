// The employee pick list of the commission and wage windows, and their date fields.
#pragma once
#include <functional>

class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;
namespace db {
class DataSet;
}
namespace cards {
class PickList;
}

namespace staff {

// The hidden pick list `db_employee` under a field: typing reloads emps with
// the employees in service (not "管理员") whose code begins with the text;
// take copies the current one.
cards::PickList* employeePick(QWidget* window, QLineEdit* field, db::DataSet* emps,
                              QTableView** grid, std::function<void()> take);

// A date field shown as yyyy-MM-dd with a calendar.
QDateEdit* makeDate(QWidget* parent, const char* name);

} // namespace staff
