// Pick lists the report windows share: the card kinds and the item lookup that follows the chosen
// kind.
#pragma once
#include <QComboBox>

#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_widgets.h"

namespace frontdesk::reports {

// The valid card kinds with their lower limit, price and card-sale commission.
inline void loadCardKinds(db::DataSet* ds) {
    ds->reopen(QStringLiteral("SELECT c.cardname AS \"卡名称\", c.limdown AS \"下限\", "
                              "c.cardmoney AS \"售卡金额\", s.tnum AS \"提成\" FROM tbl_card c "
                              "LEFT JOIN tbl_selldraw s ON s.cardname = c.cardname "
                              "WHERE c.ynvolid = '是' ORDER BY c.cardname"));
}

// The item lookup on a code field: valid services for "服务", stock goods for
// "货品", nothing for the other kinds; `take` gets number, name and code.
inline reports_ui::TypeAhead*
itemLookup(QLineEdit* code, QComboBox* kind, db::DataSet* services, QTableView* serviceList,
           db::DataSet* stock, QTableView* stockList,
           std::function<void(const QString&, const QString&, const QString&)> take) {
    auto* t = new reports_ui::TypeAhead(
        code, services, serviceList,
        [kind](db::DataSet* ds, const QString& s) {
            if (kind->currentText() == QStringLiteral("货品"))
                billing::loadStockList(ds, s, {}, {});
            else if (kind->currentText() == QStringLiteral("服务"))
                billing::loadServiceList(ds, s);
        },
        [take](const QVariantMap& r) {
            const bool goods = r.contains(QStringLiteral("store_id"));
            auto f = [&r](const char* n) {
                return r.value(QString::fromLatin1(n)).toString().trimmed();
            };
            take(f(goods ? "store_id" : "serverid"), f(goods ? "store_name" : "servername"),
                 f(goods ? "store_code" : "servercode"));
        });
    // The stock list is closed, like the service list, until the kind is 货品
    // and a code is typed; the window keeps its room, as when it stood open.
    QSizePolicy room = stockList->sizePolicy();
    room.setRetainSizeWhenHidden(true);
    stockList->setSizePolicy(room);
    stockList->hide();
    QObject::connect(kind, &QComboBox::currentTextChanged, t,
                     [t, services, serviceList, stock, stockList](const QString& k) {
                         if (k == QStringLiteral("货品"))
                             t->setTarget(stock, stockList);
                         else
                             t->setTarget(services, serviceList);
                     });
    return t;
}

// Member and employee pick lists: the grid and its type-ahead on a field.
inline QTableView* memberPickList(QWidget* parent, const char* name, db::DataSet* ds) {
    QTableView* g = ui::pickList(parent, name);
    ui::bindGrid(
        g, ds,
        ui::columns({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
    return g;
}
inline QTableView* employeePickList(QWidget* parent, const char* name, db::DataSet* ds) {
    QTableView* g = ui::pickList(parent, name);
    ui::bindGrid(g, ds, ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}}));
    return g;
}
// Members whose code begins with the text; the pick fills number, name and
// (when given) code.
inline reports_ui::TypeAhead* memberLookup(QLineEdit* field, db::DataSet* ds, QTableView* list,
                                           QLineEdit* no, QLineEdit* name, QLineEdit* code) {
    return new reports_ui::TypeAhead(
        field, ds, list, [](db::DataSet* d, const QString& s) { billing::loadMemberList(d, s); },
        [no, name, code](const QVariantMap& r) {
            no->setText(r.value(QStringLiteral("memno")).toString().trimmed());
            name->setText(r.value(QStringLiteral("memname")).toString().trimmed());
            if (code)
                code->setText(r.value(QStringLiteral("memcode")).toString().trimmed());
        });
}
// Employees (not the administrator) whose code begins with the text.
inline reports_ui::TypeAhead*
employeeLookup(QLineEdit* field, db::DataSet* ds, QTableView* list,
               std::function<void(const QString&, const QString&)> take) {
    return new reports_ui::TypeAhead(
        field, ds, list, [](db::DataSet* d, const QString& s) { billing::loadEmployeeList(d, s); },
        [take](const QVariantMap& r) {
            take(r.value(QStringLiteral("empid")).toString().trimmed(),
                 r.value(QStringLiteral("empname")).toString().trimmed());
        });
}

} // namespace frontdesk::reports
