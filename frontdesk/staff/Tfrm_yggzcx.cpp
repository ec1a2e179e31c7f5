// Window "员工月工资查询": lists the saved wage sheets and prints them on A4 landscape.
#include "frontdesk/staff/Tfrm_yggzcx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/base/numbers.h"
#include "common/db/dataset.h"
#include "common/print/grid_print.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/grid.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/staff/key_filters_ui.h"
#include "frontdesk/staff/staff_widgets.h"
#include "frontdesk/staff/wage_calc.h"

using namespace staff;

namespace {

// The printed columns, left to right; the fines are no money columns.
struct PrintColumn {
    // Heading text, decoded as UTF-8 in report().
    const char* title;
    // Field name in the result of ADOQ_save; cellText also compares it to recognise the fines.
    const char* column;
    // True sends the value through Money with two decimals; false leaves the format to the column
    // name.
    bool money;
};
// report() loops over this table for the headings and again for the cells of each row, so one
// entry adds both and the order here is the order on paper. Each column named here must be
// delivered by the wage query.
const PrintColumn kPrinted[] = {
    {"月份", "monthgz", false},
    {"姓名", "empname", false},
    {"底薪", "empmoney", true},
    {"疗程提成", "serverdraw", true},
    {"货品提成", "goodsdraw", true},
    {"服务", "jl", true},
    {"手工", "kf", true},
    {"售卡提成", "prodraw", true},
    {"充卡提成", "selldraw", true},
    {"员工奖励", "workdraw", true},
    {"员工扣罚", "guestdraw", true},
    {"合计", "summoney", true},
    {"迟到罚款", "cd", false},
    {"早退罚款", "zt", false},
    {"旷工罚款", "kg", false},
    {"请假罚款", "qj", false},
};

// Turns one field into its printed text. A null prints as a blank, not as zero; after that the
// money flag decides first, and the column name only matters for values that are not money.
QString cellText(const QVariant& v, bool money, const char* column) {
    if (v.isNull())
        return {};
    if (money) {
        bool ok = false;
        // A value that Money cannot take is printed as its plain text, so unexpected content stays
        // visible on paper instead of turning into an amount. A readable 1234.5 prints with two
        // decimals, as 1234.50.
        const Money m = Money::fromVariant(v, &ok);
        return ok ? m.toString(2) : v.toString();
    }
    const QString c = QString::fromLatin1(column);
    if (c == QStringLiteral("cd") || c == QStringLiteral("zt") || c == QStringLiteral("kg") ||
        c == QStringLiteral("qj"))
        return text::floatToStr(v.toDouble());
    return v.toString().trimmed();
}

} // namespace

Tfrm_yggzcx::Tfrm_yggzcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_yggzcx");
    setWindowTitle(QStringLiteral("员工月工资查询"));
    monthgz = makeCombo(this, "monthgz", {});
    empno = makeEdit(this, "empno");
    empname = makeEdit(this, "empname");
    sb_cx = ui::namedButton(this, "sb_cx", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("刷新"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("打印"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // The grid shows whatever ADOQ_save holds. The dataset belongs to the session's data module,
    // not to this window, and the query slots and report() work on the same one.
    ui::bindGrid(DBGrid1, session_.dm->ADOQ_save,
                 ui::columns({{"monthgz", "月    份"},
                              {"begindate", "起始日期"},
                              {"enddate", "结束日期"},
                              {"empno", "员工编号"},
                              {"empname", "员工姓名"},
                              {"empmoney", "底    薪"},
                              {"serverdraw", "疗程提成"},
                              {"goodsdraw", "货品提成"},
                              {"jl", "服务提成"},
                              {"kf", "手工提成"},
                              {"prodraw", "售卡提成"},
                              {"selldraw", "充卡提成"},
                              {"workdraw", "员工奖励"},
                              {"guestdraw", "员工扣罚"},
                              {"cd", "迟到"},
                              {"zt", "早退"},
                              {"kg", "旷工"},
                              {"qj", "请假"},
                              {"summoney", "合    计"}}));

    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, QStringLiteral("月    份：")), 0, 0);
    g->addWidget(monthgz, 0, 1);
    g->addWidget(makeLabel(this, QStringLiteral("员工编号：")), 0, 2);
    g->addWidget(empno, 0, 3);
    g->addWidget(makeLabel(this, QStringLiteral("员工姓名：")), 0, 4);
    g->addWidget(empname, 0, 5);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {sb_cx, SpeedButton2, SpeedButton1, sb_gb})
        bar->addWidget(b);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    resize(1000, 520);

    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_yggzcx::sb_cxClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_yggzcx::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_yggzcx::SpeedButton1Click);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_yggzcx::sb_gbClick);
    EnterAsTab::install(this);
    // Runs last because it needs the month box created above. It only fills that box and runs no
    // query; the rows are fetched by 查询 or 刷新.
    FormCreate();
}

void Tfrm_yggzcx::FormCreate() {
    // The current month is preselected: the sheet a user looks for first.
    const QDate today = session_.now().date();
    monthgz->addItems(wages::monthsOfYear(today.year()));
    // Both helpers must write a month the same way for findText to match; without a match it
    // returns -1 and no entry is selected.
    monthgz->setCurrentIndex(monthgz->findText(wages::wageMonth(today)));
}

void Tfrm_yggzcx::sb_cxClick() {
    db::Params p;
    const wages::WageQuery q{monthgz->currentText(), empno->text(), empname->text()};
    session_.dm->ADOQ_save->setSql(wages::wageQuerySql(q, &p), p);
    // The month is remembered only once the query has opened. report() prints this copy rather
    // than the box, so picking another month without querying again does not put a wrong month
    // above the listed rows.
    if (session_.dm->ADOQ_save->tryOpen())
        monthShown_ = q.monthgz.trimmed();
}

void Tfrm_yggzcx::SpeedButton2Click() {
    db::Params p;
    // An empty WageQuery carries no month, number or name, whatever the editors hold; their texts
    // stay in place for the next 查询.
    session_.dm->ADOQ_save->setSql(wages::wageQuerySql({}, &p), p);
    // With no month filter in effect, the printed month line ends after its label.
    if (session_.dm->ADOQ_save->tryOpen())
        monthShown_.clear();
}

print::Grid Tfrm_yggzcx::report() const {
    print::Grid g;
    g.landscape = true;
    // monthShown_ is the filter of the last query that opened, so the title agrees with the rows
    // below it.
    g.titleLines = {QStringLiteral("员 工 工 资 查 询"),
                    QStringLiteral("统计月份：") + monthShown_};
    for (const PrintColumn& c : kPrinted)
        g.headers << QString::fromUtf8(c.title);
    db::DataSet* ds = session_.dm->ADOQ_save;
    // The printout takes every row of the query, read into the grid or not
    // (a failed read is shown and leaves the list closed).
    while (ds->canFetchMore() && ds->tryFetchMore()) {
    }
    // If the dataset is closed, because nothing was queried or a read failed, the report still has
    // its titles and headings but no rows.
    if (ds->isOpen())
        for (int r = 0; r < ds->rowCount(); ++r) {
            QStringList row;
            // Same table and same order as the headings, so each cell lands under its own title; a
            // null field adds a blank text and the cells after it do not shift.
            for (const PrintColumn& c : kPrinted)
                row << cellText(ds->value(r, QString::fromLatin1(c.column)), c.money, c.column);
            g.rows << row;
        }
    return g;
}

void Tfrm_yggzcx::SpeedButton1Click() {
    // The report is built anew on each click, from the rows the dataset holds at that moment.
    print::previewGrid(report(), this);
}

void Tfrm_yggzcx::sb_gbClick() {
    close();
}
