// Tests of the peak charts: counts per day and hour, paging, drawing twice, the axis above its
// range.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <functional>
#include <memory>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/reports/Tdaymemsum_frm.h"
#include "frontdesk/reports/Tmemnum_frm.h"
#include "frontdesk/reports/Tsportmemnum_frm.h"
#include "report_fixture.h"
#include "support/chart_labels.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;
using namespace frontdesk::reports;

namespace {

class Charts : public FrontdeskTest {
protected:
    frontdesk::Session& session() { return frm_main->session(); }
    void entry(const QString& time, const QString& memno = "M1") {
        db().insert("tbl_sportrun",
                    {{"memno", memno}, {"jctime", time}, {"nowdate", time.left(10)}});
    }
};

TEST_F(Charts, SalonChartEmptyPeriodPagingAndDrawingTwice) {
    ASSERT_TRUE(loginAdmin());
    const QDate first(2026, 1, 1);
    for (int d = 0; d < 35; ++d)
        addBill(db(), QStringLiteral("B%1").arg(d), first.addDays(d).toString("yyyy-MM-dd"), "美容",
                d == 3 ? "是" : "否"); // a voided bill counts too
    Tmemnum_frm w(session(), frm_main);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("每月高峰期统计"));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton); // today: nothing
    EXPECT_EQ(w.chart->series()->count(), 0);
    w.DateTimePicker1->setDate(first);
    w.DateTimePicker2->setDate(first.addDays(40));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.chart->pageCount(), 2);
    EXPECT_EQ(w.chart->series()->count(), 30);
    EXPECT_EQ(w.chart->dayLabels().first(), "01-01"); // the day, not cut to "…"
    EXPECT_EQ(w.chart->axisY()->max(), 100);
    QTest::keyClick(w.chart, Qt::Key_PageDown);
    EXPECT_EQ(w.chart->page(), 1);
    EXPECT_EQ(w.chart->series()->count(), 5);
    EXPECT_FALSE(w.chart->btnNext->isEnabled());
    QTest::mouseClick(w.chart->btnPrior, Qt::LeftButton);
    EXPECT_EQ(w.chart->page(), 0);
}

TEST_F(Charts, SalonChartOpensAnewAndIsGoneAfterClosing) {
    ASSERT_TRUE(loginAdmin());
    ui::setDialogScripting(false); // a real modal showing
    QList<QPointer<QWidget>> shown;
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->objectName(), "Tmemnum_frm");
            shown << w;
            w->findChild<QPushButton*>("SpeedButton2")->click(); // 关闭
        });
        frm_main->commandAction("N115")->trigger();
        ASSERT_EQ(shown.size(), opening + 1);
        EXPECT_TRUE(shown.last().isNull()) << "opening " << opening;
    }
}

TEST_F(Charts, AxisGrowsOnlyForADayAboveIt) {
    ASSERT_TRUE(loginAdmin());
    for (int i = 0; i < 205; ++i)
        entry(QStringLiteral("2026-02-03 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
              QStringLiteral("M%1").arg(i));
    entry("2026-02-04 09:00:00");
    Tsportmemnum_frm w(session(), frm_main);
    w.show();
    w.DateTimePicker1->setDate(QDate(2026, 2, 3));
    w.DateTimePicker2->setDate(QDate(2026, 2, 4));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w.chart->series()->count(), 2);
    EXPECT_EQ(w.chart->series()->at(0).y(), 205);
    EXPECT_EQ(w.chart->axisY()->max(), 205);
    EXPECT_EQ(w.chart->axisY()->min(), 1);
}

TEST_F(Charts, FitnessPeriodOfOneDayHoldsThatDayAndHoursAreCharted) {
    ASSERT_TRUE(loginAdmin());
    entry("2026-02-03 08:15:00");
    entry("2026-02-03 08:45:00");
    entry("2026-02-03 19:05:00");
    entry("2026-02-04 00:00:00");
    const auto day = peakPoints(db(), fitnessPeakQuery(QDate(2026, 2, 3), QDate(2026, 2, 3)));
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].label, "2026-02-03");
    EXPECT_EQ(day[0].count, 3);
    Tdaymemsum_frm w(session(), frm_main);
    w.show();
    w.DateTimePicker1->setDate(QDate(2026, 2, 3));
    w.DateTimePicker2->setDate(QDate(2026, 2, 3));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.chart->dayLabels(), QStringList({"08", "19"}));
    EXPECT_EQ(w.chart->series()->at(0).y(), 2);
    EXPECT_EQ(w.chart->axisY()->max(), 10);
}

struct LabelCase {
    const char* name;
    int days;
    QSize size;    // the window's, empty: as it opens; (1, 1): as small as it goes
    bool fitness;  // the fitness chart (8 a page) instead of the salon's (30)
    bool everyDay; // each day keeps its label, none thinned out
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartLabels : public Charts, public testing::WithParamInterface<LabelCase> {};

// The days of a page are read on the axis: each label drawn is a day of the
// page whole, none cut to "…", none over another, in the order of the days;
// where the window is too narrow for every day, every n-th day from the
// first is labelled.
TEST_P(ChartLabels, EachDayDrawnIsReadable) {
    ASSERT_TRUE(loginAdmin());
    const LabelCase& c = GetParam();
    const QDate first(2026, 11, 1);
    QStringList days;
    for (int d = 0; d < c.days; ++d) {
        const QDate day = first.addDays(d * 3 / 2);
        days << day.toString("MM-dd");
        if (c.fitness)
            entry(day.toString("yyyy-MM-dd") + " 10:00:00");
        else
            addBill(db(), QStringLiteral("B%1").arg(d), day.toString("yyyy-MM-dd"), "美容");
    }
    std::unique_ptr<PeakDialog> w;
    if (c.fitness)
        w = std::make_unique<Tsportmemnum_frm>(session(), frm_main);
    else
        w = std::make_unique<Tmemnum_frm>(session(), frm_main);
    w->show();
    if (c.size == QSize(1, 1))
        w->resize(w->minimumSizeHint());
    else if (!c.size.isEmpty())
        w->resize(c.size);
    w->DateTimePicker1->setDate(first);
    w->DateTimePicker2->setDate(first.addDays(60));
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QApplication::processEvents();
    auto* view = w->chart->findChild<QChartView*>();
    EXPECT_EQ(testing_support::unreadableLabels(view), QStringList());
    const QList<testing_support::DrawnLabel> drawn = testing_support::bottomAxisLabels(view);
    ASSERT_FALSE(drawn.isEmpty());
    const QStringList page = days.mid(0, c.fitness ? 8 : 30);
    int step = 0, last = -1;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(drawn[i].text.toStdString());
        const int at = int(page.indexOf(drawn[i].text));
        ASSERT_GE(at, 0) << "no day of the page";
        if (i == 0)
            EXPECT_EQ(at, 0) << "the first day unlabelled";
        else if (i == 1)
            step = at - last;
        else
            EXPECT_EQ(at - last, step) << "days not evenly thinned";
        last = at;
    }
    if (c.everyDay)
        EXPECT_EQ(drawn.size(), page.size());
    else
        EXPECT_GE(drawn.size(), page.size() / 4);
}

const LabelCase kLabelCases[] = {
    {"AMonthAsTheWindowOpens", 28, {}, false, true},
    {"AMonthMaximised", 28, {1366, 740}, false, true},
    {"AMonthInTheSmallestWindow", 28, {1, 1}, false, false},
    {"TheFitnessChartsWeek", 8, {}, true, true},
    {"TheFitnessChartsWeekInTheSmallestWindow", 8, {1, 1}, true, false},
};
INSTANTIATE_TEST_SUITE_P(Days, ChartLabels, testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The point under the mouse is named: off the plot nothing is; hovering a
// day of the plot shows its date and count.
TEST_F(Charts, TheDayUnderTheMouseIsNamed) {
    ASSERT_TRUE(loginAdmin());
    for (int d = 0; d < 28; ++d)
        for (int n = 0; n <= d % 3; ++n)
            addBill(db(), QStringLiteral("B%1-%2").arg(d).arg(n),
                    QDate(2026, 11, 1).addDays(d).toString("yyyy-MM-dd"), "美容");
    Tmemnum_frm w(session(), frm_main);
    w.show();
    w.DateTimePicker1->setDate(QDate(2026, 11, 1));
    w.DateTimePicker2->setDate(QDate(2026, 12, 16));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    QApplication::processEvents();
    auto* view = w.chart->findChild<QChartView*>();
    QChart* chart = view->chart();
    // The mouse moved to a place of the chart, as the pointer moves it.
    const auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QApplication::processEvents();
    };
    const auto over = [&](QPointF value) {
        const QPointF inChart = chart->mapToPosition(value, w.chart->series());
        return view->mapFromScene(chart->mapToScene(inChart));
    };
    // Over the chart's title, off the plot: nothing is named.
    hover(QPoint(view->width() / 2, 4));
    EXPECT_EQ(testing_support::namesShownOver(view), QStringList());
    for (int d : {0, 18, 27}) {
        SCOPED_TRACE(d);
        // A little beside the point, where the mouse rests on its day.
        hover(over(QPointF(d + 0.3, 50)));
        EXPECT_EQ(testing_support::namesShownOver(view),
                  QStringList{QDate(2026, 11, 1).addDays(d).toString("yyyy-MM-dd") +
                              QStringLiteral("  人数：%1").arg(d % 3 + 1)});
    }
}

} // namespace
