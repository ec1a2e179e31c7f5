// Pick lists the report windows share: the card kinds and the item lookup that follows the chosen kind.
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
inline reports_ui::TypeAhead* itemLookup(
    QLineEdit* code, QComboBox* kind, db::DataSet* services, QTableView* serviceList, db::DataSet* stock,
    QTableView* stockList, std::function<void(const QString&, const QString&, const QString&)> take) {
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
            auto f = [&r](const char* n) { return r.value(QString::fromLatin1(n)).toString().trimmed(); };
            take(f(goods ? "store_id" : "serverid"), f(goods ? "store_name" : "servername"),
                 f(goods ? "store_code" : "servercode"));
        });
    QObject::connect(kind, &QComboBox::currentTextChanged, t,
                     [t, services, serviceList, stock, stockList](const QString& k) {
                         if (k == QStringLiteral("货品"))
                             t->setTarget(stock, stockList);
                         else
                             t->setTarget(services, serviceList);
                     });
    return t;
}

} // namespace frontdesk::reports
