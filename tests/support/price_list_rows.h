// The rows 员工提成设置 makes its price list from: a card kind, a service and a goods.
#pragma once
#include "common/db/db.h"

namespace testing_support {

// 金卡 (beauty discount 0.8, others 0.9), the service S1 面部护理 at 200 and
// the goods G1 面霜 at 100.
inline void addPriceListSources(db::Db& db) {
    db.insert("tbl_card", {{"cardname", QStringLiteral("金卡")},
                           {"ynvolid", QStringLiteral("是")},
                           {"mrzk", 0.8},
                           {"discount", 0.9}});
    db.insert("tbl_servername", {{"serverid", "S1"},
                                 {"servername", QStringLiteral("面部护理")},
                                 {"servercode", "mbhl"},
                                 {"servershow", QStringLiteral("美容")},
                                 {"servermoney", "200"},
                                 {"ynvolid", QStringLiteral("是")}});
    db.insert("tbl_goods", {{"goods_id", "G1"},
                            {"goods_name", QStringLiteral("面霜")},
                            {"goods_code", "ms"},
                            {"goods_kind", QStringLiteral("美容")},
                            {"goods_sale", "100"}});
}

} // namespace testing_support
