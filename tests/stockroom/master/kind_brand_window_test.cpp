// Tests of the kinds, brands, numbering and own-password window.
#include <QLabel>
#include <QStackedWidget>

#include "common/security/password.h"
#include "common/ui/db_error.h"
#include "master_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/master/TFrmkindbrand.h"
#include "stockroom/master/master_lists.h"
#include "support/lock_wait_watch.h"

using namespace testing_support;

namespace {

// Tests one window that opens on a different page for each command: N43 for kinds, N44 for brands,
// N117 for document numbering and N118 for the user's own password. The list pages work on
// datasets shared through DataFrm, where the current row decides what a delete button or a loaded
// counter refers to. The password tests use a fixture of their own that logs in without the
// administrator and compare stored hashes.
class KindBrandTest : public MasterTest {};

TEST_F(KindBrandTest, KindsAreTrimmedDuplicatesRefusedAndDeletedAfterTheQuestion) {
    run<TFrmkindbrand>("N43", [&](TFrmkindbrand& w) {
        EXPECT_EQ(w.currentPage(), "kind");
        w.Edit1->setText("  面膜 ");
        w.SpeedButton1->click();
        // A successful add empties the field; the blank input below is left standing, which tells
        // the two outcomes apart.
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        // Blanks only count as empty: nothing is added and the text stays.
        w.Edit1->setText("   ");
        w.SpeedButton1->click();
        EXPECT_EQ(w.Edit1->text(), "   ");
        w.Edit1->setText("面膜");
        w.SpeedButton1->click();
        // The stored kind was typed with blanks around it and the second one without, so they
        // match only because the first was trimmed.
        EXPECT_EQ(messages_.texts(), QStringList{"记录已经存在，不能重复添加！"});
        EXPECT_EQ(messages_.shown.last().title, "Velatra美容院管理系统");
        ASSERT_EQ(DataFrm->ado_kind->rowCount(), 1);
        messages_.clear();
        // Answers are used up in order: the first click meets No and keeps the row, the second
        // meets Yes and deletes it.
        messages_.answers = {ui::Answer::No, ui::Answer::Yes};
        w.SpeedButton2->click();
        EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_kind"), "1");
        w.SpeedButton2->click();
        EXPECT_EQ(messages_.texts(),
                  QStringList({"你确实想删除【面膜】吗？", "你确实想删除【面膜】吗？"}));
        EXPECT_EQ(DataFrm->ado_kind->rowCount(), 0);
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_kind"), "0");
    EXPECT_FALSE(DataFrm->ado_kind->isOpen()); // closed with the window
}

TEST_F(KindBrandTest, BrandPageLeavesOutTheCardRechargeCommissionRules) {
    db().insert("tbl_brand", {{"brandname", "充卡提成1"},
                              {"cardname", "金卡"},
                              {"tnum", 0.1},
                              {"flag", "提成率"},
                              {"prokind", "是"}});
    db().insert("tbl_brand", {{"brandname", "雅姿"}});
    run<TFrmkindbrand>("N44", [&](TFrmkindbrand& w) {
        EXPECT_EQ(w.currentPage(), "brand");
        // The table holds both inserted rows, but the page lists only the real brand.
        ASSERT_EQ(DataFrm->ado_brand->rowCount(), 1);
        EXPECT_EQ(DataFrm->ado_brand->text("brandname"), "雅姿");
        w.Edit2->setText(" 欧莱 ");
        w.SpeedButton6->click();
        EXPECT_EQ(DataFrm->ado_brand->rowCount(), 2);
        w.Edit2->setText("雅姿");
        w.SpeedButton6->click();
        EXPECT_EQ(messages_.last(), "记录已经存在，不能重复添加！");
        // Adding a brand can move the current row, so the one to delete is chosen again.
        DataFrm->ado_brand->locate("brandname", "雅姿");
        messages_.clear();
        // No answer is queued for this question; the count of 0 below shows that it is then taken
        // as confirmed.
        w.SpeedButton5->click();
        EXPECT_EQ(messages_.texts(), QStringList{"你确实想删除【雅姿】吗？"});
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_brand WHERE brandname = '欧莱'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_brand WHERE brandname = '雅姿'"), "0");
    // The rule itself refuses to delete a commission row.
    const QVariant id = db().scalar("SELECT id FROM tbl_brand WHERE brandname = '充卡提成1'");
    // The page does not list this row, so no click can reach it and the rule is called directly
    // with the id from the table.
    EXPECT_FALSE(stockroom::deleteBrand(db(), id));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_brand WHERE brandname = '充卡提成1'"), "1");
}

TEST_F(KindBrandTest, CounterLoadsWithThisYearSavesAndTheNextDocumentTakesIt) {
    // The clock stands in 2026 while the stored counter is from 2025, so a year taken from the
    // clock can be told from the stored one.
    clock_.setNow(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    db().exec("UPDATE new_voucher SET voucher_id = 'CG2025007' WHERE voucher_kind = '1'");
    run<TFrmkindbrand>("N117", [&](TFrmkindbrand& w) {
        EXPECT_EQ(w.currentPage(), "voucher");
        // 保存 before a counter was loaded: the serial is empty.
        w.SpeedButton9->click();
        EXPECT_EQ(messages_.texts(), QStringList{"error"});
        ASSERT_TRUE(DataFrm->ado_vou->locate("voucher_kind", "1"));
        // Moving the dataset alone is not what the user does; the click on the grid row is what
        // fills the fields.
        clickRow(w.DBGrid3, DataFrm->ado_vou->currentRow());
        // CG2025007 is shown in two parts: the prefix CG with the year replaced by 2026, and the
        // serial 007 with its zeros kept.
        EXPECT_EQ(w.Edit3->text(), "CG2026");
        EXPECT_EQ(w.Edit4->text(), "007");
        EXPECT_EQ(w.Label5->text(), "采购单");
        messages_.clear();
        w.Edit4->setText("12a");
        w.SpeedButton9->click();
        EXPECT_EQ(messages_.texts(), QStringList{"error"});
        // Still the 2025 value, so neither loading the counter with the new year nor the refused
        // 12a has written anything.
        EXPECT_EQ(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '1'"), "CG2025007");
        messages_.clear();
        w.Edit4->setText("007");
        w.SpeedButton9->click();
        EXPECT_EQ(messages_.texts(), QStringList{"设置成功！"});
    });
    EXPECT_EQ(stockroom::peekvouid(db(), 1), "CG2026007");
    // The stored number reads back as CG2026007. Taking the next one counts the serial as a
    // number, 7 + 1 = 8, and appends it without leading zeros, which gives CG20268.
    EXPECT_EQ(stockroom::nextvouid(db(), 1), "CG20268");
}

TEST_F(KindBrandTest, PrefixFieldTurnsLettersToUpperCase) {
    run<TFrmkindbrand>("N117", [&](TFrmkindbrand& w) {
        w.Edit3->clear();
        // Typed key by key, because setText() neither runs a validator nor emits textEdited() and
        // so would not act like typing.
        QTest::keyClicks(w.Edit3, "cg2026");
        EXPECT_EQ(w.Edit3->text(), "CG2026");
    });
}

// With logInAdmin() false, SetUp() logs nobody in and each test chooses whose password it changes.
class OwnPasswordTest : public MasterTest {
protected:
    bool logInAdmin() const override { return false; }
};

TEST_F(OwnPasswordTest, ChecksTheOldPasswordAgainstTheHashAndStoresTheNewHash) {
    ASSERT_TRUE(loginOperator("0101", "李青", "1"));
    struct Case {
        const char *oldPw, *newPw, *confirm, *message;
    };
    // The order of the checks shows here too. In the second and third case the two new entries
    // also differ, but the message about the empty field comes first. A new password of one blank
    // counts as empty.
    const Case refused[] = {
        {"2", "abc", "abc", "旧密码不正确！"},
        {"1", " ", "abc", "新密码不能为空！"},
        {"1", "abc", "", "确认密码不能为空！"},
        {"1", "abc", "abd", "新密码 和 确认密码 不一致！"},
    };
    for (const Case& c : refused) {
        messages_.clear();
        run<TFrmkindbrand>("N118", [&](TFrmkindbrand& w) {
            EXPECT_EQ(w.currentPage(), "password");
            w.Edit5->setText(c.oldPw);
            w.Edit6->setText(c.newPw);
            w.Edit7->setText(c.confirm);
            w.SpeedButton12->click();
            EXPECT_TRUE(w.isVisible()); // a refusal keeps the window open
        });
        EXPECT_EQ(messages_.texts(), QStringList{c.message}) << c.message;
    }
    // Change it twice: the second change takes the first new password.
    for (const auto& [oldPw, newPw] : {std::pair{"1", " abc "}, std::pair{"abc", "xyz"}}) {
        messages_.clear();
        run<TFrmkindbrand>("N118", [&](TFrmkindbrand& w) {
            // The fields are empty every time the page shows.
            EXPECT_TRUE(w.Edit5->text().isEmpty());
            EXPECT_TRUE(w.Edit6->text().isEmpty());
            EXPECT_TRUE(w.Edit7->text().isEmpty());
            w.Edit5->setText(oldPw);
            // The first round types the new password with blanks around it and the second gives
            // plain abc as the old one, so the password is trimmed before it is hashed.
            w.Edit6->setText(newPw);
            w.Edit7->setText(newPw);
            w.SpeedButton12->click();
            // Success closes the window, where a refusal left it open.
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(messages_.texts(), QStringList{"修改成功！"});
    }
    const QString stored = cell("SELECT mm FROM tbl_employee WHERE empid = '0101'");
    EXPECT_NE(stored, "xyz");
    EXPECT_TRUE(security::verifyPassword("xyz", stored));
    // The session's copy must follow the table, so after a change curpassword holds the new hash
    // and not the one from the login.
    EXPECT_EQ(DataFrm->curpassword, stored);
}

TEST_F(OwnPasswordTest, TheAdministratorChangesHisOwnPasswordToo) {
    // Needed here because this fixture's SetUp() skips the administrator's login.
    ASSERT_TRUE(loginAdmin());
    run<TFrmkindbrand>("N118", [&](TFrmkindbrand& w) {
        w.Edit5->setText("admin");
        w.Edit6->setText("new");
        w.Edit7->setText("new");
        w.SpeedButton12->click();
    });
    EXPECT_EQ(messages_.last(), "修改成功！");
    EXPECT_TRUE(
        security::verifyPassword("new", cell("SELECT mm FROM tbl_employee WHERE empid = '9999'")));
}

// Behind another program's write on the user table the change says so in the
// data layer's words, keeps the window and the password; once the other
// program is done the same change goes through.
TEST_F(OwnPasswordTest, BehindAnotherProgramsWriteSaysSoAndChangesNothing) {
    ASSERT_TRUE(loginOperator("0101", "李青", "1"));
    // Limits how long the connection waits for a lock, so the click ends with the busy message
    // while the other write is still open.
    DataFrm->ADOConnection1().setLockWait(300);
    const QString before = cell("SELECT mm FROM tbl_employee WHERE empid = '0101'");
    run<TFrmkindbrand>("N118", [&](TFrmkindbrand& w) {
        w.Edit5->setText("1");
        w.Edit6->setText("abc");
        w.Edit7->setText("abc");
        {
            // The other program's write lasts as long as this object, so the closing brace of the
            // block ends it and frees the table for the second try.
            OtherProgramsWrite other(programDir(), [](db::Db& d) {
                // An open write on PostgreSQL holds up only writers of the same rows, so the whole
                // table is locked. EXCLUSIVE mode still lets plain reads through, so the stored
                // hash can be read and only the update has to wait.
                if (d.engine() == db::Engine::PostgreSQL)
                    d.exec("LOCK TABLE tbl_employee IN EXCLUSIVE MODE");
            });
            messages_.clear();
            w.SpeedButton12->click();
            EXPECT_EQ(messages_.texts(), QStringList{ui::lockBusyText()});
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_EQ(cell("SELECT mm FROM tbl_employee WHERE empid = '0101'"), before);
        messages_.clear();
        // The fields were not filled again: the failed try must have left them as typed for this
        // click to succeed.
        w.SpeedButton12->click();
        EXPECT_EQ(messages_.texts(), QStringList{"修改成功！"});
    });
    EXPECT_TRUE(
        security::verifyPassword("abc", cell("SELECT mm FROM tbl_employee WHERE empid = '0101'")));
}

TEST_F(KindBrandTest, EnterMovesToTheNextControl) {
    run<TFrmkindbrand>("N118", [&](TFrmkindbrand& w) {
        w.Edit5->setFocus();
        QTest::keyClick(w.Edit5, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.Edit6);
    });
}

} // namespace
