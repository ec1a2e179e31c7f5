// The back-store start and login through the real windows on the test database.
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/startup_ui.h"
#include "support/stockroom_env.h"

using namespace testing_support;

namespace {

const QString kTitle = QStringLiteral("Velatra美容院综合管理系统");
const QString kNotUser = QStringLiteral("对不起，你不是本系统的用户！");

// The start with a conn.ini that reaches no database.
class StockroomBadStart : public testing_support::UiTest {
protected:
    void TearDown() override {
        stockroom::destroyStartObjects();
        stockroom::resetTerminate();
        UiTest::TearDown();
    }
    void startWith(const QByteArray& ini) {
        if (!ini.isNull()) {
            QFile f(programDir() + "/conn.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        stockroom::resetTerminate();
        started_ = stockroom::createStartObjects();
    }
    bool started_ = true;
};

TEST_F(StockroomBadStart, UnreachableServerOrUnknownProviderShowsOneBoxAndEnds) {
    for (const QByteArray& ini :
         {QByteArray(
              "[connect]\r\nProvider=PostgreSQL\r\nData Source=127.0.0.1:1\r\nUser ID=x\r\n"),
          QByteArray("[connect]\r\nProvider=SQLOLEDB.1\r\nData Source=x\r\n")}) {
        messages_.clear();
        QFile::remove(programDir() + "/conn.ini");
        startWith(ini);
        EXPECT_FALSE(started_);
        EXPECT_TRUE(stockroom::terminateRequested());
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].title, QStringLiteral("系统提示："));
        EXPECT_EQ(messages_.shown[0].text, QStringLiteral("数据库连接失败，请设置后重试！"));
        // Nothing after the login window was created.
        for (const QString& cls : stockroom::startTimeWindowClasses().mid(4))
            EXPECT_EQ(stockroom::startWindow(cls), nullptr) << cls.toStdString();
        EXPECT_FALSE(Frmlogin->BITBTN1->isVisibleTo(Frmlogin));
        stockroom::destroyStartObjects();
    }
}

class StockroomLogin : public StockroomTest {};

TEST_F(StockroomLogin, StartCreatesTheWindowsAndShowsTheLoginFieldsLast) {
    ASSERT_TRUE(started_);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(Frmlogin->l_id->isVisibleTo(Frmlogin));
    EXPECT_TRUE(Frmlogin->BITBTN2->isVisibleTo(Frmlogin));
    EXPECT_FALSE(Mainfrm->isVisible());
    EXPECT_TRUE(DataFrm->curuser.isEmpty());
    EXPECT_EQ(DataFrm->qxflags, stockroom::RightFlags{});
    EXPECT_EQ(Mainfrm->Timer2->interval(), 10000);
    EXPECT_TRUE(Mainfrm->Timer2->isActive());
    for (const QString& cls : stockroom::startTimeWindowClasses())
        EXPECT_EQ(stockroom::startWindow(cls) != nullptr, stockroom::windows().has(cls))
            << cls.toStdString();
}

struct LoginCase {
    const char* name;
    const char* empid;    // stored
    const char* password; // stored
    const char* zt;
    const char* qx;
    const char* typedId;
    const char* typedPw;
    bool ok;
    const char* message; // the box on failure
};

class LoginCases : public StockroomTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCases, AcceptsOnlyTheTrimmedNumberAndPasswordOfAnEmployeeInService) {
    const LoginCase& c = GetParam();
    addEmployee(c.empid, QStringLiteral("张三"), QString::fromUtf8(c.password),
                QString::fromUtf8(c.zt), {}, QString::fromUtf8(c.qx));
    EXPECT_EQ(loginAs(QString::fromUtf8(c.typedId), QString::fromUtf8(c.typedPw)), c.ok);
    if (c.ok) {
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        EXPECT_EQ(DataFrm->curuser, QStringLiteral("张三"));
        EXPECT_EQ(DataFrm->curuserid, QString::fromUtf8(c.empid).trimmed());
        // The operator's password is held as its hash, never as typed.
        EXPECT_NE(DataFrm->curpassword, QString::fromUtf8(c.password).trimmed());
        EXPECT_TRUE(security::verifyPassword(QString::fromUtf8(c.password), DataFrm->curpassword));
        EXPECT_TRUE(Mainfrm->isVisible());
        EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：张三"));
    } else {
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].title, kTitle);
        EXPECT_EQ(messages_.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(DataFrm->curuser.isEmpty());
        EXPECT_FALSE(Mainfrm->isVisible());
        // The fields keep their text.
        EXPECT_EQ(Frmlogin->l_id->text(), QString::fromUtf8(c.typedId));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginCases,
    ::testing::Values(
        LoginCase{"Plain", "1001", "pw", "在职", "1", "1001", "pw", true, ""},
        LoginCase{"BlanksAroundNumber", "1001", "pw", "在职", "1", "  1001 ", "pw", true, ""},
        LoginCase{"BlanksAroundPassword", "1001", "pw", "在职", "1", "1001", " pw  ", true, ""},
        LoginCase{"PasswordCase", "1001", "Pw", "在职", "1", "1001", "pw", false,
                  "对不起，你不是本系统的用户！"},
        LoginCase{"NumberCase", "A01", "pw", "在职", "1", "a01", "pw", false,
                  "对不起，你不是本系统的用户！"},
        LoginCase{"WrongPassword", "1001", "pw", "在职", "1", "1001", "px", false,
                  "对不起，你不是本系统的用户！"},
        LoginCase{"NotInService", "1001", "pw", "离职", "1", "1001", "pw", false,
                  "对不起，你不是本系统的用户！"},
        LoginCase{"OnlyBlanksNumber", "1001", "pw", "在职", "1", "   ", "pw", false,
                  "对不起，你不是本系统的用户！"},
        LoginCase{"EmptyNumber", "1001", "pw", "在职", "1", "", "pw", false,
                  "对不起，工号 不能为空！"},
        LoginCase{"EmptyPassword", "1001", "pw", "在职", "1", "1001", "", false,
                  "对不起，密码 不能为空！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockroomLogin, RightsComeFromQxAndTheAdministratorGetsAllAndTheSettingsMenus) {
    struct Case {
        const char* qx;
        std::vector<int> granted;
    };
    const Case cases[] = {{"", {}}, {"1", {0}}, {"01a1", {1, 3}}, {" 1 ", {0}}};
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("20%1").arg(n++);
        ASSERT_TRUE(loginOperator(id, QStringLiteral("员工") + id, QString::fromUtf8(c.qx)));
        stockroom::RightFlags want{};
        for (int i : c.granted)
            want[size_t(i)] = 1;
        EXPECT_EQ(DataFrm->qxflags, want) << c.qx;
        EXPECT_FALSE(Mainfrm->Z1->isEnabled());
        EXPECT_FALSE(Mainfrm->C1->isEnabled());
        EXPECT_FALSE(Mainfrm->p_data->isEnabled());
        EXPECT_FALSE(Mainfrm->p_set->isEnabled());
    }
    // 注销用户, then the administrator: the menus and panels come back.
    ui::pushDialogScript([this](QDialog& d) {
        EXPECT_EQ(&d, static_cast<QDialog*>(Frmlogin));
        EXPECT_TRUE(Frmlogin->l_id->text().isEmpty());
        EXPECT_TRUE(Frmlogin->l_mm->text().isEmpty());
        EXPECT_TRUE(loginAdmin());
    });
    ASSERT_TRUE(Mainfrm->runCommand("N119"));
    EXPECT_EQ(DataFrm->curuser, QStringLiteral("管理员"));
    EXPECT_EQ(DataFrm->qxflags, stockroom::allRights());
    EXPECT_TRUE(Mainfrm->Z1->isEnabled());
    EXPECT_TRUE(Mainfrm->C1->isEnabled());
    EXPECT_TRUE(Mainfrm->p_data->isEnabled());
    EXPECT_TRUE(Mainfrm->p_set->isEnabled());
    EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：管理员"));
}

TEST_F(StockroomLogin, EnterInThePasswordLogsInAsTheButtonDoes) {
    addEmployee("1001", QStringLiteral("张三"), "pw", QStringLiteral("在职"), {}, "1");
    Frmlogin->l_id->setText("1001");
    Frmlogin->l_mm->setText("pw");
    QTest::keyClick(Frmlogin->l_mm, Qt::Key_Return);
    EXPECT_TRUE(Frmlogin->loggedIn());
    EXPECT_EQ(DataFrm->curuser, QStringLiteral("张三"));
}

TEST_F(StockroomLogin, CancelEndsTheProgram) {
    Frmlogin->BITBTN2->click();
    EXPECT_TRUE(stockroom::terminateRequested());
    EXPECT_FALSE(Frmlogin->loggedIn());
}

TEST_F(StockroomLogin, EscapeIsCancelAtTheFirstLoginAndAtRelogin) {
    // The first login: the program ends; it is not left running unseen.
    Frmlogin->show();
    QTest::keyClick(Frmlogin->l_id, Qt::Key_Escape);
    EXPECT_TRUE(stockroom::terminateRequested());
    EXPECT_FALSE(Frmlogin->loggedIn());
    EXPECT_TRUE(DataFrm->curuser.isEmpty());

    // 注销用户: Escape ends the program as 取消 does, so the operator before
    // goes on with no session.
    stockroom::resetTerminate();
    addEmployee("1001", QStringLiteral("张三"), "pw", QStringLiteral("在职"), {}, "1");
    ASSERT_TRUE(loginAs("1001", "pw"));
    ui::pushDialogScript([](QDialog& d) {
        ASSERT_EQ(&d, static_cast<QDialog*>(Frmlogin));
        QTest::keyClick(Frmlogin->l_mm, Qt::Key_Escape);
    });
    ASSERT_TRUE(Mainfrm->runCommand("N119"));
    EXPECT_TRUE(stockroom::terminateRequested());
    EXPECT_FALSE(Frmlogin->loggedIn());
}

} // namespace
