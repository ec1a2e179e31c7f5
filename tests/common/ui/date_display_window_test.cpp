// Tests of the pickers' date display: the system's "yyyy-mm-dd" whatever the desktop's language.
#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/ui/date_display.h"

namespace {

// Checks the text that date and time pickers show for one fixed moment once the system date
// display is installed on the application. Each case carries a factory instead of a widget, so the
// picker is made in the test body, after the set-up has installed the display. A picker that sets
// its own format must keep it.
struct PickerCase {
    const char* name;
    std::function<QDateTimeEdit*()> make;
    const char* shown;
};

class SystemDates : public ::testing::TestWithParam<PickerCase> {
protected:
    void SetUp() override { ui::installSystemDateDisplay(*qApp); }
};

TEST_P(SystemDates, PickerShowsTheSystemsFormat) {
    const std::unique_ptr<QDateTimeEdit> e(GetParam().make());
    // One-digit hour, minute and second show whether zeros are filled in (09:05:07), and day 16
    // cannot be mistaken for a month.
    e->setDateTime(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    e->show();
    EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemDates,
    ::testing::Values(PickerCase{"date", [] { return new QDateEdit; }, "2026-12-16"},
                      PickerCase{"time", [] { return new QTimeEdit; }, "09:05:07"},
                      PickerCase{"date_and_time", [] { return new QDateTimeEdit; },
                                 "2026-12-16 09:05:07"},
                      PickerCase{"own_format_kept",
                                 [] {
                                     auto* d = new QDateEdit;
                                     d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
                                     return d;
                                 },
                                 "2026年12月16日"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
