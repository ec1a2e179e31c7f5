// The front desk's bill receipt and card-sale ticket, drawn in receipt printer dots (print::Canvas) on any paint device.
#include "frontdesk/billing/receipt.h"

#include "common/print/canvas.h"

namespace frontdesk {
namespace {
const QString kFont = QStringLiteral("黑体");
} // namespace

void drawBillReceipt(QPaintDevice& dev, const BillReceipt& r) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.text(35, 50, QStringLiteral("《") + r.shopname + QStringLiteral("会员开单票据》"));
    c.setFont(kFont, 10);

    // Rows of 13 dots from y 70; labels at x 0 and 220, values at 100 and 315.
    auto pair = [&](double y, const QString& l1, const QString& v1) {
        c.text(0, y, l1);
        c.text(100, y, v1);
    };
    auto right = [&](double y, const QString& l2, const QString& v2) {
        c.text(220, y, l2);
        c.text(315, y, v2);
    };
    const bool beauty = r.kindword.trimmed() == QStringLiteral("美容");
    pair(70, QStringLiteral("开 单 号："), r.saleid);
    pair(83, QStringLiteral("会员姓名："), r.memname);
    right(83, QStringLiteral("开单总额："), r.cashTotal);
    pair(96, QStringLiteral("减卡总额："), r.cardTotal);
    c.text(220, 96, QStringLiteral("卡中余额："));
    if (r.showBalance)
        c.text(315, 96, r.balance);
    pair(109, beauty ? QStringLiteral("美 容 师：") : QStringLiteral("美 发 师："), r.emp1);
    right(109, QStringLiteral("收 银 员："), r.operatorName);
    pair(122, QStringLiteral("助    理："), r.emp2);
    right(122, QStringLiteral("卡外折扣："), r.factor);
    pair(135, QStringLiteral("卡 名 称："), r.cardname);
    right(135, QStringLiteral("卡 编 号："), r.cardid);
    c.text(0, 148, QStringLiteral("实收金额：") + r.received);
    pair(161, QStringLiteral("开单时间："),
         r.when.date().toString("yyyy-MM-dd") + QLatin1Char(' ') +
             r.when.time().toString("hh:mm:ss"));
    c.text(0, 174, QString(56, QLatin1Char('*')));
    c.text(125, 187, QStringLiteral("明        细"));

    // Header box of the table.
    c.line(0, 200, 610, 200);
    for (double x : {0.0, 100.0, 434.0, 497.0, 610.0})
        c.line(x, 200, x, 213);
    c.line(0, 213, 610, 213);
    c.text(10, 202, QStringLiteral("项目类别"));
    c.text(119, 202, QStringLiteral("项目名称[数量][单价]"));
    c.text(399, 202, QStringLiteral("数量"));
    c.text(484, 202, QStringLiteral("单价"));

    int n = 11;
    for (const ReceiptLine& l : r.lines) {
        const double top = 70 + 13.0 * n;
        for (double x : {0.0, 100.0, 413.0, 476.0, 589.0})
            c.line(x, top, x, top + 13);
        c.line(0, top + 13, 610, top + 13);
        c.text(10, top + 2, l.prokind);
        c.text(119, top + 2,
               l.proname + QStringLiteral("[") + l.salenum + QStringLiteral("][") + l.salemoney +
                   QStringLiteral("]"));
        c.text(419, top + 2, l.salenum);
        c.text(504, top + 2, l.salemoney);
        if (l.mrsname.trimmed() != QStringLiteral("无")) {
            const double s = 83 + 13.0 * n;
            for (double x : {0.0, 610.0, 100.0})
                c.line(x, s, x, s + 13);
            c.line(0, s + 13, 610, s + 13);
            c.text(12, s + 2, beauty ? QStringLiteral("美容师:") : QStringLiteral("美发师:"));
            c.text(119, s + 2, l.mrsname);
            if (l.zlname.trimmed() != QStringLiteral("无"))
                c.text(219, s + 2, l.zlname);
            ++n;
        }
        ++n;
    }
    c.text(0, 83 + 13.0 * n, QStringLiteral("电    话:") + r.phone);
    c.text(0, 96 + 13.0 * n, QStringLiteral("地    址:") + r.address);
    c.text(0, 109 + 13.0 * n, QStringLiteral("备    注:") + r.remark);
    c.end();
}

void drawBillReissue(QPaintDevice& dev, const BillReissue& r) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.text(10, 50, QStringLiteral("《") + r.shopname + QStringLiteral("会员开单补发票据》"));
    c.setFont(kFont, 10);
    auto pair = [&](double x, double y, const QString& l, const QString& v) {
        c.text(x, y, l);
        c.text(x == 0 ? 100 : 315, y, v);
    };
    pair(0, 70, QStringLiteral("开 单 号:"), r.saleid);
    pair(0, 83, QStringLiteral("会员姓名:"), r.memname);
    pair(220, 83, QStringLiteral("开单总额:"), r.billTotal);
    pair(0, 96, QStringLiteral("减卡总额:"), r.cardTotal);
    c.text(220, 96, QStringLiteral("卡中余额:")); // the balance at the bill is not kept
    pair(0, 109, QStringLiteral("美 容 师:"), r.mrsname);
    pair(220, 109, QStringLiteral("收 银 员:"), r.opername);
    pair(0, 122, QStringLiteral("助    理:"), r.zlname);
    pair(220, 122, QStringLiteral("卡 编 号:"), r.cardid);
    pair(0, 135, QStringLiteral("卡 名 称:"), r.cardname);
    pair(220, 135, QStringLiteral("卡外折扣:"), r.factor);
    c.text(0, 148, QStringLiteral("实收金额：    ") + r.cashTotal);
    pair(0, 161, QStringLiteral("开单时间:"), r.saledate);
    c.text(0, 174, QString(56, QLatin1Char('*')));
    c.text(125, 187, QStringLiteral("明        细"));

    const QList<double> cols{0, 121, 434, 497, 610};
    c.line(0, 200, 610, 200);
    c.line(0, 213, 610, 213);
    for (double x : cols)
        c.line(x, 200, x, 213);
    c.text(10, 202, QStringLiteral("项目类别"));
    c.text(140, 202, QStringLiteral("项目名称[数量][单价]"));
    c.text(440, 202, QStringLiteral("数量"));
    c.text(505, 202, QStringLiteral("单价"));

    const QString none = QStringLiteral("无");
    int k = 11;
    for (const ReceiptLine& l : r.lines) {
        const double top = 13.0 * k + 70;
        for (double x : cols)
            c.line(x, top, x, top + 13);
        c.line(0, top + 13, 610, top + 13);
        c.text(10, top + 2, l.prokind);
        c.text(140, top + 2,
               l.proname + QStringLiteral("[") + l.salenum + QStringLiteral("][") + l.salemoney +
                   QStringLiteral("]"));
        c.text(440, top + 2, l.salenum);
        c.text(505, top + 2, l.salemoney);
        if (l.mrsname.trimmed() != none) {
            const double s = 13.0 * k + 83;
            for (double x : {0.0, 121.0, 610.0})
                c.line(x, s, x, s + 13);
            c.line(0, s + 13, 610, s + 13);
            c.text(12, s + 2, QStringLiteral("美容师:"));
            c.text(140, s + 2, l.mrsname);
            if (!l.zlname.trimmed().isEmpty() && l.zlname.trimmed() != none)
                c.text(220, s + 2, l.zlname);
            if (!l.zgname.trimmed().isEmpty() && l.zgname.trimmed() != none)
                c.text(260, s + 2, l.zgname);
            if (!l.xgname.trimmed().isEmpty() && l.xgname.trimmed() != none)
                c.text(320, s + 2, l.xgname);
            ++k;
        }
        ++k;
    }
    c.text(0, 13.0 * k + 83, QStringLiteral("电    话:") + r.phone);
    c.text(0, 13.0 * k + 96, QStringLiteral("地    址:") + r.address);
    c.text(0, 13.0 * k + 109, QStringLiteral("备    注:") + r.remark);
    c.end();
}

void drawCardSaleTicket(QPaintDevice& dev, const CardSaleTicket& t) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.text(110, 30, QStringLiteral("销售卡开单票据"));
    c.setFont(kFont, 10);
    c.text(0, 80, QStringLiteral("会员编号:") + t.memno);
    c.text(200, 80, QStringLiteral("会员姓名:") + t.memname);
    c.text(0, 96, QStringLiteral("卡编号:") + t.cardid);
    c.text(200, 96, QStringLiteral("卡名称:") + t.cardname);
    c.text(0, 112, QStringLiteral("售卡金额:") + t.sellmoney);
    c.text(200, 112, QStringLiteral("剩余金额:") + t.surmoney);
    c.text(0, 128, QStringLiteral("售卡时间:") + t.when.date().toString("yyyy-MM-dd"));
    c.text(200, 128, t.when.time().toString("hh-mm-ss"));
    c.text(0, 144, QStringLiteral("售卡人员:") + t.sellname);
    c.text(200, 144, QStringLiteral("会员签字:"));
    c.text(0, 160, QStringLiteral("电    话:") + t.phone);
    c.text(0, 176, QStringLiteral("地    址:") + t.address);
    c.text(0, 192, QStringLiteral("备    注:") + t.remark);
    c.end();
}

} // namespace frontdesk
