// The stock alarm's two lists: stock at or above its upper limit, at or below its lower.
#pragma once
#include <QString>

namespace stockroom {

// The two lists (goods name 货品名称 and quantity 货品数量 per stock row).
QString overLimitSql();
QString underLimitSql();

} // namespace stockroom
