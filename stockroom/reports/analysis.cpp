// The nine analyses of the analysis charts: purchases, wholesale and requisitions over dates or
// partners.
#include "stockroom/reports/analysis.h"

#include <QStringList>

#include "stockroom/reports/date_reports.h"

namespace stockroom {
namespace {

// Turns an analysis number into one SQL statement, and the rows that come back into labelled
// points for a chart. analysisPoints takes the text from statement(), binds the two dates and,
// where isGoodsAnalysis says so, the goods name, then reads columns l and v of each row. Every
// statement therefore has to keep those two aliases and the parameter names from, to and goods.
// The wholesale statements splice in reissueCondition from the date reports, so both follow one
// rule on re-issues. Nothing is kept between calls.
QString statement(int analysis) {
    // A wholesale's re-issue "W新" is left out while the wholesale exists.
    const QString noReissue = reissueCondition(5, QStringLiteral("h.wholesale_id"));
    // Goods lines are tied to their document by voucher_kind and voucher_id together, since one
    // new_goods table holds the lines of several document kinds.
    switch (analysis) {
    case 1:
        return QStringLiteral(
            "SELECT h.instore_date AS l, ROUND(SUM(g.goods_num), 4) AS v FROM new_instore h "
            "JOIN new_goods g ON g.voucher_kind = '3' AND g.voucher_id = h.instore_id "
            "WHERE TRIM(g.goods_name) = :goods AND h.instore_date BETWEEN :from AND :to "
            "GROUP BY h.instore_date ORDER BY h.instore_date");
    // The price is grouped, not summed: a day with receipts at 10 and at 12 gives two points under
    // the same date, the lower price first.
    case 2:
        return QStringLiteral(
            "SELECT h.instore_date AS l, g.goods_price AS v FROM new_instore h "
            "JOIN new_goods g ON g.voucher_kind = '3' AND g.voucher_id = h.instore_id "
            "WHERE TRIM(g.goods_name) = :goods AND h.instore_date BETWEEN :from AND :to "
            "GROUP BY h.instore_date, g.goods_price ORDER BY h.instore_date, g.goods_price");
    // The amount comes from the header alone. Joining the goods lines would repeat it once per
    // line, so a receipt of 100 with three lines would count as 300.
    case 3:
        return QStringLiteral("SELECT h.instore_date AS l, ROUND(SUM(h.instore_smoney), 4) AS v "
                              "FROM new_instore h WHERE h.instore_date BETWEEN :from AND :to "
                              "GROUP BY h.instore_date ORDER BY h.instore_date");
    // noReissue opens with " AND", so it has to sit right after the WHERE conditions, and the
    // GROUP BY text after it needs its own leading space.
    case 4:
        return QStringLiteral(
                   "SELECT h.wholesale_date AS l, ROUND(SUM(g.goods_num), 4) AS v FROM "
                   "new_wholesale h "
                   "JOIN new_goods g ON g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id "
                   "WHERE TRIM(g.goods_name) = :goods AND h.wholesale_date BETWEEN :from AND :to") +
               noReissue + QStringLiteral(" GROUP BY h.wholesale_date ORDER BY h.wholesale_date");
    case 5:
        return QStringLiteral(
                   "SELECT h.wholesale_date AS l, g.goods_share AS v FROM new_wholesale h "
                   "JOIN new_goods g ON g.voucher_kind = '5' AND g.voucher_id = h.wholesale_id "
                   "WHERE TRIM(g.goods_name) = :goods AND h.wholesale_date BETWEEN :from AND :to") +
               noReissue +
               QStringLiteral(" GROUP BY h.wholesale_date, g.goods_share ORDER BY "
                              "h.wholesale_date, g.goods_share");
    case 6:
        return QStringLiteral(
                   "SELECT h.wholesale_date AS l, ROUND(SUM(h.wholesale_smoney), 4) AS v "
                   "FROM new_wholesale h WHERE h.wholesale_date BETWEEN :from AND :to") +
               noReissue + QStringLiteral(" GROUP BY h.wholesale_date ORDER BY h.wholesale_date");
    case 7:
        return QStringLiteral(
            "SELECT h.get_date AS l, ROUND(SUM(g.goods_num), 4) AS v FROM new_get h "
            "JOIN new_goods g ON g.voucher_kind = '12' AND g.voucher_id = h.get_id "
            "WHERE TRIM(g.goods_name) = :goods AND h.get_date BETWEEN :from AND :to "
            "GROUP BY h.get_date ORDER BY h.get_date");
    // The dates still limit the rows, but the group is the partner, so one slice adds up a
    // partner's receipts over the whole range.
    case 8:
        return QStringLiteral(
            "SELECT h.instore_gustomer AS l, ROUND(SUM(h.instore_smoney), 4) AS v "
            "FROM new_instore h WHERE h.instore_date BETWEEN :from AND :to "
            "GROUP BY h.instore_gustomer ORDER BY h.instore_gustomer");
    case 9:
        return QStringLiteral(
                   "SELECT h.wholesale_gustomer AS l, ROUND(SUM(h.wholesale_smoney), 4) AS v "
                   "FROM new_wholesale h WHERE h.wholesale_date BETWEEN :from AND :to") +
               noReissue +
               QStringLiteral(" GROUP BY h.wholesale_gustomer ORDER BY h.wholesale_gustomer");
    // The empty text tells analysisPoints that there is nothing to run.
    default:
        return {};
    }
}

} // namespace

bool isPieAnalysis(int analysis) {
    return analysis == 8 || analysis == 9;
}

// This list has to match the statements that contain :goods, because it decides both whether a
// name is required and whether one is bound.
bool isGoodsAnalysis(int analysis) {
    return analysis == 1 || analysis == 2 || analysis == 4 || analysis == 5 || analysis == 7;
}

QList<AnalysisPoint> analysisPoints(db::Db& db, int analysis, const QString& goods,
                                    const QDate& from, const QDate& to) {
    const QString sql = statement(analysis);
    const QString name = goods.trimmed();
    // Returns before the database is touched when the number is unknown or a goods analysis has no
    // name left after trimming.
    if (sql.isEmpty() || (isGoodsAnalysis(analysis) && name.isEmpty()))
        return {};
    db::Params p{{"from", from.toString(QStringLiteral("yyyy-MM-dd"))},
                 {"to", to.toString(QStringLiteral("yyyy-MM-dd"))}};
    // Bound only where the statement names it, so the parameters match the placeholders in the
    // text.
    if (isGoodsAnalysis(analysis))
        p.insert("goods", name);
    QList<AnalysisPoint> out;
    for (const QVariantMap& r : db.select(sql, p))
        out << AnalysisPoint{r.value("l").toString().trimmed(), Money::fromVariant(r.value("v"))};
    return out;
}

QStringList analysisGoodsNames(db::Db& db) {
    QStringList out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT goods_name FROM tbl_goods ORDER BY goods_id")))
        out << r.value("goods_name").toString().trimmed();
    return out;
}

} // namespace stockroom
