// Tests of the bill receipt and the card-sale ticket as printed.
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/print/canvas.h"
#include "common/print/printer_ui.h"
#include "common/print/recording_device.h"
#include "frontdesk/billing/receipt.h"
#include "printed.h"

using namespace frontdesk;

namespace {

// Draws a sample bill and a card-sale ticket into a recording device and compares texts, positions
// and lines with the expected layout in units of 1/96 inch. The bill built here is shared by the
// receipt tests: its first line has two employees and gets a staff row, the second has "无" and
// gets none, which decides where the rows after it fall. Further tests draw the same bill at
// another resolution, on narrow paper, into a PDF and into a picture, where the layout must scale
// as a whole.
BillReceipt twoLineBill() {
    BillReceipt r;
    r.shopname = QStringLiteral("丽人坊");
    r.saleid = "Bkd202612151";
    r.memname = QStringLiteral("张三");
    r.billTotal = "70.00";
    r.cardTotal = "50.00";
    r.received = "20.00";
    r.showBalance = true;
    r.balance = "50.00";
    r.kindword = QStringLiteral("美容");
    r.emp1 = QStringLiteral("李美");
    r.emp2 = QStringLiteral("王助");
    r.operatorName = QStringLiteral("管理员");
    r.factor = "1.00";
    r.cardname = QStringLiteral("金卡");
    r.cardid = "C001";
    // Hour, minute and second are single digits to show the zero padding: the receipt must read
    // 09:05:07.
    r.when = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
    // The values of a line go in by position: kind, item name, quantity, price, employee one,
    // employee two.
    r.lines = {{QStringLiteral("服务"), QStringLiteral("面部护理"), "1", "50.00",
                QStringLiteral("李美"), QStringLiteral("王助")},
               {QStringLiteral("货品"), QStringLiteral("洗发水"), "2", "10.00",
                QStringLiteral("无"), QString()}};
    r.phone = "0731-1234567";
    r.address = QStringLiteral("解放路1号");
    r.remark = QStringLiteral("欢迎光临");
    return r;
}

TEST(BillReceipt, HeaderRowsAtTheirPositions) {
    print::RecordingDevice d;
    drawBillReceipt(d, twoLineBill());
    // Built without arguments, the device records one dot to the layout unit, so positions compare
    // as plain units. The header rows from 70 to 187 follow at a pitch of 13.
    EXPECT_EQ(at(d, QStringLiteral("《丽人坊会员开单票据》")), QPointF(35, 50));
    // A 12-point em is 12 units of 1/96 inch: 9 points at natural size.
    EXPECT_NEAR(d.find(QStringLiteral("《丽人坊会员开单票据》"))->pointSize, 9, 0.1);
    EXPECT_EQ(d.find(QStringLiteral("《丽人坊会员开单票据》"))->family, QStringLiteral("黑体"));
    EXPECT_EQ(d.row(70), (QStringList{QStringLiteral("开 单 号："), "Bkd202612151"}));
    EXPECT_EQ(d.row(83), (QStringList{QStringLiteral("会员姓名："), QStringLiteral("张三"),
                                      QStringLiteral("开单总额："), "70.00"}));
    EXPECT_EQ(d.row(96), (QStringList{QStringLiteral("减卡总额："), "50.00",
                                      QStringLiteral("卡中余额："), "50.00"}));
    // The value 50.00 is drawn more than once; at() takes the first one found, which is the card
    // total beside its label.
    EXPECT_EQ(at(d, "50.00"), QPointF(100, 96));
    EXPECT_EQ(d.row(109), (QStringList{QStringLiteral("美 容 师："), QStringLiteral("李美"),
                                       QStringLiteral("收 银 员："), QStringLiteral("管理员")}));
    EXPECT_EQ(d.row(122), (QStringList{QStringLiteral("助    理："), QStringLiteral("王助"),
                                       QStringLiteral("卡外折扣："), "1.00"}));
    EXPECT_EQ(d.row(135), (QStringList{QStringLiteral("卡 名 称："), QStringLiteral("金卡"),
                                       QStringLiteral("卡 编 号："), "C001"}));
    EXPECT_EQ(at(d, QStringLiteral("实收金额：20.00")), QPointF(0, 148));
    EXPECT_EQ(d.row(161), (QStringList{QStringLiteral("开单时间："), "2026-12-15 09:05:07"}));
    EXPECT_EQ(at(d, QString(56, QLatin1Char('*'))), QPointF(0, 174));
    EXPECT_EQ(at(d, QStringLiteral("明        细")), QPointF(125, 187));
    EXPECT_NEAR(d.find(QStringLiteral("明        细"))->pointSize, 7.5, 0.1);
}

TEST(BillReceipt, LineRowsStaffRowsAndFooter) {
    print::RecordingDevice d;
    drawBillReceipt(d, twoLineBill());
    // Table header box.
    EXPECT_TRUE(hasLine(d, {0, 200, 610, 200}));
    // The header box is one row high, 200 to 213, so its column rule ends where the box of the
    // first item row begins.
    EXPECT_TRUE(hasLine(d, {434, 200, 434, 213}));
    EXPECT_EQ(d.row(202),
              (QStringList{QStringLiteral("项目类别"), QStringLiteral("项目名称[数量][单价]"),
                           QStringLiteral("数量"), QStringLiteral("单价")}));
    // First line at n = 11: item row at 72 + 143, staff row below it.
    EXPECT_EQ(d.row(215), (QStringList{QStringLiteral("服务"), QStringLiteral("面部护理[1][50.00]"),
                                       "1", "50.00"}));
    EXPECT_EQ(at(d, QStringLiteral("服务")), QPointF(10, 215));
    EXPECT_TRUE(hasLine(d, {413, 213, 413, 226}));
    // The staff row counts as a row of its own, n = 12: 72 + 12 * 13 = 228. The line at 239 closes
    // item and staff row together, 213 + 2 * 13.
    EXPECT_EQ(d.row(228), (QStringList{QStringLiteral("美容师:"), QStringLiteral("李美"),
                                       QStringLiteral("王助")}));
    EXPECT_EQ(at(d, QStringLiteral("美容师:")), QPointF(12, 228));
    EXPECT_TRUE(hasLine(d, {0, 239, 610, 239}));
    // Second line (employee "无"): an item row only, at n = 13.
    EXPECT_EQ(d.row(241), (QStringList{QStringLiteral("货品"), QStringLiteral("洗发水[2][10.00]"),
                                       "2", "10.00"}));
    // A staff row of the second line would stand at n = 14, 72 + 182 = 254.
    EXPECT_TRUE(d.row(254).isEmpty());
    // Footer with n = 14.
    EXPECT_EQ(at(d, QStringLiteral("电    话:0731-1234567")), QPointF(0, 265));
    // The footer starts at 83 + 14 * 13 = 265 and goes on in steps of 13.
    EXPECT_EQ(at(d, QStringLiteral("地    址:解放路1号")), QPointF(0, 278));
    EXPECT_EQ(at(d, QStringLiteral("备    注:欢迎光临")), QPointF(0, 291));
}

TEST(BillReceipt, NoBalanceWithoutCardAndHairLabels) {
    BillReceipt r = twoLineBill();
    // The balance text is still set to 50.00, so its absence from row 96 comes from the flag
    // alone; the label is printed all the same.
    r.showBalance = false;
    r.kindword = QStringLiteral("美发");
    print::RecordingDevice d;
    drawBillReceipt(d, r);
    EXPECT_EQ(d.row(96),
              (QStringList{QStringLiteral("减卡总额："), "50.00", QStringLiteral("卡中余额：")}));
    // The kind word is spread with blanks in the header's label and kept closed in the staff row's
    // label, so both forms are looked up.
    EXPECT_NE(d.find(QStringLiteral("美 发 师：")), nullptr);
    EXPECT_NE(d.find(QStringLiteral("美发师:")), nullptr);
}

TEST(PrintCanvas, UnitsAreNinetySixToTheInchAndFitTheWidth) {
    // On A4 the receipt prints at natural size: 610 units are 161 mm,
    // whatever the device's resolution, and a 12-point em is 12 units.
    {
        print::RecordingDevice d(print::a4Portrait(), 600);
        drawBillReceipt(d, twoLineBill());
        // 600 / 96 = 6.25 dots to the unit: the table's top line at 200 lands on dot 1250 and its
        // right end on 3812.5.
        const double scale = 600.0 / 96.0;
        EXPECT_TRUE(hasLine(d, {0, 200 * scale, 610 * scale, 200 * scale}));
        const print::DrawnText* title = d.find(QStringLiteral("《丽人坊会员开单票据》"));
        // Stops the test when the title is missing, as the lines below go through the pointer.
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->topLeft.x(), 35 * scale, 0.5);
        EXPECT_NEAR(title->topLeft.y(), 50 * scale, 0.5);
        EXPECT_NEAR(title->pointSize, 9, 0.05);
        // The em box's top at y: the glyphs stand about the em (the double
        // angle brackets reach a little past it), well clear of the row at 70.
        EXPECT_GE(title->glyphs.top(), 49 * scale);
        EXPECT_LE(title->glyphs.bottom(), 63 * scale);
    }
    // On an 80 mm roll (72 mm printable) it is scaled down whole: the
    // table's right end is the printable area's, the labels at its left.
    {
        print::RecordingDevice d(print::roll80(), 600);
        drawBillReceipt(d, twoLineBill());
        // Here the printable width sets the scale: 72 mm at 600 dpi are about 1701 dots, which
        // gives 1701 / 610 = 2.79 dots to the unit, and the title's 12 units come out near 4
        // points.
        const double scale = d.width() / 610.0;
        EXPECT_TRUE(hasLine(d, {0, 200 * scale, 610 * scale, 200 * scale}));
        EXPECT_NEAR(d.find(QStringLiteral("开 单 号："))->topLeft.x(), 0, 0.01);
        EXPECT_NEAR(d.find(QStringLiteral("《丽人坊会员开单票据》"))->pointSize,
                    12 * scale * 72 / 600, 0.05);
    }
}

TEST(PrintCanvas, FontsFallBackToCjkFamilies) {
    // The family asked for must come first, so that it is preferred where it is installed; the
    // Noto family behind it covers Chinese text where it is not.
    const QFont f = print::cjkFont(QStringLiteral("黑体"), 10);
    ASSERT_GE(f.families().size(), 2);
    EXPECT_EQ(f.families().first(), QStringLiteral("黑体"));
    EXPECT_TRUE(f.families().contains(QStringLiteral("Noto Sans CJK SC")));
}

TEST(PrintCanvas, ReceiptRendersIntoPdfAndPicture) {
    QTemporaryDir dir;
    print::PdfPrinter pdf(dir.filePath("r.pdf"));
    print::setService(&pdf);
    EXPECT_TRUE(
        print::printOnDefault("r", [](QPaintDevice& dev) { drawBillReceipt(dev, twoLineBill()); }));
    // Taken back before the test ends, where the local printer whose address was set goes out of
    // scope.
    print::setService(nullptr);
    QFile f(dir.filePath("r.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF begins with these bytes, so the file holds a document and is not merely created.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    QImage img(640, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The resolution is set to 96 dpi (96 / 0.0254 = 3779.5, rounded to 3780 dots per metre) so
    // that the 610 units fit the 640 pixels one to one and unit (300, 200) is pixel (300, 200).
    img.setDotsPerMeterX(qRound(96 / 0.0254));
    img.setDotsPerMeterY(qRound(96 / 0.0254));
    drawBillReceipt(img, twoLineBill());
    EXPECT_EQ(img.pixelColor(300, 200), QColor(Qt::black)); // the table's top line
}

TEST(CardSaleTicket, FieldsAtTheirRows) {
    // Filled by position; 450 and 500 differ so that a swap of sale amount and remaining amount
    // would show in row 112.
    CardSaleTicket t{"M001",
                     QStringLiteral("张三"),
                     "C777",
                     QStringLiteral("金卡"),
                     "450",
                     "500",
                     QStringLiteral("李美"),
                     QDateTime(QDate(2006, 3, 1), QTime(10, 20, 30)),
                     "123",
                     QStringLiteral("路"),
                     QStringLiteral("注")};
    print::RecordingDevice d;
    drawCardSaleTicket(d, t);
    EXPECT_EQ(at(d, QStringLiteral("销售卡开单票据")), QPointF(110, 30));
    EXPECT_EQ(d.row(80),
              (QStringList{QStringLiteral("会员编号:M001"), QStringLiteral("会员姓名:张三")}));
    EXPECT_EQ(d.row(112),
              (QStringList{QStringLiteral("售卡金额:450"), QStringLiteral("剩余金额:500")}));
    // Date and time are two separate texts, and the time is joined with dashes instead of colons.
    EXPECT_EQ(d.row(128), (QStringList{QStringLiteral("售卡时间:2006-03-01"), "10-20-30"}));
    EXPECT_EQ(at(d, QStringLiteral("会员签字:")), QPointF(200, 144));
    EXPECT_EQ(at(d, QStringLiteral("备    注:注")), QPointF(0, 192));
}

} // namespace
