// The frame of the follow-up query and change dialogs of the hair-care and
// slimming follow-ups: they work on the follow-up window's own entry set.
#include "frontdesk/records/follow_dialogs_ui.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/widgets.h"
#include "frontdesk/records/records_ui.h"

namespace records {
// Builds two dialogs that work directly on an entry set handed in by the follow-up window: one
// reloads it from a date range and typed filters, the other writes a date and staff into its
// current row. The set is kept as a pointer, so it must outlive the dialog. The slimming flag,
// fixed at construction, picks the query and column names for the two kinds of follow-up. Neither
// confirm handler closes its dialog; the close buttons go through reject().
FollowQueryForm::FollowQueryForm(frontdesk::Session&, db::DataSet* entries, bool slimming,
                                 QWidget* parent)
    : QDialog(parent), entries_(entries), slimming_(slimming) {
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    Form f(panel, 2);
    dtp_rq = f.date("dtp_rq", QStringLiteral("跟踪日期："));
    dtp_z = f.date("dtp_z", QStringLiteral("至"));
    dtp_rq->setDate(QDate(1950, 1, 1));
    dtp_z->setDate(QDate(3000, 1, 1));
    edt_dabh = f.edit("edt_dabh", QStringLiteral("档案编号："));
    const QString staff = slimming ? QStringLiteral("美容师") : QStringLiteral("美发师");
    edt_ygbh = f.edit("edt_ygbh", staff + QStringLiteral("编号："));
    edt_ygxm = f.edit("edt_ygxm", staff + QStringLiteral("姓名："));
    lay->addWidget(panel);
    const auto bar =
        commandBar(this, lay,
                   {{"sb_qd", slimming ? QStringLiteral("确 定") : QStringLiteral("确定")},
                    {"sb_gb", slimming ? QStringLiteral("关 闭") : QStringLiteral("关闭")}});
    sb_qd = bar[0];
    sb_gb = bar[1];
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
    connect(sb_qd, &QPushButton::clicked, this, &FollowQueryForm::sb_qdClick);
}

void FollowQueryForm::sb_qdClick() {
    // The record number sits in cardid for slimming and in lsid for hair-care, so the column must
    // change together with the query chosen below. The texts are passed as typed, without
    // trimming.
    const QList<Filter> f = {{slimming_ ? "cardid" : "lsid", edt_dabh->text()},
                             {"empno", edt_ygbh->text()},
                             {"empname", edt_ygxm->text()}};
    load(entries_,
         slimming_ ? followQuery(dtp_rq->date(), dtp_z->date(), f)
                   : mfzQuery(dtp_rq->date(), dtp_z->date(), f),
         this);
}

FollowChangeForm::FollowChangeForm(frontdesk::Session& s, db::DataSet* entries, bool slimming,
                                   QWidget* parent)
    : QDialog(parent), entries_(entries),
      dateColumn_(slimming ? QStringLiteral("followdate") : QStringLiteral("comdate")) {
    // Opened on the entries' own database, and parented to the dialog.
    employees_ = new db::DataSet(entries->database(), "employees", this);
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    Form f(panel, 2);
    dtp_rq = f.date("dtp_rq", QStringLiteral("日    期："));
    empno = f.edit("empno", QStringLiteral("美容师编号："), !slimming);
    empname = f.edit("empname", QStringLiteral("美容师姓名："), !slimming);
    sb_emp = ui::namedButton(panel, "sb_emp", QStringLiteral("…"));
    f.place(QString(), sb_emp);
    lay->addWidget(panel);
    grid_employee =
        staffPicker(this, sb_emp, employees_,
                    slimming ? QStringList{QStringLiteral("美容师")}
                             : QStringList{QStringLiteral("美发师"), QStringLiteral("助理")},
                    [this] {
                        // A pick only fills the two fields; nothing reaches the entry until
                        // sb_qdClick. The employee's empid becomes the entry's empno.
                        empno->setText(employees_->text("empid"));
                        empname->setText(employees_->text("empname"));
                    });
    const auto bar = commandBar(
        this, lay, {{"sb_qd", QStringLiteral("确 定")}, {"sb_gb", QStringLiteral("关 闭")}});
    sb_qd = bar[0];
    sb_gb = bar[1];
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
    connect(sb_qd, &QPushButton::clicked, this, &FollowChangeForm::sb_qdClick);
    // The current entry's values, so a confirm without a pick keeps them.
    const QDate d = QDate::fromString(entries->text(dateColumn_).left(10), "yyyy-MM-dd");
    dtp_rq->setDate(d.isValid() ? d : s.now().date());
    empno->setText(entries->text("empno"));
    empname->setText(entries->text("empname"));
}

void FollowChangeForm::sb_qdClick() {
    // Without a current row there is nothing to write to, so the click does nothing.
    if (entries_->isEmpty() || entries_->atEnd())
        return;
    try {
        // The three values go in one edit, with the date in the form the constructor parses back.
        // dateColumn_ holds followdate or comdate, so one handler serves both kinds.
        entries_->edit({{dateColumn_, dtp_rq->date().toString("yyyy-MM-dd")},
                        {"empno", empno->text().trimmed()},
                        {"empname", empname->text().trimmed()}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

} // namespace records
