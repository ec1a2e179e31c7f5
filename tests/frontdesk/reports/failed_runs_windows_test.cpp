// Tests that a report whose run fails (the server gone) leaves its window showing what it showed
// before, marked as the run's before, and answers every press: every report window of the front
// desk on the sample salon.
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QPointer>

#include <string>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "sample/generator.h"
#include "support/core/sample_month.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"
#include "support/report_runs.h"

namespace {

const QDate kLastDay(2026, 12, 15);

class OnTheSampleMonth : public testing_support::FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::generate(db(), testing_support::sampleMonth(kLastDay));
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
};

class FailedRuns : public OnTheSampleMonth,
                   public testing::WithParamInterface<testing_support::ReportRun> {
protected:
    QPointer<QWidget> open() {
        QPointer<QWidget> w =
            frontdesk::windows().create(QString::fromLatin1(GetParam().name), frm_main);
        if (w) {
            w->show();
            QApplication::processEvents();
        }
        return w;
    }
};

// A run over the sample's month shows its figures; the next, over another
// period with the server gone (before the run or while it reads), says so in
// a box and leaves every list, field and chart as the first run left them.
TEST_P(FailedRuns, LeaveTheScreenAsItWas) {
    ASSERT_TRUE(loginAdmin());
    QPointer<QWidget> w = open();
    ASSERT_TRUE(w);
    testing_support::expectFailedRunsLeaveTheScreen(*w, GetParam(), frm_main->session().db(),
                                                    messages_, kLastDay);
    delete w.data();
}

// The server stopped: each press of the run is answered, over the same dates
// and over others, and the month's figures stay marked as the month's; the
// server back, the run goes through.
TEST_P(FailedRuns, EveryPressIsAnsweredWhileTheServerIsAway) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could go away";
    ASSERT_TRUE(loginAdmin());
    testing_support::ServerSessions server(programDir());
    QPointer<QWidget> w = open();
    ASSERT_TRUE(w);
    testing_support::expectEveryPressAnsweredWhileTheServerIsAway(*w, GetParam(), server, messages_,
                                                                  kLastDay);
    delete w.data();
}

// Every window of the front desk, made as the main window makes it: one
// with date fields whose run over the month shows figures keeps none of them
// under other dates, after a run the server failed, without a line naming the
// month's dates, and does not print them.
using KeptResults = OnTheSampleMonth;
TEST_F(KeptResults, AreNeverShownAsAnotherPeriodsWithoutAWord) {
    ASSERT_TRUE(loginAdmin());
    QStringList faults;
    for (const QString& cls : frontdesk::windows().names()) {
        QWidget* kept = frontdesk::startWindow(cls);
        QPointer<QWidget> w = kept ? kept : frontdesk::windows().create(cls, frm_main);
        if (!w)
            continue;
        w->show();
        QApplication::processEvents();
        faults << testing_support::keptResultFaults(*w, frm_main->session().db(), messages_,
                                                    kLastDay);
        if (w)
            w->hide();
        if (w && !kept)
            delete w.data();
    }
    EXPECT_EQ(faults, QStringList());
}

void chooseFirstRow(QWidget& w, const char* grid) {
    auto* v = w.findChild<QAbstractItemView*>(QString::fromLatin1(grid));
    if (v && v->model() && v->model()->rowCount() > 0)
        v->setCurrentIndex(v->model()->index(0, 0));
}

const testing_support::ReportRun kRuns[] = {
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
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
