// The daily cash income: what the till should hold for a date range and a business line.
#include "frontdesk/reports/cash_income.h"

#include "common/base/money_round.h"
#include "common/db/db.h"
#include "common/db/report_read.h"
#include "common/db/side_read.h"

#include <QSqlQuery>

namespace frontdesk::reports {

namespace {

const char* const kLineWorth = "ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)";

Money sumOf(db::Db& db, const QString& sql, const db::Params& p) {
    return Money::fromVariant(db.scalar(sql, p));
}

QString oneDecimal(Money m) {
    return m.toString(1);
}

// A line's worth in ten-thousandths, so that the database adds up whole
// numbers on either engine.
const char* const kLineUnits =
    "CAST(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC) * 10000) AS BIGINT)";
// A saved line paid from a card.
const char* const kCardPaid =
    "m.ynsub = '是' AND m.ynsave = '是' AND m.cardid IS NOT NULL AND m.cardid <> '无'";

// What the range's saved lines (by their bill's day) brought in: service
// and goods cash, what the cards paid, and how many card-paid lines carry a
// fraction of a cent.
struct SoldLines {
    Money service, goods, cards;
    qint64 cardFractions = 0;
};

// One pass over the range's lines, summed in the database without a
// grouping: a year's lines are read once and nothing is sorted. A line's
// kind: 0 service cash (a course line too), 1 goods cash, 3 card-paid, 4 a
// slimming service tied to its course record, 5 none of these.
SoldLines soldLines(db::Db& db, const QString& vfilter, const db::Params& p) {
    const QString sql =
        QStringLiteral(
            "SELECT SUM(CASE WHEN c = 0 THEN u END), SUM(CASE WHEN c = 1 THEN u END), "
            "SUM(CASE WHEN c = 3 THEN u END), SUM(CASE WHEN c = 3 AND u % 100 <> 0 THEN 1 "
            "ELSE 0 END) FROM (SELECT CASE WHEN m.ynsub = '否' AND m.ynsave = '是' "
            "AND TRIM(v.ynback) IN ('是', '否') THEN CASE WHEN m.prokind = '货品' THEN 1 "
            "WHEN m.prokind = '疗程' THEN 0 WHEN m.prokind <> '服务' THEN 5 "
            "WHEN m.lcid <> '无' AND k.lsid IS NOT NULL THEN 4 ELSE 0 END WHEN ") +
        QString::fromUtf8(kCardPaid) + QStringLiteral(" THEN 3 ELSE 5 END AS c, ") +
        QString::fromLatin1(kLineUnits) +
        QStringLiteral(" AS u FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
                       // A course record's number is its key: one row at most.
                       "LEFT JOIN tbl_empdraw k ON k.lsid = m.lcid AND k.prokind = '纤体' "
                       "AND m.prokind = '服务' WHERE v.saledate >= :d1 AND v.saledate <= :d2") +
        vfilter + QStringLiteral(") t");
    QSqlQuery q = db.exec(sql, p);
    SoldLines s;
    if (q.next()) {
        s.service = Money::fromUnits(q.value(0).toLongLong());
        s.goods = Money::fromUnits(q.value(1).toLongLong());
        s.cards = Money::fromUnits(q.value(2).toLongLong());
        s.cardFractions = q.value(3).toLongLong();
    }
    return s;
}

// 会员卡减额 rounds each card and staff group to the cent. A group of lines
// of whole cents is its own sum; only the cards with a line of a fraction of
// a cent are grouped, and this is what rounding their groups adds to the sum.
Money cardGroupRounding(db::Db& db, const QString& vfilter, const db::Params& p) {
    const QString cardLines =
        QStringLiteral("FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE ") +
        QString::fromUtf8(kCardPaid) +
        QStringLiteral(" AND v.saledate >= :d1 AND v.saledate <= :d2") + vfilter;
    Money adjust;
    QSqlQuery q = db.exec(QStringLiteral("SELECT SUM(") + QString::fromLatin1(kLineUnits) +
                              QStringLiteral(") ") + cardLines +
                              QStringLiteral(" AND m.cardid IN (SELECT m.cardid ") + cardLines +
                              QStringLiteral(" AND ") + QString::fromLatin1(kLineUnits) +
                              QStringLiteral(" % 100 <> 0) GROUP BY m.cardid, m.mrsname"),
                          p);
    while (q.next()) {
        const Money group = Money::fromUnits(q.value(0).toLongLong());
        adjust += group.rounded(2) - group;
    }
    return adjust;
}

} // namespace

void computeCashIncome(db::Db& db, QDate d1, QDate d2, BusinessLine line, const QString& operatorNo,
                       CashIncome& out) {
    out = CashIncome{};
    db::Params p{{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
                 {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}};
    QString filter;  // on a table whose business line is mrormf
    QString vfilter; // on the bill header v
    if (line != BusinessLine::All) {
        p.insert(QStringLiteral("l"),
                 line == BusinessLine::Beauty ? QStringLiteral("美容") : QStringLiteral("美发"));
        filter = QStringLiteral(" AND mrormf = :l");
        vfilter = QStringLiteral(" AND v.mrormf = :l");
    }
    const bool all = line == BusinessLine::All;
    // Every figure reads the same moment, however long the report takes while the tills save.
    const db::ReportRead moment(db);
    // 5 and 13 read every line of the range, the longest of the statements: on a server a
    // connection of its own reads them while this one reads the rest.
    struct Lines {
        SoldLines sold;
        Money cardRounding;
    };
    db::SideRead<Lines> lines(db, [vfilter, p](db::Db& d) {
        Lines l{soldLines(d, vfilter, p), Money()};
        if (l.sold.cardFractions > 0)
            l.cardRounding = cardGroupRounding(d, vfilter, p);
        return l;
    });

    // 1 to 4: on-account items, deposits, settlements and voided deposits.
    // Every figure is kept exact and rounded only where it is shown: the
    // totals of 14 to 16 add the exact sums, so that a sale and its void of
    // the same day net to nothing whatever their cents.
    const Money onAccount =
        sumOf(db,
              QStringLiteral("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' "
                             "AND fsrq >= :d1 AND fsrq <= :d2") +
                  filter,
              p);
    out.gz = oneDecimal(onAccount);
    const Money deposits =
        sumOf(db,
              QStringLiteral("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_dingji WHERE flag = '0' "
                             "AND fsrq >= :d1 AND fsrq <= :d2") +
                  filter,
              p);
    out.dj = oneDecimal(deposits);
    const Money settled =
        sumOf(db,
              QStringLiteral("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' "
                             "AND hkrq >= :d1 AND hkrq <= :d2") +
                  filter,
              p);
    out.xz = oneDecimal(settled);
    const Money depositsVoided =
        sumOf(db,
              QStringLiteral("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE ynvoid = '作废' "
                             "AND hkrq >= :d1 AND hkrq <= :d2") +
                  filter,
              p);
    out.djzf = oneDecimal(depositsVoided);

    // 6: card refunds, whatever the business line.
    const Money refunds = sumOf(db,
                                QStringLiteral("SELECT ROUND(SUM(surmoney), 4) FROM tbl_backcard "
                                               "WHERE backdate >= :d1 AND backdate <= :d2"),
                                p);
    out.tk = oneDecimal(refunds);

    // 7, 8: the operator's bills and the returned lines.
    db::Params po = p;
    po.insert(QStringLiteral("o"), operatorNo.trimmed());
    out.pjzs = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_salevou WHERE saledate >= :d1 "
                                        "AND saledate <= :d2 AND operno = :o") +
                             filter,
                         po)
                   .toString();
    out.zfzs = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_salevoumx m JOIN tbl_salevou v "
                                        "ON v.saleid = m.saleid WHERE m.backdate >= :d1 "
                                        "AND m.backdate <= :d2 AND m.ynback = '是'") +
                             vfilter,
                         p)
                   .toString();

    // 9: what bills with a card sale took, each bill once.
    const Money cardSaleBills = sumOf(
        db,
        QStringLiteral("SELECT ROUND(SUM(v.ssje), 4) FROM tbl_salevou v WHERE v.saledate >= :d1 "
                       "AND v.saledate <= :d2 AND EXISTS (SELECT 1 FROM tbl_salevoumx m "
                       "WHERE m.saleid = v.saleid AND m.prokind = '售卡')") +
            vfilter,
        p);
    out.hpxjze = oneDecimal(cardSaleBills);

    // 10: expenses, for all business lines together only.
    Money expenses;
    if (all) {
        expenses = sumOf(db,
                         QStringLiteral("SELECT ROUND(SUM(\"金额\"), 4) FROM \"费用支出\" "
                                        "WHERE \"支出日期\" >= :d1 AND \"支出日期\" <= :d2"),
                         p);
        out.fyzc = expenses.toString(2);
    } else {
        out.fyzc = QStringLiteral("0");
    }

    // 11: recharges of cards sold on saved card-sale lines that were not
    // returned within the range. A saved line always has its bill; the bill
    // is read only for its business line.
    const Money recharges =
        sumOf(db,
              QStringLiteral(
                  "SELECT ROUND(SUM(f.getmoney), 4) FROM tbl_fillcard f WHERE f.filldate >= :d1 "
                  "AND f.filldate <= :d2 AND EXISTS (SELECT 1 FROM tbl_salevoumx m ") +
                  (all ? QString() : QStringLiteral("JOIN tbl_salevou v ON v.saleid = m.saleid ")) +
                  QStringLiteral("WHERE m.proid = f.cardid "
                                 "AND m.ynsave = '是' AND m.prokind = '售卡' AND (m.ynback = '否' "
                                 "OR m.backdate IS NULL OR m.backdate < :d1 OR m.backdate > :d2)") +
                  vfilter + QStringLiteral(")"),
              p);
    out.cz = oneDecimal(recharges);

    // 12: returned lines paid otherwise than by card.
    const Money returned = sumOf(
        db,
        QStringLiteral("SELECT ROUND(SUM(") + QString::fromLatin1(kLineWorth) +
            QStringLiteral("), 4) FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
                           "WHERE m.backdate >= :d1 AND m.backdate <= :d2 AND m.ynback = '是' "
                           "AND m.ynsub = '否'") +
            vfilter,
        p);
    out.tdze = shortestText(returned);

    // 13: what cards paid on the days less what card voids gave back to them
    // on the days: a card-paid line counts on its bill's day whatever became
    // of it, and comes off on the day it is voided, so that a past day reads
    // the same when run again (counting only the lines not voided let a
    // later void take a line off its sale day). Each card and staff group is
    // rounded to cents, the sales and the voids apart, as 营业收入日报表's card
    // blocks list them.
    Money cardVoids;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT ROUND(SUM(") + QString::fromLatin1(kLineWorth) +
                       QStringLiteral("), 4) AS amt FROM tbl_salevoumx m JOIN tbl_salevou v "
                                      "ON v.saleid = m.saleid WHERE ") +
                       QString::fromUtf8(kCardPaid) +
                       QStringLiteral(" AND m.ynback = '是' AND m.backdate >= :d1 "
                                      "AND m.backdate <= :d2") +
                       vfilter + QStringLiteral(" GROUP BY m.cardid, m.mrsname"),
                   p))
        cardVoids += Money::fromVariant(r.value("amt")).rounded(2);

    // Voucher cover is no cash: the cover of bills saved in the range comes
    // off, less the cover of cash lines voided in it (their 退单 takes the
    // whole worth, the cash handed back left the cover out). Only cover that
    // stands against a cash line took the place of cash: an older bill's
    // cover that no cash line could carry lowered nothing the till counts.
    const Money coverSaved = sumOf(
        db,
        QStringLiteral("SELECT ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d JOIN tbl_salevou v "
                       "ON v.saleid = d.saleid WHERE v.saledate >= :d1 AND v.saledate <= :d2 "
                       "AND COALESCE(d.lsid, '') <> ''") +
            vfilter,
        p);
    const Money voucherCover = coverSaved - voidedLineCover(db, vfilter, p);

    // 5 and 13: service and goods cash (a slimming service tied to its
    // course record counts in neither) and what the cards paid, less the card
    // voids above, from the one pass over the range's lines, so that a year's
    // lines are read once. Taken last: the statements above ran while it was
    // read.
    const Lines read = lines.get();
    const SoldLines& sold = read.sold;
    const Money service = sold.service, goods = sold.goods;
    out.fwxj = oneDecimal(service);
    out.cpxj = oneDecimal(goods);

    const Money deducted = sold.cards + read.cardRounding - cardVoids;
    out.fakxj = shortestText(deducted.rounded(1));

    // 14 to 16, from the exact sums, each rounded once as it is shown.
    const Money due = deposits + service + goods + recharges + settled + cardSaleBills;
    out.xjze = oneDecimal(due);
    Money kept = due - depositsVoided - returned - refunds - onAccount - voucherCover;
    if (all)
        kept -= expenses;
    out.ssje = oneDecimal(kept);
    const Money done =
        kept + deducted + depositsVoided + returned + refunds + onAccount + voucherCover;
    out.zxze = oneDecimal(done);
}

Money voidedLineCover(db::Db& db, const QString& billFilter, const db::Params& params) {
    return sumOf(
        db,
        QStringLiteral("SELECT ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d JOIN tbl_salevoumx m "
                       "ON m.lsid = d.lsid JOIN tbl_salevou v ON v.saleid = m.saleid "
                       "WHERE m.backdate >= :d1 AND m.backdate <= :d2 AND m.ynback = '是' "
                       "AND m.ynsub = '否'") +
            billFilter,
        params);
}

QString cashDetailSql(CashDetail d) {
    // An item the void of its line closed keeps the 消帐 state the figures
    // need, and shows "退单" as what it is: cancelled, not paid.
    const QString accounts = QStringLiteral(
        "SELECT bhno AS \"编号\", memname AS \"顾客编号\", qkmoney AS \"发生金额\", "
        "proname AS \"项目名称\", sx AS \"属性\", CASE WHEN COALESCE(closedby, '') = '退单' "
        "THEN '退单' ELSE ynvoid END AS \"是否有效\", bz AS \"备注\" FROM tbl_gzqk WHERE ");
    switch (d) {
    case CashDetail::OnAccount:
        return accounts +
               QStringLiteral(
                   "COALESCE(sx, '') <> '定金' AND fsrq >= :d1 AND fsrq <= :d2 ORDER BY fsrq, id");
    case CashDetail::Settled:
        return accounts +
               QStringLiteral("ynvoid = '消帐' AND hkrq >= :d1 AND hkrq <= :d2 ORDER BY hkrq, id");
    case CashDetail::Deposits:
        return accounts + QStringLiteral("sx = '定金' AND COALESCE(ynvoid, '') <> '作废' "
                                         "AND fsrq >= :d1 AND fsrq <= :d2 ORDER BY fsrq, id");
    case CashDetail::VoidedDeposits:
        return accounts +
               QStringLiteral("ynvoid = '作废' AND hkrq >= :d1 AND hkrq <= :d2 ORDER BY hkrq, id");
    case CashDetail::Refunds:
        return QStringLiteral(
            "SELECT memno, memname, cardid, cardname, surmoney, backdate, opername "
            "FROM tbl_backcard WHERE backdate >= :d1 AND backdate <= :d2 "
            "ORDER BY backdate, cardid");
    case CashDetail::Recharges:
        return QStringLiteral(
            "SELECT memno, memname, cardid, cardname, getmoney, fillmoney, filldate, "
            "opername FROM tbl_fillcard WHERE filldate >= :d1 AND filldate <= :d2 "
            "ORDER BY filldate, lsid");
    }
    return {};
}

} // namespace frontdesk::reports
