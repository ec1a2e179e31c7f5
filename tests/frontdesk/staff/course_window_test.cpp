// Tests of the course window, the commission change dialog and the course commission query.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "common/base/money.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/TForm31.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_xmtcjexg.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Opens the course window with one member, one service and one employee in the tables, so that the
// codes typed by fill() each lead to exactly one choice.
class CourseWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_member",
                    {{"memno", u("M1")}, {"memname", u("张三")}, {"memcode", u("zs")}});
        db().insert("tbl_servername", {{"serverid", u("S1")},
                                       {"servername", u("面部护理")},
                                       {"servercode", u("mb")},
                                       {"ynvolid", u("是")}});
        db().insert("tbl_employee",
                    {{"empid", u("E1")}, {"empname", u("李丽")}, {"zt", u("在职")}});
        w = new Tfrm_empdraw(frm_main->session(), frm_main);
        // Each course is stored under the number in lsid, so the window needs one before it can
        // add anything.
        ASSERT_TRUE(frontdesk::newserialno(frm_main->session(), "tc", w->lsid, w));
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    // Takes the operator's road instead of setting the names: a code and Enter pick the member and
    // the service, and a mouse click picks the employee. Only the amount and the ynvolid choice
    // are set directly.
    void fill(const char* money) {
        QTest::keyClicks(w->memcode, "zs");
        QTest::keyClick(w->memcode, Qt::Key_Return);
        QTest::keyClicks(w->servercode, "mb");
        QTest::keyClick(w->servercode, Qt::Key_Return);
        w->SpeedButton1->click();
        // Row 0 is 李丽, the one employee stored by SetUp. The click goes to the viewport, because a
        // table view receives its mouse events there.
        QTest::mouseClick(
            w->db_employee->viewport(), Qt::LeftButton, {},
            w->db_employee->visualRect(w->db_employee->model()->index(0, 0)).center());
        w->drawmoney->setText(u(money));
        w->ynvolid->setCurrentText(u("是"));
    }
    int courses() { return db().scalar("SELECT COUNT(*) FROM tbl_empdraw").toInt(); }
    Tfrm_empdraw* w = nullptr;
};

TEST_F(CourseWindow, AddStepsTheNumberAndARefusalTakesAFreshOne) {
    const QString first = w->lsid->text();
    fill("30");
    EXPECT_EQ(w->memname->text(), u("张三"));
    EXPECT_EQ(w->servername->text(), u("面部护理"));
    EXPECT_EQ(w->empname->text(), u("李丽"));
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(courses(), 1);
    // The course is stored under the number that was on show, and only afterwards does the window
    // move on to the next one.
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_empdraw").toString(), first);
    EXPECT_NE(w->lsid->text(), first);
    EXPECT_TRUE(w->memno->text().isEmpty());
    EXPECT_EQ(dm->ADOQ_empdraw->rowCount(), 1);
    // Another workstation stored a course under the number shown here.
    db().insert("tbl_empdraw", {{"lsid", w->lsid->text()}});
    const QString taken = w->lsid->text();
    fill("20");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), u("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_NE(w->lsid->text(), taken);
    // The button is pressed again without another fill(), so the refusal must have replaced the
    // number and kept the other entries. The three courses are the first one, the other
    // workstation's and this one.
    w->sb_xz->click();
    EXPECT_EQ(courses(), 3);
    w->lsid->clear();
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), u("信息为空,无法继续进行!"));
}

TEST_F(CourseWindow, ChangeDisableAndDeleteWithTheRecordFile) {
    // The list is still empty, so both buttons have to stop with their own word before there is a
    // course to act on.
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_EQ(messages_.last(), u("信息为空,无需删除!"));
    w->sb_xg->click();
    EXPECT_EQ(messages_.last(), u("信息为空,无需修改!"));
    fill("30");
    const QString lsid = w->lsid->text();
    w->sb_xz->click();
    // A record file under the course's number, to see at the end that the delete takes it along.
    db().insert("tbl_clearskin", {{"cardid", lsid}});
    // The change, disable and delete buttons work on the list's current row, so the stored course
    // is made current first.
    dm->ADOQ_empdraw->first();

    // The script has to be queued before the click: the dialog is modal, and click() returns only
    // after it has closed. The final reject() makes sure it does close. The 45 must have been
    // stored by bt_qd by then.
    ui::pushDialogScript([](QDialog& d) {
        auto* x = dynamic_cast<Tfrm_xmtcjexg*>(&d);
        ASSERT_TRUE(x);
        x->edt_xmtcjexg->setText(u("45"));
        x->bt_qd->click();
        d.reject();
    });
    w->sb_xg->click();
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT drawmoney FROM tbl_empdraw")).toString(2),
              u("45.00"));

    // An answer is set before each press that asks a question, here Yes for the disabling.
    messages_.answers = {ui::Answer::Yes};
    w->sb_ty->click();
    EXPECT_EQ(messages_.last(), u("您确实想要停用此疗程吗?"));
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_empdraw").toString(), u("否"));

    // First No, then Yes: the same press must leave the course alone until the question is
    // confirmed.
    messages_.answers = {ui::Answer::No};
    w->sb_sc->click();
    EXPECT_EQ(courses(), 1);
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_EQ(courses(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_clearskin").toInt(), 0);
}

TEST_F(CourseWindow, QueryOpensTheCourseQueryDialogByName) {
    int opened = 0;
    // Registers a plain dialog under the name the button asks for. The test then covers the
    // opening by name and does not depend on what the query window itself does.
    frontdesk::windows().add("Tfrm_ygxmtccx", [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName("frm_ygxmtccx");
        return d;
    });
    ui::pushDialogScript([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), u("frm_ygxmtccx"));
        ++opened;
        d.reject();
    });
    w->sb_cx->click();
    // The registration is taken out again so that it does not stay behind for other tests. The
    // counter is checked afterwards, so a failed check cannot skip this step.
    frontdesk::windows().remove("Tfrm_ygxmtccx");
    EXPECT_EQ(opened, 1);
}

// Needs the main window and sale lines but not the course window, so it starts from FrontdeskTest,
// and the test builds the query window itself.
class CourseQuery : public FrontdeskTest {
protected:
    // Stores one course sale of 15 June 2026 in three rows joined by saleid and lsid. The 50 in
    // zltc is the same everywhere and must not appear in any total.
    void line(const char* lsid, const char* mrsno, const char* mrs, const char* tc,
              const char* save = "是") {
        const QString saleid = u("S") + u(lsid);
        db().insert("tbl_salevou", {{"saleid", saleid}, {"saledate", u("2026-06-15 16:00:00")}});
        db().insert("tbl_salevoumx", {{"saleid", saleid},
                                      {"lsid", u(lsid)},
                                      {"lcid", u("TC1")},
                                      {"mrsno", u(mrsno)},
                                      {"mrsname", u(mrs)},
                                      {"ynsave", u(save)},
                                      {"ynback", u("否")}});
        db().insert("tbl_saleemployee", {{"lsid", u(lsid)}, {"mrstc", u(tc)}, {"zltc", u("50")}});
    }
};

TEST_F(CourseQuery, TotalAndOneRowPerEmployeeNumber) {
    line("L1", "E1", "李丽", "10");
    line("L2", "E2", "李丽", "5");
    // Not saved, so its 7 must stay out: the total is 10 + 5 = 15 and not 22.
    line("L3", "E1", "李丽", "7", "否");
    // Only E2 is in the staff table, with the code ll in email. Typing that code below must
    // therefore find E2, although E1 has the same name on the sale lines.
    db().insert(
        "tbl_employee",
        {{"empid", u("E2")}, {"empname", u("李丽")}, {"email", u("ll")}, {"zt", u("在职")}});
    // A local window is destroyed at the end of the test body, before TearDown takes the main
    // window's surroundings apart.
    TForm31 w(frm_main->session(), frm_main);
    w.show();
    w.DateTimePicker1->setDate(QDate(2026, 6, 15));
    w.sb_cx->click();
    EXPECT_EQ(w.Label4->text(), u("总金额：15"));
    // One name but two numbers, so two rows. Row 0 is E1 with 10, because the unsaved 7 is left
    // out here too.
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u("李丽"));
    EXPECT_EQ(w.DBGrid1->item(0, 1)->text(), u("10"));
    // The code and Enter put the number into empno1, and the next query is narrowed by it to E2's
    // single line of 5.
    QTest::keyClicks(w.empno, "ll");
    QTest::keyClick(w.empno, Qt::Key_Return);
    EXPECT_EQ(w.empno1->text(), u("E2"));
    w.sb_cx->click();
    EXPECT_EQ(w.Label4->text(), u("总金额：5"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    // Hiding and showing the same window runs its show handling again without building a new one.
    w.hide();
    w.show(); // every show resets the fields
    EXPECT_TRUE(w.empno1->text().isEmpty());
}

// 新增 right after a course that stood, on the server: the connection is cut after each COMMIT
// before the window's next statement, and the server refuses new connections until the press is
// over. The window says the course stood and what could not follow, never writes under its number
// again, and the next course goes on as usual.
TEST_F(CourseWindow, EveryStepAfterACourseIsToldAsFollowingIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: its connection is never cut after a COMMIT";
    testing_support::Relayed relay(dm->ADOCon(), programDir());
    testing_support::SaveRoad road;
    road.name = QStringLiteral("course");
    // The two steps of one addition in their order: fill the panel, then press the button that
    // saves.
    road.actions = {[this] { fill("30"); }, [this] { w->sb_xz->click(); }};
    // Lists the numbers of the stored courses. They are trimmed so that padding from the column
    // cannot make a number look different from the one in the window.
    road.documents = [this] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT lsid FROM tbl_empdraw"))
            out << r.value("lsid").toString().trimmed();
        return out;
    };
    // Counts the rows under one number, which shows whether a course that stood was written again.
    road.rowsUnder = [this](const QString& n) {
        return db().scalar("SELECT COUNT(*) FROM tbl_empdraw WHERE lsid = :l", {{"l", n}}).toInt();
    };
    road.rows = [this] { return courses(); };
    // The sweep returns its findings as texts. An empty list is a pass; otherwise they are printed
    // together, one on each line.
    const QStringList faults = testing_support::sweepAfterSave(*relay, messages_, road);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
