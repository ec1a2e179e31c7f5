// The back store's 40 rights (tbl_employee.qx, one digit per right, right 0 first) and the gate that the main window asks before a command runs.
#include "stockroom/app/rights.h"

#include <QByteArray>
#include <QHash>

#include "common/base/gbk.h"

namespace stockroom {

// Row i holds right i, which is also the position parseRights reads in qx and the number used by
// the key and caption tables, so the three must stay in step.
const std::array<RightBox, kRightCount>& rightBoxes() {
    static const std::array<RightBox, kRightCount> boxes = {{
        {0, "建立采购单", true},  {1, "采购单审批", true},    {2, "采购退货", true},
        {3, "退货单管理", true},  {4, "采购查询", true},      {5, "货品入库", true},
        {6, "入库单管理", true},  {7, "入库查询", true},      {8, "库存货品浏览", true},
        {9, "库存调拨", true},    {10, "调拨管理", true},     {11, "调拨查询", true},
        {12, "货品调价", true},   {13, "调价管理", true},     {14, "调价查询", true},
        {15, "赠送货品", true},   {16, "库存盘点", true},     {17, "库存调整", true},
        {18, "库存报表", true},   {19, "货品返商", true},     {20, "返商管理", true},
        {21, "返商查询", true},   {22, "建立预报损单", true}, {23, "货品报损", true},
        {24, "报损管理", true},   {25, "报损查询", true},     {26, "货品批发", true},
        {27, "批发管理", true},   {28, "批发退货", true},     {29, "批发查询", true},
        {30, "货品预售", true},   {31, "预售管理", true},     {32, "预售返库", true},
        {33, "返库管理", true},   {34, "返库查询", true},     {35, "内耗品请领", true},
        {36, "请领管理", true},   {37, "请领查询", true},     {38, "数据分析", false},
        {39, "采购单管理", true},
    }};
    return boxes;
}

RightFlags parseRights(const QString& qx) {
    RightFlags r{};
    const QString t = qx.trimmed();
    // Characters past the fortieth are ignored and a short string leaves the remaining rights at
    // 0. For example "1x2" gives right 0 the value 1, right 1 the value 0 and right 2 the value 2;
    // the gate only tests for 0, so 2 grants as well as 1.
    for (int i = 0; i < kRightCount && i < t.size(); ++i)
        r[size_t(i)] = t[i].isDigit() ? t[i].digitValue() : 0;
    return r;
}

RightFlags allRights() {
    RightFlags r;
    r.fill(1);
    return r;
}

// Looks the key up exactly as given. The table is in lower case, so "N4" yields -1 where "n4"
// yields 0, and gateAllows does not refuse on -1.
int rightForKey(const QString& key) {
    static const QHash<QString, int> table = {
        {"n4", 0},
        {"n6", 1},
        {"j1", 2},
        {"k1", 3},
        {"n101", 5},
        {"a1", 5},
        {"c3", 5},
        {"b1", 6},
        {"n22", 8},
        {"n27", 9},
        {"d3", 10},
        {"n32", 12},
        {"n34", 13},
        {"n123", 15},
        {"d4", 16},
        {"n132", 18},
        {"n45", 19},
        {"n89", 20},
        {"n47", 22},
        {"b2", 23},
        {"c5", 24},
        {"n51", 26},
        {"b3", 27},
        {"n57", 28},
        {"n59", 28},
        {"n70", 30},
        {"n72", 31},
        {"n80", 32},
        {"n82", 33},
        {"n63", 35},
        {"n65", 36},
        {"c2", 39},
        // The analysis commands.
        {"n103", 38},
        {"n104", 38},
        {"n105", 38},
        {"n106", 38},
        {"n108", 38},
        {"n109", 38},
        {"n110", 38},
        {"n111", 38},
        {"n113", 38},
        {"n141", 38},
        {"n143", 38},
    };
    return table.value(key, -1);
}

int rightForCaption(const QString& caption) {
    struct Prefix {
        const char* text;
        int right;
    };
    static const Prefix prefixes[] = {
        {"采购", 4},  {"入库", 7},  {"库存调拨", 11}, {"调价", 14}, {"货品返商", 21},
        {"报损", 25}, {"批发", 29}, {"预售", 34},     {"请领", 37},
    };
    const QByteArray stored = text::toGbk(caption);
    const int len = int(text::toGbk(caption.trimmed()).size());
    // Counted from 1, so the tail is the first four of the last eight bytes. "采购查询(&A)" is 12 GBK
    // bytes: start is 5, the tail is "查询" and the prefix "采购" gives right 4. The lower bound of 1
    // keeps the offset from going negative for captions under eight bytes.
    const int start = std::max(1, len - 7);
    const QByteArray tail = stored.mid(start - 1, 4);
    static const QByteArray tails[] = {text::toGbk(QStringLiteral("细表")),
                                       text::toGbk(QStringLiteral("查询")),
                                       text::toGbk(QStringLiteral("总表"))};
    if (tail != tails[0] && tail != tails[1] && tail != tails[2])
        return -1;
    // No prefix here begins another one, so the order of the rows does not affect the result.
    for (const Prefix& p : prefixes) {
        if (stored.startsWith(text::toGbk(QString::fromUtf8(p.text))))
            return p.right;
    }
    return -1;
}

// The two tests are independent and both must pass: key "n4" with the caption "采购查询(&A)" needs
// rights 0 and 4. A command that neither table knows is allowed.
bool gateAllows(const RightFlags& flags, const QString& key, const QString& caption) {
    const int k = rightForKey(key);
    if (k >= 0 && flags[size_t(k)] == 0)
        return false;
    const int c = rightForCaption(caption);
    if (c >= 0 && flags[size_t(c)] == 0)
        return false;
    return true;
}

bool isAdministrator(const QString& empname) {
    return empname.trimmed() == QStringLiteral("管理员");
}

} // namespace stockroom
