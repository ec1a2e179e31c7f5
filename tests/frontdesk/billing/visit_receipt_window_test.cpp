// Tests of the course visit's receipts and the goods ticket as printed.
#include <gtest/gtest.h>

#include "common/print/recording_device.h"
#include "frontdesk/billing/visit_receipt.h"
#include "printed.h"

using namespace frontdesk;

namespace {

// Fills receipt values with fixed data, draws them onto a recording device and compares the
// recorded texts, fonts and rules with exact coordinates. Texts are looked up by their full
// content, so a changed label or spacing fails as surely as a moved one. Rows step down by 13,
// which is what ties most of the expected numbers together. The same shop foot serves all three
// slips, so its position shows how far the part above it reached.
const ShopFoot kFoot{"0731-1234567", QStringLiteral("解放路1号"), QStringLiteral("欢迎光临")};

// The course has 10 visits and this one is number 4, so the slip must work out 6 remaining by
// itself. The numbers are passed as text, and only the mode differs between callers.
VisitReceipt visit(bool slimming) {
    VisitReceipt r;
    r.shopname = QStringLiteral("丽人坊");
    r.saleid = "B202612010905077";
    r.memname = QStringLiteral("张三");
    r.course = "T1";
    r.servername = QStringLiteral("面部护理");
    r.servertime = "10";
    r.lctime = "4";
    r.mrsname = QStringLiteral("李美");
    r.operatorName = QStringLiteral("管理员");
    r.slimming = slimming;
    r.date = QDate(2026, 12, 15);
    r.foot = kFoot;
    return r;
}

TEST(VisitReceipt, BeautyModeRowsAtTheirPositions) {
    print::RecordingDevice d;
    drawVisitReceipt(d, visit(false));
    EXPECT_EQ(at(d, QStringLiteral("《丽人坊会员开单票据》")), QPointF(40, 20));
    EXPECT_EQ(d.find(QStringLiteral("《丽人坊会员开单票据》"))->family, QStringLiteral("楷体"));
    EXPECT_EQ(at(d, QStringLiteral("开 单 号：")), QPointF(0, 40));
    EXPECT_EQ(at(d, "B202612010905077"), QPointF(95, 40));
    EXPECT_EQ(at(d, QStringLiteral("会员姓名：")), QPointF(220, 53));
    EXPECT_EQ(at(d, QStringLiteral("张三")), QPointF(340, 53));
    EXPECT_EQ(at(d, "T1"), QPointF(95, 53));
    EXPECT_EQ(at(d, "10"), QPointF(95, 79));
    EXPECT_EQ(at(d, "4"), QPointF(340, 79));
    EXPECT_EQ(at(d, "6"), QPointF(95, 92)); // remaining visits
    EXPECT_EQ(at(d, QStringLiteral("美 容 师：")), QPointF(220, 92));
    EXPECT_EQ(at(d, "2026-12-15"), QPointF(95, 105));
    EXPECT_EQ(at(d, QStringLiteral("管理员")), QPointF(95, 118));
    EXPECT_EQ(at(d, QStringLiteral("电    话:0731-1234567")), QPointF(0, 131));
    // The remark sits 26 below the phone, two row steps, so the row at 144 between them is taken.
    EXPECT_EQ(at(d, QStringLiteral("备    注:欢迎光临")), QPointF(0, 157));
}

TEST(VisitReceipt, SlimmingModeAndAHairCourse) {
    print::RecordingDevice d;
    drawVisitReceipt(d, visit(true));
    // Slimming mode shifts these values from x 95 to 110 and leaves their rows alone.
    EXPECT_EQ(at(d, "10"), QPointF(110, 79));
    EXPECT_EQ(at(d, "6"), QPointF(110, 92));
    VisitReceipt hair = visit(false);
    hair.hairCourse = true;
    // A fresh device keeps the first drawing's texts out of this lookup.
    print::RecordingDevice h;
    drawVisitReceipt(h, hair);
    EXPECT_EQ(at(h, QStringLiteral("美 发 师：")), QPointF(220, 92));
}

TEST(VisitReceipt, RemainingVisitsOnlyForAWholeVisitNumber) {
    VisitReceipt r = visit(false);
    // With 4.5 there is no whole number to subtract from 10, so the value's place must stay blank.
    r.lctime = "4.5";
    print::RecordingDevice d;
    drawVisitReceipt(d, r);
    // The search goes by place and not by text, because a wrong remainder could read as anything.
    for (const print::DrawnText& t : d.texts)
        EXPECT_NE(t.topLeft.y() == 92 && t.topLeft.x() == 95, true) << t.text.toStdString();
}

TEST(MaterialsReceipt, GoodsTableAndFootBelowIt) {
    MaterialsReceipt r;
    r.shopname = QStringLiteral("丽人坊");
    r.saleid = "K1";
    r.memname = QStringLiteral("张三");
    r.operatorName = QStringLiteral("管理员");
    r.servername = QStringLiteral("面部护理");
    r.date = QDate(2026, 12, 15);
    r.goods = {{"G1", QStringLiteral("面膜")}, {"G3", QStringLiteral("精华")}};
    r.foot = kFoot;
    print::RecordingDevice d;
    drawMaterialsReceipt(d, r);
    EXPECT_EQ(at(d, QStringLiteral("《丽人坊服务领料票据》")), QPointF(20, 20));
    EXPECT_EQ(d.find(QStringLiteral("《丽人坊服务领料票据》"))->family, QStringLiteral("黑体"));
    EXPECT_EQ(at(d, "K1"), QPointF(95, 40));
    EXPECT_EQ(at(d, QStringLiteral("管理员")), QPointF(320, 53));
    // The separator is found by its exact text, so its length of 56 stars is checked too.
    EXPECT_EQ(at(d, QString(56, QLatin1Char('*'))), QPointF(0, 92));
    EXPECT_EQ(at(d, QStringLiteral("明        细")), QPointF(125, 105));
    EXPECT_EQ(at(d, QStringLiteral("货品编号")), QPointF(10, 120));
    EXPECT_TRUE(hasLine(d, QLineF(0, 118, 610, 118)));
    EXPECT_EQ(at(d, "G1"), QPointF(10, 133));
    EXPECT_EQ(at(d, QStringLiteral("精华")), QPointF(130, 146));
    // The second goods row spans 144 to 157, with its text 2 below the upper edge; the foot then
    // starts 13 under the table, at 170.
    EXPECT_TRUE(hasLine(d, QLineF(500, 144, 500, 157)));
    EXPECT_TRUE(hasLine(d, QLineF(0, 157, 610, 157)));
    EXPECT_EQ(at(d, QStringLiteral("电    话:0731-1234567")), QPointF(0, 170));
    EXPECT_EQ(at(d, QStringLiteral("备    注:欢迎光临")), QPointF(0, 196));
}

TEST(GoodsTicket, PrintsTheMemberNumberAndTheGoods) {
    GoodsTicket t;
    t.shopname = QStringLiteral("丽人坊");
    t.saleid = "K1";
    t.memname = QStringLiteral("张三");
    t.memno = "M001";
    t.itemname = QStringLiteral("面部护理");
    t.operatorName = QStringLiteral("管理员");
    t.date = QDate(2026, 12, 15);
    t.goods = {{"G1", QStringLiteral("面膜")}};
    t.foot = kFoot;
    print::RecordingDevice d;
    drawGoodsTicket(d, t);
    EXPECT_EQ(d.find(QStringLiteral("《丽人坊服务领料票据》"))->family, QStringLiteral("宋体"));
    EXPECT_EQ(at(d, QStringLiteral("会员编号：")), QPointF(220, 53));
    EXPECT_EQ(at(d, "M001"), QPointF(320, 53));
    EXPECT_EQ(at(d, QStringLiteral("收银员：")), QPointF(0, 92));
    // The table header is one row lower than on the materials slip (133 against 120), so one goods
    // row here ends at the same 157 as two rows there.
    EXPECT_EQ(at(d, QStringLiteral("货品编号")), QPointF(10, 133));
    EXPECT_EQ(at(d, "G1"), QPointF(10, 146));
    EXPECT_TRUE(hasLine(d, QLineF(0, 157, 610, 157)));
    EXPECT_EQ(at(d, QStringLiteral("电    话:0731-1234567")), QPointF(0, 170));
}

} // namespace
