// Tests of the peak charts: counts per day and hour, paging, drawing twice, the axis above its
// range.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QDateEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/reports/Tdaymemsum_frm.h"
#include "frontdesk/reports/Tmemnum_frm.h"
#include "frontdesk/reports/Tsportmemnum_frm.h"
#include "report_fixture.h"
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
    EXPECT_EQ(w.chart->axisX()->categories().first(), "01-01"); // the day, not cut to "…"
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
    EXPECT_EQ(w.chart->axisX()->categories(), QStringList({"08", "19"}));
    EXPECT_EQ(w.chart->series()->at(0).y(), 2);
    EXPECT_EQ(w.chart->axisY()->max(), 10);
}

} // namespace
