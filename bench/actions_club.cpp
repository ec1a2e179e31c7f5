// The member club's cases: points for one card, the member source query of a month and a year,
// and a consumption recorded with its stock line.
#include <QDate>

#include <utility>

#include "bench/actions.h"
#include "frontdesk/club/consumption.h"
#include "frontdesk/club/points.h"
#include "frontdesk/club/source_queries.h"

namespace bench {

namespace {

using namespace frontdesk::club;

// The person of the benchmark's consumptions: their rows are removed after
// every run.
const QString kPerson = QStringLiteral("bench-club");

const QString kTrialSql = QStringLiteral(
    "SELECT DISTINCT m.memno, m.memname, m.birthday, m.sex, m.comdate, m.contel, m.rhhzby, "
    "m.address, m.workunit, x.proname, x.prokind, v.saledate FROM tbl_member m JOIN tbl_salevou v "
    "ON v.memno = m.memno JOIN tbl_salevoumx x ON x.saleid = v.saleid WHERE m.comdate >= ? AND "
    "m.comdate < ? ORDER BY m.memno, v.saledate, x.proname, x.prokind");

void removeBenchConsumptions(db::Db& db) {
    QList<qint64> ids;
    for (const QVariantMap& r : db.select(
             QStringLiteral("SELECT id FROM tbl_consume WHERE person = :p"), {{"p", kPerson}}))
        ids << r.value("id").toLongLong();
    if (!ids.isEmpty())
        deleteConsumptions(db, ids);
}

} // namespace

QList<Action> clubActions(db::Db& db, const Probe& p, const QString& programDir) {
    Q_UNUSED(programDir);
    QList<Action> list;
    if (db.columns(QStringLiteral("tbl_consume")).isEmpty())
        return list;

    // 统计 for one card: its counted bill lines, the total, the stored row.
    // The card of the latest card-paid line, so that the run counts lines.
    QString cardid =
        db.scalar(QStringLiteral("SELECT cardid FROM tbl_salevoumx WHERE ynsave = :y AND ynsub = "
                                 ":y AND ynback = :n AND cardid IS NOT NULL AND cardid <> '' ORDER "
                                 "BY lsid DESC LIMIT 1"),
                  {{"y", QStringLiteral("是")}, {"n", QStringLiteral("否")}})
            .toString();
    if (cardid.isEmpty())
        cardid = p.cardid;
    list.append(
        {"club points of one card",
         [&db, cardid] {
             PointsQuery q;
             q.cardid = cardid;
             return int(computePoints(db, q).lines.size());
         },
         [&db, cardid] {
             const int n = bareRows(
                 db,
                 QStringLiteral("SELECT v.memno, v.memname, v.memcode, x.cardid, x.cardname, "
                                "x.procode, x.proname, x.salemoney, x.salenum, x.kwdiscount, "
                                "v.saledate FROM tbl_salevoumx x JOIN tbl_salevou v ON v.saleid = "
                                "x.saleid WHERE x.ynsave = ? AND x.ynsub = ? AND x.ynback = ? AND "
                                "v.ynback = ? AND x.cardid = ? ORDER BY v.saledate, x.lsid"),
                 {QStringLiteral("是"), QStringLiteral("是"), QStringLiteral("否"),
                  QStringLiteral("否"), cardid});
             db::Transaction t(db);
             db.exec(QStringLiteral("UPDATE tbl_jifen SET summoney = :s, jifen = :j WHERE "
                                    "cardid = :c"),
                     {{"s", QStringLiteral("0.00")}, {"j", 10}, {"c", cardid}});
             t.commit();
             return n;
         }});

    // The trial source query over the month of the latest join, and its year.
    const QDate last = QDate::fromString(
        db.scalar(QStringLiteral("SELECT MAX(comdate) FROM tbl_member")).toString().left(10),
        QStringLiteral("yyyy-MM-dd"));
    const QDate month = last.isValid() ? QDate(last.year(), last.month(), 1) : QDate(2026, 11, 1);
    const struct {
        const char* name;
        QDate from, to;
    } periods[] = {{"club member source query, a month", month, month.addMonths(1).addDays(-1)},
                   {"club member source query, a year", QDate(month.year(), 1, 1),
                    QDate(month.year(), 12, 31)}};
    for (const auto& period : periods) {
        const SourceQuery q{period.from, period.to, {}};
        list.append({QString::fromUtf8(period.name),
                     [&db, q] { return int(trialQuery(db, q).size()); },
                     [&db, q] {
                         return bareRows(db, kTrialSql,
                                         {q.from.toString(QStringLiteral("yyyy-MM-dd")),
                                          q.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))});
                     }});
    }

    // A consumption of one unit of the goods with the most stock: the row,
    // its kind-25 line and the balance, in one transaction.
    const QVariantMap stock =
        db.select(QStringLiteral("SELECT * FROM store WHERE store_num > 10 ORDER BY store_num "
                                 "DESC, store_id LIMIT 1"))
            .value(0);
    if (stock.isEmpty())
        return list;
    const QString goodsId = stock.value("store_id").toString();
    const QString warehouse = stock.value("store_warehouse").toString();
    list.append(
        {"club consumption recorded",
         [&db, goodsId, warehouse, stock] {
             Consumption c{QStringLiteral("BENCH"),
                           QStringLiteral("测试"),
                           goodsId,
                           stock.value("store_code").toString(),
                           stock.value("store_name").toString(),
                           QStringLiteral("1"),
                           Money::fromVariant(stock.value("store_sale")),
                           QDate(2026, 12, 7),
                           kPerson};
             return recordConsumption(db, c, {warehouse, {}}).verdict == ConsumeVerdict::Saved ? 1
                                                                                               : 0;
         },
         [&db, goodsId, warehouse, stock] {
             // The write transaction the program opens (BEGIN IMMEDIATE on SQLite).
             db::Transaction t(db);
             bareRows(db,
                      QStringLiteral("SELECT * FROM store WHERE store_id = ? AND store_warehouse "
                                     "= ? ORDER BY store_num DESC LIMIT 1"),
                      {goodsId, warehouse});
             db.insert(QStringLiteral("tbl_consume"), {{"memcode", QStringLiteral("BENCH")},
                                                       {"memname", QStringLiteral("测试")},
                                                       {"goods_id", goodsId},
                                                       {"num", 1},
                                                       {"saledate", QStringLiteral("2026-12-07")},
                                                       {"person", kPerson},
                                                       {"ynsave", QStringLiteral("否")}});
             const qint64 id = db.lastInsertId(QStringLiteral("tbl_consume"), QStringLiteral("id"));
             db.insert(QStringLiteral("new_goods"), {{"voucher_id", QString::number(id)},
                                                     {"voucher_kind", QStringLiteral("25")},
                                                     {"goods_id", goodsId},
                                                     {"goods_num", 1},
                                                     {"goods_date", stock.value("store_date")},
                                                     {"goods_yxdate", stock.value("store_yxdate")},
                                                     {"warehouse", warehouse}});
             db::Params k{{"g", goodsId}, {"w", warehouse}};
             QString key = QStringLiteral("goods_id = :g AND warehouse = :w");
             for (const auto& [col, from] : {std::pair{"goods_date", "store_date"},
                                             std::pair{"goods_yxdate", "store_yxdate"}}) {
                 const QVariant v = stock.value(QString::fromLatin1(from));
                 key += QStringLiteral(" AND ") + QString::fromLatin1(col) +
                        (v.isNull() ? QStringLiteral(" IS NULL")
                                    : QStringLiteral(" = :") + QString::fromLatin1(col));
                 if (!v.isNull())
                     k.insert(QString::fromLatin1(col), v.toString());
             }
             db.scalar(QStringLiteral("SELECT store_num FROM store_balance WHERE ") + key +
                           db.dialect().forUpdate(),
                       k);
             db.exec(QStringLiteral("UPDATE store_balance SET store_num = store_num - 1 WHERE ") +
                         key,
                     k);
             t.commit();
             return 1;
         },
         {},
         [&db] { removeBenchConsumptions(db); },
         [&db] { removeBenchConsumptions(db); }});
    return list;
}

} // namespace bench
