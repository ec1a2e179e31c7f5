// The course visit's receipts and the goods-used ticket, drawn in units of 1/96 inch
// (print::Canvas) on any paint device.
#include "frontdesk/billing/visit_receipt.h"

#include <algorithm>

#include "common/print/canvas.h"

namespace frontdesk {
namespace {
const QString kHei = QStringLiteral("黑体");
// The receipts' width: their goods table runs from 0 to 610 (161 mm).
constexpr double kVisitWidth = 610;
// A small gap between a text and the next text or rule it is cut before.
constexpr double kVisitGap = 4;
// Rows that go on to the next page start this far down on it.
constexpr double kVisitNextPageTop = 20;

// The goods table shared by both goods receipts: header box at top, one
// boxed row of 13 per goods, going on to the next page when the page is
// full; returns the top below the last row.
double goodsTable(print::Canvas& c, double top, const UsedGoods& goods) {
    c.line(0, top, 610, top);
    for (double x : {0.0, 111.0, 500.0})
        c.line(x, top, x, top + 13);
    c.line(0, top + 13, 610, top + 13);
    c.text(10, top + 2, QStringLiteral("货品编号"));
    c.text(130, top + 2, QStringLiteral("货品名称"));
    double y = top + 13;
    for (const auto& [id, name] : goods) {
        const double at = c.rowTop(y, 13, kVisitNextPageTop);
        if (at != y)
            c.line(0, at, 610, at);
        y = at;
        for (double x : {0.0, 111.0, 500.0})
            c.line(x, y, x, y + 13);
        c.line(0, y + 13, 610, y + 13);
        c.textCut(10, y + 2, id, 111 - 10 - kVisitGap);
        c.textCut(130, y + 2, name, 500 - 130 - kVisitGap);
        y += 13;
    }
    return y;
}

// A label and its value on one row, the value cut at `room` (a figure is
// drawn smaller instead).
struct Row {
    double x, y;
    QString label;
    double valueX;
    QString value;
    bool figure = false;
};
void rows(print::Canvas& c, std::initializer_list<Row> list) {
    for (const Row& r : list) {
        c.text(r.x, r.y, r.label);
        // A value runs up to the next label on its row, else to the width.
        double end = kVisitWidth;
        for (const Row& other : list)
            if (other.y == r.y && other.x > r.x)
                end = std::min(end, other.x - kVisitGap);
        const double room = end - r.valueX;
        if (r.figure)
            c.figure(r.valueX, r.y, r.value, room);
        else
            c.textCut(r.valueX, r.y, r.value, room);
    }
}

void foot(print::Canvas& c, double top, const ShopFoot& f) {
    top = c.rowTop(top, 39, kVisitNextPageTop);
    c.textCut(0, top, QStringLiteral("电    话:") + f.phone, kVisitWidth);
    c.textCut(0, top + 13, QStringLiteral("地    址:") + f.address, kVisitWidth);
    c.textCut(0, top + 26, QStringLiteral("备    注:") + f.remark, kVisitWidth);
}
} // namespace

void drawVisitReceipt(QPaintDevice& dev, const VisitReceipt& r) {
    print::Canvas c(dev, print::ticketLayout(kVisitWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(QStringLiteral("楷体"), 12);
    c.textCut(40, 20, QStringLiteral("《") + r.shopname + QStringLiteral("会员开单票据》"),
              kVisitWidth - 40);
    c.setFont(kHei, 10);
    const double valueX = r.slimming ? 110 : 95;
    rows(c, {{0, 40, QStringLiteral("开 单 号："), 95, r.saleid},
             {220, 53, QStringLiteral("会员姓名："), 340, r.memname},
             {0, 53, QStringLiteral("档案编号："), 95, r.course},
             {0, 66, QStringLiteral("疗程名称："), 95, r.servername},
             {0, 79, QStringLiteral("总 次 数："), valueX, r.servertime, true},
             {220, 79, QStringLiteral("本次序数："), 340, r.lctime, true}});
    c.text(0, 92, QStringLiteral("剩余次数："));
    bool okIncluded = false, okVisit = false;
    const int included = r.servertime.trimmed().toInt(&okIncluded);
    const int visit = r.lctime.trimmed().toInt(&okVisit);
    if (okIncluded && okVisit)
        c.figure(valueX, 92, QString::number(included - visit), 220 - kVisitGap - valueX);
    c.text(220, 92,
           !r.slimming && r.hairCourse ? QStringLiteral("美 发 师：")
                                       : QStringLiteral("美 容 师："));
    c.textCut(340, 92, r.mrsname, kVisitWidth - 340);
    rows(c, {{0, 105, QStringLiteral("开单日期："), 95, r.date.toString("yyyy-MM-dd"), true},
             {0, 118, QStringLiteral("收 银 员："), 95, r.operatorName}});
    foot(c, 131, r.foot);
    c.end();
}

void drawMaterialsReceipt(QPaintDevice& dev, const MaterialsReceipt& r) {
    print::Canvas c(dev, print::ticketLayout(kVisitWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kHei, 11);
    c.textCut(20, 20, QStringLiteral("《") + r.shopname + QStringLiteral("服务领料票据》"),
              kVisitWidth - 20);
    c.setFont(kHei, 10);
    rows(c, {{0, 40, QStringLiteral("开 单 号："), 95, r.saleid},
             {0, 53, QStringLiteral("会员姓名："), 95, r.memname},
             {220, 53, QStringLiteral("收 银 员："), 320, r.operatorName},
             {0, 66, QStringLiteral("服务名称："), 95, r.servername},
             {0, 79, QStringLiteral("开单日期："), 95, r.date.toString("yyyy-MM-dd"), true}});
    c.text(0, 92, QString(56, QLatin1Char('*')));
    c.text(125, 105, QStringLiteral("明        细"));
    foot(c, goodsTable(c, 118, r.goods) + 13, r.foot);
    c.end();
}

void drawGoodsTicket(QPaintDevice& dev, const GoodsTicket& t) {
    print::Canvas c(dev, print::ticketLayout(kVisitWidth));
    if (!c.isActive())
        return;
    const QString song = QStringLiteral("宋体");
    c.setPenWidth(2);
    c.setFont(song, 11);
    c.textCut(20, 20, QStringLiteral("《") + t.shopname + QStringLiteral("服务领料票据》"),
              kVisitWidth - 20);
    c.setFont(song, 10);
    rows(c, {{0, 40, QStringLiteral("开 单 号："), 95, t.saleid},
             {0, 53, QStringLiteral("会员姓名："), 95, t.memname},
             {220, 53, QStringLiteral("会员编号："), 320, t.memno},
             {0, 66, QStringLiteral("服务名称："), 95, t.itemname},
             {0, 79, QStringLiteral("开单日期："), 95, t.date.toString("yyyy-MM-dd"), true},
             {0, 92, QStringLiteral("收银员："), 95, t.operatorName}});
    c.text(0, 105, QString(56, QLatin1Char('*')));
    c.text(125, 118, QStringLiteral("明        细"));
    foot(c, goodsTable(c, 131, t.goods) + 13, t.foot);
    c.end();
}

} // namespace frontdesk
