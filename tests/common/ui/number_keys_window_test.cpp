// The number-key filter: digits and '.' type, editing, moving and shortcut
// keys pass without a box, any other typed character is refused with one.
#include <QLineEdit>
#include <QTest>

#include "common/ui/number_keys.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

// Sends single keys to a line edit that carries the number-key filter and checks both the text
// left in it and the message boxes raised. Each case starts from 12.5, itself typed through the
// filter, so the caret stands at the end when the key arrives. A refused key leaves the text alone
// and raises one box under the title given at install.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* textAfter; // the field holds "12.5" before the key
    bool refused;
};

class NumberKeysField : public UiTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(NumberKeysField, KeyIsTypedPassedOrRefused) {
    const KeyCase& c = GetParam();
    QWidget window;
    auto* field = new QLineEdit(&window);
    // Gives the Tab case a second field for the focus to move to.
    auto* next = new QLineEdit(&window);
    ui::NumberKeys::install(field, QStringLiteral("标题"));
    window.show();
    field->setFocus();
    QTest::keyClicks(field, "12.5");
    ASSERT_TRUE(messages_.shown.isEmpty());

    QTest::keyClick(field, c.key, c.mods);
    EXPECT_EQ(field->text(), QString::fromUtf8(c.textAfter));
    if (c.refused) {
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("键入信息非法,请核对！")});
        // value(0) yields an empty entry when no box was shown, so the test fails here instead of
        // reading past the end.
        EXPECT_EQ(messages_.shown.value(0).title, QStringLiteral("标题"));
    } else {
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    }
    (void)next;
}

// Delete has nothing to its right and leaves 12.5, while Backspace takes the 5. A second dot
// passes, giving 12.5., as keys are judged singly and not the number as a whole. Key_A appears
// with and without Ctrl because the modifier decides whether it is refused.
const KeyCase kCases[] = {
    {"Digit", Qt::Key_7, Qt::NoModifier, "12.57", false},
    {"Dot", Qt::Key_Period, Qt::NoModifier, "12.5.", false},
    {"Letter", Qt::Key_A, Qt::NoModifier, "12.5", true},
    {"Minus", Qt::Key_Minus, Qt::NoModifier, "12.5", true},
    {"Space", Qt::Key_Space, Qt::NoModifier, "12.5", true},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "12.", false},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, "12.5", false},
    {"Left", Qt::Key_Left, Qt::NoModifier, "12.5", false},
    {"Home", Qt::Key_Home, Qt::NoModifier, "12.5", false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "12.5", false},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "12.5", false},
    {"Enter", Qt::Key_Return, Qt::NoModifier, "12.5", false},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, "12.5", false},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, "12.5", false},
};

INSTANTIATE_TEST_SUITE_P(Keys, NumberKeysField, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+A selects the whole text: the next digit replaces it.
TEST_F(UiTest, NumberKeysCtrlASelectsAllForTheNextDigit) {
    QLineEdit field;
    ui::NumberKeys::install(&field, QStringLiteral("标题"));
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, "345");
    // If the filter swallowed this key, the 9 would be added at the end and give 3459.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_9);
    EXPECT_EQ(field.text(), "9");
    EXPECT_TRUE(messages_.shown.isEmpty());
}

} // namespace
