// The printout of a stock document: the fixed-position form, five lines to a section, three
// sections to a sheet.
#include "stockroom/documents/document_print.h"

#include <QPaintDevice>

#include <algorithm>

#include "common/base/money.h"
#include "common/print/canvas.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

namespace {

// The frame in paintForm is drawn from literal numbers that fit these counts: seven rules 40 units
// apart make one title row and five line rows, and sections stand 650 units apart. Another count
// here needs the rules, the column edges' end at b + 360, the step and kFormHeight changed with
// it.
constexpr int kLinesPerSection = 5;
constexpr int kSectionsPerSheet = 3;
constexpr double kTableLeft = 50;
// The form's units per point of a font size: what A4 gives 1400 units.
constexpr double kUnitsPerPoint = 2.35;
// A small gap between a text and the next text or rule it is cut before.
constexpr double kGap = 6;

// A null value and a column the query did not return both come out as an empty text, so a cell
// stays blank.
QString cell(const QVariantMap& l, const char* column) {
    const QVariant v = l.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The returned function keeps the pointer, not a copy of the name, so column must outlive the
// form: pass a string literal. The same holds for numberOf.
std::function<QString(const QVariantMap&)> textOf(const char* column) {
    return [column](const QVariantMap& l) { return cell(l, column); };
}

std::function<QString(const QVariantMap&)> numberOf(const char* column) {
    return [column](const QVariantMap& l) { return valueText(l.value(QLatin1String(column))); };
}

// A line without a unit still ends in the asterisk, since the two parts are joined
// unconditionally.
QString quantityUnit(const QVariantMap& l) {
    return valueText(l.value("goods_num")) + "*" + cell(l, "goods_unit");
}

// The form's size in units: the third section's print line (8 points at
// b + 400) ends, with the descent of its bars, by 1825.
constexpr double kFormWidth = 1400;
constexpr double kFormHeight = 1825;

// The logical units per inch that make the form fit the device.
double formDpi(const QPaintDevice& dev) {
    // Units per inch are the form's units divided by the device's inches. At 100 dpi, 800 by 1100
    // dots give 1400 * 100 / 800 = 175 by width and about 166 by height. The larger one, 175,
    // makes the form 8 inches wide and about 10.4 high, so both sides fit; the smaller would
    // overrun the width. The max(1, ...) keeps a device of no size from dividing by zero.
    const double byWidth = kFormWidth * dev.logicalDpiX() / std::max(1, dev.width());
    const double byHeight = kFormHeight * dev.logicalDpiY() / std::max(1, dev.height());
    return std::max(byWidth, byHeight);
}

// A value that is not a plain QDate is printed as its own text, trimmed.
QString dateText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().trimmed();
}

// Draws each placed text up to the next one on its row (or the form's
// right edge, or extraX): the header's names are cut there, the footer's
// figures drawn smaller.
void placedTexts(print::Canvas& c, double b, const QList<PlacedText>& texts, double right,
                 bool figures, double extraX = -1) {
    // The texts may stand in any order, since each is compared with all the others; a row is
    // recognised by an equal dy. In an entry form's header the number at 50 ends before the text
    // at 750, which leaves 750 - 6 - 50 = 694 units.
    for (const PlacedText& t : texts) {
        double end = right;
        for (const PlacedText& o : texts)
            if (o.dy == t.dy && o.x > t.x)
                end = std::min(end, o.x);
        // extraX stands for a text drawn separately by the caller and counts on whichever row; -1
        // lies left of the texts and so limits none.
        if (extraX > t.x)
            end = std::min(end, extraX);
        if (figures)
            c.figure(t.x, b + t.dy, t.text, end - kGap - t.x);
        else
            c.textCut(t.x, b + t.dy, t.text, end - kGap - t.x);
    }
}

} // namespace

// Rounds up: 5 lines make one section, 6 make two. No lines make none, and paintForm then draws no
// section at all, heading included.
int printSections(int lines) {
    return (lines + kLinesPerSection - 1) / kLinesPerSection;
}

// Works in three steps: the column widths are settled once over all the lines, so that the table
// looks the same in each section; the widths become left edges; then each section is drawn
// relative to its top b. The font is set before measuring because the widths depend on it.
void paintForm(QPaintDevice& dev, const PrintForm& f) {
    print::Canvas c(dev, print::Layout{formDpi(dev), kUnitsPerPoint, 0, true});
    if (!c.isActive())
        return;
    // Column edges: the free column takes what the others leave. A column
    // of codes is as wide as its longest code (a code is never cut), the free
    // column giving up the room down to its title's width.
    c.setFont(QStringLiteral("黑体"), 10);
    QList<double> widths;
    double fixed = 0, freeTitle = 0;
    for (const PrintColumn& col : f.columns) {
        double w = col.width;
        if (w <= 0) {
            // The same sum the title is drawn with below: offset, text and gap. A free column of
            // this width shows its title whole.
            freeTitle = std::max(freeTitle, c.textWidth(col.title) + col.titleOffset + kGap);
        } else if (col.value && !col.figure) {
            // The 5 is the inset a cell's text is drawn at, so the room left when drawing, width -
            // kGap - 5, is exactly the longest code's. Figure columns are left out, as their texts
            // are drawn smaller instead of being widened for.
            for (const QVariantMap& l : f.lines)
                if (const QString v = col.value(l); print::isCode(v))
                    w = std::max(w, c.textWidth(v) + 5 + kGap);
        }
        widths << w;
        fixed += std::max(0.0, w);
    }
    // Goes from the last column to the first and takes back no more than what codes added, so no
    // column falls below its set width. With a table of 1250, fixed columns grown to 1130 and a
    // title needing 200, the free column has 120 and 80 units are taken back. The loop stops as
    // soon as the title fits.
    for (int i = f.columns.size() - 1; i >= 0 && f.tableWidth - fixed < freeTitle; --i)
        if (widths[i] > f.columns[i].width && f.columns[i].width > 0) {
            const double back =
                std::min(widths[i] - f.columns[i].width, freeTitle - (f.tableWidth - fixed));
            widths[i] -= back;
            fixed -= back;
        }
    QList<double> left;
    double x = kTableLeft;
    for (double w : widths) {
        left << x;
        // Counts on a form having one free column: a second would be given the whole remainder
        // too, and the edges would pass the table's right side.
        x += w > 0 ? w : f.tableWidth - fixed;
    }
    const double right = kTableLeft + f.tableWidth;
    const int sections = printSections(f.lines.size());
    // The tops run 100, 750, 1400 on the first sheet and 10, 660, 1310 on later ones. The first
    // sheet's third section is thus the lowest, and kFormHeight is measured by it.
    double b = 100;
    for (int s = 0; s < sections; ++s) {
        if (s > 0) {
            if (s % kSectionsPerSheet == 0) {
                c.newPage();
                b = 10;
            } else {
                b += 650;
            }
        }
        c.setPenWidth(2);
        // The heading no taller than the 35 units above its underline.
        c.setFont(QStringLiteral("隶书"), 14);
        // 14 points at 2.35 units each are 32.9 units, which stays above the line at b + 35.
        c.textCut(600, b, f.heading, 1000 - 600);
        c.line(550, b + 35, 1000, b + 35);
        c.line(550, b + 38, 1000, b + 38);
        // Back to the font the column widths were measured in; with another size the codes and
        // titles would no longer match their columns.
        c.setFont(QStringLiteral("黑体"), 10);
        placedTexts(c, b, f.header, right, false);
        // All the rules are drawn even when the last section has fewer than five lines, so its
        // remaining rows stay empty.
        for (int r = 0; r < 7; ++r)
            c.line(kTableLeft, b + 120 + 40 * r, right, b + 120 + 40 * r);
        for (double edge : left)
            c.line(edge, b + 120, edge, b + 360);
        c.line(right, b + 120, right, b + 360);
        // The last column has no edge after it and ends at the table's right side.
        auto cellEnd = [&](int i) { return i + 1 < left.size() ? left[i + 1] : right; };
        for (int i = 0; i < f.columns.size(); ++i)
            c.textCut(left[i] + f.columns[i].titleOffset, b + 125, f.columns[i].title,
                      cellEnd(i) - kGap - left[i] - f.columns[i].titleOffset);
        // Starts anew in each section, so the amount printed below covers at most five lines and
        // not the document.
        Money sectionSum;
        for (int j = 1; j <= kLinesPerSection; ++j) {
            // j counts from 1 because row 0 is the title row. Section 1, row 1 gives index 5, the
            // sixth line, drawn at b + 170 inside the row from b + 160 to b + 200.
            const int index = s * kLinesPerSection + j - 1;
            if (index >= f.lines.size())
                break;
            const QVariantMap& l = f.lines[index];
            for (int i = 0; i < f.columns.size(); ++i) {
                // A column without a value function keeps its title and frame but has blank cells,
                // as the dates of a purchase order do.
                if (!f.columns[i].value)
                    continue;
                const double room = cellEnd(i) - kGap - left[i] - 5;
                if (f.columns[i].figure)
                    c.figure(left[i] + 5, b + 130 + 40 * j, f.columns[i].value(l), room);
                else
                    c.textCut(left[i] + 5, b + 130 + 40 * j, f.columns[i].value(l), room);
            }
            // The amount is read back from its printed text into Money, so the sum is not made in
            // floating point here.
            if (f.sectionAmount)
                sectionSum += Money::fromString(f.sectionAmount(l));
        }
        // The section's amount is drawn at 550 after this call, so the footer text before it has
        // to be told to stop there; a form without that amount passes -1.
        placedTexts(c, b + 365, f.footer, right, true, f.sectionAmount ? 550 : -1);
        if (f.sectionAmount) {
            // Ends before the nearest footer text to the right of 550. In an entry form that is
            // the total at 850, leaving 850 - 6 - 550 = 294 units.
            double end = right;
            for (const PlacedText& t : f.footer)
                if (t.x > 550)
                    end = std::min(end, t.x);
            c.figure(550, b + 365,
                     QStringLiteral("本页金额：") + sectionSum.toString(2) + QStringLiteral("元"),
                     end - kGap - 550);
        }
        // The pages counted here are sections, not sheets: 17 lines print as 4 pages although they
        // take two sheets.
        c.setFont(QStringLiteral("黑体"), 8);
        c.textCut(50, b + 400,
                  QStringLiteral("打印日期:") + f.today.toString(QStringLiteral("yyyy-MM-dd")) +
                      QStringLiteral(" || 操作员:") + f.user + QStringLiteral(" || 共记 ") +
                      QString::number(sections) + QStringLiteral(" 页 || 当前为第 ") +
                      QString::number(s + 1) + QStringLiteral(" 页"),
                  right - 50);
    }
    c.end();
}

// Gives three texts for every kind, blank where there is nothing to show, in the order entryForm
// places them: lower left, upper right, lower right. Kinds 8 and 12 have their date second and so
// print it in the upper row.
QStringList entryHeaderTexts(const DocumentHeader& h) {
    auto v = [&](const char* column) {
        return h.values.value(QLatin1String(column)).toString().trimmed();
    };
    auto d = [&](const char* column) { return dateText(h.values.value(QLatin1String(column))); };
    switch (h.kind) {
    case 1:
        return {"供 应 商：" + v("purchase_gustomer"), {}, "采购日期:" + d("purchase_date")};
    case 3:
    case 13:
        return {"供 应 商：" + v("instore_gustomer"), "发 票 号：" + v("instore_invoice"),
                "入库日期:" + d("instore_date")};
    case 4:
        return {"供 应 商：" + v("sreject_gustomer"), {}, "返商日期:" + d("sreject_date")};
    case 5:
        return {"客户名称：" + v("wholesale_gustomer"), "发 票 号：" + v("wholesale_invoice"),
                "批发日期:" + d("wholesale_date")};
    case 7:
        return {"报损部门：" + v("damage_part"), "报损原因：" + v("damage_reason"),
                "报损日期:" + d("damage_date")};
    case 8:
        return {"预售部门：" + v("prepare_part"), "预售日期:" + d("prepare_date"), {}};
    case 9:
        return {"部    门：" + v("yreject_part"), "返库原因：" + v("yreject_reason"),
                "返库日期:" + d("yreject_date")};
    case 12:
        return {"请领部门：" + v("get_part"), "请领日期:" + d("get_date"), {}};
    default:
        return {{}, {}, {}};
    }
}

// Builds the form without drawing it; paintForm does that. The kinds, quantity and amount texts
// are printed as given and are not worked out from the lines here, so the caller must pass totals
// of the same lines.
PrintForm entryForm(const DocumentHeader& header, const QString& heading,
                    const QList<QVariantMap>& lines, const QString& kinds, const QString& quantity,
                    const QString& amount, const QString& user, const QDate& today) {
    const int kind = header.kind;
    const bool receipt = kind == 3 || kind == 13;
    const QStringList t = entryHeaderTexts(header);
    PrintForm f;
    f.heading = heading;
    f.header = {{50, 55, QStringLiteral("票据单号：") + header.number},
                {750, 55, t.value(1)},
                {50, 90, t.value(0)},
                {750, 90, t.value(2)}};
    f.columns = {{120, QStringLiteral("货品编号"), 10, textOf("goods_id")},
                 {0, QStringLiteral("      货品名称"), 5, textOf("goods_name")},
                 {200, QStringLiteral("    品牌"), 20, textOf("goods_brand")},
                 {130, QStringLiteral("数量||单位"), 1, quantityUnit, true}};
    // A receipt has no price and amount columns; the 220 units they would take go to the free
    // goods name column.
    if (!receipt) {
        static const QHash<int, QString> words{{1, "采购"}, {4, "返商"}, {5, "批发"}, {7, "报损"},
                                               {8, "预售"}, {9, "返库"}, {12, "内耗"}};
        // Chooses the columns printed: goods_share for kinds 4, 5 and 7, otherwise goods_price;
        // je1 for kinds 1 and 12, otherwise je2.
        const bool share = kind == 4 || kind == 5 || kind == 7;
        const bool je1 = kind == 1 || kind == 12;
        f.columns << PrintColumn{110, words.value(kind) + "价格", 5,
                                 numberOf(share ? "goods_share" : "goods_price"), true}
                  << PrintColumn{110, words.value(kind) + "金额", 3, numberOf(je1 ? "je1" : "je2"),
                                 true};
    }
    // A purchase order's lines carry no dates yet.
    const bool dates = kind != 1;
    // The dates count as figures, so a long one is drawn smaller rather than cut.
    f.columns << PrintColumn{150, QStringLiteral("生产日期"), 30,
                             dates ? textOf("goods_date") : nullptr, true}
              << PrintColumn{150, QStringLiteral("有效期至"), 30,
                             dates ? textOf("goods_yxdate") : nullptr, true}
              << PrintColumn{100, QStringLiteral("仓库"), 30, textOf("warehouse")};
    f.lines = lines;
    // Must agree with the amount column chosen above, or the section's amount would not be the sum
    // of the amounts printed over it. Receipts print no amount column but still sum je1.
    const bool byCost = kind == 1 || receipt || kind == 12;
    f.sectionAmount = numberOf(byCost ? "je1" : "je2");
    // The stretch between 250 and 850 is left for the section's amount, which paintForm puts at
    // 550.
    f.footer = {{50, 0, QStringLiteral("货品种数：") + kinds},
                {250, 0, QStringLiteral("货品数量：") + quantity},
                {850, 0, QStringLiteral("总 金 额：") + amount + QStringLiteral("元")},
                {1100, 0, QStringLiteral("仓管员___________")}};
    f.user = user;
    f.today = today;
    return f;
}

namespace {
// The frame of the adjustment and the transfer: edges at 50, 170, 670, 870,
// 1000, 1150 and 1300.
PrintForm smallForm(const QString& heading, const QList<QVariantMap>& lines, const QString& kinds,
                    const QString& quantity, const QString& user, const QDate& today) {
    // Leaves sectionAmount unset, so paintForm prints no section amount; the caller adds the
    // header and the columns.
    PrintForm f;
    f.heading = heading;
    // The right edge is 50 + 1250 = 1300. The fixed columns of both forms add up to 750, which
    // leaves 500 for the goods name, from 170 to 670, unless a code widens its column.
    f.tableWidth = 1250;
    f.lines = lines;
    f.footer = {{50, 0, QStringLiteral("货品种数：") + kinds},
                {250, 0, QStringLiteral("货品数量：") + quantity}};
    f.user = user;
    f.today = today;
    return f;
}
} // namespace

PrintForm adjustForm(const QString& number, const QString& date, const QList<QVariantMap>& lines,
                     const QString& kinds, const QString& quantity, const QString& user,
                     const QDate& today) {
    PrintForm f = smallForm(QStringLiteral("货 品 调 价 单"), lines, kinds, quantity, user, today);
    f.header = {{50, 90, QStringLiteral("票据单号：") + number},
                {750, 90, QStringLiteral("调价日期：") + date}};
    f.columns = {{120, QStringLiteral("货品编号"), 10, textOf("goods_id")},
                 {0, QStringLiteral("      货品名称"), 5, textOf("goods_name")},
                 {200, QStringLiteral("    品牌"), 20, textOf("goods_brand")},
                 {130, QStringLiteral("调价前价格"), 1, numberOf("goods_share"), true},
                 {150, QStringLiteral("调后前价格"), 15, numberOf("goods_sale"), true},
                 {150, QStringLiteral("差价"), 15,
                  [](const QVariantMap& l) {
                      // New price less old: from 10 to 8 gives a difference of -2, so a reduction
                      // prints as negative.
                      return totalText(moneyValue(l.value("goods_sale")) -
                                       moneyValue(l.value("goods_share")));
                  },
                  true}};
    return f;
}

// The destination comes before the source, and both are plain strings: swapped arguments would
// compile and print the transfer in the wrong direction.
PrintForm transferForm(const QString& number, const QString& destination, const QString& source,
                       const QString& date, const QList<QVariantMap>& lines, const QString& kinds,
                       const QString& quantity, const QString& user, const QDate& today) {
    PrintForm f = smallForm(QStringLiteral("库 存 调 拨 单"), lines, kinds, quantity, user, today);
    f.header = {{50, 55, QStringLiteral("票据单号：") + number},
                {750, 55, QStringLiteral("调入仓库：") + destination},
                {50, 90, QStringLiteral("调出仓库：") + source},
                {750, 90, QStringLiteral("入库日期：") + date}};
    f.columns = {{120, QStringLiteral("货品编号"), 10, textOf("goods_id")},
                 {0, QStringLiteral("      货品名称"), 5, textOf("goods_name")},
                 {200, QStringLiteral("    品牌"), 20, textOf("goods_brand")},
                 {130, QStringLiteral("数量||单位"), 1, quantityUnit, true},
                 {150, QStringLiteral("生产日期"), 15, textOf("goods_date"), true},
                 {150, QStringLiteral("有效期至"), 15, textOf("goods_yxdate"), true}};
    return f;
}

} // namespace stockroom
