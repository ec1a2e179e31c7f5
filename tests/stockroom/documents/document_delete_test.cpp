// Tests of deleting documents: referenced documents refused, a return with its re-issue, a failure
// leaving everything.
#include "common/db/unit_of_work.h"
#include "db/setup.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

class DocumentDelete : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // The goods come first, since every document line below refers to A001.
        addGoods("A001", "洗发水", "10", "20");
        // An order, received by a receipt; an order returned, with its re-issue;
        // a wholesale returned, with its re-issue; a plain damage report.
        addHeader(1, "CG0001", "2026-06-01");
        addLine(1, "CG0001", "A001", "5", "10");
        addHeader(3, "RK0001", "2026-06-02");
        // The receipt's purchase_id is what makes CG0001 a received order; the return and the
        // wholesale return below are tied to their sources by a column in the same way.
        db().exec("UPDATE new_instore SET purchase_id = 'CG0001' WHERE instore_id = 'RK0001'");
        addLine(3, "RK0001", "A001", "5", "10");
        addHeader(1, "CG0002", "2026-06-01");
        addLine(1, "CG0002", "A001", "5", "10");
        addHeader(2, "TH0001", "2026-06-03");
        db().exec("UPDATE new_reject SET purchase_id = 'CG0002' WHERE reject_id = 'TH0001'");
        addLine(2, "TH0001", "A001", "2", "10");
        // No column ties a re-issue to its return here: its number is the source's number with 新
        // added. Its quantity is what remains, 5 ordered less 2 returned, which gives 3.
        addHeader(1, "CG0002新", "2026-06-03");
        addLine(1, "CG0002新", "A001", "3", "10");
        addHeader(5, "PF0001", "2026-06-01");
        addLine(5, "PF0001", "A001", "4", "10");
        addHeader(6, "PT0001", "2026-06-04");
        db().exec("UPDATE new_preject SET wholesale_id = 'PF0001' WHERE preject_id = 'PT0001'");
        addLine(6, "PT0001", "A001", "1", "10");
        addHeader(5, "PF0001新", "2026-06-04");
        addLine(5, "PF0001新", "A001", "3", "10");
        addHeader(7, "BS0001", "2026-06-05");
        addLine(7, "BS0001", "A001", "1", "10");
        // The lines were put in without booking stock, so the balances are rebuilt once all of
        // them are there, before a test deletes anything.
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }

    bool has(int kind, const QString& n) { return documentExists(db(), kind, n); }
    // Counts lines without looking at the header, so lines left behind by a deleted document still
    // show.
    int lines(int kind, const QString& n) {
        return db()
            .scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = :k AND voucher_id = :n",
                    {{"k", QString::number(kind)}, {"n", n}})
            .toInt();
    }
    // Sums the header tables of the kinds that SetUp adds; its documents account for nine: three
    // orders, one receipt, one return, two wholesales, one wholesale return and one damage report.
    int headers() {
        int n = 0;
        for (const char* t : {"new_purchase", "new_instore", "new_reject", "new_wholesale",
                              "new_preject", "new_damage"})
            n += db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt();
        return n;
    }
};

struct Refusal {
    const char* name;
    int kind;
    const char* number;
};

TEST_F(DocumentDelete, DocumentsOthersRelyOnAreRefusedAndNothingIsDeleted) {
    // The received order, the returned order, the returned wholesale, each
    // re-issue on its own.
    const Refusal cases[] = {{"received order", 1, "CG0001"},
                             {"returned order", 1, "CG0002"},
                             {"returned wholesale", 5, "PF0001"},
                             {"order re-issue alone", 1, "CG0002新"},
                             {"wholesale re-issue alone", 5, "PF0001新"}};
    const int before = headers();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The result is the text 0 for a refusal and 1 for a deletion; the reason comes back
        // through the optional pointer.
        EXPECT_EQ(deletedoc(db(), c.kind, c.number, &error), QStringLiteral("0"));
        EXPECT_EQ(error, kReferencedMessage);
        EXPECT_TRUE(has(c.kind, c.number));
        EXPECT_GT(lines(c.kind, c.number), 0);
    }
    // The total also catches a refusal that removed some other document, which the checks by
    // number would miss.
    EXPECT_EQ(headers(), before);
}

TEST_F(DocumentDelete, APlainDocumentGoesWithItsLines) {
    // The blanks around the number are deliberate input: the document must be found and deleted
    // all the same.
    EXPECT_EQ(deletedoc(db(), 7, " BS0001 "), QStringLiteral("1"));
    EXPECT_FALSE(has(7, "BS0001"));
    EXPECT_EQ(lines(7, "BS0001"), 0);
}

TEST_F(DocumentDelete, DeletingAReceiptReopensItsOrder) {
    EXPECT_TRUE(documentReferenced(db(), 1, "CG0001"));
    // Removing the receipt removes the only reference to CG0001, so the order that is refused in
    // the test above can be deleted two steps later.
    EXPECT_EQ(deletedoc(db(), 3, "RK0001"), QStringLiteral("1"));
    EXPECT_FALSE(documentReferenced(db(), 1, "CG0001"));
    EXPECT_EQ(orderReceipt(db(), "CG0001"), QString());
    EXPECT_EQ(deletedoc(db(), 1, "CG0001"), QStringLiteral("1"));
    EXPECT_EQ(lines(1, "CG0001"), 0);
}

TEST_F(DocumentDelete, AReturnGoesWithItsReissue) {
    // One call has to remove both documents, though the re-issue is refused when its deletion is
    // asked for on its own.
    EXPECT_EQ(deletedoc(db(), 2, "TH0001"), QStringLiteral("1"));
    EXPECT_FALSE(has(2, "TH0001"));
    EXPECT_FALSE(has(1, "CG0002新"));
    EXPECT_EQ(lines(2, "TH0001"), 0);
    EXPECT_EQ(lines(1, "CG0002新"), 0);
    // The source order stays and may now go.
    EXPECT_TRUE(has(1, "CG0002"));
    // With TH0001 gone nothing names CG0002 any more, so the deletion refused earlier now
    // succeeds.
    EXPECT_EQ(deletedoc(db(), 1, "CG0002"), QStringLiteral("1"));

    // The same rule for the wholesale side, where the source PF0001 must survive its return and
    // re-issue.
    EXPECT_EQ(deletedoc(db(), 6, "PT0001"), QStringLiteral("1"));
    EXPECT_FALSE(has(5, "PF0001新"));
    EXPECT_TRUE(has(5, "PF0001"));
}

TEST_F(DocumentDelete, AReturnWhoseReissueIsCarriedOnIsRefused) {
    // Each re-issue gets a document that builds on it: a receipt for the re-issued order, a
    // further return for the re-issued wholesale.
    addHeader(3, "RK0002", "2026-06-06");
    db().exec("UPDATE new_instore SET purchase_id = 'CG0002新' WHERE instore_id = 'RK0002'");
    addHeader(6, "PT0002", "2026-06-06");
    db().exec("UPDATE new_preject SET wholesale_id = 'PF0001新' WHERE preject_id = 'PT0002'");
    for (const auto& [kind, number] : {std::pair{2, "TH0001"}, std::pair{6, "PT0001"}}) {
        QString error;
        EXPECT_EQ(deletedoc(db(), kind, number, &error), QStringLiteral("0"));
        EXPECT_EQ(error, kReferencedMessage);
    }
    // The refusal must cover the pair: neither the return nor its re-issue may go alone.
    EXPECT_TRUE(has(2, "TH0001"));
    EXPECT_TRUE(has(1, "CG0002新"));
    EXPECT_TRUE(has(6, "PT0001"));
    EXPECT_TRUE(has(5, "PF0001新"));
}

TEST_F(DocumentDelete, AReturnWithoutReissueIsDeletedAlone) {
    // Everything returned: no "新" document.
    db().exec("DELETE FROM new_purchase WHERE purchase_id = 'CG0002新'");
    // Kind 0 is the answer for no re-issue. The search goes by the header, since the re-issue's
    // line is still in new_goods at this point.
    EXPECT_EQ(returnReissue(db(), 2, "TH0001").kind, 0);
    EXPECT_EQ(deletedoc(db(), 2, "TH0001"), QStringLiteral("1"));
    // The lines of the deleted re-issue header were left by hand above.
    EXPECT_EQ(lines(1, "CG0002新"), 1);
}

TEST_F(DocumentDelete, AFailureLeavesTheReturnAndItsReissueWhole) {
    const int before = headers();
    // Fail each statement of the delete in turn: nothing is ever left half done.
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        // Each round lets the delete get one step further before it fails, so every point between
        // its statements is tried.
        db().failAfterStatements(n);
        QString error;
        const QString r = deletedoc(db(), 2, "TH0001", &error);
        // Turned off before the checks, because headers() and lines() run statements of their own
        // and would otherwise meet the failure.
        db().failAfterStatements(0);
        if (r == QStringLiteral("1"))
            break; // the delete needs fewer statements
        // A failed delete must give a reason and leave the nine headers and both documents' lines
        // as they were, so the next round starts from the same state.
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(headers(), before);
        EXPECT_EQ(lines(2, "TH0001"), 1);
        EXPECT_EQ(lines(1, "CG0002新"), 1);
    }
    // Also guards the limit of 40: if every round had failed, the loop would end with TH0001 still
    // there and this would fail.
    EXPECT_FALSE(has(2, "TH0001"));
}

// A pre-sale of A001 saved as its entry saves it, with the salon's records.
void savePresale(db::Db& db, const QString& number, const QString& num) {
    // The line is saved before the header, so that it is already stored under the number when
    // saveDocument runs.
    Tgoods g;
    g.voucher_id = number;
    g.voucher_kind = QStringLiteral("8");
    g.goods_id = "A001";
    g.goods_num = num;
    g.goods_price = "10";
    g.goods_date = QDate(2026, 1, 1);
    g.goods_yxdate = QDate(2028, 1, 1);
    g.warehouse = QStringLiteral("主仓库");
    ASSERT_EQ(g.save(db), "1");
    DocumentHeader h{8, number, {}, QStringLiteral("操作员")};
    // Values are filled in by the kind of each field rather than by column name; fields of other
    // kinds are left out of the header.
    for (const HeaderField& f : documentKind(8)->fields)
        if (f.value == Value::Date)
            h.values.insert(f.column, "2026-06-06");
        else if (f.value == Value::Text || f.value == Value::AsTyped || f.value == Value::Handler ||
                 f.value == Value::Approver || f.value == Value::Storekeeper)
            h.values.insert(f.column, QStringLiteral("美容部"));
    const SaveOutcome out = saveDocument(db, h);
    ASSERT_TRUE(out.saved) << out.error.toStdString();
}

// Saved now, or saved before the records noted their pre-sale and then
// upgraded: the upgrade ties the records to their pre-sales from what they
// hold.
class PresaleDelete : public DocumentDelete, public ::testing::WithParamInterface<bool> {};

TEST_P(PresaleDelete, APresaleTakesBackItsRecordsUnlessABillUsedOne) {
    savePresale(db(), "YS0001", "2");
    // Must be read before the second pre-sale is saved, while the first one's record is the one
    // marked 是.
    const QString first =
        db().scalar("SELECT ysid FROM tbl_goodsys WHERE ynvolid = '是'").toString();
    savePresale(db(), "YS0002", "1");
    // Saving YS0002 has switched the first record to 否, which is the state its deletion must undo.
    ASSERT_EQ(
        db().scalar("SELECT ynvolid FROM tbl_goodsys WHERE ysid = :y", {{"y", first}}).toString(),
        QStringLiteral("否"));
    if (GetParam()) {
        // Clears both links to imitate records saved without them; applySchema then has to restore
        // them, or the deletions below could not tell which record belongs to which pre-sale.
        db().exec("UPDATE tbl_goodsys SET prepare_id = NULL, closed_ysid = NULL");
        salondb::applySchema(db());
    }
    // The later one goes: the salon uses the first one's goods again.
    EXPECT_TRUE(deleteDocument(db(), 8, "YS0002"));
    EXPECT_FALSE(has(8, "YS0002"));
    // Of the two records only the first is left, and it is marked 是 again.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_goodsys").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT ysid FROM tbl_goodsys WHERE ynvolid = '是'").toString(), first);
    // Once a bill has taken goods of its record, the pre-sale stays.
    db().insert("tbl_usegoods", {{"lsid", "LS1"}, {"ysid", first}, {"goodsid", "A001"}});
    EXPECT_FALSE(deleteDocument(db(), 8, "YS0001"));
    EXPECT_TRUE(has(8, "YS0001"));
    EXPECT_EQ(lines(8, "YS0001"), 1);
    // The refused deletion must leave the record in use as well as the document and its line.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_goodsys WHERE ynvolid = '是'").toInt(), 1);
    QString error;
    // The same refusal through deletedoc, which adds the message that deleteDocument's plain
    // result does not carry.
    EXPECT_EQ(deletedoc(db(), 8, "YS0001", &error), QStringLiteral("0"));
    EXPECT_EQ(error, QStringLiteral("此单据已被其他单据引用，不能删除！"));
}

INSTANTIATE_TEST_SUITE_P(SavedNowOrBeforeTheUpgrade, PresaleDelete, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? std::string("Upgraded") : std::string("Now");
                         });

TEST_F(DocumentDelete, AMissingDocumentIsReported) {
    QString error;
    EXPECT_EQ(deletedoc(db(), 7, "BS9999", &error), QStringLiteral("0"));
    // A number that doesn't exist needs a message of its own, not the one for a referenced
    // document.
    EXPECT_NE(error, kReferencedMessage);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
