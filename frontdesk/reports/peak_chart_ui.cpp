// The chart panel of the peak windows: a line series a page at a time, page buttons and PageUp /
// PageDown.
#include "frontdesk/reports/peak_chart_ui.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

#include "common/ui/chart_pointer.h"
#include "common/ui/widgets.h"

namespace frontdesk::reports {

// Builds the panel in its empty state. The series holds just the page on show, with x as the
// point's index within that page, and the labels, the range and the mouse lookup all rely on that
// numbering.
PeakChartPanel::PeakChartPanel(const QString& title, int fixedTop, int perPage, QColor color,
                               QWidget* parent)
    : QWidget(parent), fixedTop_(fixedTop), perPage_(perPage) {
    setObjectName("Chart1");
    // Without keyboard focus, by click or Tab, keyPressEvent would not receive PageUp and
    // PageDown.
    setFocusPolicy(Qt::StrongFocus);
    chart_ = new QChart;
    chart_->setTitle(title);
    chart_->legend()->hide();
    series_ = new QLineSeries;
    series_->setColor(color);
    series_->setPointsVisible(false);
    chart_->addSeries(series_);
    // Each label stands at its day's point, so that days can be left out.
    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setTitleText(QStringLiteral("日期"));
    axisY_ = new QValueAxis;
    axisY_->setTitleText(QStringLiteral("顾客人数"));
    axisY_->setRange(1, fixedTop);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, hence after
    // addSeries and addAxis.
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    view_ = new QChartView(chart_, this);
    // Room for a month's days turned upright, every third at the least.
    view_->setMinimumSize(480, 300);
    btnPrior = ui::namedButton(this, "btnPrior", QStringLiteral("上一页"));
    btnNext = ui::namedButton(this, "btnNext", QStringLiteral("下一页"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName("pageLabel");
    auto* captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("到店时间 "), this));
    captions->addWidget(new QLabel(QStringLiteral("人数"), this));
    captions->addStretch();
    captions->addWidget(pageLabel_);
    captions->addWidget(btnPrior);
    captions->addWidget(btnNext);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(view_, 1);
    v->addLayout(captions);
    connect(btnPrior, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    // Labelled again once the chart has laid its plot out (not within it).
    connect(chart_, &QChart::plotAreaChanged, this, &PeakChartPanel::fitDayLabels,
            Qt::QueuedConnection);
    ui::namePointUnderMouse(view_, [this](QPointF v) { return pointName(v); });
    // With no points this still counts one page, so the caption reads 1/1 and both buttons are
    // disabled.
    showPage(0);
}

QStringList PeakChartPanel::dayLabels() const {
    QStringList out;
    for (const PeakPoint& p : peakPage(points_, page_, perPage_))
        out << peakAxisLabel(p.label);
    return out;
}

QString PeakChartPanel::pointName(QPointF value) const {
    const QList<PeakPoint> shown = peakPage(points_, page_, perPage_);
    // Points stand at whole x values, so rounding finds the nearest day: 2.4 gives index 2 and 2.6
    // gives 3. Positions beyond the first or last point yield an empty name.
    const long i = std::lround(value.x());
    if (i < 0 || i >= shown.size())
        return {};
    return shown[i].label + QStringLiteral("  人数：") + QString::number(shown[i].count);
}

// Picks an angle and a step from the widest label and the plot's width, then rebuilds the axis
// categories if the result differs. It runs on each page change and again after the plot area
// changes.
void PeakChartPanel::fitDayLabels() {
    const QStringList labels = dayLabels();
    const int n = int(labels.size());
    const QFontMetricsF fm(axisX_->labelsFont());
    qreal widest = 0;
    for (const QString& l : labels)
        widest = std::max(widest, fm.horizontalAdvance(l));
    // Qt Charts gives each label the axis' width shared by its labels and
    // one more, less its padding either side and the text's margins.
    constexpr qreal kAround = 12;
    // The division rounds up to the number of labels shown. With 30 days on a plot 620 wide, step
    // 1 gives 620 / 31 = 20 and step 2 gives 620 / 16 = 38.75.
    const auto room = [&](int step) {
        return chart_->plotArea().width() / ((n + step - 1) / step + 1);
    };
    int angle = 0, step = 1;
    if (n > 0 && widest + kAround > room(1)) {
        // An upright label takes up its line height instead of its length. At a height of 16 it
        // needs 28, so in that example the step stops at 2.
        angle = -90;
        while (step < n && fm.height() + kAround > room(step))
            ++step;
    }
    // Step 0 stands for an empty page; the loops below test for it before they use it as their
    // increment.
    if (n == 0)
        step = 0;
    const QStringList before = axisX_->categoriesLabels();
    QStringList wanted;
    for (int i = 0; step > 0 && i < n; i += step)
        wanted << labels[i];
    // Relabelling can itself move the plot area and queue another call, which ends here once
    // nothing differs.
    if (wanted == before && angle == labelAngle_ && step == labelStep_)
        return;
    labelAngle_ = angle;
    labelStep_ = step;
    // The old categories go first, because the axis accepts a new one only if its end lies beyond
    // the last one's, and the new ends start again at 0.
    for (const QString& l : before)
        axisX_->remove(l);
    // Each category ends at its day's index, where its label is drawn, so the first needs a start
    // below 0.
    axisX_->setStartValue(-0.5);
    for (int i = 0; step > 0 && i < n; i += step)
        axisX_->append(labels[i], i);
    axisX_->setLabelsAngle(angle);
    // Half a day of space at either end: 30 days span -0.5 to 29.5, and an empty page still gets a
    // range of width 1.
    axisX_->setRange(-0.5, std::max(n, 1) - 0.5);
}

int PeakChartPanel::pageCount() const {
    return peakPageCount(int(points_.size()), perPage_);
}

// The top of the left axis comes from all the points, not one page, so the scale holds still while
// paging.
void PeakChartPanel::setPoints(const QList<PeakPoint>& points) {
    points_ = points;
    axisY_->setRange(1, peakAxisTop(points_, fixedTop_));
    showPage(0);
}

void PeakChartPanel::showPage(int page) {
    // The buttons and keys pass page_ - 1 or page_ + 1 unchecked and rely on this clamp. Its upper
    // bound cannot drop below 0, since pageCount is at least 1.
    page_ = std::clamp(page, 0, pageCount() - 1);
    const QList<PeakPoint> shown = peakPage(points_, page_, perPage_);
    series_->clear();
    for (int i = 0; i < shown.size(); ++i)
        series_->append(i, shown[i].count);
    // Called directly because a new page need not change the plot area, and then no signal would
    // relabel the days.
    fitDayLabels();
    btnPrior->setEnabled(page_ > 0);
    btnNext->setEnabled(page_ + 1 < pageCount());
    pageLabel_->setText(QStringLiteral("第 %1/%2 页").arg(page_ + 1).arg(pageCount()));
}

// Other keys go to the base class, which leaves them unhandled so that they reach the dialog,
// Escape among them.
void PeakChartPanel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_PageUp)
        showPage(page_ - 1);
    else if (e->key() == Qt::Key_PageDown)
        showPage(page_ + 1);
    else
        QWidget::keyPressEvent(e);
}

} // namespace frontdesk::reports

#include <QDateEdit>

#include "common/ui/report_read_ui.h"
#include "frontdesk/app/session.h"

namespace frontdesk::reports {

// Builds the shared frame from the layout's texts and limits. The pure virtual selection is not
// called here, where the derived window does not exist yet, but on a click of the draw button.
PeakDialog::PeakDialog(Session& session, const PeakLayout& l, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(l.caption);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", l.drawText);
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", l.closeText);
    chart = new PeakChartPanel(l.chartTitle, l.fixedTop, l.perPage, l.color, this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(l.dateLabel, this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(DateTimePicker2);
    top->addStretch();
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(chart, 1);
    v->addWidget(reportResult_->note());
    resize(900, 560);
    connect(SpeedButton1, &QPushButton::clicked, this, &PeakDialog::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &PeakDialog::SpeedButton2Click);
}

void PeakDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Runs at each show event, so dates chosen earlier return to the session's current day; the chart
// is left as it was.
void PeakDialog::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void PeakDialog::SpeedButton1Click() {
    // The chart of the last whole run stays when this one cannot be read.
    QList<PeakPoint> points;
    if (reportResult_->run([&] {
            points = peakPoints(session_.db(),
                                selection(DateTimePicker1->date(), DateTimePicker2->date()));
        }))
        chart->setPoints(points);
    // Moves the focus off the button, whether or not the read succeeded, so that PageUp and
    // PageDown turn the chart's pages at once.
    chart->setFocus();
}

void PeakDialog::SpeedButton2Click() {
    close();
}

} // namespace frontdesk::reports
