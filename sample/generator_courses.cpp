// Treatment courses with their visits, and the other record kinds with their follow-ups.
#include <algorithm>
#include <array>

#include "sample/generator_class.h"

namespace sample::gen {

namespace {
// The service a course of the kind is sold on, from the one drawn: the
// services come in blocks of one service per group (kServiceGroups), so a
// slimming course takes the slimming service of the drawn one's block, and a
// beauty course the face service of its block when the one drawn is a hair
// or slimming service. Nothing is drawn here, so the random stream stays.
int courseService(int drawn, bool slimming, int services) {
    // The arithmetic below relies on the services lying in blocks of this length, in the order of
    // kServiceGroups. A change to that order or a gap in a block would pick the wrong group.
    constexpr int groups = int(std::size(kServiceGroups));
    // Finds a group's place within a block by its code. An unknown code gives 0, the first group.
    const auto group = [](const char* code) {
        for (int g = 0; g < groups; ++g)
            if (qstrcmp(kServiceGroups[g].code, code) == 0)
                return g;
        return 0;
    };
    // Looked up once, on the first call, and kept for the later ones.
    static const int slim = group("XT"), hair = group("MF"), face = group("MB");
    // Splits the drawn index into the start of its block and its place there. If there were 10
    // groups, 27 would give block 20 and place 7; with 3 wanted, the result would be 23.
    const int block = drawn - drawn % groups;
    const int at = drawn % groups;
    int want = at;
    // A beauty course keeps the drawn service unless that is a slimming or hair one; a slimming
    // course always moves to the slimming place.
    if (slimming)
        want = slim;
    else if (at == slim || at == hair)
        want = face;
    int i = block + want;
    // The last block may be cut short. Stepping back by whole blocks keeps the group: with 10
    // groups and 22 services, 23 becomes 13.
    while (i >= services)
        i -= groups;
    // Below zero means no block has the wanted group, which happens when there are fewer services
    // than one full block. The drawn service is then used as it is.
    return i >= 0 ? i : drawn;
}
} // namespace

// ---------------------------------------------------------------- treatment courses

void Generator::coursesAndVisits() {
    // Bills are written through vou_, voumx_ and saleemp_, which start as null pointers, and
    // visits take goods from currentPresale_. The daily stage must therefore have run before this
    // one.
    say("courses and visits");
    // The writers are created before the test below, so a table that is not enabled still gets
    // onto the report's skipped list when the stage returns at once.
    TableWriter& course = writer("tbl_empdraw", {"lsid", "drawdate", "prokind", "memno", "memname",
                                                 "memcode", "serverid", "servername", "servercode",
                                                 "empno", "empname", "drawmoney", "servertime",
                                                 "exectime", "ynvolid", "zs", "mrormf", "warn"});
    TableWriter& file = writer("tbl_clearskin", {"cardid", "skinkind", "llitem", "comdiag",
                                                 "symptom", "reason", "aaa", "bbb", "ppp", "qqq"});
    // Here cardid holds the course's number and lsid the number of the visit's bill line. The used
    // goods carry the same line number, so a visit's rows can be joined.
    TableWriter& visitLog =
        writer("tbl_resultchange", {"lsid", "cardid", "lctime", "rq", "resultchange", "mrsno",
                                    "mrsname", "sg", "tz", "yw", "syxm"});
    TableWriter& used = writer(
        "tbl_usegoods", {"lsid", "ysid", "goodsid", "goodsname", "goodscode", "ysdate", "ynvolid"});
    // The other rows all refer to a course, so nothing is written without the course table. Empty
    // members or services would leave nothing to draw from.
    if (!course.enabled() || members_.isEmpty() || services_.isEmpty())
        return;
    // One course for every sixth member, bought on a day of the span and
    // counted about weekly from then on.
    const int courses = std::max(std::min(10, int(members_.size())), int(members_.size()) / 6);
    // At least 1, so that a run of a single day still has a day to draw. In a longer run the
    // purchase falls before the last day.
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)));
    for (int c = 0; c < courses; ++c) {
        // Members are drawn with repetition, so one member can hold several courses. All draws of
        // this stage come from the shared stream r_: adding, removing or moving one changes the
        // rows drawn after it.
        const Member& m = members_[r_.below(int(members_.size()))];
        const int drawn = r_.below(int(services_.size()));
        const QDate bought = first_.addDays(r_.below(span));
        const bool slimming = r_.chance(20);
        // A slimming course is sold on a slimming service, a beauty course on
        // a beauty one, as the front desk prices them.
        const Item& sv = services_[courseService(drawn, slimming, int(services_.size()))];
        // The business line is used for the course's kind and line and for the payment bill, so
        // the three agree.
        const QString line = slimming ? QStringLiteral("纤体") : QStringLiteral("美容");
        const int included = std::array<int, 4>{5, 10, 12, 20}[size_t(r_.below(4))];
        const int daysLeft = int(bought.daysTo(o_.lastDay));
        // Visits are limited by the size of the course, by the full weeks since the purchase and
        // by a draw. With 10 included, 40 days left and 8 drawn, 5 are done, the last on day 35,
        // so no visit falls after the last day.
        const int executed = std::min(included, std::min(daysLeft / 7, r_.below(included + 1)));
        const Employee& seller = activeEmployee(bought, QStringLiteral("美容师"));
        // This number ties the stage together: it is cardid in the record file and the visit log,
        // and lcid on the bill lines.
        const QString lsid =
            QStringLiteral("%1TC%2").arg(o_.shopcode).arg(c + 1, 7, 10, QChar('0'));
        // The count in exectime must equal the visits written by the loop below, which runs to the
        // same value. The amount in drawmoney is five percent of one visit's price, not of the
        // whole course: a price of 400 gives 20.
        course.add({{"lsid", lsid},
                    {"drawdate", dateText(bought)},
                    {"prokind", line},
                    {"memno", m.no},
                    {"memname", m.name},
                    {"memcode", m.code},
                    {"serverid", sv.id},
                    {"servername", sv.name},
                    {"servercode", sv.code},
                    {"empno", seller.id},
                    {"empname", seller.name},
                    {"drawmoney", sv.price.times(0.05).rounded(0).toVariant()},
                    {"servertime", included},
                    {"exectime", executed},
                    {"ynvolid", r_.chance(95) ? "是" : "否"},
                    {"zs", r_.chance(5) ? "是" : "否"},
                    {"mrormf", line},
                    {"warn", "否"}});
        // About one course in ten has no record file. The last two fields are filled for slimming
        // courses only.
        if (r_.chance(90))
            file.add({{"cardid", lsid},
                      {"skinkind", r_.chance(50) ? QStringLiteral("干性") : QStringLiteral("油性")},
                      {"llitem", sv.name},
                      {"comdiag", QStringLiteral("良好")},
                      {"symptom", QStringLiteral("缺水")},
                      {"reason", QStringLiteral("季节")},
                      {"aaa", QStringLiteral("无")},
                      {"bbb", QStringLiteral("敏感")},
                      {"ppp", slimming ? QStringLiteral("2") : QString()},
                      {"qqq", slimming ? QStringLiteral("55") : QString()}});
        // The course's payment as 会员开单 writes it: a line of kind "疗程"
        // for the course picked from the member's courses, its bill of the
        // course's business line; its price for all visits.
        const QDateTime paid = at(bought, 10 * 60, r_.below(60));
        // The bill and line counters are members shared with other stages, so numbering goes on
        // from where they stand. Each number must be taken with an increment, or two bills would
        // share it.
        const QString saleid = frontNumber(o_.shopcode, "kd", paid, ++kdCounter_);
        const QString lineid = frontNumber(o_.shopcode, "ls", paid, ++lsCounter_);
        // The whole course is paid at purchase: 10 visits at 300 make 3,000. The bill and its only
        // line carry this same amount.
        const Money worth = sv.price.times(double(included));
        vou_->add({{"saleid", saleid},
                   {"memno", m.no},
                   {"memname", m.name},
                   {"memcode", m.code},
                   {"saledate", dateText(bought)},
                   {"operno", seller.id},
                   {"opername", seller.name},
                   {"ynback", "否"},
                   {"ynprint", "是"},
                   {"ssje", worth.toVariant()},
                   {"mrormf", line},
                   {"salemeno", ""}});
        // The line's own number is lsid, while lcid points to the course. The quantity is 1
        // because the course is sold as one piece, with its visits already in the price.
        voumx_->add({{"saleid", saleid},
                     {"lsid", lineid},
                     {"lcid", lsid},
                     {"prokind", QStringLiteral("疗程")},
                     {"proid", sv.id},
                     {"proname", sv.name},
                     {"procode", sv.code},
                     {"salemoney", worth.toVariant()},
                     {"salenum", 1},
                     {"cardname", "无"},
                     {"cardid", "无"},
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
        // Each bill line gets one commission row under its line number. Selling the course earns
        // none here; the amounts are on the visits.
        saleemp_->add({{"lsid", lineid},
                       {"mrstc", Money().toVariant()},
                       {"mrsflag", "金额"},
                       {"zltc", Money().toVariant()},
                       {"zlflag", "无"}});
        // Counted from 1, so the first visit is a week after the purchase. A course with no visits
        // done still has its payment bill.
        for (int v = 1; v <= executed; ++v) {
            const QDate day = bought.addDays(7 * v);
            // Visits start between 11:00 and 17:39.
            const QDateTime t = at(day, 11 * 60 + r_.below(400), r_.below(60));
            // Chosen for the day of the visit, so it can be someone other than the seller, who
            // stays the operator on the visit's bill.
            const Employee& mrs = activeEmployee(day, QStringLiteral("美容师"));
            // Numbers rise in the order of writing, not of dates: all visits of one course are
            // numbered before the next course, which may have been bought earlier.
            const QString vsale = frontNumber(o_.shopcode, "kd", t, ++kdCounter_);
            const QString vline = frontNumber(o_.shopcode, "ls", t, ++lsCounter_);
            // The bill's amount is zero because the course was paid for at purchase; an amount
            // here would count the same money twice.
            vou_->add({{"saleid", vsale},
                       {"memno", m.no},
                       {"memname", m.name},
                       {"memcode", m.code},
                       {"saledate", dateText(day)},
                       {"operno", seller.id},
                       {"opername", seller.name},
                       {"ynback", "否"},
                       {"ynprint", "否"},
                       {"ssje", Money().toVariant()},
                       {"mrormf", ""},
                       {"salemeno", ""}});
            // The line shows the price of one visit but has a discount factor of 0, where the
            // payment line has 1, in keeping with the zero bill.
            voumx_->add({{"saleid", vsale},     {"lsid", vline},
                         {"lcid", lsid},        {"prokind", QStringLiteral("手工疗程")},
                         {"proid", sv.id},      {"proname", sv.name},
                         {"procode", sv.code},  {"salemoney", sv.price.toVariant()},
                         {"salenum", 1},        {"cardname", "无"},
                         {"cardid", "无"},      {"kwdiscount", 0.0},
                         {"kw", "0"},           {"ynsub", "否"},
                         {"ynback", "否"},      {"backdate", ""},
                         {"ynsave", "是"},      {"guestnature", "会员"},
                         {"ynpoint", "否"},     {"mrsno", mrs.id},
                         {"mrsname", mrs.name}, {"zlno", ""},
                         {"zlname", ""}});
            saleemp_->add({{"lsid", vline},
                           {"mrstc", Money::fromUnits(50000).toVariant()},
                           {"mrsflag", "金额"},
                           {"zltc", Money().toVariant()},
                           {"zlflag", "无"}});
            // The visit's number in lctime runs from 1 up to the course's exectime. The body
            // figures only cycle with it: visit 7 of a slimming course gives 60 - 2 = 58 and 72 -
            // 3 = 69.
            visitLog.add({{"lsid", vline},
                          {"cardid", lsid},
                          {"lctime", v},
                          {"rq", dateText(day)},
                          {"resultchange", sv.name},
                          {"mrsno", mrs.id},
                          {"mrsname", mrs.name},
                          {"sg", slimming ? QStringLiteral("165") : QString()},
                          {"tz", slimming ? QString::number(60 - v % 5) : QString()},
                          {"yw", slimming ? QString::number(72 - v % 4) : QString()},
                          {"syxm", slimming ? QStringLiteral("良好") : QString()}});
            // A visit takes pre-sold goods from the goods' current pre-sale
            // record, as the front desk takes them: a goods without one is
            // not taken.
            if (r_.chance(30) && !goods_.isEmpty()) {
                // The index in goods_ is also the key of currentPresale_. The goods is drawn
                // before the look-up, so a goods without a record still uses up its draw, and
                // constFind adds no entry for it.
                const int g = r_.below(int(goods_.size()));
                const auto presale = currentPresale_.constFind(g);
                if (presale != currentPresale_.constEnd())
                    used.add({{"lsid", vline},
                              {"ysid", presale->ysid},
                              {"goodsid", goods_[g].id},
                              {"goodsname", goods_[g].name},
                              {"goodscode", goods_[g].code},
                              {"ysdate", presale->date},
                              {"ynvolid", "是"}});
            }
        }
        // Commits after courses 2,000, 4,000 and so on, always between two courses, so a course
        // and its visits go into the same transaction. The writers stay in writers_, so the
        // references above remain usable.
        if (c % 2000 == 1999)
            checkpoint();
    }
}

// ---------------------------------------------------------------- record kinds and follow-ups

void Generator::recordKindsAndFollowups() {
    say("record kinds and follow-ups");
    // A second writer on the course table with its own column list, which leaves out drawmoney, as
    // these records have no amount to fill in.
    TableWriter& course =
        writer("tbl_empdraw", {"lsid", "drawdate", "prokind", "memno", "memname", "memcode",
                               "serverid", "servername", "servercode", "empno", "empname",
                               "servertime", "exectime", "ynvolid", "zs", "mrormf", "warn"});
    TableWriter& file = writer("tbl_clearskin", {"cardid", "skinkind", "llitem", "comdiag",
                                                 "checkplace", "reason", "showitem", "aaa"});
    TableWriter& mfz =
        writer("tbl_mfz", {"lsid", "comdate", "comtime", "servername", "name", "jieguo", "empname",
                           "empno", "pinp", "money", "zuiz", "memname", "memcode"});
    // Here lsid is the follow-up's own number and cardid the record's, whereas the hair follow-ups
    // keep the record's number in lsid.
    TableWriter& follow = writer("tbl_follow", {"lsid", "cardid", "beginweight", "endweight",
                                                "followdate", "followweight", "empno", "empname"});
    if (!course.enabled() || members_.isEmpty() || services_.isEmpty())
        return;
    // The prefix goes into the record's number, and prokind also decides below which follow-up
    // table is used.
    struct Kind {
        const char* prefix;
        QString prokind, mrormf;
    };
    // Numbers that sort after the course stage's ("…TC…"), whose first
    // course the course cases take as their sample.
    const Kind kinds[] = {{"YF", QStringLiteral("美发"), QStringLiteral("美发")},
                          {"YG", QStringLiteral("光子治疗"), QStringLiteral("美容")},
                          {"YX", QStringLiteral("纤体"), QStringLiteral("纤体")}};
    // Counted for each of the three kinds: 1,200 members give 100 records a kind, 300 in all.
    // Small runs get at least 10 a kind, or one per member if there are fewer.
    const int perKind = std::max(std::min(10, int(members_.size())), int(members_.size()) / 12);
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)));
    // Declared outside both loops so that the follow-up numbers keep rising over all records and
    // never repeat.
    int gz = 0;
    for (const Kind& k : kinds) {
        for (int c = 0; c < perKind; ++c) {
            const Member& m = members_[r_.below(int(members_.size()))];
            const Item& sv = services_[r_.below(int(services_.size()))];
            const QDate made = first_.addDays(r_.below(span));
            const Employee& emp = activeEmployee(made, QStringLiteral("美容师"));
            // The counter starts again at 1 for each kind, so the prefix is what keeps the numbers
            // of the kinds apart.
            const QString lsid =
                QStringLiteral("%1%2%3").arg(o_.shopcode, k.prefix).arg(c + 1, 7, 10, QChar('0'));
            // These records have 10 visits included and none done, and no bill or visit rows are
            // written for them, so this stage doesn't use the daily stage's writers.
            course.add({{"lsid", lsid},
                        {"drawdate", dateText(made)},
                        {"prokind", k.prokind},
                        {"memno", m.no},
                        {"memname", m.name},
                        {"memcode", m.code},
                        {"serverid", sv.id},
                        {"servername", sv.name},
                        {"servercode", sv.code},
                        {"empno", emp.id},
                        {"empname", emp.name},
                        {"servertime", 10},
                        {"exectime", 0},
                        {"ynvolid", r_.chance(95) ? "是" : "否"},
                        {"zs", "否"},
                        {"mrormf", k.mrormf},
                        {"warn", "否"}});
            file.add({{"cardid", lsid},
                      {"skinkind", QStringLiteral("正常")},
                      {"llitem", QStringLiteral("普通")},
                      {"comdiag", QStringLiteral("正常")},
                      {"checkplace", QStringLiteral("自家")},
                      {"reason", QStringLiteral("正常")},
                      {"showitem", QStringLiteral("普通")},
                      {"aaa", QStringLiteral("头皮屑")}});
            // A few follow-ups a record, some on the same day.
            const int later = std::max(0, int(made.daysTo(o_.lastDay)));
            // The number of follow-ups, 0 to 5, is drawn once in the loop's head and not again on
            // each round.
            for (int f = 0, n = r_.below(6); f < n; ++f) {
                // The last day itself can be drawn, hence the + 1. A record made on the last day
                // has its follow-ups on that same day.
                const QDate day = made.addDays(later ? r_.below(later + 1) : 0);
                // The hour comes from the round, 10:00 to 14:00, so follow-ups of one record on
                // the same day still differ in time. Photon records match neither branch: their
                // days are drawn but no row is written.
                if (k.prokind == QStringLiteral("美发"))
                    mfz.add({{"lsid", lsid},
                             {"comdate", dateText(day)},
                             {"comtime", QStringLiteral("%1:00:00").arg(10 + f, 2, 10, QChar('0'))},
                             {"servername", sv.name},
                             {"name", QStringLiteral("剪刀")},
                             {"jieguo", QStringLiteral("满意")},
                             {"empname", emp.name},
                             {"empno", emp.id},
                             {"pinp", QStringLiteral("品牌")},
                             {"money", sv.price.toVariant()},
                             {"zuiz", ""},
                             {"memname", m.name},
                             {"memcode", m.code}});
                else if (k.prokind == QStringLiteral("纤体"))
                    follow.add({{"lsid", QStringLiteral("%1gzF%2").arg(o_.shopcode).arg(++gz)},
                                {"cardid", lsid},
                                {"beginweight", "65"},
                                {"endweight", "60"},
                                {"followdate", dateText(day)},
                                {"followweight", "61"},
                                {"empno", emp.id},
                                {"empname", emp.name}});
            }
            // Here c counts within one kind, so each kind commits on its own count, and one with
            // fewer than 2,000 records never commits from here.
            if (c % 2000 == 1999)
                checkpoint();
        }
    }
}

} // namespace sample::gen
