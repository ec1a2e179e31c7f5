// Deposits and on-account items, voucher kinds and the vouchers members hold and used.
#include <algorithm>

#include "bench/generator_class.h"
#include "frontdesk/billing/vouchers.h"

namespace bench::gen {

// Deposits and on-account items (one for every 50 bills, most of them
// closed later), cash voucher kinds, the vouchers issued to one member in 20
// and the uses of about half of them, each on a cash line of one of the
// member's bills as the billing window uses a voucher.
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
                                        "d_money", "num", "salemoney", "saledate", "lsid"});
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
        const bool oneTime = k.type == billing::kOneTime;
        const int num = oneTime ? 1 + r_.below(10) : 1;
        // A use leaves one-time vouchers in hand, so some are always usable.
        bool use = r_.chance(50) && (!oneTime || num > 1);
        const int asked = use ? (num > 1 ? 1 + r_.below(num - 1) : 1) : 0;
        if (use)
            r_.below(int(services_.size())); // the item drawn before: the rows after stay
        // Used as 会员开单 uses it: on the member's latest cash line of a bill
        // saved while the voucher was valid, up to today, paying at most what
        // the line costs; the bill took that much less.
        QVariantMap line;
        if (use && k.last >= first_) {
            line = db_.select("SELECT m.saleid, m.lsid, m.proname, v.saledate, "
                              "ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4) "
                              "AS worth FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = "
                              "m.saleid WHERE v.memno = :m AND v.saledate <= :last AND "
                              "m.ynsub = '否' AND m.ynsave = '是' AND m.ynback = '否' AND "
                              "m.prokind IN ('服务', '货品') AND m.kwdiscount > 0 "
                              "ORDER BY v.saledate DESC, m.lsid DESC LIMIT 1",
                              {{"m", m.no}, {"last", dateText(std::min(k.last, o_.lastDay))}})
                       .value(0);
        }
        billing::VoucherUse u;
        if (use && !line.isEmpty()) {
            billing::VoucherHeld h{k.type, k.value, num};
            u = billing::useVouchers(h, asked, Money::fromVariant(line.value("worth")));
        }
        use = u.verdict == billing::UseVerdict::Used;
        held.add({{"memno", m.no},
                  {"memname", m.name},
                  {"memcode", m.code},
                  {"d_no", k.no},
                  {"d_name", k.name},
                  {"d_kind", k.type},
                  {"d_money", (use && !oneTime ? u.valueAfter : k.value).toVariant()},
                  {"d_date", dateText(k.last)},
                  {"num", use && oneTime ? u.numAfter : num}});
        if (!use)
            continue;
        used.add({{"saleid", line.value("saleid")},
                  {"memno", m.no},
                  {"memname", m.name},
                  {"proname", line.value("proname")},
                  {"d_kind", k.type},
                  {"d_no", k.no},
                  {"d_money", k.value.toVariant()},
                  {"num", u.taken},
                  {"salemoney", u.covered.toVariant()},
                  {"saledate", line.value("saledate").toString().left(10)},
                  {"lsid", line.value("lsid")}});
        db_.exec("UPDATE tbl_salevou SET ssje = ROUND(ssje - :c, 4) WHERE saleid = :s",
                 {{"c", u.covered.toVariant()}, {"s", line.value("saleid")}});
    }
    checkpoint();
}

} // namespace bench::gen
