// Every printout on each paper, with typical and with the longest data: nothing overlaps, no rule
// strikes a text, everything lies in the printable area, on A4 every text is big enough to read,
// and no code, number, date or short name is cut, nor any text without "…".
#include <gtest/gtest.h>

#include "bench/printout_catalogue.h"
#include "common/print/recording_device.h"
#include "printouts/printout_params.h"
#include "support/legibility.h"

namespace {

// The recording devices print at 300 dpi, as a common office printer.
constexpr int kDpi = 300;
using testing_support::legibilityFaults;

class Legibility : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Legibility, EveryTextStandsApartInsideThePaper) {
    const printouts::Sample s = printouts::catalogue().at(std::get<0>(GetParam()));
    const print::Paper paper = printouts::papers().at(std::get<1>(GetParam()));
    print::RecordingDevice d(paper, kDpi);
    s.draw(d);
    ASSERT_FALSE(d.texts.isEmpty()) << s.name.toStdString();
    const bool a4 = paper.name == print::a4Portrait().name;
    const QStringList f =
        legibilityFaults(d, a4) + testing_support::cutFaults(d, s.whole, s.freeTexts);
    EXPECT_TRUE(f.isEmpty()) << s.name.toStdString() << " on " << paper.name.toStdString() << ", "
                             << f.size() << " faults:\n"
                             << f.mid(0, 12).join('\n').toStdString();
    if (a4 && s.spansPages) {
        EXPECT_GT(d.pages, 1) << s.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Printouts, Legibility, testing_support::everyPrintoutOnEveryPaper(),
                         testing_support::printoutOnPaperName);

} // namespace
