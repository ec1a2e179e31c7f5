// Tests of the rights window and of the rights it sets in both programs.
#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>

#include "common/security/password.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/login.h"
#include "frontdesk/app/rights.h"
#include "master_env.h"
#include "stockroom/app/rights.h"
#include "stockroom/master/TFrmuse.h"
#include "stockroom/master/user_rights.h"
#include "support/geometry.h"

using namespace testing_support;

namespace {

class RightsTest : public MasterTest {
protected:
    QString iniExtra() const override { return QStringLiteral("ResetPassword=7\r\n"); }
    QString emp(const QString& id, const QString& col) {
        return cell("SELECT " + col + " FROM tbl_employee WHERE empid = :id", {{"id", id}});
    }
    static void selectEmployee(TFrmuse& w, const QString& empid) {
        ASSERT_TRUE(w.ado_use->locate("empid", empid));
        clickRow(w.DBGrid1, w.ado_use->currentRow());
        ASSERT_EQ(w.loadedEmpid(), empid);
    }
};

// On the smallest screen the salons use (1366 × 768) the window fits under a
// desktop's frame and its employee list shows ten rows or more.
TEST_F(RightsTest, TheEmployeeListShowsTenRowsOnACashiersScreen) {
    for (int i = 1; i <= 12; ++i)
        addEmployee(QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("员工%1").arg(i), "1", QStringLiteral("在职"), QString(),
                    QString());
    testing_support::SkinScope skin;
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        EXPECT_EQ(testing_support::screenFitFaults(&w), QStringList());
        const int row = w.DBGrid1->verticalHeader()->defaultSectionSize();
        EXPECT_GE(w.DBGrid1->viewport()->height() / row, 10)
            << w.DBGrid1->viewport()->height() << " px at " << w.height();
        w.reject();
    });
}

TEST_F(RightsTest, GrantedRightsLetACashierAndAStoreKeeperIntoBothPrograms) {
    addEmployee("0101", "收银员", "old", QStringLiteral("在职"), QString(69, '1'),
                QString(40, '1'));
    addEmployee("0102", "库管员", "old", QStringLiteral("在职"), QString(), QString());
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        // The administrator is not listed; the boxes hold the first row's rights.
        ASSERT_EQ(w.ado_use->rowCount(), 2);
        EXPECT_EQ(w.loadedEmpid(), "0101");
        EXPECT_TRUE(w.SpeedButton1->isEnabled());
        EXPECT_EQ(w.Edit1->echoMode(), QLineEdit::Password);
        EXPECT_NE(w.Edit1->text(), "7"); // the reset password is never shown

        // The cashier: the till and member care, nothing of the back store.
        for (QCheckBox* c : w.frontBoxes)
            c->setChecked(false);
        for (QCheckBox* c : w.stockBoxes)
            c->setChecked(false);
        w.frontBoxes[4 - 1]->setChecked(true); // 会员开单
        w.frontBoxes[1 - 1]->setChecked(true); // 会员信息维护
        w.SpeedButton1->click();
        EXPECT_EQ(messages_.texts(), QStringList{"设置成功，重新登录后有效！"});

        // The store keeper: receipts and stock browse, no front desk.
        selectEmployee(w, "0102");
        EXPECT_FALSE(w.frontBoxes[0]->isChecked());
        w.stockBoxes[5]->setChecked(true); // 货品入库
        w.stockBoxes[8]->setChecked(true); // 库存货品浏览
        w.SpeedButton1->click();
        // Saving left the password; the reset is a command of its own.
        EXPECT_TRUE(security::verifyPassword("old", emp("0102", "mm")));
        for (const char* id : {"0101", "0102"}) {
            selectEmployee(w, id);
            messages_.clear();
            messages_.answers = {ui::Answer::Yes};
            w.SpeedButton3->click();
            ASSERT_EQ(messages_.texts().size(), 2);
            EXPECT_TRUE(messages_.texts()[1].endsWith("的密码已重设为：7"));
        }
    });
    EXPECT_EQ(emp("0101", "qx1"), QString("1001" + QString(65, '0')));
    EXPECT_EQ(emp("0101", "qx"), QString(40, '0'));
    QString keeperQx(40, '0');
    keeperQx[5] = '1';
    keeperQx[8] = '1';
    EXPECT_EQ(emp("0102", "qx"), keeperQx);
    EXPECT_EQ(emp("0102", "qx1"), QString(69, '0'));
    // 重设密码 stored the hash of the reset password of conn.ini.
    EXPECT_NE(emp("0101", "mm"), "7");
    EXPECT_TRUE(security::verifyPassword("7", emp("0101", "mm")));

    // The front desk logs the cashier in with exactly those rights.
    Tdm dm;
    dm.useConnection(db());
    const frontdesk::LoginResult cashier = frontdesk::checkLogin(dm, "0101", "7");
    ASSERT_EQ(cashier.outcome, frontdesk::LoginOutcome::Ok);
    EXPECT_TRUE(frontdesk::keyAllowed(cashier.rights, "n34"));  // 会员开单
    EXPECT_TRUE(frontdesk::keyAllowed(cashier.rights, "n52"));  // 会员信息维护
    EXPECT_FALSE(frontdesk::keyAllowed(cashier.rights, "n91")); // 费用支出
    EXPECT_EQ(frontdesk::checkLogin(dm, "0101", "old").outcome,
              frontdesk::LoginOutcome::WrongPassword);
    const frontdesk::LoginResult keeper = frontdesk::checkLogin(dm, "0102", "7");
    ASSERT_EQ(keeper.outcome, frontdesk::LoginOutcome::Ok);
    EXPECT_FALSE(frontdesk::keyAllowed(keeper.rights, "n34"));

    // And the back store.
    ASSERT_TRUE(loginAs("0102", "7"));
    EXPECT_TRUE(DataFrm->hasRight(5));
    EXPECT_TRUE(DataFrm->hasRight(8));
    EXPECT_FALSE(DataFrm->hasRight(0));
    messages_.clear();
    EXPECT_TRUE(Mainfrm->setqx("n22", "")); // 库存货品浏览
    EXPECT_FALSE(Mainfrm->setqx("n4", "")); // 建立采购单
    EXPECT_EQ(messages_.last(), "对不起，你没有此权限！");
    ASSERT_TRUE(loginAs("0101", "7"));
    EXPECT_FALSE(DataFrm->hasRight(5));
}

TEST_F(RightsTest, BoxesFollowTheCurrentRowAndHiddenRightsKeepTheirValue) {
    // qx shorter than 40 characters; right 38 (the hidden box) granted.
    addEmployee("0101", "甲", "x", QStringLiteral("在职"), "0101",
                QString("1" + QString(37, '0') + "1"));
    addEmployee("0102", "乙", "x", QStringLiteral("在职"), QString(69, '1'), QString(40, '1'));
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        ASSERT_EQ(w.loadedEmpid(), "0101");
        EXPECT_TRUE(w.stockBoxes[0]->isChecked());
        EXPECT_TRUE(w.stockBoxes[38]->isChecked());
        EXPECT_TRUE(w.stockBoxes[38]->isHidden());
        EXPECT_FALSE(w.stockBoxes[2]->isChecked());
        EXPECT_FALSE(w.stockBoxes[39]->isChecked());
        EXPECT_TRUE(w.frontBoxes[1]->isChecked());  // character 2
        EXPECT_FALSE(w.frontBoxes[2]->isChecked()); // character 3
        // Moving the current row (keys, not a click) loads that employee.
        w.ado_use->setCurrentRow(1);
        EXPECT_EQ(w.loadedEmpid(), "0102");
        EXPECT_TRUE(w.stockBoxes[39]->isChecked());
        w.ado_use->setCurrentRow(0);
        w.stockBoxes[0]->setChecked(false);
        w.SpeedButton1->click();
    });
    // Hidden right 38 saved as loaded; everything else unchanged; all 40 written.
    EXPECT_EQ(emp("0101", "qx"), QString(QString(38, '0') + "10"));
    EXPECT_EQ(emp("0101", "qx1"), QString("0101" + QString(65, '0')));
    EXPECT_EQ(emp("0102", "qx"), QString(40, '1'));
}

TEST_F(RightsTest, OpeningAndSavingAtOnceKeepsTheRightsAndThePassword) {
    const QString qx = QString("1011" + QString(36, '0'));
    const QString qx1 = QString("0" + QString(68, '1'));
    addEmployee("0101", "甲", "secret", QStringLiteral("在职"), qx1, qx);
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        w.SpeedButton1->click();
        EXPECT_EQ(messages_.texts(), QStringList{"设置成功，重新登录后有效！"});
        // The reset asks first; No leaves the password.
        messages_.clear();
        messages_.answers = {ui::Answer::No};
        w.SpeedButton3->click();
        EXPECT_EQ(messages_.texts(), QStringList{"确定要重设【甲】的密码吗？"});
    });
    EXPECT_EQ(emp("0101", "qx"), qx);
    EXPECT_EQ(emp("0101", "qx1"), qx1);
    EXPECT_TRUE(security::verifyPassword("secret", emp("0101", "mm")));
}

TEST_F(RightsTest, TheShownBoxesAreEveryRightButTheAnalyses) {
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        for (int k = 0; k < stockroom::kRightCount; ++k)
            EXPECT_EQ(w.stockBoxes[k]->isHidden(), k == 38) << k;
    });
}

// A box names every front-desk window its right opens: right 40 opens
// 员工奖励扣罚 and 会员项目提成 alike.
TEST_F(RightsTest, TheBoxOfRight40NamesBothWindowsItOpens) {
    QStringList opened;
    for (const frontdesk::Command& c : frontdesk::commands())
        if (frontdesk::rightForKey(QString::fromUtf8(c.gate)) == 40)
            opened << QString::fromUtf8(c.caption);
    ASSERT_EQ(opened.size(), 2);
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        QCheckBox* box = w.findChild<QCheckBox*>("qt40");
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isHidden());
        for (const QString& caption : opened)
            EXPECT_TRUE(box->text().contains(caption)) << caption.toStdString();
    });
}

TEST_F(RightsTest, NothingToSaveWithoutEmployees) {
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        EXPECT_EQ(w.ado_use->rowCount(), 0);
        EXPECT_FALSE(w.SpeedButton1->isEnabled());
        w.SpeedButton1Click();
        EXPECT_TRUE(messages_.shown.isEmpty());
    });
    EXPECT_TRUE(security::verifyPassword("admin", emp("9999", "mm")));
}

TEST_F(RightsTest, AnEmployeeDeletedMeanwhileIsReportedNotSaved) {
    addEmployee("0101", "甲", "x");
    run<TFrmuse>("N145", [&](TFrmuse& w) {
        db().exec("DELETE FROM tbl_employee WHERE empid = '0101'");
        w.SpeedButton1->click();
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.first().kind, ui::MsgKind::Error);
    });
}

class DefaultResetTest : public MasterTest {};

TEST_F(DefaultResetTest, WithoutTheSettingTheResetPasswordIsTheDefault) {
    addEmployee("0101", "甲", "x");
    messages_.answers = {ui::Answer::Yes};
    run<TFrmuse>("N145", [&](TFrmuse& w) { w.SpeedButton3->click(); });
    EXPECT_TRUE(security::verifyPassword(stockroom::kResetPasswordDefault,
                                         cell("SELECT mm FROM tbl_employee WHERE empid = '0101'")));
}

} // namespace
