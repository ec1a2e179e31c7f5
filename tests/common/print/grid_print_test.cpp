// Tests of the printed grid and the banded report: pages, titles, rows per page, widths and page
// numbers.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStandardItemModel>

#include "common/print/canvas.h"
#include "common/print/grid_print.h"
#include "common/print/recording_device.h"
#include "support/core/qt_printers.h"
#include "support/legibility.h"

namespace {

using print::DrawnText;
using print::RecordingDevice;

QStringList textsOf(const QList<DrawnText>& l) {
    QStringList out;
    for (const DrawnText& t : l)
        out << t.text;
    return out;
}

print::Grid sampleGrid(int rows) {
    print::Grid g;
    g.titleLines = {QStringLiteral("Velatra美容院管理系统-【批 发 单】")};
    g.headers = {QStringLiteral("单据编号"), QStringLiteral("客户名称"), QStringLiteral("金额")};
    for (int i = 0; i < rows; ++i)
        g.rows << QStringList{QStringLiteral("PF%1").arg(i, 4, 10, QLatin1Char('0')),
                              i == 3 ? QStringLiteral("一个名字相当长的批发客户")
                                     : QStringLiteral("甲"),
                              QStringLiteral("12.5")};
    return g;
}

TEST(GridPrint, PagesCarryTitleHeaderRowsAndPageNumbers) {
    print::Grid g = sampleGrid(130);
    const print::GridLayout l = print::layoutGrid(g, print::a4Pixels(false));
    ASSERT_GT(l.rowsPerPage, 20);
    const int pages = (130 + l.rowsPerPage - 1) / l.rowsPerPage;
    ASSERT_GE(pages, 3);
    EXPECT_EQ(l.pages, pages);

    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawGrid(dev, g);
    EXPECT_EQ(dev.pages, pages);
    int rowsSeen = 0;
    for (int p = 0; p < pages; ++p) {
        const QStringList t = textsOf(dev.pageTexts(p));
        SCOPED_TRACE(p);
        // The title once, first, in the title font; the header row; the page number last.
        EXPECT_EQ(t.count(g.titleLines.first()), 1);
        EXPECT_EQ(t.first(), g.titleLines.first());
        EXPECT_EQ(dev.pageTexts(p).first().family, QStringLiteral("楷体_GB2312"));
        EXPECT_NEAR(dev.pageTexts(p).first().pointSize, 27 * 0.75, 0.01);
        EXPECT_EQ(t.count(QStringLiteral("单据编号")), 1);
        EXPECT_EQ(t.last(), QStringLiteral("第 %1 页").arg(p + 1));
        const int rows = int(t.filter(QStringLiteral("PF")).size());
        EXPECT_EQ(rows, p + 1 < pages ? l.rowsPerPage : 130 - rowsSeen);
        rowsSeen += rows;
    }
    EXPECT_EQ(rowsSeen, 130);
    // Rows in order across the pages.
    EXPECT_EQ(textsOf(dev.pageTexts(1)).filter(QStringLiteral("PF")).first(),
              QStringLiteral("PF%1").arg(l.rowsPerPage, 4, 10, QLatin1Char('0')));
}

TEST(GridPrint, ColumnsAreFittedToTheWidestTextPlusTheMargin) {
    const print::Grid g = sampleGrid(5);
    const QList<double> w = print::fittedWidths(g);
    ASSERT_EQ(w.size(), 3);
    QFont body = print::cjkFont(g.bodyFamily, 13 * 0.75);
    body.setPixelSize(13);
    const QFontMetricsF fm(body);
    EXPECT_DOUBLE_EQ(w[0], std::ceil(fm.horizontalAdvance(QStringLiteral("单据编号"))) + 5);
    EXPECT_DOUBLE_EQ(
        w[1], std::ceil(fm.horizontalAdvance(QStringLiteral("一个名字相当长的批发客户"))) + 5);

    // The cells' texts start at the column edges the widths give.
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawGrid(dev, g);
    const DrawnText* id = dev.find(QStringLiteral("单据编号"));
    const DrawnText* name = dev.find(QStringLiteral("客户名称"));
    const DrawnText* money = dev.find(QStringLiteral("金额"));
    ASSERT_TRUE(id && name && money);
    EXPECT_NEAR(name->topLeft.x() - id->topLeft.x(), w[0], 0.5);
    EXPECT_NEAR(money->topLeft.x() - name->topLeft.x(), w[1], 0.5);
}

TEST(GridPrint, ATableWiderThanThePageIsNarrowedToIt) {
    print::Grid g;
    g.titleLines = {QStringLiteral("宽表")};
    for (int c = 0; c < 12; ++c)
        g.headers << QStringLiteral("很长很长的列标题第%1列").arg(c);
    g.rows << QStringList(12, QStringLiteral("x"));
    for (bool landscape : {false, true}) {
        const QSize page = print::a4Pixels(landscape);
        const print::GridLayout l = print::layoutGrid(g, page);
        double total = 0;
        for (double w : l.widths)
            total += w;
        EXPECT_NEAR(total, page.width() - 2 * 38, 0.01);
    }
    // Landscape holds fewer rows per page than portrait.
    EXPECT_LT(print::layoutGrid(g, print::a4Pixels(true)).rowsPerPage,
              print::layoutGrid(g, print::a4Pixels(false)).rowsPerPage);
}

TEST(GridPrint, AnEmptyGridPrintsOnePageWithItsTitleAndHeader) {
    print::Grid g = sampleGrid(0);
    RecordingDevice dev(96, print::a4Pixels(true));
    print::drawGrid(dev, g);
    EXPECT_EQ(dev.pages, 1);
    EXPECT_EQ(textsOf(dev.texts), (QStringList{g.titleLines.first(), QStringLiteral("单据编号"),
                                               QStringLiteral("客户名称"), QStringLiteral("金额"),
                                               QStringLiteral("第 1 页")}));
}

TEST(GridPrint, TheModelGivesTitlesAndTrimmedCells) {
    QStandardItemModel m(2, 2);
    m.setHorizontalHeaderLabels({QStringLiteral("货品编号"), QStringLiteral("数量")});
    m.setItem(0, 0, new QStandardItem(QStringLiteral("A001  ")));
    m.setItem(0, 1, new QStandardItem(QStringLiteral("3")));
    m.setItem(1, 0, new QStandardItem(QStringLiteral("A002")));
    const print::Grid g = print::gridFromModel(m, {QStringLiteral("标题")});
    EXPECT_EQ(g.headers, (QStringList{QStringLiteral("货品编号"), QStringLiteral("数量")}));
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0], (QStringList{QStringLiteral("A001"), QStringLiteral("3")}));
    EXPECT_EQ(g.rows[1], (QStringList{QStringLiteral("A002"), QString()}));
}

print::BandedReport sampleReport(int rows) {
    print::BandedReport r;
    r.title = QStringLiteral("库 存 货 品 浏 览");
    r.titleX = 256;
    r.columns = {{QStringLiteral("货品编号"), 8, 4}, {QStringLiteral("货品名称"), 120, 88}};
    for (int i = 0; i < rows; ++i)
        r.rows << QStringList{QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')),
                              QStringLiteral("洗发水")};
    return r;
}

TEST(BandedReport, BandsAtTheirPositionsOnEveryPage) {
    const print::BandedReport r = sampleReport(70);
    const int perPage = print::bandedRowsPerPage(r, print::a4Pixels(false));
    ASSERT_GT(perPage, 20);
    ASSERT_LT(perPage, 70);
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawBanded(dev, r);
    const int pages = (70 + perPage - 1) / perPage;
    EXPECT_EQ(dev.pages, pages);
    const double left = (794 - 718) / 2.0;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QList<DrawnText> t = dev.pageTexts(p);
        ASSERT_GE(t.size(), 4);
        EXPECT_EQ(t[0].text, r.title);
        EXPECT_NEAR(t[0].topLeft.x(), left + 256, 0.5);
        EXPECT_NEAR(t[0].pointSize, 15, 0.01);
        EXPECT_EQ(t[1].text, QStringLiteral("货品编号"));
        EXPECT_NEAR(t[1].topLeft.x(), left + 8, 0.5);
        EXPECT_NEAR(t[2].topLeft.x(), left + 120, 0.5);
        EXPECT_NEAR(t[2].pointSize, 12, 0.01);
        // Detail fields at their own positions.
        EXPECT_NEAR(t[3].topLeft.x(), left + 4, 0.5);
        EXPECT_NEAR(t[4].topLeft.x(), left + 88, 0.5);
        // The page number at the right end of the band, 10 point.
        const DrawnText& foot = t.last();
        EXPECT_EQ(foot.text, QStringLiteral("第 %1 页").arg(p + 1));
        EXPECT_NEAR(foot.pointSize, 10, 0.26); // whole pixels at 96 dpi
        EXPECT_LT(foot.topLeft.x(), left + 718);
        EXPECT_GT(foot.topLeft.x(), left + 600);
        const int detail = int((t.size() - 4) / 2);
        EXPECT_EQ(detail, p + 1 < pages ? perPage : 70 - perPage * (pages - 1));
    }
}

TEST(BandedReport, AnEmptyReportPrintsItsBandsAndARunningCountFooter) {
    print::BandedReport r = sampleReport(0);
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawBanded(dev, r);
    EXPECT_EQ(dev.pages, 1);
    EXPECT_EQ(textsOf(dev.texts),
              (QStringList{r.title, QStringLiteral("货品编号"), QStringLiteral("货品名称"),
                           QStringLiteral("第 1 页")}));

    r = sampleReport(3);
    r.footer = print::BandedReport::Footer::RowCount;
    RecordingDevice dev2(96, print::a4Pixels(false));
    print::drawBanded(dev2, r);
    EXPECT_EQ(dev2.texts.last().text, QStringLiteral("3"));
}

// A figure is never cut: in a field or a cell too narrow for it, it is drawn
// whole and smaller, inside its room; a name there is cut.
TEST(BandedReport, AFigureInANarrowFieldIsDrawnWholeAndSmaller) {
    print::BandedReport r;
    r.title = QStringLiteral("营业收入日报表");
    r.detailPoints = 8;
    r.columns = {{QStringLiteral("姓名"), 0, 0, 30}, {QStringLiteral("金额"), 30, 30, 28}};
    r.rows << QStringList{QStringLiteral("一个很长的名字"), QStringLiteral("-4240.00")}
           << QStringList{QStringLiteral("甲"), QStringLiteral("2026-12-15")};
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawBanded(dev, r);
    const double left = (794 - 718) / 2.0;
    for (const char* figure : {"-4240.00", "2026-12-15"}) {
        const DrawnText* t = dev.find(QString::fromUtf8(figure));
        ASSERT_TRUE(t) << figure;
        EXPECT_LT(t->pointSize, 8) << figure;
        EXPECT_LE(t->glyphs.right(), left + 58 + 0.5) << figure;
    }
    EXPECT_FALSE(dev.find(QStringLiteral("一个很长的名字")));
    EXPECT_TRUE(dev.findStarting(QStringLiteral("一")));

    print::Grid g;
    g.titleLines = {QStringLiteral("宽表")};
    for (int c = 0; c < 14; ++c)
        g.headers << QStringLiteral("很长很长的列标题第%1列").arg(c);
    g.rows << QStringList(14, QStringLiteral("123456789.00"));
    RecordingDevice grid(96, print::a4Pixels(false));
    print::drawGrid(grid, g);
    int whole = 0;
    for (const DrawnText& t : grid.texts)
        whole += t.text == QStringLiteral("123456789.00");
    EXPECT_EQ(whole, 14);
    EXPECT_TRUE(print::isFigure(QStringLiteral("1,200")));
    EXPECT_TRUE(print::isFigure(QStringLiteral("85%")));
    EXPECT_FALSE(print::isFigure(QStringLiteral("甲[退]")));
    EXPECT_FALSE(print::isFigure(QStringLiteral("G001")));
}

// A name cut to its field keeps the markers it ends with whole after "…":
// the line still says it is a deposit, a recharge, a return.
struct MarkerCase {
    const char* name;
    const char* field;
    double width;
    const char* start; // the head drawn (its start)
    const char* end;   // what the drawn text ends with
};
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}
class BandedMarkers : public ::testing::TestWithParam<MarkerCase> {};
TEST_P(BandedMarkers, CutNameKeepsItsMarkerWhole) {
    const MarkerCase& c = GetParam();
    print::BandedReport r;
    r.title = QStringLiteral("营业收入日报表");
    r.detailPoints = 8;
    r.markers = {QStringLiteral("充值"), QStringLiteral("[定金]"), QStringLiteral("[挂帐]"),
                 QStringLiteral("[退]"), QStringLiteral("[作废]")};
    r.columns = {{QStringLiteral("项目"), 0, 0, c.width}};
    r.rows << QStringList{QString::fromUtf8(c.field)};
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawBanded(dev, r);
    const DrawnText* t = dev.findStarting(QString::fromUtf8(c.start));
    ASSERT_TRUE(t) << textsOf(dev.texts).join('|').toStdString();
    EXPECT_TRUE(t->text.endsWith(QString::fromUtf8(c.end))) << t->text.toStdString();
    const double left = (794 - 718) / 2.0;
    EXPECT_LE(t->glyphs.right(), left + c.width + 0.5) << t->text.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BandedMarkers,
    ::testing::Values(
        MarkerCase{"Deposit", "纤体补水护理[定金]", 60, "纤", "…[定金]"},
        MarkerCase{"Recharge", "80000006充值", 50, "8", "…充值"},
        MarkerCase{"VoidClosing", "面部深层护理[挂帐][退]", 90, "面", "…[挂帐][退]"},
        MarkerCase{"Return", "刘佳佳佳佳[退]", 45, "刘", "…[退]"},
        // No room beside the marker: the name's first character
        // still shows with it, drawn smaller.
        MarkerCase{"NoRoomBesideTheMarker", "纤体补水护理[定金]", 25, "纤", "…[定金]"},
        MarkerCase{"TwoMarkers", "面部深层清洁[定金][作废]", 70, "面", "…[定金][作废]"},
        // Room for the whole name: drawn as it is.
        MarkerCase{"Fits", "剪发[退]", 200, "剪发[退]", "剪发[退]"},
        // A name without a marker is cut the same way: "…" says so.
        // It keeps its first three characters, drawn smaller where they do
        // not fit; a name no longer than that stays whole.
        MarkerCase{"NoMarker", "一个很长很长的名字", 30, "一个很", "…"},
        MarkerCase{"NoMarkerNoRoom", "刘佳", 14, "刘佳", "刘佳"},
        MarkerCase{"NoMarkerFits", "宋娟静", 60, "宋娟静", "宋娟静"}),
    [](const auto& i) { return std::string(i.param.name); });

// A grid wider than the page is narrowed to it: every title and cell cut
// there ends with "…" after at least its first character, and stays inside
// its column (the title inside the page's margins); the column titles, one
// word each, print whole in smaller type.
class GridCuts : public ::testing::TestWithParam<int> {};
TEST_P(GridCuts, CutTextsEndWithAMarkInsideTheirColumns) {
    const int columns = GetParam();
    print::Grid g;
    g.titleLines = {QString(40, QChar(0x8425)) + QStringLiteral("营业收入日报表")};
    for (int c = 0; c < columns; ++c) {
        g.headers << QStringLiteral("很长的列标题名称");
        g.rows << QStringList(columns, QStringLiteral("欧阳娜娜的长篇备注说明文字"));
    }
    const print::GridLayout l = print::layoutGrid(g, print::a4Pixels(false));
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawGrid(dev, g);
    const QString ellipsis = QStringLiteral("…");
    const QString foot = QStringLiteral("第 1 页");
    int cut = 0;
    for (const DrawnText& t : dev.pageTexts(0)) {
        if (t.text == foot)
            continue;
        SCOPED_TRACE(t.text.toStdString());
        if (t.text.startsWith(QChar(0x8425))) {
            EXPECT_TRUE(t.text.endsWith(ellipsis));
            EXPECT_GE(t.glyphs.left(), 38 - 0.5);
            EXPECT_LE(t.glyphs.right(), 794 - 38 + 0.5);
            continue;
        }
        // The column the text starts in, and its right edge.
        double right = 38;
        for (double w : l.widths)
            if ((right += w) > t.topLeft.x())
                break;
        EXPECT_LE(t.glyphs.right(), right + 0.5);
        const QString whole = t.text.startsWith(QStringLiteral("欧"))
                                  ? QStringLiteral("欧阳娜娜的长篇备注说明文字")
                                  : QStringLiteral("很长的列标题名称");
        if (t.text.endsWith(ellipsis)) {
            ++cut;
            EXPECT_TRUE(whole.startsWith(t.text.chopped(1)));
            EXPECT_GT(t.text.size(), 1);
        } else {
            EXPECT_EQ(t.text, whole);
        }
    }
    EXPECT_GT(cut, columns);
}
// Room for a few characters, and for not even the first beside "…".
INSTANTIATE_TEST_SUITE_P(Narrowed, GridCuts, ::testing::Values(20, 60));

// A text of n characters made of unit repeated.
QString filled(const QString& unit, int n) {
    return unit.repeated(n).left(n);
}

// A list printout with the texts that must print whole (codes, numbers,
// dates, short names and the titles' first words) and its free texts.
struct ListCase {
    const char* name;
    print::Grid grid;
    QStringList whole;
    QStringList freeTexts;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// The partner list as its window shows it: twenty suppliers, their firm
// names and addresses long free text, or every name at its column's length.
ListCase partners(const char* name, int firmLength, int personLength, int addressLength) {
    ListCase c{name, {}, {}, {}};
    c.grid.titleLines = {QStringLiteral("供应商基础信息")};
    c.grid.headers = {"编 号",  "企业名称", "企业性质", "信誉度",   "联系人",   "联系电话",
                      "地  址", "公司电话", "法人",     "开户银行", "银行帐户", "公司主页"};
    c.whole = {"编 号",  "企业名称", "企业性质", "信誉度",   "联系人",   "联系电话",
               "地  址", "公司电话", "法人",     "开户银行", "银行帐户", "公司主页"};
    const QStringList places = {"上海", "广州", "长沙"};
    const QStringList brands = {"雅诗兰黛", "欧莱雅", "资生堂"};
    for (int i = 0; i < 20; ++i) {
        const QString firm = filled(places[i % 3] + brands[i % 3] + "化妆品公司", firmLength);
        const QString person = filled(i % 2 ? "胡晓" : "欧阳慕容", personLength);
        const QString address =
            filled(places[i % 3] + "市中山路" + QString::number(i + 1) + "号", addressLength);
        const QStringList row = {QStringLiteral("GS%1").arg(i + 1, 4, 10, QChar('0')),
                                 firm,
                                 "供应商",
                                 "良好",
                                 person,
                                 QStringLiteral("1380731%1").arg(i, 4, 10, QChar('0')),
                                 address,
                                 QStringLiteral("021%1").arg(88880000 + i),
                                 person,
                                 "工商银行",
                                 QStringLiteral("62220201%1").arg(i, 11, 10, QChar('0')),
                                 ""};
        c.grid.rows << row;
        c.freeTexts << firm << address;
        for (int k : {0, 2, 3, 4, 5, 7, 8, 9, 10})
            c.whole << row[k];
    }
    return c;
}

// 入库单【日期--货品--供应商】明细表: each supplier's goods by day.
ListCase dateGoods(const char* name, int supplierLength) {
    ListCase c{name, {}, {}, {}};
    c.grid.titleLines = {QStringLiteral("入库单【日期--货品--供应商】明细表")};
    c.grid.headers = {"对方单位", "货品编号", "货品名称", "种类",     "品牌",
                      "规格",     "数量",     "单位",     "进货金额", "发生日期"};
    c.whole = c.grid.headers.mid(1);
    c.whole.prepend("对方单位");
    for (int i = 0; i < 12; ++i) {
        const QString supplier = filled("上海雅诗兰黛化妆品有限公司", supplierLength);
        const QStringList row = {supplier,
                                 QStringLiteral("G%1").arg(i + 1, 5, 10, QChar('0')),
                                 i % 2 ? "雅诗兰黛洁面乳" : "欧莱雅爽肤水",
                                 i % 2 ? "美容" : "美发",
                                 i % 2 ? "雅诗兰黛" : "欧莱雅",
                                 QStringLiteral("%1ml").arg(150 + 50 * i),
                                 QString::number(10 + i),
                                 "瓶",
                                 QStringLiteral("%1.00").arg(1200 + 35 * i),
                                 QStringLiteral("2026-11-%1").arg(i + 10)};
        c.grid.rows << row;
        c.freeTexts << supplier;
        c.whole << row.mid(1);
    }
    return c;
}

// Wider than its paper, a list keeps every code, number, date, short name
// and title's first word whole; only the long free texts give up room, and
// they are cut with "…"; everything lies inside the paper. On either side of
// A4, as the preview's buttons turn it.
class ListsOnTheirPaper : public ::testing::TestWithParam<ListCase> {};
TEST_P(ListsOnTheirPaper, KeepTheirCodesWholeAndMarkTheirCuts) {
    const ListCase& c = GetParam();
    for (bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        RecordingDevice dev(96, print::a4Pixels(landscape));
        print::drawGrid(dev, c.grid);
        const QStringList faults = testing_support::cutFaults(dev, c.whole, c.freeTexts) +
                                   testing_support::legibilityFaults(dev, true);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                      << faults.mid(0, 12).join('\n').toStdString();
    }
}
INSTANTIATE_TEST_SUITE_P(Lists, ListsOnTheirPaper,
                         ::testing::Values(partners("Partners", 11, 3, 9),
                                           partners("PartnersAtFullLength", 30, 10, 50),
                                           dateGoods("DateGoodsOfALongSupplier", 26),
                                           dateGoods("DateGoodsOfALongerSupplier", 48)),
                         [](const auto& i) { return std::string(i.param.name); });

// A banded report's caption cut to its column is marked as its fields are,
// after its first three characters; one that "…" would not shorten is drawn
// whole, smaller, inside its column.
TEST(BandedReport, ACutCaptionEndsWithAMark) {
    print::BandedReport r = sampleReport(1);
    r.columns = {{QStringLiteral("货品条码及编号"), 8, 4, 20},
                 {QStringLiteral("规格"), 120, 88, 20},
                 {QStringLiteral("货品名称"), 220, 188}};
    RecordingDevice dev(96, print::a4Pixels(false));
    print::drawBanded(dev, r);
    const double left = (794 - 718) / 2.0;
    const DrawnText* cut = dev.findStarting(QStringLiteral("货品条"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, QStringLiteral("货品条…"));
    EXPECT_LE(cut->glyphs.right(), left + 8 + 20 + 0.5);
    const DrawnText* whole = dev.find(QStringLiteral("规格"));
    ASSERT_TRUE(whole);
    EXPECT_LE(whole->glyphs.right(), left + 120 + 20 + 0.5);
    EXPECT_TRUE(dev.find(QStringLiteral("货品名称")));
}

} // namespace
