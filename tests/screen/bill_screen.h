// The front desk's billing window on the real screen: the billing fixture with a walk-in's price.
#pragma once
#include "frontdesk/billing/billing_window_fixture.h"
#include "screen/real_screen.h"

namespace testing_support {

// The billing fixture on the real screen, S1 priced 60 for a walk-in.
class BillOnScreen : public billing_fixture::BillingWindowTest {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("60");
    }
};

} // namespace testing_support
