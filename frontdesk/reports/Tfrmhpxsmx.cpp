// Window "货品销售明细": the sale lines of one goods item, opened from the goods sales query.
#include "frontdesk/reports/Tfrmhpxsmx.h"

#include <QVBoxLayout>

#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// One data set is bound to the grid here for the window's whole life; load() runs each new query
// into it and mayClose() closes it, so neither touches the grid.
Tfrmhpxsmx::Tfrmhpxsmx(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("Frmhpxsmx");
    setWindowTitle(QStringLiteral("货品销售明细"));
    lines_ = new db::DataSet(session_.db(), QStringLiteral("hpxsmx"), this);
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, lines_);
    (new QVBoxLayout(this))->addWidget(DBGrid1);
    resize(900, 400);
}

bool Tfrmhpxsmx::load(QDate d1, QDate d2, const QString& proid, const QString& line) {
    return reports_ui::run(lines_, goodsSalesDetailQuery(d1, d2, proid, line), this);
}

// Never refuses; it is overridden to close the list, so load() must run again before the window is
// next shown with lines.
bool Tfrmhpxsmx::mayClose() {
    lines_->close();
    return true;
}
