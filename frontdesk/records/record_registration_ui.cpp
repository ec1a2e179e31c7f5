// The frame of the hair-care, slimming and photon registrations: the course
// panel with its member and service pick lists, and the save of a record.
#include "frontdesk/records/record_registration_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/records_ui.h"

namespace records {

RecordRegistration::RecordRegistration(frontdesk::Session& s, const QString& kind, LookupOn on,
                                       QWidget* parent)
    : QDialog(parent), session_(s), kind_(kind), on_(on) {
    // Both lookup sets are the dialog's own, so searching a member or service moves no cursor in
    // the list's record set. As children of the dialog they are destroyed with it.
    members_ = new db::DataSet(s.dm->ADOCon(), "members", this);
    services_ = new db::DataSet(s.dm->ADOCon(), "services", this);
    enter_ = new frontdesk::EnterChain(this);
    lay_ = new QVBoxLayout(this);
    p_course = new QWidget(this);
    p_course->setObjectName("p_course");
    course_ = new Form(p_course, 3);
    begindate = course_->date("begindate", QStringLiteral("初诊日期："));
    cardid = course_->edit("cardid", QStringLiteral("档案编号："));
    memcode = course_->edit("memcode", QStringLiteral("会员代号："));
    memno = course_->edit("memno", QStringLiteral("会员编号："), true);
    memname = course_->edit("memname", QStringLiteral("会员姓名："), on == LookupOn::Codes);
    serverid = course_->edit("serverid", QStringLiteral("服务编号："), true);
    servername = course_->edit("servername", QStringLiteral("服务名称："), on == LookupOn::Codes);
    servercode = course_->edit("servercode", QStringLiteral("服务代号："));
    servertime = course_->edit("servertime", QStringLiteral("包含次数："));
    exectime = course_->edit("exectime", QStringLiteral("执行次数:"));
    Cob_zs = course_->combo("Cob_zs", QStringLiteral("是否赠送："),
                            {QStringLiteral("是"), QStringLiteral("否")});
    lay_->addWidget(p_course);
    grid_member = ui::pickList(this, "grid_member");
    // memberTake() reads memno, memcode and memname from the same set, so its query must deliver
    // those three whatever the grid shows.
    ui::bindGrid(grid_member, members_,
                 ui::columns({{"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"memcode", "会员代号"},
                              {"comdate", "入会日期"},
                              {"birthday", "出生日期"},
                              {"sex", "性 别"},
                              {"memage", "年 龄"},
                              {"peopleid", "身 份 证"},
                              {"contel", "联系电话"},
                              {"address", "地    址"},
                              {"sg", "身    高"},
                              {"weight", "体    重"},
                              {"email", "E-MAIL"},
                              {"mail", "邮    编"},
                              {"workkind", "职    业"},
                              {"workunit", "工作单位"},
                              {"ynmarry", "婚    否"},
                              {"rhhzby", "如何光临本院"}}));
    grid_server = servicePickList(this, services_);
    // The lookups differ only in the field they hang on. In Names mode the operator types into the
    // name field, yet the search is still the one by code. The fields have to exist before the
    // pick lists are made, as each takes a pointer to its own.
    QLineEdit* memberField = on == LookupOn::Names ? memname : memcode;
    QLineEdit* serverField = on == LookupOn::Names ? servername : servercode;
    memberPick_ =
        new PickList(memberField, grid_member, members_, &membersByCode, [this] { memberTake(); });
    serverPick_ = new PickList(serverField, grid_server, services_, &servicesByCode,
                               [this] { serverTake(); });
    // The hidden code fields stay in use: the picks fill them, and course() reads the codes from
    // them.
    if (on == LookupOn::Names) {
        memcode->hide();
        servercode->hide();
    }
    // The numbers (and, by codes, the names) come from the picks; the lookup
    // fields say that they take the codes.
    memberField->setPlaceholderText(memberLookupHint());
    serverField->setPlaceholderText(serviceLookupHint());
}

// To be called once a registration has added its own widgets to lay_, or those would end up below
// the bar. Only close is connected here; bt_new and bt_clear get their actions elsewhere.
void RecordRegistration::addCommands() {
    const auto bar = commandBar(this, lay_,
                                {{"bt_new", QStringLiteral("新 增")},
                                 {"bt_clear", QStringLiteral("清 空")},
                                 {"bt_close", QStringLiteral("关 闭")}});
    bt_new = bar[0];
    bt_clear = bar[1];
    bt_close = bar[2];
    connect(bt_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs at each showing, not just the first, so a date, count or choice entered earlier goes back
// to its start value when the window is shown again. The other fields keep their text. ynwarn is
// null unless a registration creates it.
void RecordRegistration::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    begindate->setDate(session_.now().date());
    exectime->setText(QStringLiteral("0"));
    Cob_zs->setCurrentText(QStringLiteral("否"));
    if (ynwarn)
        ynwarn->setCurrentText(QStringLiteral("是"));
}

void RecordRegistration::memberTake() {
    // No member under the typed prefix: the fields come out empty.
    const bool any = !members_->atEnd();
    // The three fields are written together, from one row or all empty. This also wipes an earlier
    // pick, so the number of one member can't remain beside the name of another.
    memno->setText(any ? members_->text("memno") : QString());
    memcode->setText(any ? members_->text("memcode") : QString());
    memname->setText(any ? members_->text("memname") : QString());
    // The focus then moves past the fields just filled: by names to the record number, by codes
    // straight to the service lookup.
    grid_member->hide();
    (on_ == LookupOn::Names ? cardid : servercode)->setFocus();
}

// Works as memberTake() does for the service: one row fills all three fields, no row empties them.
// servertime gets the focus as long as afterService_ is null.
void RecordRegistration::serverTake() {
    const bool any = !services_->atEnd();
    serverid->setText(any ? services_->text("serverid") : QString());
    servercode->setText(any ? services_->text("servercode") : QString());
    servername->setText(any ? services_->text("servername") : QString());
    grid_server->hide();
    (afterService_ ? afterService_ : servertime)->setFocus();
}

// Collects the panel as it stands, without trimming or checking; refusals come from
// registerRecord() in save().
Registration RecordRegistration::course() const {
    Registration r;
    r.lsid = cardid->text();
    r.drawdate = begindate->date();
    r.prokind = kind_;
    // A photon record is filed under the skin value here while prokind keeps its own kind. For
    // kPhoton the pair is kPhoton and kSkin; for kSlim both are kSlim.
    r.mrormf = kind_ == kPhoton ? kSkin : kind_;
    r.memno = memno->text();
    r.memname = memname->text();
    r.memcode = memcode->text();
    r.serverid = serverid->text();
    r.servername = servername->text();
    r.servercode = servercode->text();
    r.servertime = servertime->text();
    r.exectime = exectime->text();
    r.zs = Cob_zs->currentText();
    r.warn = ynwarn ? ynwarn->currentText() : QString();
    return r;
}

bool RecordRegistration::save(const Registration& r, const QString& numberUsedText,
                              bool numberUsedAsInfo) {
    RegisterVerdict v;
    // Cleared before the attempt, so a database error can't leave the flag standing from an
    // earlier save.
    numberWasUsed_ = false;
    try {
        v = registerRecord(session_.dm->ADOCon(), r);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return false;
    }
    // Set before any message is shown, so that after a false return the caller can tell a taken
    // number from the other refusals.
    numberWasUsed_ = v == RegisterVerdict::NumberUsed;
    if (v == RegisterVerdict::NumberUsed && numberUsedAsInfo) {
        ui::Messages::info(QString::fromUtf8(frontdesk::kTitleMgmtInfo), numberUsedText, this);
        return false;
    }
    // Reached by a taken number only when the caller did not ask for the milder notice; the other
    // verdicts bring their own text from registerMessage().
    if (v != RegisterVerdict::Saved) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                            v == RegisterVerdict::NumberUsed ? numberUsedText : registerMessage(v),
                            this);
        return false;
    }
    // The record stands: a list that cannot be read now is told as following it.
    ui::AfterSave after(QStringLiteral("档案 %1 ").arg(r.lsid.trimmed()), this);
    // A failed reload doesn't change the result, since the record is already written; returning
    // false would suggest that it has to be saved again.
    after.run(QStringLiteral("刷新档案列表"), [this] {
        // Loads the whole kind, so a query that narrowed the list before is dropped and can't hide
        // the new record. Without a set from setRecordSet() the session's shared ADOQ_jfda is
        // reloaded instead.
        const Query q = kindQuery(kind_);
        (recordSet_ ? recordSet_ : session_.dm->ADOQ_jfda)->reopen(q.sql, q.params);
    });
    return true;
}

} // namespace records
