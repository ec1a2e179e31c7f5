// Tests of the guest register and the guest query.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/customers/Tfrm_djgk.h"
#include "frontdesk/customers/Tfrm_gkxxcx.h"
#include "support/frontdesk_env.h"

using guests::Mode;
using testing_support::FrontdeskTest;

namespace {

// Fixture for the guest window. Each test logs in as administrator, seeds tbl_djgk with plain SQL,
// opens the window on frm_main's session and drives its widgets as a user would. Results are then
// checked in three places: the table through db(), the dataset dm->adoq_djgk behind the window's
// list, and the boxes collected in messages_.
class GuestWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // login would run on a half-built environment.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // Drops anything shown during login, so a test can demand that no box appeared at all.
        messages_.clear();
    }
    // Writes the row past the window, so an open window does not learn of it, just as with a row
    // from another workstation.
    void addGuest(int bh, const QString& name, const QString& kind) {
        db().exec("INSERT INTO tbl_djgk (bh, gkxm, guestkind) VALUES (:bh, :n, :k)",
                  {{"bh", bh}, {"n", name}, {"k", kind}});
    }
    // Sorted by number so that tests can index the rows.
    QList<QVariantMap> guestRows() { return db().select("SELECT * FROM tbl_djgk ORDER BY bh"); }
};

TEST_F(GuestWindow, ProposesTheNextNumber) {
    {
        // The inner scope destroys this window before the rows are added. An empty table proposes
        // 1.
        Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
        EXPECT_EQ(w.bh->text(), "1");
    }
    // With 3, 12 and 41 stored the proposal is 41 + 1 = 42, neither the first gap (1) nor the row
    // count plus one (4).
    for (int bh : {3, 12, 41})
        addGuest(bh, "G", QStringLiteral("咨询顾客"));
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    EXPECT_EQ(w.bh->text(), "42");
    // Deleting one in the middle keeps the proposal after the last.
    ASSERT_TRUE(dm->adoq_djgk->locate("bh", 12));
    // The delete acts on the dataset's current row, which is why 12 is located first. 3 and 41
    // remain, so the proposal stays 42.
    w.sb_sc->click();
    EXPECT_EQ(guestRows().size(), 2);
    EXPECT_EQ(w.bh->text(), "42");
}

TEST_F(GuestWindow, ConsultationGuestIsSavedWithDateAndTime) {
    // Consultation guests are stored with the time of day, so the clock is fixed to the second.
    clock_.setNow(QDateTime(QDate(2026, 6, 15), QTime(15, 20, 0)));
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    EXPECT_EQ(w.Label_title->text(), QStringLiteral("咨询顾客"));
    // The blanks around the name must be gone in the stored row.
    w.gkxm->setText(QStringLiteral(" 孙丽 "));
    w.nl->setText("30");
    w.by->setText(QStringLiteral("朋友"));
    w.bz->setText(QStringLiteral("问价"));
    QTest::keyClick(w.bz, Qt::Key_Return); // Enter in the remark saves
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = guestRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("bh").toInt(), 1);
    EXPECT_EQ(rows[0].value("gkxm").toString(), QStringLiteral("孙丽"));
    EXPECT_EQ(rows[0].value("by").toString(), QStringLiteral("朋友"));
    EXPECT_EQ(rows[0].value("djrq").toString(), "2026-06-15 15:20:00");
    EXPECT_EQ(rows[0].value("guestkind").toString(), QStringLiteral("咨询顾客"));
    // A save readies the window for the next guest: the number moves on, the name is emptied and
    // the list already holds the new row.
    EXPECT_EQ(w.bh->text(), "2");
    EXPECT_TRUE(w.gkxm->text().isEmpty());
    EXPECT_EQ(dm->adoq_djgk->rowCount(), 1);
}

TEST_F(GuestWindow, EmptyNameAndDoubleNumber) {
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    w.sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("顾客姓名不能为空"));
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Info);
    EXPECT_EQ(messages_.shown.last().title, QApplication::applicationDisplayName()); // plain box
    // Another workstation took number 1 meanwhile.
    addGuest(1, QStringLiteral("周丹"), QStringLiteral("咨询顾客"));
    // The window still holds the 1 it proposed on opening, so this save collides with the row
    // added since.
    w.gkxm->setText(QStringLiteral("孙丽"));
    w.sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("编号重复!!!"));
    EXPECT_EQ(messages_.shown.last().title, QApplication::applicationDisplayName());
    // The refused save neither added a row nor overwrote the existing one.
    ASSERT_EQ(guestRows().size(), 1);
    EXPECT_EQ(guestRows()[0].value("gkxm").toString(), QStringLiteral("周丹"));
}

TEST_F(GuestWindow, NumberTakenBetweenTheCheckAndTheInsertIsADoubleNumber) {
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    w.gkxm->setText(QStringLiteral("孙丽"));
    // The second statement fails: the check finds the number free, then the insert hits the
    // duplicate key. An extra statement in the save before the insert would shift the failure, and
    // this count would have to follow.
    dm->ADOCon().failAfterStatements(2, db::DbError::Kind::Duplicate); // the check, the insert
    w.sb_xz->click();
    // Comparing the whole list also proves that no second box, such as a raw database error, was
    // shown.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("编号重复!!!")});
    EXPECT_TRUE(guestRows().isEmpty());
    EXPECT_EQ(w.gkxm->text(), QStringLiteral("孙丽"));
}

TEST_F(GuestWindow, TrialGuestTakenFromTheListIsReplaced) {
    clock_.setNow(QDateTime(QDate(2026, 6, 15), QTime(15, 20, 0)));
    addGuest(7, QStringLiteral("赵敏"), QStringLiteral("尝试顾客"));
    addGuest(8, QStringLiteral("钱红"), QStringLiteral("咨询顾客"));
    Tfrm_djgk w(frm_main->session(), Mode::Trial, frm_main);
    EXPECT_EQ(w.Label_title->text(), QStringLiteral("尝试顾客"));
    EXPECT_TRUE(w.bh->text().isEmpty()); // no number proposed
    EXPECT_TRUE(w.bz->isHidden());
    // Trial mode lists trial guests only, so of 7 and 8 just 7 is loaded and the double click
    // below can only take that one.
    ASSERT_EQ(dm->adoq_djgk->rowCount(), 1);
    w.DBGrid1DblClick();
    EXPECT_EQ(w.bh->text(), "7");
    w.gkxm->setText(QStringLiteral("赵敏敏"));
    w.gzdw->setText("XM01");
    w.sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // Saving a guest taken from the list replaces its row under the same number instead of being
    // refused as a double.
    auto rows = db().select("SELECT * FROM tbl_djgk WHERE bh = 7");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("gkxm").toString(), QStringLiteral("赵敏敏"));
    EXPECT_EQ(rows[0].value("gzdw").toString(), "XM01");
    EXPECT_EQ(rows[0].value("guestkind").toString(), QStringLiteral("尝试顾客"));
    // Trial guests get the date alone, although the clock stands at 15:20.
    EXPECT_EQ(rows[0].value("djrq").toString(), "2026-06-15");
    // The number goes to 7 + 1 = 8, not to the highest plus one, which would be 9. It therefore
    // lands on a number already in use.
    EXPECT_EQ(w.bh->text(), "8");

    // Number 8 belongs to a guest not taken from the list.
    w.gkxm->setText(QStringLiteral("新人"));
    w.sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("编号重复!!!"));
    EXPECT_EQ(db().scalar("SELECT gkxm FROM tbl_djgk WHERE bh = 8").toString(),
              QStringLiteral("钱红"));
}

TEST_F(GuestWindow, QueryByNumberAndName) {
    addGuest(1, QStringLiteral("赵敏"), QStringLiteral("尝试顾客"));
    addGuest(2, QStringLiteral("钱红"), QStringLiteral("咨询顾客"));
    addGuest(3, QStringLiteral("钱红"), QStringLiteral("咨询顾客"));
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    // Blanks around the number are ignored and empty fields do not filter. Number and name must
    // both match, so 3 with the name of guest 1 finds nothing. A number that is not numeric finds
    // nothing either, rather than everything.
    const struct {
        const char* bh;
        const char* name;
        int rows;
    } cases[] = {{"", "", 3}, {" 2 ", "", 1}, {"", "钱红", 2}, {"3", "赵敏", 0}, {"x", "", 0}};
    for (const auto& c : cases) {
        // Queued before the click, because the click on sb_cx opens the dialog and this script
        // fills it in.
        ui::pushDialogScript([&](QDialog& d) {
            auto& q = static_cast<Tfrm_gkxxcx&>(d);
            EXPECT_EQ(q.DateTimePicker1->date(), QDate(2026, 6, 15));
            q.Edit1->setText(QString::fromUtf8(c.bh));
            q.Edit2->setText(QString::fromUtf8(c.name));
            q.SpeedButton1->click();
        });
        w.sb_cx->click();
        EXPECT_EQ(dm->adoq_djgk->rowCount(), c.rows) << c.bh << c.name;
    }
}

TEST_F(GuestWindow, EmployeePickedByCode) {
    addEmployee("E1", QStringLiteral("张三"), "pw");
    // The letters typed into mrsname are matched against the email column, which holds the short
    // code here.
    db().exec("UPDATE tbl_employee SET email = 'zs' WHERE empid = 'E1'");
    // The code zs2 also begins with z, but this employee has left (离职), so the lookup must still
    // give one row.
    addEmployee("E2", QStringLiteral("张四"), "pw", QStringLiteral("离职"));
    db().exec("UPDATE tbl_employee SET email = 'zs2' WHERE empid = 'E2'");
    Tfrm_djgk w(frm_main->session(), Mode::Consultation, frm_main);
    QTest::keyClicks(w.mrsname, "z");
    EXPECT_FALSE(w.DBGrid2->isHidden());
    EXPECT_EQ(dm->ADOQ_employee->rowCount(), 1);
    // Enter takes the listed employee: the id and full name are filled in and the list is hidden.
    QTest::keyClick(w.mrsname, Qt::Key_Return);
    EXPECT_EQ(w.ygid->text(), "E1");
    EXPECT_EQ(w.mrsname->text(), QStringLiteral("张三"));
    EXPECT_TRUE(w.DBGrid2->isHidden());
}

TEST_F(GuestWindow, MainWindowCommandsOpenBothModes) {
    frm_main->runCommand("n207");
    auto* w = frm_main->findChild<Tfrm_djgk*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mode(), Mode::Consultation);
    w->close();
    // close() does not destroy the object at once. Deleting it here keeps the next findChild from
    // returning the consultation window again.
    delete w;
    frm_main->runCommand("N105");
    w = frm_main->findChild<Tfrm_djgk*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mode(), Mode::Trial);
    w->close();
}

} // namespace
