// Tests of the return composites' queries: headers by conditions, the three line lists.
#include "common/db/dataset.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/return_composites.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Two chains share this data: purchase CG1 with its return TH1 and the re-issue CG1新, and
// wholesale PF1 with its return PT1 and no re-issue.
class Composites : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        addHeader(1, "CG1", "2026-06-01");
        // This update has no WHERE, so its place matters: it runs before CG1新 is added, which
        // therefore does not get the supplier from it.
        db().exec("UPDATE new_purchase SET purchase_gustomer = '供应商甲'");
        addLine(1, "CG1", "A1", "5", "2");
        addLine(1, "CG1", "A2", "4", "3");
        addHeader(2, "TH1", "2026-06-05");
        db().exec("UPDATE new_reject SET purchase_id = 'CG1' WHERE reject_id = 'TH1'");
        addLine(2, "TH1", "A1", "2", "2");
        // Nothing set here links this purchase to CG1 except its number, which is CG1 with 新
        // appended.
        addHeader(1, "CG1新", "2026-06-05");
        addLine(1, "CG1新", "A1", "3", "2");
        addLine(1, "CG1新", "A2", "4", "3");

        addHeader(5, "PF1", "2026-06-01");
        db().exec("UPDATE new_wholesale SET wholesale_gustomer = '客户甲'");
        addLine(5, "PF1", "A1", "1", "2");
        addHeader(6, "PT1", "2026-06-20");
        db().exec("UPDATE new_preject SET wholesale_id = 'PF1' WHERE preject_id = 'PT1'");
        addLine(6, "PT1", "A1", "1", "2");
    }
    // Runs the query and returns one column as text in result order, so comparisons with a list
    // check the order too; no rows give an empty list.
    QStringList rows(const BoundSql& q, const QString& column) {
        db::DataSet ds(db(), QStringLiteral("q"));
        ds.reopen(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.value(i, column).toString();
        return out;
    }
};

TEST_F(Composites, TheThreeListsOfAPurchaseReturn) {
    const Composite& c = purchaseComposite();
    EXPECT_EQ(rows(compositeHeaders(c, nullptr), QStringLiteral("采购单号")), QStringList{"CG1"});
    // The padded number must still find TH1, whose single line gives a single warehouse.
    EXPECT_EQ(rows(compositeReturnLines(c, " TH1 "), QStringLiteral("预入仓库")),
              QStringList{"主仓库"});
    EXPECT_EQ(rows(compositeSourceLines(c, "CG1"), QStringLiteral("货品编号")),
              (QStringList{"A1", "A2"}));
    EXPECT_EQ(rows(compositeReissueLines(c, "CG1"), QStringLiteral("数量")).size(), 2);
    // Everything returned: no re-issue, an empty fourth list.
    EXPECT_TRUE(rows(compositeReissueLines(c, "CG9"), QStringLiteral("数量")).isEmpty());
}

struct HeaderCase {
    const char* name;
    bool wholesale;
    // Filled in the order number, customer or supplier, first day, last day; an empty text leaves
    // that condition out.
    CompositeConditions c;
    QStringList expected;
};

TEST_F(Composites, HeaderConditions) {
    const QDate june1(2026, 6, 1), june30(2026, 6, 30);
    // The dates are matched against the return, not its source: June 1 to 4 contains CG1's own day
    // but expects nothing, because TH1 is dated June 5, while June 5 to June 5 finds it.
    const HeaderCase cases[] = {
        {"the month", false, {{}, {}, june1, june30}, {"TH1"}},
        {"a range without returns", false, {{}, {}, june1, QDate(2026, 6, 4)}, {}},
        {"both bounds included", false, {{}, {}, QDate(2026, 6, 5), QDate(2026, 6, 5)}, {"TH1"}},
        {"number, trimmed", false, {" TH1 ", {}, june1, june30}, {"TH1"}},
        {"another number", false, {"TH2", {}, june1, june30}, {}},
        {"supplier", false, {{}, "供应商甲", june1, june30}, {"TH1"}},
        {"wholesale customer", true, {{}, " 客户甲 ", june1, june30}, {"PT1"}},
        {"another customer", true, {{}, "客户乙", june1, june30}, {}},
    };
    for (const HeaderCase& h : cases) {
        SCOPED_TRACE(h.name);
        const Composite& c = h.wholesale ? wholesaleComposite() : purchaseComposite();
        EXPECT_EQ(rows(compositeHeaders(c, &h.c), QStringLiteral("退货单号")), h.expected);
    }
    // The wholesale window filters on the wholesale's customer, not the return's.
    db().exec("UPDATE new_wholesale SET wholesale_gustomer = '客户乙'");
    // PT1 is still dated in June and was found under this name in the cases above, so only the
    // changed wholesale can empty the list.
    const CompositeConditions old{{}, "客户甲", june1, june30};
    EXPECT_TRUE(
        rows(compositeHeaders(wholesaleComposite(), &old), QStringLiteral("退货单号")).isEmpty());
}

} // namespace
