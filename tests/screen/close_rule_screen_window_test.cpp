// The billing window's close rule on a real screen: Escape and Alt+F4, as the window manager
// hands them over, keep a bill with an unsaved line open with its line, and close it once the
// line is withdrawn.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "screen/bill_screen.h"

using namespace testing_support;

namespace {

struct CloseKey {
    const char* name;
    const char* keys; // as xdotool names them
};

class CloseRuleOnScreen : public BillOnScreen, public ::testing::WithParamInterface<CloseKey> {};

TEST_P(CloseRuleOnScreen, AnUnsavedLineKeepsTheBillOpen) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "60", false);
    ASSERT_EQ(b->DBGrid1->model()->rowCount(), 1);
    const auto hasKeys = [b] { return x11::active() == b->winId(); };
    const char* keys = GetParam().keys;
    Settled settled;
    messages_.clear();
    runSteps({{QStringLiteral("the bill has the keys"), [&] { return hasKeys() && settled(); },
               [&] { x11::key(keys); }},
              {QStringLiteral("the close rule said why"),
               [&] { return !messages_.shown.isEmpty(); }, nullptr}});
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("请先清除收银记录在关闭窗体！")});
    Settled again;
    runSteps({{QStringLiteral("the screen settled"), [&] { return again(); }, nullptr}});
    EXPECT_TRUE(b->isVisible());
    EXPECT_GE(x11::place(b), 0);
    EXPECT_TRUE(hasKeys());
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), 1);

    // The line withdrawn, the same key closes the bill.
    messages_.answers = {ui::Answer::Yes};
    b->SpeedButton5->click();
    ASSERT_EQ(b->DBGrid1->model()->rowCount(), 0);
    const QPointer<Tfrm_salevou> bill(b);
    Settled third;
    runSteps({{QStringLiteral("the bill has the keys again"), [&] { return hasKeys() && third(); },
               [&] { x11::key(keys); }},
              {QStringLiteral("the bill closed"), [&] { return !bill || !bill->isVisible(); },
               nullptr}});
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseRuleOnScreen,
                         ::testing::Values(CloseKey{"Escape", "Escape"},
                                           CloseKey{"AltF4", "alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
