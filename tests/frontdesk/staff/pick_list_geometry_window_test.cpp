// Tests of the staff windows' pick lists: they drop over the fields and move none.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/TForm31.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_ygdctcmx.h"
#include "frontdesk/staff/Tfrm_ygjf.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using testing_support::FrontdeskTest;

namespace {

class StaffPickLists : public FrontdeskTest {
protected:
    // Prepares one member, one service and one employee. Their codes are what the test types the
    // start of: "wf" for wf01, "mb" for mbhl, and "lm" for the employee, whose code stands in the
    // email column. A changed code here needs the matching text changed in the case table.
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        db().insert("tbl_member",
                    {{"memno", "M1"}, {"memname", QStringLiteral("王芳")}, {"memcode", "wf01"}});
        db().insert("tbl_servername", {{"serverid", "S1"},
                                       {"servername", QStringLiteral("面部护理")},
                                       {"servercode", "mbhl"},
                                       {"servershow", QStringLiteral("美容")},
                                       {"servermoney", "200"},
                                       {"ynvolid", QStringLiteral("是")}});
        db().insert("tbl_employee", {{"empid", "E7"},
                                     {"empname", QStringLiteral("李美")},
                                     {"email", "lm"},
                                     {"zt", QStringLiteral("在职")}});
    }
};

// Opening a pick list (by typing, or 会员项目提成's "..." for its staff) and closing
// it again moves no field of the window and keeps its size.
TEST_F(StaffPickLists, OpeningAndClosingMovesNoField) {
    testing_support::SkinScope skin;
    frontdesk::Session& s = frm_main->session();
    // The cases below hold the addresses of these windows and of their fields, so all four must
    // outlive the checkPickLists call. As locals they are destroyed in reverse order when the test
    // ends.
    Tfrm_empdraw course(s, frm_main);
    TForm31 draws(s, frm_main);
    Tfrm_ygjf fines(s, frm_main);
    Tfrm_ygdctcmx details(s, frm_main);
    testing_support::PickListChecks checks;
    // Hiding the list directly closes it without choosing a row, so no field text changes through
    // a pick while positions are compared.
    checks.close = [](const testing_support::PickListCase& c) { c.list->hide(); }; // as a pick does
    // Each case names the window, the field typed into, the list expected to open and the text.
    // The staff list of the first window has no such field: it passes a null field and empty text,
    // and gives the button that opens it as the last member, which the other cases leave at its
    // default.
    testing_support::checkPickLists(
        {
            {"会员项目提成 member", &course, course.memcode, course.db_member, "wf"},
            {"会员项目提成 service", &course, course.servercode, course.db_servername, "mb"},
            {"会员项目提成 staff", &course, nullptr, course.db_employee, "", course.SpeedButton1},
            {"疗程提成查询 staff", &draws, draws.empno, draws.db_employee, "lm"},
            {"员工奖励扣罚 staff", &fines, fines.empno, fines.db_employee, "lm"},
            {"员工提成明细 staff", &details, details.empname, details.db_employee, "lm"},
        },
        checks);
}

} // namespace
