// The fixture of window tests.
#include "support/ui_env.h"

#include "common/ui/dialogs.h"

namespace testing_support {

void UiTest::SetUp() {
    ui::Messages::setService(&messages_);
    ui::setDialogScripting(true);
    DbTest::SetUp();
}

void UiTest::TearDown() {
    DbTest::TearDown();
    ui::setDialogScripting(false);
    ui::Messages::setService(nullptr);
}

} // namespace testing_support
