// Window "美体顾客后期跟踪服务": lists and adds the follow-ups of one slimming record.
#include "frontdesk/records/Tfrm_follow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_followcx.h"
#include "frontdesk/records/Tfrm_followxg.h"
#include "frontdesk/records/followups.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Shows the follow-ups of one record and adds new ones, with the record number fixed at creation.
// The grid, the query dialog, the change dialog and the delete all share follow_, so whatever one
// of them loads or changes is what the others work on next. An add goes through addFollow instead
// and then reopens follow_ filtered by the record number. Its outcome is told in three ways: a
// database error, a number that was not obtained, or success followed by the list refresh.
Tfrm_follow::Tfrm_follow(frontdesk::Session& session, const QString& record, QWidget* parent)
    : QDialog(parent), session_(session), record_(record.trimmed()) {
    setObjectName("frm_follow");
    setWindowTitle(QStringLiteral("美体顾客后期跟踪服务"));
    follow_ = ownSet(session, QStringLiteral("ADOQ_follow"), this);
    // Its query reaches every follow-up of the years: a batch at a time.
    follow_->setBatches(200);
    // Separate from follow_, so moving through the staff list leaves the current follow-up where
    // it is.
    employees_ = new db::DataSet(session.dm->ADOCon(), "employees", this);
    auto* lay = new QVBoxLayout(this);
    p_entry = new QWidget(this);
    p_entry->setObjectName("p_entry");
    Form f(p_entry, 3);
    cardid = f.edit("cardid", QStringLiteral("档案编号："), true);
    followdate = f.date("followdate", QStringLiteral("跟踪日期："));
    beginweight = f.edit("beginweight", QStringLiteral("原始体重："));
    followweight = f.edit("followweight", QStringLiteral("复查体重："));
    strongplan = f.edit("strongplan", QStringLiteral("巩固方案："));
    food = f.edit("food", QStringLiteral("饮食情况："));
    endweight = f.edit("endweight", QStringLiteral("减后体重："));
    fat = f.edit("fat", QStringLiteral("分脂记录："));
    empno = f.edit("empno", QStringLiteral("美容师编号："), true);
    sb_emp = ui::namedButton(p_entry, "sb_emp", QStringLiteral("…"));
    f.place(QString(), sb_emp);
    empname = f.edit("empname", QStringLiteral("美容师姓名："), true);
    // Never shown: it holds the number of the last follow-up added in this window and stays empty
    // until an add succeeds.
    lsid = new QLineEdit(p_entry);
    lsid->setObjectName("lsid");
    lsid->hide();
    lay->addWidget(p_entry);
    // The callback copies name and number from the current row of employees_, so both fields
    // describe the same person.
    grid_employee = staffPicker(this, sb_emp, employees_, {QStringLiteral("美容师")}, [this] {
        empname->setText(employees_->text("empname"));
        empno->setText(employees_->text("empid"));
    });
    DBGrid1 = recordGrid(this, "DBGrid1", follow_);
    lay->addWidget(DBGrid1);
    const FollowCommands bar = followCommands(
        this, lay, [this] { bt_newClick(); }, [this] { bt_cxClick(); }, [this] { bt_scClick(); },
        [this] { bt_xgClick(); });
    bt_new = bar.bt_new;
    bt_cx = bar.bt_cx;
    bt_sc = bar.bt_sc;
    bt_xg = bar.bt_xg;
    bt_gb = bar.bt_gb;
    cardid->setText(record_);
    followdate->setDate(session.now().date());
    // Runs last, when the grid already stands on follow_; the record number is the one filter
    // given.
    load(follow_, followQuery({}, {}, {{"cardid", record_}}), this);
}

void Tfrm_follow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    beginweight->setFocus();
}

// Adds one follow-up from the entry fields. Each early return leaves the fields as typed, so the
// user can correct them and press again.
void Tfrm_follow::bt_newClick() {
    if (cardid->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    FollowEntry e;
    e.cardid = cardid->text();
    e.followdate = followdate->date();
    e.beginweight = beginweight->text();
    e.endweight = endweight->text();
    e.followweight = followweight->text();
    e.strongplan = strongplan->text();
    e.food = food->text();
    e.fat = fat->text();
    e.empno = empno->text();
    e.empname = empname->text();
    FollowAdded added;
    try {
        // Shop code and session time go in beside the entry, apart from the follow-up date the
        // user picked.
        added = addFollow(session_.dm->ADOCon(), session_.shop.shopcode, session_.now(), e);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                        QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), this);
        return;
    }
    // No exception does not yet mean success: without a number the add has failed, and doubled
    // picks between the message for a duplicate number and the one for a missing number.
    if (!added.numbered) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            added.doubled ? QStringLiteral("此编号重复,请核对!")
                                          : QStringLiteral("此编号不存在,请立即维护!"),
                            this);
        return;
    }
    // The entries stay for the next visit.
    lsid->setText(added.lsid);
    // The visit stands: a list that cannot be read now is told as following it.
    ui::AfterSave after(QStringLiteral("流水号 %1 的回访记录").arg(added.lsid), this);
    // From here on a failure concerns the list alone, so it is kept out of the add's own error
    // handling. The query is rebuilt from record_, which brings the list back to this record even
    // if the query dialog had loaded other rows. The new row is looked up only when the reopen
    // succeeded, as otherwise the set may not hold it.
    if (after.run(QStringLiteral("刷新回访列表"), [&] {
            const auto q = followQuery({}, {}, {{"cardid", record_}});
            follow_->reopen(q.sql, q.params);
        }))
        follow_->locate("lsid", added.lsid);
    beginweight->setFocus();
}

void Tfrm_follow::bt_cxClick() {
    // Receives follow_ itself, so the result replaces the rows in this window's grid.
    Tfrm_followcx d(session_, follow_, this);
    ui::execModal(d);
}

void Tfrm_follow::bt_scClick() {
    frontdesk::confirmdelete(follow_, this);
}

void Tfrm_follow::bt_xgClick() {
    // The change dialog works on the current row, so it is not opened without one.
    if (follow_->isEmpty() || follow_->atEnd())
        return;
    Tfrm_followxg d(session_, follow_, this);
    ui::execModal(d);
}
