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
    // Money of one business line, in that line's figure and in all lines'.
    auto add = [](Money(&to)[3], int line, const Money& m) {
        to[line] += m;
        to[kAll] += m;
    };
    for (const CashLine& l : cashLines_) {
        // The revenue report: the hair services block lists staff alone, the
        // others staff and item; beauty services show one decimal.
        const QString key = l.line == kHair && !l.goods ? l.staff : l.staff + '|' + l.item;
        const QString block = QString::number(l.line) + (l.goods ? 'g' : 's');
        const F sale = l.line == kBeauty && !l.goods ? F::OneDecimal : F::Whole;
        // The drawer took the worth less the cover on the bill's day (the
        // items come off below), and hands the same back at a void in cash.
        // A goods line's cost leaves with the goods on the bill's day and
        // comes back with them on the void's.
        if (within(l.day, d1, d2)) {
            add(x.cash, l.line, l.worth - l.cover);
            add(x.executed, l.line, l.worth);
            rows.add(l.line, block + QStringLiteral("sold"), sale, key, l.worth);
            rows.addExact(l.line, -l.cover);
            x.cost += l.cost;
        }
        if (within(l.voided, d1, d2)) {
            add(x.cash, l.line, l.cover - l.worth);
            rows.add(l.line, block + QStringLiteral("back"), F::MinusWhole, key, l.worth);
            rows.addExact(l.line, l.cover);
            x.cost -= l.cost;
        }
    }
    // The cards paid a card-paid line's worth on its bill's day; its void
    // gave the worth back to the card on the void's day.
    for (const CardLine& l : cardLines_) {
        if (within(l.day, d1, d2)) {
            add(x.cards, l.line, l.worth);
            add(x.executed, l.line, l.worth);
            x.cost += l.cost;
        }
        if (within(l.voided, d1, d2)) {
            add(x.cards, l.line, -l.worth);
            add(x.executed, l.line, -l.worth);
            x.cost -= l.cost;
        }
    }
    // On-account items: no cash on the day they were raised, the cash (or
    // the cancelled debt, at a void) on the day they were closed. Whatever
    // their line, the revenue report lists them in the beauty block.
    for (const Item& it : items_) {
        if (within(it.raised, d1, d2)) {
            add(x.cash, it.line, -it.amount);
            add(x.itemsRaised, it.line, it.amount);
            rows.addExact(kBeauty, -it.amount);
        }
        if (within(it.closed, d1, d2)) {
            add(x.cash, it.line, it.amount);
            add(x.executed, it.line, it.amount);
            add(x.itemsClosed, it.line, it.amount);
            rows.addExact(kBeauty, it.amount);
        }
    }
    // Deposits: the drawer takes them on their day and hands a voided one
    // back on its void's day; the revenue report lists each on its day
    // whatever became of it, and its void on the void's day, both in the
    // beauty block.
    for (const Deposit& d : deposits_) {
        const QString key = QStringLiteral("|") + d.proname;
        if (within(d.day, d1, d2)) {
            add(x.cash, d.line, d.amount);
            add(x.executed, d.line, d.amount);
            add(x.deposits, d.line, d.amount);
            rows.add(kBeauty, QStringLiteral("deposit"), F::Whole, key, d.amount);
        }
        if (within(d.voided, d1, d2)) {
            add(x.cash, d.line, -d.amount);
            add(x.depositsBack, d.line, d.amount);
            rows.add(kBeauty, QStringLiteral("deposit back"), F::MinusWhole, key, d.amount);
        }
    }
    for (const CardSale& s : cardSales_)
        if (within(s.day, d1, d2)) {
            add(x.cash, s.line, s.sellmoney);
            add(x.executed, s.line, s.sellmoney);
            rows.add(s.line, QStringLiteral("card"), F::Whole, s.seller + '|' + s.cardid,
                     s.sellmoney);
        }
    for (const Recharge& f : recharges_)
        if (within(f.day, d1, d2)) {
            add(x.cash, f.line, f.get);
            add(x.executed, f.line, f.get);
            rows.add(f.line, QStringLiteral("recharge"), F::Whole, f.cardid + '|' + f.staff, f.get);
        }
    // Refunds: the drawer pays out once. 每日现金收入 takes a refund off
    // whichever business line is chosen, whatever line the card was sold on
    // (its 退卡金额 ignores the business line), so the account does so too:
    // off 美发, off 美容 and once off all lines; the revenue report lists
    // them all in the beauty block.
    for (const Refund& b : refunds_)
        if (within(b.day, d1, d2)) {
            const Money paid = refundPaid(b);
            x.cash[kHair] -= paid;
            x.cash[kBeauty] -= paid;
            x.cash[kAll] -= paid;
            x.refunds += paid;
            rows.add(kBeauty, QStringLiteral("refund"), F::MinusWhole, b.cardid + '|' + b.seller,
                     paid);
        }
    for (int l : {kHair, kBeauty})
        x.rowsIncome[l] = rows.total(l);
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

void checkWorths(db::Db& db, const Sequence& s, QStringList& broken) {
    QMap<QString, Money> worth;
    for (const QVariantMap& l :
         db.select(QStringLiteral("SELECT lsid, ROUND(CAST(salemoney * salenum * kwdiscount AS "
                                  "NUMERIC), 4) AS worth FROM tbl_salevoumx WHERE ynsave = '是' "
                                  "AND prokind <> '售卡'")))
        worth.insert(l.value("lsid").toString().trimmed(), money(l.value("worth")));
    auto check = [&](const QString& lsid, const Money& account) {
        if (!worth.contains(lsid))
            broken << QStringLiteral("line %1 not saved").arg(lsid);
        else if (worth.value(lsid).rounded(2) != account)
            broken << QStringLiteral("line %1 is worth %2, the account says %3")
                          .arg(lsid, worth.value(lsid).toString(4), account.toString(2));
    };
    for (const CashLine& l : s.cashLines())
        check(l.lsid, l.worth);
    for (const CardLine& l : s.cardLines())
        check(l.lsid, l.worth);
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

namespace {
// What the rounding of the revenue report's rows can move the sum of these
// amount columns by: half a yuan a row of a whole-yuan block, half a tenth a
// sale of 美容营业额 (its returns are whole), nothing for the exact rows
// (on-account items and voucher cover).
Money roundingRoom(const frontdesk::reports::RevenueGrid& g, std::initializer_list<int> columns) {
    Money room;
    for (qsizetype r = 0; r + 1 < g.rows.size(); ++r) {
        const QStringList& row = g.rows[r];
        for (int c : columns) {
            if (row.value(c).trimmed().isEmpty())
                continue;
            // The hair services block marks its staff (column 0), the
            // others their item two columns before the amount.
            const QString name = row.value(c == 1 ? 0 : c - 2) + row.value(c - 1);
            if (name.contains(QStringLiteral("[代金券]")) ||
                name.contains(QStringLiteral("[挂帐]")) || name.contains(QStringLiteral("[消帐]")))
                continue;
            const bool tenth = c == 10 && !name.contains(QStringLiteral("[退]")) &&
                               !name.contains(QStringLiteral("[定金]"));
            room += Money::fromString(tenth ? QStringLiteral("0.05") : QStringLiteral("0.5"));
        }
    }
    return room;
}
} // namespace

// The books of one range against the account: the daily cash income of
// each business line (every figure exact, the shown one rounded once) and the
// gross profit (its cash, its cost and what is left) against the account's
// drawer, cards and goods; the revenue report's 美发 and 美容 sums against the
// drawer by the relation README.md states, every term from the account (the
// sequence draws no expenses, slimming courses or course lines, so 费用支出, S
// and K are nothing), within what the rounding of its rows can move them;
// its rows as the account rounds them; and its card blocks against what the
// cards paid.
void checkRange(db::Db& db, const Sequence& s, const QDate& d1, const QDate& d2,
                QStringList& broken, QStringList* shown) {
    namespace reports = frontdesk::reports;
    const QString range =
        d1 == d2 ? d1.toString(Qt::ISODate)
                 : d1.toString(Qt::ISODate) + QStringLiteral(" to ") + d2.toString(Qt::ISODate);
    auto show = [&](const QString& what, const QString& text) {
        if (shown)
            *shown << what + QLatin1Char('\t') + text;
    };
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
        const QString of = QStringLiteral("每日现金收入 (%1) ").arg(kLineNames[l]);
        // Shown to one decimal, rounded once from the exact sum.
        say(of + QStringLiteral("现金实收总额"), Money::fromString(c.ssje), x.cash[l].rounded(1));
        say(of + QStringLiteral("会员卡减额"), Money::fromString(c.fakxj), x.cards[l].rounded(1));
        say(of + QStringLiteral("执行总额"), Money::fromString(c.zxze), x.executed[l].rounded(1));
        show(of + QStringLiteral("现金实收总额"), c.ssje);
        show(of + QStringLiteral("会员卡减额"), c.fakxj);
        show(of + QStringLiteral("执行总额"), c.zxze);
    }
    reports::GrossProfit g;
    reports::computeGrossProfit(db, d1, d2, g);
    say(QStringLiteral("毛利统计 现金收入合计"), Money::fromString(g.cash),
        x.cash[kAll].rounded(2));
    say(QStringLiteral("毛利统计 成本合计"), Money::fromString(g.cost), x.cost.rounded(2));
    say(QStringLiteral("毛利统计 毛利"), Money::fromString(g.profit),
        x.cash[kAll].rounded(2) - x.cost.rounded(2));
    show(QStringLiteral("毛利统计 现金收入合计"), g.cash);
    show(QStringLiteral("毛利统计 成本合计"), g.cost);
    show(QStringLiteral("毛利统计 毛利"), g.profit);

    reports::RevenueGrid grid;
    reports::computeRevenue(db, d1, d2, grid);
    const QStringList& t = grid.rows.last();
    auto cell = [&](int c) { return Money::fromString(t.value(c)); };
    const Money hair = cell(1) + cell(4) + cell(7);
    const Money beauty = cell(10) + cell(13) + cell(16);
    for (int c : {1, 4, 7, 10, 13, 16, 19, 22})
        show(QStringLiteral("营业收入日报表 column %1").arg(c), t.value(c));
    // 美发收入合计 + 美容收入合计 = 现金实收总额 + 费用支出 + S − K, and
    // 美发收入合计 = 现金实收总额 (美发) − 定金金额 (美发) + 定金作废 (美发)
    // + 挂帐金额 (美发) − 消帐金额 (美发) + 退卡金额 + S − K; 美容 the rest.
    const Money both = x.cash[kAll];
    const Money hairDue = x.cash[kHair] - x.deposits[kHair] + x.depositsBack[kHair] +
                          x.itemsRaised[kHair] - x.itemsClosed[kHair] + x.refunds;
    auto relate = [&](const QString& what, const Money& report, const Money& drawer,
                      std::initializer_list<int> columns) {
        const Money room = roundingRoom(grid, columns);
        if (report - drawer > room || drawer - report > room)
            broken << QStringLiteral("%1: 营业收入日报表 %2 %3, the drawer's account gives %4 "
                                     "(rows rounded by at most %5)")
                          .arg(range, what, report.toString(2), drawer.toString(2),
                               room.toString(2));
    };
    relate(QStringLiteral("美发收入合计 + 美容收入合计"), hair + beauty, both,
           {1, 4, 7, 10, 13, 16});
    relate(QStringLiteral("美发收入合计"), hair, hairDue, {1, 4, 7});
    relate(QStringLiteral("美容收入合计"), beauty, both - hairDue, {10, 13, 16});
    // The rows themselves, each group rounded as its block shows it.
    say(QStringLiteral("营业收入日报表 美发收入合计 (rows)"), hair, x.rowsIncome[kHair]);
    say(QStringLiteral("营业收入日报表 美容收入合计 (rows)"), beauty, x.rowsIncome[kBeauty]);
    say(QStringLiteral("营业收入日报表 美 发 卡"), cell(19), x.cards[kHair]);
    say(QStringLiteral("营业收入日报表 美 容 卡"), cell(22), x.cards[kBeauty]);
}

} // namespace ledger::detail
