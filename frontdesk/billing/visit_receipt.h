// The course visit's receipts and the goods-used ticket, drawn in units of 1/96 inch
// (print::Canvas) on any paint device.
#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QPaintDevice;

// The course visit's receipt and materials receipt, and the goods ticket of
// the goods-used dialog, in units of 1/96 inch on any paint device.
namespace frontdesk {

// The shop's three foot lines.
struct ShopFoot {
    QString phone, address, remark;
};

struct VisitReceipt {
    QString shopname, saleid, memname, course, servername;
    QString servertime; // visits included, as the billing window shows them
    QString lctime;     // the 次    数 text
    QString mrsname, operatorName;
    bool slimming = false;
    bool hairCourse = false; // the course's kind is "美发"
    QDate date;
    ShopFoot foot;
};
// The visit receipt; the remaining visits print only when both counts are
// whole numbers.
void drawVisitReceipt(QPaintDevice& dev, const VisitReceipt& r);

// Goods taken: number and name.
using UsedGoods = QList<QPair<QString, QString>>;

struct MaterialsReceipt {
    QString shopname, saleid, memname, operatorName, servername;
    QDate date;
    UsedGoods goods;
    ShopFoot foot;
};
void drawMaterialsReceipt(QPaintDevice& dev, const MaterialsReceipt& r);

struct GoodsTicket {
    QString shopname, saleid, memname, memno, itemname, operatorName;
    QDate date;
    UsedGoods goods;
    ShopFoot foot;
};
// The goods-used dialog's ticket; the member number follows "会员编号：".
void drawGoodsTicket(QPaintDevice& dev, const GoodsTicket& t);

} // namespace frontdesk
