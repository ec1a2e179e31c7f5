// Analysis charts (the caption of the command that opens it): purchases, wholesale and requisitions
// as a line over dates or a pie over partners.
#include "stockroom/reports/TFrmzzbd.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "common/db/db.h"
#include "common/platform/clock.h"
#include "common/ui/chart_pointer.h"
#include "common/ui/db_error.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/reports/report_widgets_ui.h"

using namespace stockroom;
namespace rw = stockroom::reports;

namespace {
// Shows one analysis at a time, as a line over days or as a pie, chosen by the number in the
// window's analysisNumber property. Each show that the program itself asks for runs FormShow,
// which picks the panel, empties both charts and resets the dates. A click on a goods name or on
// 分析 goes through analyse, which reads the points, keeps them in points_ and draws them. The
// filled form of the line, its date ticks and the text under the mouse are worked out from points_
// without another read, so points_ must match the chart on screen.
const QColor kRed(255, 0, 0);

// Chart values are drawn from the exact amount's text.
qreal plotted(const Money& m) {
    // Going through double is for drawing positions alone; the amounts shown as text come from
    // Money's own toString.
    return m.toString(4).toDouble();
}

// Needs the label of a line analysis, a date such as 2024-05-03. A pie's labels are slice names
// and give an invalid date here.
QDate dayOf(const AnalysisPoint& p) {
    return QDate::fromString(p.label, QStringLiteral("yyyy-MM-dd"));
}

// Points, axis ends and ticks all sit on local midnight, so a tick falls exactly on its day's
// point.
QDateTime midnight(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}
} // namespace

TFrmzzbd::TFrmzzbd(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmzzbd");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 540);

    Panel5 = new QWidget(this);
    Panel5->setObjectName("Panel5");
    ListBox1 = new QListWidget(Panel5);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedWidth(142);
    Chart2 = new QChartView(Panel5);
    Chart2->setObjectName("Chart2");
    Chart2->setRenderHint(QPainter::Antialiasing);
    // Room for three dates across under the line.
    Chart2->setMinimumSize(480, 300);
    auto* h5 = new QHBoxLayout(Panel5);
    h5->setContentsMargins(0, 0, 0, 0);
    h5->addWidget(ListBox1);
    h5->addWidget(Chart2, 1);

    Panel6 = new QWidget(this);
    Panel6->setObjectName("Panel6");
    Chart1 = new QChartView(Panel6);
    Chart1->setObjectName("Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setRubberBand(QChartView::NoRubberBand);
    auto* h6 = new QHBoxLayout(Panel6);
    h6->setContentsMargins(0, 0, 0, 0);
    h6->addWidget(Chart1);
    Chart1->chart()->legend()->hide();
    Chart1->chart()->setBackgroundRoundness(0);

    panels = new QStackedWidget(this);
    panels->addWidget(Panel5);
    panels->addWidget(Panel6);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(rw::label(this, QStringLiteral("分析日期：")));
    bottom->addWidget(rw::label(this, QStringLiteral("从")));
    DateTimePicker1 = rw::date(this, "DateTimePicker1");
    bottom->addWidget(DateTimePicker1);
    bottom->addWidget(rw::label(this, QStringLiteral("到")));
    DateTimePicker2 = rw::date(this, "DateTimePicker2");
    bottom->addWidget(DateTimePicker2);
    bottom->addStretch(1);
    SpeedButton1 = rw::button(this, "SpeedButton1", QStringLiteral("分析"));
    SpeedButton3 = rw::button(this, "SpeedButton3", QStringLiteral("3D效果"));
    SpeedButton3->setCheckable(true);
    SpeedButton2 = rw::button(this, "SpeedButton2", QStringLiteral("退出"));
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton2})
        bottom->addWidget(b);

    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(panels, 1);
    l->addWidget(reportResult_->note());
    l->addLayout(bottom);

    // itemClicked comes from the user's click, so refilling the list in FormShow starts no
    // analysis.
    connect(ListBox1, &QListWidget::itemClicked, this, &TFrmzzbd::ListBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmzzbd::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFrmzzbd::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::close);
    // Ticked again once the chart has laid its plot out (not within it).
    connect(Chart2->chart(), &QChart::plotAreaChanged, this, &TFrmzzbd::fitDateTicks,
            Qt::QueuedConnection);
    ui::namePointUnderMouse(Chart2, [this](QPointF v) { return pointName(v); });
    ui::nameSliceUnderMouse(Chart1);
}

QString TFrmzzbd::pointName(QPointF value) const {
    // The day whose midnight lies within half a day of the mouse.
    constexpr qint64 kHalfDay = 12 * 3600 * 1000;
    // Adding half a day and then dropping the time rounds to the nearest midnight: 3 May 14:00
    // becomes 4 May 02:00 and names 4 May, while 3 May 09:00 becomes 21:00 and stays 3 May.
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(value.x()) + kHalfDay).date();
    QStringList values;
    for (const AnalysisPoint& p : points_)
        if (dayOf(p) == day)
            values << p.value.toString(2);
    if (values.isEmpty())
        return {};
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") +
           values.join(QStringLiteral("、"));
}

void TFrmzzbd::fitDateTicks() {
    QChart* chart = Chart2->chart();
    auto* x = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).value(0));
    if (!x || points_.isEmpty())
        return;
    // A tick on every step-th day from the day before the first point to
    // one after the last, the step the least whose dates stand whole side by
    // side: Qt Charts gives each label the plot's width shared by the ticks
    // and one more, less its padding either side and the text's margins.
    constexpr qreal kAround = 12;
    const QDate first = dayOf(points_.first()).addDays(-1);
    // A single point on 5 May spans 4 to 6 May, which is 2 days; the floor of 2 keeps the range
    // from collapsing if the labels give no usable span.
    const qint64 days = std::max<qint64>(2, first.daysTo(dayOf(points_.last()).addDays(1)));
    const qreal wide = QFontMetricsF(x->labelsFont()).horizontalAdvance(x->format()) + kAround;
    const qreal plot = chart->plotArea().width();
    // Rounds up, so the last interval may run past the last day but never stops short of it.
    const auto intervals = [&](qint64 step) { return (days + step - 1) / step; };
    qint64 step = 1;
    // With points from 2 to 10 May, days is 10. For a plot 480 wide and dates needing 80, step 1
    // gives 480/12 = 40, step 2 gives 480/7 = 68, and step 3 gives 480/6 = 80, which fits. That
    // makes 4 intervals and 5 ticks, from 1 May to 13 May. The test against days ends the search
    // on a very narrow plot, with one interval left.
    while (step < days && plot / (intervals(step) + 2) < wide)
        ++step;
    const int ticks = int(intervals(step)) + 1;
    const QDateTime end = midnight(first.addDays(intervals(step) * step));
    // This runs again whenever the plot area changes, and new ticks can themselves change the plot
    // area. Leaving an axis that already fits untouched lets that cycle come to rest.
    if (x->tickCount() == ticks && x->min() == midnight(first) && x->max() == end)
        return;
    x->setTickCount(ticks);
    x->setRange(midnight(first), end);
}

int TFrmzzbd::analysisno() const {
    // A property that was not set reads as 0.
    return property("analysisNumber").toInt();
}

void TFrmzzbd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising. Running
    // FormShow then would wipe the chart and the chosen dates.
    if (!e->spontaneous())
        FormShow();
}

void TFrmzzbd::FormShow() {
    const int no = analysisno();
    const bool pie = isPieAnalysis(no);
    panels->setCurrentWidget(pie ? Panel6 : Panel5);
    ListBox1->setVisible(!pie);
    ListBox1->clear();
    // Cleared together with the series, so that no later redraw brings back points of the previous
    // analysis.
    points_.clear();
    Chart2->chart()->removeAllSeries();
    Chart1->chart()->removeAllSeries();
    Chart2->chart()->setTitle(QString());
    // The pie's title is set here once per show, and analyse leaves it alone; the line's title
    // waits for a click in the goods list.
    Chart1->chart()->setTitle(property("chartTitle").toString());
    if (!pie) {
        // The error is handled here so that the window still opens with its dates set, though
        // without goods names.
        try {
            ListBox1->addItems(analysisGoodsNames(data_.ADOConnection1()));
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
        }
    }
    const QDateTime now = platform::clock().now();
    DateTimePicker2->setDate(now.date());
    DateTimePicker1->setDate(now.date().addDays(-30));
}

// After a failed read the old title stays, since the old line is still on screen under it.
void TFrmzzbd::ListBox1Click() {
    // The goods' name heads its line once the line is drawn.
    if (analyse())
        if (QListWidgetItem* it = ListBox1->currentItem())
            Chart2->chart()->setTitle(it->text() + QStringLiteral(" 曲线分析图"));
}

void TFrmzzbd::SpeedButton1Click() {
    analyse();
}

bool TFrmzzbd::analyse() {
    const int no = analysisno();
    // With no goods chosen, as in the pie analyses where the list is empty, an empty name is
    // passed on.
    const QListWidgetItem* it = ListBox1->currentItem();
    QList<AnalysisPoint> points;
    // The chart of the last whole read stays when this one fails.
    if (!reportResult_->run([&] {
            points = analysisPoints(data_.ADOConnection1(), no, it ? it->text() : QString(),
                                    DateTimePicker1->date(), DateTimePicker2->date());
        }))
        return false;
    Chart2->chart()->removeAllSeries();
    Chart1->chart()->removeAllSeries();
    // Replaced only after the read has succeeded, and before drawLine, which draws from it.
    points_ = points;
    if (isPieAnalysis(no)) {
        auto* pie = new QPieSeries;
        for (const AnalysisPoint& p : points_) {
            QPieSlice* s = pie->append(p.label, plotted(p.value));
            // The slice is named by label and amount together: label A with the amount text 120.50
            // shows as "A 120.50".
            s->setLabel(p.label + QStringLiteral(" ") + p.value.toString(2));
            s->setLabelVisible(true);
        }
        Chart1->chart()->addSeries(pie);
        return true;
    }
    drawLine();
    return true;
}

// Builds series and axes anew from points_. It clears the chart itself because the 3D效果 button
// calls it directly, without analyse.
void TFrmzzbd::drawLine() {
    QChart* chart = Chart2->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    chart->legend()->hide();
    auto* line = new QLineSeries;
    line->setColor(kRed);
    line->setPointsVisible(false);
    line->setPointLabelsVisible(false);
    for (const AnalysisPoint& p : points_) {
        line->append(qreal(midnight(dayOf(p)).toMSecsSinceEpoch()), plotted(p.value));
    }
    QAbstractSeries* series = line;
    if (filled_) {
        // Qt Charts draws no 3D: the area under the line stands for it.
        auto* area = new QAreaSeries(line);
        area->setColor(kRed);
        area->setBorderColor(kRed);
        series = area;
    }
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("yyyy-MM-dd"));
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to axes of the same chart, so this must follow addSeries and
    // both addAxis calls.
    series->attachAxis(x);
    series->attachAxis(y);
    if (!points_.isEmpty()) {
        // Starting both at 0 keeps the zero line in view. Amounts 200 and 500 give 0 to 550, with
        // a tenth of headroom; -50 and 200 give -50 to 220; all zeros give 0 to 1, as a range of
        // no height could not be drawn.
        qreal lo = 0, hi = 0;
        for (const AnalysisPoint& p : points_)
            hi = std::max(hi, plotted(p.value)), lo = std::min(lo, plotted(p.value));
        y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
        fitDateTicks();
    }
}

void TFrmzzbd::SpeedButton3Click() {
    // The button's checked state and filled_ both start off and flip on each click, which keeps
    // them in step. For a pie the flag changes but nothing is redrawn.
    filled_ = !filled_;
    if (!isPieAnalysis(analysisno()))
        drawLine();
}
