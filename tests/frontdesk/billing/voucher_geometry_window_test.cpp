// Tests of the voucher windows' geometry: pick lists that drop over the fields, dates shown whole.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/TFDaiJin_F.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using testing_support::FrontdeskTest;

namespace {

class VoucherGeometry : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        db().insert("tbl_member",
                    {{"memno", "M001"}, {"memname", QStringLiteral("张三")}, {"memcode", "zs"}});
        db().insert("tbl_daijin", {{"d_no", "D1"},
                                   {"d_name", QStringLiteral("十元券")},
                                   {"d_kind", QStringLiteral("一次性券")},
                                   {"d_money", "10"},
                                   {"d_date", "2099-12-31"}});
    }
};

// 代金券发放's member and voucher lists and 代金卷消费's voucher list open over
// the fields under their code: no field moves, the window keeps its size,
// and each window fits a 1366 × 768 screen with its texts whole (消费日期's
// date beside its spin buttons).
TEST_F(VoucherGeometry, PickListsMoveNoFieldAndTheTextsAreWhole) {
    testing_support::SkinScope skin;
    TFDaiJin_F issue(frm_main->session(), frm_main);
    Tdj_frm use(frm_main->session(), frm_main);
    struct Case {
        const char* what;
        QWidget* window;
        QLineEdit* field;
        QTableView* list;
        const char* typed;
    };
    const Case cases[] = {
        {"代金券发放 member", &issue, issue.Edit1, issue.DBGrid1, "zs"},
        {"代金券发放 voucher", &issue, issue.Edit4, issue.DBGrid2, "D"},
        {"代金卷消费 voucher", &use, use.Edit6, use.DBGrid1, "D"},
    };
    for (const Case& c : cases) {
        c.window->show();
        QApplication::processEvents();
        EXPECT_TRUE(c.window->screen()->availableGeometry().contains(c.window->frameGeometry()))
            << c.what;
        EXPECT_EQ(testing_support::cutTexts(c.window), QStringList()) << c.what;
        const testing_support::FieldPlaces before = testing_support::fieldPlaces(c.window);
        c.field->clear();
        QTest::keyClicks(c.field, c.typed);
        QApplication::processEvents();
        ASSERT_TRUE(c.list->isVisible()) << c.what;
        EXPECT_EQ(testing_support::moved(before, testing_support::fieldPlaces(c.window)),
                  QStringList())
            << c.what;
        const QRect field(c.field->mapTo(c.window, QPoint(0, 0)), c.field->size());
        EXPECT_FALSE(c.list->geometry().intersects(field)) << c.what;
        c.field->clear(); // an empty code hides the list
        QApplication::processEvents();
        EXPECT_FALSE(c.list->isVisible()) << c.what;
        EXPECT_EQ(testing_support::moved(before, testing_support::fieldPlaces(c.window)),
                  QStringList())
            << c.what;
        c.window->hide();
    }
}

} // namespace
