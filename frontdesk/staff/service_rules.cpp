// Service rules: a new service's business line and its checks.
#include "frontdesk/staff/service_rules.h"

#include "frontdesk/staff/staff_query.h"

namespace staff {

// The comparison is exact and nothing is trimmed, so a line with a space around it fails.
bool serviceLineValid(const QString& line) {
    return line == QStringLiteral("美容") || line == QStringLiteral("美发");
}

void loadServices(db::DataSet* ds) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_servername ORDER BY serverid"));
}

void loadServicePicks(db::DataSet* ds, const QString& codePrefix) {
    Conditions c;
    // The name "yes" cannot clash with the generated names c0, c1 and so on, which share the same
    // parameter map.
    c.add(QStringLiteral("ynvolid = :yes"), {{"yes", QStringLiteral("是")}});
    // A blank prefix adds no condition, so every valid service is listed.
    c.startsWith(QStringLiteral("servercode"), codePrefix.trimmed());
    ds->reopen("SELECT * FROM tbl_servername" + c.where() + " ORDER BY servercode, serverid",
               c.params());
}

void loadService(db::DataSet* ds, const QString& serverid) {
    // Unlike the query windows, a blank number is still compared here and does not widen the
    // selection to every service.
    ds->reopen(QStringLiteral("SELECT * FROM tbl_servername WHERE serverid = :id"),
               {{"id", serverid.trimmed()}});
}

void loadServiceQuery(db::DataSet* ds, const ServiceQuery& q) {
    // Number 12 with code A gives serverid = :c0 AND SUBSTR(servercode, 1, :c2) = :c1, where c2 is
    // the prefix length 1.
    Conditions c;
    c.equals(QStringLiteral("serverid"), q.serverid.trimmed());
    c.equals(QStringLiteral("servername"), q.servername.trimmed());
    c.startsWith(QStringLiteral("servercode"), q.servercode.trimmed());
    c.equals(QStringLiteral("ynvolid"), q.ynvolid.trimmed());
    ds->reopen("SELECT * FROM tbl_servername" + c.where() + " ORDER BY serverid", c.params());
}

void loadServiceGoods(db::DataSet* ds) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_servergoods ORDER BY serverid, goodsid"));
}

void loadServiceGoodsQuery(db::DataSet* ds, const ServiceQuery& q) {
    // The ynvolid field of q is not used here, so filling it does not narrow the result.
    Conditions c;
    c.equals(QStringLiteral("serverid"), q.serverid.trimmed());
    c.equals(QStringLiteral("servername"), q.servername.trimmed());
    c.startsWith(QStringLiteral("servercode"), q.servercode.trimmed());
    ds->reopen("SELECT * FROM tbl_servergoods" + c.where() + " ORDER BY serverid, goodsid",
               c.params());
}

void loadGoodsPicks(db::DataSet* ds, const QString& codePrefix) {
    // No validity condition is set for goods, so a blank prefix lists the whole table.
    Conditions c;
    c.startsWith(QStringLiteral("goods_code"), codePrefix.trimmed());
    ds->reopen("SELECT * FROM tbl_goods" + c.where() + " ORDER BY goods_code, goods_id",
               c.params());
}

} // namespace staff
