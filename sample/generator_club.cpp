// The member club: lockers, coaching, deposits, trainees, consumption, fitness cards, leave.
#include <algorithm>

#include "common/db/unit_of_work.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/club/consumption.h"
#include "frontdesk/club/fitness_cards.h"
#include "frontdesk/club/leave.h"
#include "frontdesk/club/lockers.h"
#include "sample/generator_class.h"

namespace sample::gen {

// ---- the member club ----
// A few rows per hundred members, from a stream of their own. The consumption
// is recorded through the club's rule on the built stock balance, so each
// row has its kind-25 stock line and the balance stays counted.
void Generator::club() {
    say("member club");
    // The seed is mixed with a constant, so draws made from r leave the run's own stream r_ where
    // it was, and the same seed gives the same draws here.
    Rng r(o_.seed ^ 0x636c7562ull);
    const int members = int(members_.size());
    // Each list is indexed by a draw or a remainder below, which has no valid value when the list
    // is empty.
    if (members == 0 || cards_.isEmpty() || staff_.isEmpty())
        return;
    // Both end days count: a span from the 1st to the 10th is 10 days.
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    // Spreads count events evenly over the span. As long as n is below count, the offset stays
    // below days, so no date passes the last day. With 10 days and a count of 4, the offsets are
    // 0, 2, 5 and 7.
    auto dayAt = [&](int n, int count) {
        return first_.addDays(qint64(n) * days / std::max(1, count));
    };
    db::unitOfWork(db_, [&] {
        // One locker per 500 members, held between 10 and 200: 3,000 members still get 10, 20,000
        // get 40. The first half of them are rented.
        const int lockers = std::clamp(members / 500, 10, 200);
        const int rentals = lockers / 2;
        // The references stay valid while later writer() calls grow writers_, because the vector
        // holds pointers and the writers themselves don't move.
        auto& locker = writer("tbl_cwgsz", {"cwgbh", "cwgmc", "cwgzt", "lx", "jg", "ys", "cord",
                                            "cwgzysj", "dao", "kh"});
        auto& rental = writer("tbl_cwgzy", {"hydh", "hyxm", "hybh", "kh", "gh", "zylx", "zj", "ys",
                                            "kssj", "dqsj", "cwgbh"});
        for (int i = 0; i < lockers; ++i) {
            const QString no = QStringLiteral("G%1").arg(i + 1, 4, 10, QChar('0'));
            const QString name = QStringLiteral("%1号柜").arg(i + 1);
            // Terms run through 1 to 12 months with the locker's index. The text is converted back
            // to a number for the start date and stored as it is in both tables.
            const QString months = QString::number(1 + i % 12);
            const bool big = i % 3 == 0;
            const bool rented = i < rentals;
            // Steps of 37 scatter the rentals over the card list: with 100 cards the first four
            // lockers take cards 0, 37, 74 and 11. The remainder keeps the index in range when
            // there are few cards.
            const Card& c = cards_[(i * 37) % cards_.size()];
            const Member& m = members_[c.member];
            // A rental still running: rented within its term before the last day.
            const QDate from = o_.lastDay.addDays(-r.below(28 * months.toInt()));
            // The start date is drawn for free lockers too, so each locker uses one draw whether
            // it is rented or not. A term of 2 months starts 0 to 55 days before the last day.
            const QDate to = frontdesk::club::lockerReturnDate(from, months);
            // A free locker keeps its price and term but has blank dates and no card. The price
            // formula is repeated in the rental row, so change both together or a locker's price
            // and its rent will differ.
            locker.add({{"cwgbh", no},
                        {"cwgmc", name},
                        {"cwgzt", rented ? QStringLiteral("已用") : QStringLiteral("空闲")},
                        {"lx", big ? QStringLiteral("大柜") : QStringLiteral("小柜")},
                        {"jg", QString::number(50 + 10 * (i % 5))},
                        {"ys", months},
                        {"cord", big ? QStringLiteral("DG") : QStringLiteral("XG")},
                        {"cwgzysj", rented ? dateText(from) : QString()},
                        {"dao", rented ? dateText(to) : QString()},
                        {"kh", rented ? c.id : QString()}});
            // As 会员租柜 writes it: the member's code and number, the
            // locker's name as its type, its rent.
            if (rented)
                rental.add({{"hydh", m.code},
                            {"hyxm", m.name},
                            {"hybh", m.no},
                            {"kh", c.id},
                            {"gh", name},
                            {"zylx", name},
                            {"zj", QString::number(50 + 10 * (i % 5))},
                            {"ys", months},
                            {"kssj", dateText(from)},
                            {"dqsj", dateText(to)},
                            {"cwgbh", no}});
        }
        // Coaching: one purchase per hundred members.
        auto& coach =
            writer("tbl_sijiao", {"memcode", "memname", "cardid", "cardname", "empid", "empname",
                                  "num", "salemoney", "sday", "saledate", "voldate"});
        // Whole division, with at least one purchase: 250 members give 2, 40 members give 1.
        const int coachings = std::max(1, members / 100);
        for (int n = 0; n < coachings; ++n) {
            // The card is drawn and the member taken from it, so the row's card belongs to the
            // member it names.
            const Card& c = cards_[r.below(int(cards_.size()))];
            const Member& m = members_[c.member];
            const QDate d = dayAt(n, coachings);
            const Employee& e = activeEmployee(d);
            // Between 5 and 20 lessons at 80 each, so 12 lessons cost 960.
            const int lessons = 5 + r.below(16);
            coach.add({{"memcode", m.code},
                       {"memname", m.name},
                       {"cardid", c.id},
                       {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                       {"empid", e.id},
                       {"empname", e.name},
                       {"num", QString::number(lessons)},
                       {"salemoney", yuan(lessons * 80).toVariant()},
                       {"sday", 30 * (1 + r.below(3))},
                       {"saledate", dateText(d)},
                       {"voldate", dateText(d.addDays(90))}});
        }
        writer("tbl_baojing", {"day1", "day2"}).add({{"day1", "7"}, {"day2", "3"}});
        // Deposits: one per hundred members, every tenth voided.
        auto& earnest = writer("earnest_tbl", {"mark", "guestname", "proname", "money", "nowdate",
                                               "bz", "ynvoid", "zfrq"});
        const int deposits = std::max(1, members / 100);
        for (int n = 0; n < deposits; ++n) {
            const QDate d = dayAt(n, deposits);
            // The tenth deposit is the first one voided, so a club with under 1,000 members has
            // none. A void date is set only together with the void mark.
            const bool voided = n % 10 == 9;
            earnest.add({{"mark", QStringLiteral("DJ%1").arg(n + 1, 6, 10, QChar('0'))},
                         {"guestname", members_[r.below(members)].name},
                         {"proname", QStringLiteral("健身年卡")},
                         {"money", yuan(100 * (1 + r.below(10))).toVariant()},
                         {"nowdate", dateText(d)},
                         {"bz", QString()},
                         {"ynvoid", voided ? QStringLiteral("是") : QStringLiteral("否")},
                         {"zfrq", voided ? dateText(d.addDays(3)) : QString()}});
        }
        // Trainees: one per five hundred members.
        auto& student =
            writer("tbl_student", {"stdid", "stdname", "stdsex", "stdage", "stdtime", "stdsubject",
                                   "stdaddress", "stdidentify", "stdtelphone", "stdmoney",
                                   "stdphotoplace", "stdgo", "stdmemotxt", "stdxxqz", "stdjzqz"});
        const int trainees = std::max(1, members / 500);
        for (int n = 0; n < trainees; ++n) {
            const Person p = personName(r);
            // Several values are drawn inside this braced list. The language evaluates such a list
            // from left to right, so reordering the entries changes which draw each gets.
            student.add(
                {{"stdid", QStringLiteral("XY%1").arg(n + 1, 5, 10, QChar('0'))},
                 {"stdname", p.name},
                 {"stdsex", r.chance(70) ? QStringLiteral("女") : QStringLiteral("男")},
                 {"stdage", QString::number(18 + r.below(10))},
                 {"stdtime", dateText(dayAt(n, trainees))},
                 {"stdsubject", n % 2 ? QStringLiteral("美容") : QStringLiteral("美发")},
                 {"stdaddress", QString(kPlaces[n % kPlaces.size()] + QStringLiteral("市"))},
                 {"stdidentify", digits(r, 18)},
                 {"stdtelphone", phone(r)},
                 {"stdmoney", yuan(3000 + 500 * r.below(6)).toVariant()},
                 {"stdphotoplace", QString()},
                 {"stdgo", QStringLiteral("本店")},
                 {"stdmemotxt", QString()},
                 {"stdxxqz", activeEmployee(dayAt(n, trainees)).name},
                 {"stdjzqz", personName(r).name}});
        }
        // Writes out the buffered rows before the unit of work ends. It goes over every writer of
        // the run, not only the ones made here.
        flushAll();
    });
    // Shares r with the consumption below, so a draw added or removed in there changes which goods
    // and members are consumed here.
    fitnessCards(r);
    // Consumption: one per fifty members, one or two units of a goods in
    // stock, each through the rule with its stock line.
    if (db_.columns(QStringLiteral("tbl_consume")).isEmpty())
        return;
    const int consumptions = std::max(1, members / 50);
    qint64 written = 0;
    // The goods test sits in the loop condition so that an empty list ends the loop before a goods
    // is drawn.
    for (int n = 0; n < consumptions && !goods_.isEmpty(); ++n) {
        const Item& g = goods_[r.below(int(goods_.size()))];
        const Member& m = members_[r.below(members)];
        // Counts back from the last day over less than a year: 4 consumptions fall 0, 91, 182 and
        // 273 days before it.
        const QDate d = o_.lastDay.addDays(-qint64(n) * 365 / consumptions);
        frontdesk::club::Consumption c{m.code,  m.name, g.id,
                                       g.code,  g.name, QString::number(1 + r.below(2)),
                                       g.price, d,      activeEmployee(d).name};
        // A consumption the rule doesn't save is dropped without another try, so the count can end
        // below the number planned.
        if (frontdesk::club::recordConsumption(db_, c, {}).verdict ==
            frontdesk::club::ConsumeVerdict::Saved)
            ++written;
    }
    // These rows went in through the rule and not through a TableWriter, so they are added to the
    // report by hand.
    report_.rows[QStringLiteral("tbl_consume")] += written;
}

// The club's fitness card kind, a few fitness cards sold on card-sale bills
// through 售卡开单's rule, and leave on some of them through 会员请假's, so
// each card's validity moves with its leave.
void Generator::fitnessCards(Rng& r) {
    // Both tables are needed before anything is sold, and the test comes before the first draw
    // from r.
    if (db_.columns(QStringLiteral("cardsportsetup")).isEmpty() ||
        db_.columns(QStringLiteral("tbl_hyqj")).isEmpty())
        return;
    // The sales below rely on this kind: they copy its name, and their price of 300 and validity
    // of one month repeat je and monthnum, so keep them in step.
    frontdesk::club::CardKind k;
    k.bh = QStringLiteral("01");
    k.cardname = QStringLiteral("健身月卡");
    k.sfkind = QStringLiteral("包月");
    k.zk = QStringLiteral("1.0");
    k.monthnum = QStringLiteral("1");
    k.je = QStringLiteral("300");
    k.cardcode = QStringLiteral("jsyk");
    k.begindate = QStringLiteral("06:00:00");
    k.enddate = QStringLiteral("22:00:00");
    frontdesk::club::saveCardKind(db_, k);
    const int members = int(members_.size());
    // There are always at least as many sales as leaves: 1,000 members give 10 and 5, and the
    // smallest run 2 and 1.
    const int sold = std::max(2, members / 100);
    const int leaves = std::max(1, members / 200);
    // Sold in the last weeks, none after the last stored-value card.
    QDate latest = first_;
    // Starts from the first day, so the result is never earlier than the span.
    for (const Card& c : cards_)
        latest = std::max(latest, c.granted);
    qint64 cards = 0, leaveRows = 0;
    for (int n = 0; n < sold; ++n) {
        // A large prime step spreads the buyers: with 1,000 members the first three are 0, 919 and
        // 838. The product is taken in 64 bits so that it can't overflow.
        const Member& m = members_[(qint64(n) * 7919) % members];
        // The minus applies before the remainder, and C++ keeps the sign, so the offset runs from
        // -24 to 0: n = 9 gives -27 % 25 = -2. The result is then capped at latest.
        const QDate d = std::min(latest, o_.lastDay.addDays(-(n * 3) % 25));
        const Employee& seller = activeEmployee(d);
        const Employee& cashier = activeEmployee(d, "收银员");
        billing::CardSaleRequest q;
        q.memno = m.no;
        q.memname = m.name;
        q.memcode = m.code;
        q.cardname = k.cardname;
        q.cardid = QStringLiteral("J%1").arg(n + 1, 7, 10, QChar('0'));
        q.password = QString::fromLatin1(kCardPassword);
        // Calendar months, not 30 days: a card sold on 31 January ends on the last day of
        // February.
        q.voldate = d.addMonths(1);
        q.surmoney = q.cardmoney = q.sellmoney = yuan(300);
        q.sellnameno = seller.id;
        q.sellname = seller.name;
        q.operno = cashier.id;
        q.opername = cashier.name;
        q.mrormf = QStringLiteral("美容");
        q.shopcode = o_.shopcode;
        // Sale times run from 10:00 to 17:59 and then repeat: n = 61 gives 11:01:01.
        q.now = at(d, 10 * 60 + n % 480, n % 60);
        // A refused sale is not counted and gets no leave, since there is no card to put it on.
        if (billing::sellCard(db_, q).verdict != billing::CardSaleVerdict::Sold)
            continue;
        ++cards;
        // Only the first rounds carry a leave, and one lost to a refused sale is not made up
        // later.
        if (n >= leaves)
            continue;
        frontdesk::club::Leave l;
        l.memcode = m.code;
        l.cardid = q.cardid;
        // Leave starts the day after the sale and lasts 7, 14, 21 or 28 days. It names the card by
        // the number just sold, so it has to follow the sale.
        l.leaveDate = d.addDays(1);
        l.days = QString::number(7 * (1 + r.below(4)));
        l.signature = activeEmployee(d).name;
        l.remark = QStringLiteral("出差");
        if (frontdesk::club::recordLeave(db_, l).verdict == frontdesk::club::LeaveVerdict::Saved)
            ++leaveRows;
    }
    // This key is a label of its own, which keeps the fitness cards apart from a count kept under
    // the plain table name.
    report_.rows[QStringLiteral("tbl_cardgrant (fitness)")] += cards;
    report_.rows[QStringLiteral("tbl_hyqj")] += leaveRows;
}

} // namespace sample::gen
