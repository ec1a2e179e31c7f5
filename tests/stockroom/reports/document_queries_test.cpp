// Tests of the header and line queries: conditions per kind, lines without a header, the
// information pane.
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/document_queries.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Stores small sets of documents in the test database, runs the SQL that the header and line
// queries build for them, and compares the document numbers that come back. The fixtures share
// helpers that write a header with its party, date and approval, so one test body can serve twelve
// document kinds whose columns differ. Headers go in before their conditions are tried, and
// results are sorted so that row order plays no part. The later tests check the information pane's
// text per kind and the signed differences of price adjustments. The two dates here bound the
// period most conditions use, both days included.
const QDate kQueryFrom(2026, 6, 1), kQueryTo(2026, 6, 30);

class Queries : public DocumentsTest {
protected:
    // Passes the conditions by address because a null pointer means no filter at all, which the
    // refresh check uses directly.
    QStringList headerNumbers(int kind, const HeaderConditions& c) {
        return firstColumn(headerQuery(kind, &c));
    }
    // The first column of every row (the document number), sorted.
    QStringList firstColumn(const BoundSql& q) {
        // A DataSet keeps the column order of the query. The rows of select() are maps sorted by
        // column name, so "first column" would mean something else there.
        db::DataSet ds(db(), QStringLiteral("q"));
        ds.reopen(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.value(i, ds.columnNames().first()).toString();
        out.sort();
        return out;
    }
    // A header of the kind with party (or in-warehouse), date and approval.
    void header(int kind, const QString& n, const QString& party, const QString& date,
                const QString& yon = QStringLiteral("是"), const QString& out = {}) {
        addHeader(kind, n, date, out);
        // Both lookups are dereferenced unchecked, so kind must be 1 to 12; queryKind(13) is null.
        const DocumentKind& k = *documentKind(kind);
        const QueryKind& q = *queryKind(kind);
        if (kind == 2 || kind == 6) {
            // The party of a return is its source's.
            const int src = kind == 2 ? 1 : 5;
            // For D1 of kind 2 this makes purchase SD1, gives it the party and points the return
            // at it. The source lies in the table of kind 1 or 5, so it adds no row to the
            // return's own header query.
            const QString sn = "S" + n;
            addHeader(src, sn, date);
            db().update(documentKind(src)->table, {{queryKind(src)->partycol, party}},
                        documentKind(src)->idColumn + " = :n", {{"n", sn}});
            db().update(k.table, {{kind == 2 ? "purchase_id" : "wholesale_id", sn}},
                        k.idColumn + " = :n", {{"n", n}});
        } else if (!q.partycol.isEmpty()) {
            db().update(k.table, {{q.partycol, party}}, k.idColumn + " = :n", {{"n", n}});
        }
        // Kinds without an approval column ignore yon, which is why D4 is listed for them in the
        // tests below.
        if (!q.examcol.isEmpty())
            db().update(k.table, {{q.examcol, yon}}, k.idColumn + " = :n", {{"n", n}});
    }
};

class HeaderKinds : public Queries, public ::testing::WithParamInterface<int> {};

// One conditions object is changed step by step through the test, so each step has to undo its own
// filter before the next. D4 lies on the first day of the period, D2 on the last and D3 one day
// after it.
TEST_P(HeaderKinds, ConditionsOfTheKind) {
    const int kind = GetParam();
    const QueryKind& q = *queryKind(kind);
    const bool transfer = q.party == PartyList::Transfer;
    header(kind, "D1", "甲方", "2026-06-10", "是", "仓乙");
    header(kind, "D2", "乙方", "2026-06-30", "是", "仓甲");
    header(kind, "D3", "甲方", "2026-07-01", "是", "仓乙"); // after the range
    header(kind, "D4", "甲方", "2026-06-01", "否", "仓乙"); // unapproved where it matters
    const bool exam = !q.examcol.isEmpty();
    // The four text conditions start empty, which filters nothing, and approved starts as true.
    HeaderConditions c{{}, {}, {}, {}, true, kQueryFrom, kQueryTo};
    // The date bounds alone, both included (and, for 1 and 7, approved only).
    EXPECT_EQ(headerNumbers(kind, c),
              exam ? QStringList({"D1", "D2"}) : QStringList({"D1", "D2", "D4"}));
    if (exam) {
        c.approved = false;
        EXPECT_EQ(headerNumbers(kind, c), QStringList{"D4"});
        c.approved = true;
    }
    // The number, trimmed.
    c.number = QStringLiteral(" D2 ");
    EXPECT_EQ(headerNumbers(kind, c), QStringList{"D2"});
    // Left in place, the number would go on limiting the party checks to D2.
    c.number.clear();
    // The party list of the kind, or the two transfer warehouses.
    if (transfer) {
        c.inWarehouse = QStringLiteral(" 甲方");
        EXPECT_EQ(headerNumbers(kind, c), (QStringList{"D1", "D4"}));
        // Only D2 leaves from 仓甲, and its receiving side is 乙方. Joined with 甲方 the two conditions
        // match nothing; with the receiving side cleared, D2 appears.
        c.outWarehouse = QStringLiteral("仓甲");
        EXPECT_TRUE(headerNumbers(kind, c).isEmpty());
        c.inWarehouse.clear();
        EXPECT_EQ(headerNumbers(kind, c), QStringList{"D2"});
    } else if (q.party != PartyList::None) {
        c.party = QStringLiteral("甲方 ");
        EXPECT_EQ(headerNumbers(kind, c), exam ? QStringList{"D1"} : QStringList({"D1", "D4"}));
        // Blanks only compare with the empty value.
        c.party = QStringLiteral("  ");
        // A party of blanks is still a condition and finds no document, unlike a party left empty,
        // which filters nothing.
        EXPECT_TRUE(headerNumbers(kind, c).isEmpty());
    } else {
        // No party condition at all, whatever is passed.
        c.party = QStringLiteral("甲方");
        // The three are D1, D2 and D4; D3 still falls to the date bound.
        EXPECT_EQ(headerNumbers(kind, c).size(), 3);
        EXPECT_TRUE(q.partyLabel.isEmpty());
    }
    // 刷新: everything, both approvals.
    const BoundSql all = headerQuery(kind, nullptr);
    // Four rows means that D3, outside the period, and the unapproved D4 are both back.
    EXPECT_EQ(db().select(all.sql, all.params).size(), 4);
}

// Range leaves out its end, so this runs kinds 1 to 12.
INSTANTIATE_TEST_SUITE_P(Kinds, HeaderKinds, ::testing::Range(1, 13));

TEST_F(Queries, EachKindHasItsCaptionAndPartyList) {
    EXPECT_EQ(queryKind(5)->caption, QStringLiteral("Velatra美容院管理系统-【批 发 单】"));
    EXPECT_EQ(queryKind(12)->caption, QStringLiteral("Velatra美容院管理系统-【内 耗 单】"));
    EXPECT_EQ(queryKind(12)->party, PartyList::Departments);
    EXPECT_EQ(queryKind(12)->partyLabel, QStringLiteral("部门"));
    EXPECT_EQ(queryKind(3)->tabTitle, QStringLiteral("零 散 入 库 单 明 细 查 询"));
    EXPECT_EQ(queryKind(13), nullptr);
}

// Three receipt lines under two headers, plus one line whose document number has no header, for
// trying line conditions alone and together with header conditions.
class Lines : public Queries {
protected:
    void SetUp() override {
        Queries::SetUp();
        header(3, "RK1", "甲方", "2026-06-10");
        addLine(3, "RK1", "AB01", "2", "5");
        addLine(3, "RK1", "AC02", "1", "5", QStringLiteral("副仓库"));
        header(3, "RK2", "乙方", "2026-06-12");
        // A receipt of an order: its lines are of kind 3 as well.
        db().exec("UPDATE new_instore SET instore_kind = '采购入库' WHERE instore_id = 'RK2'");
        addLine(3, "RK2", "AB01", "4", "5");
        addLine(3, "RK9", "AB01", "9", "5"); // never saved: no header
        // The codes become XAB01 and XAC02, so a match on the code can be told from one on the
        // goods number. Both names end in 精油, and only AC02's contains 衣草.
        db().exec("UPDATE new_goods SET goods_code = 'X' || goods_id, goods_name = "
                  "CASE goods_id WHEN 'AB01' THEN '玫瑰精油' ELSE '薰衣草精油' END");
    }
    // Either pointer may be null, which drops that group of conditions.
    QStringList lines(const HeaderConditions* h, const LineConditions* l) {
        QStringList out;
        const BoundSql q = lineQuery(3, h, l);
        for (const QVariantMap& r : db().select(q.sql, q.params))
            out << r.value(QStringLiteral("单据编号")).toString() + "/" +
                       r.value(QStringLiteral("货品编号")).toString();
        out.sort();
        return out;
    }
};

TEST_F(Lines, OnlyLinesWithAHeaderAreListed) {
    EXPECT_EQ(lines(nullptr, nullptr), (QStringList{"RK1/AB01", "RK1/AC02", "RK2/AB01"}));
    // A single day as both bounds picks RK2, so lines are dated by their header.
    HeaderConditions h{{}, {}, {}, {}, true, QDate(2026, 6, 12), QDate(2026, 6, 12)};
    EXPECT_EQ(lines(&h, nullptr), QStringList{"RK2/AB01"});
}

struct LineCase {
    const char* name;
    LineConditions c;
    QStringList expected;
};

TEST_F(Lines, LineConditions) {
    const HeaderConditions h{{}, {}, {}, {}, true, kQueryFrom, kQueryTo};
    // The values stand in the order number, code, name, warehouse. "B01" occurs inside XAB01 but
    // does not begin it, so it finds nothing.
    const LineCase cases[] = {
        {"number in lower case", {"ab01", {}, {}, {}}, {"RK1/AB01", "RK2/AB01"}},
        {"code prefix, trimmed", {{}, " XA", {}, {}}, {"RK1/AB01", "RK1/AC02", "RK2/AB01"}},
        {"code prefix not inside", {{}, "B01", {}, {}}, {}},
        {"name contained", {{}, {}, "衣草", {}}, {"RK1/AC02"}},
        {"warehouse", {{}, {}, {}, "副仓库"}, {"RK1/AC02"}},
        {"all together", {"AB01", "XA", "精油", "主仓库"}, {"RK1/AB01", "RK2/AB01"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(&h, &c.c), c.expected);
    }
    // Header and line conditions together: the supplier of RK1 and the goods.
    HeaderConditions h2 = h;
    // 甲方 supplies RK1 alone, which removes the AB01 line of RK2.
    h2.party = QStringLiteral("甲方");
    const LineConditions l{"AB01", {}, {}, {}};
    EXPECT_EQ(lines(&h2, &l), QStringList{"RK1/AB01"});
}

struct PaneCase {
    int kind;
    const char* first; // the first line of the pane
    int lineCount;
    const char* absent; // a label the pane of the kind has not ("" none)
};

TEST_F(Queries, TheInformationPaneOfEachKind) {
    const PaneCase cases[] = {
        {1, "采购单号：D1", 12, ""},           {2, "退货单号：D1", 12, ""},
        {3, "入库单号：D1", 15, ""},           {4, "返商单号：D1", 16, ""},
        {5, "批发单号：D1", 14, ""},           {6, "退货单号：D1", 14, ""},
        {7, "报损单号：D1", 14, ""},           {8, "预售单号：D1", 10, ""},
        {9, "返库单号：D1", 12, ""},           {10, "调拨单号：D1", 11, ""},
        {11, "调价单号：D1", 9, "供 应 商："}, {12, "请领单号：D1", 9, "审 批 人："},
    };
    // The documents pile up in one database, each numbered D1, so the pane must tell them apart by
    // kind.
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.kind);
        header(c.kind, "D1", "甲方", "2026-06-10");
        addLine(c.kind, "D1", "AB01", "2", "5", QStringLiteral("主仓库"), "2026-01-01", "6");
        const QString pane = infoPaneText(db(), c.kind, " D1");
        const QStringList lines = pane.split('\n', Qt::SkipEmptyParts);
        // Stops the test here on a wrong count, since first() on an empty list is not allowed.
        ASSERT_EQ(lines.size(), c.lineCount) << pane.toStdString();
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.first));
        EXPECT_TRUE(pane.endsWith('\n'));
        // Every string contains the empty one, so the check would fail for kinds with no absent
        // label.
        if (*c.absent)
            EXPECT_FALSE(pane.contains(QString::fromUtf8(c.absent)));
        EXPECT_EQ(infoPaneText(db(), c.kind, "NONE"), QString());
    }
    // The figures read the same on both engines.
    EXPECT_TRUE(infoPaneText(db(), 1, "D1").contains(QStringLiteral("货品数量：2\n")));
    // Quantity 2 at price 5. The closing line break pins the end of the figure, so "10.00" would
    // not pass.
    EXPECT_TRUE(infoPaneText(db(), 1, "D1").contains(QStringLiteral("货品金额：10\n")));
    EXPECT_TRUE(infoPaneText(db(), 1, "D1").contains(QStringLiteral("供 应 商：甲方\n")));
}

// A price adjustment's difference is after minus before, per line and per
// document, in the management list, the header query and the line query:
// a raise is positive, a cut negative.
TEST_F(Queries, TheAdjustmentsDifferenceIsAfterMinusBefore) {
    struct AdjustLine {
        const char *doc, *goods, *num, *before, *after;
    };
    // TJ1 goes from 2×10 + 1×5 = 25 to 2×12 + 1×4 = 28, a difference of 3. TJ2 goes from 3×10 = 30
    // to 3×8 = 24, which gives -6.
    const AdjustLine adjusted[] = {{"TJ1", "AB01", "2", "10", "12"},
                                   {"TJ1", "AC02", "1", "5", "4"},
                                   {"TJ2", "AB01", "3", "10", "8"}};
    header(11, "TJ1", {}, "2026-06-10");
    header(11, "TJ2", {}, "2026-06-11");
    for (const AdjustLine& l : adjusted) {
        // The price before goes in as the line's last argument and the price after into
        // goods_sale. The "5" is the same on each line and enters none of the expected figures.
        addLine(11, l.doc, l.goods, l.num, "5", QStringLiteral("主仓库"), "2026-01-01", l.before);
        db().exec("UPDATE new_goods SET goods_sale = :s WHERE voucher_kind = '11' AND "
                  "voucher_id = :d AND goods_id = :g",
                  {{"s", l.after}, {"d", l.doc}, {"g", l.goods}});
    }
    // Formats through Money to two decimals, so the comparison does not depend on the number type
    // a query returns.
    const auto money = [](const QVariant& v) { return Money::fromVariant(v).toString(2); };
    QStringList listed;
    for (const QVariantMap& r : db().select(headlistsql(11)))
        listed << r.value("调价单号").toString().trimmed() + ":" + money(r.value("调价前金额")) +
                      ">" + money(r.value("调价后金额")) + "=" + money(r.value("调价差额"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"TJ1:25.00>28.00=3.00", "TJ2:30.00>24.00=-6.00"}));
    const HeaderConditions h{{}, {}, {}, {}, true, kQueryFrom, kQueryTo};
    QStringList headers;
    const BoundSql hq = headerQuery(11, &h);
    for (const QVariantMap& r : db().select(hq.sql, hq.params))
        headers << r.value("调价单号").toString().trimmed() + "=" + money(r.value("调价差额"));
    headers.sort();
    EXPECT_EQ(headers, (QStringList{"TJ1=3.00", "TJ2=-6.00"}));
    QStringList lines;
    const BoundSql lq = lineQuery(11, &h, nullptr);
    for (const QVariantMap& r : db().select(lq.sql, lq.params))
        lines << r.value("单据编号").toString().trimmed() + "/" +
                     r.value("货品编号").toString().trimmed() + "=" + money(r.value("差额"));
    lines.sort();
    // The lines of TJ1, 4 and -1, add up to the 3 its header shows, so a cut offsets a raise
    // within one document.
    EXPECT_EQ(lines, (QStringList{"TJ1/AB01=4.00", "TJ1/AC02=-1.00", "TJ2/AB01=-6.00"}));
}

} // namespace
