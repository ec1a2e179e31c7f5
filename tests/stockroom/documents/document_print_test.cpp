// The document printout on the recording device: header texts, columns, sections, pages and
// footers.
#include <gtest/gtest.h>

#include <cmath>

#include "common/print/recording_device.h"
#include "stockroom/documents/document_print.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using print::RecordingDevice;

namespace {

// A sheet of exactly 1400 × 1825 units at the device's own resolution, so
// the recorded positions are the form's units.
std::unique_ptr<RecordingDevice> sheet() {
    return std::make_unique<RecordingDevice>(203, QSize(1400, 1825));
}

// Line i has the amount 10 × i, which lets a test tell from a sum which lines went into it. Price
// 10 and share 12.5 differ to show which of the two a form prints. The amount column is named by
// the caller, because kinds read different ones.
QList<QVariantMap> lines(int n, const QString& amountColumn = QStringLiteral("je1")) {
    QList<QVariantMap> out;
    for (int i = 1; i <= n; ++i)
        out << QVariantMap{{"goods_id", QString("G%1").arg(i)},
                           {"goods_name", QString("货品%1").arg(i)},
                           {"goods_brand", "品牌一"},
                           {"goods_num", "2"},
                           {"goods_unit", "瓶"},
                           {"goods_price", "10"},
                           {"goods_share", "12.5"},
                           {amountColumn, QString::number(i * 10)},
                           {"goods_date", "2026-01-01"},
                           {"goods_yxdate", "2028-01-01"},
                           {"warehouse", "主仓库"}};
    return out;
}

PrintForm form(int kind, int n, const QVariantMap& values = {}) {
    // These kinds take their line amounts from je1, the others from je2. An amount under the wrong
    // name would be missing from the printout.
    const bool je1 = kind == 1 || kind == 3 || kind == 12 || kind == 13;
    // The quantity is 2 × n because each line has goods_num 2. The total 99 matches no sum of the
    // lines, so finding it printed shows that it is taken as given. The fixed print date makes the
    // footers predictable.
    return entryForm(DocumentHeader{kind, "NO1", values, "操作员甲"}, "单 据",
                     lines(n, je1 ? "je1" : "je2"), QString::number(n), QString::number(2 * n),
                     "99", "操作员甲", QDate(2026, 6, 1));
}

// The result tests false when the text was not drawn, so it serves both as a check for presence
// and as access to the position.
const print::DrawnText* at(const RecordingDevice& d, const QString& s) {
    return d.find(s);
}

// Scaling to whole device units can shift a position slightly; a difference of less than 1.5 units
// still counts as the same place.
bool near(double a, double b) {
    return std::abs(a - b) < 1.5;
}

TEST(DocumentPrint, HeaderTextsPerKind) {
    // An empty text means that the kind leaves this place blank. Kinds 8 and 12 have their date as
    // the second of the three texts, so it is printed at the top right and the place below stays
    // free.
    struct Case {
        int kind;
        QVariantMap values;
        QStringList texts; // 2, 3, 4
    } cases[] = {
        {1,
         {{"purchase_gustomer", "甲"}, {"purchase_date", QDate(2026, 3, 1)}},
         {"供 应 商：甲", "", "采购日期:2026-03-01"}},
        {3,
         {{"instore_gustomer", "甲"},
          {"instore_invoice", "FP"},
          {"instore_date", QDate(2026, 3, 2)}},
         {"供 应 商：甲", "发 票 号：FP", "入库日期:2026-03-02"}},
        {4,
         {{"sreject_gustomer", "甲"}, {"sreject_date", QDate(2026, 3, 3)}},
         {"供 应 商：甲", "", "返商日期:2026-03-03"}},
        {5,
         {{"wholesale_gustomer", "乙"},
          {"wholesale_invoice", "FP"},
          {"wholesale_date", QDate(2026, 3, 4)}},
         {"客户名称：乙", "发 票 号：FP", "批发日期:2026-03-04"}},
        {7,
         {{"damage_part", "美容部"}, {"damage_reason", "破损"}, {"damage_date", QDate(2026, 3, 5)}},
         {"报损部门：美容部", "报损原因：破损", "报损日期:2026-03-05"}},
        {8,
         {{"prepare_part", "美容部"}, {"prepare_date", QDate(2026, 3, 6)}},
         {"预售部门：美容部", "预售日期:2026-03-06", ""}},
        {9,
         {{"yreject_part", "美容部"},
          {"yreject_reason", "多领"},
          {"yreject_date", QDate(2026, 3, 7)}},
         {"部    门：美容部", "返库原因：多领", "返库日期:2026-03-07"}},
        {12,
         {{"get_part", "美容部"}, {"get_date", QDate(2026, 3, 8)}},
         {"请领部门：美容部", "请领日期:2026-03-08", ""}},
        {13,
         {{"instore_gustomer", "丙"},
          {"instore_invoice", "FP2"},
          {"instore_date", QDate(2026, 3, 9)}},
         {"供 应 商：丙", "发 票 号：FP2", "入库日期:2026-03-09"}},
    };
    for (const Case& c : cases) {
        // The texts are checked first as returned and then as painted, so a failure tells a wrong
        // text from a wrong position.
        EXPECT_EQ(entryHeaderTexts(DocumentHeader{c.kind, "NO1", c.values, {}}), c.texts) << c.kind;
        auto d = sheet();
        paintForm(*d, form(c.kind, 1, c.values));
        // Text 2 at (50, b+90), text 3 at (750, b+55), text 4 at (750, b+90).
        const QPointF where[] = {{50, 190}, {750, 155}, {750, 190}};
        // The first section begins at b = 100, which gives the heights 190, 155 and 190.
        for (int i = 0; i < 3; ++i) {
            if (c.texts[i].isEmpty())
                continue;
            const auto* t = at(*d, c.texts[i]);
            ASSERT_TRUE(t) << c.kind << " " << c.texts[i].toStdString();
            EXPECT_TRUE(near(t->topLeft.x(), where[i].x()) && near(t->topLeft.y(), where[i].y()))
                << c.kind << " " << i << " at " << t->topLeft.x() << "," << t->topLeft.y();
        }
        ASSERT_TRUE(at(*d, "票据单号：NO1"));
        EXPECT_TRUE(near(at(*d, "票据单号：NO1")->topLeft.y(), 155));
    }
}

TEST(DocumentPrint, ColumnsWithAndWithoutPrice) {
    // Kinds 4, 5 and 7 print goods_share, 12.5, as their price; the other kinds with a price print
    // goods_price, 10. The brand title sits 20 units inside its column: 50 + 120 + 280 + 20 = 470,
    // or 690 with the wide name column.
    struct Case {
        int kind;
        const char* priceTitle; // empty: no price and amount columns
        double brandX;          // the name column is 280 or 500 wide
        const char* price;      // the printed price of a line
    } cases[] = {
        {1, "采购价格", 470, "10"},
        {3, "", 690, ""},
        {4, "返商价格", 470, "12.5"},
        {5, "批发价格", 470, "12.5"},
        {7, "报损价格", 470, "12.5"},
        {8, "预售价格", 470, "10"},
        {9, "返库价格", 470, "10"},
        {12, "内耗价格", 470, "10"},
        {13, "", 690, ""},
    };
    for (const Case& c : cases) {
        auto d = sheet();
        paintForm(*d, form(c.kind, 1));
        // The leading blanks belong to the title as it is drawn and must be part of the text
        // searched for.
        const auto* brand = at(*d, "    品牌");
        ASSERT_TRUE(brand);
        EXPECT_TRUE(near(brand->topLeft.x(), c.brandX)) << c.kind << " " << brand->topLeft.x();
        // In the first section the titles are drawn at height 225 and the first line's values at
        // 270.
        const QStringList titles = d->row(225);
        if (QString::fromUtf8(c.priceTitle).isEmpty()) {
            // Joining the titles lets one search rule out any price or amount column, whatever
            // word comes before it.
            EXPECT_FALSE(titles.join("|").contains("价格")) << c.kind;
            EXPECT_FALSE(titles.join("|").contains("金额")) << c.kind;
        } else {
            const auto* t = at(*d, QString::fromUtf8(c.priceTitle));
            ASSERT_TRUE(t) << c.kind;
            EXPECT_TRUE(near(t->topLeft.x(), 785)) << c.kind; // 50+120+280+200+130+5
            const QStringList line = d->row(270);
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.price)))
                << c.kind << line.join("|").toStdString();
        }
        // The warehouse is the last column, ending at 1400.
        const auto* w = at(*d, "仓库");
        ASSERT_TRUE(w);
        EXPECT_TRUE(near(w->topLeft.x(), 1330)) << c.kind;
        // Line values 5 right of their column; a purchase order prints no line dates.
        const QStringList row = d->row(270);
        // Compares two truth values: the date must be there for the other kinds and must be absent
        // for kind 1.
        EXPECT_EQ(row.contains("2026-01-01"), c.kind != 1) << c.kind;
        // Quantity and unit are printed together in one cell, joined by an asterisk.
        EXPECT_TRUE(row.contains("2*瓶")) << c.kind;
        ASSERT_TRUE(at(*d, "G1"));
        EXPECT_TRUE(near(at(*d, "G1")->topLeft.x(), 55));
    }
}

TEST(DocumentPrint, SectionsAndPages) {
    // A section takes five lines, so 16 lines need four sections. Sections are 650 units apart and
    // three fit on a page. The first page starts at 100 and later ones at 10, which puts the
    // fourth section on page index 1 at 10.
    struct Case {
        int lines;
        int pages;
        QList<QPair<int, double>> sectionTops; // (page, b) of each section
    } cases[] = {
        {1, 1, {{0, 100}}},
        {5, 1, {{0, 100}}},
        {6, 1, {{0, 100}, {0, 750}}},
        {11, 1, {{0, 100}, {0, 750}, {0, 1400}}},
        {16, 2, {{0, 100}, {0, 750}, {0, 1400}, {1, 10}}},
        {31, 3, {{0, 100}, {0, 750}, {0, 1400}, {1, 10}, {1, 660}, {1, 1310}, {2, 10}}},
    };
    for (const Case& c : cases) {
        auto d = sheet();
        paintForm(*d, form(1, c.lines));
        EXPECT_EQ(d->pages, c.pages) << c.lines;
        const int n = c.sectionTops.size();
        for (int s = 0; s < n; ++s) {
            // The footer counts sections, not sheets: 6 lines fit on one sheet but print 共记 2 页,
            // numbered 1 and 2.
            const QString foot =
                QString("打印日期:2026-06-01 || 操作员:操作员甲 || 共记 %1 页 || 当前为第 %2 页")
                    .arg(n)
                    .arg(s + 1);
            const auto* t = at(*d, foot);
            ASSERT_TRUE(t) << c.lines << " " << s;
            EXPECT_EQ(t->page, c.sectionTops[s].first) << c.lines << " " << s;
            // The footer stands 400 units below the top of its section, so finding it also proves
            // where the section begins.
            EXPECT_TRUE(near(t->topLeft.y(), c.sectionTops[s].second + 400)) << c.lines << " " << s;
        }
        // No footer may carry the number after the last section, which would mean that an extra,
        // empty section was painted.
        EXPECT_FALSE(d->findStarting(
            QString("打印日期:2026-06-01 || 操作员:操作员甲 || 共记 %1 页 || 当前为第 %2 ")
                .arg(n)
                .arg(n + 1)));
    }
}

TEST(DocumentPrint, SectionAmountSumsItsOwnLines) {
    // je1 of line i is 10 × i: sections of 11 lines sum 150, 400 and 110.
    auto d = sheet();
    paintForm(*d, form(1, 11));
    QStringList amounts;
    int totals = 0;
    // The texts are walked in the order they were drawn, so the amounts must also come out in
    // section order.
    for (const print::DrawnText& t : d->texts) {
        if (t.text.startsWith("本页金额："))
            amounts << t.text;
        if (t.text == "总 金 额：99元")
            ++totals;
    }
    EXPECT_EQ(amounts,
              (QStringList{"本页金额：150.00元", "本页金额：400.00元", "本页金额：110.00元"}));
    // The total of the whole document is repeated on each of the three sections, unlike the
    // section's own amount.
    EXPECT_EQ(totals, 3);
    EXPECT_TRUE(at(*d, "货品种数：11"));
    EXPECT_TRUE(at(*d, "仓管员___________"));
    // A wholesale sums its je2.
    auto w = sheet();
    paintForm(*w, form(5, 2));
    // Two lines give 10 + 20 = 30. Their amounts are stored under je2 alone, so the sum must have
    // read that column.
    EXPECT_TRUE(at(*w, "本页金额：30.00元"));
}

TEST(DocumentPrint, AdjustAndTransferForms) {
    // One line serves both forms: the price adjustment reads share and sale, the transfer reads
    // quantity, unit and dates.
    QList<QVariantMap> l{{{"goods_id", "A1"},
                          {"goods_name", "爽肤水"},
                          {"goods_brand", "品牌一"},
                          {"goods_share", "25"},
                          {"goods_sale", "30"},
                          {"goods_num", "3"},
                          {"goods_unit", "瓶"},
                          {"goods_date", "2026-01-01"},
                          {"goods_yxdate", "2028-01-01"}}};
    auto a = sheet();
    paintForm(*a, adjustForm("TJ1", "2026-05-01", l, "1", "3", "操作员甲", QDate(2026, 6, 1)));
    ASSERT_TRUE(at(*a, "货 品 调 价 单"));
    EXPECT_TRUE(near(at(*a, "货 品 调 价 单")->topLeft.x(), 600));
    ASSERT_TRUE(at(*a, "票据单号：TJ1"));
    // This form has its number at 190, where the entry forms have it at 155.
    EXPECT_TRUE(near(at(*a, "票据单号：TJ1")->topLeft.y(), 190));
    EXPECT_TRUE(at(*a, "调价日期：2026-05-01"));
    EXPECT_EQ(a->row(225), (QStringList{"货品编号", "      货品名称", "    品牌", "调价前价格",
                                        "调后前价格", "差价"}));
    // The last value is worked out while painting, 30 − 25 = 5, from goods_sale less goods_share;
    // the line has no field for it.
    EXPECT_EQ(a->row(270), (QStringList{"A1", "爽肤水", "品牌一", "25", "30", "5"}));
    EXPECT_TRUE(near(at(*a, "差价")->topLeft.x(), 1165));
    EXPECT_TRUE(near(at(*a, "5")->topLeft.x(), 1155));
    // A price adjustment moves no goods for money, so it has no section amount.
    EXPECT_FALSE(a->findStarting("本页金额"));

    auto t = sheet();
    // The receiving warehouse comes before the giving one in the arguments. Swapping them would
    // print a transfer in the wrong direction, which the two warehouse texts below would show.
    paintForm(*t, transferForm("DB1", "二号仓", "主仓库", "2026-05-01", l, "1", "3", "操作员甲",
                               QDate(2026, 6, 1)));
    ASSERT_TRUE(at(*t, "库 存 调 拨 单"));
    EXPECT_TRUE(near(at(*t, "调入仓库：二号仓")->topLeft.x(), 750));
    EXPECT_TRUE(near(at(*t, "调出仓库：主仓库")->topLeft.y(), 190));
    EXPECT_TRUE(at(*t, "入库日期：2026-05-01"));
    EXPECT_EQ(t->row(270),
              (QStringList{"A1", "爽肤水", "品牌一", "3*瓶", "2026-01-01", "2028-01-01"}));
    EXPECT_TRUE(at(*t, "货品数量：3"));
}

TEST(DocumentPrint, TheFormFitsAnySheet) {
    // A narrow, tall device: the form is scaled by its width.
    RecordingDevice d(203, QSize(700, 4000));
    // Eleven lines fill three sections. At half width, 700 / 1400, the last footer at 1400 + 400 =
    // 1800 units lands at 900, below the limit of 910. Scaling by the sheet's height would make
    // the form far too wide.
    paintForm(d, form(5, 11));
    double right = 0, bottom = 0;
    for (const print::DrawnText& t : d.texts) {
        right = std::max(right, t.topLeft.x());
        bottom = std::max(bottom, t.topLeft.y());
    }
    // Texts give only their left edge, so the ends of the ruled lines are needed to find the
    // form's real right edge.
    for (const QLineF& l : d.lines)
        right = std::max({right, l.x1(), l.x2()});
    // One unit is left for rounding. The next check demands that the form also reaches the edge,
    // so one shrunk too far fails as well.
    EXPECT_LE(right, 701);
    EXPECT_TRUE(near(right, 700));
    EXPECT_LT(bottom, 910);
}

} // namespace
