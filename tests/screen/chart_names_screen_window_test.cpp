// The charts of both programs on a real screen: the point under a pointer moved without a button
// is named, and the name still shows after the pointer has rested two seconds.
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QXYSeries>

#include <memory>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "screen/back_store_screen.h"
#include "screen/real_screen.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"

using namespace testing_support;

namespace chart_names_on_screen {

// The X pointer moved to a place of the screen, no button held.
void pointTo(QPoint at) {
    QProcess p;
    p.start(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    p.waitForFinished(5000);
}

// Whether the X server shows label where it stands as the label draws itself:
// the screen's pixels over it are (nearly all) the label's own, and those are
// not one colour (its text is in them). A label hidden, covered or never
// drawn there fails.
bool drawnOnScreen(QLabel* label) {
    const QImage own = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = label->mapToGlobal(QPoint());
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, at.x(), at.y(), label->width(), label->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (own.size() != shown.size() || own.isNull())
        return false;
    qsizetype same = 0, inked = 0;
    const QRgb ground = own.pixel(own.width() / 2, 1);
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            same += own.pixel(x, y) == shown.pixel(x, y);
            inked += own.pixel(x, y) != ground;
        }
    return inked > 0 && same * 100 >= qsizetype(own.width()) * own.height() * 95;
}

// The texts the screen shows over view: each label of the program, of the
// view or a window of its own (a tool tip is one), that stands over it and
// that the X server shows as drawn.
QList<QLabel*> namesOver(const QWidget* view) {
    const QRect over(view->mapToGlobal(QPoint()), view->size());
    QList<QLabel*> out;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || !l->isVisible() || l->text().isEmpty())
            continue;
        if (QRect(l->mapToGlobal(QPoint()), l->size()).intersects(over) && drawnOnScreen(l))
            out << l;
    }
    return out;
}

QStringList textsOf(const QList<QLabel*>& labels) {
    QStringList out;
    for (const QLabel* l : labels)
        out << l->text();
    return out;
}

// Where on the screen view draws value of its chart's first series.
QPoint onScreen(QChartView* view, QPointF value) {
    QChart* chart = view->chart();
    const QPointF inChart = chart->mapToPosition(value, chart->series().first());
    return view->viewport()->mapToGlobal(view->mapFromScene(chart->mapToScene(inChart)));
}

// A point of the pie's slice: halfway out, in the middle of its angle (Qt
// Charts turns clockwise from twelve o'clock).
QPoint onScreen(QChartView* view, const QPieSlice* slice) {
    QChart* chart = view->chart();
    const auto* pie = static_cast<const QPieSeries*>(slice->series());
    const QRectF area = chart->plotArea();
    const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                         area.top() + area.height() * pie->verticalPosition());
    const qreal r = std::min(area.width(), area.height()) / 2 * pie->pieSize() / 2;
    const qreal a = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
    const QPointF inChart = centre + QPointF(r * std::sin(a), -r * std::cos(a));
    return view->viewport()->mapToGlobal(view->mapFromScene(chart->mapToScene(inChart)));
}

// A chart window as a user meets it: where the pointer rests to read a point
// and what it must read there.
struct Reading {
    QString window; // the class
    QString view;   // the chart's object name
    QString expected;
    std::function<QPoint(QChartView*)> rest;
};

// The user's way over one chart of window: the pointer moved onto the point
// and a few pixels about it, as a hand that rests does, then left there for
// two seconds: the screen shows the point's name over the chart all along,
// in one hint; moved onto the chart's title, off the plot, no name shows.
QList<Step> readChart(QWidget** window, const Reading& r, QStringList* seen) {
    auto view = std::make_shared<QPointer<QChartView>>();
    auto at = std::make_shared<QPoint>();
    auto first = std::make_shared<QPointer<QLabel>>();
    auto since = std::make_shared<QElapsedTimer>();
    const auto waited = [since](int ms) { return [since, ms] { return since->elapsed() >= ms; }; };
    const QString what = r.window + QStringLiteral(" ") + r.view;
    return {
        {what + QStringLiteral(": the chart is drawn"),
         [=] {
             *view = (*window)->findChild<QChartView*>(r.view);
             return *view && (*view)->isVisible() && !(*view)->chart()->series().isEmpty();
         },
         [=] {
             *at = r.rest(*view);
             pointTo(*at);
             since->start();
         }},
        {what + QStringLiteral(": a little to the right"), waited(120),
         [=] {
             pointTo(*at + QPoint(2, 0));
             since->start();
         }},
        {what + QStringLiteral(": and down"), waited(120),
         [=] {
             pointTo(*at + QPoint(2, 1));
             since->start();
         }},
        {what + QStringLiteral(": the name comes"), waited(300),
         [=] {
             const QList<QLabel*> names = namesOver(*view);
             EXPECT_EQ(textsOf(names), QStringList{r.expected}) << what.toStdString();
             if (!names.isEmpty())
                 *first = names.first();
             since->start();
         }},
        {what + QStringLiteral(": after a rest of two seconds"), waited(2000),
         [=] {
             const QList<QLabel*> names = namesOver(*view);
             EXPECT_EQ(textsOf(names), QStringList{r.expected}) << what.toStdString();
             EXPECT_TRUE(!names.isEmpty() && names.first() == first->data())
                 << what.toStdString() << ": not the hint that came first";
             *seen << r.window + QStringLiteral("/") + r.view;
             const QChartView* v = *view;
             pointTo(v->mapToGlobal(QPoint(v->width() / 2, 3)));
             since->start();
         }},
        {what + QStringLiteral(": off the plot"), waited(500),
         [=] { EXPECT_EQ(textsOf(namesOver(*view)), QStringList()) << what.toStdString(); }},
    };
}

// Every chart view that the windows of a program make, as "class/name": the
// windows made at start and one of every other registered class.
QStringList chartViews(const QStringList& classes, const std::function<QWidget*(QString)>& made,
                       const std::function<QWidget*(QString)>& make) {
    QStringList out;
    for (const QString& cls : classes) {
        QWidget* kept = made(cls);
        std::unique_ptr<QWidget> own(kept ? nullptr : make(cls));
        QWidget* w = kept ? kept : own.get();
        if (!w)
            continue;
        for (const QChartView* v : w->findChildren<QChartView*>())
            out << cls + QStringLiteral("/") + v->objectName();
    }
    out.sort();
    return out;
}

// The front desk's peak charts on the real screen.
class FrontDeskChartsOnScreen : public FrontdeskTest {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // Bills from 12-01 on, seven on 12-13; fitness entries on 12-10 to
        // 12-14, three on 12-12, at 10 and 15 o'clock.
        for (int d = 0; d < 16; ++d) {
            const QString day = QDate(2026, 12, 1).addDays(d).toString(Qt::ISODate);
            for (int n = 0; n < (d == 12 ? 7 : d % 4 + 1); ++n)
                db().insert("tbl_salevou", {{"saleid", QStringLiteral("B%1-%2").arg(d).arg(n)},
                                            {"saledate", day},
                                            {"mrormf", QStringLiteral("美容")},
                                            {"memno", QStringLiteral("M%1").arg(n)}});
        }
        for (int d = 10; d <= 14; ++d) {
            const QString day = QDate(2026, 12, d).toString(Qt::ISODate);
            for (int n = 0; n < (d == 12 ? 3 : 1); ++n)
                db().insert("tbl_sportrun",
                            {{"memno", QStringLiteral("M%1").arg(n)},
                             {"jctime", QString(day + (n == 2 ? " 15:00:00" : " 10:00:00"))},
                             {"nowdate", day}});
        }
    }
};

// 每月高峰期统计 (on 2026-12-13), 健身顾客高峰期统计分析 (on 12-12) and
// 每日高峰期统计 (at 10 o'clock), each drawn over 12-01 to 12-16; every
// chart view the front desk's windows make is among them.
TEST_F(FrontDeskChartsOnScreen, APointRestedOnIsNamed) {
    // A little to the right of the day's point, where the pointer still rests on its day.
    const auto day = [](int index) {
        return [index](QChartView* v) {
            const QPointF p = static_cast<QXYSeries*>(v->chart()->series().first())->at(index);
            return onScreen(v, p + QPointF(0.3, 0));
        };
    };
    const QList<Reading> readings = {
        {"Tmemnum_frm", "", QStringLiteral("2026-12-13  人数：7"), day(12)},
        {"Tsportmemnum_frm", "", QStringLiteral("2026-12-12  人数：3"), day(2)},
        {"Tdaymemsum_frm", "", QStringLiteral("10  人数：6"), day(0)},
    };
    SkinScope skin;
    QStringList seen;
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.window.toStdString());
        std::unique_ptr<QWidget> own(frontdesk::startWindow(r.window)
                                         ? nullptr
                                         : frontdesk::windows().create(r.window, frm_main));
        QWidget* w = own ? own.get() : frontdesk::startWindow(r.window);
        ASSERT_TRUE(w);
        Settled settled;
        QList<Step> steps{{QStringLiteral("the window opens"), nullptr, [&] { w->show(); }},
                          {QStringLiteral("the window is up"),
                           [&] { return x11::place(w) >= 0 && settled(); },
                           [&] {
                               const QList<QDateEdit*> dates = w->findChildren<QDateEdit*>();
                               dates.first()->setDate(QDate(2026, 12, 1));
                               dates.last()->setDate(QDate(2026, 12, 16));
                               w->findChild<QAbstractButton*>("SpeedButton1")->click();
                           }}};
        steps << readChart(&w, r, &seen);
        steps << Step{QStringLiteral("the window closes"), nullptr, [&] { w->hide(); }};
        runSteps(steps);
    }
    QStringList views;
    for (const QString& cls :
         chartViews(frontdesk::windows().names(), frontdesk::startWindow,
                    [this](const QString& c) { return frontdesk::windows().create(c, frm_main); }))
        views << cls.section('/', 0, 0) + QStringLiteral("/");
    seen.sort();
    EXPECT_EQ(seen, views) << "a chart no reading rests on";
}

// The back store's analysis window: the line of 进货单【货品金额+日期】 (on
// 2026-12-15) and the pie of 进货单【货品金额+渠道】 (its supplier 乙); every chart
// view the back store's windows make is among them.
class BackStoreChartsOnScreen : public BackStoreOnScreen {
protected:
    void SetUp() override {
        BackStoreOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const struct {
            const char *id, *date, *supplier, *amount;
        } receipts[] = {{"RK1", "2026-12-08", "甲", "1200.5"},
                        {"RK2", "2026-12-11", "甲", "33000"},
                        {"RK3", "2026-12-15", "乙", "90000"},
                        {"RK4", "2026-12-15", "乙", "6657.4"},
                        {"RK5", "2026-12-16", "丙", "250"}};
        for (const auto& r : receipts)
            db().insert("new_instore", {{"instore_id", r.id},
                                        {"instore_date", r.date},
                                        {"instore_gustomer", r.supplier},
                                        {"instore_smoney", r.amount}});
    }
};

TEST_F(BackStoreChartsOnScreen, APointRestedOnIsNamed) {
    const QList<QPair<QString, Reading>> readings = {
        {QStringLiteral("N105"),
         {"TFrmzzbd", "Chart2", QStringLiteral("2026-12-15  96657.40"),
          [](QChartView* v) {
              // Three hours after the day's point, still on its day.
              const qreal day =
                  qreal(QDateTime(QDate(2026, 12, 15), QTime(0, 0)).toMSecsSinceEpoch());
              for (const QPointF& p :
                   static_cast<QXYSeries*>(v->chart()->series().first())->points())
                  if (p.x() == day)
                      return onScreen(v, p + QPointF(3 * 3600 * 1000, 0));
              return QPoint();
          }}},
        {QStringLiteral("N106"),
         {"TFrmzzbd", "Chart1", QStringLiteral("乙 96657.40"), [](QChartView* v) {
              auto* pie = static_cast<QPieSeries*>(v->chart()->series().first());
              for (const QPieSlice* s : pie->slices())
                  if (s->label().startsWith(QStringLiteral("乙")))
                      return onScreen(v, s);
              return QPoint();
          }}}};
    SkinScope skin;
    QStringList seen;
    for (const auto& [command, r] : readings) {
        SCOPED_TRACE(command.toStdString());
        Settled settled;
        QWidget* w = nullptr;
        QList<Step> steps{
            {command + QStringLiteral(" opens"), nullptr,
             [command] { ASSERT_TRUE(Mainfrm->runCommand(command)); }},
            {QStringLiteral("the window is up"),
             [&] {
                 w = QApplication::activeModalWidget();
                 return w && w->inherits("TFrmzzbd") && x11::place(w) >= 0 && settled();
             },
             [&] {
                 w->findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2026, 12, 1));
                 w->findChild<QDateEdit*>("DateTimePicker2")->setDate(QDate(2026, 12, 16));
                 w->findChild<QAbstractButton*>("SpeedButton1")->click();
             }}};
        steps << readChart(&w, r, &seen);
        steps << Step{QStringLiteral("the window closes"), nullptr, [&] { w->close(); }};
        runSteps(steps);
    }
    seen.sort();
    EXPECT_EQ(seen,
              chartViews(stockroom::windows().names(), stockroom::startWindow,
                         [](const QString& c) { return stockroom::windows().create(c, nullptr); }))
        << "a chart no reading rests on";
}

} // namespace chart_names_on_screen
