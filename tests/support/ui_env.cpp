// The fixture of window tests.
#include "support/ui_env.h"

#include "common/ui/dialogs.h"

namespace testing_support {

void UiSupport::setUpUi() {
    ui::Messages::setService(&messages_);
    // Drops refusals left from before, so that tearDownUi counts only this test's.
    ui::Messages::takeRefusals();
    ui::setDialogScripting(true);
}

void UiSupport::tearDownUi() {
    const QStringList refused = ui::Messages::takeRefusals();
    // EXPECT rather than ASSERT: the resets below must run even on failure, as the service points
    // into this fixture.
    EXPECT_TRUE(refused.isEmpty()) << "message boxes asked for inside an open transaction: "
                                   << refused.join(" | ").toStdString();
    ui::setDialogScripting(false);
    ui::Messages::setService(nullptr);
}

} // namespace testing_support
