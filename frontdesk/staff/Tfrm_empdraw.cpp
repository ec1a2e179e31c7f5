// Window "会员项目提成": registers members' courses with the commission they earn an employee.
#include "frontdesk/staff/Tfrm_empdraw.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/pick_list_ui.h"
#include "frontdesk/staff/Tfrm_xmtcjexg.h"
#include "frontdesk/staff/course_commissions.h"
#include "frontdesk/staff/employee_pick_ui.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

namespace {
// Registers a member's course together with the commission it earns an employee, and maintains the
// courses already stored. Typing a member or service code fills the matching read-only fields from
// a pick list, and the employee comes from the list behind the "..." button. 新增 sends the whole
// panel to courses::addCourse under a number of the "tc" series, then clears the panel and takes
// the next number. The other buttons work on the current row of the session's ADOQ_empdraw, which
// the large grid shows and which other windows may reload.
const QString kTitle = QString::fromUtf8(frontdesk::kTitleInfoSystem);
} // namespace

// Builds the panel, the button bar, the course grid and three hidden pick lists, and wires them
// together. Nothing is read from the database here: the grids are bound to the session's data
// sets, which FormShow and the picks open later.
Tfrm_empdraw::Tfrm_empdraw(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_empdraw");
    setWindowTitle(QStringLiteral("会员项目提成"));
    auto* heading = makeLabel(this, QStringLiteral("会员疗程选取"));

    p_empdraw = new QWidget(this);
    p_empdraw->setObjectName("p_empdraw");
    auto* g = new QGridLayout(p_empdraw);
    int cell = 0;
    // Lays label and editor pairs out four to a row, in the order of the calls. The sixth pair has
    // cell 5, so it goes to row 5 / 4 = 1, label in column 2 and editor in column 3. Adding a
    // field in the middle shifts all the later ones.
    auto place = [&](const QString& label, QWidget* w) {
        g->addWidget(makeLabel(p_empdraw, label), cell / 4, (cell % 4) * 2);
        g->addWidget(w, cell / 4, (cell % 4) * 2 + 1);
        ++cell;
    };
    // Fields made read-only here are filled by code, from a pick or from the number series, so
    // that ids and names stay those of a stored record.
    auto edit = [&](const char* name, const QString& label, bool readOnly = false) {
        QLineEdit* e = makeEdit(p_empdraw, name);
        e->setReadOnly(readOnly);
        place(label, e);
        return e;
    };
    memno = edit("memno", QStringLiteral("会员编号："), true);
    memname = edit("memname", QStringLiteral("会员姓名："), true);
    memcode = edit("memcode", QStringLiteral("会员代号："));
    serverid = edit("serverid", QStringLiteral("服务编号："), true);
    servername = edit("servername", QStringLiteral("服务名称："), true);
    servercode = edit("servercode", QStringLiteral("服务代号："));
    empno = edit("empno", QStringLiteral("员工编号："), true);
    empname = edit("empname", QStringLiteral("员工姓名："), true);
    SpeedButton1 = ui::namedButton(p_empdraw, "SpeedButton1", QStringLiteral("..."));
    // place() has already counted the employee name, so cell is 8 here and (8 - 1) / 4 gives row
    // 1, the row of that name. Column 8 is the first one right of the four pairs, which take
    // columns 0 to 7. The button must be added before the next edit() call moves cell on.
    g->addWidget(SpeedButton1, (cell - 1) / 4, 8);
    drawmoney = edit("drawmoney", QStringLiteral("提成金额："));
    drawdate = makeDate(p_empdraw, "drawdate");
    place(QStringLiteral("日    期："), drawdate);
    ynvolid = makeCombo(p_empdraw, "ynvolid", {QStringLiteral("是"), QStringLiteral("否")});
    place(QStringLiteral("是否有效："), ynvolid);
    lsid = edit("lsid", QStringLiteral("疗程编号："), true);
    servertime = edit("servertime", QStringLiteral("包含次数："));
    exectime = edit("exectime", QStringLiteral("执行次数："));
    exectime->setText(QStringLiteral("0"));
    // The key filter helps while typing. The final word on the numbers is addCourse's, whose
    // BadNumber answer sb_xzClick reports.
    auto* keys = new ui::NumberKeys(this, kTitle);
    keys->watch(drawmoney);
    keys->watch(servertime);

    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    sb_xg = ui::namedButton(this, "sb_xg", QStringLiteral("修改"));
    sb_sc = ui::namedButton(this, "sb_sc", QStringLiteral("删除"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("启用"));
    sb_ty = ui::namedButton(this, "sb_ty", QStringLiteral("停用"));
    sb_cx = ui::namedButton(this, "sb_cx", QStringLiteral("查询"));
    sb_xz = ui::namedButton(this, "sb_xz", QStringLiteral("新增"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {sb_gb, sb_xg, sb_sc, SpeedButton2, sb_ty, sb_cx, sb_xz})
        bar->addWidget(b);
    bar->addStretch();

    db_empdraw = new QTableView(this);
    db_empdraw->setObjectName("db_empdraw");
    // The grid follows the shared data set, so reload(), setValid() and the query dialog change
    // what is shown without touching the view.
    ui::bindGrid(db_empdraw, session_.dm->ADOQ_empdraw,
                 ui::columns({{"lsid", "疗程编号"},
                              {"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"memcode", "会员代号"},
                              {"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"empno", "员工编号"},
                              {"empname", "员工姓名"},
                              {"drawmoney", "提成金额"},
                              {"drawdate", "日    期"},
                              {"servertime", "包含次数"},
                              {"exectime", "执行次数"},
                              {"ynvolid", "是否有效"}}));

    // These pointers are captured by value in the callbacks below, so the data sets must live as
    // long as this window. They belong to the session's data module, not to the window.
    db::DataSet* members = session_.dm->ado_member;
    db::DataSet* services = session_.dm->ADOQ_servername;
    db::DataSet* emps = session_.dm->ADOQ_employee;
    db_member = ui::pickList(this, "db_member");
    ui::bindGrid(db_member, members,
                 ui::columns({{"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"memcode", "会员代号"},
                              {"comdate", "入会日期"},
                              {"birthday", "出生日期"},
                              {"sex", "性    别"},
                              {"memage", "年    龄"},
                              {"peopleid", "身 份 证"},
                              {"contel", "联系电话"},
                              {"address", "地    址"},
                              {"sg", "身    高"},
                              {"weight", "体    重"},
                              {"blood", "血    型"},
                              {"workunit", "工作单位"},
                              {"workkind", "职    业"},
                              {"mail", "邮    编"},
                              {"email", "E-MAIL"},
                              {"ynmarry", "婚    否"},
                              {"rhhzby", "如何光临本院"}}));
    db_servername = ui::pickList(this, "db_servername");
    ui::bindGrid(db_servername, services,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servershow", "服务类别"},
                              {"servermoney", "金    额"}}));
    db_employee = ui::pickList(this, "db_employee");
    ui::bindGrid(
        db_employee, emps,
        ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"jobpower", "职务"}}));
    for (QTableView* t : {db_member, db_servername, db_employee})
        t->hide();
    // The employee list "..." opens drops down under the name it fills.
    ui::dropDownUnder(db_employee, empname);

    // The pick gets three callbacks: the first searches for the typed code and tells whether the
    // data set opened, the second copies the chosen member into the panel, the third empties the
    // code field.
    new cards::PickList(
        memcode, db_member, members,
        [members](const QString& t) {
            // The doubled backslash is one character in the SQL text, so ESCAPE names a single
            // backslash. It must stay the escape character that db::likePrefix uses, or a typed %
            // or _ would act as a wildcard.
            members->setSql(
                QStringLiteral("select * from tbl_member where memcode like :p ESCAPE '\\'"),
                {{"p", db::likePrefix(t)}});
            return members->tryOpen();
        },
        [this, members] {
            memno->setText(members->text("memno"));
            memname->setText(members->text("memname"));
            // Only a prefix may have been typed, so the field is overwritten with the full code of
            // the chosen member.
            memcode->setText(members->text("memcode"));
            servercode->setFocus();
        },
        [this] { memcode->clear(); });
    // Works like the member pick, but offers only services whose ynvolid is 是, so a new course
    // can't be picked for a disabled service.
    new cards::PickList(
        servercode, db_servername, services,
        [services](const QString& t) {
            services->setSql(QStringLiteral("select * from tbl_servername where servercode like "
                                            ":p ESCAPE '\\' and ynvolid = :y"),
                             {{"p", db::likePrefix(t)}, {"y", QStringLiteral("是")}});
            return services->tryOpen();
        },
        [this, services] {
            serverid->setText(services->text("serverid"));
            servername->setText(services->text("servername"));
            servercode->setText(services->text("servercode"));
            // The focus passes over the employee fields, which are read-only and filled through
            // the "..." button.
            drawmoney->setFocus();
        },
        [this] { servercode->clear(); });
    // The employee list has no code field to search by, so it is not a PickList: SpeedButton1Click
    // opens it and a click on a row takes that employee.
    connect(db_employee, &QTableView::clicked, this, [this, emps](const QModelIndex& i) {
        // The clicked row has to become the current one first, because text() reads from the data
        // set's current row.
        emps->setCurrentRow(i.row());
        empno->setText(emps->text("empid"));
        empname->setText(emps->text("empname"));
        db_employee->hide();
        drawmoney->setFocus();
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(p_empdraw);
    v->addLayout(bar);
    v->addWidget(db_empdraw, 1);
    resize(900, 600);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_empdraw::SpeedButton1Click);
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_empdraw::sb_xzClick);
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_empdraw::sb_xgClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_empdraw::sb_scClick);
    connect(sb_ty, &QPushButton::clicked, this, &Tfrm_empdraw::sb_tyClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_empdraw::SpeedButton2Click);
    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_empdraw::sb_cxClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_empdraw::sb_gbClick);
}

void Tfrm_empdraw::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormShow runs once per window object. Later shows keep the date, the inputs and the list as
    // they were left.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_empdraw::FormShow() {
    // The date comes from the session's clock rather than straight from this computer's.
    drawdate->setDate(session_.now().date());
    // A set that is already open keeps its rows and its query. A failed opening is not fatal: the
    // window still comes up, and reload() tries again.
    if (!session_.dm->ADOQ_empdraw->isOpen())
        session_.dm->ADOQ_empdraw->tryOpen();
    memcode->setFocus();
}

// Brings the list up to date after a change. An open set repeats its present query, so a filter
// set by the query dialog survives; a closed one, for example after a failed opening, is opened
// anew.
void Tfrm_empdraw::reload() {
    db::DataSet* ds = session_.dm->ADOQ_empdraw;
    if (ds->isOpen())
        ds->refresh();
    else
        ds->tryOpen();
}

void Tfrm_empdraw::SpeedButton1Click() {
    db::DataSet* emps = session_.dm->ADOQ_employee;
    // This replaces the query of ADOQ_employee, the same data set the employee window lists. Only
    // employees in service (在职) are offered; if the set can't be opened, the list stays hidden.
    emps->setSql(QStringLiteral("select * from tbl_employee where zt = :zt order by empid"),
                 {{"zt", QStringLiteral("在职")}});
    if (emps->tryOpen())
        db_employee->show();
}

void Tfrm_empdraw::sb_xzClick() {
    // A number the window could not take (the database away at its opening or after the last
    // course) is taken now.
    if (!frontdesk::numberAtUse(session_, QStringLiteral("tc"), lsid, this))
        return;
    // Kept apart because lsid is about to show the next number, while the box after the save must
    // name the course just stored.
    const QString number = lsid->text().trimmed();
    // The struct is filled by position and nearly all its members are texts, so the compiler won't
    // notice two swapped fields. Keep the order equal to that of CourseInput.
    const courses::CourseInput in{lsid->text(),           memno->text(),      memname->text(),
                                  memcode->text(),        serverid->text(),   servername->text(),
                                  servercode->text(),     empno->text(),      empname->text(),
                                  drawmoney->text(),      servertime->text(), exectime->text(),
                                  ynvolid->currentText(), drawdate->date()};
    courses::CourseResult r;
    try {
        r = courses::addCourse(session_.db(), in);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        // Nothing has been cleared yet, so the inputs and the number stay for another try.
        return;
    }
    switch (r) {
    case courses::CourseResult::Empty:
        frontdesk::emptyinfo(this);
        return;
    case courses::CourseResult::BadNumber:
        ui::Messages::error(kTitle, QStringLiteral("键入信息非法,请核对！"), this);
        return;
    case courses::CourseResult::Duplicate:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                            QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), this);
        // A fresh number, so the refused one never blocks the next add.
        frontdesk::newserialno(session_, QStringLiteral("tc"), lsid, this);
        return;
    case courses::CourseResult::Added:
        break;
    }
    // Only an added course gets here: each refusal above has returned, leaving what was typed
    // about member, service and money for correction.
    frontdesk::clearinputs(p_empdraw);
    memcode->setFocus();
    // The steps after the course stands are told as such, in one box; its number is never
    // used again.
    ui::AfterSave after(QStringLiteral("流水号 %1 的疗程").arg(number), this);
    frontdesk::nextNumberAfterSave(session_, QStringLiteral("tc"), lsid, after);
    after.run(QStringLiteral("刷新疗程列表"), [this] { session_.dm->ADOQ_empdraw->open(); });
}

void Tfrm_empdraw::sb_xgClick() {
    db::DataSet* ds = session_.dm->ADOQ_empdraw;
    if (!ds->isOpen() || ds->isEmpty()) {
        ui::Messages::error(kTitle, QStringLiteral("信息为空,无需修改!"), this);
        return;
    }
    // The change dialog is given no row, only the session, through which it reaches the data set
    // checked above.
    Tfrm_xmtcjexg d(session_, this);
    ui::execModal(d);
}

void Tfrm_empdraw::sb_scClick() {
    if (!ui::Messages::askYes(kTitle, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    db::DataSet* ds = session_.dm->ADOQ_empdraw;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(kTitle, QStringLiteral("信息为空,无需删除!"), this);
        return;
    }
    try {
        // Deletes by course number directly in the database, past the data set, which is why the
        // list has to be reloaded afterwards.
        courses::deleteCourse(session_.db(), ds->text("lsid"));
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // Also done after an error, so that the list shows what the database really holds.
    reload();
}

// Shared by 启用 and 停用. It needs a current row, checks for it before asking, and asks before
// writing.
void Tfrm_empdraw::setValid(bool valid) {
    db::DataSet* ds = session_.dm->ADOQ_empdraw;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(
            kTitle, valid ? QStringLiteral("信息为空!") : QStringLiteral("信息为空?"), this);
        return;
    }
    if (!ui::Messages::askYes(kTitle,
                              valid ? QStringLiteral("您确实想要启用此疗程吗?")
                                    : QStringLiteral("您确实想要停用此疗程吗?"),
                              this))
        return;
    try {
        // The change goes through the data set to its current row, unlike the delete, so no reload
        // follows. Validity is stored as the text 是 or 否, the same pair the ynvolid combo offers.
        ds->edit({{"ynvolid", valid ? QStringLiteral("是") : QStringLiteral("否")}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_empdraw::sb_tyClick() {
    setValid(false);
}

void Tfrm_empdraw::SpeedButton2Click() {
    setValid(true);
}

void Tfrm_empdraw::sb_cxClick() {
    // The course query dialog belongs to the record lists; it reloads the
    // course data set this window shows.
    QWidget* w = frontdesk::windows().create(QStringLiteral("Tfrm_ygxmtccx"), this);
    // The factory returns a plain widget by name. The cast is null both when nothing was created
    // and when the widget is not a dialog; deleting a null pointer does nothing, so one branch
    // covers both.
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) {
        delete w;
        return;
    }
    ui::execModal(*d);
    // The dialog is a child of this window and would otherwise live until the window goes, one
    // more with every query.
    delete d;
}

void Tfrm_empdraw::sb_gbClick() {
    close();
}
