// A field handed the focus with its text selected: the first key typed replaces the figure, a click
// still places the caret.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/ui/focus_selected.h"
#include "support/ui_env.h"

using testing_support::UiTest;

namespace {

class FocusSelected : public UiTest {};

TEST_F(FocusSelected, TypingReplacesTheFilledTextAndAClickPlacesTheCaret) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* field = new QLineEdit(QStringLiteral("158"), &window);
    field->move(0, 40);
    window.show();
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ui::focusSelected(field);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), "150.35");
    EXPECT_EQ(field->text(), "150.35");

    // The cashier's click between the figures puts the caret there.
    field->setText(QStringLiteral("158"));
    ui::focusSelected(field);
    const QPoint end(field->width() - 4, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, end);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(field->text(), "1587");
}

} // namespace
