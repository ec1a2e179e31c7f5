// A test fixture on a small salon's month of data, so that typing into a window opens its lists.
#pragma once
#include "sample/generator.h"

namespace testing_support {

// Program's fixture (the front desk's or the back store's) with the sample
// generator's smallest salon and a month of its days in the database.
template <class Program> class OnASmallSalon : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        if (this->HasFatalFailure())
            return;
        sample::Options o;
        o.size = sample::Size::tiny();
        o.days = 31;
        sample::generate(this->db(), o);
    }
};

} // namespace testing_support
