// The sample salon's last month, as the window tests over the sample generate it.
#pragma once
#include <QDate>

#include "sample/generator.h"

namespace testing_support {

// The tiny salon's month up to lastDay, every employee in service from its
// first day.
inline sample::Options sampleMonth(QDate lastDay) {
    sample::Options o;
    o.size = sample::Size::tiny();
    o.lastDay = lastDay;
    o.days = 31;
    o.staffInService = true;
    return o;
}

} // namespace testing_support
