// Deposits and on-account items, voucher kinds and the vouchers members hold and used.
#include <algorithm>

#include "frontdesk/billing/vouchers.h"
#include "sample/generator_class.h"

namespace sample::gen {

// Cash voucher kinds, the vouchers issued to one member in 20 and the uses of
// about half of them, each on a cash line of one of the member's bills as the
// billing window uses a voucher; then deposits and on-account items (one for
// every 50 bills, most of them closed later), each item raised for a cash
// line no voucher paid, as the billing window raises it.
void Generator::accountsAndVouchers() {
    say("deposits, on-account items and vouchers");
    // One bill in 50 saved without its receipt, for the reissue.
    flushAll();
    const QList<QVariantMap> bills =
        db_.select("SELECT saleid FROM tbl_salevou WHERE ynback = '否' ORDER BY saleid");
    for (int i = 0; i < int(bills.size()); i += 50)
        db_.exec("UPDATE tbl_salevou SET ynprint = '否' WHERE saleid = :s",
                 {{"s", bills[i].value("saleid")}});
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
    // Items after the vouchers: an item stands on a line no voucher paid.
    used.flush();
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
        const Money amount = yuan(20 + r_.below(40) * 10);
        const bool settled = r_.chance(80);
        const int settleAfter = 1 + r_.below(7);
        QVariantMap row;
        QDate day = d;
        if (deposit) {
            row = {
                {"bhno", frontNumber(o_.shopcode, "GZ", at(d, 9 * 60 + r_.below(600)), 900000 + i)},
                {"qkmoney", amount.toVariant()},
                {"flag", "0"},
                {"proname", it.name},
                {"bz", ""},
                {"memname", m.name},
                {"sx", "定金"},
                {"fsrq", dateText(d)},
                {"mrormf", it.show},
                {"prokind", "服务"}};
        } else {
            // Raised as 会员开单 raises it: for a cash line of a bill of that
            // day or the next with one, at most what the line costs, under
            // the line's number and the bill's day; the bill took that much
            // less. Looked for in that day, then the week after it, then any
            // day after: the first line in date order either way, without
            // sorting ten years of lines for each item.
            QVariantMap line;
            const QDate windows[] = {d, d.addDays(1), d.addDays(8)};
            for (int w = 0; w < 3 && line.isEmpty(); ++w)
                line =
                    db_.select(
                           QStringLiteral(
                               "SELECT m.saleid, m.lsid, m.proname, m.prokind, v.saledate, "
                               "v.mrormf, v.memname FROM tbl_salevoumx m JOIN tbl_salevou v "
                               "ON v.saleid = m.saleid WHERE v.saledate >= :d ") +
                               (w < 2 ? QStringLiteral("AND v.saledate < :e ") : QString()) +
                               QStringLiteral(
                                   "AND m.ynsub = '否' AND m.ynsave = '是' AND m.ynback = '否' "
                                   "AND m.prokind IN ('服务', '货品') AND ROUND(CAST(m.salemoney "
                                   "* m.salenum * m.kwdiscount AS NUMERIC), 4) >= CAST(:a AS "
                                   "NUMERIC) AND NOT EXISTS (SELECT 1 FROM tbl_daijinm u WHERE "
                                   "u.lsid = m.lsid) AND NOT EXISTS (SELECT 1 FROM tbl_gzqk g "
                                   "WHERE g.bhno = m.lsid) ORDER BY v.saledate, m.lsid LIMIT 1"),
                           w < 2
                               ? db::Params{{"d", dateText(windows[w])},
                                            {"e", dateText(windows[w + 1])},
                                            {"a", amount.toVariant()}}
                               : db::Params{{"d", dateText(windows[w])}, {"a", amount.toVariant()}})
                        .value(0);
            if (line.isEmpty())
                continue;
            day = QDate::fromString(line.value("saledate").toString().left(10), "yyyy-MM-dd");
            row = {{"bhno", line.value("lsid")},
                   {"qkmoney", amount.toVariant()},
                   {"flag", "1"},
                   {"proname", line.value("proname")},
                   {"bz", ""},
                   {"memname", line.value("memname")},
                   {"sx", "开单"},
                   {"fsrq", dateText(day)},
                   {"mrormf", line.value("mrormf")},
                   {"prokind", line.value("prokind")}};
            db_.exec("UPDATE tbl_salevou SET ssje = ROUND(ssje - :a, 4) WHERE saleid = :s",
                     {{"a", amount.toVariant()}, {"s", line.value("saleid")}});
        }
        const bool closed = day.daysTo(o_.lastDay) > 7 && settled;
        QVariantMap open = row;
        open.insert("hkrq", closed ? dateText(day.addDays(settleAfter)) : QString());
        open.insert("ynvoid", closed ? (deposit ? "作废" : "消帐") : "");
        gz.add(open);
        dj.add(row);
        if (!deposit)
            gz.flush(); // the next item's look-up sees this line taken
    }
    gz.flush();
    checkpoint();
}

} // namespace sample::gen
