// Tests of the department and unit windows.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_section.h"
#include "frontdesk/staff/Tfrm_unit.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Drives the department and unit windows through their own fields and buttons, then checks the
// database, the shared datasets on dm and the recorded messages. Each fixture opens one window
// under frm_main and deletes it before the base class cleans up. Questions are answered from
// messages_.answers, which has to be set before the click that asks. Delete, enable and disable
// work on the dataset's current row, so tests with several rows locate one first.
const QString kDup = QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
const QString kEmpty = QStringLiteral("信息为空,无法继续进行!");

class SectionWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        w = new Tfrm_section(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    // Enters a department as a user would and clicks the add button. The person in charge is the
    // same each time, so a refusal can only come from the id or the name.
    void add(const char* id, const char* name, const char* valid = "是") {
        w->secid->setText(QString::fromUtf8(id));
        w->name->setText(QString::fromUtf8(name));
        w->secper->setText(QStringLiteral("张三"));
        w->ynvolid->setCurrentText(QString::fromUtf8(valid));
        w->SpeedButton5->click();
    }
    // Reads the flag from the table and not from the window, so it shows what was really saved.
    QString valid(const char* id) {
        return db()
            .scalar("SELECT ynvolid FROM tbl_section WHERE secid = :id", {{"id", id}})
            .toString();
    }
    Tfrm_section* w = nullptr;
};

TEST_F(SectionWindow, AddResetsThePanelAndRefusesDuplicatesAndGaps) {
    // The blanks around the id are part of the case: the row must be stored as "01".
    add(" 01 ", "美容部", "否");
    // The streamed last() is evaluated only if the check fails, so it is not called on an empty
    // message list.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = db().select("SELECT * FROM tbl_section");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["secid"].toString(), "01");
    EXPECT_EQ(rows[0]["secper"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(rows[0]["ynvolid"].toString(), QStringLiteral("否"));
    EXPECT_TRUE(w->secid->text().isEmpty());
    // The row was added with 否, so 是 here shows that the panel went back to its default and did
    // not keep the last choice.
    EXPECT_EQ(w->ynvolid->currentText(), QStringLiteral("是"));

    // Same id with another name: the id alone decides what is a duplicate.
    add("01", "别的");
    EXPECT_EQ(messages_.last(), kDup);
    add("02", "");
    EXPECT_EQ(messages_.last(), kEmpty);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_section").toInt(), 1);
    EXPECT_EQ(dm->ADOQ_section->rowCount(), 1);
}

TEST_F(SectionWindow, EnableDisableAskAndKeepTheRow) {
    messages_.answers = {};
    // No department exists yet, so the window must report this without asking; no answer is queued
    // for a question.
    w->SpeedButton9->click();
    EXPECT_EQ(messages_.last(), kEmpty);
    add("01", "美容部");
    // Emptied so that shown[0] below is the question itself and not the earlier message.
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton9->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要停用此部门吗?"));
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容院信息管理系统"));
    EXPECT_EQ(valid("01"), QStringLiteral("是"));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton9->click();
    EXPECT_EQ(valid("01"), QStringLiteral("否"));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton8->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要启用此部门吗?"));
    EXPECT_EQ(valid("01"), QStringLiteral("是"));
}

TEST_F(SectionWindow, DeleteRemovesTheCurrentDepartment) {
    add("01", "美容部");
    add("02", "美发部");
    w->SpeedButton6->click();
    // Makes "02" the current row, the one the delete button acts on.
    ASSERT_TRUE(dm->ADOQ_section->locate("secid", "02"));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton3->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_section").toInt(), 1);
    // The count alone would also be 1 if the wrong row had gone; this shows that "01" is the one
    // left.
    EXPECT_EQ(valid("01"), QStringLiteral("是"));
}

class UnitWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        w = new Tfrm_unit(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        delete w;
        FrontdeskTest::TearDown();
    }
    Tfrm_unit* w = nullptr;
};

TEST_F(UnitWindow, AddDeleteAndRefusals) {
    w->unitname->setText(QStringLiteral(" 瓶 "));
    w->SpeedButton1->click();
    w->unitname->setText(QStringLiteral("盒"));
    w->SpeedButton1->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->unitname->text().isEmpty());
    // The first unit was typed with blanks around it. Being refused as a duplicate now proves that
    // it was stored trimmed.
    w->unitname->setText(QStringLiteral("瓶"));
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), kDup);
    // Nothing is typed between the two clicks, so the message about empty input shows that the
    // refusal cleared the field.
    w->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), kEmpty);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_unit").toInt(), 2);

    ASSERT_TRUE(dm->ADOQ_unit->locate("unitname", QStringLiteral("瓶")));
    messages_.answers = {ui::Answer::Yes};
    w->sb_sc->click();
    auto rows = db().select("SELECT unitname FROM tbl_unit");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["unitname"].toString(), QStringLiteral("盒"));
}

} // namespace
