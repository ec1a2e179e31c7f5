// Rewards and penalties, commission bands, attendance fines and the monthly wage sheets.
#include <algorithm>

#include "sample/generator_class.h"

namespace sample::gen {

void Generator::wagesAndRewards() {
    say("rewards, penalties and wage sheets");
    // A stream of its own, so the stages after this one draw what they drew before.
    Rng r(o_.seed ^ 0x7761676573ull);
    auto activeOn = [&](const QDate& d) -> const Employee& {
        const int n = int(staff_.size());
        for (int k = 0, i = r.below(n); k < n; ++k, i = (i + 1) % n)
            if (staff_[i].from <= d && d <= staff_[i].to)
                return staff_[i];
        return staff_.last();
    };
    auto& bands = writer("tbl_guestdraw", {"tno", "limup", "limdown", "tnum", "flag"});
    for (int i = 0; i < 5; ++i)
        bands.add({{"tno", QStringLiteral("Bdk%1").arg(i + 1)},
                   {"limdown", QString::number(i * 200)},
                   {"limup", QString::number(i * 200 + 199.99, 'f', 2)},
                   {"tnum", i < 3 ? QStringLiteral("10") : QStringLiteral("0.05")},
                   {"flag", i < 3 ? QStringLiteral("金额") : QStringLiteral("提成率")}});
    // Every shift has its times: 一班 and 二班 are the plan's 早班 and 晚班,
    // and a clock event under a shift without times is refused.
    auto& fines =
        writer("tbl_kqcssz", {"zsbsj", "zxbsj", "wsbsj", "wxbsj", "ssbsj", "sxbsj", "fsbsj",
                              "fxbsj", "cd", "zt", "qq", "cdkq", "ztkq", "qqkq", "qj"});
    fines.add({{"zsbsj", "09:00:00"},
               {"zxbsj", "18:00:00"},
               {"wsbsj", "12:00:00"},
               {"wxbsj", "21:00:00"},
               {"ssbsj", "09:00:00"},
               {"sxbsj", "13:00:00"},
               {"fsbsj", "17:00:00"},
               {"fxbsj", "21:00:00"},
               {"cd", 5},
               {"zt", 5},
               {"qq", 2},
               {"cdkq", 10},
               {"ztkq", 10},
               {"qqkq", 100},
               {"qj", 50}});
    // About a quarter of the expense rows: a reward or a penalty every few days.
    auto& empin = writer("tbl_empin",
                         {"id", "empno", "empname", "prokind", "proname", "promoney", "empdate"});
    const int entries = std::max(1, o_.size.expenses / 4);
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    for (int n = 0; n < entries; ++n) {
        const QDate d = first_.addDays(qint64(n) * days / entries);
        const Employee& e = activeOn(d);
        const bool reward = r.below(3) != 0;
        empin.add({{"id", n + 1},
                   {"empno", e.id},
                   {"empname", e.name},
                   {"prokind", reward ? QStringLiteral("奖励") : QStringLiteral("扣罚")},
                   {"proname", reward ? QStringLiteral("全勤") : QStringLiteral("迟到")},
                   {"promoney", QString::number(10 * (1 + r.below(30)))},
                   {"empdate", dateText(d)}});
    }
    // A saved sheet for every month before the last one: one line per
    // employee in service that month.
    auto& gz = writer("tbl_gz", {"monthgz", "begindate", "enddate", "empno", "empname", "empmoney",
                                 "serverdraw", "goodsdraw", "jl", "kf", "prodraw", "selldraw",
                                 "workdraw", "guestdraw", "cd", "zt", "kg", "qj", "summoney"});
    for (QDate m(first_.year(), first_.month(), 1); m.addMonths(1) <= o_.lastDay;
         m = m.addMonths(1)) {
        const QDate end = m.addMonths(1).addDays(-1);
        for (const Employee& e : staff_) {
            if (e.from > end || (e.to.isValid() && e.to < m))
                continue;
            const int base = 2000 + 100 * r.below(20), course = r.below(800), goods = r.below(300),
                      service = r.below(500), late = 10 * r.below(4);
            gz.add({{"monthgz", m.toString("yyyyMM")},
                    {"begindate", dateText(m)},
                    {"enddate", dateText(end)},
                    {"empno", e.id},
                    {"empname", e.name},
                    {"empmoney", QString::number(base)},
                    {"serverdraw", QString::number(course)},
                    {"goodsdraw", QString::number(goods)},
                    {"jl", QString::number(service)},
                    {"kf", "0"},
                    {"prodraw", "0"},
                    {"selldraw", "0"},
                    {"workdraw", "0"},
                    {"guestdraw", "0"},
                    {"cd", late},
                    {"zt", 0},
                    {"kg", 0},
                    {"qj", 0},
                    {"summoney", QString::number(base + course + goods + service - late)}});
        }
    }
}

} // namespace sample::gen
