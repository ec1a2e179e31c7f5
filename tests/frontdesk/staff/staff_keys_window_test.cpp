// Tests of the staff windows driven by keys, as a clerk types: the number fields, the fixed
// card-kind box, the Enter chain of 员工奖励扣罚 and Enter as Tab in 员工月工资查询.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/staff/Tf_ccset.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_guestdraw.h"
#include "frontdesk/staff/Tfrm_yggzcx.h"
#include "frontdesk/staff/Tfrm_ygjf.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// The window a menu command opened without a dialog.
template <class W> W* opened() {
    return frm_main->findChild<W*>();
}
template <class W> QWidget* windowOf() {
    return opened<W>();
}

class StaffKeys : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
    }
    // Runs the menu command and makes its window active, as a click on it would.
    template <class W> W* open(const char* command) {
        frm_main->commandAction(command)->trigger();
        W* w = opened<W>();
        if (w)
            QApplication::setActiveWindow(w);
        return w;
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Chinese text comes as the key's text, as an input method hands it over.
    static void typeText(QWidget* w, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

// ---- the number fields: digits, ".", Backspace and Enter pass; any other
// key is dropped with "键入信息非法,请核对！".

struct NumberField {
    const char* name;
    const char* command;
    QWidget* (*window)(); // the window the command opened
    const char* field;
};
void PrintTo(const NumberField& c, std::ostream* os) {
    *os << c.name;
}

class NumberKeysOfStaffWindows : public StaffKeys,
                                 public ::testing::WithParamInterface<NumberField> {};

TEST_P(NumberKeysOfStaffWindows, OtherKeysAreDroppedWithTheMessage) {
    const NumberField& c = GetParam();
    frm_main->commandAction(c.command)->trigger();
    QWidget* w = c.window();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    auto* field = w->findChild<QLineEdit*>(c.field);
    ASSERT_TRUE(field);
    field->setFocus();
    messages_.clear();
    QTest::keyClicks(field, "12.5");
    EXPECT_TRUE(messages_.shown.isEmpty());
    for (Qt::Key k : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Space}) {
        messages_.clear();
        QTest::keyClick(field, k);
        EXPECT_EQ(field->text(), "12.5") << k;
        ASSERT_EQ(messages_.shown.size(), 1) << k;
        EXPECT_EQ(messages_.last(), u("键入信息非法,请核对！"));
        EXPECT_EQ(messages_.shown[0].title, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    }
    messages_.clear();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "12.");
    enter(field);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    w->close();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NumberKeysOfStaffWindows,
    ::testing::Values(NumberField{"band_limup", "N4", &windowOf<Tfrm_guestdraw>, "limup"},
                      NumberField{"band_limdown", "N4", &windowOf<Tfrm_guestdraw>, "limdown"},
                      NumberField{"band_tnum", "N4", &windowOf<Tfrm_guestdraw>, "tnum"},
                      NumberField{"rule_tnum", "N111", &windowOf<Tf_ccset>, "tnum"},
                      NumberField{"course_drawmoney", "N36", &windowOf<Tfrm_empdraw>, "drawmoney"},
                      NumberField{"course_servertime", "N36", &windowOf<Tfrm_empdraw>,
                                  "servertime"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the card-kind box of 充卡提成设置 offers the card kinds only.

TEST_F(StaffKeys, TheCardKindBoxTakesNoTypedKind) {
    for (const char* c : {"金卡", "银卡"})
        db().insert("tbl_card", {{"cardname", u(c)}, {"ynvolid", u("是")}});
    auto* w = open<Tf_ccset>("N111");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->cardname->isEditable());
    ASSERT_EQ(w->cardname->count(), 2);
    w->cardname->setFocus();
    typeText(w->cardname, u("银"));
    EXPECT_EQ(w->cardname->currentText(), u("银卡"));
    // A kind that is not in the list finds nothing and leaves the choice.
    typeText(w->cardname, u("铜卡"));
    EXPECT_EQ(w->cardname->currentText(), u("银卡"));
    EXPECT_EQ(w->cardname->count(), 2);
    QTest::keyClicks(w->tnum, "5");
    w->flag->setCurrentText(u("金额"));
    QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT cardname FROM tbl_brand WHERE prokind = :y", {{"y", u("是")}})
                  .toString()
                  .trimmed(),
              u("银卡"));
    w->close();
}

// ---- 员工奖励扣罚: Enter walks 编号 → 员工编号, the pick → 类别 → 项目 →
// 金额, and Enter in 金额 adds the entry.

TEST_F(StaffKeys, TheRewardWindowsEnterChainEndsInTheAdd) {
    db().insert(
        "tbl_employee",
        {{"empid", u("E1")}, {"empname", u("李丽")}, {"email", u("ll")}, {"zt", u("在职")}});
    bool ran = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* w = qobject_cast<Tfrm_ygjf*>(&d);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(w->empno->hasFocus());
        w->id->setFocus();
        enter(w->id);
        ASSERT_TRUE(w->empno->hasFocus());
        QTest::keyClicks(w->empno, "ll");
        enter(w->empno);
        EXPECT_EQ(w->empno->text(), u("E1"));
        EXPECT_EQ(w->empname->text(), u("李丽"));
        ASSERT_TRUE(w->prokind->hasFocus());
        typeText(w->prokind, u("奖励"));
        enter(w->prokind);
        ASSERT_TRUE(w->proname->hasFocus());
        typeText(w->proname, u("全勤"));
        enter(w->proname);
        ASSERT_TRUE(w->promoney->hasFocus());
        // Nothing was added on the way.
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 0);
        QTest::keyClicks(w->promoney, "50");
        enter(w->promoney);
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
        EXPECT_EQ(w->id->text(), u("2"));
        EXPECT_TRUE(w->empno->hasFocus());
        EXPECT_TRUE(w->isVisible());
        ran = true;
        d.reject();
    });
    frm_main->commandAction("N27")->trigger();
    ASSERT_TRUE(ran);
    const QVariantMap r = db().select("SELECT * FROM tbl_empin").value(0);
    EXPECT_EQ(r["empno"].toString().trimmed(), u("E1"));
    EXPECT_EQ(r["prokind"].toString().trimmed(), u("奖励"));
    EXPECT_EQ(r["proname"].toString().trimmed(), u("全勤"));
    EXPECT_EQ(r["promoney"].toString().toDouble(), 50.0);
}

// ---- 员工月工资查询: Enter moves on as Tab does, and never closes the window.

TEST_F(StaffKeys, TheWageQueryPassesEnterOnAsTab) {
    bool ran = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* w = qobject_cast<Tfrm_yggzcx*>(&d);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        w->monthgz->setFocus();
        QWidget* typed = w->monthgz->lineEdit();
        ASSERT_TRUE(typed);
        enter(typed);
        EXPECT_TRUE(w->empno->hasFocus());
        QTest::keyClicks(w->empno, "E1");
        enter(w->empno);
        EXPECT_TRUE(w->empname->hasFocus());
        enter(w->empname);
        EXPECT_FALSE(w->empname->hasFocus());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        ran = true;
        d.reject();
    });
    frm_main->commandAction("N84")->trigger();
    EXPECT_TRUE(ran);
}

} // namespace
