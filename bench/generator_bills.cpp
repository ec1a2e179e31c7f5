// The daily stage (documents, recharges, bills, appointments, attendance) and card sales.
#include "bench/generator_class.h"
#include "common/base/numbers.h"

namespace bench::gen {

// Runs the period one day at a time from first_ to o_.lastDay: stock documents, recharges, bills,
// appointments, then attendance. Card balances live in cards_ while the days pass, raised by
// recharges here and lowered by bill(). Only after the last day is each card's grant row written,
// so tbl_cardgrant carries the final balance. The table writers are set up first because bill()
// and cardSale() write through the same members.
void Generator::daily() {
    // Rows name their columns, so they may come in another order than this list and may leave
    // columns out: the goods rows of bill() give no goods_share and no sx.
    const QStringList lineCols = {
        "voucher_id",  "voucher_kind", "goods_id",     "goods_code",  "goods_name",  "goods_kind",
        "goods_brand", "goods_unit",   "goods_stand",  "goods_num",   "goods_price", "goods_sale",
        "goods_share", "goods_date",   "goods_yxdate", "goods_place", "warehouse",   "sx"};
    goodsLine_ = &writer("new_goods", lineCols);
    fill_ = &writer("tbl_fillcard",
                    {"lsid", "memno", "memname", "memcode", "cardid", "cardname", "getmoney",
                     "fillmoney", "filldate", "operno", "opername", "mrsname", "cktcmoney"});
    vou_ = &writer("tbl_salevou", {"saleid", "memno", "memname", "memcode", "saledate", "operno",
                                   "opername", "ynback", "ynprint", "ssje", "mrormf", "salemeno"});
    voumx_ = &writer("tbl_salevoumx",
                     {"saleid",  "lsid",      "lcid",    "prokind",  "proid",  "proname",
                      "procode", "salemoney", "salenum", "cardname", "cardid", "kwdiscount",
                      "kw",      "ynsub",     "ynback",  "backdate", "ynsave", "guestnature",
                      "ynpoint", "mrsno",     "mrsname", "zlno",     "zlname"});
    saleemp_ = &writer("tbl_saleemployee", {"lsid", "mrstc", "mrsflag", "zltc", "zlflag"});
    goodsys_ = &writer("tbl_goodsys", {"ysid", "goodsid", "goodsname", "goodscode", "goodsnum",
                                       "ysdate", "ynvolid", "prepare_id", "closed_ysid"});
    // The statement is prepared once and kept for later runs, and only when tbl_goodsys is written
    // at all. With the writer disabled closePresaleQ_ is not filled here, so it must be tested
    // before use.
    if (goodsys_->enabled()) {
        closePresaleQ_.emplace(db_.qdb());
        closePresaleQ_->prepare("UPDATE tbl_goodsys SET ynvolid = '否' WHERE ysid = ?");
    }
    bespeak_ = &writer("tbl_bespeak", {"lsid", "memname", "memcode", "proid", "proname", "bespeak",
                                       "exectime", "zt", "meno", "mrsname", "mrscode"});
    ygkq_ = &writer("tbl_ygkq", {"empid", "empname", "bc", "rq", "thetime", "zt", "bz", "jg"});
    stalking_ = &writer("new_stalking", {"stalk_id", "stalk_date", "stalk_ky", "stalk_per", "cg"});
    stalk_ =
        &writer("new_stalk",
                {"stalk_id", "stalk_gid", "stalk_code", "stalk_name", "stalk_kind", "stalk_brand",
                 "stalk_stand", "stalk_unit", "stalk_num1", "stalk_num2", "stalk_ky", "stalk_price",
                 "stalk_sale", "stalk_place", "stalk_date", "stalk_yxdate", "stalk_warehouse"});
    // The key is the document kind, the same number that kindMix draws below. A new kind needs an
    // entry here, a place in kindMix and a higher bound in the loop that follows.
    const QHash<int, QPair<QString, QStringList>> heads = {
        {1,
         {"new_purchase",
          {"purchase_id", "purchase_gustomer", "purchase_date", "purchase_ydate", "purchase_yon",
           "purchase_examdate", "purchase_per"}}},
        {2,
         {"new_reject",
          {"reject_id", "purchase_id", "reject_invoice", "reject_date", "reject_per"}}},
        {3,
         {"new_instore",
          {"instore_id", "purchase_id", "instore_invoice", "instore_way", "instore_gustomer",
           "instore_smoney", "instore_date", "instore_per", "instore_kind"}}},
        {4,
         {"new_sreject",
          {"sreject_id", "sreject_invoice", "sreject_way", "sreject_gustomer", "sreject_smoney",
           "sreject_date", "sreject_reason", "sreject_meno", "sreject_per"}}},
        {5,
         {"new_wholesale",
          {"wholesale_id", "wholesale_invoice", "wholesale_gustomer", "wholesale_way",
           "wholesale_smoney", "wholesale_date", "wholesale_per"}}},
        {6,
         {"new_preject",
          {"preject_id", "preject_invoice", "preject_way", "wholesale_id", "preject_smoney",
           "preject_date", "preject_per"}}},
        {7,
         {"new_damage",
          {"damage_id", "damage_part", "damage_date", "damage_reason", "damage_meno", "damage_yon",
           "damage_per"}}},
        {8,
         {"new_prepare",
          {"prepare_id", "prepare_part", "prepare_date", "prepare_meno", "prepare_per"}}},
        {9,
         {"new_yreject",
          {"yreject_id", "yreject_part", "yreject_date", "yreject_reason", "yreject_meno",
           "yreject_per"}}},
        {10,
         {"new_allcate",
          {"allcate_id", "allcate_instr", "allcate_outstr", "allcate_date", "allcate_meno",
           "allcate_per"}}},
        {11, {"new_adjust", {"adjust_id", "adjust_date", "adjust_per"}}},
        {12, {"new_get", {"get_id", "get_part", "get_date", "get_per"}}},
    };
    for (int k = 1; k <= 12; ++k) {
        TableWriter& w = writer(heads[k].first, heads[k].second);
        // A disabled table is kept as a null pointer instead of being left out, so every kind from
        // 1 to 12 has an entry and a user of headers_ must test the pointer.
        headers_.insert(k, w.enabled() ? &w : nullptr);
    }

    // The kinds of stock documents in the proportions a salon writes them
    // (receipts and requisitions most), each about ten lines.
    const QList<int> kindMix = {3,  3,  3,  3, 3, 3, 1, 1, 1, 12, 12, 12, 12,
                                10, 10, 10, 8, 8, 7, 5, 5, 2, 4,  6,  9,  11};
    // Both ends count, hence the one added: from the 1st to the 10th daysTo gives 9, and 10 days
    // are generated.
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    const double billsPerDay = double(o_.size.bills) / days;
    const double fillsPerDay = double(o_.size.recharges) / days;
    // Stock size is asked for in lines and a document has about ten, so 36500 lines over 365 days
    // make 10 documents a day.
    const double docsPerDay = double(o_.size.stockLines) / 10.0 / days;
    const double bespeakPerDay = double(o_.size.appointments) / days;
    const QStringList attendanceIn = {"正点上班", "正点上班", "正点上班", "正点上班", "迟到"};
    const QStringList attendanceOut = {"正点下班", "正点下班", "正点下班", "正点下班", "早退"};
    // These carry the fraction of a document, recharge, bill or appointment over to the next day.
    // At 0.4 recharges a day the sum goes 0.4, 0.8, 1.2: the third day writes one and keeps 0.2.
    // Rounding each day by itself would write none at all.
    double billAcc = 0, fillAcc = 0, docAcc = 0, bespeakAcc = 0;
    int lastYear = 0;
    for (int day = 0; day < days; ++day) {
        const QDate d = first_.addDays(day);
        // joined_ is the number of members who have joined by day d, and members_[0] to
        // members_[joined_ - 1] are those members. This holds only while members_ is sorted by
        // since, because the loop stops at the first later date. The index never moves back.
        while (joined_ < members_.size() && members_[joined_].since <= d)
            ++joined_;
        // The same for cards, which must be sorted by granted. bill() relies on it too: a card
        // index below granted_ means the card is already out.
        while (granted_ < cards_.size() && cards_[granted_].granted <= d)
            ++granted_;
        // True on the first day as well, when lastYear is still 0 and nothing is closed. For a
        // period from March 2022 to June 2024 the stocktakings fall on 1 January 2023 and 1
        // January 2024, and only the second is passed as the latest.
        if (d.year() != lastYear) {
            if (lastYear != 0) {
                say(QString::number(lastYear));
                // A stocktaking opens every year; the latest is the stock base.
                if (stalking_->enabled())
                    stocktaking(d, d.year() == o_.lastDay.year());
            }
            lastYear = d.year();
        }
        kdCounter_ = lsCounter_ = czCounter_ = yyCounter_ = 0; // the first take of a day restarts
        for (docAcc += docsPerDay; docAcc >= 1; docAcc -= 1)
            stockDocument(d, r_.pick(kindMix));
        // Without a granted card there is nothing to draw from. Such days add nothing to fillAcc
        // either, so no heap of recharges falls on the day of the first grant.
        if (granted_ > 0) {
            for (fillAcc += fillsPerDay; fillAcc >= 1; fillAcc -= 1) {
                const int ci = r_.below(granted_);
                // A reference, since the new balance has to stay in cards_ for the later bills and
                // for the grant row.
                Card& c = cards_[ci];
                const Member& m = members_[c.member];
                // Whole hundreds, from 500 to 5000 yuan. The customer pays what the card receives,
                // so getmoney and fillmoney are equal, and cktcmoney is 3 percent of it: 30 for a
                // recharge of 1000.
                const Money amount = yuan(100 * r_.between(5, 50));
                c.balance += amount;
                const Employee& op = activeEmployee(d, "收银员");
                const QDateTime t = at(d, 9 * 60 + r_.below(12 * 60));
                fill_->add({{"lsid", frontNumber(o_.shopcode, "cz", t, ++czCounter_)},
                            {"memno", m.no},
                            {"memname", m.name},
                            {"memcode", m.code},
                            {"cardid", c.id},
                            {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                            {"getmoney", amount.toVariant()},
                            {"fillmoney", amount.toVariant()},
                            {"filldate", dateText(d)},
                            {"operno", op.id},
                            {"opername", op.name},
                            {"mrsname", activeEmployee(d).name},
                            {"cktcmoney", amount.times(0.03).toVariant()}});
                ++rowsSinceCommit_;
            }
        }
        if (joined_ > 0) {
            billAcc += billsPerDay;
            // The whole number of bills is needed before the first one is written, because their
            // times are spread by it. The fraction stays in billAcc.
            const int n = int(billAcc);
            billAcc -= n;
            // The bills are spaced evenly over twelve hours from 9:00. With n = 4 they start at
            // 9:00, 12:00, 15:00 and 18:00, so the running numbers of the day rise together with
            // the time.
            for (int b = 0; b < n; ++b)
                bill(d, 9 * 60 + b * (12 * 60) / std::max(1, n));
            for (bespeakAcc += bespeakPerDay; bespeakAcc >= 1; bespeakAcc -= 1) {
                // Drawn below joined_, so nobody has an appointment before joining. services_ must
                // not be empty here.
                const Member& m = members_[r_.below(joined_)];
                const Item& s = services_[r_.below(int(services_.size()))];
                const Employee& e = activeEmployee(d, "美容师");
                // The appointment is for today or one of the next 13 days, on a half hour from
                // 10:00 to 19:30. exectime lies 1800 seconds before it: 13:30 for an appointment
                // at 14:00.
                const QDateTime when = at(d.addDays(r_.below(14)), 10 * 60 + 30 * r_.below(20));
                // The state follows from the date of the appointment, not from the day it was
                // made: before the last day it is done, on the last day or later it still waits.
                // The member code is cut to ten characters.
                bespeak_->add({{"lsid", frontNumber(o_.shopcode, "yy", at(d, 9 * 60, r_.below(60)),
                                                    ++yyCounter_)},
                               {"memname", m.name},
                               {"memcode", m.code.left(10)},
                               {"proid", s.id},
                               {"proname", s.name},
                               {"bespeak", stampText(when)},
                               {"exectime", stampText(when.addSecs(-1800))},
                               {"zt", when.date() < o_.lastDay ? "完毕" : "等待"},
                               {"meno", ""},
                               {"mrsname", e.name},
                               {"mrscode", e.code}});
            }
        }
        if (o_.size.attendance && ygkq_->enabled()) {
            // A random stream of its own: the other stages' rows stay the
            // same whether the attendance table exists or not.
            for (const Employee& e : staff_) {
                // Dates from and to both count as employed. The absence is drawn only for someone
                // employed that day, because the condition stops at the first true part.
                if (e.from > d || d > e.to || attendanceRng_.chance(10))
                    continue;
                // The last of the five entries, index 4, is the late arrival or the early leaving,
                // so each comes up about once in five. The tests against 4 below must follow if
                // the lists change length.
                const int inIdx = attendanceRng_.below(int(attendanceIn.size())),
                          outIdx = attendanceRng_.below(int(attendanceOut.size()));
                // On time is 8:50. A late arrival is 20 minutes after that, 9:10, which agrees
                // with the remark of 10 minutes late for a start at 9:00.
                ygkq_->add({{"empid", e.id},
                            {"empname", e.name},
                            {"bc", "一班"},
                            {"rq", dateText(d)},
                            {"thetime", stampText(at(d, 8 * 60 + 50 + (inIdx == 4 ? 20 : 0)))},
                            {"zt", "上班"},
                            {"bz", inIdx == 4 ? "迟到10分钟" : ""},
                            {"jg", attendanceIn[inIdx]}});
                // On time is 18:05. An early leaving is 30 minutes before that, 17:35, which
                // agrees with the remark of 25 minutes early for an end at 18:00.
                ygkq_->add({{"empid", e.id},
                            {"empname", e.name},
                            {"bc", "一班"},
                            {"rq", dateText(d)},
                            {"thetime", stampText(at(d, 18 * 60 + 5 - (outIdx == 4 ? 30 : 0)))},
                            {"zt", "下班"},
                            {"bz", outIdx == 4 ? "早退25分钟" : ""},
                            {"jg", attendanceOut[outIdx]}});
                rowsSinceCommit_ += 2;
            }
        }
        // Tested once, after a day is complete, so this test never splits a day, and a batch may
        // pass 200000 by the rows of its last day.
        if (rowsSinceCommit_ > 200000) {
            rowsSinceCommit_ = 0;
            checkpoint();
        }
    }
    say(QString::number(lastYear));

    // The cards, with the balance their recharges and bills left.
    auto& grant =
        writer("tbl_cardgrant",
               {"memno",     "memname",   "memcode",    "cardid",     "cardname", "password",
                "surmoney",  "serverid",  "servername", "grantdate",  "voldate",  "cardyj",
                "sellmoney", "cardmoney", "sellname",   "sellnameno", "operno",   "opername",
                "ynvolid",   "zt",        "limdown",    "cardkind"});
    // Must come after the day loop: until then c.balance is still changing. The sale of a card is
    // also written here, so its bill stands in the table after the daily ones although it is dated
    // on the day of the grant.
    for (int ci = 0; ci < cards_.size(); ++ci) {
        const Card& c = cards_[ci];
        const Member& m = members_[c.member];
        // Both are chosen among the staff of the grant day, and the same two go to cardSale(), so
        // the sale and the grant row name the same people.
        const Employee& seller = activeEmployee(c.granted);
        const Employee& op = activeEmployee(c.granted, "收银员");
        cardSale(ci, seller, op);
        // surmoney is what is left after all recharges and bills, while sellmoney and cardmoney
        // stay at the face value the card was sold for. The card runs five years from its grant.
        // limdown is 0 for kind 6 and 100 yuan for the others.
        grant.add({{"memno", m.no},
                   {"memname", m.name},
                   {"memcode", m.code},
                   {"cardid", c.id},
                   {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                   {"password", hash_},
                   {"surmoney", c.balance.toVariant()},
                   {"serverid", ""},
                   {"servername", ""},
                   {"grantdate", dateText(c.granted)},
                   {"voldate", dateText(c.granted.addYears(5))},
                   {"cardyj", Money().toVariant()},
                   {"sellmoney", c.face.toVariant()},
                   {"cardmoney", c.face.toVariant()},
                   {"sellname", seller.name},
                   {"sellnameno", seller.id},
                   {"operno", op.id},
                   {"opername", op.name},
                   {"ynvolid", c.valid ? "是" : "否"},
                   {"zt", "正常"},
                   {"limdown", yuan(c.kind == 6 ? 0 : 100).toVariant()},
                   {"cardkind", "金额卡"}});
    }
}

// Writes one bill: for every line sold a sale row, a commission row and, for goods, the stock
// rows, then the header with the total. The caller makes sure that a member has joined. Changes
// two things besides the tables: the balance of the card used and the stock held in stock_.
void Generator::bill(const QDate& d, int minute) {
    const QDateTime t = at(d, minute, r_.below(60));
    const Member& m = members_[r_.below(std::max(1, joined_))];
    int cardIdx = -1;
    // Takes the member's first card that is valid and already granted. The entries of m.cards are
    // positions in cards_, so comparing with granted_ keeps out cards granted after this day.
    for (int c : m.cards) {
        if (c < granted_ && cards_[c].valid) {
            cardIdx = c;
            break;
        }
    }
    // The draw is made only for a member with a usable card. It states the wish to pay by card;
    // each line below still needs enough balance.
    const bool byCard = cardIdx >= 0 && r_.chance(85);
    const Employee& cashier = activeEmployee(d, "收银员");
    const QString saleid = frontNumber(o_.shopcode, "kd", t, ++kdCounter_);
    // A bill of the last day has no next day to be voided on yet.
    const bool voided = r_.chance(1) && d < o_.lastDay;
    // Spreads the line count evenly around the average asked for, which is given times 100. For
    // 250 the bound is 150 * 2 / 100 + 1 = 4, so a bill has 1 to 4 lines, 2.5 on average. For 100
    // or less the bound is 1 and every bill has one line.
    const int lines = 1 + r_.below(std::max(1, (o_.size.linesPerBillX100 - 100) * 2 / 100 + 1));
    Money total;
    QString mrormf = "美容";
    for (int l = 0; l < lines; ++l) {
        const bool isGoods = r_.chance(25);
        const int index = r_.below(int(isGoods ? goods_.size() : services_.size()));
        const Item& it = isGoods ? goods_[index] : services_[index];
        // The number is used up before the stock is asked, so a line dropped for lack of stock
        // leaves a gap in the day's line numbers.
        const QString lsid = frontNumber(o_.shopcode, "ls", t, ++lsCounter_);
        const int num = isGoods ? 1 + r_.below(2) : 1;
        QDate batch;
        if (isGoods) {
            // Takes the pieces out of stock and returns the date of the batch they came from,
            // which the goods rows below carry. The 1 is the same warehouse position as
            // kWarehouses[1] in those rows.
            batch = stock_.take(index, 1, num);
            if (!batch.isValid())
                continue; // out of stock at the front desk: the line is not sold
        }
        double factor = 1.0;
        bool paidByCard = false;
        // Decided line by line, so one bill can have lines paid by card and lines paid otherwise.
        // At a discount of 0.8, two pieces at 100 cost 160: with 160 or more on the card it pays,
        // with less the line goes back to the full 200. The balance cannot drop below zero here.
        if (byCard) {
            factor = kCardKinds[cards_[cardIdx].kind].discount;
            const Money worth = it.price.times(double(num)).times(factor);
            if (cards_[cardIdx].balance >= worth) {
                paidByCard = true;
                // A voided bill gives the money back, so the balance is left alone. The row still
                // says that the card paid.
                if (!voided)
                    cards_[cardIdx].balance -= worth;
            } else {
                factor = 1.0;
            }
        }
        // Worked out again because the factor may have been set back to 1.0 above.
        const Money worth = it.price.times(double(num)).times(factor);
        total += worth;
        // Each sold line overwrites it, so the header shows the last one. The starting value
        // remains when no line was sold.
        mrormf = isGoods ? it.kind : it.show;
        // A service needs a beautician; goods may be sold by anyone employed that day.
        const Employee& mrs = activeEmployee(d, isGoods ? QString() : QStringLiteral("美容师"));
        const bool assistant = !isGoods && r_.chance(30);
        // Without an assistant the reference is bound to mrs only because it must refer to
        // someone. The rows test assistant and leave the name blank.
        const Employee& zl = assistant ? activeEmployee(d, "助理") : mrs;
        // salemoney is the price of one piece before discount, and the discount stands beside it
        // as number and as text. Two pieces at 100 with factor 0.8 give salemoney 100, salenum 2
        // and kwdiscount 0.8, while the bill total grows by 160.
        voumx_->add(
            {{"saleid", saleid},
             {"lsid", lsid},
             {"lcid", "无"},
             {"prokind", isGoods ? "货品" : "服务"},
             {"proid", it.id},
             {"proname", it.name},
             {"procode", it.code},
             {"salemoney", it.price.toVariant()},
             {"salenum", num},
             {"cardname",
              paidByCard ? QString::fromUtf8(kCardKinds[cards_[cardIdx].kind].name) : "无"},
             {"cardid", paidByCard ? cards_[cardIdx].id : "无"},
             {"kwdiscount", factor},
             {"kw", factor == 1.0 ? QStringLiteral("1") : text::formatFloat("0.00", factor)},
             {"ynsub", paidByCard ? "是" : "否"},
             {"ynback", voided ? "是" : "否"},
             {"backdate", voided ? dateText(d.addDays(1)) : ""},
             {"ynsave", "是"},
             {"guestnature", "会员"},
             {"ynpoint", r_.chance(20) ? "是" : "否"},
             {"mrsno", mrs.id},
             {"mrsname", mrs.name},
             {"zlno", assistant ? zl.id : ""},
             {"zlname", assistant ? zl.name : ""}});
        // Commissions are rounded to whole yuan: at a price of 198 the 10 percent make 20 and the
        // assistant's 3 percent make 6. Without an assistant the second amount is zero.
        saleemp_->add(
            {{"lsid", lsid},
             {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
             {"mrsflag", "金额"},
             {"zltc", (assistant ? it.price.times(0.03).rounded(0) : Money()).toVariant()},
             {"zlflag", "金额"}});
        // The sale, and for a voided line the goods it brought back (kind 26).
        for (const char* kind : {"24", "26"}) {
            // The second character tells the two kinds apart. A service writes no goods row, a
            // goods line writes one, and a voided goods line writes two.
            if (!isGoods || (kind[1] == '6' && !voided))
                continue;
            // Both rows carry the line number as voucher and the same batch date, so returned
            // goods go back to the batch they were sold from. The batch expires three years after
            // its date.
            goodsLine_->add({{"voucher_kind", kind},
                             {"warehouse", kWarehouses[1]},
                             {"goods_place", it.place},
                             {"voucher_id", lsid},
                             {"goods_id", it.id},
                             {"goods_code", it.code},
                             {"goods_name", it.name},
                             {"goods_kind", it.kind},
                             {"goods_unit", it.unit},
                             {"goods_brand", it.brand},
                             {"goods_stand", it.stand},
                             {"goods_num", QString::number(num)},
                             {"goods_price", it.cost.toVariant()},
                             {"goods_sale", it.price.toVariant()},
                             {"goods_date", dateText(batch)},
                             {"goods_yxdate", dateText(batch.addYears(3))}});
        }
        rowsSinceCommit_ += isGoods ? 3 : 2;
    }
    // Written last, since total and mrormf are known only after the lines. A bill whose lines all
    // dropped out still gets its header, with a total of zero. Only bills of the last three days
    // can be unprinted.
    vou_->add({{"saleid", saleid},
               {"memno", m.no},
               {"memname", m.name},
               {"memcode", m.code},
               {"saledate", dateText(d)},
               {"operno", cashier.id},
               {"opername", cashier.name},
               {"ynback", voided ? "是" : "否"},
               {"ynprint", d.daysTo(o_.lastDay) < 3 && r_.chance(30) ? "否" : "是"},
               {"ssje", total.toVariant()},
               {"mrormf", mrormf},
               {"salemeno", ""}});
    ++rowsSinceCommit_;
}

// Writes the bill by which a card was sold: one header, one line of kind 售卡 and one commission
// row, all for the face value and dated on the grant day. It makes no random draw itself; time and
// numbers follow from the card's position.
void Generator::cardSale(int card, const Employee& seller, const Employee& cashier) {
    Card& c = cards_[card];
    const Member& m = members_[c.member];
    const QDate d = c.granted;
    // Turns the reference into a position in staff_. The caller must therefore pass an element of
    // staff_ itself; a copy of an employee would give a meaningless distance.
    c.seller = int(&seller - staff_.constData());
    // Card 725 gets minute 725 % 720 = 5 and second 725 % 60 = 5, so 9:05:05.
    const QDateTime t = at(d, 9 * 60 + card % (12 * 60), card % 60);
    // bill() counts from 1 each day, so starting at 500000 keeps card sales apart from the day's
    // bills as long as a day has fewer bills and lines than that. The card's position makes the
    // number unique among the card sales.
    const QString saleid = frontNumber(o_.shopcode, "kd", t, 500000 + card);
    const QString lsid = frontNumber(o_.shopcode, "ls", t, 500000 + card);
    const QString name = QString::fromUtf8(kCardKinds[c.kind].name);
    vou_->add({{"saleid", saleid},
               {"memno", m.no},
               {"memname", m.name},
               {"memcode", m.code},
               {"saledate", dateText(d)},
               {"operno", cashier.id},
               {"opername", cashier.name},
               {"ynback", "否"},
               {"ynprint", "否"},
               {"ssje", c.face.toVariant()},
               {"mrormf", name.contains(QStringLiteral("美发")) ? "美发" : "美容"},
               {"salemeno", ""}});
    // The card is the thing sold, not the means of payment: its number stands in proid and cardid,
    // and ynsub stays 否.
    voumx_->add({{"saleid", saleid},
                 {"lsid", lsid},
                 {"lcid", ""},
                 {"prokind", "售卡"},
                 {"proid", c.id},
                 {"proname", name},
                 {"procode", ""},
                 {"salemoney", c.face.toVariant()},
                 {"salenum", 1},
                 {"cardname", name},
                 {"cardid", c.id},
                 {"kwdiscount", 1.0},
                 {"kw", "1"},
                 {"ynsub", "否"},
                 {"ynback", "否"},
                 {"backdate", ""},
                 {"ynsave", "是"},
                 {"guestnature", "会员"},
                 {"ynpoint", "否"},
                 {"mrsno", seller.id},
                 {"mrsname", seller.name},
                 {"zlno", ""},
                 {"zlname", ""}});
    saleemp_->add({{"lsid", lsid}});
    rowsSinceCommit_ += 3;
}

} // namespace bench::gen
