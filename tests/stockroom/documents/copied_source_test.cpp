// Tests of a copied document's source: the word when its number field names another source than
// its lines came from, and the save of a receipt that books only the order its header names.
#include "documents_env.h"
#include "stockroom/documents/copied_source.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

const CopiedSourceNames kReceipt{"入库单", "采购单", "采购单号", "..."};
const CopiedSourceNames kReturn{"退货单", "批发单", "批发单号", "选择批发单", true};

struct WordCase {
    const char* name;
    const CopiedSourceNames* names;
    const char* copied;
    const char* named;
    const char* word; // empty: the field names the source
};
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

class CopiedSourceWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(CopiedSourceWord, NamesBothAndTheWaysOn) {
    const WordCase& c = GetParam();
    EXPECT_EQ(
        copiedSourceProblem(*c.names, QString::fromUtf8(c.copied), QString::fromUtf8(c.named)),
        QString::fromUtf8(c.word));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopiedSourceWord,
    ::testing::Values(
        WordCase{"Same", &kReceipt, "CG20262", "CG20262", ""},
        WordCase{"SameWithBlanks", &kReceipt, "CG20262", " CG20262 ", ""},
        WordCase{"AnotherOrder", &kReceipt, "CG20262", "CG20261",
                 "入库单中的明细是采购单【CG20262】的，采购单号却是【CG20261】，不能保存！"
                 "请按“...”取采购单【CG20261】的明细，或把采购单号改回【CG20262】。"},
        WordCase{"NoneCopied", &kReceipt, "", "CG20261",
                 "入库单中的明细不是采购单【CG20261】的，不能保存！请按“...”取采购单【CG20261】"
                 "的明细。"},
        WordCase{"AnotherWholesale", &kReturn, "PF1", "PF2",
                 "退货单中的明细是批发单【PF1】的，批发单号却是【PF2】，不能保存！请按“选择批发单”"
                 "取批发单【PF2】的明细，或把批发单号改回【PF1】再按“选择批发单”。"},
        WordCase{"FieldEmptied", &kReturn, "PF1", "",
                 "退货单中的明细是批发单【PF1】的，批发单号却是空的，不能保存！请把批发单号改回【"
                 "PF1】再按“选择批发单”。"},
        // A number typed with what a placeholder looks like is named as typed.
        WordCase{"PercentInTheNumber", &kReceipt, "CG1", "%1%2",
                 "入库单中的明细是采购单【CG1】的，采购单号却是【%1%2】，不能保存！请按“...”取采购"
                 "单【%1%2】的明细，或把采购单号改回【CG1】。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two open orders: CG1 of 供应商甲 for 6 of G1 and CG2 of 供应商乙 for 4 of G2; the receipt
// RK1 holds CG1's line, copied from it.
class ReceiptOfTheNamedOrder : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        if (HasFatalFailure())
            return;
        addGoods("G1", "爽肤水", "100", "150");
        addGoods("G2", "面霜", "80", "120");
        for (const auto& [order, supplier, goods, n] :
             {std::tuple{"CG1", "供应商甲", "G1", "6"}, std::tuple{"CG2", "供应商乙", "G2", "4"}}) {
            db().insert("new_purchase", {{"purchase_id", order},
                                         {"purchase_gustomer", QString::fromUtf8(supplier)},
                                         {"purchase_yon", QStringLiteral("是")}});
            addLine(1, order, goods, n, "100");
        }
        addLine(3, "RK1", "G1", "6", "100", QStringLiteral("主仓库"), "2026-01-01");
    }
    // Receipt RK1 with 采购单号 as typed, its lines copied from `copied`.
    static DocumentHeader receipt(const QString& typed, const QString& copied) {
        DocumentHeader h{13, "RK1", {}, "操作员甲"};
        h.values = {{"purchase_id", typed},
                    {"instore_gustomer", QStringLiteral("供应商甲")},
                    {"instore_date", QDate(2026, 6, 15)},
                    {"instore_way", QStringLiteral("现金")},
                    {"instore_invoice", "FP1"},
                    {"instore_smoney", "600"}};
        h.linesFrom = copied;
        return h;
    }
    QString receivedOrders() {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT instore_id, purchase_id FROM new_instore"))
            out << r.value("instore_id").toString() + ":" + r.value("purchase_id").toString();
        return out.join(',');
    }
};

// 采购单号 typed over after the copy, "..." not pressed: the save writes nothing, both orders
// stay open and no stock comes in; typed back, the receipt is CG1's.
TEST_F(ReceiptOfTheNamedOrder, IsRefusedWhileTheFieldNamesAnotherOrder) {
    struct Case {
        const char* typed;
        const char* copied;
        const char* word;
    };
    const Case refused[] = {
        {"CG2", "CG1",
         "入库单中的明细是采购单【CG1】的，采购单号却是【CG2】，不能保存！请按“...”取采购单【CG2】"
         "的明细，或把采购单号改回【CG1】。"},
        {"CG1", "",
         "入库单中的明细不是采购单【CG1】的，不能保存！请按“...”取采购单【CG1】的明细。"},
        // An emptied field is a field left empty.
        {"", "CG1", "对不起，【采购单号】不能为空！"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        const DocumentHeader h = receipt(QString::fromUtf8(c.typed), QString::fromUtf8(c.copied));
        EXPECT_EQ(validateHeader(h), QString::fromUtf8(c.word));
        const SaveOutcome out = saveDocument(db(), h);
        EXPECT_FALSE(out.saved);
        EXPECT_EQ(out.error, QString::fromUtf8(c.word));
        EXPECT_EQ(receivedOrders(), "");
        EXPECT_TRUE(isOpenOrder(db(), "CG1"));
        EXPECT_TRUE(isOpenOrder(db(), "CG2"));
        EXPECT_EQ(stock("G1"), 0);
    }
    const SaveOutcome out = saveDocument(db(), receipt(" CG1 ", "CG1"));
    ASSERT_TRUE(out.saved) << out.error.toStdString();
    EXPECT_EQ(receivedOrders(), "RK1:CG1");
    EXPECT_FALSE(isOpenOrder(db(), "CG1"));
    EXPECT_TRUE(isOpenOrder(db(), "CG2"));
    EXPECT_EQ(stock("G1"), 6);
}

} // namespace
