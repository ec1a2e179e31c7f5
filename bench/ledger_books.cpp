// The ledger's books: what the account says a range of days should show, and the checks of the
// cards, lines, vouchers, bills and the three cash reports against it.
#include "bench/ledger_account.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <vector>

#include "bench/ledger.h"
#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/base/money_round.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/line_cover.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"

namespace ledger::detail {

// ---- what the books should say, from the account

Expected Sequence::expected(const QDate& d1, const QDate& d2) const {
    Expected x;
    RevenueRows rows;
    using F = RevenueRows::Form;
    auto cash = [&](int line, const Money& m) {
        x.cash[line] += m;
        x.cash[kAll] += m;
    };
    for (const CashLine& l : cashLines_) {
        // The revenue report: the hair services block lists staff alone, the
        // others staff and item; beauty services show one decimal.
        const QString key = l.line == kHair && !l.goods ? l.staff : l.staff + '|' + l.item;
        const QString block = QString::number(l.line) + (l.goods ? 'g' : 's');
        const F sale = l.line == kBeauty && !l.goods ? F::OneDecimal : F::Whole;
        if (within(l.day, d1, d2)) {
            cash(l.line, l.worth - l.cover);
            rows.add(l.line, block + QStringLiteral("sold"), sale, key, l.worth);
            rows.addExact(l.line, -l.cover);
        }
        if (within(l.voided, d1, d2)) {
            cash(l.line, l.cover - l.worth);
            rows.add(l.line, block + QStringLiteral("back"), F::MinusWhole, key, l.worth);
            rows.addExact(l.line, l.cover);
        }
    }
    for (const CardLine& l : cardLines_) {
        const QString key = l.staff + '|' + l.cardid;
        const int block = 2 + l.line;
        if (within(l.day, d1, d2)) {
            rows.add(block, QStringLiteral("sold"), F::Cents, key, l.worth);
            if (!l.voided) {
                x.cardKept[l.line] += l.worth;
                x.cardKept[kAll] += l.worth;
            }
        }
        if (within(l.voided, d1, d2))
            rows.add(block, QStringLiteral("back"), F::MinusCents, key, l.worth);
    }
    // On-account items, whatever their line, stand in the beauty block.
    for (const Item& it : items_) {
        if (within(it.raised, d1, d2)) {
            cash(it.line, -it.amount);
            rows.addExact(kBeauty, -it.amount);
        }
        if (within(it.closed, d1, d2)) {
            cash(it.line, it.amount);
            rows.addExact(kBeauty, it.amount);
        }
    }
    // Deposits: the drawer takes them and hands a voided one back on its
    // void's day; the revenue report lists a deposit on its day while it is
    // not voided.
    for (const Deposit& d : deposits_) {
        if (within(d.day, d1, d2)) {
            cash(d.line, d.amount);
            if (!d.voided)
                rows.add(kBeauty, QStringLiteral("deposit"), F::Whole,
                         QStringLiteral("|") + d.proname, d.amount);
        }
        if (within(d.voided, d1, d2))
            cash(d.line, -d.amount);
    }
    for (const CardSale& s : cardSales_)
        if (within(s.day, d1, d2)) {
            cash(s.line, s.sellmoney);
            rows.add(s.line, QStringLiteral("card"), F::Whole, s.seller + '|' + s.cardid,
                     s.sellmoney);
        }
    for (const Recharge& f : recharges_)
        if (within(f.day, d1, d2)) {
            cash(f.line, f.get);
            rows.add(f.line, QStringLiteral("recharge"), F::Whole, f.cardid + '|' + f.staff, f.get);
        }
    // Refunds: the daily cash income takes every refund off each business
    // line; the revenue report lists them all in the beauty block.
    for (const Refund& b : refunds_)
        if (within(b.day, d1, d2)) {
            x.cash[kHair] -= b.paid;
            x.cash[kBeauty] -= b.paid;
            x.cash[kAll] -= b.paid;
            rows.add(kBeauty, QStringLiteral("refund"), F::MinusWhole, b.cardid + '|' + b.seller,
                     b.paid);
        }
    for (int l : {kHair, kBeauty}) {
        x.income[l] = rows.total(l);
        x.deducted[l] = rows.total(2 + l);
    }
    return x;
}

// ---- the checks

Money sumOf(db::Db& db, const QString& sql, const db::Params& p) {
    return money(db.scalar(sql, p));
}

void checkCards(db::Db& db, const std::vector<Card>& cards, QStringList& broken) {
    for (const Card& c : cards) {
        const Money held =
            money(db.scalar(QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c"),
                            {{"c", c.cardid}}));
        if (held != c.balance)
            broken << QStringLiteral("card %1 holds %2, its account says %3")
                          .arg(c.cardid, held.toString(2), c.balance.toString(2));
    }
}

void checkLines(db::Db& db, const QSet<QString>& withdrawn, QStringList& broken) {
    for (const QVariantMap& l :
         db.select(QStringLiteral("SELECT lsid, ynsub, ynback, ROUND(CAST(salemoney * salenum * "
                                  "kwdiscount AS NUMERIC), 4) AS "
                                  "worth FROM tbl_salevoumx "
                                  "WHERE ynsave = '是' AND prokind <> '售卡' ORDER BY lsid"))) {
        const QString lsid = l.value("lsid").toString().trimmed();
        const Money items = billing::lineOnAccount(db, lsid, false);
        const Money cover = billing::lineVoucherCover(db, lsid);
        const bool card = l.value("ynsub").toString().trimmed() == kYes;
        if (card && !(items + cover).isZero())
            broken
                << QStringLiteral("card line %1 carries %2").arg(lsid, (items + cover).toString(2));
        if (items + cover > money(l.value("worth")))
            broken << QStringLiteral("line %1 carries %2 of its %3")
                          .arg(lsid, (items + cover).toString(2),
                               money(l.value("worth")).toString(2));
        if (l.value("ynback").toString().trimmed() == kYes &&
            !billing::lineOnAccount(db, lsid, true).isZero())
            broken << QStringLiteral("voided line %1 has an open item").arg(lsid);
    }
    for (const QString& lsid : withdrawn)
        for (const char* t : {"tbl_gzqk", "tbl_dingji", "tbl_daijinm"})
            if (db.exists(QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(t) +
                              (QString::fromLatin1(t) == QLatin1String("tbl_daijinm")
                                   ? QStringLiteral(" WHERE lsid = :l")
                                   : QStringLiteral(" WHERE bhno = :l")),
                          {{"l", lsid}}))
                broken << QStringLiteral("withdrawn line %1 left a row in %2")
                              .arg(lsid, QString::fromLatin1(t));
}

void checkVouchers(db::Db& db, const QMap<QString, Vouchers>& held, QStringList& broken) {
    for (const QVariantMap& v :
         db.select(QStringLiteral("SELECT memno, d_no, d_kind, d_money, num FROM tbl_daijinf "
                                  "ORDER BY memno, d_no"))) {
        const QString memno = v.value("memno").toString().trimmed();
        const Vouchers& h = held.value(memno);
        if (v.value("d_kind").toString().trimmed() == billing::kReducing) {
            if (money(v.value("d_money")) != h.reducing)
                broken << QStringLiteral("voucher %1 of %2 holds %3, the account %4")
                              .arg(v.value("d_no").toString(), memno,
                                   money(v.value("d_money")).toString(2), h.reducing.toString(2));
        } else if (v.value("num").toInt() != h.oneTime) {
            broken << QStringLiteral("voucher %1 of %2 holds %3, the account %4")
                          .arg(v.value("d_no").toString(), memno)
                          .arg(v.value("num").toInt())
                          .arg(h.oneTime);
        }
    }
}

void checkBills(db::Db& db, const QMap<QString, Money>& received, QStringList& broken) {
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        const Money ssje = money(db.scalar(
            QStringLiteral("SELECT ssje FROM tbl_salevou WHERE saleid = :s"), {{"s", it.key()}}));
        if (ssje != it.value())
            broken << QStringLiteral("bill %1: ssje %2, it took %3")
                          .arg(it.key(), ssje.toString(2), it.value().toString(2));
    }
}

// The books of one range against the account: the daily cash income of
// each business line, the gross profit, and the revenue report, whose 美发
// and 美容 sums stand beside the drawer as README.md says (deposits while not
// voided, the on-account items and the refunds in the beauty block, each row
// rounded as its block shows it).
void checkRange(db::Db& db, const Sequence& s, const QDate& d1, const QDate& d2,
                QStringList& broken) {
    namespace reports = frontdesk::reports;
    const QString range =
        d1 == d2 ? d1.toString(Qt::ISODate)
                 : d1.toString(Qt::ISODate) + QStringLiteral(" to ") + d2.toString(Qt::ISODate);
    auto say = [&](const QString& what, const Money& report, const Money& account) {
        if (report != account)
            broken << QStringLiteral("%1: %2 %3, the account says %4")
                          .arg(range, what, report.toString(2), account.toString(2));
    };
    const Expected x = s.expected(d1, d2);
    const reports::BusinessLine lines[] = {
        reports::BusinessLine::Hair, reports::BusinessLine::Beauty, reports::BusinessLine::All};
    for (int l : {kHair, kBeauty, kAll}) {
        reports::CashIncome c;
        reports::computeCashIncome(db, d1, d2, lines[l], QString(), c);
        // Shown to one decimal: a typed received total leaves cents in the drawer.
        say(QStringLiteral("每日现金收入 (%1) 现金实收总额").arg(kLineNames[l]),
            Money::fromString(c.ssje), x.cash[l].rounded(1));
        say(QStringLiteral("每日现金收入 (%1) 会员卡减额").arg(kLineNames[l]),
            Money::fromString(c.fakxj), x.cardKept[l]);
    }
    reports::GrossProfit g;
    reports::computeGrossProfit(db, d1, d2, g);
    say(QStringLiteral("毛利统计 现金收入合计"), Money::fromString(g.cash), x.cash[kAll]);
    reports::RevenueGrid grid;
    reports::computeRevenue(db, d1, d2, grid);
    const QStringList& t = grid.rows.last();
    auto cell = [&](int c) { return Money::fromString(t.value(c)); };
    say(QStringLiteral("营业收入日报表 美发收入合计"), cell(1) + cell(4) + cell(7),
        x.income[kHair]);
    say(QStringLiteral("营业收入日报表 美容收入合计"), cell(10) + cell(13) + cell(16),
        x.income[kBeauty]);
    say(QStringLiteral("营业收入日报表 美 发 卡"), cell(19), x.deducted[kHair]);
    say(QStringLiteral("营业收入日报表 美 容 卡"), cell(22), x.deducted[kBeauty]);
}

} // namespace ledger::detail
