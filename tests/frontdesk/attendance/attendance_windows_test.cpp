// Tests of the attendance windows, driven offscreen by their object names.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/attendance/Tfrm_hkkq.h"
#include "frontdesk/attendance/Tfrm_kqcssz.h"
#include "frontdesk/attendance/Tfrm_kqhz.h"
#include "frontdesk/attendance/Tfrm_kqyb.h"
#include "frontdesk/attendance/Tfrm_pb.h"
#include "frontdesk/attendance/Tfrm_ygkq.h"
#include "frontdesk/attendance/Tkqbt.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_params.h"
#include "frontdesk/attendance/kq_records.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using testing_support::FrontdeskTest;
using namespace frontdesk::attendance;

namespace {

// Fixture for the window tests. Each test starts with the parameters saved and the clock standing
// at 09:40 on a Tuesday, which is 40 minutes into the first shift. Shifts 0 and 1 get times here;
// the third gets none, and the test of a shift without times relies on that.
class AttendanceWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        KqParams p;
        p.shifts[0] = {QTime(9, 0), QTime(18, 0)};
        p.shifts[1] = {QTime(13, 0), QTime(22, 0)};
        p.cd = 15;
        p.zt = 10;
        p.qq = 1;
        saveParams(db(), p);
        // The manual window rotates the plan when it is shown on a Monday. A Tuesday keeps that
        // rotation out of tests that merely open the window, so the planned shifts they insert
        // stay as written.
        clock_.setNow(QDateTime(QDate(2026, 6, 16), QTime(9, 40, 0))); // a Tuesday
    }
    // Both hooks are set through free functions and would outlast the test. SummaryGridAndPrint
    // hands over a printer that lives on its own stack and is already gone when this runs, so the
    // pointer has to be dropped before anything prints again. The base class is torn down last,
    // mirroring SetUp.
    void TearDown() override {
        attendance_ui::setHavePrinter(nullptr);
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    frontdesk::Session& session() { return frm_main->session(); }
    // Counts attendance rows. The condition is pasted into the SQL as it stands, so callers write
    // their own quotes; the default matches every row.
    int count(const QString& where = QStringLiteral("1 = 1")) {
        return db().scalar("SELECT COUNT(*) FROM tbl_ygkq WHERE " + where).toInt();
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Focus moves only within the active window.
    static void activate(QWidget& w) { QApplication::setActiveWindow(&w); }
    // A swipe as the employee makes it: his shift picked, his number typed, Enter.
    static void swipeAs(Tfrm_hkkq& w, QRadioButton* shift, const char* number) {
        // Activation comes first because the number field can hold the focus only in the active
        // window. The keys are added to whatever the field already holds, so it must be empty
        // beforehand. Unlike setText, typed keys are also stopped by a read-only field.
        activate(w);
        QTest::mouseClick(shift, Qt::LeftButton);
        QTest::keyClicks(w.edt_empid, number);
        enter(w.edt_empid);
    }
};

TEST_F(AttendanceWindows, RegisteredWindowsTurnTheirCommandsOn) {
    ASSERT_TRUE(loginAdmin());
    // The command name is streamed into the check, so a failure says which of the commands stayed
    // disabled.
    for (const char* c : {"N39", "N55", "N112", "N65", "N210", "N310", "N410", "N69"})
        EXPECT_TRUE(frm_main->commandAction(c)->isEnabled()) << c;
}

TEST_F(AttendanceWindows, CommandsOpenTheirWindowsKeptOrMadeAnew) {
    ASSERT_TRUE(loginAdmin());
    QDialog* first = nullptr;
    QDialog* second = nullptr;
    bool panelHidden = false;
    // The script has to be queued before the command is triggered, since it acts on the dialog
    // while trigger() is still running. What it sees is copied into locals and checked once the
    // command has returned.
    ui::pushDialogScript([&](QDialog& d) {
        first = &d;
        d.findChild<QWidget*>("Panel_password")->show();
        d.close(); // closing only hides the password panel
        panelHidden = d.findChild<QWidget*>("Panel_password")->isHidden();
    });
    frm_main->commandAction("N112")->trigger();
    ui::pushDialogScript([&](QDialog& d) {
        second = &d;
        d.reject();
    });
    frm_main->commandAction("N112")->trigger();
    ASSERT_TRUE(first);
    // The same address in both scripts shows that N112 brings back one kept dialog instead of
    // building another. The pointers are compared here and not followed.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(panelHidden);
    // The swipe window: editable number from its menu item.
    bool editable = false;
    ui::pushDialogScript([&](QDialog& d) {
        editable = !d.findChild<QLineEdit*>("edt_empid")->isReadOnly();
        d.reject();
    });
    frm_main->commandAction("N55")->trigger();
    EXPECT_TRUE(editable);
    // The tool button shows it without a dialog, the number read-only.
    frm_main->commandAction("ToolButton21")->trigger();
    // The window is looked up among the main window's children, so this also requires that the
    // command made it a child of frm_main.
    auto* swipeWindow = frm_main->findChild<Tfrm_hkkq*>();
    ASSERT_TRUE(swipeWindow);
    EXPECT_TRUE(swipeWindow->edt_empid->isReadOnly());
    swipeWindow->close();
}

// ---- parameters

TEST_F(AttendanceWindows, ParametersShowZerosOnAnEmptyTableRefuseAFractionThenSave) {
    // SetUp has saved a parameter row. It must go before the window is built, so that the zeros
    // come from an empty table.
    db().exec("DELETE FROM tbl_kqcssz");
    Tfrm_kqcssz w(session());
    w.show();
    activate(w);
    EXPECT_EQ(w.Edit1->text(), "0");
    EXPECT_EQ(w.Edit7->text(), "0");
    EXPECT_EQ(w.dtp_wsbsj->displayFormat(), "HH:mm:ss");
    // Each tolerance is followed by its fine.
    w.Edit1->setFocus();
    // Enter walks Edit1, Edit4, Edit2, Edit5, Edit3, Edit6 and then Edit7, which stands alone at
    // the end. The variable at carries the box that has just received the focus, so each step
    // starts where the previous one ended and a break in the chain is reported by the name of the
    // box.
    QList<QLineEdit*> order{w.Edit4, w.Edit2, w.Edit5, w.Edit3, w.Edit6, w.Edit7};
    QLineEdit* at = w.Edit1;
    for (QLineEdit* next : order) {
        enter(at);
        EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString();
        at = next;
    }
    // One fractional entry refuses the whole save: the table was emptied above and must still have
    // no row afterwards.
    w.Edit4->setText("5.5");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，有非法的输入！"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_kqcssz").toInt(), 0);
    w.Edit4->setText("5");
    w.dtp_wsbsj->setTime(QTime(7, 30, 0)); // shift 3's start
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("设置成功！"));
    // Saving again must replace the stored row rather than add one, so the count stays at 1. The
    // two columns read next show where the entries land: the third shift's start in ssbsj and
    // Edit4 in cdkq.
    w.SpeedButton1->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_kqcssz").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT ssbsj FROM tbl_kqcssz").toString(), "07:30:00");
    EXPECT_EQ(db().scalar("SELECT cdkq FROM tbl_kqcssz").toInt(), 5);
}

// ---- swipe and leave

TEST_F(AttendanceWindows, SwipeRecordsRefusesAndRecordsLeave) {
    addEmployee("E01", "张三", "x");
    Tfrm_hkkq w(session());
    w.show();
    w.edt_empid->setText("E01");
    enter(w.edt_empid);
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_TRUE(w.edt_empid->text().isEmpty());
    ASSERT_EQ(w.records()->rowCount(), 1);
    // 09:40 against a start of 09:00 is 40 minutes, beyond the tolerance of 15, so the result is
    // late. The remark gives the full 40 minutes; the manual window deducts the tolerance and
    // writes 25 for the same time.
    EXPECT_EQ(w.records()->text("jg"), QStringLiteral("迟到"));
    EXPECT_EQ(w.records()->text("bz"), QStringLiteral("迟到40分钟"));
    EXPECT_EQ(w.records()->text("thetime").size(), 8); // the swipe's time of day, hh:mm:ss
    w.RadioButton2->setChecked(true);                  // another shift, still a second clock-in
    w.edt_empid->setText("E01");
    enter(w.edt_empid);
    EXPECT_EQ(messages_.last(), QStringLiteral("该此员工今天已经考勤啦!!!"));
    // An unknown number is cleared from the field just as a recorded one is. A database failure,
    // tested separately below, leaves the number in place for another try.
    w.edt_empid->setText("E77");
    enter(w.edt_empid);
    EXPECT_EQ(messages_.last(), QStringLiteral("员工编号不正确!!!"));
    EXPECT_TRUE(w.edt_empid->text().isEmpty());

    // The leave button reads the same number field, which the refused swipe has just emptied, so
    // the first click meets the empty-number warning.
    w.sb_xg->click();
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("警告"));
    EXPECT_EQ(messages_.last(), QStringLiteral("工号不能为空！"));
    w.edt_empid->setText("E77");
    w.sb_xg->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("员工编号不正确!!!"));
    w.edt_empid->setText("E01");
    w.LabeledEdit1->setText(QStringLiteral("病假"));
    // Leave has no once-a-day limit as a clock-in has. The number stays in the field after the
    // first click, so the second records another row: two for leave plus the earlier swipe make
    // the three in the list.
    w.sb_xg->click();
    w.sb_xg->click();
    EXPECT_EQ(w.edt_empid->text(), "E01");
    EXPECT_EQ(count("zt = '请假'"), 2);
    EXPECT_EQ(w.records()->rowCount(), 3);
}

// Once the plan has been opened every employee is planned; the swipe still
// goes by the shift the employee picks, as a clerk would pick it.
TEST_F(AttendanceWindows, APlannedEmployeeSwipesUnderTheShiftHePicks) {
    addEmployee("E01", "张三", "x");
    {
        // Showing the plan window is enough to give every employee a row under 早班; nothing is
        // clicked. The block closes it before the swipe window opens.
        Tfrm_pb plan(session());
        plan.show();
    }
    ASSERT_EQ(plannedShift(db(), "E01"), QStringLiteral("早班"));
    // At 13:20 the two shifts give clearly different remarks: 20 minutes late against the picked
    // shift's 13:00, but 260 minutes against the planned shift's 09:00. The remark therefore
    // proves which shift was used.
    clock_.setNow(QDateTime(QDate(2026, 6, 16), QTime(13, 20, 0)));
    Tfrm_hkkq w(session());
    w.show();
    swipeAs(w, w.RadioButton2, "E01");
    ASSERT_EQ(w.records()->rowCount(), 1);
    EXPECT_EQ(w.records()->text("bc"), QStringLiteral("二班"));
    EXPECT_EQ(w.records()->text("jg"), QStringLiteral("迟到"));
    EXPECT_EQ(w.records()->text("bz"), QStringLiteral("迟到20分钟"));
}

TEST_F(AttendanceWindows, AFailedSwipeShowsTheDatabaseErrorAndKeepsTheNumber) {
    addEmployee("E01", "张三", "x");
    Tfrm_hkkq w(session());
    w.show();
    messages_.clear();
    // The failure is armed after the window has been shown, so that it meets the commit of the
    // swipe and not one made while opening. The count of 0 at the end shows that the row was not
    // kept.
    session().db().failCommits(1);
    w.edt_empid->setText("E01");
    enter(w.edt_empid);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_NE(messages_.last(), QStringLiteral("该此员工今天已经考勤啦!!!"));
    EXPECT_EQ(w.edt_empid->text(), "E01");
    EXPECT_EQ(count(), 0);
}

// ---- manual attendance and plan

TEST_F(AttendanceWindows, ManualByNumberWithPreselectionDuplicateAndNoPlan) {
    // E01 and E02 share a name on purpose. The combo box must be searched by the number kept as
    // item data, because the visible text cannot tell them apart. E03 is left out of the plan
    // inserted below.
    addEmployee("E01", "同名", "x");
    addEmployee("E02", "同名", "x");
    addEmployee("E03", "无班", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E01', '同名', '早班'), "
              "('E02', '同名', '晚班')");
    Tfrm_ygkq w(session());
    w.show();
    EXPECT_EQ(w.edt_rq->text(), "2026-06-16");
    EXPECT_EQ(w.edt_time->text(), "09:40:00");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请选择签到的员工姓名！！"));
    // Picking an employee fills in his shift and number and preselects the direction: in while the
    // clock's hour is below the shift's start hour plus 4, otherwise out. At 9 o'clock both shifts
    // give in, with limits of 17 for E02 and 13 for E01.
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E02"));
    EXPECT_EQ(w.edt_bc->text(), QStringLiteral("晚班"));
    EXPECT_EQ(w.edt_empid->text(), "E02");
    EXPECT_TRUE(w.rb_j->isChecked()); // 9 < 13 + 4
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E01"));
    EXPECT_TRUE(w.rb_j->isChecked()); // 9 < 9 + 4
    clock_.setNow(QDateTime(QDate(2026, 6, 17), QTime(13, 0)));
    w.Timer1Timer(); // the time follows the clock, the date stays that of the showing
    EXPECT_EQ(w.edt_time->text(), "13:00:00");
    EXPECT_EQ(w.edt_rq->text(), "2026-06-16");
    // The direction is chosen when the selection changes, and setting a combo box to its current
    // index signals no change. Going to E02 and back makes the window decide again for E01 at
    // 13:00.
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E02"));
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E01"));
    EXPECT_TRUE(w.rb_c->isChecked()); // 13 is not below 9 + 4
    // The preselection is only a proposal and can be overruled. The time is put back after the
    // last Timer1Timer call, since that call rewrites the field from the clock.
    w.rb_j->setChecked(true);
    w.edt_time->setText("09:40:00");
    w.SpeedButton1->click();
    ASSERT_EQ(count("empid = 'E01'"), 1);
    // 09:40 is 40 minutes after the start, less the tolerance of 15, which gives 25. Here jg holds
    // the text "25.0", whereas a swipe or a supplement puts the word 迟到 there, so readers of that
    // column must cope with both forms.
    EXPECT_EQ(db().scalar("SELECT bz FROM tbl_ygkq").toString(), QStringLiteral("迟到25分钟"));
    EXPECT_EQ(db().scalar("SELECT jg FROM tbl_ygkq").toString(), "25.0");
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您已经签过到了!!"));
    // Another failure shows the database's reason, not the duplicate text.
    messages_.clear();
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E02"));
    session().db().failCommits(1);
    w.SpeedButton1->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_NE(messages_.last(), QStringLiteral("您已经签过到了!!"));
    // An employee without a plan row can be picked, but the number field is then blanked and the
    // save refused. The single row counted below is still that of E01.
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findData("E03"));
    EXPECT_TRUE(w.edt_empid->text().isEmpty());
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QString::fromUtf8(kNoPlan));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(w.records()->rowCount(), 1);
}

TEST_F(AttendanceWindows, ManualWindowRotatesThePlanOncePerMonday) {
    addEmployee("E01", "张三", "x");
    // The plan date lies two weeks before the Monday tested, so a rotation is due at the first
    // showing.
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc, pbrq) VALUES ('E01', '张三', '早班', "
              "'2026-06-01 00:00:00')");
    // lastRotation() is shared by all windows of the process. An invalid date clears what an
    // earlier test may have left, which could otherwise hold back the first rotation.
    Tfrm_ygkq::lastRotation() = QDate();
    // Sets the clock to 08:00 on the given day, shows a fresh manual window and returns the shift
    // E01 is planned for afterwards. The rotation happens during the showing, so opening and
    // closing is all it takes.
    auto showOn = [&](QDate d) {
        clock_.setNow(QDateTime(d, QTime(8, 0)));
        auto* w = new Tfrm_ygkq(session());
        w->show();
        w->close();
        return plannedShift(db(), "E01");
    };
    const QDate monday(2026, 6, 15);
    EXPECT_EQ(showOn(monday), QStringLiteral("晚班"));
    // Another run the same Monday (the plan date holds it too).
    Tfrm_ygkq::lastRotation() = QDate();
    EXPECT_EQ(showOn(monday), QStringLiteral("晚班"));
    // No Tuesday showing in between: the next Monday still rotates.
    EXPECT_EQ(showOn(monday.addDays(7)), QStringLiteral("早班"));
    // The Monday of 22 June has swapped 晚班 back to 早班, and the Tuesday after it changes nothing. A
    // second swap would show up as 晚班.
    EXPECT_EQ(showOn(monday.addDays(8)), QStringLiteral("早班"));
}

TEST_F(AttendanceWindows, PlanSeedsMovesBackAndDates) {
    addEmployee("E01", "张三", "x");
    addEmployee("E02", "李四", "x");
    // The test environment may hold employees of its own, and the plan takes in everyone, so the
    // expected size is read from the table instead of being written as 2.
    const int all = db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt();
    Tfrm_pb w(session());
    w.show();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(w.early()->rowCount(), all);
    EXPECT_EQ(w.dtp_rq->date(), QDate(2026, 6, 16));
    // locate() makes the row of E02 the current one, and the button moves the current row. For the
    // way back no locate is needed, because the late list holds that one row.
    ASSERT_TRUE(w.early()->locate("empid", "E02"));
    w.SpeedButton1->click();
    EXPECT_EQ(w.late()->rowCount(), 1);
    EXPECT_EQ(w.early()->rowCount(), all - 1);
    w.SpeedButton2->click();
    EXPECT_EQ(w.late()->rowCount(), 0);
    EXPECT_EQ(w.early()->rowCount(), all);
    // Changing the date writes it to every plan row at once, with no save button. The second
    // window then has to start on that stored date and not on today's, 16 June.
    w.dtp_rq->setDate(QDate(2026, 7, 1));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_ygpb WHERE pbrq LIKE '2026-07-01%'").toInt(),
              all);
    Tfrm_pb again(session());
    again.show();
    EXPECT_EQ(again.dtp_rq->date(), QDate(2026, 7, 1));
}

// ---- detail and summary

class AttendanceReports : public AttendanceWindows {
protected:
    // Adds four swipes by three employees, two of them with the same name and one without a
    // department. E01's leaving at 17:30 is entered before his arrival at 09:30, so a list that
    // shows the arrival first must have sorted by time and not by entry.
    void SetUp() override {
        AttendanceWindows::SetUp();
        addEmployee("E01", "同名", "x");
        addEmployee("E02", "同名", "x");
        addEmployee("E03", "散人", "x");
        db().exec("UPDATE tbl_employee SET section = '美容部' WHERE empid = 'E01'");
        db().exec("UPDATE tbl_employee SET section = '美发部' WHERE empid = 'E02'");
        swipe(db(), "E01", false, 0, QDateTime(QDate(2026, 6, 2), QTime(17, 30)));
        swipe(db(), "E01", true, 0, QDateTime(QDate(2026, 6, 2), QTime(9, 30)));
        swipe(db(), "E02", true, 0, QDateTime(QDate(2026, 6, 3), QTime(9, 0)));
        swipe(db(), "E03", true, 0, QDateTime(QDate(2026, 6, 4), QTime(9, 0)));
    }
    // Finds a tree node by its exact text at any depth, or gives null. When several match, the
    // first found is returned. For the shared name that is the employee under 美发部, so the tests
    // reach E01 through his department instead.
    static QTreeWidgetItem* node(QTreeWidget* t, const QString& text) {
        const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(AttendanceReports, DetailTreeAndDates) {
    Tfrm_kqyb w(session());
    w.show();
    EXPECT_EQ(w.dtp_begin->date(), QDate(2026, 6, 16));
    EXPECT_EQ(w.list()->rowCount(), 4); // unfiltered at first
    QTreeWidgetItem* root = w.TreeView1->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("公司全体"));
    EXPECT_EQ(root->childCount(), 2); // no node for the employee without a department
    EXPECT_EQ(node(w.TreeView1, QStringLiteral("同名"))->parent()->text(0),
              QStringLiteral("美发部"));
    w.dtp_begin->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(w.list()->rowCount(), 4); // the dates take effect at the next selection
    QTreeWidgetItem* dep = node(w.TreeView1, QStringLiteral("美容部"));
    // Two rows mean that the filter goes by employee number: filtering by name would also bring in
    // the swipe of E02 and give three.
    w.TreeView1->setCurrentItem(dep->child(0));
    ASSERT_EQ(w.list()->rowCount(), 2);
    EXPECT_EQ(w.list()->index(0, 5).data().toString(), QStringLiteral("上班"));
    w.TreeView1->setCurrentItem(root);
    EXPECT_EQ(w.list()->rowCount(), 4);
    w.TreeView1->setCurrentItem(node(w.TreeView1, QStringLiteral("美发部")));
    EXPECT_EQ(w.list()->rowCount(), 1);
}

TEST_F(AttendanceReports, DetailPrintRefusalsAndTheB5Report) {
    testing_support::SkinScope skin;
    Tfrm_kqyb w(session());
    w.show();
    // Both dates start at 16 June while the swipes lie between 2 and 4 June, so selecting the root
    // applies a range without rows.
    w.TreeView1->setCurrentItem(w.TreeView1->topLevelItem(0)); // today: no rows
    w.SpeedButton4->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("无数据可打印！"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("系统提示"));
    w.dtp_begin->setDate(QDate(2026, 6, 1));
    // New dates are applied when a node is selected, and selecting the node that is already
    // current signals nothing. Clearing the selection first makes choosing the root count as a
    // change.
    w.TreeView1->setCurrentItem(nullptr);
    w.TreeView1->setCurrentItem(w.TreeView1->topLevelItem(0));
    // The answer about a printer is replaced so that the result does not depend on the machine
    // running the tests. The refusal must come before any dialog, and accordingly no script is
    // queued for this click.
    attendance_ui::setHavePrinter([] { return false; });
    w.SpeedButton4->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，系统没有添加默认打印机！"));
    attendance_ui::setHavePrinter([] { return true; });
    QStringList texts;
    QSizeF pageMm;
    // The scripts are used in the order they are queued: the printer setup is accepted first, then
    // the preview is examined. Swapping them would hand the setup dialog to the preview checks.
    ui::pushDialogScript([](QDialog& d) { d.accept(); }); // printer setup
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        // Over its window, ready to print from as it opens.
        EXPECT_EQ(d.parentWidget(), &w);
        EXPECT_EQ(testing_support::previewHindrances(&d), QStringList());
        pageMm = p->printer()->pageLayout().pageSize().size(QPageSize::Millimeter);
        // The device matches the page: B5 is 176 × 250 mm, which at 96 dots per inch comes to
        // about 665 × 945 pixels.
        print::RecordingDevice dev(96, QSize(665, 945));
        p->draw(dev);
        for (const print::DrawnText& t : dev.pageTexts(0))
            texts << t.text;
        d.reject();
    });
    w.SpeedButton4->click();
    EXPECT_EQ(pageMm, QSizeF(176, 250));
    EXPECT_TRUE(texts.contains(QStringLiteral("出勤明细单")));
    EXPECT_TRUE(texts.contains(QStringLiteral("员工同名    日期从：2026-06-01  到：2026-06-16")));
    EXPECT_TRUE(texts.contains("2026-06-02 09:30:00"));
    EXPECT_TRUE(texts.contains(QStringLiteral("迟到30分钟")));
}

TEST_F(AttendanceReports, SummaryGridAndPrint) {
    Tfrm_kqhz w(session());
    w.show();
    EXPECT_EQ(w.StringGrid1->columnCount(), 7);
    EXPECT_EQ(w.StringGrid1->item(0, 2)->text(), QStringLiteral("出勤天数"));
    w.dtp_begin->setDate(QDate(2026, 6, 1));
    w.btn_query->click();
    const int rows = db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt();
    // The grid has a heading row plus one row per employee, whether or not he swiped in the
    // period.
    ASSERT_EQ(w.StringGrid1->rowCount(), rows + 1);
    // Row 0 is the heading, so a valid find is at least 1; the start value of -1 and the heading
    // both fail the check after the loop.
    int e01 = -1;
    for (int r = 1; r < w.StringGrid1->rowCount(); ++r)
        if (w.StringGrid1->item(r, 0)->text() == "E01")
            e01 = r;
    ASSERT_GT(e01, 0);
    // Both swipes of E01 fall on 2 June, so they count as one day of attendance. Where he has
    // nothing to count, columns 5 and 6 show an empty cell and not a zero.
    EXPECT_EQ(w.StringGrid1->item(e01, 2)->text(), "1");
    EXPECT_EQ(w.StringGrid1->item(e01, 3)->text(), "1");
    EXPECT_EQ(w.StringGrid1->item(e01, 4)->text(), "1"); // 17:30 is 早退20分钟
    EXPECT_EQ(w.StringGrid1->item(e01, 5)->text(), "");
    EXPECT_EQ(w.StringGrid1->item(e01, 6)->text(), "");
    print::RecordingPrinter printer;
    print::setService(&printer);
    w.btn_print->click();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.last()->pages, 1);
    EXPECT_TRUE(printer.last()->find(QStringLiteral("员工考勤汇总表")));
    // The same printer now reports failure, and the window must turn that into the message about a
    // missing default printer.
    printer.fail = true;
    w.btn_print->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，系统没有添加默认打印机！"));
}

// ---- supplement

class Supplement : public AttendanceWindows {
protected:
    // The three operators cover one case each: A1 has the right and is employed, A2 lacks the
    // right, and A3 has the right but has left. That way A3 can be refused only for having left.
    void SetUp() override {
        AttendanceWindows::SetUp();
        addEmployee("A1", "管者", "pw");
        addEmployee("A2", "无权", "pw");
        addEmployee("A3", "离职", "pw", QStringLiteral("离职"));
        addEmployee("E01", "张三", "x");
        db().exec("UPDATE tbl_employee SET kqqx = '是' WHERE empid IN ('A1', 'A3')");
        // The program clock stands apart from the PC clock.
        session().setClock([] { return QDateTime(QDate(2026, 6, 10), QTime(8, 5, 6)); });
    }
    // Unlocking takes two steps in this order: the number with Enter opens the password panel,
    // then the password with Enter frees the fields. Afterwards A1, named 管者, is the operator
    // stamped on what is saved.
    void unlock(Tkqbt& w) {
        w.edt_empid->setText("A1");
        enter(w.edt_empid);
        w.Edit_password->setText("pw");
        enter(w.Edit_password);
    }
};

TEST_F(Supplement, UnlockRefusalsAndWrongPassword) {
    Tkqbt w(session());
    w.show();
    EXPECT_TRUE(w.locked());
    EXPECT_TRUE(w.Edit1->isReadOnly());
    EXPECT_FALSE(w.ComboBox1->isEnabled());
    EXPECT_EQ(w.Edit1->palette().color(QPalette::Base), w.palette().color(QPalette::Mid));
    // The number is typed key by key because setText would fill even a read-only field and prove
    // nothing.
    QTest::keyClicks(w.Edit1, "E01");
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("工号不能为空！"));
    enter(w.edt_empid);
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("警告"));
    for (const char* id : {"A2", "A3"}) {
        w.edt_empid->setText(id);
        enter(w.edt_empid);
        EXPECT_TRUE(w.Panel_password->isHidden());
    }
    // The last two messages are compared as a pair, so each refusal must have its own reason and
    // neither employee may cause an extra box.
    EXPECT_EQ(messages_.texts().mid(messages_.texts().size() - 2),
              (QStringList{QStringLiteral("此员工没有补填考勤权限，请核对!"),
                           QStringLiteral("此员工不存在或已离职不能进行补填考勤，请核对!")}));
    w.edt_empid->setText("A1");
    enter(w.edt_empid);
    EXPECT_FALSE(w.Panel_password->isHidden());
    EXPECT_EQ(w.Edit_password->echoMode(), QLineEdit::Password);
    w.Edit_password->setText("bad");
    enter(w.Edit_password);
    EXPECT_EQ(messages_.last(), QStringLiteral("密码错误,请核对！"));
    EXPECT_TRUE(w.locked());
    // After a wrong password the panel stays open for another try and the fields stay locked; the
    // next entry works without giving the number again.
    EXPECT_FALSE(w.Panel_password->isHidden());
    w.Edit_password->setText("pw");
    enter(w.Edit_password);
    EXPECT_FALSE(w.locked());
    EXPECT_TRUE(w.Panel_password->isHidden());
    EXPECT_FALSE(w.Edit1->isReadOnly());
    EXPECT_EQ(w.Edit1->palette().color(QPalette::Base), w.palette().color(QPalette::ToolTipBase));
}

TEST_F(Supplement, SavesStampedByTheProgramClockInFieldOrder) {
    // The main window is passed as parent here because the test later reads the confirmation from
    // its status bar.
    Tkqbt w(session(), frm_main);
    w.show();
    activate(w);
    EXPECT_EQ(w.dtp_date->date(), QDate(2026, 6, 10));
    EXPECT_EQ(w.dtp_time->time(), QTime(8, 5, 6));
    unlock(w);
    // The required fields are checked in the order number, shift, state. Each early click on save
    // therefore meets the next gap, once the one before it has been filled.
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("工号不能为空！"));
    w.Edit1->setText("E01");
    enter(w.Edit1);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("张三"));
    EXPECT_TRUE(w.ComboBox1->hasFocus());
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("班次不能为空！"));
    w.ComboBox1->setCurrentIndex(0);
    enter(w.ComboBox1);
    EXPECT_TRUE(w.ComboBox2->hasFocus());
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("状态不能为空！"));
    w.ComboBox2->setCurrentIndex(0); // 上班
    enter(w.ComboBox2);
    EXPECT_TRUE(w.dtp_date->hasFocus());
    enter(w.dtp_date);
    EXPECT_TRUE(w.dtp_time->hasFocus());
    enter(w.dtp_time);
    EXPECT_TRUE(w.Edit3->hasFocus());
    enter(w.Edit3);
    EXPECT_TRUE(w.SpeedButton1->hasFocus());
    // The result follows the shift and the time as the swipe classifies them:
    // 09:00 with 15 minutes' tolerance.
    EXPECT_FALSE(w.ComboBox3->isEnabled());
    // The proposed time of 08:05:06 lies before 09:00 and counts as on time. Changing it to 09:20
    // makes it 20 minutes late, more than the 15 allowed, and the result changes without any
    // further action.
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("正点上班"));
    w.dtp_time->setTime(QTime(9, 20, 0));
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("迟到"));
    w.Edit3->setText(QStringLiteral("忘打卡"));
    w.SpeedButton1->click();
    ASSERT_EQ(count(), 1);
    const QVariantMap r = db().select("SELECT * FROM tbl_ygkq").value(0);
    // The event's time comes from the two fields, while the stamp in the remark carries the
    // program clock's 08:05:06. The typed remark stays in front, with the stamp joined on
    // directly.
    EXPECT_EQ(r["thetime"].toString(), "2026-06-10 09:20:00");
    EXPECT_EQ(r["jg"].toString(), QStringLiteral("迟到"));
    EXPECT_EQ(r["bz"].toString(), QStringLiteral("忘打卡补勤操作员：管者 2026-06-10 08:05:06"));
    EXPECT_EQ(w.records()->rowCount(), 1);
    EXPECT_EQ(w.records()->text("thetime"), "09:20:00");
    // No box of its own: the status bar says what was saved.
    EXPECT_EQ(frm_main->statusBar()->currentMessage(),
              QStringLiteral("考勤补填已保存：张三 上班 2026-06-10"));
    // Saving clears the employee but keeps the state, so the same kind of entry can go on with the
    // next number.
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_EQ(w.ComboBox2->currentText(), QStringLiteral("上班"));
    // A second clock-in of that day is refused.
    w.Edit1->setText("E01");
    w.Edit2->setText(QStringLiteral("张三"));
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QString::fromUtf8(kSupplementDuplicate));
    EXPECT_EQ(count(), 1);
}

// Without parameters the supplement classifies no clock event either; leave
// is still recorded.
TEST_F(Supplement, WithoutParametersAClockEventIsRefused) {
    db().exec("DELETE FROM tbl_kqcssz");
    Tkqbt w(session());
    w.show();
    activate(w);
    unlock(w);
    w.Edit1->setText("E01");
    enter(w.Edit1);
    w.ComboBox1->setCurrentIndex(0);
    w.ComboBox2->setCurrentIndex(0); // 上班
    // Index -1 means that no result is shown: without parameters there is nothing to classify the
    // event by.
    EXPECT_EQ(w.ComboBox3->currentIndex(), -1);
    w.SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QString::fromUtf8(kNoParams));
    EXPECT_EQ(count(), 0);
    // A leave needs no shift times, so its result is set even now. The refused save kept the
    // employee and shift, and the second click needs no retyping.
    w.ComboBox2->setCurrentIndex(2); // 请假
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("请假"));
    w.SpeedButton1->click();
    EXPECT_EQ(count(), 1);
}

TEST_F(Supplement, AClockEventUnderAShiftWithoutTimesIsRefused) {
    Tkqbt w(session());
    w.show();
    activate(w);
    unlock(w);
    QTest::keyClicks(w.Edit1, "E01");
    enter(w.Edit1);
    // The base fixture gives the third shift no times, although a parameter row exists. The
    // refusal must therefore name the shift and not claim that the parameters are missing
    // altogether.
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(QStringLiteral("三班")));
    w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("上班")));
    EXPECT_EQ(w.ComboBox3->currentIndex(), -1);
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("三班尚未设置上下班时间，请先在考勤参数设置中设置！"));
    EXPECT_EQ(count(), 0);
}

// A click in the time field selects the section under it, so the digits
// typed next replace that section.
TEST_F(Supplement, DigitsTypedAfterAClickReplaceTheSection) {
    Tkqbt w(session());
    w.show();
    activate(w);
    // The time field keeps its text in an inner line edit, and the click has to land there to
    // choose a section. With the seconds selected, typing 42 turns 08:05:06 into 08:05:42.
    auto* text = w.dtp_time->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // Right of the text: the seconds.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 2, text->height() / 2));
    QTest::keyClicks(w.dtp_time, "42");
    EXPECT_EQ(w.dtp_time->time(), QTime(8, 5, 42));
}

// The stamp names only an operator whose password was checked.
TEST_F(Supplement, ANumberTypedAfterTheUnlockWithoutAPasswordStampsNobodyNew) {
    addEmployee("A4", "另者", "pw");
    db().exec("UPDATE tbl_employee SET kqqx = '是' WHERE empid = 'A4'");
    Tkqbt w(session());
    w.show();
    activate(w);
    unlock(w);
    // A4 also holds the right, so his number passes the check and opens the panel. The window
    // stays unlocked under A1 meanwhile, and the save below still goes through under A1's name.
    w.edt_empid->setText("A4");
    enter(w.edt_empid); // identified, no password given
    EXPECT_FALSE(w.Panel_password->isHidden());
    EXPECT_EQ(w.operatorName(), QStringLiteral("管者"));
    w.Edit1->setText("E01");
    enter(w.Edit1);
    w.ComboBox1->setCurrentIndex(0);
    w.ComboBox2->setCurrentIndex(0);
    w.SpeedButton1->click();
    ASSERT_EQ(count(), 1);
    EXPECT_TRUE(db().scalar("SELECT bz FROM tbl_ygkq")
                    .toString()
                    .contains(QStringLiteral("补勤操作员：管者 ")));
}

// Before the parameters are saved neither window classifies a clock event;
// leave is still recorded.
TEST_F(AttendanceWindows, WithoutParametersBothWindowsRefuseAndLeaveIsRecorded) {
    db().exec("DELETE FROM tbl_kqcssz");
    addEmployee("E01", "张三", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E01', '张三', '早班')");
    const QString refusal = QString::fromUtf8(kNoParams);
    Tfrm_hkkq swipeWindow(session());
    swipeWindow.show();
    swipeWindow.edt_empid->setText("E01");
    enter(swipeWindow.edt_empid);
    EXPECT_EQ(messages_.last(), refusal);
    swipeWindow.edt_empid->setText("E01");
    swipeWindow.sb_xg->click();
    EXPECT_EQ(count("zt = '请假'"), 1);
    Tfrm_ygkq manual(session());
    manual.show();
    manual.ComboBox1->setCurrentIndex(manual.ComboBox1->findData("E01"));
    // Both directions must be refused, not just the one the window preselects. The messages are
    // cleared in each round so that the text checked belongs to that click.
    for (QRadioButton* kind : {manual.rb_j, manual.rb_c}) {
        messages_.clear();
        kind->setChecked(true);
        manual.SpeedButton1->click();
        EXPECT_EQ(messages_.last(), refusal);
    }
    manual.rb_qj->setChecked(true);
    manual.SpeedButton1->click();
    EXPECT_EQ(count(), 2);
    // The two windows store different words, 上班 and 下班 for a swipe but 进 and 出 for a manual entry,
    // so all four are looked for. The two rows present are the leaves.
    EXPECT_EQ(count("zt IN ('上班', '下班', '进', '出')"), 0);
}

// A shift without times: each window says which shift lacks them and
// records nothing.
TEST_F(AttendanceWindows, AShiftWithoutTimesIsNamedAndNothingIsRecorded) {
    // Dereferencing is allowed because SetUp has saved parameters. Emptying only shift 1 leaves
    // the first shift usable and separates this case from having no parameters at all.
    KqParams p = *loadParams(db());
    p.shifts[1] = {};
    saveParams(db(), p);
    addEmployee("E02", "晚者", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E02', '晚者', '晚班')");
    clock_.setNow(QDateTime(QDate(2026, 6, 16), QTime(15, 57, 0)));
    Tfrm_hkkq swipeWindow(session());
    swipeWindow.show();
    swipeAs(swipeWindow, swipeWindow.RadioButton2, "E02");
    EXPECT_EQ(messages_.last(),
              QStringLiteral("二班尚未设置上下班时间，请先在考勤参数设置中设置！"));
    swipeWindow.close();
    Tfrm_ygkq manual(session());
    manual.show();
    manual.ComboBox1->setCurrentIndex(manual.ComboBox1->findData("E02"));
    manual.rb_j->setChecked(true);
    messages_.clear();
    QTest::mouseClick(manual.SpeedButton1, Qt::LeftButton);
    // The plan's 晚班 is the second shift of the parameters, and the manual window's message names
    // both so that the user can find it there. The swipe window, which knows no plan, says just
    // 二班.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("系统提示"));
    EXPECT_EQ(messages_.last(),
              QStringLiteral("晚班（二班）尚未设置上下班时间，请先在考勤参数设置中设置！"));
    EXPECT_EQ(count(), 0);
}

// A hire after the plan was first shown joins it under 早班 and is then
// recorded in 手工考勤; the planned rows keep their shifts.
TEST_F(AttendanceWindows, ANewHireAppearsInThePlanAndIsRecordedByHand) {
    addEmployee("E01", "张三", "x");
    addEmployee("E02", "李四", "x");
    {
        Tfrm_pb first(session());
        first.show();
        ASSERT_TRUE(first.early()->locate("empid", "E02"));
        // E02 is moved to 晚班 first, so that a second showing which planned everybody afresh would
        // be noticed.
        first.SpeedButton1->click();
    }
    addEmployee("E03", "王五", "x");
    Tfrm_pb plan(session());
    plan.show();
    EXPECT_TRUE(plan.early()->locate("empid", "E03"));
    EXPECT_FALSE(plan.early()->locate("empid", "E02"));
    EXPECT_TRUE(plan.late()->locate("empid", "E02"));
    EXPECT_EQ(plannedShift(db(), "E02"), QStringLiteral("晚班"));
    Tfrm_ygkq manual(session());
    manual.show();
    manual.ComboBox1->setCurrentIndex(manual.ComboBox1->findData("E03"));
    EXPECT_EQ(manual.edt_bc->text(), QStringLiteral("早班"));
    manual.rb_j->setChecked(true);
    manual.SpeedButton1->click();
    EXPECT_EQ(count("empid = 'E03' AND zt = '进'"), 1);
}

// An open plan window takes in the hires made since it was shown: when
// 手工考勤 refuses one for want of a plan row, and when the menu raises it.
TEST_F(AttendanceWindows, AnOpenPlanTakesInNewHiresOnARefusalAndWhenRaised) {
    ASSERT_TRUE(loginAdmin());
    addEmployee("E01", "张三", "x");
    frm_main->commandAction("N210")->trigger();
    QApplication::processEvents(); // the window system's activation
    auto* plan = frm_main->findChild<Tfrm_pb*>();
    ASSERT_TRUE(plan);
    ASSERT_TRUE(plan->early()->locate("empid", "E01"));
    addEmployee("E02", "李四", "x");
    frm_main->commandAction("N310")->trigger();
    auto* manual = frm_main->findChild<Tfrm_ygkq*>();
    ASSERT_TRUE(manual);
    QApplication::processEvents();
    // E02 was hired while the plan window stood open but before the manual window was made, so he
    // can be picked although he has no plan row yet.
    manual->ComboBox1->setCurrentIndex(manual->ComboBox1->findData("E02"));
    QTest::mouseClick(manual->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(messages_.last(), QString::fromUtf8(kNoPlan));
    EXPECT_EQ(count(), 0);
    // The refused click records nothing, yet it makes the open plan window take him in, so that he
    // is planned from then on.
    EXPECT_TRUE(plan->early()->locate("empid", "E02"));
    // Back to the plan through the menu, the manual window in front.
    addEmployee("E03", "王五", "x");
    // Raising the plan has to activate it for the take-in to run, so it must not be the active
    // window beforehand.
    ASSERT_FALSE(plan->isActiveWindow());
    frm_main->commandAction("N210")->trigger();
    QApplication::processEvents();
    // The same pointer shows that the menu raised the open window. A newly made one would list E03
    // anyway and prove nothing about the take-in.
    EXPECT_EQ(frm_main->findChild<Tfrm_pb*>(), plan);
    EXPECT_TRUE(plan->early()->locate("empid", "E03"));
    plan->close();
    manual->close();
}

// 刷卡考勤 opens wide enough for the day's list: every column, 结果 and 备注
// among them, shows whole inside the window, its texts are not cut, and the
// window fits a 1366 × 768 screen.
TEST_F(AttendanceWindows, TheSwipeWindowShowsItsWholeList) {
    ASSERT_TRUE(loginAdmin());
    // The skin is set before the command builds the window, so that the widths and texts are
    // measured as they are styled under it.
    testing_support::SkinScope skin;
    frm_main->commandAction("N410")->trigger();
    auto* w = frm_main->findChild<Tfrm_hkkq*>();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
    EXPECT_EQ(testing_support::columnsCut(w->DBGrid1), QStringList());
    EXPECT_EQ(testing_support::cutTexts(w), QStringList());
    w->close();
}

// A take-in that keeps failing says so once, not at every activation (a box
// closed activates the window again), and once more after one got through.
TEST_F(AttendanceWindows, AFailingTakeInShowsOneBoxUntilOneGetsThrough) {
    ASSERT_TRUE(loginAdmin());
    addEmployee("E01", "张三", "x");
    // Renaming the table makes every query on it fail without losing its rows, and renaming it
    // back ends the failure.
    db().exec("ALTER TABLE tbl_employee RENAME TO tbl_employee_away");
    messages_.clear();
    frm_main->commandAction("N210")->trigger();
    QApplication::processEvents();
    auto* plan = frm_main->findChild<Tfrm_pb*>();
    ASSERT_TRUE(plan);
    // Switches between the main window and the plan three times. Each switch activates the plan
    // and so starts another take-in, with the events processed in between.
    const auto reactivate = [&] {
        for (int i = 0; i < 3; ++i) {
            QApplication::setActiveWindow(frm_main);
            QApplication::setActiveWindow(plan);
            QApplication::processEvents();
        }
    };
    reactivate();
    // The failed opening and three failed activations together give one box; the texts are
    // streamed so that a failure shows what the extra ones said.
    EXPECT_EQ(messages_.shown.size(), 1) << messages_.texts().join(" | ").toStdString();
    db().exec("ALTER TABLE tbl_employee_away RENAME TO tbl_employee");
    reactivate();
    // With the table back, the next activation takes in E01 without a message. That success also
    // resets the silence, which is why the next failure may add a second box.
    EXPECT_TRUE(plan->early()->locate("empid", "E01"));
    EXPECT_EQ(messages_.shown.size(), 1);
    db().exec("ALTER TABLE tbl_employee RENAME TO tbl_employee_away");
    reactivate();
    EXPECT_EQ(messages_.shown.size(), 2);
    db().exec("ALTER TABLE tbl_employee_away RENAME TO tbl_employee");
    plan->close();
}

// A database that refuses every query of the window: its opening says so in
// one box (not one for the take-in, the plan date and each list), shows
// empty lists, and its activations add none.
TEST_F(AttendanceWindows, AnOpeningTheDatabaseRefusesShowsOneBox) {
    ASSERT_TRUE(loginAdmin());
    addEmployee("E01", "张三", "x");
    db().exec("ALTER TABLE tbl_employee RENAME TO tbl_employee_away");
    // With the plan table gone as well, the plan date and both lists fail in addition to the
    // take-in, so a box for each would be noticed.
    db().exec("ALTER TABLE tbl_ygpb RENAME TO tbl_ygpb_away");
    messages_.clear();
    frm_main->commandAction("N210")->trigger();
    QApplication::processEvents();
    auto* plan = frm_main->findChild<Tfrm_pb*>();
    ASSERT_TRUE(plan);
    EXPECT_EQ(messages_.shown.size(), 1) << messages_.texts().join(" | ").toStdString();
    EXPECT_EQ(plan->early()->rowCount(), 0);
    EXPECT_EQ(plan->late()->rowCount(), 0);
    for (int i = 0; i < 3; ++i) {
        QApplication::setActiveWindow(frm_main);
        QApplication::setActiveWindow(plan);
        QApplication::processEvents();
    }
    EXPECT_EQ(messages_.shown.size(), 1) << messages_.texts().join(" | ").toStdString();
    // The tables get their names back before the window closes, so that closing and the fixture's
    // teardown find the database as it was.
    db().exec("ALTER TABLE tbl_ygpb_away RENAME TO tbl_ygpb");
    db().exec("ALTER TABLE tbl_employee_away RENAME TO tbl_employee");
    plan->close();
}

// ToolButton21's window records nothing (its only input is read-only): it is
// kept out of the menu, where 员工考勤 and 刷卡考勤 offer the swipe window.
TEST_F(AttendanceWindows, TheReadOnlySwipeItemIsKeptOutOfTheMenu) {
    ASSERT_TRUE(loginAdmin());
    EXPECT_FALSE(frm_main->commandAction("ToolButton21")->isVisible());
    EXPECT_TRUE(frm_main->commandAction("N410")->isVisible());
    frm_main->commandAction("N410")->trigger();
    auto* swipeWindow = frm_main->findChild<Tfrm_hkkq*>();
    ASSERT_TRUE(swipeWindow);
    EXPECT_FALSE(swipeWindow->edt_empid->isReadOnly());
    swipeWindow->close();
}

} // namespace
