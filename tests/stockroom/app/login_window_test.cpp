// The back-store start and login through the real windows on the test database.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/skin.h"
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

// The contrast of two colours (1 to 21): 4.5 and more reads as body text.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Makes each box as the program shows it, under the program's skin, and
// notes its text with the contrast of the colour its text is drawn in
// against the box's ground.
class BoxLegibility : public ui::MessageService {
public:
    explicit BoxLegibility(ui::MessageService* after)
        : after_(after), styleSheet_(qApp->styleSheet()), font_(qApp->font()) {
        ui::applySkin(*qApp);
        ui::Messages::setService(this);
    }
    ~BoxLegibility() override {
        ui::Messages::setService(after_);
        qApp->setStyleSheet(styleSheet_);
        qApp->setFont(font_);
    }
    ui::Answer show(ui::MsgKind kind, const QString& title, const QString& text,
                    ui::Buttons buttons, QWidget* parent) override {
        const std::unique_ptr<QMessageBox> box = ui::messageBox(kind, title, text, buttons, parent);
        box->ensurePolished();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_NE(label, nullptr);
        if (label) {
            label->ensurePolished();
            seen << qMakePair(text, contrast(label->palette().color(label->foregroundRole()),
                                             box->palette().color(box->backgroundRole())));
        }
        return ui::Answer::Ok;
    }
    QList<QPair<QString, double>> seen;

private:
    ui::MessageService* after_;
    QString styleSheet_;
    QFont font_;
};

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
        // Under the box's words, what was refused, naming the file to mend.
        EXPECT_TRUE(
            messages_.shown[0].text.startsWith(QStringLiteral("数据库连接失败，请设置后重试！\n")))
            << messages_.shown[0].text.toStdString();
        EXPECT_TRUE(messages_.shown[0].text.contains(programDir() + "/conn.ini"))
            << messages_.shown[0].text.toStdString();
        // Nothing after the login window was created.
        for (const QString& cls : stockroom::startTimeWindowClasses().mid(4))
            EXPECT_EQ(stockroom::startWindow(cls), nullptr) << cls.toStdString();
        EXPECT_FALSE(Frmlogin->BITBTN1->isVisibleTo(Frmlogin));
        stockroom::destroyStartObjects();
    }
}

// The box that tells the connection failed can be read, though the login
// window it belongs to paints its own labels white on blue.
TEST_F(StockroomBadStart, TheConnectionFailureBoxCanBeRead) {
    BoxLegibility boxes(&messages_);
    startWith("[connect]\r\nProvider=SQLOLEDB.1\r\nData Source=x\r\n");
    EXPECT_FALSE(started_);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen[0].first.startsWith(QStringLiteral("数据库连接失败，请设置后重试！\n")));
    EXPECT_GE(boxes.seen[0].second, 4.5);
}

class StockroomLogin : public StockroomTest {};

// The login's refusals can be read; its own labels stay white on its blue.
TEST_F(StockroomLogin, TheRefusalsCanBeRead) {
    BoxLegibility boxes(&messages_);
    for (const auto& [id, password] :
         {std::pair<QString, QString>{"", "pw"}, {"1001", ""}, {"1001", "wrong"}})
        loginAs(id, password);
    ASSERT_EQ(boxes.seen.size(), 3);
    EXPECT_EQ(boxes.seen[2].first, kNotUser);
    for (const auto& [text, ratio] : boxes.seen)
        EXPECT_GE(ratio, 4.5) << text.toStdString();
    for (QLabel* own : Frmlogin->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        own->ensurePolished();
        EXPECT_EQ(own->palette().color(own->foregroundRole()), QColor(Qt::white))
            << own->text().toStdString();
    }
}

// What a desktop does when a window of a program in the background appears:
// the window shows, and the keyboard goes back at once to the window the user
// works in; a request of the new window afterwards is honoured. (The offscreen
// test platform hands the keyboard to every window it shows.)
class KeyboardStaysInFront : public QObject {
public:
    explicit KeyboardStaysInFront(QWidget* front) : front_(front) {
        qApp->installEventFilter(this);
    }
    ~KeyboardStaysInFront() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // ShowToParent comes once the platform showed the window (and queued
        // the activation it hands out with it).
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::ShowToParent && w && w->isWindow() && w != front_)
            front_->activateWindow();
        return false;
    }

private:
    QWidget* front_;
};

// Another program has the keyboard (the front desk, say) when the login shows,
// at the start and at 注销用户: the login takes the keyboard, in its number
// field, so that what is typed goes to it.
TEST_F(StockroomLogin, TheLoginTakesTheKeyboardWhenItShows) {
    QWidget other;
    auto* typing = new QLineEdit(&other);
    const auto otherHasTheKeyboard = [&] {
        other.show();
        other.activateWindow();
        typing->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &other);
    };
    stockroom::destroyStartObjects();
    otherHasTheKeyboard();
    const KeyboardStaysInFront desktop(&other);
    ASSERT_TRUE(stockroom::createStartObjects(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(Frmlogin));
    EXPECT_EQ(QApplication::focusWidget(), Frmlogin->l_id);
    ASSERT_TRUE(loginAdmin());

    otherHasTheKeyboard();
    bool shown = false;
    ui::pushDialogScript([&](QDialog& d) {
        ASSERT_EQ(&d, static_cast<QDialog*>(Frmlogin));
        shown = true;
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(Frmlogin));
        EXPECT_EQ(QApplication::focusWidget(), Frmlogin->l_id);
        EXPECT_TRUE(loginAdmin());
    });
    ASSERT_TRUE(Mainfrm->runCommand("N119"));
    EXPECT_TRUE(shown);
}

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
