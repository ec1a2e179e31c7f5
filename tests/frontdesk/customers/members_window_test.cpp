// Tests of the member window and the member query.
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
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
#include "frontdesk/customers/Tfrm_hyxxcx.h"
#include "frontdesk/customers/Tfrm_member.h"
#include "frontdesk/customers/members.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "support/frontdesk_env.h"

using testing_support::DbTest;
using testing_support::FrontdeskTest;

namespace {

// Title of the box for a member number already in use. The box for missing entries has a longer
// title, so the two are not interchangeable.
const QString kMgmtInfo = QStringLiteral("Velatra美容院信息管理系统");

// ---- age

TEST(MemberAge, CompletedYearsOnTheAnniversary) {
    const QDate today(2026, 6, 15); // 30 years back hold seven leap days
    // Ages change on the calendar anniversary. 365 days back is 2025-06-15 and gives 1; 364 days
    // back is a day short and gives 0. Thirty years are 30 * 365 + 7 = 10957 days, so 10956 must
    // still give 29, where a plain division by 365 would already give 30.
    const struct {
        int daysBack;
        int age;
    } cases[] = {{0, 0},      {1, 0},      {2, 0},      {364, 0},   {365, 1},
                 {10957, 30}, {10958, 30}, {10959, 30}, {10956, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(members::memberAge(today.addDays(-c.daysBack), today), c.age) << c.daysBack;
    EXPECT_EQ(members::memberAge(today.addDays(3), today), 0); // a date in the future
    // Born on 29 February: a year older from 1 March in common years.
    EXPECT_EQ(members::memberAge(QDate(2000, 2, 29), QDate(2001, 2, 28)), 0);
    EXPECT_EQ(members::memberAge(QDate(2000, 2, 29), QDate(2001, 3, 1)), 1);
    // In a leap year the birthday itself exists, so the fourth year is complete on 29 February.
    EXPECT_EQ(members::memberAge(QDate(2000, 2, 29), QDate(2004, 2, 29)), 4);
}

// ---- the member window

class MemberWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // The base SetUp may have stopped at a fatal assertion, and the login needs everything it
        // builds.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    // The window has frm_main as parent but is owned by the returned pointer. It is destroyed when
    // the test body ends, before the fixture is torn down, and takes itself off its parent's list.
    // It is not shown here, which matters for checks of visibility.
    std::unique_ptr<Tfrm_member> open() {
        auto w = std::make_unique<Tfrm_member>(frm_main->session(), frm_main);
        return w;
    }
    // Fills number, name and code, enough for an add to be accepted. AddRefusals passes an empty
    // code to be turned away.
    void fill(Tfrm_member& w, const QString& no, const QString& name, const QString& code) {
        w.memno->setText(no);
        w.memname->setText(name);
        w.memcode->setText(code);
    }
    // Inserts directly, past the window's checks. The join date is fixed at 2026-01-10, and
    // QueryFiltersByDatesAndFields uses that very day as its lower limit.
    void addMember(const QString& no, const QString& name, const QString& code,
                   const QString& rhhzby = {}) {
        QVariantMap m{
            {"memno", no}, {"memname", name}, {"memcode", code}, {"comdate", "2026-01-10"}};
        // Tests for null, not for empty: the default argument leaves the column out of the insert,
        // while an empty string would be stored as given.
        if (!rhhzby.isNull())
            m.insert("rhhzby", rhhzby);
        db().insert("tbl_member", m);
    }
    // Counts in the database, independent of what the window's list currently holds.
    int members() { return db().scalar("SELECT COUNT(*) FROM tbl_member").toInt(); }
};

TEST_F(MemberWindow, AddWritesEveryColumnAndClearsThePanel) {
    auto w = open();
    EXPECT_EQ(w->rhhzby->currentText(), QStringLiteral("网络"));
    EXPECT_EQ(w->rhhzby->count(), 0); // no members yet
    fill(*w, " 1001 ", QStringLiteral("李娜"), "ln");
    // The birthday is one day after the test's today, 2026-06-15, so the 36th year is not complete
    // and the age shown is 35.
    w->birthday->setDate(QDate(1990, 6, 16));
    EXPECT_EQ(w->memage->text(), "35");
    w->contel->setText("13800000000");
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();

    auto rows = db().select("SELECT * FROM tbl_member");
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows.first();
    EXPECT_EQ(r.value("memno").toString(), "1001");
    EXPECT_EQ(r.value("memname").toString(), QStringLiteral("李娜"));
    EXPECT_EQ(r.value("comdate").toString(), "2026-06-15");
    EXPECT_EQ(r.value("enddate").toString(), "2026-06-15"); // starts at today
    EXPECT_EQ(r.value("birthday").toString(), "1990-06-16");
    EXPECT_EQ(r.value("memage").toString(), "35");
    EXPECT_EQ(r.value("sex").toString(), QStringLiteral("女"));
    EXPECT_EQ(r.value("ynmarry").toString(), QStringLiteral("是"));
    EXPECT_EQ(r.value("rhhzby").toString(), QStringLiteral("网络"));
    // Nothing was entered for these columns, and they must be stored as null, not as 0 or an empty
    // text.
    EXPECT_TRUE(r.value("zkl").isNull());
    EXPECT_TRUE(r.value("rhf").isNull());
    EXPECT_TRUE(r.value("usemoney").isNull());

    // Empty fields after the save show that the panel was cleared for the next member.
    EXPECT_TRUE(w->memno->text().isEmpty());
    EXPECT_TRUE(w->contel->text().isEmpty());
    EXPECT_EQ(w->rhhzby->count(), 1); // the list now holds the saved answer
}

TEST_F(MemberWindow, BirthdayLeftEmptyIsStoredEmptyAndTheNewRowIsShownCurrent) {
    auto w = open();
    w->show();
    // A QDateEdit holds a date at all times, so "empty" is only a way of displaying it. The text
    // is trimmed because that display may consist of a blank.
    EXPECT_TRUE(w->birthday->text().trimmed().isEmpty());
    fill(*w, "1002", QStringLiteral("周敏"), "zm");
    w->sb_xz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = db().select("SELECT birthday, memage FROM tbl_member WHERE memno = '1002'");
    ASSERT_EQ(rows.size(), 1);
    // Null and empty text both pass here, since toString() gives an empty string for either.
    EXPECT_TRUE(rows[0].value("birthday").toString().isEmpty())
        << rows[0].value("birthday").toString().toStdString();
    EXPECT_TRUE(rows[0].value("memage").toString().isEmpty());

    // The grid shows the new row at once, as the current one.
    QAbstractItemModel* m = w->db_hysz->model();
    ASSERT_EQ(m->rowCount(), 1);
    // The header is checked besides the model because it counts the rows the view itself knows of;
    // a view that missed the model's change would differ.
    EXPECT_EQ(w->db_hysz->verticalHeader()->count(), 1);
    EXPECT_EQ(w->db_hysz->currentIndex().row(), 0);
    QStringList cells;
    // Gathers every column of the row, so the check does not depend on where the name column
    // stands.
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(0, c).data().toString();
    EXPECT_TRUE(cells.contains(QStringLiteral("周敏"))) << cells.join('|').toStdString();

    // A member with a birthday, then one loaded without: the field is empty again.
    fill(*w, "1003", QStringLiteral("吴霞"), "wx");
    w->birthday->setDate(QDate(1990, 6, 16));
    w->sb_xz->click();
    // Clearing the panel after the save must also bring the date back to its blank state, not
    // leave 1990-06-16 for the next member.
    EXPECT_TRUE(w->birthday->text().trimmed().isEmpty());
}

TEST_F(MemberWindow, AddRefusals) {
    auto w = open();
    // The code is left empty, which is enough for the add to be refused before anything is
    // written.
    fill(*w, "1001", QStringLiteral("李娜"), "");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院信息综合管理系统"));
    EXPECT_EQ(members(), 0);

    // Added behind the window's back, so the number is found taken when the add is tried.
    addMember("1001", QStringLiteral("王芳"), "wf");
    messages_.clear();
    fill(*w, "1001", QStringLiteral("李娜"), "ln");
    w->sb_xz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(messages_.shown.last().title, kMgmtInfo);
    // The stored member keeps its own name: the clearing announced in the message concerns the
    // typed entries, not the row.
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_member WHERE memno = '1001'").toString(),
              QStringLiteral("王芳"));
    EXPECT_TRUE(w->memno->text().isEmpty()); // the panel cleared
}

// The insert after the number check fails: a key that another workstation
// took meanwhile is "信息重复" and clears the panel as above; anything else
// shows the database's reason and keeps what was typed.
struct AddFailure {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    db::DbError::Kind kind;
    // Text of the single box expected, in UTF-8. For a lost connection it is the text of the
    // injected error itself, passed on to the user.
    const char* message;
    bool panelCleared;
};

class MemberAddFails : public MemberWindow, public ::testing::WithParamInterface<AddFailure> {};

TEST_P(MemberAddFails, AtTheInsert) {
    auto w = open();
    fill(*w, "1001", QStringLiteral("李娜"), "ln");
    // The number check succeeds and the second statement, the insert, fails with the given kind.
    // The 2 depends on how many statements an add runs before its insert.
    dm->ADOCon().failAfterStatements(2, GetParam().kind); // the check, then the insert
    w->sb_xz->click();
    // The full list is compared, so one failure must lead to exactly one box.
    EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(members(), 0);
    EXPECT_EQ(w->memno->text().isEmpty(), GetParam().panelCleared);
}

// The two cases differ in what happens to the typed entries: a duplicate clears them, while after
// a lost connection they stay and the user can try again.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberAddFails,
    ::testing::Values(AddFailure{"duplicate_key", db::DbError::Kind::Duplicate,
                                 "信息重复,系统将自动清除此记录,请重新输入!", true},
                      AddFailure{"connection_lost", db::DbError::Kind::ConnectionLost,
                                 "injected failure", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemberWindow, HowLearnedListLeavesOutNullsAndZero) {
    // The answer shared by members 1 and 2 must come out once. Member 3 has the text 0 and member
    // 4 has null, and neither belongs in the list, which leaves two of the five.
    addMember("1", "A", "a", QStringLiteral("朋友介绍"));
    addMember("2", "B", "b", QStringLiteral("朋友介绍"));
    addMember("3", "C", "c", "0");
    addMember("4", "D", "d");
    addMember("5", "E", "e", QStringLiteral("报纸"));
    QStringList l = members::howLearnedList(db());
    // Sorting makes the comparison independent of the order the query returns. It goes by
    // character code, so 报 (U+62A5) comes before 朋 (U+670B).
    l.sort();
    EXPECT_EQ(l, (QStringList{QStringLiteral("报纸"), QStringLiteral("朋友介绍")}));
}

TEST_F(MemberWindow, ModifyAfterTakingFromTheListKeepsTheEndDate) {
    // Inserted here rather than through addMember because the test needs an end date and a zkl.
    // The end date lies in 2027, so a modify that reset it to today would be noticed.
    db().insert("tbl_member", {{"memno", "1001"},
                               {"memname", QStringLiteral("王芳")},
                               {"memcode", "wf"},
                               {"memage", "41"},
                               {"birthday", "1985-01-01"},
                               {"comdate", "2020-03-01"},
                               {"enddate", "2027-03-01"},
                               {"zkl", 0.9}});
    auto w = open();
    // Loads the list. The double click below takes its current row, so this has to come first.
    w->sb_sxClick();
    ASSERT_EQ(dm->ado_member->rowCount(), 1);
    w->db_hyszDblClick();
    // Adding is blocked while a member taken from the list is being edited, and allowed again once
    // the modify is done.
    EXPECT_FALSE(w->sb_xz->isEnabled());
    EXPECT_EQ(w->memage->text(), "41"); // taken as stored, not recomputed
    EXPECT_EQ(w->enddate->date(), QDate(2027, 3, 1));
    w->memname->setText(QStringLiteral("王芳芳"));
    w->sb_xg->click();
    EXPECT_TRUE(w->sb_xz->isEnabled());
    auto r = db().select("SELECT * FROM tbl_member").first();
    EXPECT_EQ(r.value("memname").toString(), QStringLiteral("王芳芳"));
    EXPECT_EQ(r.value("enddate").toString(), "2027-03-01");
    EXPECT_EQ(r.value("comdate").toString(), "2020-03-01");
    // The test never touches zkl, so the modify must carry it through unchanged.
    EXPECT_DOUBLE_EQ(r.value("zkl").toDouble(), 0.9);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(MemberWindow, ModifyOfAnUnknownNumber) {
    addMember("1001", QStringLiteral("王芳"), "wf");
    auto w = open();
    fill(*w, "2002", QStringLiteral("李娜"), "ln");
    w->sb_xg->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此会员不存在,请重新维护!"));
    EXPECT_EQ(dm->ado_member->rowCount(), 0);
    // The refused modify wrote nothing to the member that does exist.
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_member").toString(), QStringLiteral("王芳"));
}

TEST_F(MemberWindow, DeleteAsksAndRefusesAMemberWithCards) {
    addMember("1001", QStringLiteral("王芳"), "wf");
    addMember("1002", QStringLiteral("李娜"), "ln");
    // This card row pointing at member 1001 is what blocks the delete. Member 1002 has none and
    // can go.
    db().insert("tbl_cardgrant",
                {{"cardid", "C1"}, {"memno", "1001"}, {"ynvolid", QStringLiteral("是")}});
    auto w = open();
    w->sb_sxClick();
    ASSERT_TRUE(dm->ado_member->locate("memno", "1001"));
    w->sb_sc->click();
    // The refusal is the only box, so the user is not asked to confirm a delete that cannot
    // happen.
    EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(members::kMsgMemberInUse)});
    EXPECT_EQ(members(), 2);

    messages_.clear();
    ASSERT_TRUE(dm->ado_member->locate("memno", "1002"));
    // The answer has to be in place before the click, because the question is put and answered
    // while the click is being handled.
    messages_.answers = {ui::Answer::No};
    w->sb_sc->click();
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_EQ(members(), 1);

    // An empty list.
    dm->ado_member->reopen("select * from tbl_member where 1 = 0");
    messages_.clear();
    // The table still holds member 1001; only the dataset is empty. The delete looks at the list
    // it was opened on, not at the table, and asks no question.
    w->sb_sc->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("记录为空,无需删除!"));
}

// A member opened with a photo keeps it shown when the delete is answered No.
TEST_F(MemberWindow, DeleteAnsweredNoKeepsThePhotoShown) {
    const QString face = programDir() + "/face.png";
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(face));
    addMember("1001", QStringLiteral("王芳"), "wf");
    // No WHERE is needed, as this member is the only row.
    db().exec("UPDATE tbl_member SET photoplace = :p", {{"p", face}});
    auto w = open();
    w->sb_sxClick();
    ASSERT_TRUE(dm->ado_member->locate("memno", "1001"));
    w->db_hyszDblClick();
    // Fatal if it fails, since the checks after the No would mean nothing without a photo shown
    // first.
    ASSERT_TRUE(w->photoShown());
    messages_.answers = {ui::Answer::No};
    w->sb_sc->click();
    EXPECT_EQ(members(), 1);
    EXPECT_TRUE(w->photoShown());
    // The window was never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the picture would appear once the window does.
    EXPECT_TRUE(w->Image1->isVisibleTo(w.get()));
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    EXPECT_EQ(members(), 0);
    // With the member gone, the photo must not stay behind on the panel.
    EXPECT_FALSE(w->photoShown());
}

TEST_F(MemberWindow, QueryFiltersByDatesAndFields) {
    addMember("1001", QStringLiteral("王芳"), "wf01");
    addMember("1002", QStringLiteral("王芳"), "wf02");
    addMember("1003", QStringLiteral("李娜"), "ln01");
    // Puts one member before the others' join date, so that a lower limit of 2026-01-10 leaves two
    // of three. Those two joined on that very day, so the limit is inclusive.
    db().exec("UPDATE tbl_member SET comdate = '2025-12-31' WHERE memno = '1003'");
    auto w = open();
    // Starting from 1980 lets every member through, which leaves the other fields to decide. The
    // code matches from its beginning: wf finds wf01 and wf02, but f finds nothing although both
    // contain it. Blanks around the number are ignored.
    struct Case {
        const char* no;
        const char* name;
        const char* code;
        QDate from;
        int rows;
    } cases[] = {{"", "", "", QDate(1980, 1, 1), 3},     {"", "", "wf", QDate(1980, 1, 1), 2},
                 {"", "王芳", "", QDate(1980, 1, 1), 2}, {" 1002 ", "", "", QDate(1980, 1, 1), 1},
                 {"", "", "", QDate(2026, 1, 10), 2},    {"", "", "f", QDate(1980, 1, 1), 0}};
    for (const Case& c : cases) {
        // Must be queued before the click on sb_cx, which opens the dialog. Capturing by reference
        // is fine because the script runs within the same pass of the loop.
        ui::pushDialogScript([&](QDialog& d) {
            auto& q = static_cast<Tfrm_hyxxcx&>(d);
            q.DateTimePicker1->setDate(c.from);
            q.Edit1->setText(QString::fromUtf8(c.no));
            q.Edit2->setText(QString::fromUtf8(c.name));
            q.Edit3->setText(QString::fromUtf8(c.code));
            q.SpeedButton1->click();
        });
        w->sb_cx->click();
        EXPECT_EQ(dm->ado_member->rowCount(), c.rows) << c.no << c.name << c.code;
    }
}

TEST_F(MemberWindow, GuestTakenIntoTheWindowBecomesAMemberWithItsNumber) {
    db().exec("INSERT INTO tbl_djgk (bh, gkxm, xb, nl, hf, zy, gzdw, lxdh, guestkind, id_card) "
              "VALUES (7, '赵敏', '女', '28', '否', '教师', '一中', '13911112222', '尝试顾客', "
              "'110101199801010022')");
    // A consultation guest, there to show that the dialog offers trial guests only.
    db().exec("INSERT INTO tbl_djgk (bh, gkxm, guestkind) VALUES (8, '钱红', '咨询顾客')");
    auto w = open();
    ui::pushDialogScript([&](QDialog& d) {
        auto& q = static_cast<Tfrm_hyxxcx&>(d);
        // The guest list opens only for the text 尝试顾客; another text leaves it hidden.
        q.ComboBox1->setEditText(QStringLiteral("其他"));
        EXPECT_TRUE(q.DBGrid1->isHidden());
        q.ComboBox1->setEditText(QStringLiteral("尝试顾客"));
        EXPECT_FALSE(q.DBGrid1->isHidden());
        ASSERT_EQ(dm->adoq_djgk->rowCount(), 1);
        // Takes the guest over into the member window and hides the list again. The values are
        // checked after the dialog has ended.
        q.DBGrid1DblClick();
        EXPECT_TRUE(q.DBGrid1->isHidden());
        q.SpeedButton2->click();
    });
    w->sb_cx->click();
    EXPECT_EQ(w->memno->text(), "7");
    EXPECT_EQ(w->memname->text(), QStringLiteral("赵敏"));
    EXPECT_EQ(w->sex->currentText(), QStringLiteral("女"));
    EXPECT_EQ(w->ynmarry->currentText(), QStringLiteral("否"));
    EXPECT_EQ(w->peopleid->text(), "110101199801010022");
    // The code is not among the values taken over here, and an add without one is refused, so it
    // is typed before saving.
    w->memcode->setText("zm");
    w->sb_xz->click();
    auto r = db().select("SELECT * FROM tbl_member");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().value("memno").toString(), "7");
    EXPECT_EQ(r.first().value("memage").toString(), "28");
    // The guest's columns have other names than the member's: zy goes to workkind, gzdw to
    // workunit and lxdh to contel.
    EXPECT_EQ(r.first().value("workkind").toString(), QStringLiteral("教师"));
    EXPECT_EQ(r.first().value("workunit").toString(), QStringLiteral("一中"));
    EXPECT_EQ(r.first().value("contel").toString(), "13911112222");
}

TEST_F(MemberWindow, PhotoIsChosenShownAndZoomed) {
    const QString good = programDir() + "/face.png";
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(good));
    auto w = open();
    EXPECT_FALSE(w->photoClickable());
    w->Image1Click(); // not clickable yet: no file dialog
    // Turns on the photo area, after which a click on the picture opens the file dialog.
    w->sb_tp->click();
    EXPECT_TRUE(w->photoShown());
    // Queued only now, so the earlier click cannot have used it up. The next file dialog returns
    // this path without user input.
    ui::pushFileAnswer(good);
    w->Image1Click();
    EXPECT_EQ(w->photoplace->text(), good);

    // Proves that the script ran. If no dialog opened, the checks inside it would be skipped
    // without a failure.
    bool zoomed = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* z = qobject_cast<Tfrm_zp*>(&d);
        // Inside the lambda a fatal assertion leaves only the lambda. zoomed then stays false, so
        // the check after the click fails as well.
        ASSERT_NE(z, nullptr);
        // 504 by 378 has the same 4:3 shape as the 40 by 30 test picture.
        EXPECT_EQ(z->Image1->size(), QSize(504, 378));
        EXPECT_FALSE(z->Image1->pixmap().isNull());
        zoomed = true;
        z->Image1Click();
    });
    w->photoplaceClick();
    EXPECT_TRUE(zoomed);

    // A stored path that no longer loads.
    db().insert("tbl_member", {{"memno", "1"},
                               {"memname", "A"},
                               {"memcode", "a"},
                               {"photoplace", QString(programDir() + "/gone.png")}});
    // The table holds just this member, so the reloaded list has one row for the double click to
    // take.
    w->sb_sxClick();
    w->db_hyszDblClick();
    EXPECT_EQ(messages_.last(), QStringLiteral("此照片位置存放错误!"));
    EXPECT_FALSE(w->photoShown());
    EXPECT_EQ(w->photoplace->text(), programDir() + "/gone.png"); // kept as stored
}

TEST_F(MemberWindow, OpensFromTheMainWindowCommand) {
    frm_main->runCommand("N52");
    auto* w = frm_main->findChild<Tfrm_member*>();
    ASSERT_NE(w, nullptr);
    // The window frees itself after close(), so the test does not delete it and must not use w
    // afterwards.
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    w->close();
}

} // namespace
