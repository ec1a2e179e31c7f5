// The selections of the front-desk query windows: sale detail, service statistics, voids,
// salon-goods usage, designated staff, goods sales.
#include "frontdesk/reports/report_queries.h"

#include "common/db/dataset.h"
#include "common/db/like.h"

namespace frontdesk::reports {

namespace {

// A line's worth, rounded to four places as money.
const char* const kWorth = "ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)";

// Conditions from filled fields, each value bound.
class Where {
public:
    // Keeps a reference to the caller's query and appends to its text at once, so the query must
    // outlive this object and its SQL must already contain a WHERE, since every condition starts
    // with AND. Use one Where per query: numbering restarts at p0 in each, and a second one would
    // overwrite the first one's values in params.
    explicit Where(Query& q) : q_(q) {}
    // A blank field adds no condition, which is how an unfilled filter comes to mean no
    // restriction. On a fresh query, eq("v.memno", " 12 ") appends " AND v.memno = :p0" and stores
    // p0 = "12". Only the value is bound; the column goes into the SQL as text, so it must come
    // from code and not from user input.
    void eq(const QString& column, const QString& value) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q_.sql += QStringLiteral(" AND ") + column + QStringLiteral(" = :") + bind(v);
    }
    void prefix(const QString& column, const QString& value) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        // The escape clause has to stand directly behind the placeholder, because it belongs to
        // this LIKE and to the pattern that likePrefix built.
        q_.sql += QStringLiteral(" AND ") + column + QStringLiteral(" LIKE :") +
                  bind(db::likePrefix(v)) + QString::fromLatin1(db::kLikeEscape);
    }
    void contains(const QString& column, const QString& value) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q_.sql += QStringLiteral(" AND ") + column + QStringLiteral(" LIKE :") +
                  bind(db::likeContains(v)) + QString::fromLatin1(db::kLikeEscape);
    }
    // Both ends are inclusive, and unlike the other conditions this one is always added: an
    // invalid QDate gives an empty string, which is bound as such. The two bind calls may run in
    // either order, so d1 can become p0 or p1, but each name lands beside its own comparison and
    // the pairing holds.
    void dates(const QString& column, QDate d1, QDate d2) {
        q_.sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= :") +
                  bind(d1.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" AND ") +
                  column + QStringLiteral(" <= :") +
                  bind(d2.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Stores the value and returns its placeholder name without the colon, which the caller
    // writes. It is public so that a query can build a condition the other methods can't express,
    // such as the OR on staff in saleDetailQuery, while still drawing on the same numbering.
    QString bind(const QVariant& v) {
        const QString name = QStringLiteral("p%1").arg(n_++);
        q_.params.insert(name, v);
        return name;
    }

private:
    Query& q_;
    int n_ = 0;
};

// The always-true 1 = 1 lets every later condition start with AND, even when no filter is filled.
// The inner join gives one row per line, so bill columns such as ssje repeat on each line of a
// bill and must not be summed over the rows.
const char* const kLinesOfBills =
    " FROM tbl_salevou v JOIN tbl_salevoumx m ON m.saleid = v.saleid WHERE 1 = 1";

// The member, item, card and staff filters of the void and designated-staff
// queries; the member code by prefix or exactly, as each query has it.
void lineFilters(Where& w, const LineFilter& f, bool memcodePrefix) {
    w.eq(QStringLiteral("v.saleid"), f.saleid);
    w.eq(QStringLiteral("v.memno"), f.memno);
    w.eq(QStringLiteral("v.memname"), f.memname);
    // voidLineQuery passes false, so "12" finds only code 12; designatedQuery passes true, so "12"
    // also finds 1203.
    if (memcodePrefix)
        w.prefix(QStringLiteral("v.memcode"), f.memcode);
    else
        w.eq(QStringLiteral("v.memcode"), f.memcode);
    w.eq(QStringLiteral("m.prokind"), f.prokind);
    w.eq(QStringLiteral("m.proid"), f.proid);
    w.eq(QStringLiteral("m.proname"), f.proname);
    w.prefix(QStringLiteral("m.procode"), f.procode);
    w.eq(QStringLiteral("m.cardid"), f.cardid);
    w.eq(QStringLiteral("m.cardname"), f.cardname);
    w.eq(QStringLiteral("m.mrsno"), f.mrsno);
    w.eq(QStringLiteral("m.mrsname"), f.mrsname);
}
} // namespace

Query saleDetailQuery(const SaleDetailFilter& f) {
    Query q;
    // The worth is rounded twice, to four places inside kWorth and then to one for je: 19.9 * 3 *
    // 0.85 = 50.745 is shown as 50.7.
    q.sql = QStringLiteral("SELECT m.saleid, m.lcid, m.lsid, m.prokind, m.proid, m.proname, "
                           "m.procode, m.salemoney, "
                           "m.salenum, ROUND(") +
            QString::fromLatin1(kWorth) +
            QStringLiteral(
                ", 1) AS je, m.cardid, m.kwdiscount, m.cardname, m.ynsub, m.ynsave, "
                "m.guestnature, m.mrsno, m.xgname, m.xgno, m.zgno, m.zlname, m.zlno, m.mrsname, "
                "m.ynpoint, m.backdate, m.zgname, v.mrormf, v.ssje, v.ynprint, v.opername, "
                "v.operno, v.memcode, v.memname, v.memno, v.saledate") +
            QString::fromLatin1(kLinesOfBills) +
            QStringLiteral(" AND v.ynback = '否' AND m.ynback = '否' AND m.ynsave = '是'");
    // Created only after the base text is complete, since conditions are appended to the end of
    // q.sql; for the same reason ORDER BY is added after the last filter.
    Where w(q);
    w.dates(QStringLiteral("v.saledate"), f.d1, f.d2);
    w.eq(QStringLiteral("v.saleid"), f.saleid);
    w.eq(QStringLiteral("v.memno"), f.memno);
    w.eq(QStringLiteral("v.memname"), f.memname);
    w.eq(QStringLiteral("m.lcid"), f.lsid);
    w.eq(QStringLiteral("m.prokind"), f.prokind);
    w.eq(QStringLiteral("m.proid"), f.proid);
    w.eq(QStringLiteral("m.proname"), f.proname);
    w.prefix(QStringLiteral("m.procode"), f.procode);
    w.eq(QStringLiteral("m.cardid"), f.cardid);
    w.eq(QStringLiteral("m.cardname"), f.cardname);
    // One value is bound once and its placeholder used twice, so a line matches when the person is
    // in either column. The parentheses are needed: AND binds tighter than OR, and without them a
    // zlname match would bypass the date range and the other filters.
    if (!f.staff.trimmed().isEmpty()) {
        const QString p = w.bind(f.staff.trimmed());
        q.sql += QStringLiteral(" AND (m.mrsname = :") + p + QStringLiteral(" OR m.zlname = :") +
                 p + QStringLiteral(")");
    }
    w.eq(QStringLiteral("v.opername"), f.opername);
    q.sql += QStringLiteral(" ORDER BY v.saledate, m.saleid, m.lsid");
    return q;
}

namespace {
// Any kind other than the two named, an empty one included, goes to others, so the three totals
// together always cover every amount passed in.
void addByKind(KindTotals& t, const QString& kind, Money m) {
    if (kind == QStringLiteral("服务"))
        t.services += m;
    else if (kind == QStringLiteral("售卡"))
        t.cardSales += m;
    else
        t.others += m;
}
} // namespace

// Adds up rows already in memory; a row without a prokind value counts under others.
KindTotals kindTotals(const QList<QVariantMap>& rows, const QString& amountColumn) {
    KindTotals t;
    for (const QVariantMap& r : rows)
        addByKind(t, r.value(QStringLiteral("prokind")).toString().trimmed(),
                  Money::fromVariant(r.value(amountColumn)));
    return t;
}

KindTotals kindTotals(db::DataSet& lines, const QString& amountColumn) {
    // Summed as whole ten-thousandths: integers add exactly on both engines,
    // where SQLite would add the amounts as doubles.
    KindTotals t;
    // amountColumn becomes part of the SQL text, so it must be a column name or expression chosen
    // by code. An amount of 12.5 is summed as 125000 and turned back by Money::fromUnits.
    const QString units =
        QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS BIGINT))").arg(amountColumn);
    // Each group holds the kind at index 0 and the sum at index 1. Kinds that differ only in
    // surrounding spaces arrive as separate groups and are added together after trimming.
    for (const QVariantList& g : lines.aggregateBy(QStringLiteral("prokind"), {units}))
        addByKind(t, g.value(0).toString().trimmed(), Money::fromUnits(g.value(1).toLongLong()));
    return t;
}

Query serviceCountQuery(QDate d1, QDate d2, const QString& proname, const QString& proid) {
    Query q;
    q.sql = QStringLiteral("SELECT v.saledate AS \"开单日期\", m.proid AS \"服务编号\", "
                           "m.proname AS \"服务名称\", m.procode AS \"服务代号\", "
                           "SUM(m.salenum) AS \"数量\"") +
            QString::fromLatin1(kLinesOfBills) +
            QStringLiteral(" AND v.ynback = '否' AND m.ynback = '否' AND m.ynsave = '是' "
                           "AND m.prokind = '服务'");
    Where w(q);
    w.dates(QStringLiteral("v.saledate"), d1, d2);
    w.eq(QStringLiteral("m.proname"), proname);
    w.eq(QStringLiteral("m.proid"), proid);
    // Name and code are grouped along with the number, so a service sold under two names on one
    // day gives two rows. Two lines alike in all four, with quantities 2 and 1, give one row with
    // 3.
    q.sql += QStringLiteral(" GROUP BY v.saledate, m.proid, m.proname, m.procode "
                            "ORDER BY v.saledate, m.proid");
    return q;
}

Query voidLineQuery(const VoidLineFilter& f) {
    Query q;
    q.sql = QStringLiteral(
                "SELECT m.*, v.memno, v.memname, v.memcode, v.saledate, v.opername, v.mrormf, ") +
            QString::fromLatin1(kWorth) + QStringLiteral(" AS worth") +
            QString::fromLatin1(kLinesOfBills) + QStringLiteral(" AND m.ynback = '是'");
    Where w(q);
    // The range applies to the line's backdate, not the sale date, and the bill's own ynback isn't
    // tested, so voided lines appear whether or not their whole bill was voided.
    w.dates(QStringLiteral("m.backdate"), f.d1, f.d2);
    lineFilters(w, f, false);
    q.sql += QStringLiteral(" ORDER BY m.backdate, m.saleid, m.lsid");
    return q;
}

Query voidBillQuery(QDate d1, QDate d2, const QString& saleid, const QString& memno,
                    const QString& memname, const QString& memcode) {
    Query q;
    q.sql = QStringLiteral(
        "SELECT saleid, memno, memname, memcode, saledate, operno, opername, ynback, "
        "ynprint, ssje, mrormf FROM tbl_salevou v WHERE v.ynback = '是'");
    Where w(q);
    // Here the range applies to the sale date, so the same two dates can select different bills
    // here and in voidLineQuery.
    w.dates(QStringLiteral("v.saledate"), d1, d2);
    w.eq(QStringLiteral("v.saleid"), saleid);
    w.eq(QStringLiteral("v.memno"), memno);
    w.eq(QStringLiteral("v.memname"), memname);
    w.prefix(QStringLiteral("v.memcode"), memcode);
    q.sql += QStringLiteral(" ORDER BY v.saledate, v.saleid");
    return q;
}

// Returns voided lines as well, as no flag is tested. The number is bound exactly as given,
// neither trimmed nor skipped when blank.
Query billLinesQuery(const QString& saleid) {
    return {QStringLiteral("SELECT * FROM tbl_salevoumx WHERE saleid = :s ORDER BY lsid"),
            {{QStringLiteral("s"), saleid}}};
}

Query presaleQuery(const PresaleFilter& f) {
    Query q;
    q.sql = QStringLiteral("SELECT ysid, goodsid, goodsname, goodscode, goodsnum, ysdate, ynvolid "
                           "FROM tbl_goodsys WHERE 1 = 1");
    Where w(q);
    w.dates(QStringLiteral("ysdate"), f.d1, f.d2);
    w.eq(QStringLiteral("ysid"), f.ysid);
    w.eq(QStringLiteral("goodsid"), f.goodsid);
    w.eq(QStringLiteral("goodsname"), f.goodsname);
    w.prefix(QStringLiteral("goodscode"), f.goodscode);
    w.eq(QStringLiteral("ynvolid"), f.ynvolid);
    q.sql += QStringLiteral(" ORDER BY ysdate, ysid");
    return q;
}

// A null proid means every item; a pointer to an empty string still adds the condition, unlike a
// blank value in Where::eq. The names y and p are set by hand, which works because no Where
// numbers placeholders in this query.
Query usageQuery(const QString& ysid, const QString* proid) {
    Query q;
    q.sql = QStringLiteral("SELECT * FROM view_yzhpsyqk WHERE ysid = :y");
    q.params.insert(QStringLiteral("y"), ysid);
    if (proid) {
        q.sql += QStringLiteral(" AND proid = :p");
        q.params.insert(QStringLiteral("p"), *proid);
    }
    q.sql += QStringLiteral(" ORDER BY saledate, lsid");
    return q;
}

Query designatedQuery(const DesignatedFilter& f) {
    Query q;
    q.sql = QStringLiteral(
                "SELECT m.*, v.memno, v.memname, v.memcode, v.saledate, v.operno, v.opername, "
                "v.mrormf, v.ssje, ") +
            QString::fromLatin1(kWorth) + QStringLiteral(" AS worth") +
            QString::fromLatin1(kLinesOfBills) +
            QStringLiteral(" AND v.ynback = '否' AND m.ynback = '否' AND m.ynsave = '是' "
                           "AND m.ynpoint = '是'");
    Where w(q);
    w.dates(QStringLiteral("v.saledate"), f.d1, f.d2);
    lineFilters(w, f, true);
    q.sql += QStringLiteral(" ORDER BY v.saledate, m.saleid, m.lsid");
    return q;
}

namespace {
// The left join keeps lines whose goods are missing from the catalogue, with every g column NULL.
// The text holds Chinese literals, so it has to be converted with fromUtf8; fromLatin1, used for
// the plain ASCII fragments, would garble them and no row would match.
const char* const kGoodsJoin =
    " FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
    "LEFT JOIN tbl_goods g ON g.goods_id = m.proid WHERE m.prokind = '货品' AND m.ynback = '否'";
// Cost at today's catalogue price; none when the goods left the catalogue.
const char* const kCost = "ROUND(g.goods_price * m.salenum, 4)";
} // namespace

Query goodsSalesQuery(const GoodsSalesFilter& f) {
    Query q;
    // For goods missing from the catalogue the cost is NULL, and worth minus NULL is NULL too, so
    // both the cost and profit columns stay empty while the sales amount is still shown.
    q.sql =
        QStringLiteral(
            "SELECT m.proid AS \"货品编号\", m.proname AS \"货品名称\", m.procode AS \"货品代码\", "
            "g.goods_kind AS \"种类\", g.goods_brand AS \"品牌\", g.goods_unit AS \"单位\", "
            "g.goods_stand AS \"规格\", ROUND(SUM(") +
        QString::fromLatin1(kWorth) + QStringLiteral("), 4) AS \"售价金额\", ROUND(SUM(") +
        QString::fromLatin1(kCost) + QStringLiteral("), 4) AS \"进价金额\", ROUND(SUM(") +
        QString::fromLatin1(kWorth) + QStringLiteral(" - ") + QString::fromLatin1(kCost) +
        QStringLiteral("), 4) AS \"利润金额\", g.goods_place AS \"产地\"") +
        QString::fromUtf8(kGoodsJoin) + QStringLiteral(" AND m.ynsave = '是'");
    Where w(q);
    w.dates(QStringLiteral("v.saledate"), f.d1, f.d2);
    w.contains(QStringLiteral("m.proname"), f.name);
    w.prefix(QStringLiteral("m.proid"), f.number);
    w.eq(QStringLiteral("v.mrormf"), f.line);
    // A line counts as cash when its card number is NULL or '无'. The explicit IS NULL is needed
    // because comparing NULL with '无' is never true. When neither branch applies, both kinds of
    // payment are included.
    if (f.payment == Payment::Card)
        q.sql += QStringLiteral(" AND m.cardid IS NOT NULL AND m.cardid <> '无'");
    else if (f.payment == Payment::Cash)
        q.sql += QStringLiteral(" AND (m.cardid IS NULL OR m.cardid = '无')");
    // Every selected column that isn't summed has to be listed here, so a column added to the
    // SELECT must be added to the grouping as well.
    q.sql += QStringLiteral(" GROUP BY m.proid, m.proname, m.procode, g.goods_kind, g.goods_brand, "
                            "g.goods_unit, g.goods_price, g.goods_stand, g.goods_place "
                            "ORDER BY m.proid, m.proname, m.procode");
    return q;
}

Query goodsSalesDetailQuery(QDate d1, QDate d2, const QString& proid, const QString& line) {
    Query q;
    q.sql =
        QStringLiteral(
            "SELECT m.saleid AS \"开单编号\", m.proid AS \"货品编号\", m.proname AS \"货品名称\", "
            "m.salenum AS \"销售数量\", m.kwdiscount AS \"卡外折扣\", ") +
        QString::fromLatin1(kWorth) + QStringLiteral(" AS \"售价金额\", ") +
        QString::fromLatin1(kCost) + QStringLiteral(" AS \"进价金额\", ") +
        QString::fromLatin1(kWorth) + QStringLiteral(" - ") + QString::fromLatin1(kCost) +
        QStringLiteral(
            " AS \"利润金额\", g.goods_kind AS \"种类\", g.goods_brand AS \"品牌\", "
            "g.goods_unit AS \"单位\", g.goods_stand AS \"规格\", g.goods_place AS \"产地\", "
            "m.procode AS \"货品代码\", v.saledate AS \"销售日期\", v.memname AS \"会员姓名\"") +
        QString::fromUtf8(kGoodsJoin);
    Where w(q);
    w.dates(QStringLiteral("v.saledate"), d1, d2);
    // Bound directly instead of through eq, so a blank number looks for an empty proid rather than
    // dropping the condition and listing every product.
    q.sql += QStringLiteral(" AND m.proid = :") + w.bind(proid.trimmed());
    w.eq(QStringLiteral("v.mrormf"), line);
    q.sql += QStringLiteral(" ORDER BY v.saledate, m.saleid, m.lsid");
    return q;
}

// Reads the amounts by their Chinese column aliases, so those must stay the same in the goods
// sales queries. Profit is the difference of the two totals, not a sum of the profit column: rows
// of 30 and 12.5 with costs 20 and 10 give 42.50 and 12.50.
QString goodsSalesTotals(const QList<QVariantMap>& rows) {
    Money sale, cost;
    for (const QVariantMap& r : rows) {
        sale += Money::fromVariant(r.value(QStringLiteral("售价金额")));
        cost += Money::fromVariant(r.value(QStringLiteral("进价金额")));
    }
    return QStringLiteral("合计金额：￥") + sale.toString(2) + QStringLiteral(" 元") +
           QStringLiteral("    利润金额：￥") + (sale - cost).toString(2) + QStringLiteral(" 元");
}

} // namespace frontdesk::reports
