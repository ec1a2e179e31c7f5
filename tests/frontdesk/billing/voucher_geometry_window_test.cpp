// Tests of the voucher windows' geometry: pick lists that drop over the fields, dates shown whole.
#include <QLineEdit>
#include <QTableView>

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
    testing_support::PickListChecks checks;
    checks.close = [](const testing_support::PickListCase& c) {
        c.field->clear(); // an empty code hides the list
    };
    checks.textsWhole = checks.clearOfField = checks.closeHides = true;
    testing_support::checkPickLists(
        {
            {"代金券发放 member", &issue, issue.Edit1, issue.DBGrid1, "zs"},
            {"代金券发放 voucher", &issue, issue.Edit4, issue.DBGrid2, "D"},
            {"代金卷消费 voucher", &use, use.Edit6, use.DBGrid1, "D"},
        },
        checks);
}

} // namespace
