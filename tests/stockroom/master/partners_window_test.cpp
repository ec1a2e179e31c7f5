// Tests of the trade partners window.
#include <QToolButton>

#include "master_env.h"
#include "stockroom/master/Tfrm_gys.h"

using namespace testing_support;

namespace {

// Tests the trade partners window, which serves suppliers under command N99 and customers under
// N100. Both live in tbl_guest and are told apart by flag, 1 for suppliers and 0 for customers.
// The tests seed partners directly, work the add, modify, search and delete controls inside the
// script, and then read the table to see which row was really written. Inside the script adoq_gys
// shows the rows of the current flag only.
class PartnersTest : public MasterTest {
protected:
    void addPartner(const QString& id, const QString& name, const QString& flag) {
        db().insert("tbl_guest", {{"guestid", id}, {"name", name}, {"flag", flag}});
    }
    // The column name is pasted into the statement and must be a plain column name; only the id is
    // bound as a parameter.
    QString row(const QString& id, const QString& col) {
        return cell("SELECT " + col + " FROM tbl_guest WHERE guestid = :id", {{"id", id}});
    }
};

TEST_F(PartnersTest, EachCommandListsItsFlagUnderItsTitle) {
    addPartner("S1", "甲供应", "1");
    addPartner("C1", "乙客户", "0");
    addPartner("C2", "丙客户", "0");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        EXPECT_EQ(w.windowTitle(), "供应商基础信息");
        EXPECT_EQ(w.adoq_gys->rowCount(), 1);
    });
    run<Tfrm_gys>("N100", [&](Tfrm_gys& w) {
        EXPECT_EQ(w.windowTitle(), "客户基础信息");
        // One supplier and two customers are seeded, so the differing counts show that each
        // command filters by its own flag.
        EXPECT_EQ(w.adoq_gys->rowCount(), 2);
    });
}

TEST_F(PartnersTest, AddTrimsRefusesAnEmptyOrTakenNumber) {
    addPartner("C1", "乙客户", "0");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        w.tb_addClick();
        EXPECT_TRUE(w.panel_add->isVisible());
        w.ledt_mc->setText("公司");
        w.btn_ok->click();
        EXPECT_EQ(messages_.last(), "编号不能为空！！");
        EXPECT_EQ(messages_.shown.last().title, "Velatra美容院综合管理系统");
        messages_.clear();
        w.ledt_bh->setText(" S7 ");
        w.ledt_mc->setText(" 丁公司 ");
        w.ledt_fr->setText("赵六");
        w.btn_ok->click();
        EXPECT_TRUE(messages_.shown.isEmpty());
        EXPECT_TRUE(w.ledt_mc->text().isEmpty()); // ready for the next partner
        EXPECT_EQ(w.focusWidget(), w.ledt_bh);
        // The table now holds C1 and S7, but the supplier list counts only S7.
        EXPECT_EQ(w.adoq_gys->rowCount(), 1);
        // A number taken by a customer is refused in the suppliers too.
        w.ledt_bh->setText("C1");
        w.btn_ok->click();
        // A number must be unique over both flags, although C1 does not appear in the list the
        // user is looking at.
        EXPECT_EQ(messages_.texts(), QStringList{"保存失败，请检查原因"});
    });
    EXPECT_EQ(row("S7", "name"), "丁公司");
    EXPECT_EQ(row("S7", "legalper"), "赵六");
    EXPECT_EQ(row("S7", "flag"), "1");
    EXPECT_EQ(row("C1", "flag"), "0");
}

TEST_F(PartnersTest, ModifyAfterChangingTheNumberUpdatesTheRowItWasLoadedFrom) {
    addPartner("S1", "甲供应", "1");
    addPartner("S2", "乙供应", "1");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        ASSERT_TRUE(w.adoq_gys->locate("guestid", "S1"));
        w.tb_modify->click();
        EXPECT_EQ(w.ledt_mc->text(), "甲供应");
        // The row is found by the number it was loaded with, S1, and not by the field's new
        // content, so S1 becomes S9 and no second row appears.
        w.ledt_bh->setText("S9");
        w.ledt_mc->setText("甲供应（改）");
        w.btn_ok->click();
        EXPECT_TRUE(messages_.shown.isEmpty());
        EXPECT_FALSE(w.panel_add->isVisible());
        // Renaming onto a number that exists fails and changes nothing.
        ASSERT_TRUE(w.adoq_gys->locate("guestid", "S9"));
        w.tb_modify->click();
        w.ledt_bh->setText("S2");
        w.btn_ok->click();
        EXPECT_EQ(messages_.texts(), QStringList{"保存失败，请检查原因"});
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_guest WHERE guestid = 'S1'"), "0");
    EXPECT_EQ(row("S9", "name"), "甲供应（改）");
    // The failed rename left both rows in place: S2 keeps its own name and S9 is still S9.
    EXPECT_EQ(row("S2", "name"), "乙供应");
}

TEST_F(PartnersTest, ModifyReportsWhenNoRowWasUpdated) {
    addPartner("S1", "甲供应", "1");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        w.tb_modify->click();
        // The panel already holds S1's values, so the save runs an update that meets no row. That
        // has to be reported as a failure and not pass as a success.
        db().exec("DELETE FROM tbl_guest"); // gone meanwhile (another workstation)
        w.btn_ok->click();
        EXPECT_EQ(messages_.texts(), QStringList{"保存失败，请检查原因"});
        // 修改 with an empty list shows an empty panel; 确定 writes nothing.
        messages_.clear();
        w.tb_modify->click();
        EXPECT_TRUE(w.ledt_bh->text().isEmpty());
        w.ledt_bh->setText("S5");
        w.btn_ok->click();
        EXPECT_EQ(messages_.texts(), QStringList{"保存失败，请检查原因"});
    });
    // Still empty, so a change without a loaded row does not turn into an insert of S5.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_guest"), "0");
}

TEST_F(PartnersTest, SearchMatchesPartsOfNumberAndNameOfTheCurrentFlag) {
    addPartner("S10", "上海美业", "1");
    addPartner("S21", "北京美业", "1");
    addPartner("S3%", "广州", "1");
    addPartner("C10", "上海客户", "0");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        struct Q {
            const char *no, *name;
            int rows;
        };
        // Both fields match anywhere in the text and must hold together. The number 1 finds S10
        // and S21; C10 contains it too but has the other flag. With 上海 added only S10 is left, and
        // the blanks around the 1 are cut off. Two empty fields find all 3 suppliers. The % finds
        // only S3%, so it is no wildcard, and 客户 finds none because those names belong to
        // customers.
        for (const Q& q : {Q{"1", "", 2}, Q{"", "美业", 2}, Q{" 1 ", "上海", 1}, Q{"", "", 3},
                           Q{"%", "", 1}, Q{"", "客户", 0}}) {
            // A search hides the panel and empties its fields, so every round opens it anew.
            w.tb_query->click();
            EXPECT_TRUE(w.panel_query->isVisible());
            w.ledt_querybh->setText(q.no);
            w.ledt_querymc->setText(q.name);
            w.btn_query->click();
            EXPECT_FALSE(w.panel_query->isVisible());
            EXPECT_TRUE(w.ledt_querybh->text().isEmpty());
            EXPECT_EQ(w.adoq_gys->rowCount(), q.rows) << q.no << "/" << q.name;
        }
        w.ToolButton1->click();
        // The last search found nothing, so 3 shows that ToolButton1 lists all suppliers again.
        EXPECT_EQ(w.adoq_gys->rowCount(), 3);
    });
}

TEST_F(PartnersTest, DeleteAsksOkCancel) {
    addPartner("S1", "甲供应", "1");
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        // This window asks with OK and Cancel instead of Yes and No, so the queued answers must be
        // of that kind. Cancel comes first and must leave the row.
        messages_.answers = {ui::Answer::Cancel, ui::Answer::Ok};
        w.tb_delete->click();
        EXPECT_EQ(w.adoq_gys->rowCount(), 1);
        w.tb_delete->click();
        EXPECT_EQ(w.adoq_gys->rowCount(), 0);
        EXPECT_EQ(messages_.last(), "确实要删除该条记录信息吗？");
        EXPECT_EQ(messages_.shown.last().title, "Velatra美容综合管理系统");
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_guest"), "0");
}

TEST_F(PartnersTest, EnterFollowsTheFieldChain) {
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        // The panel has to be shown first, because a field on a hidden panel cannot take the
        // focus.
        w.tb_add->click();
        w.ledt_lxdh->setFocus();
        QTest::keyClick(w.ledt_lxdh, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.ledt_gsdh);
        w.ledt_fr->setFocus();
        QTest::keyClick(w.ledt_fr, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.ledt_dz);
    });
}

} // namespace
