// Per-sale commission details: the list of counted bill lines with their commissions, and the
// employee's ticket.
#include "frontdesk/staff/sale_commissions.h"

#include <QMap>
#include <QSet>

#include "common/base/flag_words.h"
#include "common/base/numbers.h"
#include "common/print/canvas.h"
#include "frontdesk/staff/wage_calc.h"

namespace salecommissions {

namespace {

// Returns the condition and binds its four parameters in one go, so both must reach the same
// statement. The query has to call the bill a and the line b; callers append further conditions
// with AND.
QString countedWhere(const QDate& from, const QDate& to, db::Params* p) {
    // The range is half-open: 1 to 31 March binds dayAfter as 1 April, so a sale at any hour of
    // the 31st is still inside.
    const wages::DayRange r = wages::wholeDays(from, to);
    p->insert("from", r.from);
    p->insert("dayAfter", r.dayAfter);
    p->insert("no", QStringLiteral("否"));
    p->insert("yes", kYes);
    return QStringLiteral(" WHERE a.ynback = :no AND b.ynback = :no AND b.ynsave = :yes AND ") +
           wages::inRange(QStringLiteral("a.saledate"));
}

// The employee in the beautician's ("mrs") or assistant's ("zl") columns.
QString roleCondition(const QString& role, const Employee& e, db::Params* p) {
    // A given number wins and the name is then ignored. The role goes into the column name as
    // text, so it must be "mrs" or "zl"; the employee is bound. Both roles use the same parameter
    // name, which lets listSql call this twice with one value.
    if (!e.empno.trimmed().isEmpty()) {
        p->insert("empno", e.empno.trimmed());
        return QStringLiteral("TRIM(b.%1no) = :empno").arg(role);
    }
    p->insert("empname", e.empname.trimmed());
    return QStringLiteral("TRIM(b.%1name) = :empname").arg(role);
}

// A value that does not convert counts as zero, so one unreadable amount does not stop a sum.
Money money(const QVariant& v) {
    bool ok = false;
    const Money m = Money::fromVariant(v, &ok);
    return ok ? m : Money();
}

} // namespace

QString number(const Money& m) {
    return text::floatToStr(m.toDouble());
}

QString listSql(const QDate& from, const QDate& to, const Employee& e, db::Params* params) {
    QString sql = QStringLiteral(
        "SELECT a.saleid, a.memno, a.memname, a.saledate, a.operno, a.opername, a.salemeno, "
        "b.lcid, b.prokind, b.proid, b.proname, b.salemoney, b.salenum, b.cardid, b.cardname, "
        "b.kwdiscount, b.ynsub, b.ynpoint, b.mrsno, b.mrsname, c.mrstc, b.zlno, b.zlname, c.zltc, "
        "b.lsid FROM tbl_salevou a JOIN tbl_salevoumx b ON b.saleid = a.saleid "
        "LEFT JOIN tbl_saleemployee c ON c.lsid = b.lsid");
    sql += countedWhere(from, to, params);
    // The brackets matter: AND binds tighter than OR, so without them the assistant's lines would
    // come back from any date, voided ones included.
    if (!e.empno.trimmed().isEmpty() || !e.empname.trimmed().isEmpty())
        sql += QStringLiteral(" AND (") + roleCondition(QStringLiteral("mrs"), e, params) +
               QStringLiteral(" OR ") + roleCondition(QStringLiteral("zl"), e, params) +
               QStringLiteral(")");
    return sql + QStringLiteral(" ORDER BY a.saledate, a.saleid, b.lsid");
}

Ticket ticket(db::Db& db, const QDate& from, const QDate& to, const Employee& e, bool assistant) {
    Ticket t;
    // Without this return, roleCondition would compare the name column with blank text and could
    // pick up lines that name nobody in the role.
    if (e.empno.trimmed().isEmpty() && e.empname.trimmed().isEmpty())
        return t;
    const QString role = assistant ? QStringLiteral("zl") : QStringLiteral("mrs");
    db::Params p;
    // crow tells a line without a commission row from one whose row holds no amount; tc alone
    // could not.
    QString sql =
        QStringLiteral(
            "SELECT a.saleid, a.ssje, b.salenum, b.salemoney, b.kwdiscount, b.ynsub, b.ynpoint, "
            "b.proname, c.lsid AS crow, c.%1tc AS tc FROM tbl_salevou a "
            "JOIN tbl_salevoumx b ON b.saleid = a.saleid "
            "LEFT JOIN tbl_saleemployee c ON c.lsid = b.lsid")
            .arg(role);
    sql += countedWhere(from, to, &p) + QStringLiteral(" AND ") + roleCondition(role, e, &p) +
           QStringLiteral(" ORDER BY a.saleid, b.lsid");

    // Two sets are needed because the first line not paid by card may not be a requested visit.
    // With ssje 200 and only the second such line requested, received takes 200 at the first and
    // pointTotal 200 at the second.
    QSet<QString> billsReceived, pointBillsReceived;
    // Detail groups in the order they first appear.
    QList<QString> order;
    // The map sorts by key, so the list above is what keeps the rows in query order.
    QMap<QString, TicketRow> groups;
    for (const QVariantMap& r : db.select(sql, p)) {
        // An empty kwdiscount also reads as 0 and so counts as 1. Price 80 and quantity 2 give 144
        // at 0.9, and 160 at 0.
        const double k = r.value("kwdiscount").toDouble();
        const Money value = money(r.value("salemoney"))
                                .times(r.value("salenum").toDouble() * (k == 0 ? 1.0 : k))
                                .rounded(4);
        const bool card = r.value("ynsub").toString().trimmed() == kYes;
        const bool point = !assistant && r.value("ynpoint").toString().trimmed() == kYes;
        const QString saleid = r.value("saleid").toString();
        const Money ssje = money(r.value("ssje"));
        // A bill with ssje 100, one card line worth 144 and two other lines adds 144 + 100 = 244
        // to received.
        if (card) {
            t.received += value;
            if (point)
                t.pointTotal += value;
        } else {
            if (!billsReceived.contains(saleid)) {
                billsReceived.insert(saleid);
                t.received += ssje;
            }
            if (point && !pointBillsReceived.contains(saleid)) {
                pointBillsReceived.insert(saleid);
                t.pointTotal += ssje;
            }
        }
        // This check comes after the received totals on purpose: a line without a commission row
        // still adds to them, but not to the counts, the commission or the rows.
        if (r.value("crow").isNull())
            continue;
        const Money tc = money(r.value("tc"));
        ++t.lineCount;
        t.commission += tc;
        if (point)
            ++t.pointCount;
        const QString ynpoint = r.value("ynpoint").toString().trimmed();
        // ssje is part of the key, so the same service on bills of 200 and 300 gives two rows. The
        // separator keeps neighbouring fields from running together into a false match.
        const QString key =
            QStringList{
                r.value("kwdiscount").toString(),        card ? kYes : QString(), ssje.toString(4),
                r.value("proname").toString().trimmed(), tc.toString(4),          ynpoint}
                .join(QChar(0x1f));
        if (!groups.contains(key)) {
            order << key;
            // tc is in the key, so it is equal across the group and is stored once, not summed:
            // two lines at 20 show 20 here while the ticket's commission grows by 40.
            groups.insert(key, {r.value("proname").toString().trimmed(), Money(), tc, ynpoint});
        }
        groups[key].value += value;
    }
    for (const QString& k : order)
        t.rows << groups.value(k);
    return t;
}

void drawTicket(QPaintDevice& dev, const Ticket& t, const TicketHeader& h) {
    // The ticket's table runs from 0 to 610 (161 mm); texts are cut 4 short
    // of the next text or rule, rows go on at 20 on a new page.
    constexpr double kWidth = 610, kGap = 4, kNextPageTop = 20;
    print::Canvas c(dev, print::ticketLayout(kWidth));
    // When the canvas cannot start, nothing is drawn and the caller is not told.
    if (!c.isActive())
        return;
    const QString font = QStringLiteral("楷体");
    const QString shortDate = QStringLiteral("yyyy-MM-dd");
    c.setPenWidth(2);
    c.setFont(font, 14);
    c.textCut(45, 20, h.shopname + QStringLiteral(":员工提成票据"), kWidth - 45);
    c.setFont(font, 12);
    c.text(0, 40, QString(56, QLatin1Char('*')));
    c.textCut(90, 53,
              h.empname + QStringLiteral(" ") +
                  (h.assistant ? QStringLiteral("助理提成明细") : QStringLiteral("美容师提成明细")),
              kWidth - 90);
    c.setFont(font, 10);
    // Figures at 100 run up to the labels at 180, those at 285 to the width.
    auto left = [&](double y, const QString& label, const QString& value) {
        c.text(0, y, label);
        c.figure(100, y, value, 180 - 100 - kGap);
    };
    auto right = [&](double y, const QString& label, const QString& value) {
        c.text(180, y, label);
        c.figure(285, y, value, kWidth - 285);
    };
    left(66, QStringLiteral("实收总额："), number(t.received));
    right(66, QStringLiteral("提成总额："), number(t.commission));
    left(79, QStringLiteral("点客次数："),
         h.assistant ? QStringLiteral("0") : QString::number(t.pointCount));
    right(79, QStringLiteral("点客总额："),
          h.assistant ? QStringLiteral("0") : number(t.pointTotal));
    left(92, QStringLiteral("项目数量："), QString::number(t.lineCount));
    right(92, QStringLiteral("打印日期："), h.printed.toString(shortDate));
    left(105, QStringLiteral("查询日期："), h.from.toString(shortDate));
    c.figure(285, 105, h.to.toString(shortDate), kWidth - 285);

    // These column rules are repeated as plain numbers in the widths of the row cells below; move
    // both together.
    const double xs[] = {190, 260, 330, 400};
    c.line(0, 118, 610, 118);
    c.line(0, 131, 610, 131);
    c.line(0, 118, 0, 131);
    for (double x : xs)
        c.line(x, 117, x, 130);
    c.text(10, 120, QStringLiteral("项目名称"));
    c.text(200, 120, QStringLiteral("实收"));
    c.text(280, 120, QStringLiteral("提成"));
    c.text(340, 120, QStringLiteral("点客"));
    double top = 131;
    for (const TicketRow& r : t.rows) {
        // A different top means the row went to a new page, where the previous row's bottom rule
        // is missing, so a top rule is drawn first.
        const double at = c.rowTop(top, 13, kNextPageTop);
        if (at != top)
            c.line(0, at, 610, at);
        top = at;
        c.line(0, top, 0, top + 13);
        for (double x : xs)
            c.line(x, top - 1, x, top + 12);
        c.line(0, top + 13, 610, top + 13);
        c.textCut(10, top + 2, r.proname, 190 - 10 - kGap);
        c.figure(200, top + 2, number(r.value), 260 - 200 - kGap);
        c.figure(270, top + 2, number(r.commission), 330 - 270 - kGap);
        // The row keeps its ynpoint in the assistant role too, so the fixed word has to be chosen
        // here.
        c.textCut(340, top + 2, h.assistant ? QStringLiteral("无") : r.ynpoint, 400 - 340 - kGap);
        top += 13;
    }
    // One row's height is left free, then 39 is asked for, three lines of 13, so the footer stays
    // together on one page.
    top = c.rowTop(top + 13, 39, kNextPageTop);
    c.textCut(0, top, QStringLiteral("电    话:") + h.phone, kWidth);
    c.textCut(0, top + 13, QStringLiteral("地    址:") + h.address, kWidth);
    c.textCut(0, top + 26, QStringLiteral("备    注:") + h.remark, kWidth);
    c.end();
}

} // namespace salecommissions
