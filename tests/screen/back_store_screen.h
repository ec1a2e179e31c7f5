// The back store on the real screen: started, the administrator logged in,
// its dialogs and boxes the real ones.
#pragma once
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "screen/real_screen.h"
#include "stockroom/master/master_env.h"

namespace testing_support {

class BackStoreOnScreen : public MasterTest {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::setDialogScripting(false);
        ui::Messages::setService(nullptr);
    }
    void TearDown() override {
        ui::Messages::setService(&messages_);
        MasterTest::TearDown();
    }
};

} // namespace testing_support
