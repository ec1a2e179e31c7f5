// Tests of the approval of purchase orders and damage reports.
#include <atomic>

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/stocktaking/approval.h"
#include "stocktaking_env.h"
#include "support/concurrent.h"

using namespace testing_support;
using namespace stockroom;

namespace {

// Approves purchase orders (kind 1) and damage reports (kind 7) and reads back the flag, the
// dates, the names and the stock. The helpers put in documents marked 否, which is what the
// approval list shows; an approval turns the mark to 是 and the document leaves the list. The later
// tests cut the approval short at several statements and let two connections compete for one
// order, to show that it takes effect whole and once.
class ApprovalTest : public StocktakingTest {
protected:
    void addOrder(const QString& id) {
        db().insert("new_purchase", {{"purchase_id", id},
                                     {"purchase_date", QStringLiteral("2026-01-02")},
                                     {"purchase_yon", QStringLiteral("否")}});
    }
    void addDamage(const QString& id, const QString& date, const QString& goods,
                   const QString& num) {
        // Header, line and rebuilt stock go in as one unit of work, so the stock is not left out
        // of step with the documents if a step fails.
        db::unitOfWork(db(), [&] {
            db().insert(
                "new_damage",
                {{"damage_id", id}, {"damage_date", date}, {"damage_yon", QStringLiteral("否")}});
            db().insert("new_goods", {{"voucher_id", id},
                                      {"voucher_kind", QStringLiteral("7")},
                                      {"goods_id", goods},
                                      {"goods_num", num},
                                      {"goods_price", QStringLiteral("10")},
                                      {"goods_date", QStringLiteral("2026-01-01")},
                                      {"goods_yxdate", QStringLiteral("2028-01-01")},
                                      {"warehouse", QStringLiteral("主仓库")}});
            stock::rebuild(db());
        });
    }
    int listed(int kind) { return db().select(examListSql(kind)).size(); }
};

TEST_F(ApprovalTest, OrderApproved) {
    addOrder("P1");
    addOrder("P2");
    EXPECT_EQ(listed(1), 2);
    // The number is trimmed: " P1 " approves P1. The empty text is the storekeeper's name, which
    // the damage report below does fill in.
    EXPECT_EQ(approveDocument(db(), 1, " P1 ", "经办", "审批", "", "操作员", QDate(2026, 4, 5)),
              Approval::Approved);
    EXPECT_EQ(listed(1), 1);
    EXPECT_EQ(cell("SELECT purchase_yon FROM new_purchase WHERE purchase_id = 'P1'"), "是");
    EXPECT_EQ(cell("SELECT purchase_examdate FROM new_purchase WHERE purchase_id = 'P1'"),
              "2026-04-05");
    EXPECT_EQ(cell("SELECT purchase_examper FROM purchase WHERE purchase_id = 'P1'"), "审批");
    // An order keeps its own date and gets the approval day beside it; a damage report has its
    // date replaced instead.
    EXPECT_EQ(cell("SELECT purchase_date FROM new_purchase WHERE purchase_id = 'P1'"),
              "2026-01-02");
    // Approved already: it just leaves the list.
    EXPECT_EQ(approveDocument(db(), 1, "P1", "经办", "审批", "", "操作员", QDate(2026, 4, 6)),
              Approval::Gone);
    // The second call was given the 6th, and the first approval's day stands.
    EXPECT_EQ(cell("SELECT purchase_examdate FROM new_purchase WHERE purchase_id = 'P1'"),
              "2026-04-05");
}

TEST_F(ApprovalTest, EmptyListsAndUnknownNumber) {
    EXPECT_EQ(listed(1), 0);
    EXPECT_EQ(listed(7), 0);
    // An unknown number gives the same answer as a document approved already, and leaves no row of
    // names behind.
    EXPECT_EQ(approveDocument(db(), 7, "X", "a", "b", "c", "d", QDate(2026, 1, 1)), Approval::Gone);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_person"), "0");
}

TEST_F(ApprovalTest, PersonGroupReused) {
    addOrder("P1");
    addOrder("P2");
    approveDocument(db(), 1, "P1", "经办", "审批", "", "操作员", QDate(2026, 4, 5));
    approveDocument(db(), 1, "P2", "经办", "审批", "", "操作员", QDate(2026, 4, 5));
    // The same set of names is stored once, and both orders point to that row.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_person"), "1");
    EXPECT_EQ(cell("SELECT COUNT(DISTINCT purchase_per) FROM new_purchase"), "1");
}

TEST_F(ApprovalTest, DamageReportAcrossTheBaseDate) {
    addGoods("G1", "10", "20");
    receive("R1", "G1", "9", "主仓库", "2026-01-05");
    // The count of 9 is the base the stock starts from, so movements dated before 2026-02-01 do
    // not change it.
    addStocktaking("B", "2026-02-01", "*", {{"G1", "9", "9"}});
    // Entered before the base: it does not count yet.
    addDamage("D1", "2026-01-20", "G1", "2");
    EXPECT_EQ(stock("G1"), "9");
    EXPECT_EQ(listed(7), 1);
    EXPECT_EQ(approveDocument(db(), 7, "D1", "经办", "审批", "仓管", "操作员", QDate(2026, 2, 3)),
              Approval::Approved);
    // Approved after it: the goods leave the stock on the approval day.
    EXPECT_EQ(cell("SELECT damage_date FROM new_damage WHERE damage_id = 'D1'"), "2026-02-03");
    EXPECT_EQ(cell("SELECT damage_storeper FROM damage WHERE damage_id = 'D1'"), "仓管");
    // The approval moved the report's date from 2026-01-20 to 2026-02-03, past the base, so its 2
    // now count: 9 - 2 = 7.
    EXPECT_EQ(stock("G1"), "7");
    EXPECT_EQ(listed(7), 0);
}

TEST_F(ApprovalTest, FailureWritesNothing) {
    addOrder("P1");
    // Moves the failure on by one statement a round. The approval has to reach all four points, or
    // EXPECT_THROW fails; an approval that needs fewer statements calls for a lower limit here.
    for (int n = 1; n <= 4; ++n) {
        db().failAfterStatements(n);
        EXPECT_THROW(approveDocument(db(), 1, "P1", "a", "b", "", "d", QDate(2026, 1, 1)),
                     db::DbError);
        // Lifted before the checks, because they read through the same connection.
        db().failAfterStatements(0);
        EXPECT_EQ(cell("SELECT purchase_yon FROM new_purchase WHERE purchase_id = 'P1'"), "否");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_person"), "0");
    }
}

TEST_F(ApprovalTest, TwoWorkstationsApproveOneOrder) {
    addOrder("P1");
    std::atomic<int> approved{0}, gone{0};
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        // Names and day carry the connection's index, so the stored values tell which approval
        // won: 审批0 with 2026-04-05 or 审批1 with 2026-04-06.
        const Approval r = approveDocument(conn, 1, "P1", "甲", QString("审批%1").arg(i), "",
                                           QString("操作员%1").arg(i), QDate(2026, 4, 5 + i));
        ++(r == Approval::Approved ? approved : gone);
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(approved.load(), 1);
    EXPECT_EQ(gone.load(), 1);
    // The person row belongs to the approval that went through.
    const QString day = cell("SELECT purchase_examdate FROM new_purchase WHERE purchase_id = 'P1'");
    const QString who = cell("SELECT purchase_examper FROM purchase WHERE purchase_id = 'P1'");
    // Day and name are stored apart; a mix of the two callers' values would mean the losing
    // approval had written something.
    EXPECT_EQ(who, day == "2026-04-05" ? "审批0" : "审批1");
}

} // namespace
