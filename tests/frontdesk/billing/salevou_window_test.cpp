// Tests of the billing window driven by its controls.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/TFrmsrmm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/frontdesk_env.h"

using namespace billing_fixture;
using testing_support::FrontdeskTest;

namespace {

// Drives the billing window through its fields and buttons and checks the result in the message
// list, the database and the recorded print jobs. A bill runs in a fixed order: the card or
// walk-in is accepted, lines are committed to tbl_salevoumx as unsaved, and the save then writes
// tbl_salevou, marks the lines saved, takes the money from the card and may print. The tests also
// break that order, by an edited card, a second card, a second window or another till, and check
// that nothing is charged wrongly. The card-sale tab, its right and the password prompt are tested
// at the end.
const QString kTitle = QStringLiteral("Velatra美容院信息综合管理系统");

class BillingWindow : public BillingWindowTest {
protected:
    // Sets up the shop, a second employee, member and service, then opens the window by its menu
    // command. The data goes in first, so that the window finds it from the start.
    void SetUp() override {
        BillingWindowTest::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so the failure has to be
        // asked for here before anything relies on what it built.
        if (HasFatalFailure())
            return;
        frm_main->setPanelText(0, QStringLiteral("丽人坊"));
        receiptShop();
        addEmployee("E2", QStringLiteral("王助"), "x");
        db().exec("UPDATE tbl_employee SET email = 'wz' WHERE empid = 'E2'");
        addMember(db(), "M002", QStringLiteral("李四"), "ls");
        addService(db(), "S2", QStringLiteral("头部按摩"), "tbam");
        // The price list goes by card kind; "无" is the row for customers without a card. The same
        // service costs 60 here and 50 on 金卡, which tells the tests which row was used.
        addPrice(db(), QStringLiteral("无"), "S1", "60", "6", "");
        // Messages of the set-up are dropped, so that a test counts those of its own steps.
        messages_.clear();
        frm_main->runCommand("N34");
        w = frm_main->findChild<Tfrm_salevou*>();
        ASSERT_NE(w, nullptr);
    }

    // Goes the cashier's way: Enter in the card field, then Enter in the password field, after
    // which the card is accepted or refused. It does not check the outcome, so refused cards can
    // go through it too.
    void swipeCard(const QString& card = "C001", const QString& pw = "123") {
        type(w->cardid, card);
        enter(w->cardid);
        type(w->password, pw);
        enter(w->password);
    }
    // One line by keyboard: employee, item code, card or cash, quantity, charged.
    void billLine(const QString& code, const QString& qty, const QString& charged,
                  bool card = true) {
        // The order of the fields matters: the item's price depends on the accepted card, and the
        // amount on the item and the quantity. Employee two and the item kind are passed with
        // Enter and keep what they hold.
        type(w->mrsname, "lm");
        enter(w->mrsname);
        enter(w->zlname);
        enter(w->prokind);
        type(w->procode, code);
        enter(w->procode);
        w->ynsub->setCurrentText(card ? kYes : kNo);
        enter(w->ynsub);
        enter(w->ynpoint);
        type(w->salenum, qty);
        enter(w->salenum);
        // Set after the Enter in the quantity field, because that Enter works out the amount from
        // price and quantity and would overwrite the charged sum. The Enter that follows commits
        // the line.
        w->edt_kwje->setText(charged);
        enter(w->edt_kwje);
    }
    // 李四's card C002, password "999".
    void addSecondMembersCard() {
        // A Card starts out with 张三's member number and name, so both are replaced to make it
        // another member's. The balance stays at its preset 100.
        Card other;
        other.cardid = "C002";
        other.memno = "M002";
        other.memname = QStringLiteral("李四");
        other.password = "999";
        addCard(db(), other);
    }
    // Counts in the whole table and not by bill number, so lines of other windows and tills are
    // included.
    int unsaved() {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n", {{"n", kNo}});
    }
    Tfrm_salevou* w = nullptr;
};

TEST_F(BillingWindow, OpensWithBillAndLineNumbersAndEmptyTotals) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("会员开单"));
    // The date in the numbers is the test's fixed day, 2026-12-15, which the expiry and sale dates
    // below rely on as well.
    EXPECT_TRUE(w->saleid->text().startsWith("Bkd20261215")) << w->saleid->text().toStdString();
    EXPECT_TRUE(w->lsid->text().startsWith("Bls20261215")) << w->lsid->text().toStdString();
    // An untouched bill shows a bare "0"; once a line was committed or withdrawn, the totals are
    // written with two decimals, as "0.00".
    EXPECT_EQ(w->knje->text(), "0");
    EXPECT_EQ(w->edt_ssje->text(), "0");
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("服务||货品开单"));
    EXPECT_EQ(w->PageControl1->tabText(3), QStringLiteral("售卡开单"));
    // A tab page that is not shown may itself be disabled, so the button is asked relative to its
    // page; isEnabled() would mix in the state of the page.
    EXPECT_TRUE(
        w->sb_xz->isEnabledTo(w->PageControl1->widget(3))); // the administrator may sell cards
    EXPECT_NE(frontdesk::windows().create("TFrmsrmm", nullptr), nullptr);
}

// One attempt to enter a card. cardid and password are what the cashier types; the four values
// after them belong to the stored card, which has the number C009 and the password 777 in each
// case.
struct CardCase {
    const char* name;
    const char* cardid;
    const char* password;
    const char* surmoney;
    const char* limdown;
    const char* voldate;
    const char* ynvolid;
    const char* message; // empty: accepted
};

class CardEntry : public BillingWindow, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardEntry, ChecksInTheirOrder) {
    const CardCase& c = GetParam();
    Card k;
    k.cardid = "C009";
    k.password = "777";
    k.surmoney = c.surmoney;
    k.limdown = c.limdown;
    k.voldate = c.voldate;
    // The table holds plain char strings, so Chinese text has to be read as UTF-8 before it is
    // stored or compared.
    k.ynvolid = QString::fromUtf8(c.ynvolid);
    addCard(db(), k);
    messages_.clear();
    swipeCard(c.cardid, c.password);
    if (QString::fromUtf8(c.message).isEmpty()) {
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        EXPECT_EQ(w->cardname->text(), QStringLiteral("金卡"));
        EXPECT_EQ(w->memcode->text(), QStringLiteral("张三"));
        // With a card the member is the card's owner and must not be typed over; without a card
        // the same field is open for a search.
        EXPECT_TRUE(w->memcode->isReadOnly());
        EXPECT_EQ(w->ynsub->currentText(), kYes);
        EXPECT_EQ(w->billmemno, "M001");
    } else {
        // Exactly one message: the checks stop at the first that fails. The ASSERT also guards the
        // indexing of the list below.
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(messages_.shown[0].title, kTitle);
        EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
        // A refused card must leave no card name, since the later steps take an empty name as no
        // accepted card.
        EXPECT_TRUE(w->cardname->text().isEmpty());
    }
}

// The cases fix limits and order. A balance of 20.00 against a limit of 20 passes and 19.99 does
// not, so only less than the limit is refused. A card whose expiry is today, 2026-12-15, has
// already expired. CentBelowLowerLimit is also expired and has a wrong password, and
// ExpiredBeforePassword has a wrong password too, so the message shows which check comes first. A
// stopped card is answered like an unknown one, and blanks around number and password are dropped.
INSTANTIATE_TEST_SUITE_P(
    Billing, CardEntry,
    ::testing::Values(
        CardCase{"Accepted", "C009", "777", "100", "0", "2030-01-01", "是", ""},
        CardCase{"BlanksAroundPassword", " C009 ", " 777 ", "100", "0", "2030-01-01", "是", ""},
        CardCase{"BalanceEqualsLowerLimit", "C009", "777", "20.00", "20", "2030-01-01", "是", ""},
        CardCase{"NoPassword", "C009", "", "100", "0", "2030-01-01", "是", "请先输入密码再确认!"},
        CardCase{"Unknown", "C404", "777", "100", "0", "2030-01-01", "是", "此卡无效,请核对!"},
        CardCase{"Stopped", "C009", "777", "100", "0", "2030-01-01", "否", "此卡无效,请核对!"},
        // Below the limit is told before expiry and the password.
        CardCase{"CentBelowLowerLimit", "C009", "bad", "19.99", "20", "2020-01-01", "是",
                 "此卡余额超过余额下限,请核对!"},
        CardCase{"ExpiredBeforePassword", "C009", "bad", "100", "0", "2026-12-14", "是",
                 "对不起,此卡已过期,请核对!"},
        CardCase{"ExpiresTodayAtMidnight", "C009", "777", "100", "0", "2026-12-15", "是",
                 "对不起,此卡已过期,请核对!"},
        CardCase{"WrongPassword", "C009", "778", "100", "0", "2030-01-01", "是",
                 "密码不正确,请核对!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BillingWindow, WithoutACardTheMemberIsChosenByName) {
    // Clears the field; Enter on an empty card number turns the bill into one without a card, and
    // Enter on the empty password is then no error.
    type(w->cardid, "");
    enter(w->cardid);
    enter(w->password);
    EXPECT_EQ(w->cardid->text(), QStringLiteral("无"));
    EXPECT_EQ(w->cardname->text(), QStringLiteral("无"));
    EXPECT_EQ(w->ynsub->currentText(), kNo);
    EXPECT_FALSE(w->memcode->isReadOnly());
    // The letter matches the member code "ls" of 李四. Enter takes the member from the list along
    // with the number, which a name alone would not give.
    type(w->memcode, "l");
    EXPECT_TRUE(w->grid_member->isVisible());
    enter(w->memcode);
    EXPECT_EQ(w->memcode->text(), QStringLiteral("李四"));
    EXPECT_EQ(w->billmemno, "M002");
    EXPECT_FALSE(w->grid_member->isVisible());
    // The price list row of "无": 60.
    billLine("mb", "1", "60", false);
    ASSERT_EQ(unsaved(), 1);
    // A cash line counts in ysxj and leaves the card total knje at zero; the line itself carries
    // "无" as its card number.
    EXPECT_EQ(w->ysxj->text(), "60.00");
    EXPECT_EQ(w->knje->text(), "0.00");
    EXPECT_EQ(db().scalar("SELECT cardid FROM tbl_salevoumx").toString(), QStringLiteral("无"));
}

// The member search lists in a set of the billing window's own: the member
// window's list is not left on the search.
TEST_F(BillingWindow, MemberSearchLeavesTheMemberWindowsListAlone) {
    // Fills the member window's set with both members first, so that a search running in the same
    // set would show as a drop from 2 rows to 1.
    dm->ado_member->reopen("select * from tbl_member");
    const int all = dm->ado_member->rowCount();
    ASSERT_EQ(all, 2);
    w->cardid->setFocus();
    enter(w->cardid);
    enter(w->password);
    type(w->memcode, "l");
    EXPECT_TRUE(w->grid_member->isVisible());
    EXPECT_EQ(w->grid_member->model()->rowCount(), 1);
    EXPECT_EQ(dm->ado_member->rowCount(), all);
}

TEST_F(BillingWindow, ItemPickNeedsExactlyOnePriceRow) {
    swipeCard();
    type(w->mrsname, "lm");
    enter(w->mrsname);
    enter(w->zlname);
    // No price-list row for 头部按摩 on 金卡.
    type(w->procode, "tb");
    // The list of services offers the item by its code "tbam" even though it has no price for this
    // card; the price is looked up when Enter picks it.
    EXPECT_TRUE(w->grid_server->isVisible());
    messages_.clear();
    enter(w->procode);
    EXPECT_EQ(messages_.last(), QStringLiteral("此项目对应此卡尚未定价,请核对!"));
    // The refusal also closes the list and leaves the price empty, so no line can be built on the
    // unpriced item.
    EXPECT_FALSE(w->grid_server->isVisible());
    EXPECT_TRUE(w->salemoney->text().isEmpty());
    // One row: price and commissions from it; commission two only with an employee two.
    type(w->procode, "mb");
    enter(w->procode);
    EXPECT_EQ(w->procode->text(), QStringLiteral("面部护理"));
    EXPECT_EQ(w->salemoney->text(), "50");
    EXPECT_EQ(w->mrstc->text(), "5");
    // The price row holds a commission for employee two as well (the next test gets 2 from it),
    // but it stays 0 while no such employee is picked.
    EXPECT_EQ(w->zltc->text(), "0");
    EXPECT_EQ(w->kindword, QStringLiteral("美容"));
    EXPECT_EQ(w->courselsid, QStringLiteral("无"));
    // Asks the window for its own focus child, which does not depend on the window being the
    // active one on the desktop.
    EXPECT_EQ(w->focusWidget(), w->ynsub);
    // An unknown code: no list, the field is cleared.
    type(w->procode, "zz");
    enter(w->procode);
    EXPECT_TRUE(w->procode->text().isEmpty());
}

// Follows one line with two employees through the arithmetic. Three times the price row's 50, 5
// and 2 give 150, 15 and 6; charging 120 of the 150 is stored as a discount of 0.80, while the
// commission stays at 6.00.
TEST_F(BillingWindow, EmployeeTwoAndQuantityCommissions) {
    swipeCard();
    type(w->mrsname, "lm");
    enter(w->mrsname);
    type(w->zlname, "wz");
    enter(w->zlname);
    // The picked employee is kept as a number beside the name shown; the committed line stores
    // both.
    EXPECT_EQ(w->emp1no, "E1");
    EXPECT_EQ(w->emp2no, "E2");
    enter(w->prokind);
    type(w->procode, "mb");
    enter(w->procode);
    EXPECT_EQ(w->zltc->text(), "2");
    type(w->salenum, "3");
    enter(w->salenum);
    enter(w->salenum); // a second Enter does not multiply again
    EXPECT_EQ(w->mrstc->text(), "15");
    EXPECT_EQ(w->zltc->text(), "6");
    EXPECT_EQ(w->edt_kwje->text(), "150");
    w->edt_kwje->setText("120");
    enter(w->edt_kwje);
    const auto l = db().select("SELECT * FROM tbl_salevoumx");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].value("mrsno").toString(), "E1");
    EXPECT_EQ(l[0].value("zlno").toString(), "E2");
    EXPECT_EQ(l[0].value("zlname").toString(), QStringLiteral("王助"));
    EXPECT_EQ(l[0].value("kw").toString(), "0.80");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT zltc FROM tbl_saleemployee")).toString(2),
              "6.00");
    EXPECT_EQ(w->knje->text(), "120.00");
    // After the commit the employees stay, names with their numbers, and a
    // new line number is drawn.
    EXPECT_EQ(w->mrsname->text(), QStringLiteral("李美"));
    EXPECT_EQ(w->emp1no, "E1");
    EXPECT_EQ(w->zlname->text(), QStringLiteral("王助"));
    EXPECT_EQ(w->emp2no, "E2");
    // The next line needs its own number, as lines are withdrawn and saved by it.
    EXPECT_NE(w->lsid->text(), l[0].value("lsid").toString());
    EXPECT_EQ(w->mrstc->text(), "0");
    EXPECT_EQ(w->focusWidget(), w->mrsname);
    // A name typed over the kept one is no employee until picked.
    type(w->zlname, QStringLiteral("nobody"));
    // Editing the name drops the number at once, so the former employee cannot get the commission
    // under a new name.
    EXPECT_TRUE(w->emp2no.isEmpty());
    enter(w->prokind);
    type(w->procode, "mb");
    enter(w->procode);
    // Quantity and amount are filled directly to get past the empty-field check, so that the
    // refusal left is the one about employee two.
    w->salenum->setText("1");
    w->edt_kwje->setText("50");
    messages_.clear();
    enter(w->edt_kwje);
    EXPECT_EQ(messages_.last(), QStringLiteral("员工二请按员工代码从列表中选取!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 1);
}

// Each billing window keeps its own bill's lines: withdrawing in one never
// touches the other's.
TEST_F(BillingWindow, TwoWindowsKeepTheirOwnLines) {
    swipeCard();
    billLine("mb", "1", "20");
    const QString firstBill = w->saleid->text();
    Tfrm_salevou* first = w;
    frm_main->runCommand("N34");
    Tfrm_salevou* second = nullptr;
    // The main window now has two billing windows as children; the second is the one that is not
    // the first.
    for (Tfrm_salevou* s : frm_main->findChildren<Tfrm_salevou*>())
        if (s != first)
            second = s;
    ASSERT_NE(second, nullptr);
    // swipeCard and billLine work on w, so it is pointed at the second window before they are used
    // again.
    w = second;
    swipeCard();
    billLine("mb", "1", "20");
    ASSERT_EQ(unsaved(), 2);
    // Both lines are in the same table, but each window's set lists by its own bill number and so
    // shows one row.
    EXPECT_EQ(first->linesSet()->rowCount(), 1);
    EXPECT_EQ(first->linesSet()->text("saleid"), firstBill);

    messages_.answers = {ui::Answer::Yes};
    // Withdraws the first window's line; the counts below prove that the second's line and total
    // are left as they were.
    first->SpeedButton5->click();
    EXPECT_EQ(unsaved(), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE saleid = :s",
                    {{"s", second->saleid->text()}}),
              1);
    EXPECT_EQ(second->linesSet()->rowCount(), 1);
    EXPECT_EQ(second->knje->text(), "20.00");
    EXPECT_EQ(first->knje->text(), "0.00");
    w = first;
}

// A card number edited after the card was accepted is no accepted card:
// lines and the save refuse until it is accepted again with its password.
struct EditedCard {
    const char* name;
    const char* typed; // over the accepted card's number, without Enter
};

class CardEditedAfterAcceptance : public BillingWindow,
                                  public ::testing::WithParamInterface<EditedCard> {};

TEST_P(CardEditedAfterAcceptance, RefusedUntilAcceptedAgain) {
    Card other;
    other.cardid = "C002";
    other.password = "999";
    addCard(db(), other);
    swipeCard();
    billLine("mb", "1", "20");
    ASSERT_EQ(unsaved(), 1);
    w->cardid->setFocus();
    // Setting the text is enough to void the acceptance: the card name goes empty at once, before
    // any key is pressed in the field.
    w->cardid->setText(QString::fromUtf8(GetParam().typed)); // no Enter, no password
    EXPECT_TRUE(w->cardname->text().isEmpty());
    messages_.clear();
    billLine("mb", "1", "20");
    // The line fails on the empty card name, the same check that stops the save further down.
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(unsaved(), 1);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    // Both balances are checked, because a save could wrongly charge either the card typed now or
    // the one accepted before.
    EXPECT_EQ(balance(db(), "C002").toString(2), "100.00");
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
}

// Typing "无" by hand is an edit like the others; it becomes a walk-in only through Enter.
INSTANTIATE_TEST_SUITE_P(Cases, CardEditedAfterAcceptance,
                         ::testing::Values(EditedCard{"another_card", "C002"},
                                           EditedCard{"cleared", ""},
                                           EditedCard{"cash_word", "无"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another card over committed lines, however it comes (typed over the card,
// after 信息清空, a walk-in's lines, Enter for a walk-in over card lines), is
// refused as the tab change is: the lines and the bill's card and member
// stay, and the save pays from the first card for its own member.
struct SecondCard {
    const char* name;
    bool firstCard;        // the lines on 张三's card C001, else a walk-in's (张三 picked)
    bool clearedFirst;     // 信息清空 before the second card
    const char* second;    // the card then typed and entered ("": a walk-in)
    const char* cardShown; // the card field after the refusal
};

class SecondCardOverLines : public BillingWindow,
                            public ::testing::WithParamInterface<SecondCard> {};

// Tries a second card over committed lines, then saves the bill to see who pays. The refusal has
// to restore the card, the member and the card name together, as the save takes all of them from
// the window.
TEST_P(SecondCardOverLines, IsRefusedAndTheFirstCardPays) {
    const SecondCard& c = GetParam();
    addSecondMembersCard();
    if (c.firstCard) {
        swipeCard();
    } else {
        type(w->cardid, "");
        enter(w->cardid);
        enter(w->password);
        type(w->memcode, "zs");
        enter(w->memcode);
    }
    ASSERT_EQ(w->billmemno, "M001");
    // A cash line works for both kinds of bill; the card bill gets a card line of 30 as well,
    // which is the only sum that may leave a card.
    billLine("mb", "1", "20", false);
    if (c.firstCard)
        billLine("mb", "1", "30", true);
    const int lines = unsaved();
    ASSERT_EQ(lines, c.firstCard ? 2 : 1);
    if (c.clearedFirst)
        w->SpeedButton6->click();
    messages_.clear();
    // "999" is the right password of C002, so the lines already on the bill are what the refusal
    // is about, not the card itself.
    swipeCard(QString::fromLatin1(c.second), "999");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("本单已有其他卡的项目,请先删除记录!")});
    EXPECT_EQ(unsaved(), lines);
    EXPECT_EQ(w->cardid->text(), QString::fromUtf8(c.cardShown));
    EXPECT_EQ(w->acceptedCard, QString::fromUtf8(c.cardShown));
    EXPECT_EQ(w->memcode->text(), QStringLiteral("张三"));
    EXPECT_EQ(w->billmemno, "M001");
    EXPECT_EQ(w->cardname->text(), c.firstCard ? QStringLiteral("金卡") : QStringLiteral("无"));

    // Employee one is picked again, so that the field is filled for the save whatever 信息清空 left in
    // it.
    type(w->mrsname, "lm");
    enter(w->mrsname);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    // value(0) gives an empty map when no bill was written, so the checks below fail instead of
    // reading past the end.
    const QVariantMap bill = db().select("SELECT memno, memname FROM tbl_salevou").value(0);
    EXPECT_EQ(bill.value("memno").toString(), "M001");
    EXPECT_EQ(bill.value("memname").toString(), QStringLiteral("张三"));
    EXPECT_EQ(unsaved(), 0);
    // 100 - 30 = 70 for the card bill: the cash line of 20 must not be taken from the card. A
    // walk-in's bill leaves both cards at 100.
    EXPECT_EQ(balance(db(), "C001").toString(2), c.firstCard ? "70.00" : "100.00");
    EXPECT_EQ(balance(db(), "C002").toString(2), "100.00");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondCardOverLines,
    ::testing::Values(SecondCard{"another_card_over_card_lines", true, false, "C002", "C001"},
                      SecondCard{"another_card_after_clearing", true, true, "C002", "C001"},
                      SecondCard{"walk_in_over_card_lines", true, false, "", "C001"},
                      SecondCard{"card_over_walk_in_lines", false, false, "C002", "无"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once its lines are withdrawn, the bill takes the other card.
TEST_F(BillingWindow, AnotherCardIsTakenOnceTheLinesAreWithdrawn) {
    addSecondMembersCard();
    swipeCard();
    billLine("mb", "1", "30");
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton5->click();
    // The rule looks at lines still on the bill, so with none left the second card must go through
    // without a message.
    ASSERT_EQ(unsaved(), 0);
    messages_.clear();
    swipeCard("C002", "999");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(w->acceptedCard, "C002");
    EXPECT_EQ(w->billmemno, "M002");
}

// A change of item kind drops the pick of the former kind.
TEST_F(BillingWindow, KindChangedAfterAPickDropsThePick) {
    swipeCard();
    type(w->mrsname, "lm");
    enter(w->mrsname);
    enter(w->zlname);
    // The kind is set outright before the pick, so that the switch to 货品 below is a real change;
    // choosing the entry already shown would signal nothing.
    w->prokind->setCurrentText(QStringLiteral("服务"));
    type(w->procode, "mb");
    enter(w->procode);
    ASSERT_FALSE(w->itemid.isEmpty());
    w->prokind->setCurrentText(QStringLiteral("货品"));
    EXPECT_TRUE(w->itemid.isEmpty());
    EXPECT_TRUE(w->procode->text().isEmpty());
    EXPECT_TRUE(w->salemoney->text().isEmpty());
    // Quantity and amount are filled again, which leaves the dropped item as what is missing when
    // the commit is refused.
    w->salenum->setText("1");
    w->edt_kwje->setText("20");
    messages_.clear();
    enter(w->edt_kwje);
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(unsaved(), 0);
}

// The bill and line numbers can be read whole at the window's own size.
TEST_F(BillingWindow, NumberFieldsShowTheWholeNumber) {
    w->resize(w->sizeHint());
    for (QLineEdit* e : {w->saleid, w->lsid}) {
        // A number of 25 characters, measured in the field's own font, so the check holds for
        // whatever font the test machine uses.
        e->setText(QStringLiteral("BKD%1").arg("2026121509300012345678"));
        const int needed = e->fontMetrics().horizontalAdvance(e->text());
        EXPECT_GE(e->width(), needed) << e->objectName().toStdString();
    }
}

TEST_F(BillingWindow, KeyFilterAndQuantityMessages) {
    swipeCard();
    messages_.clear();
    w->salenum->setFocus();
    // The key is refused while typing: the message comes and the letter never reaches the field.
    QTest::keyClick(w->salenum, Qt::Key_A);
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    EXPECT_TRUE(w->salenum->text().isEmpty());
    QTest::keyClicks(w->salenum, "2.5");
    // The point passes the key filter because a decimal is made of allowed keys; it is the Enter
    // below that refuses 2.5 as a quantity, with the same message as for an empty field.
    EXPECT_EQ(w->salenum->text(), "2.5");
    messages_.clear();
    enter(w->salenum);
    EXPECT_EQ(messages_.last(), QStringLiteral("请填入数量"));
    w->salenum->clear();
    enter(w->salenum);
    EXPECT_EQ(messages_.last(), QStringLiteral("请填入数量"));
    // A commit with fields missing.
    messages_.clear();
    // Enter in the amount field is the commit, and it checks the other fields itself even when the
    // cashier jumps straight to it.
    enter(w->edt_kwje);
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(unsaved(), 0);
}

TEST_F(BillingWindow, NumberFieldsLetEditingAndMovingKeysThrough) {
    swipeCard();
    type(w->salenum, "12");
    messages_.clear();
    // Keys that edit or move must not be taken for illegal input: select all, delete, and Tab,
    // which comes last because it leaves the field.
    for (auto [key, mods] : {std::pair{Qt::Key_A, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             {Qt::Key_Delete, Qt::NoModifier},
                             {Qt::Key_Tab, Qt::NoModifier}}) {
        w->salenum->setFocus();
        QTest::keyClick(w->salenum, key, mods);
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // Tab was not only tolerated without a message but also did its work.
    EXPECT_NE(w->focusWidget(), w->salenum);
}

TEST_F(BillingWindow, WithdrawingACardLineAdjustsTheTotals) {
    // A second item with its own price makes the line to be withdrawn easy to find by item number.
    addService(db(), "S3", QStringLiteral("肩颈"), "jj");
    addPrice(db(), QStringLiteral("金卡"), "S3", "30");
    swipeCard();
    billLine("mb", "1", "20");
    billLine("jj", "1", "30");
    billLine("mb", "1", "20", false);
    ASSERT_EQ(unsaved(), 3);
    EXPECT_EQ(w->knje->text(), "50.00");
    EXPECT_EQ(w->ysxj->text(), "20.00");
    EXPECT_EQ(w->edt_ssje->text(), "70.00");
    db::DataSet* lines = w->linesSet();
    // The button deletes the current row of the lines set, so the wanted line is made current
    // first.
    ASSERT_TRUE(lines->locate("proid", "S3"));
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton5->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实想删除此记录吗?"));
    EXPECT_EQ(unsaved(), 3);
    // Located again, so that the delete hits this line wherever the cursor stands after the
    // refused attempt.
    ASSERT_TRUE(lines->locate("proid", "S3"));
    // The single No is used up, and a question without a prepared answer counts as confirmed, so
    // this click deletes.
    w->SpeedButton5->click();
    EXPECT_EQ(unsaved(), 2);
    EXPECT_EQ(w->knje->text(), "20.00");
    EXPECT_EQ(w->ysxj->text(), "20.00");
    EXPECT_EQ(w->edt_ssje->text(), "40.00");
    EXPECT_EQ(lines->rowCount(), 2);
}

// 实收金额 typed by the cashier keeps its discount (2 off the 20) through the
// next commit and withdraw, which move it by their worth; the save takes it,
// and the next bill starts from the totals again.
TEST_F(BillingWindow, TypedDiscountStaysUntilTheBillIsSaved) {
    addService(db(), "S3", QStringLiteral("肩颈"), "jj");
    addPrice(db(), QStringLiteral("金卡"), "S3", "30");
    swipeCard();
    billLine("mb", "1", "20", false);
    ASSERT_EQ(w->edt_ssje->text(), "20.00");
    type(w->edt_ssje, "18");
    billLine("jj", "1", "30", false);
    // 18 + 30 = 48, whereas adding up the lines would give 50 and lose the discount; the cash
    // total beside it does show the 50.
    EXPECT_EQ(w->edt_ssje->text(), "48.00");
    EXPECT_EQ(w->ysxj->text(), "50.00");
    ASSERT_TRUE(w->linesSet()->locate("proid", "S3"));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton5->click();
    ASSERT_EQ(unsaved(), 1);
    EXPECT_EQ(w->ysxj->text(), "20.00");
    // 48 - 30 = 18: the withdrawn line takes away its own worth and the discount on the other line
    // remains.
    EXPECT_EQ(w->edt_ssje->text(), "18.00");
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(unsaved(), 0);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "18.00");
    // The save resets the field, so the discount of 2 cannot carry over: the next line of 20 shows
    // 20.00 again.
    EXPECT_EQ(w->edt_ssje->text(), "0");
    swipeCard();
    billLine("mb", "1", "20", false);
    EXPECT_EQ(w->edt_ssje->text(), "20.00");
}

TEST_F(BillingWindow, ReceiptPricesInTheirShortestForm) {
    addService(db(), "S3", QStringLiteral("肩颈"), "jj");
    addPrice(db(), QStringLiteral("金卡"), "S3", "12.50");
    swipeCard();
    billLine("jj", "1", "12.5");
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton7->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    // The list holds 12.50, the receipt shows 12.5: the item text drops closing zeros from the
    // price.
    EXPECT_NE(printer_.last()->find(QStringLiteral("肩颈[1][12.5]")), nullptr);
}

// A customer without a card: the card field says how, and the cash bill goes
// through by Enter; the item kind chosen stays for the next bill.
TEST_F(BillingWindow, WalkInCashBillByEnterKeepsTheItemKind) {
    EXPECT_EQ(w->cardid->placeholderText(), QStringLiteral("无卡请直接回车"));
    w->cardid->setFocus();
    enter(w->cardid);
    enter(w->password);
    type(w->memcode, "l");
    enter(w->memcode);
    billLine("mb", "1", "60", false);
    ASSERT_EQ(unsaved(), 1);
    // Chosen after the line was committed, so that the check at the end is about the save keeping
    // the kind.
    w->prokind->setCurrentText(QStringLiteral("服务"));
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(unsaved(), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    EXPECT_EQ(w->prokind->currentText(), QStringLiteral("服务"));
}

// A walk-in billed by a typed name: the member list that finds nobody drops
// down over the window without squeezing the bill's lines, and goes when the
// cashier moves on; no list is left over the next bill.
TEST_F(BillingWindow, WalkInNameTypedLeavesNoListBehind) {
    w->cardid->setFocus();
    enter(w->cardid);
    enter(w->password);
    QApplication::processEvents(); // the layout settled
    // Taken before the list opens and compared afterwards: the list has to lie over the window,
    // not push the lines' table out of its place.
    const QRect lines = w->DBGrid1->geometry();
    typeText(w->memcode, QStringLiteral("王五"));
    EXPECT_TRUE(w->grid_member->isVisible()); // shown even when it finds nobody
    QApplication::processEvents();
    EXPECT_EQ(w->DBGrid1->geometry(), lines);
    enter(w->memcode);
    EXPECT_FALSE(w->grid_member->isVisible());
    // With nobody found, Enter keeps the typed name as the walk-in's and goes on to the employee.
    EXPECT_EQ(w->memcode->text(), QStringLiteral("王五"));
    EXPECT_EQ(w->focusWidget(), w->mrsname);
    // A list with members in it squeezes nothing either; Tab moves on without it.
    type(w->memcode, "l");
    ASSERT_TRUE(w->grid_member->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(w->DBGrid1->geometry(), lines);
    QTest::keyClick(w->memcode, Qt::Key_Tab);
    EXPECT_FALSE(w->grid_member->isVisible());
    typeText(w->memcode, QStringLiteral("王五"));
    billLine("mb", "1", "60", false);
    ASSERT_EQ(unsaved(), 1);
    // The name is changed after the line was committed and the list is still open when the save is
    // clicked: the bill gets the name as it stands at the save, and the list closes with it.
    typeText(w->memcode, QStringLiteral("王"));
    ASSERT_TRUE(w->grid_member->isVisible());
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE memname = :n",
                    {{"n", QStringLiteral("王")}}),
              1);
    EXPECT_FALSE(w->grid_member->isVisible());
}

TEST_F(BillingWindow, WithdrawOnAnEmptyBill) {
    w->SpeedButton5->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("记录为空,无需删除!"));
}

TEST_F(BillingWindow, SaveWithReceiptPrintsAfterTheWrites) {
    swipeCard();
    billLine("mb", "1", "33.33");
    // Read before the save, because the window draws a new number for the next bill right after
    // it.
    const QString bill = w->saleid->text();
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton7->click();
    // The question about printing is the only message; a save that succeeds says nothing more.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    // Read to four decimals to show that 100 - 33.33 leaves exactly 66.67 without a stray
    // fraction.
    EXPECT_EQ(balance(db(), "C001").toString(4), "66.6700");
    EXPECT_EQ(unsaved(), 0);
    EXPECT_EQ(
        db().scalar("SELECT ynprint FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}).toString(),
        kNo);
    // Makes sure a job exists before last() is followed to its recording.
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    EXPECT_EQ(d->row(70), (QStringList{QStringLiteral("开 单 号："), bill}));
    // The balance on the receipt is the one after the deduction, so it can only be right once the
    // writes are done.
    EXPECT_EQ(d->row(96), (QStringList{QStringLiteral("减卡总额："), "33.33",
                                       QStringLiteral("卡中余额："), "66.67"}));
    EXPECT_NE(d->find(QStringLiteral("《丽人坊会员开单票据》")), nullptr);
    EXPECT_NE(d->find(QStringLiteral("面部护理[1][50]")), nullptr); // the shortest price text
    EXPECT_NE(d->find(QStringLiteral("电    话:0731-1234567")), nullptr);
    // The window is ready for the next bill.
    EXPECT_NE(w->saleid->text(), bill);
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(w->knje->text(), "0");
    EXPECT_EQ(w->linesSet()->rowCount(), 0);
}

TEST_F(BillingWindow, AnswerNoSavesWithoutPrinting) {
    swipeCard();
    // 2 * 50 uses up the whole balance of 100: spending a card down to zero is allowed. The answer
    // No concerns the print alone, the bill is saved either way.
    billLine("mb", "2", "100");
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_TRUE(printer_.jobs.isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "0.00");
}

TEST_F(BillingWindow, UnprintableReceiptLeavesTheBillSavedAndSaysSo) {
    // Makes the print fail. It comes after the writes, so the failure must neither undo the bill
    // nor give the money back; the cashier is sent to the reissue instead of billing twice.
    printer_.fail = true;
    swipeCard();
    billLine("mb", "1", "50");
    messages_.clear();
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("单据已保存,但票据未能打印,请用单据补发重新打印!"));
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Warning);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE ynprint = :n", {{"n", kNo}}), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "50.00");
}

TEST_F(BillingWindow, BalanceSpentElsewhereStopsTheSave) {
    swipeCard();
    // Within the 100 on the card at this point, so the line itself is accepted.
    billLine("mb", "1", "80");
    // Another till takes 30 of the 100 meanwhile.
    auto other = secondConnection();
    other->exec("UPDATE tbl_cardgrant SET surmoney = 70 WHERE cardid = 'C001'");
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton7->click();
    // 80 is more than the 70 now left. The save has to read the balance again from the database,
    // as this window last saw 100.
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡余额不够本次消费,请核对!"));
    EXPECT_TRUE(printer_.jobs.isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    // The refused save leaves no half-written bill: no header, the line still unsaved, and the
    // balance as the other till left it.
    EXPECT_EQ(unsaved(), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "70.00");
}

TEST_F(BillingWindow, SaveTakesOnlyTheLinesThisWindowCommitted) {
    swipeCard();
    billLine("mb", "1", "20");
    billLine("mb", "1", "30");
    // The window remembers the numbers of the lines it committed, and the save goes by this list
    // and not by the bill number alone.
    ASSERT_EQ(w->committedLsids.size(), 2);
    // The second line is withdrawn again: the save must not miss it.
    ASSERT_TRUE(w->linesSet()->locate("lsid", w->committedLsids.last()));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton5->click();
    ASSERT_EQ(w->committedLsids.size(), 1);
    // Another till's line under this window's bill number, on another card.
    Card other;
    // A card of its own for the foreign line, so that a save taking that line too would show in
    // this balance.
    other.cardid = "C002";
    addCard(db(), other);
    billing::BillLine foreign;
    foreign.saleid = w->saleid->text();
    foreign.lsid = "Bls-other";
    foreign.prokind = QStringLiteral("服务");
    foreign.proid = "S1";
    foreign.salemoney = Money::fromString("50");
    foreign.kwdiscount = 1;
    foreign.cardname = QStringLiteral("金卡");
    foreign.cardid = "C002";
    foreign.ynsub = kYes;
    // Committed over a second connection and past the window, so its number is not in the window's
    // list although the bill number is the same.
    ASSERT_EQ(billing::commitLine(*secondConnection(), foreign), billing::CommitVerdict::Committed);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    // 100 - 20 = 80: neither the withdrawn 30 nor the foreign 50 is charged, and the foreign line
    // stays unsaved.
    EXPECT_EQ(balance(db(), "C001").toString(2), "80.00");
    EXPECT_EQ(balance(db(), "C002").toString(2), "100.00");
    EXPECT_EQ(db().scalar("SELECT ynsave FROM tbl_salevoumx WHERE lsid = 'Bls-other'").toString(),
              kNo);
    EXPECT_TRUE(w->committedLsids.isEmpty());
}

TEST_F(BillingWindow, SaveRefusesMissingFieldsAndEmptyBills) {
    messages_.clear();
    w->SpeedButton7->click();
    // Empty fields are reported ahead of an empty bill; with card and employee filled in, the same
    // click gets to the second message.
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    swipeCard();
    // Set as plain text without picking from the list, which is enough to fill the field for this
    // check.
    w->mrsname->setText(QStringLiteral("李美"));
    messages_.clear();
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("空信息,无需保存打印!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
}

TEST_F(BillingWindow, SaveNowPrintLaterWritesToTheCentAndKeepsTheBillForReissue) {
    swipeCard();
    billLine("mb", "1", "33.33");
    const QString bill = w->saleid->text();
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    // Called directly. It asks its own question, writes like the other save and leaves the
    // printing for later.
    w->savenowprintlater();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想先保存以后再打印单据吗?")});
    EXPECT_TRUE(printer_.jobs.isEmpty());
    const auto h = db().select("SELECT * FROM tbl_salevou");
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value("saleid").toString(), bill);
    EXPECT_EQ(h[0].value("ynprint").toString(), kNo);
    EXPECT_EQ(h[0].value("saledate").toString(), "2026-12-15");
    EXPECT_EQ(h[0].value("memno").toString(), "M001");
    EXPECT_EQ(balance(db(), "C001").toString(4), "66.6700");
    EXPECT_NE(w->saleid->text(), bill);
    // Nothing left: said so; No stops silently.
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    w->savenowprintlater();
    // The question comes first even on an empty bill; only after Yes is the cashier told that
    // there is nothing to save.
    EXPECT_EQ(messages_.last(), QStringLiteral("空信息,无需保存!"));
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->savenowprintlater();
    // The question alone: after No the empty bill is not mentioned.
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(BillingWindow, CloseAndTabChangeRefusedWhileLinesAreUnsaved) {
    swipeCard();
    billLine("mb", "1", "50");
    const QString bill = w->saleid->text();
    messages_.clear();
    // The refused change has to go back to the first tab by itself and must not draw a new bill
    // number, since the committed line hangs on the old one.
    w->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("你已经进行开单操作了，如果你不想开单请先删除记录！"));
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    EXPECT_EQ(w->saleid->text(), bill);
    messages_.clear();
    w->SpeedButton9->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请先清除收银记录在关闭窗体！"));
    EXPECT_TRUE(w->isVisible());
    // Gives the lines set a current row for the delete below, whose question is confirmed without
    // a prepared answer.
    w->linesSet()->first();
    w->SpeedButton5->click();
    w->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(w->PageControl1->currentIndex(), 3);
    EXPECT_TRUE(w->PageControl1->widget(3)->isEnabled());
    // The page left behind is disabled, so its fields cannot be worked while the other tab is in
    // use.
    EXPECT_FALSE(w->PageControl1->widget(0)->isEnabled());
}

TEST_F(BillingWindow, CourseThatIsFullCannotBePicked) {
    // A course of 10 treatments with all 10 taken. At 9 taken, set further down, one is left and
    // the same pick goes through.
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 10);
    swipeCard();
    // The item kind decides which list the code searches: courses, services and goods each have
    // their own.
    w->prokind->setCurrentText(QStringLiteral("疗程"));
    type(w->procode, "mb");
    ASSERT_TRUE(w->grid_course->isVisible());
    messages_.clear();
    enter(w->procode);
    EXPECT_EQ(messages_.last(), QStringLiteral("疗程已满,请核对!"));
    db().exec("UPDATE tbl_empdraw SET exectime = 9");
    type(w->procode, "mb");
    messages_.clear();
    enter(w->procode);
    EXPECT_TRUE(messages_.shown.isEmpty());
    // The line refers to the course by this number; a pick that is no course carries "无" here.
    EXPECT_EQ(w->courselsid, "T1");
}

TEST_F(BillingWindow, GoodsSoldLeaveTheStockOnceSaved) {
    // A stock of 10 at a price of 30: selling 2 must leave 8 in store and, at 60 charged, 40 on
    // the card.
    addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
    addPrice(db(), QStringLiteral("金卡"), "G1", "30");
    swipeCard();
    w->prokind->setCurrentText(QStringLiteral("货品"));
    type(w->mrsname, "lm");
    enter(w->mrsname);
    enter(w->zlname);
    type(w->procode, "xf");
    ASSERT_TRUE(w->grid_store->isVisible());
    enter(w->procode);
    EXPECT_EQ(w->salemoney->text(), "30"); // Enter: the price list's price
    type(w->salenum, "2");
    enter(w->salenum);
    enter(w->edt_kwje);
    // The goods entry is written with the commit of the line, before the bill is saved.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24'"), 1);
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(storeNum(db(), "G1").toString(0), "8");
    EXPECT_EQ(balance(db(), "C001").toString(2), "40.00");
}

TEST_F(BillingWindow, SellACardFromTheCardSaleTab) {
    addCardKindOnSale(db(), QStringLiteral("银卡"), "300");
    w->PageControl1->setCurrentIndex(3);
    // After the tab's own numbers were reserved: the sale draws from the counters.
    db().exec("UPDATE tbl_frontid SET basenum = 17 WHERE flag = 'kd' OR flag = 'ls'");
    EXPECT_EQ(w->focusWidget(), w->Edit6);
    type(w->Edit6, "l");
    ASSERT_TRUE(w->DBGrid_lookup->isVisible());
    enter(w->Edit6);
    EXPECT_EQ(w->Edit6->text(), QStringLiteral("李四"));
    // Picking the member also stores the number for the sale and switches the shared lookup list
    // to mode 2, the card kinds, which the Enter in Edit3 then picks from.
    EXPECT_EQ(w->salememno, "M002");
    EXPECT_EQ(w->lookupmode, 2);
    enter(w->Edit3);
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("银卡"));
    EXPECT_EQ(w->sellmoney->text(), "300");
    EXPECT_EQ(w->focusWidget(), w->Edit4);
    type(w->Edit4, "C900");
    // Password and confirmation differ on purpose. The refusal empties the password, so both are
    // filled again before the second try.
    w->Edit5->setText("1");
    w->mmqr->setText("2");
    w->surmoney->setText("300");
    w->cardyj->setText("0");
    type(w->sellname, "lm");
    enter(w->sellname);
    EXPECT_EQ(w->sellnameno->text(), "E1");
    messages_.clear();
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("两次输入密码不相等,请重新输入!"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院信息管理系统"));
    EXPECT_TRUE(w->Edit5->text().isEmpty());
    w->Edit5->setText("9");
    w->mmqr->setText("9");
    messages_.clear();
    w->SpeedButton18->click(); // the ticket, from the fields as they are
    // The ticket can be printed before the card is sold, since it is drawn from the fields and not
    // from the database.
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->find(QStringLiteral("卡编号:C900")), nullptr);
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const auto card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C900'");
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card[0].value("memno").toString(), "M002");
    EXPECT_EQ(Money::fromVariant(card[0].value("limdown")).toString(2), "10.00");
    EXPECT_EQ(Money::fromVariant(card[0].value("cardmoney")).toString(2), "300.00");
    const QString saleid = db().scalar("SELECT saleid FROM tbl_salevou").toString();
    // The counters were set to 17, which must show at the end of the number. The prefix is in
    // capitals here, unlike the Bkd and Bls of the service bills.
    EXPECT_TRUE(saleid.startsWith("BKD20261215")) << saleid.toStdString();
    EXPECT_TRUE(saleid.endsWith("17"));
    EXPECT_TRUE(db().scalar("SELECT lsid FROM tbl_salevoumx").toString().startsWith("BLS20261215"));
    EXPECT_TRUE(w->Edit4->text().isEmpty());
    EXPECT_EQ(w->DBGrid2->model()->rowCount(), 1);
    // The same card again.
    w->Edit6->setText(QStringLiteral("李四"));
    w->Edit3->setText(QStringLiteral("银卡"));
    w->Edit4->setText("C900");
    for (QLineEdit* e : {w->Edit5, w->mmqr})
        e->setText("1");
    w->surmoney->setText("1");
    w->sellmoney->setText("1");
    w->cardyj->setText("1");
    w->sellname->setText(QStringLiteral("李美"));
    messages_.clear();
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已发放完毕!"));
    // An empty sale amount stops, and says so.
    w->sellmoney->clear();
    messages_.clear();
    w->sb_xz->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("信息为空,无法继续进行!")});
}

// 售卡 proposes the expiry of the kind picked: a fitness kind by the month
// its months, any other kind a year.
TEST_F(BillingWindow, CardSaleProposesTheExpiryOfTheKind) {
    // Today is 2026-12-15. The monthly kind gets its 3 months, 2027-03-15; the kind by visits
    // ignores its month number 1 and gets a year, like the kind without a fitness entry.
    struct {
        const char* kind;
        const char* sfkind; // "": no fitness kind
        const char* months;
        QDate expiry;
    } cases[] = {{"季卡", "包月", "3", QDate(2027, 3, 15)},
                 {"次卡", "包次", "1", QDate(2027, 12, 15)},
                 {"银卡", "", "", QDate(2027, 12, 15)}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.kind);
        db().insert("tbl_card", {{"cardname", name}, {"cardmoney", "300"}, {"ynvolid", kYes}});
        // Without this commission row the kind could not be picked at all, as the test after this
        // one shows.
        db().insert("tbl_selldraw",
                    {{"cardname", name}, {"tnum", 5}, {"flag", QStringLiteral("金额")}});
        if (*c.sfkind)
            db().insert("cardsportsetup", {{"bh", name},
                                           {"cardname", name},
                                           {"sfkind", QString::fromUtf8(c.sfkind)},
                                           {"monthnum", c.months}});
    }
    w->PageControl1->setCurrentIndex(3);
    for (const auto& c : cases) {
        // Moved to an unrelated date each time, because two cases expect the same day and would
        // otherwise pass on the date left by the case before.
        w->DateTimePicker2->setDate(QDate(2030, 1, 1));
        type(w->Edit6, "l");
        enter(w->Edit6); // the member, then the card kinds to pick from
        ASSERT_EQ(w->lookupmode, 2);
        // The list holds all three kinds, so the wanted one is made current; Enter picks the
        // current row.
        ASSERT_TRUE(w->lookupSet()->locate(QStringLiteral("卡名称"), QString::fromUtf8(c.kind)));
        enter(w->Edit3);
        EXPECT_EQ(w->Edit3->text(), QString::fromUtf8(c.kind));
        EXPECT_EQ(w->DateTimePicker2->date(), c.expiry) << c.kind;
    }
}

TEST_F(BillingWindow, CardKindWithoutSaleCommissionCannotBePicked) {
    // No tbl_selldraw row goes with this kind, which is what the refusal is about; it is still
    // offered in the list.
    db().insert("tbl_card",
                {{"cardname", QStringLiteral("铜卡")}, {"cardmoney", "100"}, {"ynvolid", kYes}});
    w->PageControl1->setCurrentIndex(3);
    // Calls the field's enter handler directly, which opens the list of kinds without a member
    // being picked first.
    w->Edit3Enter();
    ASSERT_TRUE(w->DBGrid_lookup->isVisible());
    messages_.clear();
    enter(w->Edit3);
    EXPECT_EQ(messages_.last(), QStringLiteral("提成未设置"));
    EXPECT_EQ(messages_.shown.last().title, QString());
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Info);
}

// Does not build on BillingWindow, whose window is already open after the set-up: here another
// employee has to log in before the window is made.
class CardSaleRight : public testing_support::StockChecked<FrontdeskTest> {};

TEST_F(CardSaleRight, NewCardNeedsRight55) {
    // One character for each right, counted from 1, so right 55 sits at index 54. The others are
    // granted, which leaves this one as the reason for the refusal.
    QString qx(65, QLatin1Char('1'));
    qx[54] = QLatin1Char('0'); // right 55
    addEmployee("E9", QStringLiteral("收银"), "pw", QStringLiteral("在职"), qx);
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    db().insert("tbl_card", {{"cardname", QStringLiteral("银卡")},
                             {"cardmoney", "300"},
                             {"ynvolid", QStringLiteral("是")}});
    ASSERT_TRUE(loginAs("E9", "pw"));
    // Made after the login, so that it works with the rights of E9.
    Tfrm_salevou win(frm_main->session(), frm_main);
    win.show();
    EXPECT_FALSE(win.sb_xz->isEnabledTo(win.PageControl1->widget(3)));
    // Enter in the last fields runs 新增 too: the right holds there as well.
    win.PageControl1->setCurrentIndex(3);
    // Every field of the sale is filled, so that a missing value cannot be what prevents it.
    win.Edit6->setText(QStringLiteral("李四"));
    win.Edit3->setText(QStringLiteral("银卡"));
    win.Edit4->setText("C900");
    for (QLineEdit* e : {win.Edit5, win.mmqr})
        e->setText("1");
    for (QLineEdit* e : {win.surmoney, win.sellmoney, win.cardyj})
        e->setText("1");
    win.sellname->setText(QStringLiteral("收银"));
    win.sellnameno->setText("E9");
    for (QWidget* f : std::initializer_list<QWidget*>{win.sellnameno, win.suiComboBox1}) {
        f->setFocus();
        QTest::keyClick(f, Qt::Key_Return);
    }
    // Calls the handler itself, which a disabled button does not stop: the right has to be checked
    // there and not only on the button.
    win.sb_xzClick();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C900'").toInt(), 0);
    win.close();
}

// ---------------------------------------------------------------- password prompt

TEST_F(BillingWindow, PasswordPrompt) {
    TFrmsrmm p(frm_main->session());
    // The prompt is given a hash, while the user types the plain password; the comparison has to
    // hash the input first.
    p.expectedpassword = security::hashPassword("246");
    // Shows the prompt once and types an answer. The script has to be queued before execModal,
    // which does not return until the dialog is closed.
    auto answer = [&](const QString& typed) {
        ui::pushDialogScript([typed](QDialog& d) {
            auto* f = d.findChild<QLineEdit*>("Edit1");
            QTest::keyClicks(f, typed);
            QTest::keyClick(f, Qt::Key_Return);
            // A refused password leaves the dialog open; without this click the modal loop would
            // never end.
            if (d.isVisible())
                d.findChild<QPushButton*>("Button2")->click();
        });
        ui::execModal(p);
    };
    messages_.clear();
    answer("");
    EXPECT_EQ(p.passwordok, 0);
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，密码不能为空！"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Info);
    answer("245");
    EXPECT_EQ(p.passwordok, 0);
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，密码不正确！"));
    // Blanks around the password are dropped before it is compared, as in the card field.
    answer(" 246 ");
    EXPECT_EQ(p.passwordok, 1);
    // Closed without typing after an accepted showing: not accepted.
    ui::pushDialogScript([](QDialog& d) { d.findChild<QPushButton*>("Button2")->click(); });
    ui::execModal(p);
    // The same object was accepted just before, so the result must be reset with each showing and
    // not carried over.
    EXPECT_EQ(p.passwordok, 0);
}

} // namespace
