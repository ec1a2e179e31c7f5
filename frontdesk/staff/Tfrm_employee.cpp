// Window "员工信息设置": employees with their photos and rights.
#include "frontdesk/staff/Tfrm_employee.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/panel_fill.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "frontdesk/staff/employee_rules.h"
#include "frontdesk/staff/key_filters_ui.h"

using frontdesk::kTitleInfoSystem;

namespace {

// Shows the employees in a grid and edits one of them in the panel below, with the photo beside
// it. A double click on a row copies it into the panel and remembers its number in loadedkey; 修改
// then updates the employee with that number, even if the number itself was retyped. The grid and
// most handlers work on the session's ADOQ_employee, which other windows also query, so the list
// is loaded anew on first show and after a change. Every operator may look, refresh and query,
// while each handler that writes asks changeAllowed() first.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The combos are editable, so the items are only suggestions. Filling an empty combo selects its
// first item, so the selection is taken back; otherwise a field nobody touched would be saved with
// a value.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat("yyyy-MM-dd");
    return d;
}

// One text for both the add and the change, which refuse the reserved name at different points.
QString reservedNameText() {
    return QStringLiteral("\"管理员\"为系统保留名称,请重新输入!");
}

} // namespace

// Builds the window and sets the buttons by the operator's right. The rows are loaded later by
// FormShow.
Tfrm_employee::Tfrm_employee(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_employee");
    setWindowTitle(QStringLiteral("员工信息设置"));

    auto* bar = new QHBoxLayout;
    sb_xz = ui::namedButton(this, "sb_xz", QStringLiteral("新增"));
    sb_sc = ui::namedButton(this, "sb_sc", QStringLiteral("删除"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("照片"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("刷新"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("换照"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("修改"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("查询"));
    for (QPushButton* b : {sb_xz, sb_sc, sb_gb, SpeedButton1, SpeedButton2, SpeedButton3,
                           SpeedButton4, SpeedButton5})
        bar->addWidget(b);
    auto* note = new QLabel(QStringLiteral("注：单 击 照 片 位 置 可 放 大 相 片！"), this);
    note->setObjectName("Label_note");
    bar->addWidget(note);
    bar->addStretch();

    p_employee = new QWidget(this);
    p_employee->setObjectName("p_employee");
    auto* g = new QGridLayout(p_employee);
    // The panel helpers that append, load and clear get no list of fields. Each editor's object
    // name equals the column it stands for, as empid or kqqx do, so rename the two only together.
    empid = lineEdit(p_employee, "empid");
    empname = lineEdit(p_employee, "empname");
    sex = combo(p_employee, "sex", {QStringLiteral("男"), QStringLiteral("女")});
    birthday = datePicker(p_employee, "birthday");
    // Lets the birthday stay empty. SpeedButton4Click asks isEmptyDate for this state and stores
    // NULL; jobtime has no such state and starts with today's date.
    frontdesk::makeOptionalDate(birthday);
    race = lineEdit(p_employee, "race");
    xl = lineEdit(p_employee, "xl");
    postname = combo(p_employee, "postname",
                     {QStringLiteral("董事长"), QStringLiteral("总经理"), QStringLiteral("院长"),
                      QStringLiteral("部门经理"), QStringLiteral("员工"), QStringLiteral("学徒")});
    section = combo(p_employee, "section",
                    {QStringLiteral("美容"), QStringLiteral("美发"), QStringLiteral("办公")});
    jobpower = combo(p_employee, "jobpower",
                     {QStringLiteral("院长"), QStringLiteral("经理"), QStringLiteral("会籍顾问"),
                      QStringLiteral("助理"), QStringLiteral("库管"), QStringLiteral("采购员"),
                      QStringLiteral("零活工"), QStringLiteral("其他"), QStringLiteral("美发师"),
                      QStringLiteral("美容师")});
    peopleid = lineEdit(p_employee, "peopleid");
    conway = lineEdit(p_employee, "conway");
    address = lineEdit(p_employee, "address");
    email = lineEdit(p_employee, "email");
    basewages = lineEdit(p_employee, "basewages");
    jobtime = datePicker(p_employee, "jobtime");
    photoplace = lineEdit(p_employee, "photoplace");
    txtmeno = lineEdit(p_employee, "txtmeno");
    zt = combo(p_employee, "zt", {QStringLiteral("在职"), QStringLiteral("离职")});
    kqqx = combo(p_employee, "kqqx", {QStringLiteral("否"), QStringLiteral("是")});

    const QList<QPair<QString, QWidget*>> fields = {
        {QStringLiteral("员工编号："), empid},    {QStringLiteral("员工姓名："), empname},
        {QStringLiteral("性    别："), sex},      {QStringLiteral("出生日期："), birthday},
        {QStringLiteral("民    族："), race},     {QStringLiteral("学    历："), xl},
        {QStringLiteral("职    位："), postname}, {QStringLiteral("所在部门："), section},
        {QStringLiteral("职    权："), jobpower}, {QStringLiteral("身 份 证："), peopleid},
        {QStringLiteral("联系方式："), conway},   {QStringLiteral("地    址："), address},
        {QStringLiteral("员工代码："), email},    {QStringLiteral("基本工资："), basewages},
        {QStringLiteral("任职时间："), jobtime},  {QStringLiteral("照片位置："), photoplace},
        {QStringLiteral("备    注："), txtmeno},  {QStringLiteral("状    态："), zt},
        {QStringLiteral("考勤权限："), kqqx},
    };
    // Three pairs to a row in list order: field 4, the race, goes to row 4 / 3 = 1, with its label
    // in column 2 and its editor in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        auto* l = new QLabel(fields[i].first, p_employee);
        g->addWidget(l, i / 3, (i % 3) * 2);
        g->addWidget(fields[i].second, i / 3, (i % 3) * 2 + 1);
    }
    Image2 = new QLabel(p_employee);
    Image2->setObjectName("Image2");
    Image2->setFixedSize(120, 150);
    // The picture is stretched to the fixed frame, whatever its proportions.
    Image2->setScaledContents(true);
    Image2->setFrameShape(QFrame::Box);
    // Hidden is more than a look: Image2DblClick and photoplaceClick do nothing while the picture
    // is hidden.
    Image2->hide();
    // A QLabel has no click signals, so its double clicks are caught in eventFilter.
    Image2->installEventFilter(this);
    // Column 6 is the first one right of the three pairs; the picture spans five rows beside them.
    g->addWidget(Image2, 0, 6, 5, 1);
    // A QLineEdit reports no mouse clicks either, so the release over the photo path is caught the
    // same way.
    photoplace->installEventFilter(this);

    db_employee = new QTableView(this);
    db_employee->setObjectName("db_employee");
    ui::bindGrid(
        db_employee, session_.dm->ADOQ_employee,
        {{"empid", QStringLiteral("员工编号")},    {"empname", QStringLiteral("员工姓名")},
         {"sex", QStringLiteral("性别")},          {"email", QStringLiteral("员工代码")},
         {"birthday", QStringLiteral("出生日期")}, {"race", QStringLiteral("民族")},
         {"xl", QStringLiteral("学历")},           {"postname", QStringLiteral("职 位")},
         {"jobpower", QStringLiteral("职权")},     {"conway", QStringLiteral("联系方式")},
         {"section", QStringLiteral("部 门")},     {"peopleid", QStringLiteral("身 份 证")},
         {"jobtime", QStringLiteral("任职时间")},  {"photoplace", QStringLiteral("照片位置")},
         {"kqqx", QStringLiteral("考勤权限")},     {"basewages", QStringLiteral("基本工资")},
         {"zt", QStringLiteral("状态")},           {"address", QStringLiteral("地    址")},
         {"txtmeno", QStringLiteral("备 注")},     {"grade", QStringLiteral("级    别")}});
    // Index 19 is the grade, last of the twenty columns bound above. A column inserted before it
    // moves this index.
    db_employee->setColumnHidden(19, true);

    lb_readonly = new QLabel(
        QStringLiteral("只读：员工信息的新增、删除、修改（含考勤权限、照片）只有管理员可以进行。"),
        this);
    lb_readonly->setObjectName("lb_readonly");
    lb_readonly->setStyleSheet(QStringLiteral("color: #b22222;"));

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(lb_readonly);
    v->addWidget(db_employee, 1);
    v->addWidget(p_employee);

    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_employee::sb_xzClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_employee::sb_scClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_employee::sb_gbClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_employee::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_employee::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_employee::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_employee::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_employee::SpeedButton5Click);
    connect(db_employee, &QTableView::doubleClicked, this, &Tfrm_employee::db_employeeDblClick);

    staff::EnterAsTab::install(this);
    // This acts on keys only. requiredFilled() checks the whole text again before a wage is
    // written.
    ui::NumberKeys::install(basewages, kTitleInfoSystem);

    // Every operator may open the window from the main window's button and
    // see the staff; the changes stay the administrator's, as the settings
    // menu that opens the same window is. The handlers ask changeAllowed()
    // themselves, so no road past a button that is off writes anything.
    const bool writable = staff::mayChangeStaff(session_.op.name);
    lb_readonly->setVisible(!writable);
    // Only the buttons that write are switched off; 照片, 刷新, 查询 and 关闭 stay on for everyone.
    for (QPushButton* b : {sb_xz, sb_sc, SpeedButton3, SpeedButton4})
        b->setEnabled(writable);
}

// Asks for the right at the moment of the action, by the name of the operator then in the session,
// and tells the user when it is missing. Call it first in every handler that writes or prepares a
// write.
bool Tfrm_employee::changeAllowed() {
    if (staff::mayChangeStaff(session_.op.name))
        return true;
    ui::Messages::info(frontdesk::kTitleMgmt, QStringLiteral("对不起，你没有此权限！"), this);
    return false;
}

void Tfrm_employee::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        // Only the first show sets up the panel and loads the list; a later one keeps what is
        // there.
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_employee::FormShow() {
    jobtime->setDate(platform::clock().today());
    empid->setFocus();
    SpeedButton2Click();
}

bool Tfrm_employee::eventFilter(QObject* o, QEvent* e) {
    // The double click ends here and does not reach the label.
    if (o == Image2 && e->type() == QEvent::MouseButtonDblClick) {
        Image2DblClick();
        return true;
    }
    // The release is handed on afterwards, so the field still behaves as a normal editor.
    if (o == photoplace && e->type() == QEvent::MouseButtonRelease)
        photoplaceClick();
    return QDialog::eventFilter(o, e);
}

// Checks shared by add and change. Number, name and wage must hold more than blanks, and the wage
// must parse as an amount. The user is told what is wrong, so callers simply return on false.
bool Tfrm_employee::requiredFilled() {
    if (empid->text().trimmed().isEmpty() || empname->text().trimmed().isEmpty() ||
        basewages->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return false;
    }
    if (!typedAmount(basewages->text())) {
        // A pasted wage that is not a number would be stored as text.
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("键入信息非法,请核对！"), this);
        basewages->setFocus();
        return false;
    }
    return true;
}

void Tfrm_employee::sb_xzClick() {
    if (!changeAllowed())
        return;
    if (!requiredFilled())
        return;
    // A new employee may never take the administrator's name, since rights are decided by name.
    // The change has a finer check, nameAllowed.
    if (staff::isAdminName(empname->text())) {
        ui::Messages::error(kTitleInfoSystem, reservedNameText(), this);
        empname->setFocus();
        return;
    }
    // The row is appended through the data set, so it has to be open. This gives a set that failed
    // to open at the first show another chance.
    if (!session_.dm->ADOQ_employee->isOpen() && !session_.dm->ADOQ_employee->tryOpen())
        return;
    frontdesk::appendfromcontrols(session_.dm->ADOQ_employee, p_employee, db_employee, this);
    frontdesk::clearinputs(p_employee);
    empid->setFocus();
    Image2->hide();
}

void Tfrm_employee::sb_scClick() {
    if (!changeAllowed())
        return;
    // After a query the list may hold the administrator: removing him would
    // leave both programs without anyone holding every right.
    if (!session_.dm->ADOQ_employee->isEmpty() &&
        staff::isAdminName(session_.dm->ADOQ_employee->text("empname"))) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("管理员不能删除!"), this);
        return;
    }
    // The deletion itself happens inside confirmdelete. When it answers false, the picture stays.
    if (!frontdesk::confirmdelete(session_.dm->ADOQ_employee, this))
        return;
    Image2->hide();
}

void Tfrm_employee::sb_gbClick() {
    close();
}

// Also enables the two actions on the photo, choosing another file and enlarging it, which both
// need the picture visible.
void Tfrm_employee::SpeedButton1Click() {
    Image2->show();
}

void Tfrm_employee::SpeedButton2Click() {
    try {
        // Loads the window's own list again, which also replaces the rows left in the shared data
        // set by a query or by another window's employee pick.
        staff::loadEmployeeList(session_.dm->ADOQ_employee);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Stores the photo path from the panel in the current row of the grid, not in the employee named
// by loadedkey. Nothing else of the panel is written. An empty path or an empty list ends it
// without a message.
void Tfrm_employee::SpeedButton3Click() {
    if (!changeAllowed())
        return;
    const QString path = photoplace->text().trimmed();
    if (path.isEmpty() || session_.dm->ADOQ_employee->isEmpty())
        return;
    try {
        session_.dm->ADOQ_employee->edit({{"photoplace", path}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // Reached only once the path is stored; after an error it stays in the field for another try.
    photoplace->clear();
}

void Tfrm_employee::SpeedButton4Click() {
    if (!changeAllowed())
        return;
    if (!requiredFilled())
        return;
    // Without an earlier double click the typed number names the employee to change. With one,
    // loadedkey still holds the number as stored: if 007 was loaded and 010 typed, the row of 007
    // is updated and gets the number 010.
    if (loadedkey.isEmpty())
        loadedkey = empid->text().trimmed();
    db::Db& con = session_.dm->ADOCon();
    try {
        // Where the add refuses the reserved name outright, this check also takes the employee
        // behind loadedkey into account. It uses the database connection, so it can fail like the
        // update itself.
        if (!staff::nameAllowed(con, loadedkey, empname->text())) {
            ui::Messages::error(kTitleInfoSystem, reservedNameText(), this);
            empname->setFocus();
            return;
        }
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // Collected before anything is reloaded or cleared: the locate below still needs the new
    // number after the list was refreshed. Dates are written as yyyy-MM-dd text, and an empty
    // birthday becomes a null value. The fallback for the wage never comes into play, because
    // requiredFilled() has already accepted the text.
    const QVariantMap values = {
        {"empid", empid->text().trimmed()},
        {"birthday", frontdesk::isEmptyDate(birthday)
                         ? QVariant()
                         : QVariant(birthday->date().toString("yyyy-MM-dd"))},
        {"jobtime", jobtime->date().toString("yyyy-MM-dd")},
        {"email", email->text().trimmed()},
        {"empname", empname->text().trimmed()},
        {"sex", sex->currentText().trimmed()},
        {"xl", xl->text().trimmed()},
        {"kqqx", kqqx->currentText().trimmed()},
        {"postname", postname->currentText()},
        {"jobpower", jobpower->currentText()},
        {"peopleid", peopleid->text()},
        {"section", section->currentText()},
        {"conway", conway->text()},
        {"address", address->text()},
        {"race", race->text()},
        {"zt", zt->currentText()},
        {"txtmeno", txtmeno->text()},
        {"basewages", typedAmount(basewages->text()).value_or(Money()).toVariant()},
        {"photoplace", photoplace->text()},
    };
    try {
        if (staff::updateEmployee(con, loadedkey, values) == 0) {
            // The employee was deleted or renumbered elsewhere: nothing changed.
            ui::Messages::error(kTitleInfoSystem, db::rowGoneText(), this);
            SpeedButton2Click();
            return;
        }
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Duplicate) {
            // Not written: the panel keeps what was typed.
            ui::showDbError(e, this);
            return;
        }
        ui::Messages::info(QStringLiteral("系统提示"), QStringLiteral("顾客编号不能重复"), this);
    }
    SpeedButton2Click();
    // The list shows the changed employee as the current row.
    session_.dm->ADOQ_employee->locate("empid", values.value("empid"));
    frontdesk::clearinputs(p_employee);
    // The double click that loaded the employee switched adding off; the panel is empty again, so
    // it is switched back on. Only an operator who passed changeAllowed() gets here.
    sb_xz->setEnabled(true);
}

void Tfrm_employee::SpeedButton5Click() {
    // The dialog receives only the session, so the mode has to stand in the handover before the
    // dialog is constructed.
    session_.handover.querymode = 1;
    Tfrm_hykffcx dlg(session_, this);
    ui::execModal(dlg);
}

// On failure the old picture is removed, so one employee's photo is never left beside another's
// data. Reporting the failure is left to the caller.
bool Tfrm_employee::loadPhoto(const QString& path) {
    QPixmap pm;
    if (!pm.load(path)) {
        Image2->clear();
        return false;
    }
    Image2->setPixmap(pm);
    return true;
}

// Loads the current row into the panel for a change. The photo comes first, and a file that can't
// be read is reported without stopping the rest from loading.
void Tfrm_employee::db_employeeDblClick() {
    sb_xz->setEnabled(false);
    db::DataSet* ds = session_.dm->ADOQ_employee;
    if (ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("信息为空,无需查看!"), this);
        return;
    }
    const QString path = ds->text("photoplace");
    if (!path.isEmpty()) {
        Image2->show();
        if (!loadPhoto(path))
            ui::Messages::error(kTitleInfoSystem, QStringLiteral("此照片存放位置错误!"), this);
    } else {
        Image2->hide();
    }
    frontdesk::recordtocontrols(ds, p_employee, nullptr);
    // Runs after recordtocontrols so that it overwrites the wage put there, now with two decimals:
    // 1500 reads 1500.00. A null wage is left as the helper set it.
    if (!ds->value("basewages").isNull())
        basewages->setText(Money::fromVariant(ds->value("basewages")).toString(2));
    // Keeps the stored number apart from the editable field, so that the update finds the row even
    // when the number is changed.
    loadedkey = ds->text("empid");
}

// Chooses another photo file. It asks for the right although it writes nothing yet, since the path
// is meant for saving.
void Tfrm_employee::Image2DblClick() {
    if (!changeAllowed())
        return;
    if (Image2->isHidden())
        return;
    const QString path = ui::getOpenFileName(this, QString());
    // An empty path means the file dialog was cancelled; picture and path stay.
    if (path.isEmpty())
        return;
    if (!loadPhoto(path)) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此照片存放位置错误!"), this);
        return;
    }
    // Only a path whose picture could be loaded gets into the field. It reaches the database
    // later, through 换照, 修改 or 新增.
    photoplace->setText(path);
}

// Opens the photo enlarged. This only looks at the file, so it asks for no right, and the viewer
// is shown only if the picture could be loaded.
void Tfrm_employee::photoplaceClick() {
    if (Image2->isHidden())
        return;
    Tfrm_zp zp(session_, this);
    if (!zp.loadPicture(photoplace->text().trimmed())) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此照片存放位置错误!"), this);
        return;
    }
    ui::execModal(zp);
}
