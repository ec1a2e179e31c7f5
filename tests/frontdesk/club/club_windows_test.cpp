// Tests of the club windows, driven offscreen by their object names.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "common/base/flag_words.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/club/TBaoJing_F.h"
#include "frontdesk/club/TF_JSXiao.h"
#include "frontdesk/club/TJiFen_F.h"
#include "frontdesk/club/TShiJiao_F.h"
#include "frontdesk/club/Tearnest_frm.h"
#include "frontdesk/club/Tfrm_cwgcx.h"
#include "frontdesk/club/Tfrm_cwgjg.h"
#include "frontdesk/club/Tfrm_hyhzbycx.h"
#include "frontdesk/club/Tfrm_hyqj.h"
#include "frontdesk/club/Tfrm_hyzg.h"
#include "frontdesk/club/Tfrm_xlxmsz.h"
#include "frontdesk/club/Tfrm_xyxx.h"
#include "frontdesk/club/Tsportcardq_frm.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"
#include "support/preview_texts.h"

using testing_support::FrontdeskTest;

namespace {

// Drives the club windows offscreen: the tests type into edits, press Return to accept a suggested
// row, click buttons, and then check the widgets, the last message and the database. Questions
// take their reply from messages_.answers and count as Yes once that list is used up. A click that
// opens a dialog does not return until the dialog ends, so its script is pushed before the click.
// ClubCards builds on ClubWindows with a login and two cards for one member.
class ClubWindows : public testing_support::StockChecked<FrontdeskTest> {
protected:
    frontdesk::Session& session() { return frm_main->session(); }
    int count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    // Sums G1 over all warehouses and reads "0" when there is no store row.
    QString stock() {
        return Money::fromVariant(
                   db().scalar(
                       "SELECT COALESCE(SUM(store_num), 0) FROM store WHERE store_id = 'G1'"))
            .toString(0);
    }
    // Puts in the goods with `n` units as an opening line, and also the member 张三 that the
    // consumption window looks up by code.
    void addGoods(int n) {
        db().insert("tbl_goods", {{"goods_id", "G1"},
                                  {"goods_code", "yl"},
                                  {"goods_name", QStringLiteral("运动饮料")},
                                  {"goods_sale", "8"}});
        db().insert("new_goods", {{"voucher_id", QStringLiteral("期初")},
                                  {"goods_id", "G1"},
                                  {"goods_code", "yl"},
                                  {"goods_name", QStringLiteral("运动饮料")},
                                  {"goods_num", n},
                                  {"goods_price", "3"},
                                  {"goods_sale", "8"},
                                  {"warehouse", QStringLiteral("总仓")},
                                  {"sx", QStringLiteral("健身")}});
        // The line was inserted directly, so store does not show it until it is rebuilt.
        testing_support::rebuildStock(db());
        db().insert("tbl_member",
                    {{"memno", "M1"}, {"memcode", "zs"}, {"memname", QStringLiteral("张三")}});
    }
};

TEST_F(ClubWindows, RegisteredWindowsTurnTheirCommandsOn) {
    ASSERT_TRUE(loginAdmin());
    // The name is streamed into the failure, as the check itself would not tell which command is
    // off.
    for (const char* c : {"N117", "n204", "n202", "n208", "N126", "N225", "N129", "N128", "N113",
                          "N10", "N188", "N23", "N123", "N122", "N124", "N114", "n205", "n206"})
        EXPECT_TRUE(frm_main->commandAction(c)->isEnabled()) << c;
}

TEST_F(ClubWindows, ConsumptionLowersTheStockAndDeleteGivesItBack) {
    ASSERT_TRUE(loginAdmin());
    // Comes before the window is built, so that the goods and the member are there for its
    // lookups.
    addGoods(5);
    TF_JSXiao w(session(), frm_main);
    w.show();
    EXPECT_EQ(w.DateTimePicker1->date(), session().now().date());
    // Typing opens the list of matches; Return takes the row picked in it and replaces the typed
    // "z" with the full code "zs".
    QTest::keyClicks(w.Edit1, "z");
    ASSERT_FALSE(w.DBGrid2->isHidden());
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("张三"));
    EXPECT_EQ(w.Edit1->text(), "zs");
    QTest::keyClicks(w.Edit3, "y");
    QTest::keyClick(w.Edit3, Qt::Key_Return);
    EXPECT_EQ(w.Edit4->text(), QStringLiteral("运动饮料"));
    EXPECT_EQ(w.Edit6->text(), "8");
    // The check runs on the change of text, before anything is saved: 7 is more than the 5 in
    // stock, so the message comes and the field is cut back to 5.
    w.Edit5->setText("7");
    EXPECT_EQ(messages_.last(), QStringLiteral("库存中没有您需要的那么多产品！"));
    EXPECT_EQ(w.Edit5->text(), "5");
    // 2 x 8 = 16, worked out as the quantity changes.
    w.Edit5->setText("2");
    EXPECT_EQ(w.Edit7->text(), "16");
    w.BitBtn1->click();
    EXPECT_EQ(stock(), "3");
    EXPECT_EQ(w.DBGrid1->rows().size(), 1);
    // Saving empties the goods fields and sets the quantity back to 0, ready for the next take.
    EXPECT_TRUE(w.Edit4->text().isEmpty());
    EXPECT_EQ(w.Edit5->text(), "0");

    messages_.clear();
    // One answer only: the first click gets No and must change nothing, the second finds the list
    // used up and gets Yes.
    messages_.answers = {ui::Answer::No};
    w.BitBtn3->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
    EXPECT_EQ(stock(), "3");
    w.BitBtn3->click(); // answered Yes
    EXPECT_EQ(stock(), "5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_consume"), 0);
    w.BitBtn2->click();
    // The only row was deleted above, so clearing has nothing to work on and says so.
    w.BitBtn5->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("记录为空，您无法清楚记录！"));
}

TEST_F(ClubWindows, LockerSetupAddsRefusesAndKeepsLockersInUse) {
    ASSERT_TRUE(loginAdmin());
    Tfrm_cwgjg w(session(), frm_main);
    w.show();
    EXPECT_TRUE(w.DBGrid1->rows().isEmpty());
    // With all fields still empty, the missing number is what is reported.
    w.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("编号不能为空，请重新输入！"));
    w.Edit1->setText("A1");
    w.Edit2->setText(QStringLiteral("一号柜"));
    w.Edit4->setText("12");
    w.ComboBox1->setCurrentText(QStringLiteral("大号"));
    w.BitBtn1->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    // The test enters no state; a new locker starts as 空闲.
    EXPECT_EQ(w.DBGrid1->rows()[0]["cwgzt"].toString(), QStringLiteral("空闲"));
    EXPECT_EQ(w.DBGrid1->rows()[0]["lx"].toString(), QStringLiteral("大号"));
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    // The leading blank does not make it a new number: it is dropped before the comparison, and "
    // A1" counts as A1.
    w.Edit1->setText(" A1");
    w.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("编号重复，请重新输入！"));
    // Marks the locker as in use directly in the table, which spares the test a rental made in
    // another window.
    db().exec("UPDATE tbl_cwgsz SET cwgzt = '已用'");
    w.BitBtn4->click();
    w.BitBtn2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("储物柜应用当中,不能删除!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cwgsz"), 1);
}

// Adds the login and two cards, K1 and K2, for the same member. The member code "zs" therefore
// suggests two rows: Return alone picks K1, Down and then Return picks K2. The different end
// dates, 2024-03-10 and 2024-06-30, show which card a window really changed.
class ClubCards : public ClubWindows {
protected:
    void SetUp() override {
        ClubWindows::SetUp();
        // A failed login ends SetUp here, and the test framework then skips the test body.
        ASSERT_TRUE(loginAdmin());
        // The id is made a QString for the comparison with "K1" so that the text is compared; two
        // char pointers would compare addresses.
        for (const char* id : {"K1", "K2"})
            db().insert("tbl_cardgrant",
                        {{"cardid", id},
                         {"memno", "M1"},
                         {"memname", QStringLiteral("张三")},
                         {"memcode", "zs"},
                         {"cardkind", QStringLiteral("健身")},
                         {"grantdate", "2024-01-01"},
                         {"voldate", QString(id) == "K1" ? "2024-03-10" : "2024-06-30"}});
    }
    // Locker A1 free, and the rental window with card K1 and A1 picked by keys.
    Tfrm_hyzg* rentalOfK1() {
        // The code "dh" is what the typed "d" matches below, and the 3 in ys becomes the length of
        // the rental in months.
        db().insert("tbl_cwgsz", {{"cwgbh", "A1"},
                                  {"cwgmc", QStringLiteral("一号柜")},
                                  {"cwgzt", QStringLiteral("空闲")},
                                  {"lx", QStringLiteral("大号")},
                                  {"jg", "100"},
                                  {"ys", "3"},
                                  {"cord", "dh"}});
        // The window is handed to the caller, who has to end it: one test closes it, the other
        // holds it in a unique_ptr.
        auto* w = new Tfrm_hyzg(session(), frm_main);
        w->show();
        // The checks in this function are EXPECT, not ASSERT: a failing ASSERT returns without a
        // value, which does not compile in a function that returns a pointer.
        EXPECT_EQ(w->DBGrid4->rows().size(), 1);
        QTest::keyClicks(w->Edit1, "zs");
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        EXPECT_EQ(w->Edit2->text(), "K1");
        QTest::keyClicks(w->Edit5, "d");
        EXPECT_FALSE(w->DBGrid2->isHidden());
        QTest::keyClick(w->Edit5, Qt::Key_Return);
        EXPECT_EQ(w->Edit6->text(), "A1");
        return w;
    }
};

TEST_F(ClubCards, LeaveMovesTheValidityOfTheCardPickedAfterDown) {
    Tfrm_hyqj w(session(), frm_main);
    w.show();
    EXPECT_EQ(w.DBGrid1->rows().size(), 2);
    QTest::keyClicks(w.Edit1, "zs");
    // The first row, K1, is already picked, so one Down leads to K2.
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.Edit2->text(), "K2");
    EXPECT_EQ(w.qjsj->date(), session().now().date());
    // The picker shows the end date the card has now; the leave days are added to it.
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2024, 6, 30));
    // The signature is still missing, so nothing is saved, and the later expectations count from
    // the unchanged date.
    w.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("签字不能为空，请重新输入！"));
    w.Edit5->setText(QStringLiteral("王经理"));
    w.Edit6->setText("5");
    // 新 增 without Enter in the days still computes the new validity.
    w.BitBtn1->click();
    // 2024-06-30 plus 5 days is 2024-07-05. K1 has the same member, so its untouched date below
    // shows that the update went by card and not by member.
    EXPECT_EQ(w.Edit7->text(), "2024-07-05");
    EXPECT_EQ(db().scalar("SELECT voldate FROM tbl_cardgrant WHERE cardid = 'K2'").toString(),
              "2024-07-05");
    EXPECT_EQ(db().scalar("SELECT voldate FROM tbl_cardgrant WHERE cardid = 'K1'").toString(),
              "2024-03-10");
    EXPECT_EQ(w.DBGrid2->rows().size(), 1);
    // The leave query fills the leave list.
    ui::pushDialogScript([&](QDialog& d) {
        auto* q = dynamic_cast<Tfrm_qjxxcx*>(&d);
        ASSERT_TRUE(q);
        // The early start date lets the new leave through, so it is the name 别人, which no leave
        // has, that empties the list.
        q->DateTimePicker1->setDate(QDate(2000, 1, 1));
        q->Edit2->setText(QStringLiteral("别人"));
        q->BitBtn1->click();
    });
    w.BitBtn3->click();
    EXPECT_TRUE(w.DBGrid2->rows().isEmpty());
    // A fraction of a day is refused as soon as Return is pressed, without a click on the save
    // button.
    w.Edit6->setText("1.5");
    QTest::keyClick(w.Edit6, Qt::Key_Return);
    EXPECT_EQ(messages_.last(), QStringLiteral("请假天数必须是大于0的整数！"));
}

TEST_F(ClubCards, RentalTakesAFreeLockerAndCancelFreesIt) {
    auto* w = rentalOfK1();
    EXPECT_EQ(w->DateTimePicker1->date(), session().now().date());
    EXPECT_EQ(w->Edit7->text(), QStringLiteral("一号柜"));
    // The end date is proposed from the locker's ys: today plus 3 months.
    EXPECT_EQ(w->DateTimePicker2->date(), session().now().date().addMonths(3));
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("添加成功"));
    EXPECT_EQ(w->DBGrid3->rows().size(), 1);
    // DBGrid4 lists the free lockers; A1 was the only one, so it is empty after the rental.
    EXPECT_TRUE(w->DBGrid4->rows().isEmpty());
    // The fields still hold A1, so the same click tries to rent it again and meets its new state.
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("柜号不存在或以被他人占用，请重新输入！"));
    // The locker query from the rental: the locker in use, printed as "储物柜信息".
    QStringList printed;
    ui::pushDialogScript([&](QDialog& d) {
        auto* q = dynamic_cast<Tfrm_cwgcx*>(&d);
        ASSERT_TRUE(q);
        // Selects by state, so the one match is the locker rented above.
        q->RadioButton2->click();
        q->ComboBox1->setCurrentText(QStringLiteral("已用"));
        q->BitBtn1->click();
        EXPECT_EQ(q->DBGridPrn1->rows().size(), 1);
        // Set up before the print click, because the preview opens and ends inside that click.
        testing_support::capturePreviewTexts(&printed, 0);
        q->BitBtn3->click();
        // Ends the query dialog; the click on BitBtn4 waits for that.
        d.reject();
    });
    w->BitBtn4->click();
    EXPECT_TRUE(printed.contains(QStringLiteral("储物柜信息")));
    EXPECT_TRUE(printed.contains(QStringLiteral("A1")));
    w->BitBtn3->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("取消成功"));
    EXPECT_EQ(db().scalar("SELECT cwgzt FROM tbl_cwgsz").toString(), QStringLiteral("空闲"));
    // Cancelling sets only the state back; the locker keeps its type.
    EXPECT_EQ(db().scalar("SELECT lx FROM tbl_cwgsz").toString(), QStringLiteral("大号"));
    // No rental is left, so a second cancel reports that there is nothing to delete.
    w->BitBtn3->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("无删除信息"));
    w->close();
}

// A refunded card (退卡 done) is a stopped card: no locker is rented to it.
TEST_F(ClubCards, RentalRefusesARefundedCard) {
    // Puts both traces of a refund in place: the row in tbl_backcard and the card's ynvolid set to
    // no.
    db().insert("tbl_backcard", {{"cardid", "K1"}, {"memno", "M1"}, {"backdate", "2026-06-15"}});
    db().update("tbl_cardgrant", {{"ynvolid", kNo}}, "cardid = :c", {{"c", "K1"}});
    // The stopped card can still be picked, as rentalOfK1 checks; the refusal comes only with the
    // click on BitBtn1.
    std::unique_ptr<Tfrm_hyzg> w(rentalOfK1());
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已停用,请核对!"));
    // Refused means nothing written at all: the locker stays free and no rental row exists.
    EXPECT_EQ(db().scalar("SELECT cwgzt FROM tbl_cwgsz").toString(), QStringLiteral("空闲"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cwgzy"), 0);
}

TEST_F(ClubCards, PointsByCardAreStoredAndShown) {
    // One bill of 900 for the points. The card stands on the bill's line, not on its head, and the
    // query by card K1 has to find it there.
    db().insert("tbl_salevou", {{"saleid", "S1"},
                                {"memno", "M1"},
                                {"memname", QStringLiteral("张三")},
                                {"memcode", "zs"},
                                {"saledate", "2026-12-01"},
                                {"ynback", QStringLiteral("否")}});
    db().insert("tbl_salevoumx", {{"saleid", "S1"},
                                  {"lsid", "L1"},
                                  {"salemoney", "900"},
                                  {"salenum", 1},
                                  {"kwdiscount", 1.0},
                                  {"cardid", "K1"},
                                  {"ynsave", QStringLiteral("是")},
                                  {"ynsub", QStringLiteral("是")},
                                  {"ynback", QStringLiteral("否")}});
    TJiFen_F w(session(), frm_main);
    w.show();
    EXPECT_EQ(w.Edit6->text(), "0");
    // No card is chosen yet, so the query is refused instead of running over all cards.
    w.BitBtn3->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("查询条件不能为空！请核对！"));
    QTest::keyClicks(w.Edit3, "zs");
    QTest::keyClick(w.Edit3, Qt::Key_Return);
    EXPECT_EQ(w.Edit4->text(), "K1");
    w.BitBtn3->click();
    // The 900 spent on K1 gives 20 points. The figure is checked in the field and again in the
    // stored row, so a changed points rule shows in both places.
    EXPECT_EQ(w.Edit7->text(), "900.00");
    EXPECT_EQ(w.Edit6->text(), "20");
    w.BitBtn1->click();
    ASSERT_EQ(w.DBGrid3->rows().size(), 1);
    EXPECT_EQ(w.DBGrid3->rows()[0]["jifen"].toInt(), 20);
}

TEST_F(ClubCards, DepositTakenDoubledAndVoided) {
    Tearnest_frm w(session(), frm_main);
    w.show();
    // An amount without a number is refused; the number is what identifies a deposit.
    w.Edit4->setText("100");
    w.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    w.Edit1->setText("D1");
    w.BitBtn1->click();
    // The emptied field is the sign that the deposit was saved.
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    // Same number, other amount: the number alone decides that it is a duplicate.
    w.Edit1->setText("D1");
    w.Edit4->setText("50");
    w.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("编号重复,请填入其它编号"));
    Tearnestmanage_frm m(session(), frm_main);
    m.show();
    // One row, since the second D1 was refused.
    ASSERT_EQ(m.DBGrid1->rows().size(), 1);
    // The question is answered Yes, and the deposit moves from the open list to the voided one. It
    // is kept and marked 作废, not deleted.
    m.BitBtn2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("你确定要作废此定金吗？"));
    EXPECT_TRUE(m.DBGrid1->rows().isEmpty());
    ASSERT_EQ(m.DBGrid2->rows().size(), 1);
    EXPECT_EQ(m.DBGrid2->rows()[0]["ynvoid"].toString(), QStringLiteral("作废"));
}

TEST_F(ClubCards, CardQueryDeletesOnlyACardWithoutMoneyOrHistory) {
    // A balance of 10 on K1 only, so the two cards must fare differently on delete.
    db().exec("UPDATE tbl_cardgrant SET surmoney = 10 WHERE cardid = 'K1'");
    Tsportcardq_frm w(session(), frm_main);
    w.show();
    w.BitBtn4->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 2);
    w.BitBtn2->click(); // K1, answered Yes
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡尚有余额,不能删除!"));
    // Narrows the list to K2, so that the next delete cannot hit K1 again.
    w.Edit5->setText("K2");
    w.BitBtn3->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    w.BitBtn2->click();
    // One of the two cards is left: K2 had neither balance nor history and was deleted, K1 stayed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardgrant"), 1);
    EXPECT_TRUE(w.DBGrid1->rows().isEmpty());
}

// A fitness card only sold (no use since) is kept by its sale, and the
// refusal says so.
TEST_F(ClubCards, CardQueryNamesTheSaleThatKeepsASoldCard) {
    db().insert("tbl_card", {{"cardkind", QStringLiteral("健身")},
                             {"cardname", QStringLiteral("月卡")},
                             {"ynvolid", QStringLiteral("是")}});
    // Sold through billing::sellCard instead of by inserts, so the card has the records that a
    // sale really leaves.
    billing::CardSaleRequest q;
    q.memno = "M1";
    q.memname = QStringLiteral("张三");
    q.memcode = "zs";
    q.cardname = QStringLiteral("月卡");
    q.cardid = "K9";
    q.password = "1";
    q.voldate = QDate(2027, 3, 15);
    q.sellmoney = Money::fromString("300");
    q.shopcode = "B";
    q.now = session().now();
    // Fatal on failure: without the sale there would be no K9 to look for.
    ASSERT_EQ(billing::sellCard(db(), q).verdict, billing::CardSaleVerdict::Sold);
    Tsportcardq_frm w(session(), frm_main);
    w.show();
    w.Edit5->setText("K9");
    w.BitBtn3->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    // Emptied so that the last message can only come from the delete below.
    messages_.clear();
    w.BitBtn2->click(); // answered Yes
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已有售卡记录,不能删除!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'K9'"), 1);
}

// A kind's name is its number's own: another number cannot take it.
TEST_F(ClubCards, CardKindNameOfAnotherNumberIsRefused) {
    Tcardsetupsport_frm w(session(), frm_main);
    w.show();
    // Both rounds use the name 月卡: 01 is saved with it, then 02 is refused.
    for (const char* bh : {"01", "02"}) {
        w.Edit1->setText(bh);
        w.ComboBox1->setEditText(QStringLiteral("月卡"));
        w.Edit4->setText("300");
        // Cleared in each round, so the message checked after the loop belongs to the second one.
        messages_.clear();
        w.BitBtn3->click();
    }
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡名称已被其它编号使用，请换一个名称！"));
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    EXPECT_EQ(w.DBGrid1->rows()[0]["bh"].toString(), "01");
}

TEST_F(ClubCards, CardKindSavedThenChangedByNumber) {
    Tcardsetupsport_frm w(session(), frm_main);
    w.show();
    w.Edit1->setText("01");
    w.ComboBox1->setEditText(QStringLiteral("月卡"));
    w.Edit4->setText("300");
    w.BitBtn3->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    // The number 01 was not typed again, yet the second save finds the kind by it and changes its
    // price from 300 to 280 instead of adding a row.
    w.Edit4->setText("280");
    w.BitBtn3->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    EXPECT_EQ(club_ui::RowList::cellText(w.DBGrid1->rows()[0]["je"]), "280");
    // The test never sets sfkind, so 包月 is what the window fills in by itself.
    EXPECT_EQ(w.DBGrid1->rows()[0]["sfkind"].toString(), QStringLiteral("包月"));
}

TEST_F(ClubCards, SourceQueryListsPrintsAndRefusesReversedDates) {
    // M2 and M3 share the name 张三 but only M3 has a bill, so a join by name instead of memno would
    // credit it to both.
    db().insert("tbl_member", {{"memno", "M2"},
                               {"memname", QStringLiteral("张三")},
                               {"comdate", "2026-03-01"},
                               {"sex", QStringLiteral("女")},
                               {"rhhzby", QStringLiteral("网络")}});
    db().insert("tbl_member", {{"memno", "M3"},
                               {"memname", QStringLiteral("张三")},
                               {"comdate", "2026-03-02"},
                               {"rhhzby", QStringLiteral("朋友")}});
    db().insert("tbl_salevou", {{"saleid", "S1"}, {"memno", "M3"}, {"saledate", "2026-03-05"}});
    db().insert("tbl_salevoumx",
                {{"saleid", "S1"}, {"lsid", "L1"}, {"proname", QStringLiteral("护理")}});
    auto* w = new Tfrm_hyhzbycx(session(), frm_main);
    w->show();
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("网络"));
    // The choices are the sources found among the members, here 网络 and 朋友.
    EXPECT_EQ(w->ComboBox1->count(), 2);
    w->BitBtn1->click();
    EXPECT_EQ(w->Edit1->text(), "0"); // the namesake's bill is not this member's
    w->ComboBox1->setCurrentText(QStringLiteral("朋友"));
    w->BitBtn1->click();
    EXPECT_EQ(w->Edit1->text(), "1");
    EXPECT_EQ(w->Edit2->text(), "2");
    QStringList printed;
    int pages = 0;
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        // Draws the preview on a recording device of A4 size at 96 dpi, which makes the pages and
        // their texts readable without a screen.
        print::RecordingDevice dev(96, print::a4Pixels(p->landscape()));
        p->draw(dev);
        pages = dev.pages;
        for (const print::DrawnText& t : dev.pageTexts(0))
            printed << t.text;
        // Ends the preview, so that the click on BitBtn3 returns and the captured pages and texts
        // can be checked.
        d.reject();
    });
    w->BitBtn3->click();
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("会 员 体 验 查 询")));
    EXPECT_TRUE(printed.contains(QStringLiteral("护理")));
    EXPECT_TRUE(printed.contains(QStringLiteral("第 1 页")));
    // The end date now lies before the start date; the query must refuse that, not just come back
    // empty.
    w->DateTimePicker2->setDate(QDate(1900, 1, 1));
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("日期颠倒"));
    w->close();
    // This window counts members, not bills: 网络 gives 1 here and gave 0 above, as M2 has no bill.
    // That is also why its report has no column 项目名称.
    auto* k = new Tfrm_hyhzbycxkind(session(), frm_main);
    k->show();
    k->ComboBox1->setCurrentText(QStringLiteral("网络"));
    k->BitBtn1->click();
    EXPECT_EQ(k->Edit1->text(), "1");
    EXPECT_FALSE(k->report().headers.contains(QStringLiteral("项目名称")));
    k->close();
}

TEST_F(ClubCards, TraineeAddedChangedAndPrinted) {
    auto* w = new Tfrm_xyxx(session(), frm_main);
    w->show();
    w->stdid->setText("X1");
    w->stdname->setText(QStringLiteral("小美"));
    // Number and name alone are not enough; the two signatures set next are required as well.
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("有必填项未填加，请核对"));
    w->stdxxqz->setText(QStringLiteral("校长"));
    w->stdjzqz->setText(QStringLiteral("家长"));
    // The query at the end starts one day after this date.
    w->stdtime->setDate(QDate(2026, 9, 1));
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("新增学生档案完毕"));
    ASSERT_EQ(w->DBGrid1->rows().size(), 1);
    // Opening the row fills the fields and turns the add button off, so the opened record can only
    // be changed, not added a second time.
    w->DBGrid1DblClick();
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    EXPECT_EQ(w->stdname->text(), QStringLiteral("小美"));
    // A number that no trainee has: a change must find its record and does not create one.
    w->stdid->setText("X9");
    w->BitBtn2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("没有此学员编号,无法修改!"));
    w->stdid->setText("X1");
    // Printed before it is saved, so finding "18" on paper shows that the print takes the fields
    // and not the stored record.
    w->stdage->setText("18");
    print::RecordingPrinter printer;
    print::setService(&printer);
    w->BitBtn8->click();
    // The service holds a plain pointer to the local printer, so it is reset before that goes out
    // of scope.
    print::setService(nullptr);
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printer.last()->find("18"));
    w->BitBtn2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("修改学生档案完毕"));
    // A finished change leaves the editing state, and adding is possible again.
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    EXPECT_EQ(db().scalar("SELECT stdage FROM tbl_student").toString(), "18");
    ui::pushDialogScript([&](QDialog& d) {
        auto* q = dynamic_cast<Tfrm_xyxxcx*>(&d);
        ASSERT_TRUE(q);
        // The trainee's date is 2026-09-01, so a start of 2026-09-02 leaves the list empty.
        q->DateTimePicker1->setDate(QDate(2026, 9, 2));
        q->BitBtn1->click();
    });
    w->BitBtn5->click();
    EXPECT_TRUE(w->DBGrid1->rows().isEmpty());
    w->close();
}

TEST_F(ClubCards, TraineePhotoIsChosenZoomedAndReloaded) {
    const QString good = programDir() + "/trainee.jpg";
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Written as PNG under a .jpg name, so the photo loads only if the format is taken from the
    // contents.
    ASSERT_TRUE(img.save(good, "PNG"));
    auto* w = new Tfrm_xyxx(session(), frm_main);
    w->show();
    auto* photo = w->findChild<QLabel*>("Image1");
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->isHidden());
    // Hidden: neither the chooser nor the zoom opens.
    ui::pushFileAnswer(good);
    w->Image1DblClick();
    QTest::mouseClick(w->stdphotoplace, Qt::LeftButton);
    EXPECT_TRUE(w->stdphotoplace->text().isEmpty());
    EXPECT_EQ(ui::getOpenFileName(nullptr, {}), good); // the answer was not taken

    // Opens the photo area; from here on the double click reaches the chooser.
    w->findChild<QPushButton*>("BitBtn6")->click();
    EXPECT_FALSE(photo->isHidden());
    ui::pushFileAnswer(good);
    QTest::mouseDClick(photo, Qt::LeftButton);
    EXPECT_EQ(w->stdphotoplace->text(), good);
    EXPECT_FALSE(photo->pixmap().isNull());

    // Set inside the script, as its checks would be silently skipped if the zoom never opened.
    bool zoomed = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* z = qobject_cast<Tfrm_zp*>(&d);
        ASSERT_NE(z, nullptr);
        EXPECT_FALSE(z->Image1->pixmap().isNull());
        zoomed = true;
        // A click on the large picture ends the zoom, which lets the click on the path field
        // return.
        z->Image1Click();
    });
    QTest::mouseClick(w->stdphotoplace, Qt::LeftButton);
    EXPECT_TRUE(zoomed);

    // Saved with its path; 新增 hides the area, opening the record shows it.
    w->stdid->setText("X1");
    w->stdname->setText(QStringLiteral("小美"));
    w->stdxxqz->setText(QStringLiteral("校长"));
    w->stdjzqz->setText(QStringLiteral("家长"));
    w->BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("新增学生档案完毕"));
    EXPECT_TRUE(photo->isHidden());
    EXPECT_EQ(db().scalar("SELECT stdphotoplace FROM tbl_student").toString(), good);
    // The double click reloads the picture from the stored path and shows the area that saving had
    // hidden.
    w->DBGrid1DblClick();
    EXPECT_FALSE(photo->isHidden());
    EXPECT_FALSE(photo->pixmap().isNull());

    // A stored path that no longer loads: the message, the rest still copied.
    db().insert("tbl_student", {{"stdid", "X2"},
                                {"stdname", QStringLiteral("小丽")},
                                {"stdphotoplace", QString(programDir() + "/gone.jpg")}});
    // The row was added behind the window's back, so the list is read again before it shows two
    // trainees.
    w->BitBtn4Click();
    ASSERT_EQ(w->DBGrid1->rows().size(), 2);
    w->DBGrid1->selectRow(1);
    w->DBGrid1DblClick();
    EXPECT_EQ(messages_.last(), QStringLiteral("此照片存放位置错误或没有保存照片!"));
    EXPECT_EQ(w->stdname->text(), QStringLiteral("小丽"));
    EXPECT_EQ(w->stdphotoplace->text(), programDir() + "/gone.jpg");
    w->close();
}

TEST_F(ClubCards, CoachingRefusesAnExpiredCardAndAsksBeforeTheReturn) {
    // K2 is made valid far ahead while K1 keeps its end of 2024-03-10, so one suggestion list
    // offers an expired and a valid card.
    db().exec("UPDATE tbl_cardgrant SET voldate = '2099-01-01' WHERE cardid = 'K2'");
    db().insert(
        "tbl_employee",
        {{"empid", "J1"}, {"empname", QStringLiteral("教练")}, {"sx", QStringLiteral("是")}});
    TShiJiao_F w(session(), frm_main);
    w.show();
    QTest::keyClicks(w.Edit1, "zs");
    QTest::keyClick(w.Edit1, Qt::Key_Return); // K1, expired
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已经过期，请核对"));
    // The refused card is not taken over: its number field stays empty.
    EXPECT_TRUE(w.Edit3->text().isEmpty());
    // Typing adds to what is there, so the field is emptied first to search for "zs" again.
    w.Edit1->clear();
    QTest::keyClicks(w.Edit1, "zs");
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.Edit3->text(), "K2");
    QTest::keyClicks(w.Edit5, "J");
    QTest::keyClick(w.Edit5, Qt::Key_Return);
    EXPECT_EQ(w.Edit6->text(), QStringLiteral("教练"));
    w.Edit7->setText("10");
    w.Edit8->setText("500");
    w.Edit9->setText("0");
    w.BitBtn1->click();
    ASSERT_EQ(w.DBGrid1->rows().size(), 1);
    // The test sets no date, so the row carries today's, which the window filled in.
    EXPECT_EQ(w.DBGrid1->rows()[0]["voldate"].toString(),
              session().now().date().toString("yyyy-MM-dd"));
    // One No for the first click, which must keep the row; the second click is answered Yes and
    // deletes it.
    messages_.answers = {ui::Answer::No};
    w.BitBtn2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sijiao"), 1);
    w.BitBtn2->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sijiao"), 0);
}

TEST_F(ClubCards, AlarmDaysShowTheStoredValuesAndHandTagsPostTheEditedRow) {
    TBaoJing_F a(session(), frm_main);
    a.show();
    a.Edit1->setText("7");
    a.Edit2->setText("3");
    a.BitBtn1->click();
    // A second window shows what was stored, since its fields owe nothing to those of the first.
    TBaoJing_F again(session(), frm_main);
    again.show();
    EXPECT_EQ(again.Edit1->text(), "7");
    EXPECT_EQ(again.Edit2->text(), "3");
    auto* t = new Tsp_frm(session(), frm_main);
    t->show();
    // Gives the empty grid a row to type into; the values reach the table only with BitBtn2.
    t->BitBtn1->click();
    t->DBGrid1->item(0, 0)->setText("12");
    t->DBGrid1->item(0, 1)->setText(QStringLiteral("空闲"));
    t->BitBtn2->click();
    EXPECT_EQ(db().scalar("SELECT zt FROM tbl_sp WHERE sp = '12'").toString(),
              QStringLiteral("空闲"));
    // Changes the row that was already posted. The second post must update tag 12, so the count
    // stays 1.
    t->DBGrid1->item(0, 1)->setText(QStringLiteral("使用"));
    t->BitBtn2->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_sp"), 1);
    EXPECT_EQ(db().scalar("SELECT zt FROM tbl_sp").toString(), QStringLiteral("使用"));
    t->close();
}

TEST_F(ClubCards, TrainingItemThenAPlanOnThePickedCard) {
    Tfrm_xlxmsz items(session(), frm_main);
    items.show();
    items.fields[0]->setText("01");
    items.fields[1]->setText(QStringLiteral("跑步"));
    items.fields[2]->setText("pb");
    items.fields[3]->setText("5");
    items.BitBtn1->click();
    ASSERT_EQ(items.DBGrid1->rows().size(), 1);
    // Only the number is filled in again, and that is enough to count as a repeat.
    items.fields[0]->setText("01");
    items.BitBtn1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    Tfrm_xljh plan(session(), frm_main);
    plan.show();
    EXPECT_EQ(plan.jssj->date(), session().now().date());
    QTest::keyClicks(plan.Edit1, "zs");
    QTest::keyClick(plan.Edit1, Qt::Key_Return);
    EXPECT_EQ(plan.Edit2->text(), "K1");
    // The "p" matches the item's code "pb"; Return brings in its number 01 and its load 5, which
    // the plan then starts from.
    QTest::keyClicks(plan.xldm, "p");
    QTest::keyClick(plan.xldm, Qt::Key_Return);
    EXPECT_EQ(plan.bh->text(), "01");
    EXPECT_EQ(plan.loads[0]->text(), "5");
    plan.BitBtn1->click();
    ASSERT_EQ(plan.DBGrid3->rows().size(), 1);
    // The plan belongs to the picked card K1, not just to the member, who also holds K2.
    EXPECT_EQ(plan.DBGrid3->rows()[0]["cardid"].toString(), "K1");
    plan.BitBtn3->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_xljh"), 0);
}

} // namespace
