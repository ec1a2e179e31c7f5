// Service rules: a new service's business line and its checks.
#pragma once
#include <QString>

#include "common/db/dataset.h"

namespace staff {

// A new service's business line: exactly "美容" or "美发".
bool serviceLineValid(const QString& line);

// Every service, valid or not (the service window's list).
void loadServices(db::DataSet* ds);
// Type-ahead pick list: valid services whose code begins with the trimmed text.
void loadServicePicks(db::DataSet* ds, const QString& codePrefix);
// The service numbered id (trimmed), valid or not.
void loadService(db::DataSet* ds, const QString& serverid);

// 服务信息查询: each filled field (trimmed): number, name and validity equal,
// code by prefix. All empty: every service.
struct ServiceQuery {
    QString serverid, servername, servercode, ynvolid;
};
void loadServiceQuery(db::DataSet* ds, const ServiceQuery& q);

// Every service-goods pair.
void loadServiceGoods(db::DataSet* ds);
// 服务所需货品查询: number and name equal, code by prefix (filled fields only).
void loadServiceGoodsQuery(db::DataSet* ds, const ServiceQuery& q);

// Type-ahead goods pick list: goods whose code begins with the trimmed text.
void loadGoodsPicks(db::DataSet* ds, const QString& codePrefix);

} // namespace staff
