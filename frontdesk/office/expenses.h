// Expenses (table 费用支出): the amount, the save and the totals.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"

namespace frontdesk::office {

// The expense table and its columns, as SQL text (always quoted).
inline constexpr const char* kExpenseTable = "费用支出";
// Every expense, the grid's query (the id keeps the row apart for the delete).
inline constexpr const char* kExpensesSql =
    "select id, \"支出日期\", \"项目名称\", \"项目数量\", \"单价\", \"金额\", \"经手人\", "
    "\"备注\" from \"费用支出\" order by id";
// The item names of the total panel's pick list: those of new_fyzc, or,
// while it holds none, the item names the expenses were entered with.
QStringList expenseItemNames(db::Db& db);

// The fields of the expense window, as typed.
struct ExpenseForm {
    QDate date;
    QString item, quantity, price, handler, remark;
};

// Quantity times unit price, rounded to the cent; nothing when either does
// not read as a number.
std::optional<Money> expenseAmount(const QString& quantity, const QString& price);

// Why the form cannot be saved, or empty: an empty item name gives
// "信息为空,无法继续进行!", a quantity or a price that is no number says so.
QString expenseRefusal(const ExpenseForm& f);

// Writes the expense with its amount (quantity times price to the cent).
// Call expenseRefusal first. Throws db::DbError.
void saveExpense(db::Db& db, const ExpenseForm& f);

// The sum of the amounts, of one item when `item` (trimmed) is not empty,
// within the dates when both are given. Throws db::DbError.
Money expenseTotal(db::Db& db, const QString& item, const std::optional<QDate>& from = {},
                   const std::optional<QDate>& to = {});

} // namespace frontdesk::office
