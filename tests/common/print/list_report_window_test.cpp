// Tests of the master-data windows' banded lists: the orientation they open in, and a band as
// wide as the page it is drawn on.
#include <gtest/gtest.h>

#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "support/legibility.h"

namespace {

using print::RecordingDevice;

QString filled(const QString& unit, int n) {
    return unit.repeated(n).left(n);
}

// The goods list of ten goods whose names are `nameLength` characters long.
stockroom::ListReport goodsList(int nameLength) {
    stockroom::ListReport r;
    r.title = QStringLiteral("货  品  信  息");
    r.headers = {"货品编号", "货品名称", "种类", "品牌", "规格", "代码", "产地"};
    r.rowNumbers = true;
    for (int i = 0; i < 10; ++i)
        r.rows << QStringList{QStringLiteral("G%1").arg(i, 5, 10, QChar('0')),
                              filled("雅诗兰黛深层洁面乳", nameLength),
                              "美容",
                              "兰蔻",
                              "150ml",
                              QStringLiteral("69%1").arg(i, 11, 10, QChar('0')),
                              "法国"};
    return r;
}

// The goods' names as drawn on the page.
QStringList namesDrawn(const RecordingDevice& d, int nameLength) {
    QStringList out;
    const QString start = filled("雅诗兰黛深层洁面乳", std::min(nameLength, 3));
    for (const print::DrawnText& t : d.texts)
        if (t.text.startsWith(start))
            out << t.text;
    return out;
}

struct WidthCase {
    const char* name;
    int nameLength;
    bool landscape;   // opens on its side
    bool wholeTurned; // the names print whole on A4's side
};
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

// A list opens upright where its columns fit so, else on its side; drawn on
// either side of A4 (the preview's buttons turn the page) its band is as wide
// as the page: turned, the names get the room the page gives, every cut
// marked, every code whole, everything inside the paper.
class ListReportWidth : public ::testing::TestWithParam<WidthCase> {};
TEST_P(ListReportWidth, TheBandWidensWithThePage) {
    const WidthCase& c = GetParam();
    const stockroom::ListReport list = goodsList(c.nameLength);
    const print::BandedReport r = stockroom::bandedListReport(list);
    EXPECT_EQ(r.landscape, c.landscape);
    const QString name = filled("雅诗兰黛深层洁面乳", c.nameLength);
    QStringList whole = list.headers;
    for (const QStringList& row : list.rows)
        whole << row[0] << row[5];
    qsizetype shown[2] = {0, 0};
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "landscape" : "portrait");
        RecordingDevice d(96, print::a4Pixels(turned));
        print::drawBanded(d, r);
        const QStringList faults = testing_support::cutFaults(d, whole, {name}) +
                                   testing_support::legibilityFaults(d, true);
        EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 8).join('\n').toStdString();
        const QStringList names = namesDrawn(d, c.nameLength);
        ASSERT_EQ(names.size(), list.rows.size());
        shown[turned] = names[0].size();
        if (turned && c.wholeTurned) {
            EXPECT_EQ(names[0], name);
        }
    }
    // Turned, a cut name shows more of itself.
    if (shown[0] < name.size()) {
        EXPECT_GT(shown[1], shown[0]);
    }
}
INSTANTIATE_TEST_SUITE_P(Goods, ListReportWidth,
                         ::testing::Values(WidthCase{"ShortNames", 8, false, true},
                                           WidthCase{"NamesWiderThanPortrait", 55, true, true},
                                           WidthCase{"NamesWiderThanEither", 90, true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
