// The front desk's bill receipt and card-sale ticket, drawn in units of 1/96 inch (print::Canvas)
// on any paint device.
#include "frontdesk/billing/receipt.h"

#include <array>

#include "common/print/canvas.h"

namespace frontdesk {
namespace {
const QString kFont = QStringLiteral("黑体");
// The bill receipts' width: their table runs from 0 to 610 (161 mm).
constexpr double kReceiptWidth = 610;
// A small gap between a text and the next text or rule it is cut before.
constexpr double kGap = 4;
// Rows that go on to the next page start this far down on it.
constexpr double kNextPageTop = 20;

// The shop's telephone, address and remark under the last row, cut at the
// receipt's width; they follow onto a new page when they do not fit.
void shopFoot(print::Canvas& c, double top, const QString& phone, const QString& address,
              const QString& remark) {
    top = c.rowTop(top, 39, kNextPageTop);
    c.textCut(0, top, QStringLiteral("电    话:") + phone, kReceiptWidth);
    c.textCut(0, top + 13, QStringLiteral("地    址:") + address, kReceiptWidth);
    c.textCut(0, top + 26, QStringLiteral("备    注:") + remark, kReceiptWidth);
}
// The item columns of a receipt's table: the five rules of an item row and
// the left edges of its four texts (kind, name[count][price], count, price),
// each text ending at the next rule.
struct ItemColumns {
    std::array<double, 5> rules;
    std::array<double, 4> texts;
};

// A line's item row at top, or at the top of a next page when it and the
// rows that go with it (rows in all) do not fit; returns the top of the row
// under it.
double itemRow(print::Canvas& c, double top, const ReceiptLine& l, int rows, const ItemColumns& k) {
    const double at = c.rowTop(top, 13.0 * rows, kNextPageTop);
    if (at != top)
        c.line(0, at, kReceiptWidth, at);
    for (double x : k.rules)
        c.line(x, at, x, at + 13);
    c.line(0, at + 13, kReceiptWidth, at + 13);
    const double y = at + 2;
    auto room = [&](int i) { return k.rules[i + 1] - k.texts[i] - kGap; };
    c.textCut(k.texts[0], y, l.prokind, room(0));
    c.textCut(k.texts[1], y,
              l.proname + QStringLiteral("[") + l.salenum + QStringLiteral("][") + l.salemoney +
                  QStringLiteral("]"),
              room(1));
    c.figure(k.texts[2], y, l.salenum, room(2));
    c.figure(k.texts[3], y, l.salemoney, room(3));
    return at + 13;
}
} // namespace

void drawBillReceipt(QPaintDevice& dev, const BillReceipt& r) {
    print::Canvas c(dev, print::ticketLayout(kReceiptWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.textCut(35, 50, QStringLiteral("《") + r.shopname + QStringLiteral("会员开单票据》"),
              kReceiptWidth - 35);
    c.setFont(kFont, 10);

    // Rows of 13 from y 70; labels at x 0 and 220, values at 100 and 315.
    // Names are cut before the next text on their row, figures drawn smaller.
    auto pair = [&](double y, const QString& l1, const QString& v1) {
        c.text(0, y, l1);
        c.textCut(100, y, v1, 220 - 100 - kGap);
    };
    auto leftFigure = [&](double y, const QString& l1, const QString& v1) {
        c.text(0, y, l1);
        c.figure(100, y, v1, 220 - 100 - kGap);
    };
    auto right = [&](double y, const QString& l2, const QString& v2) {
        c.text(220, y, l2);
        c.textCut(315, y, v2, kReceiptWidth - 315);
    };
    auto rightFigure = [&](double y, const QString& l2, const QString& v2) {
        c.text(220, y, l2);
        c.figure(315, y, v2, kReceiptWidth - 315);
    };
    const bool beauty = r.kindword.trimmed() == QStringLiteral("美容");
    pair(70, QStringLiteral("开 单 号："), r.saleid);
    pair(83, QStringLiteral("会员姓名："), r.memname);
    rightFigure(83, QStringLiteral("开单总额："), r.billTotal);
    leftFigure(96, QStringLiteral("减卡总额："), r.cardTotal);
    c.text(220, 96, QStringLiteral("卡中余额："));
    if (r.showBalance)
        c.figure(315, 96, r.balance, kReceiptWidth - 315);
    pair(109, beauty ? QStringLiteral("美 容 师：") : QStringLiteral("美 发 师："), r.emp1);
    right(109, QStringLiteral("收 银 员："), r.operatorName);
    pair(122, QStringLiteral("助    理："), r.emp2);
    rightFigure(122, QStringLiteral("卡外折扣："), r.factor);
    pair(135, QStringLiteral("卡 名 称："), r.cardname);
    right(135, QStringLiteral("卡 编 号："), r.cardid);
    c.figure(0, 148, QStringLiteral("实收金额：") + r.received, kReceiptWidth);
    leftFigure(161, QStringLiteral("开单时间："),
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
    // Over its column of prices at 504, clear of the header's rule at 497.
    c.text(504, 202, QStringLiteral("单价"));

    // Each line's row, and its staff row when it has an employee; a line
    // that does not fit goes on at the top of the next page.
    double top = 213;
    for (const ReceiptLine& l : r.lines) {
        const bool staff = l.mrsname.trimmed() != QStringLiteral("无");
        top = itemRow(c, top, l, staff ? 2 : 1, {{0, 100, 413, 476, 589}, {10, 119, 419, 504}});
        if (staff) {
            for (double x : {0.0, 610.0, 100.0})
                c.line(x, top, x, top + 13);
            c.line(0, top + 13, 610, top + 13);
            c.text(12, top + 2, beauty ? QStringLiteral("美容师:") : QStringLiteral("美发师:"));
            const bool assistant = l.zlname.trimmed() != QStringLiteral("无");
            c.textCut(119, top + 2, l.mrsname, (assistant ? 219 : 610) - 119 - kGap);
            if (assistant)
                c.textCut(219, top + 2, l.zlname, 610 - 219 - kGap);
            top += 13;
        }
    }
    shopFoot(c, top + 13, r.phone, r.address, r.remark);
    c.end();
}

void drawBillReissue(QPaintDevice& dev, const BillReissue& r) {
    print::Canvas c(dev, print::ticketLayout(kReceiptWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.textCut(10, 50, QStringLiteral("《") + r.shopname + QStringLiteral("会员开单补发票据》"),
              kReceiptWidth - 10);
    c.setFont(kFont, 10);
    // Values at 100 (left) and 315 (right), each cut before what follows.
    auto pair = [&](double x, double y, const QString& l, const QString& v) {
        c.text(x, y, l);
        if (x == 0)
            c.textCut(100, y, v, 220 - 100 - kGap);
        else
            c.textCut(315, y, v, kReceiptWidth - 315);
    };
    auto figurePair = [&](double x, double y, const QString& l, const QString& v) {
        c.text(x, y, l);
        if (x == 0)
            c.figure(100, y, v, 220 - 100 - kGap);
        else
            c.figure(315, y, v, kReceiptWidth - 315);
    };
    pair(0, 70, QStringLiteral("开 单 号:"), r.saleid);
    pair(0, 83, QStringLiteral("会员姓名:"), r.memname);
    figurePair(220, 83, QStringLiteral("开单总额:"), r.billTotal);
    figurePair(0, 96, QStringLiteral("减卡总额:"), r.cardTotal);
    c.text(220, 96, QStringLiteral("卡中余额:")); // the balance at the bill is not kept
    pair(0, 109, QStringLiteral("美 容 师:"), r.mrsname);
    pair(220, 109, QStringLiteral("收 银 员:"), r.opername);
    pair(0, 122, QStringLiteral("助    理:"), r.zlname);
    pair(220, 122, QStringLiteral("卡 编 号:"), r.cardid);
    pair(0, 135, QStringLiteral("卡 名 称:"), r.cardname);
    figurePair(220, 135, QStringLiteral("卡外折扣:"), r.factor);
    c.figure(0, 148, QStringLiteral("实收金额：    ") + r.received, kReceiptWidth);
    figurePair(0, 161, QStringLiteral("开单时间:"), r.saledate);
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
    auto named = [&](const QString& s) { return !s.trimmed().isEmpty() && s.trimmed() != none; };
    double top = 213;
    for (const ReceiptLine& l : r.lines) {
        const bool staff = l.mrsname.trimmed() != none;
        top = itemRow(c, top, l, staff ? 2 : 1, {{0, 121, 434, 497, 610}, {10, 140, 440, 505}});
        if (staff) {
            for (double x : {0.0, 121.0, 610.0})
                c.line(x, top, x, top + 13);
            c.line(0, top + 13, 610, top + 13);
            c.text(12, top + 2, QStringLiteral("美容师:"));
            // Each name up to the next one printed after it.
            const std::pair<double, QString> names[] = {
                {140, l.mrsname}, {220, l.zlname}, {260, l.zgname}, {320, l.xgname}};
            for (int i = 0; i < 4; ++i) {
                if (i > 0 && !named(names[i].second))
                    continue;
                double next = 610;
                for (int j = i + 1; j < 4; ++j)
                    if (named(names[j].second)) {
                        next = names[j].first;
                        break;
                    }
                c.textCut(names[i].first, top + 2, names[i].second, next - names[i].first - kGap);
            }
            top += 13;
        }
    }
    shopFoot(c, top + 13, r.phone, r.address, r.remark);
    c.end();
}

void drawCardSaleTicket(QPaintDevice& dev, const CardSaleTicket& t) {
    // Two columns of label and value, at 0 and 200.
    constexpr double kWidth = 400;
    print::Canvas c(dev, print::ticketLayout(kWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.text(110, 30, QStringLiteral("销售卡开单票据"));
    c.setFont(kFont, 10);
    const double left = 200 - kGap, right = kWidth - 200;
    c.textCut(0, 80, QStringLiteral("会员编号:") + t.memno, left);
    c.textCut(200, 80, QStringLiteral("会员姓名:") + t.memname, right);
    c.textCut(0, 96, QStringLiteral("卡编号:") + t.cardid, left);
    c.textCut(200, 96, QStringLiteral("卡名称:") + t.cardname, right);
    c.figure(0, 112, QStringLiteral("售卡金额:") + t.sellmoney, left);
    c.figure(200, 112, QStringLiteral("剩余金额:") + t.surmoney, right);
    c.text(0, 128, QStringLiteral("售卡时间:") + t.when.date().toString("yyyy-MM-dd"));
    c.text(200, 128, t.when.time().toString("hh-mm-ss"));
    c.textCut(0, 144, QStringLiteral("售卡人员:") + t.sellname, left);
    c.text(200, 144, QStringLiteral("会员签字:"));
    c.textCut(0, 160, QStringLiteral("电    话:") + t.phone, kWidth);
    c.textCut(0, 176, QStringLiteral("地    址:") + t.address, kWidth);
    c.textCut(0, 192, QStringLiteral("备    注:") + t.remark, kWidth);
    c.end();
}

} // namespace frontdesk
