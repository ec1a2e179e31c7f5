// Window "毛利统计": cash income, goods cost, expenses and the gross profit of a date range, and
// its one-page printout.
#include "frontdesk/reports/TFrmmltj.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/print/canvas.h"
#include "common/print/printer_ui.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Works out cash income, goods cost, expenses and gross profit for a range of dates and prints
// them on a single page. Each showing resets the dates to today and empties the figures; the
// statistics button then has computeGrossProfit fill a local result, which reaches the four fields
// only after a whole run. Printing takes its amounts from those fields, so it depends on a run
// made before, and reportResult_ decides whether it may go ahead.
TFrmmltj::TFrmmltj(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmmltj");
    setWindowTitle(QStringLiteral("毛利统计"));
    reports_ui::Fields f(this, 2);
    DateTimePicker1 =
        f.add(QStringLiteral("统 计  日 期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("到"), reports_ui::datePicker(this, "DateTimePicker2"));
    LabeledEdit1 =
        f.add(QStringLiteral("现金收入合计"), reports_ui::edit(this, "LabeledEdit1", true));
    LabeledEdit2 =
        f.add(QStringLiteral("成 本  合 计"), reports_ui::edit(this, "LabeledEdit2", true));
    LabeledEdit3 =
        f.add(QStringLiteral("费 用  支 出"), reports_ui::edit(this, "LabeledEdit3", true));
    LabeledEdit4 =
        f.add(QStringLiteral("毛        利"), reports_ui::edit(this, "LabeledEdit4", true));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("统计"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("打印"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton* b : {SpeedButton4, SpeedButton1, sb_gb})
        bar->addWidget(b);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmmltj::SpeedButton4Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmmltj::SpeedButton1Click);
    connect(sb_gb, &QPushButton::clicked, this, &TFrmmltj::sb_gbClick);
}

void TFrmmltj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Runs on each showing through showEvent, because the same window is opened again and again. The
// result state is cleared along with the four fields, so that it does not speak for figures that
// are no longer there.
void TFrmmltj::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    for (QLineEdit* e : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4})
        e->clear();
    reportResult_->clear();
}

void TFrmmltj::SpeedButton4Click() {
    GrossProfit g;
    // The figures of the last whole run stay when this one fails: a part of
    // this one beside them would make a profit of no period.
    if (!reportResult_->run([&] {
            computeGrossProfit(session_.db(), DateTimePicker1->date(), DateTimePicker2->date(), g);
        }))
        return;
    // The order cash, cost, expenses, profit is kept by drawPage and by the captions in paintPage,
    // which are matched by position alone; a change here has to be made in all three places.
    LabeledEdit1->setText(g.cash);
    LabeledEdit2->setText(g.cost);
    LabeledEdit3->setText(g.expenses);
    LabeledEdit4->setText(g.profit);
}

// Hands over the texts of the fields without a new calculation, so the page carries the same
// amounts as the window even if the data has changed since the run.
void TFrmmltj::drawPage(QPaintDevice& dev) const {
    paintPage(
        dev, DateTimePicker1->date(), DateTimePicker2->date(),
        {LabeledEdit1->text(), LabeledEdit2->text(), LabeledEdit3->text(), LabeledEdit4->text()},
        session_.op.no.trimmed() + QStringLiteral("  ") + session_.op.name.trimmed());
}

// Static and fed only by its arguments, so the page can be drawn without a window. Figures are
// taken by index, and a list shorter than four prints the remaining captions without an amount.
void TFrmmltj::paintPage(QPaintDevice& dev, const QDate& d1, const QDate& d2,
                         const QStringList& figures, const QString& operatorText) {
    // A 72-per-inch canvas of one unit per point, as the other summary pages;
    // its rules end at 520 (183 mm).
    constexpr double kWidth = 520;
    print::Canvas c(dev, print::Layout{72.0, 1, kWidth, true});
    if (!c.isActive())
        return;
    c.setFont(QStringLiteral("楷体"), 14, true);
    c.text(230, 40, QStringLiteral("毛 利 统 计"));
    c.setFont(QStringLiteral("宋体"), 11);
    c.text(80, 80,
           QStringLiteral("统计日期：") + d1.toString(QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(" 到 ") + d2.toString(QStringLiteral("yyyy-MM-dd")));
    c.setPenWidth(1);
    c.line(80, 100, 520, 100);
    const char* captions[] = {"现金收入合计：", "成 本  合 计：", "费 用  支 出：",
                              "毛        利："};
    // The four rows stand at 115, 145, 175 and 205. The loop leaves y at 235, where the closing
    // rule goes, and the operator follows at 250; another row would push both down by 30.
    double y = 115;
    for (int i = 0; i < 4; ++i) {
        // Text starting at x 100 has 420 units left before 520, the end of the rules, hence the
        // width less 100 here and for the operator below.
        c.figure(100, y, QString::fromUtf8(captions[i]) + figures.value(i), kWidth - 100);
        y += 30;
    }
    c.line(80, y, 520, y);
    c.textCut(100, y + 15, QStringLiteral("操作员：") + operatorText, kWidth - 100);
    c.end();
}

// Asks reportResult_ first and does nothing more when it refuses. The page is drawn by the
// callback on the device that printOnDefault supplies, and the error text it gives back is shown
// as it is.
void TFrmmltj::SpeedButton1Click() {
    if (!reportResult_->mayPrint())
        return;
    QString error;
    if (!print::printOnDefault(
            windowTitle(), [this](QPaintDevice& d) { drawPage(d); }, &error))
        ui::Messages::error(frontdesk::kTitleInfoSystem, error, this);
}

void TFrmmltj::sb_gbClick() {
    close();
}
