// Tests of the billing window's staff fields when what is typed is no employee's code: no list
// stands over the fields, and the line is refused with a word on how an employee is picked.
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"

using namespace billing_fixture;

namespace {

struct UnpickedStaff {
    const char* name;
    bool second;       // 员工二 (employee one picked by code first)
    const char* typed; // no employee's code begins so
    const char* message;
};

class StaffNotPicked : public BillingWindowTest,
                       public ::testing::WithParamInterface<UnpickedStaff> {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Employee 1002, whose code is "zm": her number is no code.
        addEmployee("1002", QStringLiteral("赵敏"), "x");
        db().exec("UPDATE tbl_employee SET email = 'zm' WHERE empid = '1002'");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        type(w->cardid, "C001");
        enter(w->cardid);
        type(w->password, "123");
        enter(w->password);
    }
    Tfrm_salevou* w = nullptr;
};

TEST_P(StaffNotPicked, NoListStandsOverTheFieldsAndTheLineSaysHowToPick) {
    const UnpickedStaff& c = GetParam();
    QLineEdit* field = c.second ? w->zlname : w->mrsname;
    QTableView* list = c.second ? w->grid_emp2 : w->grid_emp1;
    if (c.second) {
        type(w->mrsname, "lm");
        enter(w->mrsname);
    }
    typeText(field, QString::fromUtf8(c.typed));
    EXPECT_FALSE(list->isVisible()) << "as typed";
    enter(field);
    if (!c.second)
        enter(w->zlname);
    EXPECT_FALSE(list->isVisible()) << "after Enter";
    EXPECT_EQ(w->focusWidget(), w->prokind);
    enter(w->prokind);
    type(w->procode, "mb");
    enter(w->procode);
    enter(w->ynsub);
    enter(w->ynpoint);
    type(w->salenum, "1");
    enter(w->salenum);
    EXPECT_FALSE(list->isVisible()) << "over the line's fields";
    messages_.clear();
    enter(w->edt_kwje);
    EXPECT_EQ(messages_.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(w->focusWidget(), field);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 0);
    // Picked from the list by its code, the same line goes in.
    type(field, c.second ? "zm" : "lm");
    EXPECT_TRUE(list->isVisible());
    enter(field);
    w->edt_kwje->setText("50");
    enter(w->edt_kwje);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 1);
}

INSTANTIATE_TEST_SUITE_P(Staff, StaffNotPicked,
                         ::testing::Values(UnpickedStaff{"EmployeeOneTypedAsHerNumber", false,
                                                         "1002", "员工一请按员工代码从列表中选取!"},
                                           UnpickedStaff{"EmployeeTwoTypedAsHerName", true, "赵敏",
                                                         "员工二请按员工代码从列表中选取!"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
