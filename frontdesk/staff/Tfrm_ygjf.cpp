// Window "员工奖励扣罚": enters, lists, queries and deletes the rewards and penalties of employees.
#include "frontdesk/staff/Tfrm_ygjf.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/pick_list_ui.h"
#include "frontdesk/staff/commission_rules.h"
#include "frontdesk/staff/employee_pick_ui.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Enters rewards and penalties of employees and lists, queries and deletes them. The grid is bound
// to the session's adoq_empin, so refresh and query only give that dataset new SQL and reopen it,
// and delete works on it too. FormShow sets the dates, lists all rows and proposes the next
// number. SpeedButton1Click passes the fields to addReward, and either explains a refusal or
// clears the entry, reloads the list and fetches a new number, in that order. The employee, kind
// and amount fields serve both as input for a new entry and as filters for a query.
Tfrm_ygjf::Tfrm_ygjf(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_ygjf");
    setWindowTitle(QStringLiteral("员工奖励扣罚"));
    id = makeEdit(this, "id");
    // The number is not typed: fillNextId supplies it, and addReward gets it back as text.
    id->setReadOnly(true);
    empno = makeEdit(this, "empno");
    empname = makeEdit(this, "empname");
    prokind = makeCombo(this, "prokind", {QStringLiteral("奖励"), QStringLiteral("扣罚")});
    proname = makeEdit(this, "proname");
    promoney = makeEdit(this, "promoney");
    dtp_rq = makeDate(this, "dtp_rq");
    dtp_jlrq = makeDate(this, "dtp_jlrq");
    dtp_z = makeDate(this, "dtp_z");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("新增"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("刷新"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("查询"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("删除"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("关闭"));

    suiDBGrid1 = new QTableView(this);
    suiDBGrid1->setObjectName("suiDBGrid1");
    ui::bindGrid(suiDBGrid1, session_.dm->adoq_empin,
                 ui::columns({{"id", "编号"},
                              {"empno", "员工编号"},
                              {"empname", "员工姓名"},
                              {"prokind", "类别"},
                              {"proname", "项目"},
                              {"promoney", "金额"},
                              {"empdate", "日期"}}));
    db::DataSet* emps = session_.dm->ADOQ_employee;
    // On a pick, both name and number are copied from the employee dataset, so they belong
    // together and do not run into the NameMismatch refusal of addReward. The dataset calls the
    // number empid, while this form calls it empno.
    pick_ = staff::employeePick(this, empno, emps, &db_employee, [this, emps] {
        empname->setText(emps->text("empname"));
        empno->setText(emps->text("empid"));
        prokind->setFocus();
    });

    auto* g = new QGridLayout;
    // Each field takes two grid columns, label and widget: c = 1 puts the label in column 2 and
    // the widget in column 3.
    auto row = [&](int r, int c, const QString& label, QWidget* w) {
        g->addWidget(makeLabel(this, label), r, c * 2);
        g->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, QStringLiteral("编         号："), id);
    row(0, 1, QStringLiteral("员工编号："), empno);
    row(0, 2, QStringLiteral("员工姓名："), empname);
    row(1, 0, QStringLiteral("类         别："), prokind);
    row(1, 1, QStringLiteral("项       目："), proname);
    row(1, 2, QStringLiteral("金         额："), promoney);
    row(2, 0, QStringLiteral("奖罚日期："), dtp_rq);
    row(2, 1, QStringLiteral("查询奖励日期："), dtp_jlrq);
    row(2, 2, QStringLiteral("至          ："), dtp_z);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        bar->addWidget(b);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bar);
    v->addWidget(suiDBGrid1, 1);
    resize(760, 520);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_ygjf::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_ygjf::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_ygjf::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_ygjf::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_ygjf::SpeedButton5Click);
    // The amount is the last field of an entry, so Enter there adds the entry as the 新增 button
    // does.
    connect(promoney, &QLineEdit::returnPressed, this, &Tfrm_ygjf::SpeedButton1Click);
    auto* enter = new frontdesk::EnterChain(this);
    enter->link(id, empno);
    enter->link(prokind, proname);
    enter->link(proname, promoney);
}

void Tfrm_ygjf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show sets up the form; a later one keeps the dates, the list and a half-typed
    // entry.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Shows the next number without reserving it: another workstation may use it before this entry is
// added, which addReward reports as Taken. If the read fails, the field keeps what it had, which
// after an added entry is nothing.
void Tfrm_ygjf::fillNextId() {
    try {
        id->setText(QString::number(commissions::nextRewardId(session_.db())));
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_ygjf::FormShow() {
    const QDate today = session_.now().date();
    // dtp_rq dates the new entry, while dtp_jlrq and dtp_z bound the query. All three start at
    // today, but the list loaded below is not limited to them.
    dtp_rq->setDate(today);
    dtp_jlrq->setDate(today);
    dtp_z->setDate(today);
    SpeedButton2Click();
    fillNextId();
    empno->setFocus();
}

void Tfrm_ygjf::SpeedButton1Click() {
    // The values are matched to the members of RewardInput by position, so a change in their order
    // there must be repeated here. Kind and amount go in as text; the amount is judged by
    // addReward, which answers BadAmount.
    const commissions::RewardInput in{
        id->text(),      empno->text(),    empname->text(), prokind->currentText(),
        proname->text(), promoney->text(), dtp_rq->date()};
    commissions::RewardResult r;
    try {
        r = commissions::addReward(session_.db(), in);
    } catch (const db::DbError&) {
        // A value the table will not take (too wide, ...): a refused save.
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("信息重复,请重新输入!"), this);
        return;
    }
    // Each refusal returns with the fields still filled, so the user corrects one value instead of
    // typing the entry again. Only Added leaves the switch and reaches the clearing below.
    switch (r) {
    case commissions::RewardResult::Empty:
        frontdesk::emptyinfo(this);
        return;
    case commissions::RewardResult::BadAmount:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("金额必须是大于0的数字,请核对！"), this);
        return;
    case commissions::RewardResult::Taken:
        ui::Messages::info(QStringLiteral("Velatra美容美发综合管理信息系统"),
                           QStringLiteral("系统编号重复,请核对！"), this);
        fillNextId(); // a fresh number, so the next add is not blocked
        return;
    case commissions::RewardResult::NoEmployee:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("此员工编号不存在,请核对！"), this);
        // The focus goes to the field the message is about: the number here and for an employee
        // who has left, the name when the two do not match.
        empno->setFocus();
        return;
    case commissions::RewardResult::NameMismatch:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("员工姓名与员工编号不符,请核对！"), this);
        empname->setFocus();
        return;
    case commissions::RewardResult::Left:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("此员工已离职,不能录入奖励扣罚,请核对！"), this);
        empno->setFocus();
        return;
    case commissions::RewardResult::Added:
        break;
    }
    // The kind and the date are left as they are, so several entries of one kind and day can
    // follow each other.
    for (QLineEdit* e : {id, empno, empname, proname, promoney})
        e->clear();
    pick_->hide();
    // Reloads without a filter, so the new row is listed even if the last query would have
    // excluded it.
    SpeedButton2Click();
    // Must come after the loop above, which clears id as well; the other way round the next entry
    // would start without a number.
    fillNextId();
    empno->setFocus();
}

void Tfrm_ygjf::SpeedButton2Click() {
    // Has no condition, so it also undoes the filter of an earlier query.
    session_.dm->adoq_empin->setSql(QStringLiteral("select * from tbl_empin order by id"));
    session_.dm->adoq_empin->tryOpen();
}

void Tfrm_ygjf::SpeedButton3Click() {
    db::Params p;
    // rewardQuerySql fills p while it builds the text, so the SQL is made in a statement of its
    // own before setSql takes both.
    const QString sql =
        commissions::rewardQuerySql({dtp_jlrq->date(), dtp_z->date(), empno->text(),
                                     empname->text(), prokind->currentText(), promoney->text()},
                                    &p);
    session_.dm->adoq_empin->setSql(sql, p);
    session_.dm->adoq_empin->tryOpen();
}

void Tfrm_ygjf::SpeedButton4Click() {
    // The dataset is handed over, not the number in the id field, which holds the proposal for the
    // next entry and not a listed row.
    frontdesk::confirmdelete(session_.dm->adoq_empin, this);
}

void Tfrm_ygjf::SpeedButton5Click() {
    close();
}
