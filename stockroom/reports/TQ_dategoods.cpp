// Date-range document reports ("〓〓〓『…』〓〓〓"): one kind's documents over a period, by goods,
// partner or both, printed through the grid printer.
#include "stockroom/reports/TQ_dategoods.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/db.h"
#include "common/platform/clock.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/reports/report_widgets_ui.h"

using namespace stockroom;
namespace rw = stockroom::reports;

// Builds a window that runs one document report over two dates, shows it in a grid and previews it
// for printing. The report's kind and caption are taken from the shared data_ object, so they must
// be set there before the window is shown. FormShow writes the headings, 统计 reads a DateReport,
// and fill copies it to report_ and the grid. 打印 works from report_, not from the grid. Hiding the
// window empties both. The dates are set to today here and not on each show, so a window that is
// reused keeps the user's last period.
TQ_dategoods::TQ_dategoods(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Q_dategoods");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 560);
    Panel1 = rw::label(this, QString(), "Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: navy"));

    auto* bar = new QToolBar(this);
    bar->addWidget(rw::label(bar, QStringLiteral("统计日期：")));
    bar->addWidget(rw::label(bar, QStringLiteral("从")));
    DateTimePicker1 = rw::date(bar, "DateTimePicker1");
    bar->addWidget(DateTimePicker1);
    bar->addWidget(rw::label(bar, QStringLiteral("到")));
    DateTimePicker2 = rw::date(bar, "DateTimePicker2");
    bar->addWidget(DateTimePicker2);
    SpeedButton1 = rw::button(bar, "SpeedButton1", QStringLiteral("统计"));
    SpeedButton2 = rw::button(bar, "SpeedButton2", QStringLiteral("打印"));
    SpeedButton3 = rw::button(bar, "SpeedButton3", QStringLiteral("退出"));
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);
    SpeedButton2->setEnabled(false);
    const QDate today = platform::clock().today();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);

    qdategoods = new QStandardItemModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(qdategoods);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each column as wide as its widest text: a partner's or a goods' whole name.
    ui::fitColumns(DBGrid1);
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { background: palette(tooltip-base); gridline-color: aqua; }"));

    t_tj = rw::label(this, QString(), "t_tj");
    result_ = new ui::ReportResult(this);

    auto* l = new QVBoxLayout(this);
    l->addWidget(Panel1);
    l->addWidget(bar);
    l->addWidget(DBGrid1, 1);
    l->addWidget(result_->note());
    l->addWidget(t_tj);

    connect(SpeedButton1, &QToolButton::clicked, this, &TQ_dategoods::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TQ_dategoods::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::close);
}

void TQ_dategoods::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore by the window system must not maximise the window again or clear the status line.
    if (!e->spontaneous()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        FormShow();
    }
}

void TQ_dategoods::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // The next report opened here starts empty: nothing of this one is shown
    // or printed under its title.
    if (!e->spontaneous()) {
        // An empty report clears the grid, its headers, the status line and report_ in one call.
        fill(DateReport{});
        result_->clear();
        SpeedButton2->setEnabled(false);
    }
}

void TQ_dategoods::FormShow() {
    t_tj->clear();
    // The menu item's access key is the menu's: the heading shows the caption.
    const QString heading = dateReportHeading(data_.reportcaption);
    Panel1->setText(QStringLiteral("〓〓〓『") + heading + QStringLiteral("』〓〓〓"));
    setWindowTitle(heading);
}

// Keeps grid, status line and report_ in step; change the shown report through here, or the
// printout will differ from the screen.
void TQ_dategoods::fill(const DateReport& r) {
    report_ = r;
    // Removes the headers and columns as well as the rows, since another report may have other
    // titles, so both are set up again below.
    qdategoods->clear();
    qdategoods->setColumnCount(int(r.titles.size()));
    qdategoods->setHorizontalHeaderLabels(r.titles);
    for (const QStringList& row : r.rows) {
        QList<QStandardItem*> items;
        for (const QString& t : row)
            items << new QStandardItem(t);
        // The model takes ownership of the items and deletes them at the next clear.
        qdategoods->appendRow(items);
    }
    t_tj->setText(r.status);
}

void TQ_dategoods::SpeedButton1Click() {
    // Enabled before the read and whatever its outcome; SpeedButton2Click decides by the rows and
    // by mayPrint whether there is anything to print.
    SpeedButton2->setEnabled(true);
    // The last whole report stays when this one cannot be read: a half-filled one would read
    // as complete.
    DateReport r;
    if (result_->run([&] {
            // The read fills a local report, and fill runs only on success, so a failure part way
            // leaves grid and report_ untouched.
            r = runDateReport(data_.ADOConnection1(), data_.curkind, data_.reportkind,
                              DateTimePicker1->date(), DateTimePicker2->date());
        }))
        fill(r);
}

void TQ_dategoods::SpeedButton2Click() {
    // Both refusals return before the button is disabled, so it stays usable after them.
    if (report_.rows.isEmpty()) {
        showmsg(2, QStringLiteral("没有记录，不能打印"));
        return;
    }
    if (!result_->mayPrint())
        return;
    print::Grid g;
    g.titleLines = {dateReportPrintTitle(data_.reportcaption)};
    g.headers = report_.titles;
    g.rows = report_.rows;
    g.margin = 5;
    // Disabled before the preview opens, so a second click cannot start another one; the next 统计
    // enables it again.
    SpeedButton2->setEnabled(false);
    print::previewGrid(g, this);
}
