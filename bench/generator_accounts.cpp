// Deposits and on-account items, voucher kinds and the vouchers members hold and used.
#include <algorithm>

#include "bench/generator_class.h"

namespace bench::gen {

// Deposits and on-account items (one for every 50 bills, most of them
// closed later), cash voucher kinds, the vouchers issued to one member in 20
// and the uses of half of them.
void Generator::accountsAndVouchers() {
    say("deposits, on-account items and vouchers");
    // One bill in 50 saved without its receipt, for the reissue.
    flushAll();
    const QList<QVariantMap> bills =
        db_.select("SELECT saleid FROM tbl_salevou WHERE ynback = '否' ORDER BY saleid");
    for (int i = 0; i < int(bills.size()); i += 50)
        db_.exec("UPDATE tbl_salevou SET ynprint = '否' WHERE saleid = :s",
                 {{"s", bills[i].value("saleid")}});
    auto& gz = writer("tbl_gzqk", {"bhno", "qkmoney", "flag", "proname", "bz", "memname", "sx",
                                   "fsrq", "mrormf", "prokind", "hkrq", "ynvoid"});
    auto& dj = writer("tbl_dingji", {"bhno", "qkmoney", "flag", "proname", "bz", "memname", "sx",
                                     "fsrq", "mrormf", "prokind"});
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)) + 1);
    const int entries = std::max(20, o_.size.bills / 50);
    for (int i = 0; i < entries && !members_.isEmpty(); ++i) {
        const QDate d = first_.addDays(r_.below(span));
        const Member& m = members_[r_.below(int(members_.size()))];
        const bool deposit = r_.chance(40);
        const Item& it = services_[r_.below(int(services_.size()))];
        const QString bhno = frontNumber(o_.shopcode, deposit ? "GZ" : "ls",
                                         at(d, 9 * 60 + r_.below(600)), 900000 + i);
        const bool closed = d.daysTo(o_.lastDay) > 7 && r_.chance(80);
        const QVariantMap row{{"bhno", bhno},
                              {"qkmoney", yuan(20 + r_.below(40) * 10).toVariant()},
                              {"flag", deposit ? "0" : "1"},
                              {"proname", it.name},
                              {"bz", ""},
                              {"memname", m.name},
                              {"sx", deposit ? "定金" : "开单"},
                              {"fsrq", dateText(d)},
                              {"mrormf", it.show},
                              {"prokind", "服务"}};
        QVariantMap open = row;
        open.insert("hkrq", closed ? dateText(d.addDays(1 + r_.below(7))) : QString());
        open.insert("ynvoid", closed ? (deposit ? "作废" : "消帐") : "");
        gz.add(open);
        dj.add(row);
    }
    auto& kind = writer("tbl_daijin", {"d_no", "d_name", "d_kind", "d_money", "d_date"});
    auto& held = writer("tbl_daijinf", {"memno", "memname", "memcode", "d_no", "d_name", "d_kind",
                                        "d_money", "d_date", "num"});
    auto& used = writer("tbl_daijinm", {"saleid", "memno", "memname", "proname", "d_kind", "d_no",
                                        "d_money", "num", "salemoney", "saledate"});
    struct Kind {
        QString no, name, type;
        Money value;
        QDate last;
    };
    QList<Kind> kinds;
    for (int k = 0; k < 10; ++k) {
        const bool oneTime = k % 2 == 0;
        kinds.append({QStringLiteral("DJ%1").arg(k + 1, 2, 10, QLatin1Char('0')),
                      QStringLiteral("代金券%1").arg(k + 1), oneTime ? "一次性券" : "减额券",
                      yuan(oneTime ? 10 + 10 * (k % 3) : 100 + 50 * k),
                      o_.lastDay.addDays(30 * k - 120)});
        kind.add({{"d_no", kinds[k].no},
                  {"d_name", kinds[k].name},
                  {"d_kind", kinds[k].type},
                  {"d_money", kinds[k].value.toVariant()},
                  {"d_date", dateText(kinds[k].last)}});
    }
    const int step = std::clamp(int(members_.size()) / 10, 1, 20);
    for (int i = 0; i < int(members_.size()); i += step) {
        const Member& m = members_[i];
        const Kind& k = kinds[(i / step) % int(kinds.size())];
        const bool oneTime = k.type == QStringLiteral("一次性券");
        const int num = oneTime ? 1 + r_.below(10) : 1;
        // A use leaves one-time vouchers in hand, so some are always usable.
        const bool use = r_.chance(50) && (!oneTime || num > 1);
        const int taken = use ? (num > 1 ? 1 + r_.below(num - 1) : 1) : 0;
        const Money covered = k.type == QStringLiteral("一次性券") ? k.value.times(double(taken))
                                                                   : k.value.times(0.5).rounded(0);
        held.add(
            {{"memno", m.no},
             {"memname", m.name},
             {"memcode", m.code},
             {"d_no", k.no},
             {"d_name", k.name},
             {"d_kind", k.type},
             {"d_money", (use && k.type == QStringLiteral("减额券") ? k.value - covered : k.value)
                             .toVariant()},
             {"d_date", dateText(k.last)},
             {"num", num - (k.type == QStringLiteral("一次性券") ? taken : 0)}});
        if (use)
            used.add({{"saleid", ""},
                      {"memno", m.no},
                      {"memname", m.name},
                      {"proname", services_[r_.below(int(services_.size()))].name},
                      {"d_kind", k.type},
                      {"d_no", k.no},
                      {"d_money", k.value.toVariant()},
                      {"num", taken},
                      {"salemoney", covered.toVariant()},
                      {"saledate", dateText(std::max(m.since, k.last.addDays(-60)))}});
    }
    checkpoint();
}

} // namespace bench::gen
