// The stock alarm's two lists: stock at or above its upper limit, at or below its lower.
#include "stockroom/app/stock_alarm.h"

namespace stockroom {

QString overLimitSql() {
    return QStringLiteral("select store_name as 货品名称,store_num as 货品数量 from store where "
                          "round(store_num,4)>=round(goods_limup,4)");
}

QString underLimitSql() {
    return QStringLiteral("select store_name as 货品名称,store_num as 货品数量 from store where "
                          "round(store_num,4)<=round(goods_limdown,4)");
}

} // namespace stockroom
