// The date-range document reports: the statement of each report kind for each document kind, the
// rows and totals.
#include "stockroom/reports/date_reports.h"

#include <QRegularExpression>

#include "stockroom/reports/stock_browse.h"

namespace stockroom {
namespace {

// One amount column of the goods reports: its title and its sum over the
// group's lines of quantity x price, each product rounded to four places.
struct Amount {
    // Decoded as UTF-8, unlike expr, which is read as Latin-1 and so has to stay plain ASCII.
    const char* title;
    // Relies on the FROM clause giving new_goods the alias g.
    const char* expr; // over the lines g
};

// What the reports read of one document kind.
struct KindColumns {
    // Also the voucher_kind of the document's goods lines, bound as text.
    int kind;
    const char* table;    // header table
    // Read by the partner reports, and by the goods and partner reports of kinds 2 and 6.
    const char* view;     // list view
    const char* prefix;   // the list view's column prefix (_kindnum, _sumnum)
    const char* id;       // number column
    const char* date;     // date column
    // An empty name switches off every report that groups by partner, as for kind 11.
    const char* partner;  // partner column ("" for none)
    const char* partner2; // kind 10: the warehouse goods leave
    const char* partnerTitle;
    // May be empty, as for kinds 1, 2, 3 and 12; their goods reports then show quantities without
    // a money column.
    QList<Amount> amounts;    // goods reports
    // Read by the same index as listColumns, so the two lists need equal length and order.
    QStringList listTitles;   // partner reports, after the partner and 种数, 数量
    // "diff" looks back two places, so it can stand third at the earliest.
    QStringList listColumns;  // matching view columns; "diff": the column before it minus the one
                              // before that
    const char* totalCaption; // the status line's total, "" for none
};

// Joins string literals, so col has to be a literal too. Rounding each product first matters: two
// lines of 0.2 x 0.0002 are 0.00004 each and round to 0, giving 0, while rounding only their sum
// of 0.00008 would give 0.0001. COALESCE turns a sum with no non-null product into 0.
#define SUMX(col) "COALESCE(ROUND(SUM(ROUND(g.goods_num * g." col ", 4)), 4), 0)"

// Built on the first call and kept for the life of the program, which lets columnsOf hand out
// pointers into it.
const QList<KindColumns>& kinds() {
    static const QList<KindColumns> k = {
        {1,
         "new_purchase",
         "purchase",
         "purchase",
         "purchase_id",
         "purchase_date",
         "purchase_gustomer",
         "",
         "供应商",
         {},
         {"金额"},
         {"purchase_money"},
         ""},
        {2,
         "new_reject",
         "reject",
         "reject",
         "reject_id",
         "reject_date",
         "reject_gustomer",
         "",
         "供应商",
         {},
         {"金额"},
         {"reject_money"},
         ""},
        {3,
         "new_instore",
         "instore",
         "instore",
         "instore_id",
         "instore_date",
         "instore_gustomer",
         "",
         "供应商",
         {},
         {"应付金额", "实付金额", "差额"},
         {"instore_ymoney", "instore_smoney", "diff"},
         ""},
        {4,
         "new_sreject",
         "sreject",
         "sreject",
         "sreject_id",
         "sreject_date",
         "sreject_gustomer",
         "",
         "供应商",
         {{"返商金额", SUMX("goods_share")}},
         {"应收金额", "实收金额", "差额"},
         {"sreject_ymoney", "sreject_smoney", "diff"},
         "返商总金额： "},
        {5,
         "new_wholesale",
         "wholesale",
         "wholesale",
         "wholesale_id",
         "wholesale_date",
         "wholesale_gustomer",
         "",
         "客户",
         {{"批发金额", SUMX("goods_share")},
          {"利润",
           "COALESCE(ROUND(SUM(ROUND(g.goods_num * (g.goods_share - g.goods_price), 4)), 4), 0)"}},
         {"应收金额", "实收金额", "差额"},
         {"wholesale_ymoney", "wholesale_smoney", "diff"},
         "批发总金额： "},
        {6,
         "new_preject",
         "preject",
         "preject",
         "preject_id",
         "preject_date",
         "preject_gustomer",
         "",
         "客户",
         {{"退货金额", SUMX("goods_share")}},
         {"应付金额", "实付金额", "差额"},
         {"preject_ymoney", "preject_smoney", "diff"},
         "退货总金额： "},
        {7,
         "new_damage",
         "damage",
         "damage",
         "damage_id",
         "damage_date",
         "damage_part",
         "",
         "部门",
         {{"报损金额", SUMX("goods_share")}},
         {"报损金额"},
         {"damage_money"},
         "报损总金额： "},
        {8,
         "new_prepare",
         "prepare",
         "prepare",
         "prepare_id",
         "prepare_date",
         "prepare_part",
         "",
         "部门",
         {{"预售金额", SUMX("goods_price")}},
         {"预售金额"},
         {"prepare_money"},
         "预售总金额： "},
        {9,
         "new_yreject",
         "yreject",
         "yreject",
         "yreject_id",
         "yreject_date",
         "yreject_part",
         "",
         "部门",
         {{"返库金额", SUMX("goods_sale")}},
         {"返库金额"},
         {"yreject_money"},
         "返库总金额： "},
        {10,
         "new_allcate",
         "allcate",
         "allcate",
         "allcate_id",
         "allcate_date",
         "allcate_instr",
         "allcate_outstr",
         "调入仓库",
         {{"调拨金额", SUMX("goods_sale")}},
         {"调拨金额"},
         {"allcate_money"},
         ""},
        {11,
         "new_adjust",
         "adjust",
         "adjust",
         "adjust_id",
         "adjust_date",
         "",
         "",
         "",
         {{"调后金额", SUMX("goods_sale")},
          {"调前金额", SUMX("goods_share")},
          {"调价差额", "ROUND(" SUMX("goods_sale") " - " SUMX("goods_share") ", 4)"}},
         {},
         {},
         ""},
        {12,
         "new_get",
         "nget",
         "get",
         "get_id",
         "get_date",
         "get_part",
         "",
         "部门",
         {},
         {"请领金额"},
         {"get_money"},
         ""},
    };
    return k;
}
#undef SUMX

// Searches by number, so the table's order does not matter; an unknown kind gives a null pointer
// that callers have to test.
const KindColumns* columnsOf(int kind) {
    for (const KindColumns& s : kinds())
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// Collects the columns of one statement. select, titles and money grow together in add(), so index
// n means the same column in all three, while groupBy is filled by the caller for the columns that
// are not sums.
struct Builder {
    QStringList select, titles, groupBy;
    QList<bool> money;
    void add(const QString& expr, const QString& title, bool isMoney = false) {
        // The alias is the column's position, c0 for the first, and runDateReport finds its values
        // by that name. An expression must not contain a marker such as %1, because the second arg
        // would fill it instead of the alias number.
        select << QStringLiteral("%1 AS c%2").arg(expr).arg(select.size());
        titles << title;
        money << isMoney;
    }
};

} // namespace

// Builds the text in one pass: the report kind becomes three flags, the flags choose the source
// and the columns, and the Builder's lists are joined at the end. Dates and kind are bound as
// parameters; the other parts come from the fixed table above.
DateReportQuery dateReportQuery(int kind, int reportKind, const QDate& from, const QDate& to) {
    DateReportQuery out;
    const KindColumns* s = columnsOf(kind);
    if (!s)
        return out;
    // Settles unknown values before the flags are derived, so the tests below need to know only
    // the six report kinds.
    if (reportKind != 1 && reportKind != 11 && reportKind != 2 && reportKind != 22 &&
        reportKind != 3)
        reportKind = 33;
    // The three flags spell out the report kind: 11 is goods and date, 22 is partner and date, 3
    // is goods and partner without a date, and 33 is all three.
    const bool byGoods = reportKind != 2 && reportKind != 22;
    const bool byPartner = reportKind != 1 && reportKind != 11;
    const bool byDate = reportKind == 11 || reportKind == 22 || reportKind == 33;
    if (byPartner && !*s->partner)
        return out; // price adjustments have no partner
    const QString id = QString::fromLatin1(s->id), date = QString::fromLatin1(s->date),
                  partner = QString::fromLatin1(s->partner),
                  partner2 = QString::fromLatin1(s->partner2);
    const QString partnerTitle = QString::fromUtf8(s->partnerTitle);
    Builder b;
    QStringList order;
    QString from_, where;
    if (byGoods) {
        // The returns name their partner through the document they return
        // against, which their list view joins in.
        const bool viaView = byPartner && (kind == 2 || kind == 6);
        // One row per goods line, with the document's columns repeated beside it. That is why the
        // sums in this branch read g, never a header amount, which would be counted once per line.
        from_ = QStringLiteral(
                    "%1 h JOIN new_goods g ON g.voucher_kind = :kind AND g.voucher_id = h.%2")
                    .arg(QLatin1String(viaView ? s->view : s->table), id);
        if (byPartner) {
            // A transfer is identified by both warehouses, so both are shown and grouped; goods
            // moved from A to B stay apart from goods moved from B to A.
            if (!partner2.isEmpty()) {
                b.add("h." + partner, QStringLiteral("调入仓库"));
                b.add("h." + partner2, QStringLiteral("调出仓库"));
                b.groupBy << "h." + partner << "h." + partner2;
            } else {
                b.add("h." + partner, QStringLiteral("对方单位"));
                b.groupBy << "h." + partner;
                order << "h." + partner;
            }
        }
        // All five texts are grouped as well as shown, so one goods number recorded with two
        // specifications gives two rows.
        const char* goods[][2] = {{"goods_id", "货品编号"},
                                  {"goods_name", "货品名称"},
                                  {"goods_kind", "种类"},
                                  {"goods_brand", "品牌"},
                                  {"goods_stand", "规格"}};
        for (const auto& g : goods) {
            b.add(QStringLiteral("g.") + g[0], QString::fromUtf8(g[1]));
            b.groupBy << QStringLiteral("g.") + g[0];
        }
        // Not flagged as money. runDateReport recognises this column by its title, so changing the
        // title here alone would change how the figure is shown.
        b.add(QStringLiteral("COALESCE(ROUND(SUM(g.goods_num), 4), 0)"), QStringLiteral("数量"));
        b.add(QStringLiteral("g.goods_unit"), QStringLiteral("单位"));
        // Grouping by unit keeps quantities in different units from being added together.
        b.groupBy << QStringLiteral("g.goods_unit");
        for (const Amount& a : s->amounts)
            b.add(QString::fromLatin1(a.expr), QString::fromUtf8(a.title), true);
        where = QStringLiteral("h.%1 BETWEEN :from AND :to").arg(date) +
                reissueCondition(kind, "h." + id);
    } else {
        // The list view already carries document totals, so this branch joins no goods lines and
        // its statement has no :kind.
        from_ = QString::fromLatin1(s->view) + QStringLiteral(" h");
        b.add("h." + partner, partnerTitle);
        b.groupBy << "h." + partner;
        order << "h." + partner;
        if (!partner2.isEmpty()) {
            b.add("h." + partner2, QStringLiteral("调出仓库"));
            b.groupBy << "h." + partner2;
            order << "h." + partner2;
        }
        const QString p = QString::fromLatin1(s->prefix);
        // Adds up the documents' own counts with no distinct over the group: two documents of 3
        // and 2 kinds give 5 even when they share goods.
        b.add(QStringLiteral("COALESCE(SUM(h.%1_kindnum), 0)").arg(p), QStringLiteral("种数"));
        b.add(QStringLiteral("COALESCE(ROUND(SUM(h.%1_sumnum), 4), 0)").arg(p),
              QStringLiteral("数量"));
        for (int i = 0; i < s->listColumns.size(); ++i) {
            const QString c = s->listColumns[i];
            // For "diff" at index 2 this is column 1 minus column 0: with 100 due and 90 paid it
            // gives -10. Each sum has its own COALESCE, so a missing side counts as 0 instead of
            // making the difference null.
            const QString expr =
                c == QLatin1String("diff")
                    ? QStringLiteral("ROUND(COALESCE(SUM(h.%1), 0) - COALESCE(SUM(h.%2), 0), 4)")
                          .arg(s->listColumns[i - 1], s->listColumns[i - 2])
                    : QStringLiteral("COALESCE(ROUND(SUM(h.%1), 4), 0)").arg(c);
            b.add(expr, s->listTitles[i], true);
        }
        where = QStringLiteral("h.%1 BETWEEN :from AND :to").arg(date) +
                reissueCondition(kind, "h." + id);
    }
    // Added after all other columns, so the positions of the amounts do not depend on whether the
    // report is split by date.
    if (byDate) {
        b.add("h." + date, QStringLiteral("发生日期"));
        b.groupBy << "h." + date;
    }
    // By partner first, then by date; the goods reports without a partner
    // by goods, then date.
    if (byGoods && !byPartner)
        order << QStringLiteral("g.goods_id");
    // The date goes between the partner and the goods number in report 33, but after the goods
    // number in report 11, which has already put it in the list.
    if (byDate)
        order << "h." + date;
    if (byGoods && byPartner)
        order << QStringLiteral("g.goods_id");
    // The five parts are filled in by a single arg call, so text inside one part is not searched
    // for markers again. The order list holds at least one column for every report kind that gets
    // here.
    out.query.sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4 ORDER BY %5")
            .arg(b.select.join(", "), from_, where, b.groupBy.join(", "), order.join(", "));
    // This assignment replaces the whole set, so the kind has to be inserted after it. It is bound
    // only for goods reports, whose join uses :kind.
    out.query.params = {{"from", from.toString("yyyy-MM-dd")}, {"to", to.toString("yyyy-MM-dd")}};
    if (byGoods)
        out.query.params.insert("kind", QString::number(kind));
    out.titles = b.titles;
    out.money = b.money;
    return out;
}

// Runs the statement and formats the cells in one pass, adding up the money columns on the way. An
// unserved combination has no sql, skips the query and comes back without titles or rows, but
// still with a status line that counts 0 records.
DateReport runDateReport(db::Db& db, int kind, int reportKind, const QDate& from, const QDate& to) {
    const DateReportQuery q = dateReportQuery(kind, reportKind, from, to);
    DateReport out;
    out.titles = q.titles;
    // One slot per column, so a total shares its column's index; the slots of the other columns
    // stay unused.
    QList<Money> totals(q.titles.size());
    if (!q.query.sql.isEmpty()) {
        for (const QVariantMap& r : db.select(q.query.sql, q.query.params)) {
            QStringList row;
            for (int c = 0; c < q.titles.size(); ++c) {
                const QVariant v = r.value(QStringLiteral("c%1").arg(c));
                if (q.money[c]) {
                    const Money m = Money::fromVariant(v);
                    // Adds the value as read, not the two-decimal text placed in the row.
                    totals[c] += m;
                    row << m.toString(2);
                } else if (q.titles[c] == QStringLiteral("数量") ||
                           q.titles[c] == QStringLiteral("种数")) {
                    row << shortestText(Money::fromVariant(v));
                } else {
                    row << v.toString().trimmed();
                }
            }
            out.rows << row;
        }
    }
    out.status = QStringLiteral("当前时间共有： %1 条记录      ||      ").arg(out.rows.size());
    // Tests the number as passed in. Unknown values count as a goods report here too, in agreement
    // with their running as 33.
    const bool goodsReport = reportKind != 2 && reportKind != 22;
    const KindColumns* s = columnsOf(kind);
    if (goodsReport && s && !out.rows.isEmpty()) {
        // The place of the first amount varies: report 1 has five goods texts, quantity and unit
        // before it, so it is 7, and a partner column in front makes it 8. It is -1 when the kind
        // has no amounts.
        const int first = int(q.money.indexOf(true));
        const QString tail = QStringLiteral(" 元      ||      ");
        // Relies on kind 11 listing exactly three amounts in the order after, before, difference;
        // reordering them in the table would put totals under the wrong captions.
        if (kind == 11) {
            // after, before, difference in the grid; the line reads before first
            out.status += QStringLiteral("调价前总金额： ") + totals[first + 1].toString(2) + tail +
                          QStringLiteral("调价后总金额： ") + totals[first].toString(2) + tail +
                          QStringLiteral("调价总差额： ") + totals[first + 2].toString(2) + tail;
        } else if (*s->totalCaption && first >= 0) {
            // Takes the first amount alone, so for wholesale the status line gives the sales total
            // and leaves out the profit. Kinds with an empty caption, such as 10, get no total.
            out.status += QString::fromUtf8(s->totalCaption) + totals[first].toString(2) + tail;
        }
    }
    return out;
}

// The result begins with " AND", so it can only follow an existing WHERE condition. idExpr is
// pasted in four times and has to name the outer query's column with its alias, since the subquery
// uses src for its own row.
QString reissueCondition(int kind, const QString& idExpr) {
    const char* table = kind == 1 ? "new_purchase" : kind == 5 ? "new_wholesale" : nullptr;
    if (!table)
        return {};
    // Any number before it in its chain (X before X新, X and X新 before
    // X新新): those sort from X up to the number itself, and lose their
    // trailing 新 to the same X.
    const QString column = QLatin1String(kind == 1 ? "src.purchase_id" : "src.wholesale_id");
    // With P1新新 the trimmed number is P1, so a source has to sort from P1 up to, but not
    // including, P1新新, and also trim to P1. P1 and P1新 both pass. P10 may fall in the same range
    // but trims to P10, so the last test rejects it. A number without the final 新 fails the LIKE
    // and is kept.
    return QStringLiteral(" AND NOT (%1 LIKE '%新' AND EXISTS (SELECT 1 FROM %2 src WHERE %3 >= "
                          "RTRIM(%1, '新') AND %3 < %1 AND RTRIM(%3, '新') = RTRIM(%1, '新')))")
        .arg(idExpr, QLatin1String(table), column);
}

// Removes an opening bracket, an ampersand, one character and a closing bracket from the end, so
// 批发单[&W] becomes 批发单. A caption without that suffix is only trimmed. The work is done on a copy
// because remove changes the string in place.
QString dateReportHeading(const QString& caption) {
    static const QRegularExpression accessKey(QStringLiteral("\\[&[^\\]]\\]\\s*$"));
    return QString(caption).remove(accessKey).trimmed();
}

// Cuts by length and does not look at what it cuts: 批发单[&W] has seven characters and keeps three.
// The lower bound of 0 matters for captions under four characters, because left() with a negative
// length returns the whole text.
QString dateReportPrintTitle(const QString& caption) {
    return caption.left(qMax(0, int(caption.size()) - 4));
}

} // namespace stockroom
