// The fixture of window tests: a fresh database as DbTest gives it, plus a
// message double and scripted dialogs.
#pragma once
#include "common/ui/messages.h"
#include "support/core/test_env.h"

namespace testing_support {

class UiTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::RecordingMessages messages_;
};

} // namespace testing_support
