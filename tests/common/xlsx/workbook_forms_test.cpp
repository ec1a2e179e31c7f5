// Tests of the workbook reader: every form a spreadsheet program stores a cell in is read as its
// text.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/xlsx/workbook.h"
#include "support/core/workbook_parts.h"

namespace {

using testing_support::WorkbookParts;

// The styles of the date cases: xf 0 General, 1 the built-in m/d/yyyy (14), 2 and 3 formats of
// their own, 4 the built-in Chinese year-month-day (31), 5 a time of day (20), 6 text (49).
const char* const kDateStyles =
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd;@"/>)"
    R"(<numFmt numFmtId="165" formatCode="[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot; hh:mm:ss"/></numFmts>)"
    R"(<cellXfs count="7"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="164" applyNumberFormat="1"/><xf numFmtId="165" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="31" applyNumberFormat="1"/><xf numFmtId="20" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="49" applyNumberFormat="1"/></cellXfs>)";

struct CellForm {
    const char* name;
    const char* sheetData;
    const char* sharedStrings;
    const char* styles;
    const char* workbookPr;
    QList<QPair<QString, QString>> expected; // cell reference → text
};

void PrintTo(const CellForm& c, std::ostream* os) {
    *os << c.name;
}

class CellForms : public ::testing::TestWithParam<CellForm> {};

TEST_P(CellForms, ReadAsTheCellsText) {
    const CellForm& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    WorkbookParts parts;
    parts.sheetData = QString::fromUtf8(c.sheetData);
    parts.sharedStrings = QString::fromUtf8(c.sharedStrings);
    parts.styles = QString::fromUtf8(c.styles);
    parts.workbookPr = QString::fromUtf8(c.workbookPr);
    ASSERT_TRUE(parts.write(path));
    QString error;
    const auto rows = xlsx::readSheet(path, QStringLiteral("当天数据"), &error);
    ASSERT_TRUE(rows) << error.toStdString();
    for (const auto& [ref, text] : c.expected) {
        const int col = ref[0].unicode() - 'A';
        const int row = ref.mid(1).toInt() - 1;
        EXPECT_EQ(rows->value(row).value(col), text) << ref.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CellForms,
    ::testing::Values(
        CellForm{"SharedString",
                 R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>0</v></c></row>)",
                 R"(<si><t>80000004</t></si><si><t xml:space="preserve"> 卡剩余金额 </t></si>)",
                 "",
                 "",
                 {{"A1", " 卡剩余金额 "}, {"B1", "80000004"}}},
        // The runs of a rich text are one text; a phonetic guide above it is not part of it.
        CellForm{"SharedStringInRichTextRuns",
                 R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                 R"(<si><r><rPr><b/><sz val="10"/></rPr><t>2096</t></r>)"
                 R"(<r><rPr><i/></rPr><t xml:space="preserve">0 元</t></r>)"
                 R"(<rPh sb="0" eb="2"><t>ニセン</t></rPh><phoneticPr fontId="1"/></si>)",
                 "",
                 "",
                 {{"A1", "20960 元"}}},
        CellForm{"InlineString",
                 R"(<row r="1"><c r="A1" t="inlineStr"><is><t>20960.00</t></is></c>)"
                 R"(<c r="B1" t="inlineStr"><is><t>A&amp;B &lt;金卡&gt; &#20313;</t></is></c>)"
                 R"(<c r="C1" t="inlineStr"><is><r><t>8000</t></r><r><rPr><b/></rPr>)"
                 R"(<t>0004</t></r></is></c></row>)",
                 "",
                 "",
                 "",
                 {{"A1", "20960.00"}, {"B1", "A&B <金卡> 余"}, {"C1", "80000004"}}},
        // A number as the writer stored it, without the digits of its binary form: what a
        // spreadsheet shows, to its fifteen digits, and every digit a writer kept of a whole
        // number (a card number) or of an amount.
        CellForm{
            "Numbers",
            R"(<row r="1"><c r="A1"><v>20960</v></c><c r="B1" t="n"><v>20960.5</v></c>)"
            R"(<c r="C1"><v>0.10000000000000001</v></c><c r="D1"><v>1E+15</v></c>)"
            R"(<c r="E1"><v>6222021234567890123</v></c><c r="F1"><v>20960.000000</v></c>)"
            R"(<c r="G1"><v>-148.5</v></c><c r="H1"><v>2.2000000000000002</v></c>)"
            R"(<c r="I1"><v>1.23456789012345E+16</v></c><c r="J1"><v>7.0000000000000007E-2</v></c>)"
            R"(<c r="K1"><v>12345678901234.5678</v></c><c r="L1"><v>0</v></c>)"
            R"(<c r="M1"><v>80000004</v></c></row>)",
            "",
            "",
            "",
            {{"A1", "20960"},
             {"B1", "20960.5"},
             {"C1", "0.1"},
             {"D1", "1000000000000000"},
             {"E1", "6222021234567890123"},
             {"F1", "20960"},
             {"G1", "-148.5"},
             {"H1", "2.2"},
             {"I1", "12345678901234500"},
             {"J1", "0.07"},
             {"K1", "12345678901234.5678"},
             {"L1", "0"},
             {"M1", "80000004"}}},
        // The export formats every column as text; a number typed over it stays a number.
        CellForm{
            "NumberInATextColumn",
            R"(<row r="1"><c r="A1" s="6"><v>20960</v></c><c r="B1" s="6"><v>20960.5</v></c></row>)",
            "",
            kDateStyles,
            "",
            {{"A1", "20960"}, {"B1", "20960.5"}}},
        CellForm{"Booleans",
                 R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c></row>)",
                 "",
                 "",
                 "",
                 {{"A1", "TRUE"}, {"B1", "FALSE"}}},
        CellForm{
            "FormulasWithTheirKeptValues",
            R"(<row r="1"><c r="A1"><f>B2*2</f><v>41920</v></c>)"
            R"(<c r="B1" t="str"><f>"卡"&amp;"1"</f><v>卡1</v></c>)"
            R"(<c r="C1" t="b"><f>1=1</f><v>1</v></c><c r="D1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"
            R"(<c r="E1"><f t="shared" ref="E1:E2" si="0">A1+1</f><v>41921</v></c>)"
            R"(<c r="F1"><f>A1</f></c></row>)"
            R"(<row r="2"><c r="E2"><f t="shared" si="0"/><v>5</v></c></row>)",
            "",
            "",
            "",
            {{"A1", "41920"},
             {"B1", "卡1"},
             {"C1", "TRUE"},
             {"D1", "#DIV/0!"},
             {"E1", "41921"},
             {"E2", "5"},
             {"F1", ""}}},
        // A date typed into a cell is a number in a date format, or an ISO date (t="d"): read
        // as the export writes dates, yyyy-mm-dd, with the time when the format shows one.
        CellForm{
            "Dates",
            R"(<row r="1"><c r="A1" s="1"><v>46357</v></c><c r="B1" s="2"><v>46357</v></c>)"
            R"(<c r="C1" s="3"><v>46357.5</v></c><c r="D1" t="d"><v>2026-12-01T00:00:00</v></c>)"
            R"(<c r="E1" t="d"><v>2026-12-01T08:30:05</v></c><c r="F1"><v>46357</v></c>)"
            R"(<c r="G1" s="4"><v>46357.75</v></c><c r="H1" s="5"><v>0.3541666666666667</v></c>)"
            R"(<c r="I1" s="1"><f>TODAY()</f><v>46357</v></c></row>)",
            "",
            kDateStyles,
            "",
            {{"A1", "2026-12-01"},
             {"B1", "2026-12-01"},
             {"C1", "2026-12-01 12:00:00"},
             {"D1", "2026-12-01"},
             {"E1", "2026-12-01 08:30:05"},
             {"F1", "46357"},
             {"G1", "2026-12-01"},
             {"H1", "08:30:00"},
             {"I1", "2026-12-01"}}},
        CellForm{"DatesCountedFrom1904",
                 R"(<row r="1"><c r="A1" s="1"><v>44895</v></c></row>)",
                 "",
                 kDateStyles,
                 R"(<workbookPr date1904="1"/>)",
                 {{"A1", "2026-12-01"}}},
        // Rows and cells without their references follow the one before.
        CellForm{
            "PositionsLeftOut",
            R"(<row><c t="inlineStr"><is><t>a</t></is></c><c t="inlineStr"><is><t>b</t></is></c>)"
            R"(</row><row r="3"><c r="C3" t="inlineStr"><is><t>c</t></is></c><c><v>4</v></c></row>)"
            R"(<row><c r="B4" t="inlineStr"><is><t>d</t></is></c></row>)",
            "",
            "",
            "",
            {{"A1", "a"}, {"B1", "b"}, {"A2", ""}, {"C3", "c"}, {"D3", "4"}, {"B4", "d"}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(WorkbookReader, ASheetOfAnotherNameOrNoWorkbookIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    WorkbookParts parts;
    parts.sheetName = QStringLiteral("Sheet1");
    parts.sheetData = QStringLiteral(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    ASSERT_TRUE(parts.write(path));
    QString error;
    EXPECT_FALSE(xlsx::readSheet(path, QStringLiteral("当天数据"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(xlsx::readSheet(path, QStringLiteral("Sheet1"), &error));
    // A reference outside any sheet, or a sheet that is not XML.
    parts.sheetData = QStringLiteral(R"(<row r="1"><c r="A0"><v>1</v></c></row>)");
    ASSERT_TRUE(parts.write(path));
    error.clear();
    EXPECT_FALSE(xlsx::readSheet(path, QStringLiteral("Sheet1"), &error));
    EXPECT_FALSE(error.isEmpty());
    parts.sheetData = QStringLiteral(R"(<row r="1"><c r="A1"><v>1</v></row>)");
    ASSERT_TRUE(parts.write(path));
    error.clear();
    EXPECT_FALSE(xlsx::readSheet(path, QStringLiteral("Sheet1"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
