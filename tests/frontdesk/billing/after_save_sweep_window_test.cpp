// The billing window right after a save that stood, on the server: the connection is cut after
// each COMMIT of a line, a bill or a card sale, before the window's next statement, and the server
// refuses new connections until the press is over. The window says the save stood and what could
// not follow, never that nothing was saved; it never writes under a saved number again, and once
// the server answers the next line and the next bill go on as usual.
#include <QLineEdit>

#include "billing_window_fixture.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"

using namespace billing_fixture;

namespace {

class BillingAfterSave : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite runs in the till: its connection is never cut after a COMMIT";
        receiptShop();
        addService(db(), "S2", QStringLiteral("面部补水护理"), "bsbs");
        addPrice(db(), QStringLiteral("无"), "S2", "370", "6", "");
        db().exec("UPDATE tbl_cardgrant SET surmoney = 100000 WHERE cardid = 'C001'");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        relay = std::make_unique<testing_support::Relayed>(dm->ADOCon(), programDir());
        messages_.clear();
    }
    void TearDown() override {
        relay.reset();
        BillingWindowTest::TearDown();
    }
    QStringList bills() {
        QStringList out;
        for (const QVariantMap& b : db().select("SELECT saleid FROM tbl_salevou"))
            out << b.value("saleid").toString().trimmed();
        return out;
    }
    int allBillRows() {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevou") +
               count(db(), "SELECT COUNT(*) FROM tbl_salevoumx");
    }
    int billRows(const QString& saleid) {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE saleid = :s", {{"s", saleid}}) +
               count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE saleid = :s", {{"s", saleid}});
    }
    // A walk-in's 面部补水护理 for 370 in cash: her name, the staff, the item, the line committed,
    // then 开单打印 answered `print`.
    testing_support::SaveRoad walkInBill(ui::Answer print) {
        testing_support::SaveRoad r;
        r.name = QStringLiteral("walk-in cash bill");
        r.actions = {[this] { walkInLineUpToItsCommit(w); }, [this] { enter(w->edt_kwje); },
                     [this, print] {
                         messages_.answers = {print};
                         w->SpeedButton7->click();
                     }};
        r.documents = [this] { return bills(); };
        r.rowsUnder = [this](const QString& n) { return billRows(n); };
        r.rows = [this] { return allBillRows(); };
        return r;
    }
    // 张三's card pays two lines of 30, then 开单打印 without the receipt.
    testing_support::SaveRoad cardBill() {
        testing_support::SaveRoad r;
        r.name = QStringLiteral("card bill");
        r.actions = {[this] { billLine(w, "30", true); }, [this] { billLine(w, "30", true); },
                     [this] {
                         messages_.answers = {ui::Answer::No};
                         w->SpeedButton7->click();
                     }};
        r.documents = [this] { return bills(); };
        r.rowsUnder = [this](const QString& n) { return billRows(n); };
        r.rows = [this] { return allBillRows(); };
        return r;
    }
    // 售卡开单: 张三 buys a 银卡 for 300, a new card number at each sale.
    testing_support::SaveRoad cardSale() {
        addCardKindOnSale(db(), QStringLiteral("银卡"), "300");
        w->PageControl1->setCurrentIndex(3);
        testing_support::SaveRoad r;
        r.name = QStringLiteral("card sale");
        r.actions = {[this] {
                         ++sold;
                         type(w->Edit6, "zs");
                         enter(w->Edit6);
                         silverCardFields(w, QStringLiteral("C9%1").arg(sold, 2, 10, QChar('0')));
                     },
                     [this] { w->sb_xz->click(); }};
        r.documents = [this] {
            QStringList cards;
            for (const QVariantMap& c : db().select("SELECT cardid FROM tbl_cardgrant"))
                cards << c.value("cardid").toString().trimmed();
            return cards;
        };
        r.rowsUnder = [this](const QString& card) {
            return count(db(), "SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = :c",
                         {{"c", card}}) +
                   count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE proid = :c",
                         {{"c", card}});
        };
        r.rows = [this] {
            return count(db(), "SELECT COUNT(*) FROM tbl_cardgrant") + allBillRows();
        };
        return r;
    }

    std::unique_ptr<testing_support::Relayed> relay;
    Tfrm_salevou* w = nullptr;
    int sold = 0;
};

void expectSoundAfterSave(const QStringList& faults) {
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(BillingAfterSave, BillsAndTheirLines) {
    for (const testing_support::SaveRoad& road :
         {walkInBill(ui::Answer::Yes), walkInBill(ui::Answer::No), cardBill()})
        expectSoundAfterSave(testing_support::sweepAfterSave(**relay, messages_, road));
}

TEST_F(BillingAfterSave, CardSale) {
    expectSoundAfterSave(testing_support::sweepAfterSave(**relay, messages_, cardSale()));
}

} // namespace
