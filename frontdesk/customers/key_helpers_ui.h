// Key helpers of the customer windows: Enter chains between fields (the front desk's one
// EnterChain).
#pragma once
#include "frontdesk/app/shell/enter_chain.h"

namespace customers {

// The customer windows' name for the front desk's Enter chain.
class EnterChain : public frontdesk::EnterChain {
public:
    using frontdesk::EnterChain::EnterChain;
};

} // namespace customers
