// Tests of which window stands above which: a kept-on-top window's dialogs come above it.
#include <QApplication>
#include <QDialog>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool keptOnTop(const QWidget& w) {
    // The widget's flags and what the window system was told.
    const bool widget = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool native =
        w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    EXPECT_EQ(widget, native) << "the window system was told otherwise";
    return widget;
}

struct StackCase {
    const char* name;
    bool ownerOnTop;   // a window kept on top is up
    bool childOfOwner; // the dialog belongs to it
    bool modal;
    bool lifted; // the dialog comes above it while shown
};

class Stacking : public ::testing::TestWithParam<StackCase> {};

TEST_P(Stacking, DialogComesAboveTheKeptOnTopWindowItServesOrBlocks) {
    const StackCase& c = GetParam();
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, c.ownerOnTop);
    owner.show();
    QDialog dialog(c.childOfOwner ? &owner : nullptr);
    dialog.setModal(c.modal);
    dialog.show();
    EXPECT_EQ(keptOnTop(dialog), c.lifted);
    // Its own dialogs (a preview's print dialog) come above it in turn.
    QDialog inner(&dialog);
    inner.show();
    EXPECT_EQ(keptOnTop(inner), c.lifted);
    inner.hide();
    // Hidden, it drops the hint it was given, so a later showing over
    // ordinary windows is an ordinary window again.
    dialog.hide();
    EXPECT_FALSE(keptOnTop(dialog));
    EXPECT_EQ(keptOnTop(owner), c.ownerOnTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stacking,
    ::testing::Values(StackCase{"own_dialog", true, true, false, true},
                      StackCase{"own_modal_dialog", true, true, true, true},
                      StackCase{"modal_dialog_of_no_window", true, false, true, true},
                      StackCase{"another_windows_dialog", true, false, false, false},
                      StackCase{"nothing_kept_on_top", false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StackingOfKeptOnTop, AWindowKeptOnTopOfItsOwnKeepsItsHintWhenHidden) {
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    owner.show();
    QDialog dialog(&owner);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.show();
    dialog.hide();
    EXPECT_TRUE(keptOnTop(dialog));
}

} // namespace
