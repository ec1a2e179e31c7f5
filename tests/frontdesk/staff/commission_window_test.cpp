// Tests of the band and recharge-rule windows.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/Tf_ccset.h"
#include "frontdesk/staff/Tfrm_guestdraw.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// The shared start for the band tests: the window is open and already has a fresh number in tno,
// so each test only has to call add() with two limits and then look at the messages, the fields
// and tbl_guestdraw.
class BandWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use frm_main after a failed start.
        if (HasFatalFailure())
            return;
        w = new Tfrm_guestdraw(frm_main->session(), frm_main);
        ASSERT_TRUE(frontdesk::newserialno(frm_main->session(), "dk", w->tno, w));
        w->show();
    }
    void TearDown() override {
        // The window was built on the session and main window of the base fixture, so it goes
        // before them. If SetUp stopped early, w is still null and delete does nothing.
        delete w;
        FrontdeskTest::TearDown();
    }
    // The rate is the same for every band, so the outcome of an add depends on the two limits
    // alone.
    void add(const char* down, const char* up) {
        w->limdown->setText(u(down));
        w->limup->setText(u(up));
        w->tnum->setText(u("0.1"));
        w->flag->setCurrentText(u("提成率"));
        w->sb_xz->click();
    }
    Tfrm_guestdraw* w = nullptr;
};

TEST_F(BandWindow, AddTakesAFreshNumberAndAnOverlapKeepsTheEntries) {
    const QString first = w->tno->text();
    add("0", "100");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(db().scalar("SELECT tno FROM tbl_guestdraw").toString(), first);
    EXPECT_NE(w->tno->text(), first);
    EXPECT_TRUE(w->limup->text().isEmpty());
    EXPECT_EQ(dm->ADOQ_guestdraw->rowCount(), 1);
    const QString second = w->tno->text();
    // 50 to 150 cuts into the stored 0 to 100. The refusal must leave the typed limit and the
    // number in place, so the operator can correct the entry and press again.
    add("50", "150");
    EXPECT_EQ(messages_.last(), u("此金额范围与已有的提成段重叠,请核对！"));
    EXPECT_EQ(w->limup->text(), u("150"));
    EXPECT_EQ(w->tno->text(), second);
    add("150", "100");
    EXPECT_EQ(messages_.last(), u("消费金额下限不能大于上限,请核对！"));
    // 100.01 lies one cent above the first band's upper limit, so the two bands do not touch. A
    // count of 2 also shows that neither refused entry was written.
    add("100.01", "200");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_guestdraw").toInt(), 2);
}

class RuleWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        // Both card kinds are stored before the window is built, so its cardname box can list them
        // from the start.
        for (const char* c : {"金卡", "银卡"})
            db().insert("tbl_card", {{"cardname", u(c)}, {"ynvolid", u("否")}});
        w = new Tf_ccset(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    void add(const char* card) {
        w->cardname->setCurrentText(u(card));
        w->tnum->setText(u("5"));
        w->flag->setCurrentText(u("金额"));
        w->SpeedButton2->click();
    }
    Tf_ccset* w = nullptr;
};

TEST_F(RuleWindow, OneRuleInForcePerKindDeletedRulesKept) {
    EXPECT_EQ(w->cardname->count(), 2); // every kind, valid or not
    add("金卡");
    add("银卡");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(dm->ADOQ_cctc->rowCount(), 2);
    // The refusal narrows the list from two rows to the 金卡 rule already in force. That row is the
    // one sb_sc deletes next.
    add("金卡");
    EXPECT_EQ(messages_.last(), u("信息重复,系统将自动清除此记录,请重新输入!"));
    ASSERT_EQ(dm->ADOQ_cctc->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_cctc->text("cardname"), u("金卡"));
    w->sb_sc->click();
    EXPECT_EQ(dm->ADOQ_cctc->rowCount(), 1); // until the next reload
    // The count is still 1 but the row is a different one: the reload drops the deleted 金卡 rule
    // and brings back the 银卡 rule. This is why 金卡 can be added again below.
    w->SpeedButton6->click();
    EXPECT_EQ(dm->ADOQ_cctc->rowCount(), 1);
    add("金卡");
    EXPECT_EQ(dm->ADOQ_cctc->rowCount(), 2);
    // A rule name given out a second time would make this count 2.
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM tbl_brand WHERE brandname = :n", {{"n", u("充卡提成2")}})
            .toInt(),
        1);
}

} // namespace
