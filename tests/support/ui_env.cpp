// The fixture of window tests.
#include "support/ui_env.h"

#include "common/ui/dialogs.h"

namespace testing_support {

void UiTest::SetUp() {
    ui::Messages::setService(&messages_);
    ui::Messages::takeRefusals();
    ui::setDialogScripting(true);
    DbTest::SetUp();
}

void UiTest::TearDown() {
    const QStringList refused = ui::Messages::takeRefusals();
    EXPECT_TRUE(refused.isEmpty()) << "message boxes asked for inside an open transaction: "
                                   << refused.join(" | ").toStdString();
    DbTest::TearDown();
    ui::setDialogScripting(false);
    ui::Messages::setService(nullptr);
}

} // namespace testing_support
