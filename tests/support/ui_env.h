// The fixture of window tests: a fresh database as DbTest gives it, plus a
// message double and scripted dialogs.
#pragma once
#include "common/ui/messages.h"
#include "support/core/test_env.h"

namespace testing_support {

// The message double and scripted dialogs, for any fixture.
class UiSupport {
protected:
    void setUpUi();
    // Fails the test when a box was asked for inside an open transaction.
    void tearDownUi();

    ui::RecordingMessages messages_;
};

// A fixture with the user interface's doubles around it.
template <class Fixture>
class WithUi : public Fixture, protected UiSupport {
protected:
    void SetUp() override {
        setUpUi();
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        tearDownUi();
    }
};

using UiTest = WithUi<DbTest>;

} // namespace testing_support
