// Gross profit, expense statistics and staff turnover of a date range.
#include "frontdesk/reports/profit_turnover.h"

#include <algorithm>

#include <QHash>

#include "common/base/money_round.h"
#include "common/db/report_read.h"
#include "common/db/side_read.h"
#include "frontdesk/reports/cash_income.h"

namespace frontdesk::reports {

namespace {
Money turnoverSum(db::Db& db, const char* sql, const db::Params& p) {
    return Money::fromVariant(db.scalar(QString::fromUtf8(sql), p));
}
} // namespace

void computeGrossProfit(db::Db& db, QDate d1, QDate d2, GrossProfit& out) {
    out = GrossProfit{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), {}};
    const db::Params p{{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}};
    // Every sum reads the same moment, however long the report takes while the tills save.
    const db::ReportRead moment(db);
    Money cash;
    cash += turnoverSum(
        db, "SELECT ROUND(SUM(ssje), 4) FROM tbl_salevou WHERE saledate >= :d1 AND saledate <= :d2",
        p);
    // A bill's received total holds its card-paid lines too: the card's money
    // came in as its sale or recharge, so that part comes off.
    cash -= turnoverSum(
        db,
        "SELECT ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE v.saledate >= :d1 "
        "AND v.saledate <= :d2 AND m.ynsub = '是' AND m.ynsave = '是'",
        p);
    // Lines voided in cash: the whole worth off, less their voucher cover,
    // which the void did not hand back (their open items are added back
    // below with the settlements, as the void closed them).
    cash -= turnoverSum(
        db,
        "SELECT ROUND(SUM(ROUND(CAST(salemoney * salenum * kwdiscount AS NUMERIC), 4)), 4) "
        "FROM tbl_salevoumx WHERE backdate >= :d1 AND backdate <= :d2 AND ynback = '是' "
        "AND ynsub = '否'",
        p);
    cash += voidedLineCover(db, QString(), p);
    // A voucher use an upgrade found no cash line for took the place of no
    // cash (it stood on card-paid lines), yet its bill's received total is
    // net of it: it comes back.
    cash += turnoverSum(db,
                        "SELECT ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d JOIN tbl_salevou v "
                        "ON v.saleid = d.saleid WHERE v.saledate >= :d1 AND v.saledate <= :d2 "
                        "AND COALESCE(d.lsid, '') = ''",
                        p);
    cash +=
        turnoverSum(db,
                    "SELECT ROUND(SUM(getmoney), 4) FROM tbl_fillcard WHERE filldate >= :d1 AND "
                    "filldate <= :d2",
                    p);
    // An ordinary bill's ssje is already net of its on-account items: those
    // of its lines, those an upgrade left with the bill itself, and an older
    // program's further items under a "GZ" number that name no bill. Only a
    // card sale's, numbered by its card, come off here.
    cash -= turnoverSum(db,
                        "SELECT ROUND(SUM(g.qkmoney), 4) FROM tbl_gzqk g WHERE g.flag = '1' "
                        "AND g.fsrq >= :d1 AND g.fsrq <= :d2 AND EXISTS (SELECT 1 FROM "
                        "tbl_salevoumx m WHERE m.proid = g.bhno AND m.prokind = '售卡')",
                        p);
    cash +=
        turnoverSum(db,
                    "SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '0' AND fsrq >= :d1 "
                    "AND fsrq <= :d2",
                    p);
    cash +=
        turnoverSum(db,
                    "SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' AND hkrq >= :d1 "
                    "AND hkrq <= :d2",
                    p);
    cash -=
        turnoverSum(db,
                    "SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE ynvoid = '作废' AND hkrq >= "
                    ":d1 AND hkrq <= :d2",
                    p);
    // Balances paid back on refunded cards left the till.
    cash -= turnoverSum(db,
                        "SELECT ROUND(SUM(surmoney), 4) FROM tbl_backcard WHERE backdate >= :d1 "
                        "AND backdate <= :d2",
                        p);
    out.cash = cash.toString(2);
    out.expenses = turnoverSum(db,
                               "SELECT ROUND(SUM(\"金额\"), 4) FROM \"费用支出\" "
                               "WHERE \"支出日期\" >= :d1 AND \"支出日期\" <= :d2",
                               p)
                       .toString(2);
    // Pre-sale documents' lines, then the retail lines of the bills.
    Money cost =
        turnoverSum(db,
                    "SELECT ROUND(SUM(ROUND(g.goods_num * g.goods_price, 4)), 4) FROM new_goods g "
                    "JOIN new_prepare r ON r.prepare_id = g.voucher_id WHERE g.voucher_kind = '8' "
                    "AND r.prepare_date >= :d1 AND r.prepare_date <= :d2",
                    p);
    out.cost = cost.toString(2);
    // A goods line's cost stands on its bill's day whatever became of it
    // later, and its void takes the cost back on the void's day, as its cash
    // goes back that day: a past day keeps the cost it had. The void keeps
    // the line's own stock row and brings the goods back by a row of its
    // own, which is no cost.
    cost += turnoverSum(
        db,
        "SELECT ROUND(SUM(ROUND(g.goods_num * g.goods_price, 4)), 4) FROM new_goods g "
        "JOIN tbl_salevoumx m ON m.lsid = g.voucher_id AND m.proid = g.goods_id "
        "JOIN tbl_salevou v ON v.saleid = m.saleid WHERE g.voucher_kind = '24' "
        "AND m.prokind = '货品' AND m.ynsave = '是' AND v.saledate >= :d1 AND v.saledate <= :d2",
        p);
    cost -=
        turnoverSum(db,
                    "SELECT ROUND(SUM(ROUND(g.goods_num * g.goods_price, 4)), 4) FROM new_goods g "
                    "JOIN tbl_salevoumx m ON m.lsid = g.voucher_id AND m.proid = g.goods_id "
                    "WHERE g.voucher_kind = '24' AND m.prokind = '货品' AND m.ynsave = '是' "
                    "AND m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2",
                    p);
    out.cost = cost.toString(2);
    out.profit = shortestText(Money::fromString(out.cash) - Money::fromString(out.cost) -
                              Money::fromString(out.expenses));
}

Query expenseItemsQuery(QDate d1, QDate d2) {
    return {QStringLiteral(
                "SELECT \"项目名称\", ROUND(SUM(\"金额\"), 4) AS \"合计金额\" FROM \"费用支出\" "
                "WHERE \"支出日期\" >= :d1 AND \"支出日期\" <= :d2 GROUP BY \"项目名称\" "
                "ORDER BY \"项目名称\""),
            {{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
             {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}}};
}

QString expenseTotalLine(db::Db& db, QDate d1, QDate d2) {
    const Money m =
        turnoverSum(db,
                    "SELECT ROUND(SUM(\"金额\"), 4) FROM \"费用支出\" "
                    "WHERE \"支出日期\" >= :d1 AND \"支出日期\" <= :d2",
                    {{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}});
    return QStringLiteral("合计金额 :") + m.toString(2);
}

namespace {
// The range (and the employee) of a turnover read, as a WHERE clause and its
// parameters.
QString turnoverWhere(QDate d1, QDate d2, const QString& mrsname, db::Params& params) {
    QString where = QStringLiteral(" WHERE saledate >= :d1 AND saledate <= :d2");
    params.insert(QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd")));
    params.insert(QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd")));
    if (!mrsname.trimmed().isEmpty()) {
        where += QStringLiteral(" AND mrsname = :n");
        params.insert(QStringLiteral("n"), mrsname.trimmed());
    }
    return where;
}

// The lines of staffTurnoverQuery's server form, grouped as it groups them.
const char* const kTurnoverLines =
    "SELECT mrsname, mrormf, prokind, CASE WHEN prokind = '充值' THEN id END AS rid, "
    "MIN(saledate) AS day, SUM(je) AS je FROM \"员工创收\"";
} // namespace

Query staffTurnoverQuery(QDate d1, QDate d2, const QString& mrsname, db::Engine engine) {
    Query q;
    // The range (and the employee) on each side of the union, so that each
    // view reads its rows by its date index.
    const QString where = turnoverWhere(d1, d2, mrsname, q.params);
    const QString groups =
        QStringLiteral(") t GROUP BY mrsname, mrormf, prokind ORDER BY mrsname, mrormf, prokind");
    const QString head =
        QStringLiteral("SELECT mrsname, mrormf, prokind, ROUND(SUM(je), 2) AS zje FROM (");
    if (engine == db::Engine::PostgreSQL) {
        // The union merges identical rows. No two lines are alike (each has
        // its number), nor two recharges, and a line is like a recharge only
        // as kind "充值", the recharges' kind: so the lines are added up per
        // group as they are read, in parallel, each "充值" line in a group
        // of its own, and a recharge alike to such a line is left out. The
        // server adds exact decimals, so the order of the adding changes no
        // sum; SQLite adds binary fractions, whose sum may differ in the
        // last place with the order, so it keeps the one union.
        q.sql = QStringLiteral("WITH l AS (") + QString::fromUtf8(kTurnoverLines) + where +
                QStringLiteral(" GROUP BY 1, 2, 3, 4) ") + head +
                QStringLiteral("SELECT mrsname, mrormf, prokind, je FROM l UNION ALL SELECT "
                               "mrsname, mrormf, prokind, je FROM \"员工创收1\" r") +
                where +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM l WHERE l.rid = r.id AND l.prokind "
                               "= r.prokind AND l.mrsname IS NOT DISTINCT FROM r.mrsname AND "
                               "l.mrormf IS NOT DISTINCT FROM r.mrormf AND l.je IS NOT DISTINCT "
                               "FROM r.je AND l.day IS NOT DISTINCT FROM r.saledate)") +
                groups;
        return q;
    }
    q.sql = head +
            QStringLiteral("SELECT id, mrsname, mrormf, prokind, je, saledate FROM "
                           "\"员工创收\"") +
            where +
            QStringLiteral(
                " UNION SELECT id, mrsname, mrormf, prokind, je, saledate FROM \"员工创收1\"") +
            where + groups;
    return q;
}

namespace {
// A group of the turnover: employee, business line and kind, each a text or null.
struct TurnoverKey {
    QVariant mrsname, mrormf, prokind;
};

// Equal or both null, as IS NOT DISTINCT FROM compares them.
bool sameText(const QVariant& a, const QVariant& b) {
    return a.isNull() || b.isNull() ? a.isNull() && b.isNull() : a.toString() == b.toString();
}
bool sameAmount(const QVariant& a, const QVariant& b) {
    return a.isNull() || b.isNull() ? a.isNull() && b.isNull()
                                    : Money::fromVariant(a) == Money::fromVariant(b);
}
bool operator==(const TurnoverKey& a, const TurnoverKey& b) {
    return sameText(a.mrsname, b.mrsname) && sameText(a.mrormf, b.mrormf) &&
           sameText(a.prokind, b.prokind);
}
size_t qHash(const TurnoverKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.mrsname.toString(), k.mrormf.toString(), k.prokind.toString());
}

// The server's order of texts: by their UTF-8 bytes (the database's C
// collation), nulls last.
int textOrder(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(a.isNull()) - int(b.isNull());
    return a.toString().toUtf8().compare(b.toString().toUtf8());
}

// A group's amount: the sum of its amounts, null when all were null.
struct TurnoverSum {
    Money total;
    bool any = false;
    QVariant none; // a null amount as read
    void add(const QVariant& je) {
        if (je.isNull()) {
            none = je;
            return;
        }
        total += Money::fromVariant(je);
        any = true;
    }
};
} // namespace

QList<QVariantMap> staffTurnoverRows(db::Db& db, QDate d1, QDate d2, const QString& mrsname) {
    const QString zje = QStringLiteral("zje");
    // The lines and the recharges read the same moment.
    const db::ReportRead moment(db);
    if (!db::readsBeside(db)) {
        const Query q = staffTurnoverQuery(d1, d2, mrsname, db.engine());
        QList<QVariantMap> rows = db.select(q.sql, q.params);
        if (db.engine() == db::Engine::PostgreSQL)
            for (QVariantMap& r : rows)
                if (!r.value(zje).isNull())
                    r.insert(zje, shortestText(Money::fromVariant(r.value(zje))));
        return rows;
    }
    // The recharges' business line is looked up per card, the longest part
    // after the lines: they are read on a connection of their own while this
    // one adds up the lines, and both are merged here as the union does.
    db::Params p;
    const QString where = turnoverWhere(d1, d2, mrsname, p);
    db::SideRead<QList<QVariantMap>> side(db, [where, p](db::Db& d) {
        return d.select(
            QStringLiteral("SELECT id, mrsname, mrormf, je, saledate FROM \"员工创收1\"") + where,
            p);
    });
    const QList<QVariantMap> lines = db.select(
        QString::fromUtf8(kTurnoverLines) + where + QStringLiteral(" GROUP BY 1, 2, 3, 4"), p);
    const QList<QVariantMap> recharges = side.get();

    const QString kMrsname = QStringLiteral("mrsname"), kMrormf = QStringLiteral("mrormf"),
                  kProkind = QStringLiteral("prokind"), kJe = QStringLiteral("je");
    QHash<TurnoverKey, TurnoverSum> sums;
    QMultiHash<QString, const QVariantMap*> rechargeLines; // the "充值" lines by number
    for (const QVariantMap& l : lines) {
        sums[{l.value(kMrsname), l.value(kMrormf), l.value(kProkind)}].add(l.value(kJe));
        const QVariant rid = l.value(QStringLiteral("rid"));
        if (!rid.isNull())
            rechargeLines.insert(rid.toString(), &l);
    }
    const QVariant recharge = QStringLiteral("充值");
    for (const QVariantMap& r : recharges) {
        const QVariant id = r.value(QStringLiteral("id"));
        // A recharge alike in every column to a "充值" line is that line.
        bool alike = false;
        if (!id.isNull())
            for (auto it = rechargeLines.constFind(id.toString());
                 !alike && it != rechargeLines.cend() && it.key() == id.toString(); ++it) {
                const QVariantMap& l = *it.value();
                alike =
                    sameText(l.value(kMrsname), r.value(kMrsname)) &&
                    sameText(l.value(kMrormf), r.value(kMrormf)) &&
                    sameAmount(l.value(kJe), r.value(kJe)) &&
                    sameText(l.value(QStringLiteral("day")), r.value(QStringLiteral("saledate")));
            }
        if (!alike)
            sums[{r.value(kMrsname), r.value(kMrormf), recharge}].add(r.value(kJe));
    }

    QList<TurnoverKey> keys = sums.keys();
    std::sort(keys.begin(), keys.end(), [](const TurnoverKey& a, const TurnoverKey& b) {
        if (const int c = textOrder(a.mrsname, b.mrsname))
            return c < 0;
        if (const int c = textOrder(a.mrormf, b.mrormf))
            return c < 0;
        return textOrder(a.prokind, b.prokind) < 0;
    });
    QList<QVariantMap> out;
    out.reserve(keys.size());
    for (const TurnoverKey& k : keys) {
        const TurnoverSum& s = sums.value(k);
        out.append({{kMrsname, k.mrsname},
                    {kMrormf, k.mrormf},
                    {kProkind, k.prokind},
                    {zje, s.any ? QVariant(shortestText(s.total.rounded(2))) : s.none}});
    }
    return out;
}

QList<TurnoverPage> turnoverPages(const QList<QVariantMap>& rows, QDate d1, QDate d2,
                                  int linesPerPage) {
    const QString range = QStringLiteral("[从") + d1.toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral("到") + d2.toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral("]");
    auto heading = [](const QString& name) -> QString {
        return QStringLiteral("【") + name + QStringLiteral(" 的创收统计】");
    };
    QList<TurnoverPage> pages;
    QString current;
    for (const QVariantMap& r : rows) {
        const QString name = r.value(QStringLiteral("mrsname")).toString().trimmed();
        if (pages.isEmpty() || name != current || pages.last().lines.size() >= linesPerPage) {
            pages.append({heading(name), {}, range});
            current = name;
        }
        pages.last().lines.append(
            QString(r.value(QStringLiteral("prokind")).toString() + QStringLiteral("  ") +
                    r.value(QStringLiteral("mrormf")).toString().trimmed() + QStringLiteral("  ") +
                    Money::fromVariant(r.value(QStringLiteral("zje"))).toString(2) +
                    QStringLiteral(" 元"))
                .trimmed());
    }
    if (pages.isEmpty())
        pages.append({heading(QString()), {}, range});
    return pages;
}

} // namespace frontdesk::reports
