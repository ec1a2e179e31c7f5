// Tests of the front desk's main window: menus, buttons, gates, the alarm and the reminders.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Twarning_frm.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/reminders.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kMainInfoTitle = QStringLiteral("Velatra美容院信息综合管理系统");
const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

// A stand-in for a window another part of the system builds, with the
// controls the main window fills. The real window is used once registered.
void ensureWindow(const QString& cls, const QStringList& edits, const QStringList& labels = {}) {
    // Once a class is registered a later call adds nothing, so its own list of edits and labels is
    // then ignored and the window made first stands for the tests that follow.
    if (frontdesk::windows().has(cls))
        return;
    // The maker runs later, when a command opens the window, so it captures the name and both
    // lists by value. Each field is created with the dialog as parent and goes away with it.
    frontdesk::windows().add(cls, [cls, edits, labels](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName("stub_" + cls);
        for (const QString& e : edits)
            (new QLineEdit(d))->setObjectName(e);
        for (const QString& l : labels)
            (new QLabel(d))->setObjectName(l);
        return d;
    });
}

// Separators come out as "-", so a comparison also fails when a group break moves or disappears,
// not only when an item does.
QStringList itemsOf(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

// ---- menus and buttons

TEST_F(FrontdeskTest, MenusStandInOrderWithEveryItem) {
    QStringList titles;
    for (QAction* a : frm_main->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"［日常业务］", "［肌肤咨询检测管理］", "［会员卡管理］",
                                   "［查询统计管理］", "［员工考勤］", "［会员俱乐部］",
                                   "［系统设置］", "［系统操作］"}));
    auto* daily = frm_main->findChild<QMenu*>("N1");
    ASSERT_NE(daily, nullptr);
    // Only the first 19 entries are compared, so items further down this menu are not pinned here.
    // The same goes for the first 14 of N3 and the first 7 of N38, while N70 is compared whole.
    EXPECT_EQ(itemsOf(daily).mid(0, 19),
              (QStringList{"n207", "N52", "N80", "N81", "N10", "N188", "-", "N100", "N34", "N5",
                           "n202", "N91", "N90", "-", "N45", "N46", "-", "N35", "N102"}));
    EXPECT_EQ(itemsOf(frm_main->N3).mid(0, 14),
              (QStringList{"N6", "N120", "n204", "N23", "N14", "N78", "-", "N13", "N15", "-", "N26",
                           "-", "N2", "-"}));
    EXPECT_EQ(itemsOf(frm_main->findChild<QMenu*>("N70")),
              (QStringList{"N71", "N72", "N9", "-", "N68", "N67", "N8", "-", "N74"}));
    EXPECT_EQ(itemsOf(frm_main->findChild<QMenu*>("N38")).mid(0, 7),
              (QStringList{"N39", "-", "N55", "N112", "-", "N65", "-"}));

    // Every command has its control with its caption; items the layout kept
    // out of sight are offered like the others.
    for (const frontdesk::Command& c : frontdesk::commands()) {
        const QString name = QString::fromUtf8(c.name);
        // A command lives either on a push button or in a menu, and the two are looked up
        // differently. The assertions stop the test before a null control would be used.
        if (c.place == frontdesk::Place::Buttons) {
            QPushButton* b = frm_main->findChild<QPushButton*>(name);
            ASSERT_NE(b, nullptr) << c.name;
            EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
            continue;
        }
        QAction* a = frm_main->commandAction(name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
    }
    // 代金卷发放 stays out of sight: 代金券发放 offers the same window.
    EXPECT_FALSE(frm_main->commandAction("N5")->isVisible());
    EXPECT_TRUE(frm_main->commandAction("N121")->isVisible());
    for (const char* once :
         {"N10", "N188", "N89", "N125", "N75", "N126", "N120", "N23", "N115", "N68", "N8"})
        EXPECT_TRUE(frm_main->commandAction(QString::fromLatin1(once))->isVisible()) << once;
    EXPECT_EQ(frm_main->commandAction("N101")->text(), QStringLiteral("毛 利  统 计"));
}

TEST_F(FrontdeskTest, HandlersWithoutControlsReachTheirCommand) {
    // findCommand takes the name of an event handler as well as that of a control and gives the
    // command that does the work. An unknown name gives null, as ToolButton7Click shows below.
    EXPECT_STREQ(frontdesk::findCommand("ToolButton17Click")->name, "N74");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton3Click")->name, "N36");
    EXPECT_STREQ(frontdesk::findCommand("N54Click")->name, "N210");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton19Click")->name, "suiButton8");
    // Here the gate is compared, not the name: the command is refused or allowed under the right
    // of n207.
    EXPECT_STREQ(frontdesk::findCommand("N105Click")->gate, "n207");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton13")->name, "N20");
    // The toolbar handlers open their menu item's window, under its gate.
    EXPECT_STREQ(frontdesk::findCommand("ToolButton1Click")->name, "N52");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton5Click")->name, "N34");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton9Click")->name, "N28");
    EXPECT_STREQ(frontdesk::findCommand("ToolButton11Click")->name, "N19");
    EXPECT_EQ(frontdesk::findCommand("ToolButton7Click"), nullptr);
}

TEST_F(FrontdeskTest, CommandsAreOnExactlyWhenTheirWindowIsRegistered) {
    // The enabled states follow the window registry, so they are brought up to date before being
    // compared with it.
    frm_main->refreshCommandStates();
    for (const frontdesk::Command& c : frontdesk::commands()) {
        // An Action command needs no window and is on regardless. For the other kinds the registry
        // decides, by the class name in c.window.
        const bool on = c.kind == frontdesk::Kind::Action ||
                        frontdesk::windows().has(QString::fromUtf8(c.window));
        const QString name = QString::fromUtf8(c.name);
        // commandAction gives null for a command that sits on a button, and the else branch then
        // looks among the buttons.
        if (QAction* a = frm_main->commandAction(name)) {
            // Qt reports a hidden action as disabled whatever its own state.
            if (a->isVisible())
                EXPECT_EQ(a->isEnabled(), on) << c.name;
        } else
            EXPECT_EQ(frm_main->commandButton(name)->isEnabled(), on) << c.name;
    }
    EXPECT_TRUE(frm_main->commandAction("N74")->isEnabled());
    EXPECT_TRUE(frm_main->commandAction("N71")->isEnabled());
}

TEST_F(FrontdeskTest, AdministratorAndOperatorMenuStates) {
    ASSERT_TRUE(loginAdmin());
    EXPECT_TRUE(frm_main->N3->isEnabled());
    EXPECT_TRUE(frm_main->N90->isVisible());
    // The public members and the lookups by name must lead to the same objects, or a state set
    // through one would not show through the other.
    EXPECT_EQ(frm_main->N90, frm_main->commandAction("N90"));
    EXPECT_EQ(frm_main->N3, frm_main->findChild<QMenu*>("N3"));
}

TEST_F(FrontdeskTest, OperatorSeesNoSettingsAndNoOnAccountManagement) {
    // All 65 entries of the rights string are granted, yet the settings menu is off and N90
    // hidden. The test therefore does not depend on a missing entry in that string.
    addEmployee("C1", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), QString(65, '1'));
    ASSERT_TRUE(loginAs("C1", "pw"));
    EXPECT_FALSE(frm_main->N3->isEnabled());
    EXPECT_FALSE(frm_main->N90->isVisible());
    EXPECT_TRUE(frm_main->findChild<QMenu*>("N1")->isEnabled());
}

// ---- 会员开单 and the numbers

TEST_F(FrontdeskTest, BillingOpensWithBothNumbers) {
    ensureWindow("Tfrm_salevou", {"cardid", "saleid", "lsid"});
    // The window was registered after the main window was built, so the button's state has to be
    // recomputed before the click.
    frm_main->refreshCommandStates();
    ASSERT_TRUE(loginAdmin());
    QPushButton* b = frm_main->commandButton("suiButton14");
    // QPushButton::click() does nothing on a disabled button. Without this assertion the test
    // would fail further down, at the missing fields, and hide the cause.
    ASSERT_TRUE(b->isEnabled());
    b->click();
    // The search goes through the descendants of the main window, so the opened window must have
    // been made as its child. A size of exactly one also shows that the click opened a single
    // window.
    QList<QLineEdit*> bills = frm_main->findChildren<QLineEdit*>("saleid");
    QList<QLineEdit*> lines = frm_main->findChildren<QLineEdit*>("lsid");
    ASSERT_EQ(bills.size(), 1);
    ASSERT_EQ(lines.size(), 1);
    // The number reads as Bkd, the day 20260615 and then 1000001. The line number has the same
    // form with Bls, from a counter of its own.
    EXPECT_EQ(bills[0]->text(), "Bkd202606151000001");
    EXPECT_EQ(lines[0]->text(), "Bls202606151000001");
    EXPECT_TRUE(bills[0]->window()->isVisible());
    // The window is not modal, so click() returned while it was still open and no dialog script
    // was needed.
    EXPECT_FALSE(bills[0]->window()->isModal());
    // The numbers shown are reserved: no other till gets them.
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'kd'").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'ls'").toInt(), 2);
    bills[0]->window()->close();
}

TEST_F(FrontdeskTest, RefusedBillingOpensNothing) {
    QString qx1(65, '1');
    qx1[3] = '0'; // right 4: 会员开单
    addEmployee("C2", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
    ensureWindow("Tfrm_salevou", {"cardid", "saleid", "lsid"});
    frm_main->refreshCommandStates();
    ASSERT_TRUE(loginAs("C2", "pw"));
    // trigger() has no effect on a disabled action. Had the states not been refreshed after the
    // registration, the refusal would never be spoken and the test would not reach the gate.
    frm_main->commandAction("N34")->trigger();
    EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    // No field with this name below the main window means the window was not even built, which is
    // more than not being shown.
    EXPECT_TRUE(frm_main->findChildren<QLineEdit*>("saleid").isEmpty());
}

// A command opens its window under the same gate whichever control or
// handler runs it.
struct GateCase {
    // Passed to runCommand as it stands, and also used as the name of the test case.
    const char* handler;
    int right; // 1-based entry of the rights string
    const char* window;
};

class ToolbarGate : public FrontdeskTest, public testing::WithParamInterface<GateCase> {};

TEST_P(ToolbarGate, RefusedWithoutTheRight) {
    const QString cls = QString::fromLatin1(GetParam().window);
    ensureWindow(cls, {"cardid", "saleid", "lsid"});
    frm_main->refreshCommandStates();
    QString qx1(65, '1');
    // Rights count from 1 and the string from 0: right 21 clears the character at index 20. The
    // other 64 stay granted, so only the tested one can cause the refusal.
    qx1[GetParam().right - 1] = '0';
    addEmployee("C2", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
    ASSERT_TRUE(loginAs("C2", "pw"));
    // Anything said while logging in is dropped, so the comparison below sees the command's own
    // messages alone.
    messages_.clear();
    // The number of widgets below the main window is taken before and after. An equal count shows
    // that the refused command built nothing, whatever the window's fields are called.
    const int before = int(frm_main->findChildren<QWidget*>().size());
    frm_main->runCommand(QString::fromLatin1(GetParam().handler));
    EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    EXPECT_EQ(int(frm_main->findChildren<QWidget*>().size()), before);
}

// The pairs repeat the gates of the menu items: ToolButton5Click asks for right 4, the same one
// that refuses N34 above.
INSTANTIATE_TEST_SUITE_P(Handlers, ToolbarGate,
                         testing::Values(GateCase{"ToolButton1Click", 1, "Tfrm_member"},
                                         GateCase{"ToolButton5Click", 4, "Tfrm_salevou"},
                                         GateCase{"ToolButton9Click", 18, "Tfrm_mrhflcxgdbfx"},
                                         GateCase{"ToolButton11Click", 21, "Tfrm_cardgrant"}),
                         [](const auto& info) { return std::string(info.param.handler); });

// Each window is offered once: no two menu items open the same window the
// same way.
TEST_F(FrontdeskTest, NoWindowOfferedTwiceInTheMenus) {
    QSet<QString> seen;
    for (const frontdesk::Command& c : frontdesk::commands()) {
        // A button may repeat a menu item's window, and Action commands do not depend on one, so
        // neither kind takes part.
        if (c.place == frontdesk::Place::Buttons || c.kind == frontdesk::Kind::Action)
            continue;
        // Hidden items do not count as offered. N5 is such a case, since it leads to the same
        // window as another item.
        if (!frm_main->commandAction(QString::fromUtf8(c.name))->isVisible())
            continue;
        // The key joins window, step and show, as in "Tfrm_member/0/1". Two items may share a
        // window as long as they differ in the step or in the way of showing.
        const QString what = QString::fromUtf8(c.window) + '/' + QString::number(int(c.step)) +
                             '/' + QString::number(int(c.show));
        EXPECT_FALSE(seen.contains(what)) << c.name << " opens " << c.window << " again";
        seen.insert(what);
    }
}

// ---- 预交定金

TEST_F(FrontdeskTest, DepositTakesItsNumberBeforeTheGate) {
    ensureWindow("TFrmgz", {"Edit1", "LabeledEdit3", "LabeledEdit5", "LabeledEdit2"}, {"Label5"});
    QString qx1(65, '1');
    qx1[6] = '0'; // right 7: 预交定金
    addEmployee("C3", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
    ASSERT_TRUE(loginAs("C3", "pw"));
    // The order under test is number first, right second: the user is refused, and the counter and
    // the field have still changed.
    frm_main->runCommand("N100");
    EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    // The day's restart of "GZ" happened all the same.
    QList<QVariantMap> gz = db().select("SELECT hdate, basenum FROM tbl_frontid WHERE flag = 'GZ'");
    // One row means the restart rewrote the day's entry instead of adding another. Its hdate below
    // is the test clock's present moment, 10:00:00 on 15 June 2026.
    ASSERT_EQ(gz.size(), 1);
    EXPECT_EQ(gz[0].value("hdate").toString(), "2026-06-15 10:00:00");
    // startWindow hands out the existing entry window without running the command, so the number
    // can be read although the dialog was refused.
    QWidget* w = frontdesk::startWindow("TFrmgz");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit1")->text(), "BGZ202606151000001");
}

TEST_F(FrontdeskTest, DepositPutsTheEntryWindowIntoDepositMode) {
    ensureWindow("TFrmgz", {"Edit1", "LabeledEdit3", "LabeledEdit5", "LabeledEdit2"}, {"Label5"});
    ASSERT_TRUE(loginAdmin());
    QWidget* gz = frontdesk::startWindow("TFrmgz");
    // When the class was registered too late for the start, there is no window yet, and one run of
    // the command makes it. That run can use up a number as well.
    if (!gz) {
        frm_main->runCommand("N100"); // made at the first use when it came after the start
        gz = frontdesk::startWindow("TFrmgz");
    }
    ASSERT_NE(gz, nullptr);
    // The same window serves one use after another, so text of the previous use is planted here to
    // see that the command empties the field.
    gz->findChild<QLineEdit*>("LabeledEdit3")->setText("left over");
    bool shown = false;
    // The script has to be in place before the command runs, because the dialog is modal and the
    // command does not return until it ends. The flag proves the script ran; otherwise the checks
    // inside it would be skipped unnoticed.
    ui::pushDialogScript([&](QDialog& d) {
        shown = true;
        EXPECT_EQ(&d, gz);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("定金"));
        EXPECT_TRUE(d.findChild<QLineEdit*>("LabeledEdit3")->text().isEmpty());
        EXPECT_EQ(d.findChild<QLabel*>("Label5")->text(), QStringLiteral("预交定金"));
        // The mode is handed to the window through Qt properties, which lets the main window set
        // it without knowing the class.
        EXPECT_EQ(d.property("flag").toString(), "0");
        EXPECT_EQ(d.property("sx").toString(), QStringLiteral("定金"));
        // The last digit is left open: the command may have run once already to make the window,
        // so the number need not end in 1.
        EXPECT_TRUE(d.findChild<QLineEdit*>("Edit1")->text().startsWith("BGZ20260615100000"));
        d.reject();
    });
    frm_main->runCommand("N100");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

// ---- system operations

TEST_F(FrontdeskTest, ExitAsksAndClosesOnYesOnly) {
    // The window has to be visible first, since the test reads the outcome of each answer from
    // isVisible().
    frm_main->show();
    // The list holds one answer, for the first run. The second run, started by a handler name that
    // leads to N74, ends in closing with no further answer given.
    messages_.answers = {ui::Answer::No};
    frm_main->runCommand("N74");
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实要退出本系统吗?")});
    EXPECT_EQ(messages_.shown[0].title, kMainInfoTitle);
    EXPECT_TRUE(frm_main->isVisible());
    frm_main->runCommand("ToolButton17Click");
    EXPECT_FALSE(frm_main->isVisible());
}

TEST_F(FrontdeskTest, CalculatorIsTheFirstFoundAndMissingOnesSayNothing) {
    frm_main->commandAction("N71")->trigger();
    EXPECT_TRUE(launcher_.started.isEmpty());
    // The launcher lists xcalc first, yet mate-calc is started. The preference is therefore the
    // program's own and does not follow the order given here.
    launcher_.available = {"xcalc", "mate-calc"};
    frm_main->commandAction("N71")->trigger();
    ASSERT_EQ(launcher_.started.size(), 1);
    // The entry holds the full path and nothing else, so the calculator is started without
    // arguments.
    EXPECT_EQ(launcher_.started[0], QStringList{"/usr/bin/mate-calc"});
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(FrontdeskTest, HelpOpensTheHelpFileOfTheProgramFolder) {
    // With neither help file in the folder the command does nothing and, as the last check shows,
    // says nothing either.
    frm_main->commandAction("N9")->trigger();
    EXPECT_TRUE(launcher_.opened.isEmpty());
    QFile html(programDir() + "/help.html");
    // Opening for writing creates the file. It stays empty, which is enough because only its
    // presence matters.
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.close();
    frm_main->commandAction("N9")->trigger();
    ASSERT_EQ(launcher_.opened.size(), 1);
    EXPECT_EQ(launcher_.opened[0], programDir() + "/help.html");
    QFile chm(programDir() + "/help.chm");
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    // Both files exist now, and the chm file is preferred to the html one.
    frm_main->commandAction("N9")->trigger();
    EXPECT_EQ(launcher_.opened.last(), programDir() + "/help.chm");
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(FrontdeskTest, StatusBarAndStateFieldsStartEmpty) {
    EXPECT_EQ(frm_main->giftcourse, 0);
    EXPECT_EQ(frm_main->querymode, 0);
    EXPECT_EQ(frm_main->consultmode, 0);
    EXPECT_TRUE(frm_main->curlsid.isEmpty());
    EXPECT_TRUE(frm_main->panelText(1).isEmpty());
    ASSERT_TRUE(loginAdmin());
    // The date panel is checked after the login and follows the test clock, not the date of the
    // machine.
    EXPECT_EQ(frm_main->panelText(4), QStringLiteral("系统日期：2026-06-15"));
    EXPECT_EQ(frm_main->findChild<QTimer*>("Timer1")->interval(), 60'000);
}

// ---- the appointment alarm

class Alarm : public FrontdeskTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because frm_main is used two lines further down.
        FrontdeskTest::SetUp();
        ensureWindow("Tfrm_bespeak", {"memname"});
        timer = frm_main->findChild<QTimer*>("Timer1");
    }
    void setSwitch(const char* on) {
        // The switch is the basenum of the row 'bj', in the same table that holds the number
        // counters: 1 is on, 0 is off. An update changes nothing when that row is gone, which is a
        // case with its own test.
        db().exec("UPDATE tbl_frontid SET basenum = :b WHERE flag = 'bj'",
                  {{"b", QString(on).toInt()}});
    }
    void addAppointment(const QString& lsid, const QString& exectime, const QString& zt) {
        db().insert("tbl_bespeak", {{"lsid", lsid},
                                    {"memname", QStringLiteral("张三")},
                                    {"exectime", exectime},
                                    {"zt", zt}});
    }
    QTimer* timer = nullptr;
};

TEST_F(Alarm, DueAppointmentOpensTheWindowAndStepsToTenMinutes) {
    setSwitch("1");
    addAppointment("yy1", "2026-06-15 10:00:00", QStringLiteral("等待")); // due this second
    EXPECT_EQ(timer->interval(), 60'000);
    // The handler is called directly, so no test has to wait a real minute for the timer.
    frm_main->Timer1Timer();
    QWidget* w = frm_main->alarmWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Opening the window slows the timer from 60,000 ms to 600,000 ms, from one minute to ten.
    EXPECT_EQ(timer->interval(), 600'000);
    // Still open: the next alarm brings the same window forward.
    frm_main->Timer1Timer();
    EXPECT_EQ(frm_main->alarmWindow(), w);
    EXPECT_EQ(timer->interval(), 600'000);
    // Closed: the next alarm opens a new one.
    w->close();
    // The closed window is deleted by a deferred event, which needs an event loop to arrive. It is
    // delivered by hand here; until then alarmWindow() could still give the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frm_main->alarmWindow(), nullptr);
    frm_main->Timer1Timer();
    EXPECT_NE(frm_main->alarmWindow(), nullptr);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

// Over the till the alarm's window leaves the keyboard with the cashier and
// lists the appointment that is due first.
TEST_F(Alarm, OpensWithoutTakingTheKeyboardDueAppointmentFirst) {
    setSwitch("1");
    // yy0 is entered first and also has the lower lsid, but is due only the next morning. Rows in
    // order of entry or of lsid would put it on top, so finding yy1 there shows the order by due
    // time.
    db().insert("tbl_bespeak", {{"lsid", "yy0"},
                                {"memname", QStringLiteral("李四")},
                                {"mrsname", QStringLiteral("A")},
                                {"exectime", "2026-06-16 09:00:00"},
                                {"zt", QStringLiteral("等待")}});
    addAppointment("yy1", "2026-06-15 10:00:00", QStringLiteral("等待"));
    frm_main->Timer1Timer();
    QWidget* w = frm_main->alarmWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    // At least two rows are required, for with a single row the first place would prove nothing.
    ASSERT_GE(dm->ADOQ_bespeak->rowCount(), 2);
    EXPECT_EQ(dm->ADOQ_bespeak->value(0, "lsid").toString(), "yy1");
    w->close();
}

// Over the window in use (a bill being typed) the alarm's window opens under
// it, without the keyboard; every ten minutes while it stays open the alarm
// fires again, and then its window stays where it is.
TEST_F(Alarm, OpensUnderTheWindowInUseAndFiringAgainRaisesNothing) {
    setSwitch("1");
    addAppointment("yy1", "2026-06-15 10:00:00", QStringLiteral("等待"));
    QDialog till(frm_main);
    auto* cardid = new QLineEdit(&till);
    // Puts the bill's window back into use with the keyboard in its field. processEvents lets the
    // activation arrive before it is checked. The assertion leaves only this lambda, not the test.
    const auto use = [&] {
        till.show();
        till.activateWindow();
        cardid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &till);
    };
    // What comes above what, in the order it happens.
    struct Stacking : QObject {
        QDialog* till = nullptr;
        QStringList seen;
        // Installed on the application, the filter sees the events of all its objects, so it keeps
        // to top-level windows. It returns false to let each event go on to its receiver.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
                (e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange))
                seen << QStringLiteral("%1 %2")
                            .arg(o == till ? "till" : o->metaObject()->className())
                            .arg(e->type() == QEvent::Show ? "shown" : "raised");
            return false;
        }
    } stacking;
    stacking.till = &till;
    use();
    // Installed only after the bill's window is up, so the list starts with what the alarm does.
    qApp->installEventFilter(&stacking);
    frm_main->Timer1Timer();
    QWidget* w = frm_main->alarmWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(stacking.seen,
              (QStringList{QStringLiteral("Tfrm_bespeak shown"), QStringLiteral("till raised")}));
    EXPECT_EQ(till.focusWidget(), cardid);
    // (The offscreen test platform activates every window it shows.)
    use();
    // Putting the bill back into use can itself show or raise windows, and those entries must not
    // count against the second alarm.
    stacking.seen.clear();
    frm_main->Timer1Timer();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&stacking);
    EXPECT_EQ(frm_main->alarmWindow(), w);
    EXPECT_TRUE(w->isVisible());
    // An empty list means the window was neither shown again nor raised, and that the bill had no
    // need to be raised either.
    EXPECT_TRUE(stacking.seen.isEmpty()) << stacking.seen.join(", ").toStdString();
    EXPECT_EQ(QApplication::activeWindow(), &till);
    EXPECT_EQ(QApplication::focusWidget(), cardid);
    w->close();
}

// The window system as a test platform lacks it: a window shown or raised
// goes on top, a hidden one leaves the stack, and when the window with the
// keyboard goes, the top window left gets the keyboard.
struct WindowSystem : QObject {
    // QPointer turns null when its window is deleted, so the list cannot hold a pointer to a
    // destroyed window.
    QList<QPointer<QWidget>> stack; // bottom first
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // Only ordinary windows and dialogs are stacked. Popups and tool tips are top-level
        // widgets too, but must not receive the keyboard in activateTop.
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        if (e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) {
            // Taking the window out before appending moves it to the top and keeps it from
            // standing in the list twice.
            stack.removeAll(w);
            stack.append(w);
        } else if (e->type() == QEvent::Hide) {
            stack.removeAll(w);
        }
        return false;
    }
    void activateTop() {
        // Entries of deleted windows go first, or the last one could be null when it is activated.
        // The list may be empty after that, hence the check.
        stack.removeAll(nullptr);
        if (!stack.isEmpty())
            stack.last()->activateWindow();
        QCoreApplication::processEvents();
    }
};

// The alarm fires while a modal dialog over the bill is open (挂帐, a print
// preview): its window waits until the dialog has closed, and the keys the
// cashier types go on into the bill, not into the alarm's window.
TEST_F(Alarm, FiredDuringADialogOverTheBillLeavesTheKeysWithTheBill) {
    setSwitch("1");
    addAppointment("yy1", "2026-06-15 10:00:00", QStringLiteral("等待"));
    QDialog till(frm_main);
    auto* cardid = new QLineEdit(&till);
    cardid->setObjectName("cardid");
    WindowSystem ws;
    qApp->installEventFilter(&ws);
    till.show();
    till.activateWindow();
    cardid->setFocus();
    QCoreApplication::processEvents();
    QDialog onAccount(&till);
    (new QLineEdit(&onAccount))->setObjectName("Edit1");
    ui::pushDialogScript([&](QDialog& d) {
        d.activateWindow();
        QCoreApplication::processEvents();
        // The alarm fires inside the script, while the dialog is still running modally over the
        // bill.
        frm_main->Timer1Timer();
        // The wait runs the event loop, so a window that was merely put off for a moment would
        // have the time to appear and fail the check.
        QTest::qWait(600);
        EXPECT_EQ(frm_main->alarmWindow(), nullptr);
        d.reject();
    });
    ui::execModal(onAccount);
    // Hands the keyboard to the window left on top after the dialog, as a window system would.
    ws.activateTop();
    // The alarm's window arrives on its own once the dialog is gone; the handler is not called
    // again. Five seconds is well below the timer's interval of at least a minute, so the opening
    // cannot come from its next tick.
    ASSERT_TRUE(QTest::qWaitFor([] { return frm_main->alarmWindow() != nullptr; }, 5000));
    // (The test platform activates every window it shows.)
    ws.activateTop();
    qApp->removeEventFilter(&ws);
    // The keys go to whichever widget holds the focus, not to the bill's field directly. Had the
    // alarm's window taken the keyboard, the digits would be missing from the bill.
    QTest::keyClicks(QApplication::focusWidget(), "80000023");
    EXPECT_EQ(QApplication::activeWindow(), &till);
    EXPECT_EQ(cardid->text(), QStringLiteral("80000023"));
    ASSERT_NE(frm_main->alarmWindow(), nullptr);
    // Date and time editors are spin boxes with an inner line edit that shows their value, so
    // those are left out. The other fields must not have caught a single typed key.
    for (QLineEdit* e : frm_main->alarmWindow()->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget())) // its dates and times
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    frm_main->alarmWindow()->close();
}

struct AlarmCase {
    const char* name;
    // The text "1" or "0", which setSwitch turns into a number.
    const char* switchOn;
    const char* exectime;
    const char* zt;
};

class AlarmSilent : public Alarm, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmSilent, OpensNothing) {
    setSwitch(GetParam().switchOn);
    addAppointment("yy1", QString::fromUtf8(GetParam().exectime), QString::fromUtf8(GetParam().zt));
    frm_main->Timer1Timer();
    EXPECT_EQ(frm_main->alarmWindow(), nullptr);
    // A silent run also leaves the timer at one minute, so an appointment that falls due next is
    // not noticed ten minutes late.
    EXPECT_EQ(timer->interval(), 60'000);
    EXPECT_TRUE(messages_.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmSilent,
    ::testing::Values(AlarmCase{"switch_off", "0", "2026-06-15 09:00:00", "等待"},
                      AlarmCase{"not_yet_due", "1", "2026-06-15 10:00:01", "等待"},
                      AlarmCase{"done", "1", "2026-06-15 09:00:00", "完毕"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Alarm, WhileTheServerIsAwayOneMessageUntilItIsBack) {
    setSwitch("1");
    // Runs the alarm once with the connection failing or working. Passing 0 switches the injected
    // failure off again.
    auto tick = [&](bool serverAway) {
        dm->ADOCon().failAfterStatements(serverAway ? 1 : 0, db::DbError::Kind::ConnectionLost);
        frm_main->Timer1Timer();
    };
    tick(true);
    tick(true);
    tick(true);
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("injected failure")});
    // A run that reaches the server also ends the silence. The next loss is therefore reported
    // anew, which makes two messages for five failed runs.
    tick(false); // back: nothing due, nothing said
    EXPECT_EQ(messages_.shown.size(), 1);
    tick(true); // away again: said again, once
    tick(true);
    EXPECT_EQ(messages_.texts(), (QStringList{QStringLiteral("injected failure"),
                                              QStringLiteral("injected failure")}));
    EXPECT_EQ(frm_main->alarmWindow(), nullptr);
}

TEST_F(Alarm, NoSwitchRowMeansOff) {
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'bj'");
    // The appointment is an hour overdue and waiting, so the missing switch row alone keeps the
    // alarm quiet.
    addAppointment("yy1", "2026-06-15 09:00:00", QStringLiteral("等待"));
    frm_main->Timer1Timer();
    EXPECT_EQ(frm_main->alarmWindow(), nullptr);
}

// ---- the start-up reminders

struct Popup {
    // The text inside the popup and its window title are kept apart because they differ in their
    // spacing.
    QString label;
    QString caption;
    QStringList headers;
    QList<QStringList> rows;
};

class Reminders : public FrontdeskTest {
protected:
    void addMember(const QString& no, const QString& name, const QString& birthday,
                   const QString& comdate = "2020-01-01") {
        db().insert(
            "tbl_member",
            {{"memno", no}, {"memname", name}, {"birthday", birthday}, {"comdate", comdate}});
    }
    void addCard(const QString& cardid, const QString& memno, const QString& money,
                 const QString& grantdate) {
        // The grant date counts as a visit: the member with cards of 2025-01-01 and 2025-02-01 is
        // listed further down with the later date.
        db().insert(
            "tbl_cardgrant",
            {{"cardid", cardid}, {"memno", memno}, {"surmoney", money}, {"grantdate", grantdate}});
    }
    // Runs the reminders and reads each popup as it is shown.
    QList<Popup> run() {
        QList<Popup> out;
        // Two scripts are enough, one for the birthdays and one for the absent members. Each waits
        // for a popup and serves a single one.
        for (int i = 0; i < 2; ++i)
            ui::pushDialogScript([&out](QDialog& d) {
                auto* w = qobject_cast<Twarning_frm*>(&d);
                // Leaves only the script when the dialog is of another class; the cast result is
                // used right below.
                ASSERT_NE(w, nullptr);
                Popup p{w->Label1->text(), w->windowTitle(), {}, {}};
                QAbstractItemModel* m = w->suiDBGrid1->model();
                for (int c = 0; c < m->columnCount(); ++c)
                    p.headers << m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList row;
                    for (int c = 0; c < m->columnCount(); ++c)
                        row << m->data(m->index(r, c)).toString();
                    p.rows << row;
                }
                out << p;
                // The popup is modal, so it has to be closed here before the reminders can go on
                // to the next one.
                w->Button1->click();
            });
        // Returns only after the popups have been closed, so the list is complete by then.
        frm_main->Timer4Timer();
        // Drop the scripts no popup used.
        ui::setDialogScripting(false);
        // Scripting is switched on again for later dialogs. A script left over would keep a
        // reference to out, which is gone once this method has returned.
        ui::setDialogScripting(true);
        return out;
    }
};

struct BirthdayCase {
    const char* name;
    QDate today;
    // Names in the order expected in the popup. An empty list means no popup at all, not one
    // without rows.
    QStringList listed;
};

class Birthdays : public Reminders, public ::testing::WithParamInterface<BirthdayCase> {};

TEST_P(Birthdays, ListsTheMembersBornOnTodaysMonthAndDay) {
    // Without a balance threshold the absence reminder is off, so a popup that appears can only be
    // the one for birthdays.
    db().exec("UPDATE tbl_srmm SET surmoney = NULL"); // no absence reminder here
    // Born on 29 February. In the common year 2027 this member is listed neither on 28 February
    // nor on 1 March, only on the leap day of 2028.
    addMember("M1", QStringLiteral("闰日"), "2000-02-29");
    addMember("M2", QStringLiteral("二八"), "1990-02-28");
    addMember("M3", QStringLiteral("三一"), "1985-03-01");
    clock_.setNow(QDateTime(GetParam().today, QTime(9, 0)));
    QList<Popup> popups = run();
    if (GetParam().listed.isEmpty()) {
        EXPECT_TRUE(popups.isEmpty());
        return;
    }
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0].label, QStringLiteral("今天过生日的会员有：       "));
    EXPECT_EQ(popups[0].caption, QStringLiteral("今天过生日的会员有：         "));
    EXPECT_EQ(popups[0].headers, (QStringList{"会员姓名", "会员生日"}));
    QStringList names;
    for (const QStringList& r : popups[0].rows)
        names << r[0];
    EXPECT_EQ(names, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Birthdays,
    ::testing::Values(
        BirthdayCase{"leap_day", QDate(2028, 2, 29), {QStringLiteral("闰日")}},
        BirthdayCase{"feb_28_common_year", QDate(2027, 2, 28), {QStringLiteral("二八")}},
        BirthdayCase{"mar_1_common_year", QDate(2027, 3, 1), {QStringLiteral("三一")}},
        BirthdayCase{"nobody", QDate(2027, 7, 7), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reminders, EmptySettingsRowMeansNoReminderAndNoError) {
    db().exec("DELETE FROM tbl_srmm");
    // The birthday is the test clock's own day, so a popup would be due if the settings row were
    // there. Without the row the birthday reminder is off as well.
    addMember("M1", QStringLiteral("今天"), "2000-06-15");
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(messages_.shown.isEmpty());
    // The reminders stop their timer even when there is nothing to show, so they run once after
    // the start.
    EXPECT_FALSE(frm_main->findChild<QTimer*>("Timer4")->isActive());
}

TEST_F(Reminders, AbsentMembersWithLowBalanceAtTheBoundaries) {
    // Today 2026-06-15; three months, below 100.
    db().exec("UPDATE tbl_srmm SET day_num1 = '3', surmoney = 100");
    // Three months before 2026-06-15 gives a limit of 2026-03-16, and a last visit before it
    // counts as absent. This member, with 2026-03-15, is listed; the next one, with 2026-03-16, is
    // not.
    addMember("A", QStringLiteral("甲"), "1990-01-01", "2026-03-15"); // exactly three months
    addCard("C-A", "A", "50", "2026-03-15");
    addMember("B", QStringLiteral("乙"), "1990-01-01", "2026-03-16"); // a day short
    addCard("C-B", "B", "50", "2026-03-16");
    addMember("C", QStringLiteral("丙"), "1990-01-01", "2026-01-01"); // balance not below
    // The comparison is strict: a balance of exactly 100 is not below 100.
    addCard("C-C", "C", "100", "2026-01-01");
    addMember("D", QStringLiteral("丁"), "1990-01-01", "2025-01-01"); // two cards, 99.9 in all
    // Balances are added up for the member: 60.5 + 39.4 = 99.9, just below 100. The later grant
    // date of the two cards is taken as the last visit.
    addCard("C-D1", "D", "60.5", "2025-01-01");
    addCard("C-D2", "D", "39.4", "2025-02-01");
    addMember("E", QStringLiteral("戊"), "1990-01-01", "2025-01-01"); // recharged lately
    addCard("C-E", "E", "10", "2025-01-01");
    // A recharge counts as a visit. With 2026-06-01 this member drops out despite an old card and
    // a balance of 10.
    db().insert(
        "tbl_fillcard",
        {{"lsid", "Bcz1"}, {"memno", "E"}, {"cardid", "C-E"}, {"filldate", "2026-06-01 12:00:00"}});
    addMember("G", QStringLiteral("庚"), "1990-01-01", "2025-01-01"); // billed lately
    addCard("C-G", "G", "10", "2025-01-01");
    // A bill counts as a visit too, so 2026-06-10 keeps this member off the list.
    db().insert("tbl_salevou",
                {{"saleid", "Bkd1"}, {"memno", "G"}, {"saledate", "2026-06-10 15:30:00"}});
    addMember("F", QStringLiteral("己"), "1990-01-01", "2020-01-01"); // no card
    frm_main->Timer4Timer(); // nothing scripted yet: check it runs once
    EXPECT_FALSE(frm_main->findChild<QTimer*>("Timer4")->isActive());

    QList<Popup> popups = run();
    ASSERT_EQ(popups.size(), 1);
    // The 3 comes from day_num1 and the 100 from surmoney, the latter written without decimals.
    EXPECT_EQ(popups[0].label,
              QStringLiteral("3个月未光顾本店并且余额小于100     的会员有：       "));
    EXPECT_EQ(popups[0].caption,
              QStringLiteral("3个月未光顾本店并且余额小于     100    的会员有：    "));
    EXPECT_EQ(popups[0].headers, (QStringList{"会员姓名", "剩余金额", "光临时间"}));
    // Two of the seven members remain. 丁, with the older visit, stands before 甲 although entered
    // later.
    ASSERT_EQ(popups[0].rows.size(), 2);
    EXPECT_EQ(popups[0].rows[0][0], QStringLiteral("丁"));
    EXPECT_EQ(popups[0].rows[0][2].left(10), "2025-02-01");
    EXPECT_EQ(popups[0].rows[1][0], QStringLiteral("甲"));
    EXPECT_EQ(popups[0].rows[1][2].left(10), "2026-03-15");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(Reminders, TwoMembersOfOneNameAreToldApartByNumber) {
    db().exec("UPDATE tbl_srmm SET day_num1 = '3', surmoney = 100");
    // The two share a name but not a number: N1 has 50 and N2 has 500. Grouped by name they would
    // come to 550 and nobody would be listed.
    addMember("N1", QStringLiteral("同名"), "1990-01-01", "2025-01-01");
    addCard("C-N1", "N1", "50", "2025-01-01");
    addMember("N2", QStringLiteral("同名"), "1990-01-01", "2025-03-01");
    addCard("C-N2", "N2", "500", "2025-03-01");
    QList<Popup> popups = run();
    ASSERT_EQ(popups.size(), 1);
    ASSERT_EQ(popups[0].rows.size(), 1);
    EXPECT_EQ(popups[0].rows[0][0], QStringLiteral("同名"));
    EXPECT_EQ(popups[0].rows[0][2].left(10), "2025-01-01"); // the low one's visit
}

// These rules need neither window nor database, so the test does without the fixture.
TEST(ReminderRules, AbsenceLimitAndThresholdText) {
    struct Case {
        QDate today;
        int months;
        // The first day that still counts as recent: the earliest date which, with the months
        // added, falls after today. A last visit before it is an absence.
        QDate limit;
    };
    // Adding months stops at the end of a shorter month. For 30 April 2026 and one month, 31 March
    // still lands on 30 April and is old enough, while 1 April lands on 1 May, so the limit is 1
    // April.
    const Case cases[] = {
        {QDate(2026, 6, 15), 3, QDate(2026, 3, 16)},
        {QDate(2026, 4, 30), 1, QDate(2026, 4, 1)}, // 31 March + 1 month = 30 April
        {QDate(2026, 3, 30), 1, QDate(2026, 3, 1)}, // all of February is old enough
        {QDate(2028, 2, 29), 12, QDate(2027, 3, 1)},
        {QDate(2027, 2, 28), 12, QDate(2026, 3, 1)},
        {QDate(2026, 6, 15), 0, QDate(2026, 6, 16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontdesk::absenceLimit(c.today, c.months), c.limit)
            << c.today.toString().toStdString() << " " << c.months;
    // Trailing zeros go, and the decimal point with them when nothing follows it: "100.0000"
    // becomes "100", but "99.5000" keeps its half. A plain integer gives the same text.
    EXPECT_EQ(frontdesk::thresholdText(QVariant("100.0000")), "100");
    EXPECT_EQ(frontdesk::thresholdText(QVariant("99.5000")), "99.5");
    EXPECT_EQ(frontdesk::thresholdText(QVariant(100)), "100");
}

} // namespace
