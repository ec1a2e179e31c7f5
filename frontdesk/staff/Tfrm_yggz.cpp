// Window "员工工资": computes, corrects and saves a month's wage sheet.
#include "frontdesk/staff/Tfrm_yggz.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/grid_edits.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/staff/employee_pick_ui.h"
#include "frontdesk/staff/wage_calc.h"

using namespace wages;

namespace {
// Computes a wage sheet for a date range, lets the user correct it in a grid and saves it under a
// month. sb_tjClick fills the grid through showSheet and remembers the range in runFrom_ and
// runTo_; cellEdited re-derives the totals after an edit; SpeedButton1Click reads the grid back
// with sheet() and hands it to saveWages. Between these steps the cell texts are the only copy of
// the sheet. filling_ marks writes made by the code, so that they are not taken for edits. A run
// must come before a save, which tests for the headings that showSheet puts in row 0.
const QString kWagesTitle = QString::fromUtf8(frontdesk::kTitleInfoSystem);
} // namespace

Tfrm_yggz::Tfrm_yggz(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_yggz");
    setWindowTitle(QStringLiteral("员工工资"));
    dtp_y = staff::makeDate(this, "dtp_y");
    dtp_z = staff::makeDate(this, "dtp_z");
    sb_tj = ui::namedButton(this, "sb_tj", QStringLiteral("统计"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("保存"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    pb_jd = new QProgressBar(this);
    pb_jd->setObjectName("pb_jd");
    pb_jd->setRange(0, 100);
    pb_jd->setValue(0);

    // A string grid: row 0 holds the headings, the last row the totals.
    sg_yggz = new QTableWidget(1, WageCols, this);
    sg_yggz->setObjectName("sg_yggz");
    sg_yggz->horizontalHeader()->hide();
    sg_yggz->verticalHeader()->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("开始日期："), this));
    bar->addWidget(dtp_y);
    bar->addWidget(new QLabel(QStringLiteral("结束日期："), this));
    bar->addWidget(dtp_z);
    bar->addWidget(sb_tj);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(pb_jd);
    v->addWidget(sg_yggz, 1);
    resize(1000, 560);

    connect(dtp_z, &QDateEdit::dateChanged, this, &Tfrm_yggz::dtp_zChange);
    connect(sb_tj, &QPushButton::clicked, this, &Tfrm_yggz::sb_tjClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_yggz::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_yggz::SpeedButton2Click);
    // cellChanged fires for setItem and setText calls as well as for typing, which is why
    // cellEdited has to check filling_.
    connect(sg_yggz, &QTableWidget::cellChanged, this, &Tfrm_yggz::cellEdited);
}

void Tfrm_yggz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again; the flag keeps a later one from
    // resetting the dates the user picked.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_yggz::FormShow() {
    // The current month, the range a wage sheet is made for.
    const QDate today = session_.now().date();
    dtp_y->setDate(QDate(today.year(), today.month(), 1));
    // daysInMonth gives the last day of the month, so a day in February 2024 yields the range 1 to
    // 29 February.
    dtp_z->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    // setDate emits dateChanged only when the value differs, so dtp_zChange may not run here and
    // the button is enabled directly.
    sb_tj->setEnabled(true);
}

void Tfrm_yggz::dtp_zChange() {
    sb_tj->setEnabled(true);
}

void Tfrm_yggz::sb_tjClick() {
    const QDate from = dtp_y->date(), to = dtp_z->date();
    if (!rangeInOrder(from, to)) {
        // Refused before anything is computed: the grid keeps its sheet and
        // its range, so no save files a sheet of this range.
        ui::Messages::error(kWagesTitle, QStringLiteral("开始日期不能晚于结束日期,请核对！"), this);
        dtp_y->setFocus();
        return;
    }
    pb_jd->setValue(0);
    QList<QStringList> rows;
    try {
        rows = computeWages(session_.db(), from, to,
                            [this](int percent) { pb_jd->setValue(percent); });
    } catch (const db::DbError& e) {
        // A failed run returns before the grid, runFrom_ and runTo_ are touched: the earlier sheet
        // can still be saved under its own range, and sb_tj stays enabled for another try.
        ui::showDbError(e, this);
        return;
    }
    // The figures belong to this range: the save files them under it.
    runFrom_ = from;
    runTo_ = to;
    showSheet(rows);
    pb_jd->setValue(100);
    // A further run needs a new end date.
    sb_tj->setEnabled(false);
}

void Tfrm_yggz::showSheet(const QList<QStringList>& rows) {
    // Without the flag the first setItem below would call cellEdited, which would recompute totals
    // from a half-filled grid.
    filling_ = true;
    sg_yggz->clearContents();
    // One row more than the data, for the headings: three employees and the totals make 4 rows of
    // data and 5 grid rows, with the totals in grid row 4.
    sg_yggz->setRowCount(int(rows.size()) + 1);
    const QStringList& heads = wageHeadings();
    for (int c = 0; c < WageCols; ++c) {
        auto* h = new QTableWidgetItem(heads[c]);
        h->setFlags(h->flags() & ~Qt::ItemIsEditable);
        sg_yggz->setItem(0, c, h);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < WageCols; ++c) {
            // value(c) gives an empty text when a row is shorter than WageCols, so the cell stays
            // blank instead of reading out of range.
            auto* it = new QTableWidgetItem(rows[r].value(c));
            // The number, the name, the total and the totals row are
            // computed: only the figures of an employee are typed over.
            const bool totals = r == rows.size() - 1;
            if (totals || c < ColBase || c == ColTotal)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            sg_yggz->setItem(r + 1, c, it);
        }
    filling_ = false;
}

QList<QStringList> Tfrm_yggz::sheet() const {
    QList<QStringList> rows;
    // Starting at 1 skips the headings, so index r in the list is grid row r + 1. Before the first
    // run the grid has row 0 only and the list is empty.
    for (int r = 1; r < sg_yggz->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < WageCols; ++c) {
            // A cell that was never given an item returns null; it becomes an empty text so that
            // the columns after it keep their positions.
            const QTableWidgetItem* it = sg_yggz->item(r, c);
            row << (it ? it->text() : QString());
        }
        rows << row;
    }
    return rows;
}

void Tfrm_yggz::cellEdited(int row, int col) {
    // The setText calls below emit cellChanged again; filling_ stops that recursion.
    if (filling_ || row == 0 || col == ColTotal)
        return;
    QList<QStringList> rows = sheet();
    if (rows.isEmpty())
        return;
    recomputeTotals(rows);
    filling_ = true;
    for (int r = 0; r < rows.size(); ++r) {
        const bool totals = r == rows.size() - 1;
        // An employee's row is written back from ColTotal on, which leaves the typed figures
        // alone; the totals row is written from ColBase on, which leaves its leading cells alone.
        // With two employees, index 2 is the totals row and lands in grid row 3.
        for (int c = totals ? ColBase : ColTotal; c < WageCols; ++c)
            if (QTableWidgetItem* it = sg_yggz->item(r + 1, c))
                it->setText(rows[r][c]);
    }
    filling_ = false;
}

void Tfrm_yggz::SpeedButton1Click() {
    if (!ui::Messages::askYes(kWagesTitle,
                              QStringLiteral("请仔细确认此月工资是否已经保存完毕,您确实要保存吗?"),
                              this))
        return;
    // The constructor creates row 0 without items, so a null heading means that no run has filled
    // the grid yet.
    const QTableWidgetItem* head = sg_yggz->item(0, 0);
    if (!head || head->text().isEmpty()) {
        ui::Messages::error(kWagesTitle, QStringLiteral("请您先进行统计再保存!"), this);
        return;
    }
    QList<QStringList> rows = sheet();
    rows.removeLast(); // the totals row is never saved
    // When the totals row was the only one, nothing is left to save.
    if (rows.isEmpty()) {
        ui::Messages::info(kWagesTitle, QStringLiteral("没有在职员工的工资,未保存任何记录!"), this);
        return;
    }
    // The cells are checked before any database access, so the question about overwriting comes up
    // only for a sheet that passed.
    if (const auto bad = firstBadCell(rows)) {
        const QStringList& row = rows[bad->first];
        ui::Messages::error(kWagesTitle, badCellText(row[ColEmpno], bad->second, row[bad->second]),
                            this);
        // The sheet's first row holds the headings.
        ui::backToCell(sg_yggz, bad->first + 1, bad->second);
        return;
    }
    // The month comes from the end of the computed range, not from dtp_z, which the user may have
    // changed since the run.
    const QString month = wageMonth(runTo_);
    bool overwrite = false;
    try {
        overwrite = monthSaved(session_.db(), month);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    if (overwrite && !ui::Messages::askYes(
                         kWagesTitle, QStringLiteral("此月工资已保存完毕,是否需要覆盖?"), this))
        return;
    try {
        saveWages(session_.db(), runFrom_, runTo_, rows, overwrite);
    } catch (const db::DbError& e) {
        // Another workstation can save the month between monthSaved and saveWages. The grid keeps
        // its sheet, so a second save finds the month present and asks whether to overwrite it.
        if (e.kind() == db::DbError::Kind::Duplicate)
            ui::Messages::error(kWagesTitle,
                                QStringLiteral("此月工资已由其他工作站保存,未保存任何记录!"), this);
        else
            ui::showDbError(e, this);
        return;
    }
    ui::Messages::info(QStringLiteral("Velatra美容美发综合管理系统"), QStringLiteral("保存完毕"),
                       this);
}

void Tfrm_yggz::SpeedButton2Click() {
    close();
}
