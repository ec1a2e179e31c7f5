// Tests of the void, reissue, deposit, on-account and voucher windows driven by their controls.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "support/core/stock_check.h"
#include "billing_window_fixture.h"
#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TDaiJin_F.h"
#include "frontdesk/billing/TFDaiJin_F.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_delete.h"
#include "frontdesk/billing/Tfrm_mend.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/frontdesk_env.h"

using namespace billing_fixture;
using testing_support::FrontdeskTest;

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

class AccountsWindows : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        receiptShop();
        addPrice(db(), QStringLiteral("无"), "S1", "60", "6", "");
        messages_.clear();
    }

    // ---- the billing window, by its controls
    Tfrm_salevou* openBilling() {
        frm_main->runCommand("N34");
        return frm_main->findChild<Tfrm_salevou*>();
    }
    void billLine(Tfrm_salevou* w, const QString& charged, bool card) {
        if (w->acceptedCard.isEmpty()) {
            type(w->cardid, card ? "C001" : "");
            enter(w->cardid);
            if (card) {
                type(w->password, "123");
                enter(w->password);
            } else {
                enter(w->password);
                type(w->memcode, "zs");
                enter(w->memcode);
            }
        }
        type(w->mrsname, "lm");
        enter(w->mrsname);
        enter(w->zlname);
        enter(w->prokind);
        type(w->procode, "mb");
        enter(w->procode);
        w->ynsub->setCurrentText(card ? kYes : kNo);
        enter(w->ynsub);
        enter(w->ynpoint);
        type(w->salenum, "1");
        enter(w->salenum);
        w->edt_kwje->setText(charged);
        enter(w->edt_kwje);
    }
    // Saves the bill without its receipt; returns its number.
    QString saveLater(Tfrm_salevou* w) {
        const QString bill = w->saleid->text();
        messages_.answers = {ui::Answer::Yes};
        w->savenowprintlater();
        return bill;
    }
    template <class W> W* start(const char* cls) {
        return qobject_cast<W*>(frontdesk::startWindow(QString::fromLatin1(cls)));
    }
};

// ---------------------------------------------------------------- void

TEST_F(AccountsWindows, VoidCardAndCashLinesOfASavedBill) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "40", true);
    const QString bill = saveLater(b);
    ASSERT_EQ(balance(db(), "C001").toString(2), "60.00");

    frm_main->runCommand("N45");
    auto* w = frm_main->findChild<Tfrm_delete*>();
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(w->RadioButton1->isChecked());
    w->Edit1->setText(bill);
    w->SpeedButton1->click();
    ASSERT_EQ(w->lines()->rowCount(), 1);
    messages_.clear();
    // Cash for a card-paid line is refused.
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此项目金额已从卡里减取,请选择作废额反卡!!"));
    w->RadioButton2->setChecked(true);
    w->SpeedButton2->click();
    EXPECT_EQ(w->yzh->text(), "40.00");
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    EXPECT_EQ(messages_.last(), QStringLiteral("此票据所含项目均已退单,将被立即作废!"));
    EXPECT_EQ(
        db().scalar("SELECT ynback FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}).toString(),
        kYes);
    EXPECT_EQ(w->lines()->rowCount(), 0);
    messages_.clear();
    w->SpeedButton2->click(); // the list is closed until 指定
    EXPECT_TRUE(messages_.shown.isEmpty());
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此票据所含项目均已退单,将被立即作废!"));
    w->close();
}

// ---------------------------------------------------------------- reissue

TEST_F(AccountsWindows, ReissuePrintsTheSavedLinesAndWritesNothing) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "40", true);
    const QString bill = saveLater(b);
    frm_main->runCommand("N46");
    auto* w = frm_main->findChild<Tfrm_mend*>();
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    messages_.clear();
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("单据为空,无需打印!"));
    EXPECT_TRUE(printer_.jobs.isEmpty());
    w->SpeedButton1->click();
    ASSERT_EQ(w->bills()->rowCount(), 1);
    w->DBGrid1CellClick(0);
    ASSERT_EQ(w->lines()->rowCount(), 1);
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    EXPECT_NE(d->find(QStringLiteral("《丽人坊会员开单补发票据》")), nullptr);
    EXPECT_EQ(d->row(70), (QStringList{QStringLiteral("开 单 号:"), bill}));
    EXPECT_EQ(d->row(83), (QStringList{QStringLiteral("会员姓名:"), QStringLiteral("张三"),
                                       QStringLiteral("开单总额:"), "40.00"}));
    EXPECT_TRUE(d->row(122).contains("C001")) << d->row(122).join('|').toStdString();
    // One line with its staff band: the shop's lines follow two bands on.
    EXPECT_EQ(d->find(QStringLiteral("电    话:0731-1234567"))->topLeft.y(), 13 * 13 + 83);
    EXPECT_EQ(db().scalar("SELECT ynprint FROM tbl_salevou").toString(), kNo);
    // A printer failure is said.
    printer_.fail = true;
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Error);
    w->close();
}

// ---------------------------------------------------------------- deposits and on account

TEST_F(AccountsWindows, DepositFromTheMenuTwiceInOneShowing) {
    auto* gz = start<TFrmgz>("TFrmgz");
    ASSERT_NE(gz, nullptr);
    QStringList numbers;
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->Label2->text(), QStringLiteral("定金金额"));
        numbers << gz->Edit1->text();
        gz->LabeledEdit5->setText(QStringLiteral("王五"));
        gz->LabeledEdit3->setText(QStringLiteral("烫发"));
        gz->LabeledEdit2->setText("0.0");
        gz->SpeedButton1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("金额不能为零"));
        gz->LabeledEdit2->setText("200");
        gz->SpeedButton1->click();
        numbers << gz->Edit1->text();
        gz->SpeedButton2->click(); // fields emptied: the entry just saved
        gz->LabeledEdit5->setText(QStringLiteral("赵六"));
        gz->LabeledEdit3->setText(QStringLiteral("染发"));
        gz->LabeledEdit2->setText("50");
        gz->SpeedButton1->click();
        gz->reject();
    });
    frm_main->runCommand("N100");
    const QList<QVariantMap> rows = db().select("SELECT * FROM tbl_gzqk ORDER BY id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("bhno").toString(), numbers.value(0));
    EXPECT_EQ(rows[1].value("bhno").toString(), numbers.value(1));
    EXPECT_EQ(rows[1].value("sx").toString(), QStringLiteral("定金"));
    EXPECT_EQ(rows[1].value("flag").toString(), "0");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_dingji"), 2);
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->find(QStringLiteral("定金票据")), nullptr);
    EXPECT_NE(printer_.last()->find(QStringLiteral("顾客姓名:王五")), nullptr);
}

TEST_F(AccountsWindows, OnAccountFromTheBillLowersWhatIsReceived) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    const QString line = b->linesSet()->text("lsid");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->windowTitle(), QStringLiteral("挂帐"));
        EXPECT_EQ(gz->Edit1->text(), line);
        EXPECT_EQ(gz->LabeledEdit2->text(), "60.00");
        EXPECT_EQ(gz->LabeledEdit5->text(), QStringLiteral("张三"));
        messages_.clear();
        gz->LabeledEdit2->setText("61");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于开单金额"));
        EXPECT_TRUE(gz->LabeledEdit2->text().isEmpty());
        gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
        gz->LabeledEdit2->setText("25");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->SpeedButton13->click();
    EXPECT_EQ(b->gzje->text(), "25.00");
    EXPECT_EQ(b->edt_ssje->text(), "35.00");
    EXPECT_FALSE(b->SpeedButton13->isEnabled());
    EXPECT_FALSE(gz->limit.has_value()); // the hooks last one showing
    const QList<QVariantMap> rows = db().select("SELECT * FROM tbl_gzqk");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("sx").toString(), QStringLiteral("开单"));
    saveLater(b);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "35.00");
    EXPECT_TRUE(b->gzje->text().isEmpty());

    // 挂帐管理: settle it; the deposit-only void refuses it.
    auto* m = start<TFrmgzgl>("TFrmgzgl");
    ASSERT_NE(m, nullptr);
    m->show();
    m->SpeedButton1->click();
    ASSERT_EQ(m->openSet()->rowCount(), 1);
    messages_.clear();
    m->SpeedButton4->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请选择定金项目"));
    messages_.answers = {ui::Answer::Yes};
    m->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实想销帐吗?"));
    EXPECT_EQ(m->openSet()->rowCount(), 0);
    ASSERT_EQ(m->closedSet()->rowCount(), 1);
    m->SpeedButton3->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->findStarting(QStringLiteral("销帐金额:25.00")), nullptr);
    m->close();
}

TEST_F(AccountsWindows, OnAccountFromTheCardSaleTabIsLimitedByTheSaleAmount) {
    Tfrm_salevou* b = openBilling();
    b->PageControl1->setCurrentIndex(3);
    b->Edit4->setText("C900");
    b->Edit3->setText(QStringLiteral("金卡"));
    b->Edit6->setText(QStringLiteral("张三"));
    b->sellmoney->setText("300");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->Edit1->text(), "C900");
        EXPECT_EQ(gz->LabeledEdit3->text(), QStringLiteral("金卡"));
        EXPECT_EQ(gz->ComboBox2->currentText(), QStringLiteral("售卡"));
        messages_.clear();
        gz->LabeledEdit2->setText("300.01");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于售卡金额"));
        gz->LabeledEdit2->setText("100");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->sb_xgClick();
    const QList<QVariantMap> rows = db().select("SELECT * FROM tbl_gzqk");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("bhno").toString(), "C900");
    EXPECT_EQ(rows[0].value("flag").toString(), "1");
    EXPECT_EQ(rows[0].value("prokind").toString(), QStringLiteral("售卡"));
}

// ---------------------------------------------------------------- vouchers

TEST_F(AccountsWindows, KindIssueUseAndSave) {
    auto* k = start<TDaiJin_F>("TDaiJin_F");
    ASSERT_NE(k, nullptr);
    k->show();
    k->Edit1->setText("D1");
    k->Edit2->setText(QStringLiteral("十元券"));
    k->Edit3->setText("10");
    k->ComboBox1->setCurrentText(billing::kOneTime);
    k->SpeedButton2->click();
    ASSERT_EQ(k->kinds()->rowCount(), 1);
    k->close();

    auto* f = start<TFDaiJin_F>("TFDaiJin_F");
    ASSERT_NE(f, nullptr);
    f->show();
    f->Edit1->setText("zs");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->Edit3->text(), "M001");
    f->Edit4->setText("D1"); // typed, no pick: the kind's row decides
    f->Edit8->setText("5");
    f->SpeedButton3->click();
    ASSERT_EQ(f->issued()->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT d_kind FROM tbl_daijinf").toString(), billing::kOneTime);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    f->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinf"), 1);
    f->close();

    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    auto* dj = start<Tdj_frm>("Tdj_frm");
    ASSERT_NE(dj, nullptr);
    const auto useThree = [&](QDialog&) {
        EXPECT_EQ(dj->Edit2->text(), "60.00");
        dj->Edit6->setText("D");
        QTest::keyClick(dj->Edit6, Qt::Key_Return);
        EXPECT_EQ(dj->Edit3->text(), billing::kOneTime);
        messages_.clear();
        dj->Edit7->setText("6");
        EXPECT_EQ(messages_.last(),
                  QStringLiteral("您要使用的代金券已经超过你现有的代金券，请核对！"));
        dj->Edit7->setText("3");
        EXPECT_EQ(dj->Edit5->text(), "30.00");
        dj->SpeedButton1->click();
        dj->reject();
    };
    // 代金卷 opens the window once its own check passes.
    b->edt_kwje->setText("1");
    ui::pushDialogScript(useThree);
    b->SpeedButton8->click();
    EXPECT_EQ(b->edt_ssje->text(), "30.00");
    // A withdraw drops the noted uses.
    messages_.answers = {ui::Answer::Yes};
    b->SpeedButton5->click();
    EXPECT_TRUE(b->voucherUses.isEmpty());
    EXPECT_EQ(b->edt_ssje->text(), "0.00");
    billLine(b, "60", false);
    b->edt_kwje->setText("1");
    ui::pushDialogScript(useThree);
    b->SpeedButton8->click();
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 5); // nothing drawn before the save
    saveLater(b);
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "30.00");
}

} // namespace
