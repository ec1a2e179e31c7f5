// The window both return composites share: return headers, and beside the chosen one its lines, its
// source's and its re-issue's.
#include "stockroom/reports/return_composite_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/reports/report_widgets_ui.h"

namespace rw = stockroom::reports;

namespace stockroom {

namespace {
// Shows return headers in one grid and, for the current header, the return's lines, its source's
// lines and the re-issue's lines in three more. Each grid is bound to its own data set, so loading
// a set is what changes the screen. Both query buttons reload the headers and pass the outcome to
// afterHeaders, which picks a row and calls showDetails; a click on a header calls showDetails
// directly. The Composite given to the constructor selects the queries and the source column, so
// one class serves both kinds of return.
QTableView* grid(QWidget* parent, const char* name, db::DataSet* ds) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    ui::bindGrid(g, ds);
    return g;
}
} // namespace

// The data sets and widgets are children of the dialog and go with it. No query is run for the
// lists here; they stay empty until one of the two query buttons is pressed.
ReturnComposite::ReturnComposite(TDataFrm& data, const Composite& c, const QString& nameLabel,
                                 QWidget* parent)
    : QDialog(parent), data_(data), c_(c) {
    resize(900, 600);
    db::Db& db = data_.ADOConnection1();
    thz = new db::DataSet(db, QStringLiteral("thz"), this);
    // Returns grow with the years: the headers read in batches, by their number.
    thz->setBatches(200, QStringLiteral("1"));
    thmx = new db::DataSet(db, QStringLiteral("thmx"), this);
    yd = new db::DataSet(db, QStringLiteral("yd"), this);
    xd = new db::DataSet(db, QStringLiteral("xd"), this);

    auto* bar = new QHBoxLayout;
    LabeledEdit1 = rw::upperEdit(this, "LabeledEdit1");
    ComboBox1 = rw::combo(this, "ComboBox1");
    DateTimePicker1 = rw::date(this, "DateTimePicker1");
    DateTimePicker2 = rw::date(this, "DateTimePicker2");
    const QDate today = platform::clock().today();
    // The range starts as the current month so far: on 17 March it runs from 1 March to 17 March,
    // and on the first of a month both dates are equal.
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    SpeedButton1 = rw::button(this, "SpeedButton1", QStringLiteral("查询"), QStringLiteral("查询"));
    SpeedButton3 = rw::button(this, "SpeedButton3", QStringLiteral("浏览"), QStringLiteral("浏览"));
    SpeedButton2 = rw::button(this, "SpeedButton2", QStringLiteral("退出"), QStringLiteral("退出"));
    bar->addWidget(rw::label(this, QStringLiteral("退货单号")));
    bar->addWidget(LabeledEdit1);
    bar->addWidget(rw::label(this, nameLabel));
    bar->addWidget(ComboBox1);
    bar->addWidget(rw::label(this, QStringLiteral("退货日期")));
    bar->addWidget(DateTimePicker1);
    bar->addWidget(DateTimePicker2);
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton2})
        bar->addWidget(b);

    DBGrid1 = grid(this, "DBGrid1", thz);
    DBGrid1->setToolTip(QStringLiteral("退货单信息"));
    DBGrid2 = grid(this, "DBGrid2", thmx);
    DBGrid3 = grid(this, "DBGrid3", yd);
    DBGrid4 = grid(this, "DBGrid4", xd);
    // Follows the header list alone, which is why its note sits right under that grid; the three
    // detail reads report their errors through the dialog instead.
    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(DBGrid1, 2);
    l->addWidget(reportResult_->note());
    l->addWidget(DBGrid2, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(DBGrid3);
    lower->addWidget(DBGrid4);
    l->addLayout(lower, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &ReturnComposite::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &ReturnComposite::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::close);
    // The clicked index is ignored: showDetails reads the current row of thz, which must already
    // have followed the click through the grid's binding.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex&) { showDetails(); });
}

void ReturnComposite::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // A spontaneous hide comes from the window system, as when the window is minimised, and must
    // keep the lists. Only a hide by the program, such as closing the dialog, drops the rows.
    if (!e->spontaneous()) {
        for (db::DataSet* ds : {thz, thmx, yd, xd})
            ds->close();
        reportResult_->clear();
    }
}

void ReturnComposite::SpeedButton3Click() {
    // With null conditions the number, name and dates on the bar are left unread and unchanged.
    afterHeaders(rw::reopenOrKeep(thz, compositeHeaders(c_, nullptr), *reportResult_));
}

void ReturnComposite::SpeedButton1Click() {
    const CompositeConditions cond{LabeledEdit1->text(), ComboBox1->currentText(),
                                   DateTimePicker1->date(), DateTimePicker2->date()};
    afterHeaders(rw::reopenOrKeep(thz, compositeHeaders(c_, &cond), *reportResult_));
}

void ReturnComposite::afterHeaders(bool ok) {
    // After a failure the details are left alone, since the headers they belong to may still be on
    // show.
    if (!ok)
        return;
    if (thz->isEmpty()) {
        // No return found: no lines of an earlier one stay beside the empty list.
        for (db::DataSet* ds : {thmx, yd, xd})
            ds->close();
        return;
    }
    // showDetails needs a current row, so the first is taken when the reload left none; a row that
    // is already current is kept.
    if (thz->currentRow() < 0)
        thz->first();
    showDetails();
}

// The return number selects the first detail list, the source number the other two. The reads stop
// at the first failure, and each tip is set only after its rows are in, so a tip names the
// document its grid shows. If the second read fails, DBGrid2 has the new return while DBGrid3 and
// DBGrid4 keep their earlier tips.
void ReturnComposite::showDetails() {
    if (thz->isEmpty() || thz->currentRow() < 0)
        return;
    const QString number = thz->text(QStringLiteral("退货单号"));
    // The source number stands in a different column for each kind of return, so the header query
    // must deliver the one chosen here.
    const QString source =
        thz->text(c_.returnKind == 2 ? QStringLiteral("采购单号") : QStringLiteral("批发单号"));
    if (!rw::reopenOrKeep(thmx, compositeReturnLines(c_, number), this))
        return;
    DBGrid2->setToolTip(c_.sourceName + "[" + source + "]的退货单据明细");
    if (!rw::reopenOrKeep(yd, compositeSourceLines(c_, source), this))
        return;
    DBGrid3->setToolTip(c_.sourceName + "[" + source + "]的原单据明细数据");
    if (!rw::reopenOrKeep(xd, compositeReissueLines(c_, source), this))
        return;
    DBGrid4->setToolTip(c_.sourceName + "[" + source + "]的新单据明细数据");
}

} // namespace stockroom
