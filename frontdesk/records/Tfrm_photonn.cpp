// Window "光子治疗顾客登记档案": registers a photon therapy record (course, beautician and four
// findings).
#include "frontdesk/records/Tfrm_photonn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Registers a photon course on top of the shared RecordRegistration, adding the project kind, the
// beautician with commission, and four findings. The constructor wires the lookups, where a chosen
// row fills number and name together, and the Enter order between fields. bt_newClick checks the
// fields, adds its own values to the shared course values and saves; after a success it clears the
// window for the next record.
Tfrm_photonn::Tfrm_photonn(frontdesk::Session& session, QWidget* parent)
    : RecordRegistration(session, kPhoton, LookupOn::Codes, parent) {
    setObjectName("frm_photonn");
    setWindowTitle(QStringLiteral("光子治疗顾客登记档案"));
    // Made before the grid is bound and the pick list is set up, as both work on this set.
    employees_ = new db::DataSet(session.dm->ADOCon(), "employees", this);
    prokind = course_->combo("prokind", QStringLiteral("项目类别："), {kPhoton});
    empname = course_->edit("empname", QStringLiteral("美容师姓名："));
    empno = course_->edit("empno", QStringLiteral("美容师编号："), true);
    empname->setPlaceholderText(employeeLookupHint());
    drawmoney = course_->edit("drawmoney", QStringLiteral("美容师提成："));
    grid_employee = ui::pickList(this, "grid_employee");
    ui::bindGrid(grid_employee, employees_,
                 ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"email", "代号"}}));
    p_findings = new QWidget(this);
    p_findings->setObjectName("p_findings");
    Form f(p_findings, 2);
    comdiag = f.edit("comdiag", QStringLiteral("诊断："));
    reason = f.edit("reason", QStringLiteral("初诊检查情况："));
    showitem = f.edit("showitem", QStringLiteral("备注："));
    withway = f.edit("withway", QStringLiteral("治疗方法："));
    lay_->addWidget(p_findings);
    addCommands();

    // Enter with the list hidden empties the code; with an empty field it does nothing.
    memberPick_->onHiddenEnter([this] { memcode->clear(); });
    serverPick_->onHiddenEnter([this] { servercode->clear(); });
    // Enter on a service moves to the beautician's commission; a double-click
    // takes the row and moves to the next field of its own.
    afterService_ = drawmoney;
    connect(grid_member, &QTableView::doubleClicked, this, [this] { cardid->setFocus(); });
    connect(grid_server, &QTableView::doubleClicked, this, [this] { servertime->setFocus(); });
    // Typing in the name field looks employees up by code. With the set at its end both fields are
    // emptied, so a code that finds nobody does not stay behind as a name, and bt_newClick then
    // refuses the blank fields.
    auto* empPick = new PickList(empname, grid_employee, employees_, &employeesByCode, [this] {
        const bool any = !employees_->atEnd();
        empno->setText(any ? employees_->text("empid") : QString());
        empname->setText(any ? employees_->text("empname") : QString());
        grid_employee->hide();
    });
    Q_UNUSED(empPick);
    // A click takes the row as well and sends the focus on to the service code itself.
    connect(grid_employee, &QTableView::clicked, this, [this] {
        empno->setText(employees_->text("empid"));
        empname->setText(employees_->text("empname"));
        grid_employee->hide();
        servercode->setFocus();
    });
    // Enter moves on as Tab does, in the window's order.
    enter_->chain({cardid, memcode});
    enter_->chain(
        {servertime, exectime, Cob_zs, prokind, drawmoney, comdiag, reason, showitem, withway});
    connect(bt_new, &QPushButton::clicked, this, &Tfrm_photonn::bt_newClick);
    connect(bt_clear, &QPushButton::clicked, this, &Tfrm_photonn::bt_clearClick);
}

void Tfrm_photonn::bt_newClick() {
    // Blanks count as empty. The four findings are not tested, so a record may be registered
    // without them.
    for (QLineEdit* e : {cardid, memcode, memname, memno, empno, empname, serverid, servername,
                         servercode, drawmoney, servertime, exectime})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    if (prokind->currentText().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    // course() supplies the values shared by the registration windows; the beautician's three and
    // the findings, keyed by column name, are added to them.
    Registration r = course();
    r.empno = empno->text();
    r.empname = empname->text();
    r.drawmoney = drawmoney->text();
    r.file = {{"comdiag", comdiag->text()},
              {"reason", reason->text()},
              {"showitem", showitem->text()},
              {"withway", withway->text()}};
    // Without a success the clearing and the focus change below are skipped.
    if (!save(r, QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), false))
        return;
    bt_clearClick();
    // The next entry starts at the findings, not at the course fields.
    comdiag->setFocus();
}

void Tfrm_photonn::bt_clearClick() {
    frontdesk::clearinputs(p_course);
    frontdesk::clearinputs(p_findings);
    // Picks the only entry again, since bt_newClick refuses a blank project kind.
    prokind->setCurrentIndex(0);
    // Set after the clearing, which would otherwise wipe it; a blank count would be refused at the
    // next save, and a new course starts with none carried out.
    exectime->setText(QStringLiteral("0"));
}
