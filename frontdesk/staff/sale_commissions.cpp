// Per-sale commission details: the list of counted bill lines with their commissions, and the
// employee's ticket.
#include "frontdesk/staff/sale_commissions.h"

#include <QMap>
#include <QSet>

#include "common/base/numbers.h"
#include "common/print/canvas.h"
#include "frontdesk/staff/wage_calc.h"

namespace salecommissions {

namespace {

const QString kYes = QStringLiteral("是");

QString countedWhere(const QDate& from, const QDate& to, db::Params* p) {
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
    if (!e.empno.trimmed().isEmpty()) {
        p->insert("empno", e.empno.trimmed());
        return QStringLiteral("TRIM(b.%1no) = :empno").arg(role);
    }
    p->insert("empname", e.empname.trimmed());
    return QStringLiteral("TRIM(b.%1name) = :empname").arg(role);
}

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
        "b.kwdiscount, b.ynsub, b.ynpoint, b.mrsno, b.mrsname, c.mrstc, b.zlno, b.zlname, c.zltc "
        "FROM tbl_salevou a JOIN tbl_salevoumx b ON b.saleid = a.saleid "
        "LEFT JOIN tbl_saleemployee c ON c.lsid = b.lsid");
    sql += countedWhere(from, to, params);
    if (!e.empno.trimmed().isEmpty() || !e.empname.trimmed().isEmpty())
        sql += QStringLiteral(" AND (") + roleCondition(QStringLiteral("mrs"), e, params) +
               QStringLiteral(" OR ") + roleCondition(QStringLiteral("zl"), e, params) +
               QStringLiteral(")");
    return sql + QStringLiteral(" ORDER BY a.saledate, a.saleid, b.lsid");
}

Ticket ticket(db::Db& db, const QDate& from, const QDate& to, const Employee& e, bool assistant) {
    Ticket t;
    if (e.empno.trimmed().isEmpty() && e.empname.trimmed().isEmpty())
        return t;
    const QString role = assistant ? QStringLiteral("zl") : QStringLiteral("mrs");
    db::Params p;
    QString sql =
        QStringLiteral(
            "SELECT a.saleid, a.ssje, b.salenum, b.salemoney, b.kwdiscount, b.ynsub, b.ynpoint, "
            "b.proname, c.lsid AS crow, c.%1tc AS tc FROM tbl_salevou a "
            "JOIN tbl_salevoumx b ON b.saleid = a.saleid "
            "LEFT JOIN tbl_saleemployee c ON c.lsid = b.lsid")
            .arg(role);
    sql += countedWhere(from, to, &p) + QStringLiteral(" AND ") + roleCondition(role, e, &p) +
           QStringLiteral(" ORDER BY a.saleid, b.lsid");

    QSet<QString> billsReceived, pointBillsReceived;
    // Detail groups in the order they first appear.
    QList<QString> order;
    QMap<QString, TicketRow> groups;
    for (const QVariantMap& r : db.select(sql, p)) {
        const double k = r.value("kwdiscount").toDouble();
        const Money value = money(r.value("salemoney"))
                                .times(r.value("salenum").toDouble() * (k == 0 ? 1.0 : k))
                                .rounded(4);
        const bool card = r.value("ynsub").toString().trimmed() == kYes;
        const bool point = !assistant && r.value("ynpoint").toString().trimmed() == kYes;
        const QString saleid = r.value("saleid").toString();
        const Money ssje = money(r.value("ssje"));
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
        if (r.value("crow").isNull())
            continue;
        const Money tc = money(r.value("tc"));
        ++t.lineCount;
        t.commission += tc;
        if (point)
            ++t.pointCount;
        const QString ynpoint = r.value("ynpoint").toString().trimmed();
        const QString key =
            QStringList{
                r.value("kwdiscount").toString(),        card ? kYes : QString(), ssje.toString(4),
                r.value("proname").toString().trimmed(), tc.toString(4),          ynpoint}
                .join(QChar(0x1f));
        if (!groups.contains(key)) {
            order << key;
            groups.insert(key, {r.value("proname").toString().trimmed(), Money(), tc, ynpoint});
        }
        groups[key].value += value;
    }
    for (const QString& k : order)
        t.rows << groups.value(k);
    return t;
}

void drawTicket(QPaintDevice& dev, const Ticket& t, const TicketHeader& h) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    const QString font = QStringLiteral("楷体");
    const QString shortDate = QStringLiteral("yyyy-MM-dd");
    c.setPenWidth(2);
    c.setFont(font, 14);
    c.text(45, 20, h.shopname + QStringLiteral(":员工提成票据"));
    c.setFont(font, 12);
    c.text(0, 40, QString(56, QLatin1Char('*')));
    c.text(90, 53,
           h.empname + QStringLiteral(" ") +
               (h.assistant ? QStringLiteral("助理提成明细") : QStringLiteral("美容师提成明细")));
    c.setFont(font, 10);
    c.text(0, 66, QStringLiteral("实收总额："));
    c.text(100, 66, number(t.received));
    c.text(180, 66, QStringLiteral("提成总额："));
    c.text(285, 66, number(t.commission));
    c.text(0, 79, QStringLiteral("点客次数："));
    c.text(100, 79, h.assistant ? QStringLiteral("0") : QString::number(t.pointCount));
    c.text(180, 79, QStringLiteral("点客总额："));
    c.text(285, 79, h.assistant ? QStringLiteral("0") : number(t.pointTotal));
    c.text(0, 92, QStringLiteral("项目数量："));
    c.text(100, 92, QString::number(t.lineCount));
    c.text(180, 92, QStringLiteral("打印日期："));
    c.text(285, 92, h.printed.toString(shortDate));
    c.text(0, 105, QStringLiteral("查询日期："));
    c.text(100, 105, h.from.toString(shortDate));
    c.text(285, 105, h.to.toString(shortDate));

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
    for (int k = 0; k < t.rows.size(); ++k) {
        const double y = 91 + 13 * k;
        const TicketRow& r = t.rows[k];
        c.line(0, y + 40, 0, y + 53);
        for (double x : xs)
            c.line(x, y + 39, x, y + 52);
        c.line(0, y + 53, 610, y + 53);
        c.text(10, y + 42, r.proname);
        c.text(200, y + 42, number(r.value));
        c.text(270, y + 42, number(r.commission));
        c.text(340, y + 42, h.assistant ? QStringLiteral("无") : r.ynpoint);
    }
    const double y = 91 + 13 * double(t.rows.size());
    c.text(0, y + 53, QStringLiteral("电    话:") + h.phone);
    c.text(0, y + 66, QStringLiteral("地    址:") + h.address);
    c.text(0, y + 79, QStringLiteral("备    注:") + h.remark);
    c.end();
}

} // namespace salecommissions
