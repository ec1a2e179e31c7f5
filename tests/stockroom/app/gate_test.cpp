// The back store's rights gate: key table, caption rule on GBK bytes, and the
// numbering of rights shared with the rights window.
#include <gtest/gtest.h>

#include "stockroom/app/rights.h"

using namespace stockroom;

namespace {

// Starts with each flag at zero and sets the listed ones. The cast to size_t turns -1 into a huge
// index, so callers test for right >= 0 before passing a table value here.
RightFlags only(std::initializer_list<int> granted) {
    RightFlags f{};
    for (int i : granted)
        f[size_t(i)] = 1;
    return f;
}
// Counterpart of only(): refusing a single right shows that the gate needs it, while granting it
// alone shows that nothing else is needed.
RightFlags allBut(int refused) {
    RightFlags f = allRights();
    f[size_t(refused)] = 0;
    return f;
}

struct CaptionCase {
    const char* caption;
    int right; // -1: the caption rule tests nothing
};

class CaptionRule : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionRule, TestsTheRightOfItsPrefixOnlyForReportAndQueryTails) {
    const CaptionCase& c = GetParam();
    const QString caption = QString::fromUtf8(c.caption);
    EXPECT_EQ(rightForCaption(caption), c.right) << c.caption;
    if (c.right >= 0) {
        // Key "1" maps to no right, so the caption alone decides here. For 采购单查询[&D] the gate must
        // close when just right 4 is missing and open when just right 4 is granted.
        EXPECT_FALSE(gateAllows(allBut(c.right), "1", caption));
        EXPECT_TRUE(gateAllows(only({c.right}), "1", caption));
    } else {
        EXPECT_TRUE(gateAllows(RightFlags{}, "1", caption));
    }
}

// The two 批发退货单 captions start alike and differ in their tails: 明细表 leads to right 29, 汇总i表 to -1.
INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionRule,
    ::testing::Values(CaptionCase{"采购单查询[&D]", 4}, CaptionCase{"采购退货综合单[&P]", -1},
                      CaptionCase{"货品预售单查询", -1}, CaptionCase{"预售单明细查询", -1},
                      CaptionCase{"批发退货单【日期--货品--客户】汇总i表[&U]", -1},
                      CaptionCase{"批发退货单【日期--货品--客户】明细表[&T]", 29},
                      CaptionCase{"入库单查询[&D]", 7}, CaptionCase{"库存调拨明细查询[&F]", 11},
                      CaptionCase{"货品调价单查询[&A]", -1}, CaptionCase{"货品返商单查询[&C]", 21},
                      CaptionCase{"报损单【日期--部门】汇总表[&I]", 25},
                      CaptionCase{"预售单【日期--货品】明细表[&F]", 34},
                      CaptionCase{"请领单【日期--货品】汇总表[&F]", 37},
                      // A trailing blank is left out of the length but not of the caption.
                      CaptionCase{"采购入库[&A] ", -1}, CaptionCase{"采购", -1},
                      CaptionCase{"", -1}));

struct KeyCase {
    const char* key;
    int right;
};

// Several keys may share a right, as n101, a1 and c3 do with 5, but a key never has two. A key
// outside the table, such as n20, gives -1.
TEST(RightsGate, KeyTableNamesOneRightPerKey) {
    const KeyCase cases[] = {
        {"n4", 0},   {"n6", 1},    {"j1", 2},    {"k1", 3},    {"n101", 5}, {"a1", 5},
        {"c3", 5},   {"b1", 6},    {"n22", 8},   {"n27", 9},   {"d3", 10},  {"n32", 12},
        {"n34", 13}, {"n123", 15}, {"d4", 16},   {"n132", 18}, {"n45", 19}, {"n89", 20},
        {"n47", 22}, {"b2", 23},   {"c5", 24},   {"n51", 26},  {"b3", 27},  {"n57", 28},
        {"n59", 28}, {"n70", 30},  {"n72", 31},  {"n80", 32},  {"n82", 33}, {"n63", 35},
        {"n65", 36}, {"c2", 39},   {"n103", 38}, {"n143", 38}, {"1", -1},   {"n20", -1}};
    for (const KeyCase& c : cases) {
        EXPECT_EQ(rightForKey(c.key), c.right) << c.key;
        if (c.right >= 0) {
            // The empty caption tests nothing, so the result depends on the key alone.
            EXPECT_FALSE(gateAllows(allBut(c.right), c.key, "")) << c.key;
            EXPECT_TRUE(gateAllows(only({c.right}), c.key, "")) << c.key;
        }
    }
}

TEST(RightsGate, BeforeAnyLoginEveryKeyedCommandAndMatchingQueryIsRefused) {
    EXPECT_FALSE(gateAllows(RightFlags{}, "n4", "建立采购单[&A]"));
    EXPECT_FALSE(gateAllows(RightFlags{}, "1", "采购单查询[&D]"));
    // Neither the key nor the caption names a right here, so the gate opens even with no flags
    // set.
    EXPECT_TRUE(gateAllows(RightFlags{}, "1", "采购退货综合单[&P]"));
    EXPECT_TRUE(gateAllows(allRights(), "n4", "采购单查询[&D]"));
}

TEST(RightsGate, RightsWindowBoxesNameWhatTheGateChecks) {
    // Each box 29..38 and 28 labels the commands that its right opens.
    const auto& boxes = rightBoxes();
    // The checks below look labels up by position, which is valid only while a box's index equals
    // its right number.
    for (int i = 0; i < kRightCount; ++i)
        EXPECT_EQ(boxes[size_t(i)].number, i);
    EXPECT_STREQ(boxes[28].label, "批发退货");
    EXPECT_EQ(rightForKey("n57"), 28);
    EXPECT_EQ(rightForKey("n59"), 28);
    EXPECT_STREQ(boxes[29].label, "批发查询");
    EXPECT_EQ(rightForCaption("批发单查询[&C]"), 29);
    EXPECT_STREQ(boxes[30].label, "货品预售");
    EXPECT_EQ(rightForKey("n70"), 30);
    EXPECT_STREQ(boxes[33].label, "返库管理");
    EXPECT_EQ(rightForKey("n82"), 33);
    EXPECT_STREQ(boxes[37].label, "请领查询");
    EXPECT_EQ(rightForCaption("请领单【日期--部门】明细表[&G]"), 37);
    EXPECT_STREQ(boxes[38].label, "数据分析");
    EXPECT_EQ(rightForKey("n113"), kRightAnalysis);
}

TEST(RightsParse, DigitsOfQxInOrderMissingOrNonDigitIsNotGranted) {
    EXPECT_EQ(parseRights(""), RightFlags{});
    EXPECT_EQ(parseRights("1"), only({0}));
    // Outer blanks are trimmed before positions are counted. Otherwise the leading blank would
    // shift the grants from 1 and 3 to 2 and 4.
    EXPECT_EQ(parseRights(" 0101 "), only({1, 3}));
    // A non-digit keeps its place: x leaves right 1 refused, and the next character still stands
    // for right 2.
    EXPECT_EQ(parseRights("1x1"), only({0, 2}));
    QString full(41, QChar('1')); // a 41st character is no right
    EXPECT_EQ(parseRights(full), allRights());
}

} // namespace
