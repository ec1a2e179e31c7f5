// The card price list: its six commission settings and the generator of its rows.
#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "common/db/dataset.h"
#include "common/db/db.h"
#include "common/base/money.h"

namespace staff {

// The six commission settings of the card price list, as typed.
struct CommissionSettings {
    QString mrfw; // beauty services: first commission
    QString mrsg; // beauty services: second commission
    QString mfdg; // hair services: first commission
    QString mfxg; // hair services: second commission
    QString mrhp; // beauty goods: first commission
    QString mfhp; // hair goods: first commission
};

// The amount-or-rate rule: a setting of 1 or more is a fixed amount (exactly
// 1 is the amount 1); below 1 it is a rate of the price after the card's
// discount: setting x list price x discount. Without a discount a rate
// gives no commission. The setting must be a valid number (settingValid).
std::optional<Money> commission(const QString& setting, Money listPrice,
                                std::optional<double> discount);
// A setting is a plain decimal of 0 or more that fits an amount.
bool settingValid(const QString& setting);

enum class PriceListStop {
    None,         // ran to the end
    EmptySetting, // a setting is empty: nothing written
    BadSetting,   // a setting is not a number of 0 or more: nothing written
    NoCards,      // no valid card kind: nothing written
    NoServices,   // no service: nothing written
    NoGoods,      // no goods: the service rows stay
};

// A row the database would not take (a value too wide for its column, ...).
struct RefusedRow {
    QString cardname, id, nname, reason;
};

struct PriceListResult {
    PriceListStop stop = PriceListStop::None;
    int added = 0;    // rows written
    int existing = 0; // pairs already in the list, left as they are
    QList<RefusedRow> refused;
};

// Adds to tbl_cardsergood the missing rows of every valid card kind crossed
// with every service (valid or not) and every goods item: the price after
// the card's discount (mrzk for services, discount for goods) and the two
// commissions by the settings. Existing rows, hand corrections included,
// are never changed. The service rows and the goods rows are each written
// in one unit of work. progress gets the bar's value (0..100) as the run goes.
// Throws db::DbError when a table cannot be read.
PriceListResult generatePriceList(db::Db& db, const CommissionSettings& settings,
                                  const std::function<void(int)>& progress = {});

} // namespace staff

namespace staff {

// Every row of the price list.
void loadPriceList(db::DataSet* ds);
// 员工提成查询: each filled field (trimmed): card kind, item kind, number and
// name equal, code by prefix.
struct PriceListQuery {
    QString cardname, kind, id, nname, ccode;
};
void loadPriceListQuery(db::DataSet* ds, const PriceListQuery& q);
// Deletes every row of the price list. Throws db::DbError.
void clearPriceList(db::Db& db);

} // namespace staff
