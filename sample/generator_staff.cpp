// Staff and catalogues (departments to card kinds and their prices), and the expenses.
#include <QSet>

#include <initializer_list>
#include <utility>

#include "common/security/password.h"
#include "db/setup.h"
#include "frontdesk/cards/card_rules.h"
#include "sample/generator_class.h"

namespace sample::gen {

namespace {

// What each post may do, as the back store's rights window writes it: the
// front desk's 69 rights (qx1, digit i is right i) and the back store's 40
// (qx, right 0 first). Cashiers bill, take cards and clock the staff in;
// beauticians and hairdressers keep their members' records; the manager has
// every front-desk right and the back store's queries and reports.
struct PostRights {
    const char* job;
    std::initializer_list<int> front; // empty with allFront: every right
    bool allFront;
    std::initializer_list<int> back;
};
const PostRights kPostRights[] = {
    {"收银员",
     {1, 2, 3, 4, 5, 6, 7, 9, 10, 21, 24, 25, 26, 28, 29, 31, 49, 52, 55, 62, 63, 64, 67},
     false,
     {}},
    {"美容师", {2, 3, 15, 16, 17, 18, 47, 48}, false, {}},
    {"美发师", {2, 3, 22}, false, {}},
    {"助理", {2, 3}, false, {}},
    {"店长", {}, true, {4, 7, 8, 11, 14, 18, 21, 25, 29, 34, 37}},
};

// The rights strings of a post: {qx, qx1}.
std::pair<QString, QString> postRights(const QString& job) {
    // Both strings start as zeros, so a job that is not in the table ends up with no rights at
    // all.
    QString qx(40, QLatin1Char('0')), qx1(69, QLatin1Char('0'));
    for (const PostRights& p : kPostRights) {
        // The loop does not stop at a match, so two entries for the same job would have their
        // rights added together.
        if (job != QString::fromUtf8(p.job))
            continue;
        if (p.allFront)
            qx1.fill(QLatin1Char('1'));
        // Front rights count from 1, so right 1 is stored at index 0 and right 69 at index 68. A
        // number outside 1 to 69 in the table would index past the string.
        for (int i : p.front)
            qx1[i - 1] = QLatin1Char('1');
        // Back rights count from 0 and are used as the index directly, so the table may hold 0 to
        // 39 here.
        for (int i : p.back)
            qx[i] = QLatin1Char('1');
    }
    return {qx, qx1};
}

} // namespace

// Writes the catalogues and keeps what later stages draw from in suppliers_, staff_, services_ and
// goods_. Stock code refers to goods by their index in goods_, so that list must keep its order
// afterwards. Services and goods have to be complete before the service usage and the card price
// list are built from them.
void Generator::staffAndCatalogues() {
    say("staff and catalogues");
    salondb::ensureAdministrator(db_, kAdminId, kAdminPassword);
    // Hashed once and shared by every employee row. hash_ holds the staff hash only while this
    // method runs; the last statement replaces it with the cards' hash.
    hash_ = security::hashPassword(QStringLiteral("1234"));
    const QString cardHash = security::hashPassword(QString::fromLatin1(kCardPassword));

    auto& section = writer("tbl_section", {"secid", "name", "secper", "mph", "sectel", "ynvolid"});
    for (int i = 0; i < kSections.size(); ++i)
        section.add({{"secid", QString("%1").arg(i + 1, 2, 10, QChar('0'))},
                     {"name", kSections[i]},
                     {"secper", personName(r_).name},
                     {"mph", QString(QString::number(101 + i))},
                     {"sectel", QString("0571" + digits(r_, 7))},
                     {"ynvolid", "是"}});
    auto& unit = writer("tbl_unit", {"unitname"});
    for (const QString& u : kUnits)
        unit.add({{"unitname", u}});
    auto& kind = writer("tbl_kind", {"kindname"});
    for (const QString& k : kKinds)
        kind.add({{"kindname", k}});
    auto& pay = writer("tbl_payment", {"payname"});
    for (const QString& p : kPayments)
        pay.add({{"payname", p}});
    auto& house =
        writer("tbl_houseware", {"houseid", "name", "tposition", "people", "nature", "defu"});
    // A warehouse whose number or name is already stored is left as it is, so running after a
    // setup that created some of them adds only the rest.
    for (int i = 0; i < kWarehouses.size(); ++i) {
        const QString id = QString("%1").arg(i + 1, 2, 10, QChar('0'));
        if (db_.exists("SELECT 1 FROM tbl_houseware WHERE houseid = :id OR name = :n",
                       {{"id", id}, {"n", kWarehouses[i]}}))
            continue;
        house.add({{"houseid", id},
                   {"name", kWarehouses[i]},
                   {"tposition", "一楼"},
                   {"people", personName(r_).name},
                   {"nature", "自有"},
                   {"defu", ""}});
    }
    auto& guest =
        writer("tbl_guest", {"guestid", "name", "nature", "prestige", "conper", "contel", "address",
                             "comptel", "legalper", "bank", "bankaccount", "comppage", "flag"});
    // The first 20 are suppliers and the other 10 customers. Only supplier names go into
    // suppliers_, the list stockDocument picks from, so a customer never appears as the source of
    // a purchase.
    for (int i = 0; i < 30; ++i) {
        const bool supplier = i < 20;
        const QString name = kPlaces[i % kPlaces.size()] + kBrands[i % kBrands.size()] +
                             (supplier ? "化妆品公司" : "美容院");
        if (supplier)
            suppliers_.append(name);
        guest.add({{"guestid", QString("GS%1").arg(i + 1, 4, 10, QChar('0'))},
                   {"name", name},
                   {"nature", supplier ? "供应商" : "客户"},
                   {"prestige", "良好"},
                   {"conper", personName(r_).name},
                   {"contel", phone(r_)},
                   {"address", QString(kPlaces[i % kPlaces.size()] + "市中山路" +
                                       QString::number(i + 1) + "号")},
                   {"comptel", QString("021" + digits(r_, 8))},
                   {"legalper", personName(r_).name},
                   {"bank", "工商银行"},
                   {"bankaccount", digits(r_, 19)},
                   {"comppage", ""},
                   {"flag", supplier ? "1" : "0"}});
    }

    // Staff: about a third in service at any time, the others left over the years.
    auto& emp = writer("tbl_employee",
                       {"empid",    "empname", "sex",       "birthday", "race",       "xl",
                        "postname", "grade",   "section",   "jobpower", "peopleid",   "conway",
                        "address",  "email",   "basewages", "jobtime",  "photoplace", "txtmeno",
                        "zt",       "mm",      "qx",        "qx1",      "sx",         "kqqx"});
    const int span = int(first_.daysTo(o_.lastDay));
    const int n = o_.size.employees;
    // With 30 employees this gives 20 who have left and 10 in service. When all staff must be in
    // service it is 0, and every employee takes the second branch below.
    const int former = o_.staffInService ? 0 : n * 2 / 3;
    for (int i = 0; i < n; ++i) {
        Employee e;
        const Person p = personName(r_);
        e.id = QString::number(1001 + i);
        e.name = p.name;
        e.code = p.initials + QString::number(i + 1);
        // The first employee is a cashier whatever kJobs begins with, so that the staff is never
        // without one on its list.
        e.job = i == 0 ? QStringLiteral("收银员") : kJobs[i % kJobs.size()];
        if (i < former) {
            // Spaces the starting dates of former staff evenly, the last of them more than 400
            // days before the end. With a span of 4000 days and 20 leavers, number 10 starts on
            // day 1800.
            e.from = first_.addDays(qint64(i) * (span - 400) / std::max(1, former));
            // Service lasts from 365 to 1264 days but is cut off on the day before the last one,
            // so that nobody in this branch still counts as employed at the end.
            e.to = std::min(o_.lastDay.addDays(-1), e.from.addDays(365 + r_.below(900)));
        } else {
            // The first employee of this group starts on the very first day and stays to the end,
            // so there is someone in service on every date. The others start at random, the latest
            // 31 days before the last day.
            e.from = i == former ? first_ : first_.addDays(r_.below(span - 30));
            // An end date far beyond the last day stands for "still employed"; the in-service test
            // below depends on it.
            e.to = o_.lastDay.addYears(50);
        }
        staff_.append(e);
        const bool inService = e.to > o_.lastDay;
        // Both strings come from the job alone, so employees with the same post have identical
        // rights.
        const auto [qx, qx1] = postRights(e.job);
        emp.add(
            {{"empid", e.id},
             {"empname", e.name},
             {"sex", r_.chance(80) ? "女" : "男"},
             {"birthday",
              QString(dateText(QDate(1970 + r_.below(30), 1 + r_.below(12), 1 + r_.below(28))))},
             {"race", "汉族"},
             {"xl", r_.chance(50) ? "大专" : "中专"},
             {"postname", e.job},
             {"grade", QString(QString::number(1 + r_.below(5)) + "级")},
             {"section", e.job == "美发师" ? "美发部" : (e.job == "收银员" ? "前台" : "美容部")},
             {"jobpower", e.job},
             {"peopleid", QString("330102" + digits(r_, 12))},
             {"conway", phone(r_)},
             {"address", QString("杭州市" + kSections[i % kSections.size()] + "宿舍")},
             {"email", e.code},
             {"basewages", yuan(1500 + 100 * r_.below(30)).toVariant()},
             {"jobtime", dateText(e.from)},
             {"photoplace", ""},
             {"txtmeno", ""},
             {"zt", inService ? "在职" : "离职"},
             {"mm", hash_},
             {"qx", qx},
             {"qx1", qx1},
             {"sx", ""},
             {"kqqx", ""}});
    }

    // Services and goods, and what each service uses.
    auto& srv = writer("tbl_servername", {"serverid", "servername", "servercode", "servershow",
                                          "servermoney", "ynvolid"});
    for (int i = 0; i < o_.size.services; ++i) {
        const ServiceGroup& g = kServiceGroups[i % std::size(kServiceGroups)];
        Item it;
        it.id = frontNumber(o_.shopcode, "fw", at(first_, 9 * 60, i % 60), i + 1);
        it.code = QString::fromLatin1(g.code) + QString("%1").arg(i + 1, 3, 10, QChar('0'));
        // The group changes with each service and the word with every fifth; from the sixtieth on
        // a number is added to tell repeats apart. Service index 7 uses word 1 without a number,
        // index 125 gets the number 2.
        it.name = QString::fromUtf8(g.name) + kServiceWords[(i / 5) % kServiceWords.size()] +
                  (i >= 60 ? QString::number(i / 60) : QString());
        it.show = QString::fromUtf8(g.show);
        it.kind = it.show;
        // Prices run from 50 to 1240 in steps of 10.
        it.price = yuan(50 + 10 * r_.below(120));
        // Every service is kept, including those the row below marks "否", so such services also
        // get goods, card prices and a place in the later draws.
        services_.append(it);
        srv.add({{"serverid", it.id},
                 {"servername", it.name},
                 {"servercode", it.code},
                 {"servershow", it.show},
                 {"servermoney", it.price.toVariant()},
                 {"ynvolid", r_.chance(95) ? "是" : "否"}});
    }
    auto& gd = writer("tbl_goods", {"goods_id", "goods_code", "goods_name", "goods_kind",
                                    "goods_brand", "goods_unit", "goods_stand", "goods_price",
                                    "goods_sale", "goods_place", "goods_limup", "goods_limdown"});
    for (int i = 0; i < o_.size.goods; ++i) {
        Item it;
        // This flag is what later separates goods from services when the price list walks both
        // lists with the same code.
        it.goods = true;
        const int k = i % kRanges.size();
        it.id = QString("G%1").arg(i + 1, 5, 10, QChar('0'));
        it.code = kRangeCodes[k] + QString("%1").arg(i + 1, 3, 10, QChar('0'));
        it.brand = kBrands[i % kBrands.size()];
        it.name = it.brand + kProducts[i % kProducts.size()];
        it.kind = rangeKind(k);
        it.unit = kUnits[i % kUnits.size()];
        it.stand = QString::number(50 + 50 * r_.below(10)) + "ml";
        it.place = kPlaces[i % kPlaces.size()];
        it.cost = yuan(20 + 5 * r_.below(100));
        // The sale price is 1.5 to 2.4 times the cost, rounded to a whole amount. A cost of 100
        // with a draw of 3 gives a factor of 1.8 and a price of 180, so goods always sell above
        // cost.
        it.price = it.cost.times(1.5 + r_.below(10) / 10.0).rounded(0);
        it.show = it.kind;
        goods_.append(it);
        gd.add({{"goods_id", it.id},
                {"goods_code", it.code},
                {"goods_name", it.name},
                {"goods_kind", it.kind},
                {"goods_brand", it.brand},
                {"goods_unit", it.unit},
                {"goods_stand", it.stand},
                {"goods_price", it.cost.toVariant()},
                {"goods_sale", it.price.toVariant()},
                {"goods_place", it.place},
                {"goods_limup", yuan(500).toVariant()},
                {"goods_limdown", yuan(5).toVariant()}});
    }
    auto& sg =
        writer("tbl_servergoods", {"serverid", "servercode", "goodsid", "servername", "goodsname"});
    for (int i = 0; i < services_.size(); ++i) {
        // One or two goods per service. A second draw that hits the same goods is dropped and not
        // repeated, so each service has at least one row and never the same pair twice.
        const int uses = 1 + r_.below(2);
        QSet<int> taken;
        for (int u = 0; u < uses; ++u) {
            const int g = r_.below(int(goods_.size()));
            if (taken.contains(g))
                continue;
            taken.insert(g);
            sg.add({{"serverid", services_[i].id},
                    {"servercode", services_[i].code},
                    {"goodsid", goods_[g].id},
                    {"servername", services_[i].name},
                    {"goodsname", goods_[g].name}});
        }
    }

    // Card kinds, their commissions and their price list.
    auto& card = writer("tbl_card", {"cardkind", "cardname", "cardmoney", "limup", "limdown",
                                     "discount", "mrzk", "ynvolid"});
    auto& sell = writer("tbl_selldraw", {"cardname", "tnum", "flag"});
    // This table receives two sorts of row: plain brand names, and one row per card kind with the
    // commission for topping up that card.
    auto& brand = writer("tbl_brand", {"brandname", "cardname", "tnum", "flag", "prokind"});
    auto& price = writer("tbl_cardsergood",
                         {"cardname", "kind", "id", "nname", "ccode", "price", "mrstc", "zltc"});
    for (const QString& b : kBrands)
        brand.add({{"brandname", b}});
    for (int k = 0; k < kCardKindCount; ++k) {
        const CardKind& c = kCardKinds[k];
        const QString name = QString::fromUtf8(c.name);
        card.add({{"cardkind", "金额卡"},
                  {"cardname", name},
                  {"cardmoney", yuan(c.money).toVariant()},
                  {"limup", yuan(50000).toVariant()},
                  {"limdown", yuan(k == 6 ? 0 : 100).toVariant()},
                  {"discount", c.discount},
                  {"mrzk", c.discount},
                  {"ynvolid", "是"}});
        // Kinds alternate between a fixed amount and a rate so that both forms occur: kind 0 pays
        // 100 per sale, kind 1 pays 0.05 of it. commissionFlag derives the flag from the number
        // itself, which keeps the two in agreement.
        const double tnum = k % 2 ? 0.05 : 100.0;
        sell.add({{"cardname", name}, {"tnum", tnum}, {"flag", cards::commissionFlag(tnum)}});
        // Top-ups alternate in the same way with 50 and 0.03. This table has its own word for a
        // rate, so any flag other than "金额" is written as "提成率".
        const double fill = k % 2 ? 0.03 : 50.0;
        brand.add({{"brandname", QString("充卡提成" + QString::number(k))},
                   {"cardname", name},
                   {"tnum", fill},
                   {"flag", cards::commissionFlag(fill) == "金额" ? "金额" : "提成率"},
                   {"prokind", "是"}});
        // Writes one row for each card kind and item, so the table grows with the product of both.
        // The discount lowers only the price; the two commissions are taken from the list price.
        // An item at 200 with a discount of 0.8 is priced at 160, with commissions of 20 and 6.
        for (const QList<Item>* list : {&services_, &goods_}) {
            for (const Item& it : *list) {
                price.add({{"cardname", name},
                           {"kind", it.goods ? "货品" : "服务"},
                           {"id", it.id},
                           {"nname", it.name},
                           {"ccode", it.code},
                           {"price", it.price.times(c.discount).toVariant()},
                           {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
                           {"zltc", it.price.times(0.03).rounded(0).toVariant()}});
            }
        }
    }
    // "无", the kind of a bill without a card (its card kind row comes from
    // the setup), priced at the list prices.
    for (const QList<Item>* list : {&services_, &goods_})
        for (const Item& it : *list)
            price.add({{"cardname", "无"},
                       {"kind", it.goods ? "货品" : "服务"},
                       {"id", it.id},
                       {"nname", it.name},
                       {"ccode", it.code},
                       {"price", it.price.toVariant()},
                       {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
                       {"zltc", it.price.times(0.03).rounded(0).toVariant()}});
    (void)cardHash;
    // This must stay behind the employee rows, which read the staff hash from the same field.
    hash_ = cardHash; // the cards' password hash from here on
}

// ---- expenses: the expense table and its item pick list

void Generator::expenses() {
    say("expenses");
    static const QStringList items = {"水电费", "房租",     "物业费",   "电话费",
                                      "宽带费", "办公用品", "清洁用品", "毛巾洗涤",
                                      "维修费", "广告费",   "员工餐费", "交通费"};
    auto& names = writer("new_fyzc", {"fy_name"});
    for (const QString& i : items)
        names.add({{"fy_name", i}});
    auto& fyzc = writer(QStringLiteral("费用支出"),
                        {"支出日期", "项目名称", "项目数量", "单价", "金额", "经手人", "备注"});
    // Counts both end days, so the expenses can reach the last one.
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    for (int n = 0; n < o_.size.expenses; ++n) {
        // Spreads the expenses evenly in date order. With 3650 days and 1000 expenses, number 999
        // falls on day offset 3646; since n stays below the count, the offset never leaves the
        // period. The product is 64-bit to avoid overflow.
        const QDate d = first_.addDays(qint64(n) * days / std::max(1, o_.size.expenses));
        const int qty = 1 + r_.below(10);
        // Gives prices in steps of one half, from 5.00 to 999.50. Multiplying by the scale before
        // halving keeps the half: a draw of 5 makes 15 halves, which is 7.50.
        const Money price = Money::fromUnits((10 + r_.below(1990)) * Money::kScale / 2);
        // The total is computed from the same price and quantity that the row shows, so the three
        // columns always agree.
        fyzc.add({{"支出日期", dateText(d)},
                  {"项目名称", items[r_.below(int(items.size()))]},
                  {"项目数量", QString::number(qty)},
                  {"单价", price.toString(2)},
                  {"金额", price.times(qty).rounded(2).toVariant()},
                  {"经手人", activeEmployee(d).name},
                  {"备注", ""}});
    }
}

} // namespace sample::gen
