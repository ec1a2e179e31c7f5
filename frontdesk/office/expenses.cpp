// Expenses (table 费用支出): the amount, the save and the totals.
#include "frontdesk/office/expenses.h"

#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::office {

// Turns quantity and price into an amount, stores expenses and adds them up. expenseRefusal reads
// the two numbers as expenseAmount does, so a form it accepts also has an amount. saveExpense
// computes the amount itself rather than taking one from the caller, and expenseTotal later sums
// those stored amounts.
std::optional<Money> expenseAmount(const QString& quantity, const QString& price) {
    bool okQ = false, okP = false;
    const double q = text::strToFloat(quantity.trimmed(), &okQ);
    const Money p = Money::fromString(price.trimmed(), &okP);
    if (!okQ || !okP || price.trimmed().isEmpty())
        return std::nullopt;
    // The product is rounded to two places, not the price: 3 times 1.234 is 3.702 and gives 3.70.
    return p.times(q).rounded(2);
}

// The first problem found is the one reported, in the order item, quantity, price. A blank item is
// named even if the quantity is unreadable too.
QString expenseRefusal(const ExpenseForm& f) {
    if (f.item.trimmed().isEmpty())
        return QStringLiteral("信息为空,无法继续进行!");
    bool ok = false;
    text::strToFloat(f.quantity.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("项目数量必须是数字，请重新输入！");
    Money::fromString(f.price.trimmed(), &ok);
    if (!ok || f.price.trimmed().isEmpty())
        return QStringLiteral("项目单价必须是数字，请重新输入！");
    return {};
}

void saveExpense(db::Db& db, const ExpenseForm& f) {
    const std::optional<Money> amount = expenseAmount(f.quantity, f.price);
    // Without an amount nothing is written, and the exception carries the same text the refusal
    // check gives for this form.
    if (!amount)
        throw db::DbError(expenseRefusal(f));
    db::unitOfWork(db, [&] {
        db.insert(QString::fromUtf8(kExpenseTable),
                  {{QStringLiteral("支出日期"), f.date.toString("yyyy-MM-dd")},
                   {QStringLiteral("项目名称"), f.item.trimmed()},
                   {QStringLiteral("项目数量"), f.quantity.trimmed()},
                   {QStringLiteral("单价"), f.price.trimmed()},
                   {QStringLiteral("金额"), amount->toVariant()},
                   {QStringLiteral("经手人"), f.handler.trimmed()},
                   {QStringLiteral("备注"), f.remark.trimmed()}});
    });
}

// Names come from new_fyzc if it has rows. Only when it has none are the names already used in
// 费用支出 offered instead, nulls left out.
QStringList expenseItemNames(db::Db& db) {
    QStringList names;
    for (const QVariantMap& r : db.select(
             QStringLiteral("SELECT fy_name FROM new_fyzc GROUP BY fy_name ORDER BY fy_name")))
        names << r.value("fy_name").toString().trimmed();
    if (!names.isEmpty())
        return names;
    for (const QVariantMap& r : db.select(QStringLiteral(
             "SELECT DISTINCT \"项目名称\" AS item FROM \"费用支出\" WHERE \"项目名称\" IS NOT "
             "NULL ORDER BY item")))
        names << r.value("item").toString().trimmed();
    return names;
}

Money expenseTotal(db::Db& db, const QString& item, const std::optional<QDate>& from,
                   const std::optional<QDate>& to) {
    // Each amount is rounded to four places before adding, so small remainders do not pile up in
    // the sum. The condition 1 = 1 lets each filter below start with AND.
    QString sql =
        QStringLiteral("SELECT ROUND(SUM(ROUND(\"金额\", 4)), 4) FROM \"费用支出\" WHERE 1 = 1");
    db::Params p;
    if (!item.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND \"项目名称\" = :item");
        p.insert("item", item.trimmed());
    }
    // The period applies only when both dates are given, and includes both days. One date alone
    // does not limit the total.
    if (from && to) {
        sql += QStringLiteral(" AND \"支出日期\" >= :from AND \"支出日期\" <= :to");
        p.insert("from", from->toString("yyyy-MM-dd"));
        p.insert("to", to->toString("yyyy-MM-dd"));
    }
    // SUM over no rows is null in SQL, so an empty selection reaches fromVariant as a null value.
    return Money::fromVariant(db.scalar(sql, p));
}

} // namespace frontdesk::office
