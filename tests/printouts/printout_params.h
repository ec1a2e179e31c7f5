// The parameters of the tests run on every printout of the catalogue and every paper.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "bench/printout_catalogue.h"

namespace testing_support {

// Each printout of the catalogue (by index) with each paper (by index).
inline auto everyPrintoutOnEveryPaper() {
    return ::testing::Combine(::testing::Range(0, int(printouts::catalogue().size())),
                              ::testing::Range(0, int(printouts::papers().size())));
}

// The test's name: the printout's and the paper's ("bill_receipt_longest_A4").
inline std::string printoutOnPaperName(const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
    QString n = printouts::catalogue().at(std::get<0>(i.param)).name + "_" +
                printouts::papers().at(std::get<1>(i.param)).name;
    n.replace('-', '_');
    return n.toStdString();
}

} // namespace testing_support
