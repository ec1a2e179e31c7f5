// 退卡 at two tills: the balance the window showed is the one refunded, or the refund is refused
// and the window shows the card as it stands; the drawer pays back what 每日现金收入 counts.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "card_services_fixture.h"
#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/cards/Tfrm_backcard.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/reports/cash_income.h"

using namespace card_windows_fixture;

namespace {

// What the other till does to card C1 (150.00) between the window's card
// check and 退卡.
enum class Meanwhile { Nothing, Recharge100, CardBill80 };

struct RefundRoad {
    const char* name;
    Meanwhile meanwhile;
    const char* balance; // C1's balance once the other till is done
    const char* drawer;  // 退卡金额 of the day's 每日现金收入
    friend void PrintTo(const RefundRoad& r, std::ostream* os) { *os << r.name; }
};

class RefundAtTwoTills : public CardServiceWindows,
                         public ::testing::WithParamInterface<RefundRoad> {
protected:
    void SetUp() override {
        CardServiceWindows::SetUp();
        if (HasFatalFailure())
            return;
        db().exec("UPDATE tbl_cardgrant SET surmoney = 150 WHERE cardid = 'C1'");
        w = std::make_unique<Tfrm_backcard>(session(), frm_main);
        w->show();
    }
    void TearDown() override {
        w.reset();
        CardServiceWindows::TearDown();
    }
    // The other till, on a connection of its own, as its windows save.
    void otherTill(Meanwhile m) {
        auto till = secondConnection("tillB");
        const QDateTime now = session().now();
        if (m == Meanwhile::Recharge100) {
            cards::RechargeRequest r;
            r.check = cards::checkCard(*till, cards::CardUse::Recharge, {"C1", "123", "M1", now});
            r.lsid = "Bcz9";
            r.memno = "M1";
            r.memname = QStringLiteral("王芳");
            r.memcode = "wf01";
            r.cardid = "C1";
            r.password = "123";
            r.cardname = kGold;
            r.getmoney = "100";
            r.fillmoney = "100";
            r.mrsname = QStringLiteral("李美");
            r.operno = "1001";
            r.opername = QStringLiteral("收银员乙");
            r.filldate = now.date();
            ASSERT_EQ(cards::saveRecharge(*till, r).verdict, cards::RechargeVerdict::Saved);
        } else if (m == Meanwhile::CardBill80) {
            billing::BillLine l;
            l.saleid = "Bkd9";
            l.lsid = "Bls9";
            l.prokind = QStringLiteral("服务");
            l.proid = "S1";
            l.proname = QStringLiteral("面部护理");
            l.procode = "mb";
            l.salemoney = Money::fromString("80");
            l.kwdiscount = 1;
            l.kw = "1.00";
            l.cardname = kGold;
            l.cardid = "C1";
            l.ynsub = kYes;
            l.ynpoint = kNo;
            l.mrsno = "E1";
            l.mrsname = QStringLiteral("李美");
            ASSERT_EQ(billing::commitLine(*till, l), billing::CommitVerdict::Committed);
            billing::SaveRequest r;
            r.saleid = "Bkd9";
            r.lsids = {"Bls9"};
            r.memname = QStringLiteral("王芳");
            r.billmemno = "M1";
            r.cardid = "C1";
            r.operno = "1001";
            r.opername = QStringLiteral("收银员乙");
            r.today = now.date();
            ASSERT_EQ(billing::saveBill(*till, r).verdict, billing::SaveVerdict::Saved);
        }
    }
    QString drawerRefunds() {
        frontdesk::reports::CashIncome out;
        const QDate today = session().now().date();
        frontdesk::reports::computeCashIncome(db(), today, today,
                                              frontdesk::reports::BusinessLine::All, "9999", out);
        return out.tk;
    }
    std::unique_ptr<Tfrm_backcard> w;
};

// The cashier reads 150.00 from the window. Moved meanwhile, the refund is
// refused with a word and nothing is written; the window shows the card's
// balance as it stands, and 退卡 refunds that. The refund row, the drawer's
// count and the figure the cashier last read are one figure.
TEST_P(RefundAtTwoTills, RefundsTheBalanceTheWindowShows) {
    const RefundRoad& road = GetParam();
    w->cardid->setText("C1");
    w->password->setText("123");
    QTest::keyClick(w->password, Qt::Key_Return);
    ASSERT_EQ(w->surmoney->text(), "150.00");
    otherTill(road.meanwhile);
    ASSERT_EQ(balance("C1"), QString::fromUtf8(road.balance));
    messages_.clear();
    w->sb_tk->click();
    if (road.meanwhile != Meanwhile::Nothing) {
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此卡余额已变动,请核对后再退卡!")});
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 0);
        EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
                  kYes);
        EXPECT_EQ(drawerRefunds(), "0.0");
        EXPECT_EQ(w->surmoney->text(), QString::fromUtf8(road.balance));
        EXPECT_EQ(w->cardid->text(), "C1");
        ASSERT_TRUE(w->sb_tk->isEnabled());
        messages_.clear();
        w->sb_tk->click();
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT surmoney FROM tbl_backcard WHERE cardid = 'C1'"))
            .toString(2),
        QString::fromUtf8(road.balance));
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    EXPECT_EQ(balance("C1"), QString::fromUtf8(road.balance));
    EXPECT_EQ(drawerRefunds(), QString::fromUtf8(road.drawer));
}

INSTANTIATE_TEST_SUITE_P(
    Tills, RefundAtTwoTills,
    ::testing::Values(RefundRoad{"NothingMeanwhile", Meanwhile::Nothing, "150.00", "150.0"},
                      RefundRoad{"Recharged", Meanwhile::Recharge100, "250.00", "250.0"},
                      RefundRoad{"PaidABill", Meanwhile::CardBill80, "70.00", "70.0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
