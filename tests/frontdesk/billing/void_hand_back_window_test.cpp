// Tests of 开单作废's 应找回: it shows what the last 作废 handed back, and a 作废 that voids
// nothing (a refusal, No, a database error) leaves it empty.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "billing_window_fixture.h"
#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/billing/Tfrm_delete.h"
#include "support/lock_wait_watch.h"

using namespace billing_fixture;

namespace {

// A 作废 after the first line was voided to the card (40.00 back), and the
// box it ends with.
struct VoidNothing {
    const char* name;
    bool lastLineFirst; // the bill's other line voided first (30.00 back)
    // the program folder: another program's connection
    std::function<void(Tfrm_delete&, ui::RecordingMessages&, const QString& dir)> press;
    const char* shown; // empty: the database's busy text
};

class VoidHandBack : public BillingWindowTest, public ::testing::WithParamInterface<VoidNothing> {
protected:
    // Leaves a saved bill with one open line. The card holds 30.00 after paying 40 and 30 from
    // 100.00, and voiding the 40 line brings it to 70.00.
    void SetUp() override {
        BillingWindowTest::SetUp();
        // A fatal assertion in the base only leaves the base's own function, so this stops the
        // rest from using a window or database that was not set up.
        if (HasFatalFailure())
            return;
        receiptShop();
        Tfrm_salevou* b = openBilling();
        ASSERT_NE(b, nullptr);
        billLine(b, "40", true);
        billLine(b, "30", true);
        bill = b->saleid->text();
        // The answer must be in place before the call, since the question is asked and answered
        // inside it.
        messages_.answers = {ui::Answer::Yes};
        b->savenowprintlater();
        frm_main->runCommand("N45");
        v = frm_main->findChild<Tfrm_delete*>();
        ASSERT_NE(v, nullptr);
        v->show();
        v->Edit1->setText(bill);
        v->SpeedButton1->click();
        ASSERT_EQ(v->lines()->rowCount(), 2);
        v->RadioButton2->setChecked(true);
        messages_.answers = {ui::Answer::Yes};
        v->SpeedButton2->click();
        ASSERT_EQ(v->yzh->text(), "40.00");
        ASSERT_EQ(balance(db(), "C001").toString(2), "70.00");
        // Drops the boxes of the setup, so that the last message seen by a test comes from its own
        // press.
        messages_.clear();
    }
    QString bill;
    Tfrm_delete* v = nullptr;
};

TEST_P(VoidHandBack, AVoidThatHandsNothingBackLeavesItEmpty) {
    const VoidNothing& c = GetParam();
    // Uses up the 30 line as well, which brings the card to 100.00 and leaves the list with
    // nothing to void.
    if (c.lastLineFirst) {
        messages_.answers = {ui::Answer::Yes};
        v->SpeedButton2->click();
        ASSERT_EQ(v->yzh->text(), "30.00");
        ASSERT_EQ(messages_.last(), QStringLiteral("此票据所含项目均已退单,将被立即作废!"));
    }
    // Read after the optional second void, so the figure to keep is 70.00 or 100.00 depending on
    // the case.
    const QString card = balance(db(), "C001").toString(2);
    c.press(*v, messages_, programDir());
    // The busy text comes from a function, so the table marks it with an empty string and it is
    // fetched here.
    const QString shown = c.shown[0] ? QString::fromUtf8(c.shown) : ui::lockBusyText();
    EXPECT_EQ(messages_.last(), shown);
    EXPECT_EQ(v->yzh->text(), "");
    EXPECT_EQ(balance(db(), "C001").toString(2), card);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, VoidHandBack,
    ::testing::Values(
        VoidNothing{
            "TheBillsLastLineVoidedAndPressedAgain", true,
            [](Tfrm_delete& v, ui::RecordingMessages&, const QString&) { v.SpeedButton2->click(); },
            "信息为空,无需作废!"},
        VoidNothing{"CashForACardPaidLine", false,
                    [](Tfrm_delete& v, ui::RecordingMessages&, const QString&) {
                        v.RadioButton1->setChecked(true);
                        v.SpeedButton2->click();
                    },
                    "此项目金额已从卡里减取,请选择作废额反卡!!"},
        VoidNothing{"NoToTheQuestion", false,
                    [](Tfrm_delete& v, ui::RecordingMessages& m, const QString&) {
                        // After No nothing more is said, so the question itself remains the last
                        // message.
                        m.answers = {ui::Answer::No};
                        v.SpeedButton2->click();
                    },
                    "您确实要作废此项目吗?"},
        VoidNothing{
            "AnotherProgramWritesTheLine", false,
            [](Tfrm_delete& v, ui::RecordingMessages& m, const QString& dir) {
                // Limits how long the till waits for a lock, so the click ends with the busy text
                // while the other program's write is still open.
                frm_main->session().dm->ADOCon().setLockWait(300);
                // The line number is read before the other write starts and copied into its
                // lambda.
                const QString line = v.lines()->text("lsid");
                testing_support::OtherProgramsWrite other(dir, [line](db::Db& d) {
                    d.exec("UPDATE tbl_salevoumx SET zgname = 'x' WHERE lsid = :l", {{"l", line}});
                });
                m.answers = {ui::Answer::Yes};
                v.SpeedButton2->click();
            },
            ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
