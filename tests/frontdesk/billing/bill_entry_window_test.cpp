// Tests of the bill page's entry through its controls: a picked member typed over, a walk-in's
// goods, the bill grid's numbers, the day of an item put on account from a bill, and the figures
// the page fills in taken over by the cashier's keys; a walk-in's name too long for the bill.
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/billing_lines.h"

using namespace billing_fixture;

namespace {

class BillEntryWindows : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("60");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        w->activateWindow(); // the keys go where the cashier works
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        messages_.clear();
    }
    // A bill without a card: Enter on the empty card number and password.
    void walkIn() {
        type(w->cardid, "");
        enter(w->cardid);
        enter(w->password);
    }
    // The card sale page with the kind 银卡 (300) on sale and 张三 picked
    // ("z" and Enter).
    void cardSaleToZhangSan() {
        db().insert("tbl_card", {{"cardname", QStringLiteral("银卡")},
                                 {"cardmoney", "300"},
                                 {"limdown", "0"},
                                 {"ynvolid", kYes}});
        db().insert(
            "tbl_selldraw",
            {{"cardname", QStringLiteral("银卡")}, {"tnum", 5}, {"flag", QStringLiteral("金额")}});
        w->PageControl1->setCurrentIndex(3);
        type(w->Edit6, "z");
        enter(w->Edit6);
    }
    // The cashier types into whichever field has the keys, which must be
    // `field`.
    void typeInto(QLineEdit* field, const QString& text) {
        QWidget* keys = QApplication::focusWidget();
        ASSERT_EQ(keys, field) << (keys ? keys->objectName().toStdString() : "nothing");
        QTest::keyClicks(keys, text);
    }
    // A field's text as a paste puts it: no key filter sees it.
    void paste(QLineEdit* e, const QString& text) {
        e->selectAll();
        e->del();
        e->insert(text);
    }
    Tfrm_salevou* w = nullptr;
};

// 张三 picked, then "zz" typed over her name: the bill is zz's. No voucher of
// hers is offered, and the header gets no member number.
TEST_F(BillEntryWindows, PickedMemberTypedOverIsDropped) {
    db().insert("tbl_daijinf", {{"memno", "M001"},
                                {"memname", QStringLiteral("张三")},
                                {"d_no", "D1"},
                                {"d_name", QStringLiteral("三十元券")},
                                {"d_kind", QStringLiteral("一次性券")},
                                {"d_money", "30"},
                                {"d_date", "2027-12-31"},
                                {"num", 9}});
    walkIn();
    type(w->memcode, "zs");
    enter(w->memcode);
    ASSERT_EQ(w->memcode->text(), QStringLiteral("张三"));
    ASSERT_EQ(w->billmemno, "M001");
    type(w->memcode, "zz");
    EXPECT_TRUE(w->billmemno.isEmpty());
    enter(w->memcode);
    billLine(w, "60", false);
    auto* dj = qobject_cast<Tdj_frm*>(frontdesk::startWindow(QStringLiteral("Tdj_frm")));
    ASSERT_NE(dj, nullptr);
    messages_.clear();
    w->SpeedButton8->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请先选择会员,再使用代金卷!"));
    EXPECT_TRUE(dj->memno.isEmpty());
    EXPECT_TRUE(w->cover.uses().isEmpty());
    messages_.answers = {ui::Answer::Yes};
    w->savenowprintlater();
    const QVariantMap h = db().select("SELECT memno, memname FROM tbl_salevou").value(0);
    EXPECT_EQ(h.value("memname").toString(), "zz");
    EXPECT_TRUE(h.value("memno").toString().isEmpty()) << h.value("memno").toString().toStdString();
    EXPECT_EQ(db().scalar("SELECT num FROM tbl_daijinf").toInt(), 9);
}

// The card sale: the member picked, then another name typed over it; the
// card is the typed name's, under no member's number.
TEST_F(BillEntryWindows, CardSaleMemberTypedOverIsDropped) {
    cardSaleToZhangSan();
    ASSERT_EQ(w->salememno, "M001");
    type(w->Edit6, "ww");
    EXPECT_TRUE(w->salememno.isEmpty());
    EXPECT_TRUE(w->salememcode.isEmpty());
    silverCardFields(w, "C900");
    messages_.clear();
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const QVariantMap card =
        db().select("SELECT memno, memname FROM tbl_cardgrant WHERE cardid = 'C900'").value(0);
    EXPECT_EQ(card.value("memname").toString(), "ww");
    EXPECT_TRUE(card.value("memno").toString().isEmpty());
}

// A walk-in is sold goods once a name is typed; before that, and before the
// card (or Enter for none), the item code says what is missing.
TEST_F(BillEntryWindows, WalkInGoodsSayWhatIsMissing) {
    addStock(db(), "G1", QStringLiteral("精油"), "JY005", 10);
    w->prokind->setCurrentText(QStringLiteral("货品"));
    type(w->procode, "J");
    EXPECT_EQ(messages_.last(), QStringLiteral("请先刷卡,无卡请在请刷卡处直接回车!"));
    EXPECT_EQ(w->focusWidget(), w->cardid);
    walkIn();
    messages_.clear();
    w->prokind->setCurrentText(QStringLiteral("货品"));
    type(w->procode, "JY");
    EXPECT_EQ(messages_.last(), QStringLiteral("请先输入会员姓名"));
    EXPECT_EQ(w->focusWidget(), w->memcode);
    EXPECT_FALSE(w->grid_store->isVisible());
    type(w->memcode, "lr"); // nobody's code: billed by the name typed
    enter(w->memcode);
    messages_.clear();
    type(w->procode, "JY");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->grid_store->isVisible());
    EXPECT_EQ(w->grid_store->model()->rowCount(), 1);
}

// The bill's grid shows its numbers whole.
TEST_F(BillEntryWindows, BillGridShowsTheBillNumberWhole) {
    billLine(w, "40", true);
    QCoreApplication::processEvents(); // the header lays its sections out
    const QString bill = w->saleid->text();
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_GE(w->DBGrid1->columnWidth(0), w->DBGrid1->fontMetrics().horizontalAdvance(bill));
}

// An item put on account from a bill is of the bill's day: the picker shows
// it and takes no change. A deposit from the menu keeps its picker.
TEST_F(BillEntryWindows, ItemFromABillTakesTheBillsDay) {
    billLine(w, "60", false);
    auto* gz = qobject_cast<TFrmgz*>(frontdesk::startWindow(QStringLiteral("TFrmgz")));
    ASSERT_NE(gz, nullptr);
    bool readOnly = false;
    QDate shown;
    ui::pushDialogScript([&](QDialog&) {
        readOnly = gz->DateTimePicker1->isReadOnly();
        shown = gz->DateTimePicker1->date();
        gz->DateTimePicker1->setFocus();
        QTest::keyClick(gz->DateTimePicker1, Qt::Key_Down);
        gz->LabeledEdit2->setText("20");
        gz->SpeedButton1->click();
        gz->reject();
    });
    w->SpeedButton13->click();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shown, QDate(2026, 12, 15));
    messages_.answers = {ui::Answer::Yes};
    w->savenowprintlater(); // the save writes the item
    EXPECT_EQ(db().scalar("SELECT fsrq FROM tbl_gzqk").toString(), "2026-12-15");

    ui::pushDialogScript([&](QDialog&) {
        readOnly = gz->DateTimePicker1->isReadOnly();
        gz->DateTimePicker1->setDate(QDate(2026, 12, 14));
        gz->LabeledEdit5->setText(QStringLiteral("王五"));
        gz->LabeledEdit3->setText(QStringLiteral("烫发"));
        gz->LabeledEdit2->setText("200");
        gz->SpeedButton1->click();
        gz->reject();
    });
    frm_main->runCommand("N100");
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(db().scalar("SELECT fsrq FROM tbl_gzqk WHERE flag = '0'").toString(), "2026-12-14");
}

// The figures the page fills in and hands the focus to go with the first
// key typed: the line's 实收金额 after the quantity, the quantity when an
// item is picked again; the line holds what the cashier typed.
TEST_F(BillEntryWindows, FilledLineFiguresTakeTheTypedOnes) {
    walkIn();
    type(w->memcode, "lr");
    enter(w->memcode);
    enterItem(w, false);
    enter(w->ynsub);
    enter(w->ynpoint);
    typeInto(w->salenum, "1");
    enter(w->salenum);
    ASSERT_EQ(w->edt_kwje->text(), "60");
    typeInto(w->edt_kwje, "50.35");
    EXPECT_EQ(w->edt_kwje->text(), "50.35");
    // The item picked again: the quantity typed before is typed over.
    type(w->procode, "mb");
    enter(w->procode);
    enter(w->ynsub);
    enter(w->ynpoint);
    typeInto(w->salenum, "2");
    enter(w->salenum);
    ASSERT_EQ(w->edt_kwje->text(), "120");
    typeInto(w->edt_kwje, "110.35");
    enter(w->edt_kwje);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const QVariantMap line = db().select("SELECT * FROM tbl_salevoumx").value(0);
    EXPECT_EQ(line.value("salenum").toInt(), 2);
    EXPECT_EQ(billing::storedLineWorth(line).toString(2), "110.35");
    EXPECT_EQ(w->ysxj->text(), "110.35");
}

// A figure refused sends the cashier back to it selected: the commission
// with a sign, the bill's 实收金额 with two points; the next keys replace it.
TEST_F(BillEntryWindows, RefusedFiguresAreTypedOver) {
    walkIn();
    type(w->memcode, "lr");
    enter(w->memcode);
    enterItem(w, false);
    paste(w->mrstc, "-5");
    enter(w->ynsub);
    enter(w->ynpoint);
    typeInto(w->salenum, "1");
    enter(w->salenum);
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    typeInto(w->mrstc, "4");
    EXPECT_EQ(w->mrstc->text(), "4");
    w->salenum->setFocus();
    enter(w->salenum);
    enter(w->edt_kwje);
    ASSERT_EQ(w->committedLsids.size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT mrstc FROM tbl_saleemployee")).toString(2),
              "4.00");

    paste(w->edt_ssje, "1.2.3");
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    w->savenowprintlater();
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    typeInto(w->edt_ssje, "55");
    messages_.answers = {ui::Answer::Yes};
    w->savenowprintlater();
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "55.00");
}

// The card sale: 售卡金额, filled by the card kind's pick and reached by
// Enter from the card number, takes the amount typed.
TEST_F(BillEntryWindows, CardSaleAmountTakesTheTypedOne) {
    cardSaleToZhangSan();
    enter(w->Edit3); // the card kind listed when the field took the focus
    ASSERT_EQ(w->sellmoney->text(), "300");
    typeInto(w->Edit4, "C900");
    enter(w->Edit4);
    typeInto(w->sellmoney, "280");
    EXPECT_EQ(w->sellmoney->text(), "280");
    enter(w->sellmoney);
    typeInto(w->Edit5, "1");
    enter(w->Edit5);
    typeInto(w->mmqr, "1");
    enter(w->mmqr);
    typeInto(w->surmoney, "280");
    enter(w->surmoney);
    typeInto(w->cardyj, "0");
    enter(w->cardyj);
    typeInto(w->sellname, "lm");
    enter(w->sellname);
    messages_.clear();
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT sellmoney FROM tbl_cardgrant WHERE cardid = 'C900'"))
            .toString(2),
        "280.00");
}

// A walk-in's name wider than the bill's column (10 bytes, a Chinese character two): 开单打印
// names the field by its label, says how long it may be and how long it is, and writes nothing;
// the name shortened, the bill is saved.
TEST_F(BillEntryWindows, AWalkInNameTooLongForTheBillNamesItsField) {
    billLine(w, "60", false);
    w->memcode->setText(QStringLiteral("欧阳娜娜娜娜"));
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(),
              (QStringList{QStringLiteral("您确实想打印此单据吗?"),
                           QStringLiteral("会员姓名最多 10 个字节（一个汉字算 2 个），"
                                          "“欧阳娜娜娜娜”有 12 个字节")}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_EQ(w->memcode->text(), QStringLiteral("欧阳娜娜娜娜"));
    w->memcode->setText(QStringLiteral("欧阳娜娜"));
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE memname = :m",
                    {{"m", QStringLiteral("欧阳娜娜")}}),
              1);
}

} // namespace
