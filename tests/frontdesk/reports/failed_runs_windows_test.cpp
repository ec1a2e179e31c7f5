// Tests that a report whose run fails (the server gone) leaves its window showing what it showed
// before: every report window of the front desk on the sample salon.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <string>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "sample/generator.h"
#include "support/core/server_down.h"
#include "support/frontdesk_env.h"
#include "support/grid_sweep.h"
#include "support/shown_texts.h"

namespace {

const QDate kLastDay(2026, 12, 15);

// A report window, the buttons that run it (by name, in order), the
// statements of a run at which the server goes away (the first: it was gone
// before; a later one: it goes while the run reads) and what a user does
// first to have something to run on.
struct ReportRun {
    const char* window;
    std::vector<const char*> buttons;
    std::vector<int> goesAt = {1};
    std::function<void(QWidget&)> prepare = {};
};
void PrintTo(const ReportRun& c, std::ostream* os) {
    *os << c.window;
}

class FailedRuns : public testing_support::FrontdeskTest,
                   public testing::WithParamInterface<ReportRun> {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::Options o;
        o.size = sample::Size::tiny();
        o.lastDay = kLastDay;
        o.days = 31;
        o.staffInService = true;
        sample::generate(db(), o);
        // The fitness area's entries and a pre-sale, which the sample has not.
        for (int d = 0; d < 20; ++d) {
            const QString day = kLastDay.addDays(-d).toString(Qt::ISODate);
            for (int n = 0; n <= d % 3; ++n)
                db().insert("tbl_sportrun",
                            {{"memno", QStringLiteral("M%1").arg(n)},
                             {"jctime", QString(day + QStringLiteral(" 1%1:00:00").arg(n))},
                             {"nowdate", day}});
        }
        db().insert("tbl_goodsys", {{"ysid", "YS1"},
                                    {"goodsid", "G1"},
                                    {"goodsname", QStringLiteral("精华")},
                                    {"goodsnum", 2},
                                    {"ysdate", kLastDay.addDays(-3).toString(Qt::ISODate)},
                                    {"ynvolid", QStringLiteral("是")}});
        clock_.setNow(QDateTime(kLastDay, QTime(18, 0)));
    }
    // The report run over a period, as a user runs it.
    void run(QWidget& w, QDate from, QDate to) {
        QList<QDateEdit*> dates = w.findChildren<QDateEdit*>();
        for (QDateEdit* d : dates)
            d->setDate(d == dates.first() && dates.size() > 1 ? from : to);
        if (GetParam().prepare)
            GetParam().prepare(w);
        for (const char* name : GetParam().buttons) {
            auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b) << name;
            b->click();
            QApplication::processEvents();
        }
    }
};

// A run over the sample's month shows its figures; the next, over another
// period with the server gone (before the run or while it reads), says so in
// a box and leaves every list, field and chart as the first run left them.
TEST_P(FailedRuns, LeaveTheScreenAsItWas) {
    ASSERT_TRUE(loginAdmin());
    QPointer<QWidget> w =
        frontdesk::windows().create(QString::fromLatin1(GetParam().window), frm_main);
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    const QStringList opened = testing_support::shownTexts(w);
    run(*w, kLastDay.addDays(-30), kLastDay);
    const QStringList shown = testing_support::shownTexts(w);
    ASSERT_NE(shown, opened) << "the run showed nothing";
    ASSERT_EQ(messages_.texts(), QStringList());
    for (int at : GetParam().goesAt) {
        SCOPED_TRACE(at);
        messages_.clear();
        {
            testing_support::ServerDown down(frm_main->session().db(), at);
            run(*w, kLastDay.addDays(-20), kLastDay.addDays(-5));
        }
        ASSERT_FALSE(messages_.shown.isEmpty()) << "no word of the failure";
        EXPECT_EQ(messages_.shown.first().kind, ui::MsgKind::Error);
        EXPECT_EQ(testing_support::shownTexts(w), shown);
    }
    delete w.data();
}

void chooseFirstRow(QWidget& w, const char* grid) {
    auto* v = w.findChild<QAbstractItemView*>(QString::fromLatin1(grid));
    if (v && v->model() && v->model()->rowCount() > 0)
        v->setCurrentIndex(v->model()->index(0, 0));
}

const ReportRun kRuns[] = {
    {"Tfrmyysrrbb", {"SpeedButton2"}, {1, 3}},
    {"Tfrm_mrxjsr", {"SpeedButton1", "SpeedButton5"}, {1, 3}},
    {"TFrmmltj", {"SpeedButton4"}, {1, 2}},
    {"TFrmzctj", {"SpeedButton4"}, {1, 2}},
    {"TFrmygryye", {"SpeedButton4"}},
    {"Tfrm_kdmxcxfx", {"SpeedButton1"}},
    {"Tfrm_hyfwtj", {"SpeedButton1"}},
    {"Tfrm_tdmxcx", {"SpeedButton1"}},
    {"Tfrm_kdzfzhcx", {"SpeedButton1"}},
    {"Tfrm_yzhpsyqk", {"SpeedButton1"}, {1}, [](QWidget& w) { chooseFirstRow(w, "DBGrid1"); }},
    {"Tfrm_hydkcxfx", {"SpeedButton1"}},
    {"Tfrmhpxscx", {"SpeedButton1"}},
    {"Tmemnum_frm", {"SpeedButton1"}},
    {"Tsportmemnum_frm", {"SpeedButton1"}},
    {"Tdaymemsum_frm", {"SpeedButton1"}},
};
INSTANTIATE_TEST_SUITE_P(Reports, FailedRuns, testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.window); });

} // namespace
