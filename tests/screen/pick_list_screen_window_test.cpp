// Pick lists on a real screen: Escape in an open list closes the list, and the bill stays in front
// with the keys in the field.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include "screen/bill_screen.h"

using namespace testing_support;

namespace {

using PickListOnScreen = BillOnScreen;

// A bill with a line in hand; the cashier types the staff code into 员工一,
// the staff list drops down, Escape puts it away: the bill is still the active
// window with its line, the keys in 员工一 with the code typed. The next Escape
// reaches the bill, whose line keeps it open.
TEST_F(PickListOnScreen, EscapeInTheStaffListKeepsTheBillAndItsField) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "60", false);
    const int lines = b->DBGrid1->model()->rowCount();
    ASSERT_EQ(lines, 1);
    b->mrsname->clear(); // the next line's staff
    const auto hasKeys = [b] {
        return x11::active() == b->winId() && QApplication::activeWindow() == b;
    };
    Settled settled;
    runSteps({{QStringLiteral("the bill has the keys"), hasKeys, [b] { x11::click(b->mrsname); }},
              {QStringLiteral("员工一 has the keys"),
               [b] { return QApplication::focusWidget() == b->mrsname; }, [] { x11::type("lm"); }},
              {QStringLiteral("the staff list open"),
               [b] { return b->grid_emp1->isVisible() && b->mrsname->text() == "lm"; },
               [] { x11::key("Escape"); }},
              {QStringLiteral("the list closed, the screen settled"),
               [&] { return !b->grid_emp1->isVisible() && settled(); }, nullptr}});
    EXPECT_TRUE(b->isVisible()) << "Escape closed the bill";
    EXPECT_GE(x11::place(b), 0);
    EXPECT_TRUE(hasKeys());
    EXPECT_EQ(QApplication::focusWidget(), b->mrsname);
    EXPECT_EQ(b->mrsname->text(), "lm");
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), lines);
    messages_.clear();
    runSteps({{QStringLiteral("a second Escape"), nullptr, [] { x11::key("Escape"); }},
              {QStringLiteral("the bill's close rule said why"),
               [&] { return !messages_.shown.isEmpty(); }, nullptr}});
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("请先清除收银记录在关闭窗体！")});
    EXPECT_TRUE(b->isVisible());
}

} // namespace
