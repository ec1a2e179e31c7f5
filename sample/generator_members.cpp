// Members and their cards, and the card services: refunds and reissued cards.
#include <algorithm>
#include <cmath>

#include "frontdesk/cards/card_services.h"
#include "frontdesk/customers/members.h"
#include "sample/generator_class.h"

namespace sample::gen {

// Fills members_ and cards_ for the later stages and writes the member rows; the card rows have to
// wait. A card names its member by index into members_, and a member lists its cards by index into
// cards_, so neither list may be reordered once the last loop has linked them.
void Generator::membersAndCards() {
    say("members");
    const int span = int(first_.daysTo(o_.lastDay));
    // Join days grow over the years: more members join as the salon grows.
    QList<int> days;
    // The square root shifts an even draw towards the end of the span: a draw of 0.25 lands
    // halfway, so only about a quarter of the members join in the first half.
    for (int i = 0; i < o_.size.members; ++i)
        days.append(int(span * std::sqrt(r_.unit())));
    // Member numbers are handed out by position below, so sorting here makes them rise with the
    // join date.
    std::sort(days.begin(), days.end());
    auto& mem = writer("tbl_member",
                       {"memno",      "memname",  "memcode", "birthday", "comdate",  "sex",
                        "memage",     "peopleid", "address", "contel",   "mail",     "email",
                        "sg",         "weight",   "blood",   "workunit", "workkind", "ynmarry",
                        "photoplace", "rhhzby",   "enddate", "zkl",      "rhf",      "usemoney"});
    const QStringList blood = {"A", "B", "O", "AB"};
    const QStringList work = {"公司职员", "教师", "医生", "公务员", "自由职业", "学生"};
    for (int i = 0; i < o_.size.members; ++i) {
        Member m;
        const Person p = personName(r_);
        m.no = QString("HY%1").arg(i + 1, 6, 10, QChar('0'));
        m.name = p.name;
        m.code = p.initials + QString("%1").arg(i + 1, 5, 10, QChar('0'));
        m.since = first_.addDays(days[i]);
        // The day stops at 28 so that every month, February included, gives a valid date.
        const QDate birthday(1960 + r_.below(45), 1 + r_.below(12), 1 + r_.below(28));
        members_.append(m);
        mem.add(
            {{"memno", m.no},
             {"memname", m.name},
             {"memcode", m.code},
             {"birthday", dateText(birthday)},
             {"comdate", dateText(m.since)},
             {"sex", r_.chance(90) ? "女" : "男"},
             {"memage", QString::number(members::memberAge(birthday, m.since))},
             {"peopleid", QString("330102" + digits(r_, 12))},
             {"address", QString("杭州市西湖区文三路" + QString::number(1 + r_.below(500)) + "号")},
             {"contel", phone(r_)},
             {"mail", QString("310" + digits(r_, 3))},
             {"email", QString(m.code.toLower() + "@mail.cn")},
             {"sg", QString(QString::number(150 + r_.below(30)))},
             {"weight", QString(QString::number(42 + r_.below(30)))},
             {"blood", blood[r_.below(4)]},
             {"workunit", QString("杭州" + kBrands[r_.below(kBrands.size())] + "公司")},
             {"workkind", work[r_.below(work.size())]},
             {"ynmarry", r_.chance(60) ? "已婚" : "未婚"},
             {"photoplace", ""},
             {"rhhzby", kLearned[r_.below(kLearned.size())]},
             {"enddate", dateText(m.since.addYears(3))},
             {"zkl", 1.0},
             {"rhf", 0.0},
             {"usemoney", Money().toVariant()}});
    }
    // Cards: most members take one when they join, some a second one later.
    // They are written with their final balance after the daily stage.
    say("cards");
    // At most nine tenths of the members get a card on joining: 1000 members and 1200 cards give
    // 900 such cards and leave 300 for the other branch.
    const int atJoin = std::min(o_.size.cards, int(members_.size()) * 9 / 10);
    for (int i = 0; i < o_.size.cards; ++i) {
        Card c;
        if (i < atJoin) {
            // Spreads the joining cards over the whole member list without giving anyone two: with
            // 1000 members and 900 cards, card 450 goes to member 500 and card 899 to member 998.
            // The 64-bit product keeps large counts from overflowing.
            c.member = int(qint64(i) * members_.size() / std::max(1, atJoin));
            c.granted = members_[c.member].since;
        } else {
            c.member = r_.below(int(members_.size()));
            const Member& m = members_[c.member];
            // The + 1 lets the grant fall on the last day too; for a member who joined that day
            // the only possible draw is 0.
            c.granted = m.since.addDays(r_.below(int(m.since.daysTo(o_.lastDay)) + 1));
        }
        c.kind = r_.below(kCardKindCount);
        c.face = yuan(kCardKinds[c.kind].money);
        c.balance = c.face;
        c.valid = !r_.chance(3);
        cards_.append(c);
    }
    // The sort has to come before the numbering and linking below, since a later one would leave
    // each member's indexes pointing at other cards. Being stable, it keeps cards of the same day
    // in the order they were made.
    std::stable_sort(cards_.begin(), cards_.end(),
                     [](const Card& a, const Card& b) { return a.granted < b.granted; });
    for (int i = 0; i < cards_.size(); ++i) {
        cards_[i].id = QString("8%1").arg(i + 1, 7, 10, QChar('0'));
        members_[cards_[i].member].cards.append(i);
    }
}

// ---- card services

// Every second stopped card (the first of each two) was handed back: its refund row copies the card
// as it stood. Every 400th valid card was lost and reissued under a number of
// the 9 series, moved with its bill lines and recharges the way the reissue
// moves them.
void Generator::cardServices() {
    say("refunds and reissued cards");
    auto& back =
        writer("tbl_backcard",
               {"memno", "memname", "cardid", "cardname", "password", "surmoney", "grantdate",
                "cardyj", "sellmoney", "cardmoney", "sellname", "backdate", "operno", "opername"});
    int stopped = 0, valid = 0;
    QList<int> reissued;
    for (int i = 0; i < cards_.size(); ++i) {
        const Card& c = cards_[i];
        if (c.valid) {
            // Only the index is kept here, because the renumbering works on stored rows and has to
            // wait for the flush after this loop.
            if (++valid % 400 == 0)
                reissued.append(i);
            continue;
        }
        if (++stopped % 2 == 0)
            continue;
        const Member& m = members_[c.member];
        const QDate backdate = c.granted.addDays(r_.below(int(c.granted.daysTo(o_.lastDay)) + 1));
        const Employee& op = activeEmployee(backdate, "收银员");
        // The password column relies on staffAndCatalogues having left the cards' hash in hash_.
        // The balance is read from cards_ as it stands now, so the refund shows the final amount
        // only if the daily stage has already run.
        back.add({{"memno", m.no},
                  {"memname", m.name},
                  {"cardid", c.id},
                  {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                  {"password", hash_},
                  {"surmoney", c.balance.toVariant()},
                  {"grantdate", dateText(c.granted)},
                  {"cardyj", Money().toVariant()},
                  {"sellmoney", c.face.toVariant()},
                  {"cardmoney", c.face.toVariant()},
                  {"sellname", staff_[c.seller].name},
                  {"backdate", dateText(backdate)},
                  {"operno", op.id},
                  {"opername", op.name}});
    }
    // The move below works in the database, so rows still waiting in a writer would keep the old
    // card number.
    flushAll();
    for (int i : reissued) {
        // Only the leading digit changes: 80000400 becomes 90000400. The other seven digits are
        // already unique, so two reissued cards cannot get the same number.
        const QString to = QStringLiteral("9") + cards_[i].id.mid(1);
        cards::moveCardNumber(db_, cards_[i].id, to);
        cards_[i].id = to;
    }
    report_.rows[QStringLiteral("tbl_cardgrant (reissued)")] += reissued.size();
}

} // namespace sample::gen
