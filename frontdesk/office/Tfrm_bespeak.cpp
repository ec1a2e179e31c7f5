// Window "会员预约": books, changes and closes members' appointments, with the alarm switch and the
// ticket.
#include "frontdesk/office/Tfrm_bespeak.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/print/printer_ui.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/Tfrm_hyyycx.h"
#include "frontdesk/office/appointment_ticket.h"
#include "frontdesk/office/appointments.h"
#include "frontdesk/office/office_widgets.h"

using namespace frontdesk::office;

namespace {
// Makes the pick list of one search field. It starts hidden, and its visibility is also state:
// take() and the arrow keys in eventFilter() work on a list that is showing.
QTableView* pickGrid(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->hide();
    ui::closeWithWindow(g);
    return g;
}
} // namespace

// Builds the window around two kinds of data sets: the appointment list ADOQ_bespeak, which
// belongs to the session and is neither made nor freed here, and three search sets, which are
// children of this window and go with it.
Tfrm_bespeak::Tfrm_bespeak(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_bespeak");
    setWindowTitle(QStringLiteral("会员预约"));
    // Closing frees the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);

    auto* fields = new QGridLayout;
    // c counts pairs of label and field, not grid columns: c = 1 puts the label in column 2 and
    // the field in column 3.
    auto add = [&](int r, int c, const char* name, const QString& label, bool readOnly) {
        QLineEdit* e = office_ui::edit(this, name);
        e->setReadOnly(readOnly);
        fields->addWidget(new QLabel(label, this), r, c * 2);
        fields->addWidget(e, r, c * 2 + 1);
        return e;
    };
    memcode = add(0, 0, "memcode", QStringLiteral("会员编号："), true);
    memname = add(0, 1, "memname", QStringLiteral("会员姓名："), false);
    proid = add(1, 0, "proid", QStringLiteral("服务编号："), true);
    proname = add(1, 1, "proname", QStringLiteral("服务名称："), false);
    mrscode = add(2, 0, "mrscode", QStringLiteral("员工编号："), true);
    mrsname = add(2, 1, "mrsname", QStringLiteral("员工姓名："), false);
    DateTimePicker1 = office_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = office_ui::timePicker(this, "DateTimePicker2");
    fields->addWidget(new QLabel(QStringLiteral("报警日期："), this), 3, 0);
    fields->addWidget(DateTimePicker1, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("报警时间："), this), 3, 2);
    fields->addWidget(DateTimePicker2, 3, 3);
    meno = add(4, 0, "meno", QStringLiteral("备    注："), false);
    // The numbers are filled by the picks; the name fields take the codes.
    memname->setPlaceholderText(QStringLiteral("输入会员代号查找"));
    proname->setPlaceholderText(QStringLiteral("输入服务代号查找"));
    mrsname->setPlaceholderText(QStringLiteral("输入员工代号查找"));

    DBGrid2 = pickGrid(this, "DBGrid2");
    DBGrid3 = pickGrid(this, "DBGrid3");
    DBGrid4 = pickGrid(this, "DBGrid4");

    auto* bar = new QHBoxLayout;
    // The three arrays run in parallel, so a new button needs its entry at the same place in each,
    // and a higher loop bound. For i = 3 they give SpeedButton4 with the caption 报警.
    const char* names[] = {"SpeedButton1", "SpeedButton2",  "SpeedButton3", "SpeedButton4",
                           "SpeedButton5", "SpeedButton6",  "SpeedButton7", "SpeedButton8",
                           "SpeedButton9", "SpeedButton10", "SpeedButton11"};
    const QStringList captions = {"新增", "修改", "刷新", "报警", "解除", "查询",
                                  "停用", "启用", "打印", "删除", "关闭"};
    // Addresses of the member pointers, so that the loop can set the members themselves.
    QPushButton** buttons[] = {&SpeedButton1, &SpeedButton2,  &SpeedButton3, &SpeedButton4,
                               &SpeedButton5, &SpeedButton6,  &SpeedButton7, &SpeedButton8,
                               &SpeedButton9, &SpeedButton10, &SpeedButton11};
    for (int i = 0; i < 11; ++i) {
        *buttons[i] = ui::namedButton(this, names[i], captions[i]);
        bar->addWidget(*buttons[i]);
    }

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // A row is not edited in place: changes go through the fields and SpeedButton2Click.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list shows whatever statement ADOQ_bespeak ran last; the buttons below exchange that
    // statement and the grid follows.
    ui::bindGrid(DBGrid1, session_.dm->ADOQ_bespeak,
                 {{"zt", QStringLiteral("状态")},
                  {"memcode", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"proid", QStringLiteral("项目编号")},
                  {"proname", QStringLiteral("项目名称")},
                  {"bespeak", QStringLiteral("预约时间")},
                  {"exectime", QStringLiteral("执行时间")},
                  {"mrscode", QStringLiteral("员工编号")},
                  {"mrsname", QStringLiteral("员工姓名")},
                  {"meno", QStringLiteral("备    注")}});

    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    // The pick lists lie between the fields and the buttons and take no room while hidden.
    v->addWidget(DBGrid2);
    v->addWidget(DBGrid3);
    v->addWidget(DBGrid4);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);

    // This clause goes with the pattern that db::likePrefix() makes in search(); the two have to
    // keep to the same escape rule.
    const QString like = QLatin1String(db::kLikeEscape);
    // A Picker is filled by position: search field, pick list, data set, statement. The parameter
    // :p gets its value in search(), so nothing is read until the clerk types.
    members_ = {memname, DBGrid2, new db::DataSet(session_.db(), "bespeak_members", this),
                "select memno, memname, memcode, sex, memage, birthday, peopleid, contel, "
                "address from tbl_member where memcode like :p" +
                    like + " order by memcode"};
    services_ = {proname, DBGrid3, new db::DataSet(session_.db(), "bespeak_services", this),
                 "select serverid, servername, servercode from tbl_servername where servercode "
                 "like :p" +
                     like + " order by servercode"};
    // An employee's typed code is compared with the column email, and staff whose zt is not 在职 are
    // not offered.
    employees_ = {mrsname, DBGrid4, new db::DataSet(session_.db(), "bespeak_employees", this),
                  "select empid, empname from tbl_employee where email like :p" + like +
                      " and zt = '在职' order by empid"};
    // The pickers must be filled before this loop, and they stay members: the handlers connected
    // in setupPicker() hold references to them for the life of the window.
    for (Picker* p : {&members_, &services_, &employees_})
        setupPicker(*p);
    ui::bindGrid(DBGrid2, members_.ds,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"sex", QStringLiteral("性别")},
                  {"memage", QStringLiteral("年龄")},
                  {"birthday", QStringLiteral("生日")},
                  {"peopleid", QStringLiteral("身份证号")},
                  {"contel", QStringLiteral("联系电话")},
                  {"address", QStringLiteral("地址")}});
    ui::bindGrid(DBGrid3, services_.ds,
                 {{"serverid", QStringLiteral("服务编号")},
                  {"servername", QStringLiteral("服务名称")},
                  {"servercode", QStringLiteral("服务代码")}});
    ui::bindGrid(DBGrid4, employees_.ds,
                 {{"empid", QStringLiteral("员工编号")}, {"empname", QStringLiteral("员工姓名")}});
    // The read-only numbers can hold the focus too. With the filter, Enter and the arrows there
    // work on the same pick list as in the name field beside them.
    proid->installEventFilter(this);
    mrscode->installEventFilter(this);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton9Click);
    connect(SpeedButton10, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton10Click);
    connect(SpeedButton11, &QPushButton::clicked, this, &Tfrm_bespeak::SpeedButton11Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tfrm_bespeak::DBGrid1DblClick);
}

// Ties a picker's field and list to search() and take().
void Tfrm_bespeak::setupPicker(Picker& p) {
    p.field->installEventFilter(this);
    // textEdited comes from typing and not from setText(). With textChanged, the names set by
    // take(), clearFields() and DBGrid1DblClick would each start a search and open a list again.
    connect(p.field, &QLineEdit::textEdited, this, [this, &p] { search(p); });
    connect(p.grid, &QTableView::doubleClicked, this, [this, &p] { take(p); });
}

// Runs at each edit of a name field, whose text serves as a code until a row is taken. An emptied
// field closes its list.
void Tfrm_bespeak::search(Picker& p) {
    const QString t = p.field->text().trimmed();
    if (t.isEmpty()) {
        p.grid->hide();
        return;
    }
    // The text is bound as a prefix: "zl" finds the codes that begin with zl. The list opens if
    // the query succeeds; after a failure its visibility stays as it was.
    p.ds->setSql(p.sql, {{"p", db::likePrefix(t)}});
    if (p.ds->tryOpen())
        p.grid->show();
}

// Puts the list's current row into the fields, on Enter or a double click. The check for a visible
// list matters: the data set still holds the rows of an earlier search, and Enter in a finished
// field would otherwise take one of them.
void Tfrm_bespeak::take(Picker& p) {
    if (!p.grid->isVisible() || p.ds->currentRow() < 0)
        return;
    // The picker is told by its address, so p has to be one of the three members and not a copy.
    if (&p == &members_) {
        // The names cross here: the field memcode takes the column memno, the member's number. The
        // column memcode is the code that was searched.
        memcode->setText(p.ds->text("memno"));
        memname->setText(p.ds->text("memname"));
        // Each pick hands the focus on: member, service, employee, then the remark, so a booking
        // can be entered without the mouse.
        proname->setFocus();
    } else if (&p == &services_) {
        proid->setText(p.ds->text("serverid"));
        proname->setText(p.ds->text("servername"));
        mrsname->setFocus();
    } else {
        mrscode->setText(p.ds->text("empid"));
        mrsname->setText(p.ds->text("empname"));
        meno->setFocus();
    }
    p.grid->hide();
}

// Lets the clerk work a pick list while the focus stays in the field. Objects that belong to no
// picker, and keys not handled here, go on to QDialog, so typing reaches the field as usual.
bool Tfrm_bespeak::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    Picker* p = o == memname                     ? &members_
                : (o == proname || o == proid)   ? &services_
                : (o == mrsname || o == mrscode) ? &employees_
                                                 : nullptr;
    if (!p)
        return QDialog::eventFilter(o, e);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter is swallowed even when there was nothing to take; passed on, it would reach the
        // dialog, where Enter can press a default button.
        take(*p);
        return true;
    }
    // Moves the data set's current row, the one take() reads.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && p->grid->isVisible() && !p->ds->isEmpty()) {
        const int row = p->ds->currentRow() + (key == Qt::Key_Up ? -1 : 1);
        // At either end the row stays: Up on row 0 would give -1 and is dropped. With no current
        // row, -1, Down gives 0, the first row.
        if (row >= 0 && row < p->ds->rowCount())
            p->ds->setCurrentRow(row);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The first show alone runs FormShow(); a later one must not reload the list or move the pickers
// under a half-entered booking.
void Tfrm_bespeak::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Has to be called before the window is first shown, since FormShow() reads the flag once. The
// attribute keeps the window from taking the keyboard from the one the clerk is working in.
void Tfrm_bespeak::openForAlarm() {
    dueFirst_ = true;
    setAttribute(Qt::WA_ShowWithoutActivating, true);
}

void Tfrm_bespeak::FormShow() {
    memname->setFocus();
    // The time goes in as text of the form yyyy-MM-dd hh:mm:ss, the same form in which
    // DBGrid1DblClick reads exectime.
    if (dueFirst_)
        reload(QString::fromUtf8(kAppointmentsDueFirstSql),
               {{"now", session_.now().toString("yyyy-MM-dd hh:mm:ss")}});
    else
        reload(QString::fromUtf8(kAppointmentsByEmployeeSql));
    // The pickers start at the present moment; the clerk sets the real time of the appointment
    // from there.
    const QDateTime now = session_.now();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
}

// The statement stays with the shared data set after this call, and setState() runs it again to
// refresh the list it finds.
void Tfrm_bespeak::reload(const QString& sql, const QVariantMap& params) {
    db::DataSet* ds = session_.dm->ADOQ_bespeak;
    ds->setSql(sql, params);
    ds->tryOpen();
}

// Empties the texts and closes the pick lists. The pickers keep their date and time, and lsid_ is
// left alone because SpeedButton2Click still needs it after this call.
void Tfrm_bespeak::clearFields() {
    for (QLineEdit* e : {memcode, memname, proid, proname, mrscode, mrsname, meno})
        e->clear();
    for (const Picker* p : {&members_, &services_, &employees_})
        p->grid->hide();
    memname->setFocus();
}

namespace {
// Filled by position, and the order is uneven: name before number for the member and the employee,
// but number before name for the service. They are all strings, so a swap would still compile.
AppointmentForm formOf(const Tfrm_bespeak& w) {
    return {
        w.memname->text(),        w.memcode->text(), w.proid->text(),   w.proname->text(),
        w.meno->text(),           w.mrsname->text(), w.mrscode->text(), w.DateTimePicker1->date(),
        w.DateTimePicker2->time()};
}
} // namespace

// Books a new appointment. The names of the member and the service are required; the employee and
// the remark may be blank.
void Tfrm_bespeak::SpeedButton1Click() {
    if (memname->text().trimmed().isEmpty() || proname->text().trimmed().isEmpty()) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, QStringLiteral("信息为空,无法继续进行!"),
                            this);
        return;
    }
    // Failure comes in two ways: as an exception from the database, or as an error in b when no
    // number could be given. Both return before clearFields(), so the inputs stay for another try.
    Booked b;
    try {
        b = addAppointment(session_.db(), formOf(*this), session_.now());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (b.error == numbering::Error::Missing) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, QStringLiteral("此编号不存在,请立即维护!"),
                            this);
        return;
    }
    if (b.error == numbering::Error::Doubled) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, QStringLiteral("此编号重复,请核对!"),
                            this);
        return;
    }
    clearFields();
    // The appointment stands: a list that cannot be read now is told as following it.
    ui::AfterSave after(QStringLiteral("预约 %1 ").arg(b.lsid), this);
    after.run(QStringLiteral("刷新预约列表"), [this] {
        session_.dm->ADOQ_bespeak->reopen(QString::fromUtf8(kAppointmentsByMemberSql));
    });
}

// Loads the list's current row into the fields for a change. Adding is switched off meanwhile, so
// the loaded appointment is not booked a second time by mistake; SpeedButton2Click switches it on
// again.
void Tfrm_bespeak::DBGrid1DblClick() {
    db::DataSet* ds = session_.dm->ADOQ_bespeak;
    if (ds->currentRow() < 0)
        return;
    SpeedButton1->setEnabled(false);
    // Remembered here, so the change goes to this appointment even if another row becomes current
    // before it is saved.
    lsid_ = ds->text("lsid");
    memname->setText(ds->text("memname"));
    memcode->setText(ds->text("memcode"));
    proid->setText(ds->text("proid"));
    proname->setText(ds->text("proname"));
    meno->setText(ds->text("meno"));
    mrsname->setText(ds->text("mrsname"));
    mrscode->setText(ds->text("mrscode"));
    // A text in another form gives an invalid time, and the pickers then keep what they show.
    const QDateTime t = QDateTime::fromString(ds->text("exectime"), "yyyy-MM-dd hh:mm:ss");
    if (t.isValid()) {
        DateTimePicker1->setDate(t.date());
        DateTimePicker2->setTime(t.time());
    }
    // A list left open from a search would let Enter replace the values just loaded.
    for (const Picker* p : {&members_, &services_, &employees_})
        p->grid->hide();
}

// Stores the fields into the appointment chosen by double click; before the first one lsid_ is
// empty and nothing happens.
void Tfrm_bespeak::SpeedButton2Click() {
    if (lsid_.isEmpty())
        return;
    try {
        // False means that the row is no longer there, which is told apart from a database error.
        // In both cases the fields stay filled and adding stays off.
        if (!modifyAppointment(session_.db(), lsid_, formOf(*this))) {
            ui::Messages::error(frontdesk::kTitleInfoSystem, db::rowGoneText(), this);
            return;
        }
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    SpeedButton1->setEnabled(true);
    clearFields();
    ui::AfterSave after(QStringLiteral("预约 %1 的修改").arg(lsid_), this);
    after.run(QStringLiteral("刷新预约列表"), [this] {
        // The list is asked for this one appointment, so the clerk sees the result of the change;
        // SpeedButton3Click brings back the list by employee.
        session_.dm->ADOQ_bespeak->reopen(QString::fromUtf8(kAppointmentSql), {{"lsid", lsid_}});
    });
}

void Tfrm_bespeak::SpeedButton3Click() {
    reload(QString::fromUtf8(kAppointmentsByEmployeeSql));
}

// Switching the alarm on takes no question, unlike switching it off below. The switch is kept in
// the database, not in this window.
void Tfrm_bespeak::SpeedButton4Click() {
    try {
        setAlarmSwitch(session_.db(), true);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_bespeak::SpeedButton5Click() {
    // The switch is the whole program's: say so before it goes off.
    if (!ui::Messages::askYes(frontdesk::kTitleInfoSystem,
                              QStringLiteral("解除后所有预约到时都不再自动提醒，"
                                             "直到再按“报警”。确定解除预约报警吗?"),
                              this))
        return;
    // Reached after a yes; any other answer has left the switch as it was.
    try {
        setAlarmSwitch(session_.db(), false);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

// The dialog lives on the stack for the length of the modal call.
void Tfrm_bespeak::SpeedButton6Click() {
    Tfrm_hyyycx dialog(session_, this);
    ui::execModal(dialog);
}

// Sets the state of the list's current row. The fields and lsid_ play no part, so a row loaded for
// a change is not touched unless it is also the current one.
void Tfrm_bespeak::setState(const char* zt) {
    db::DataSet* ds = session_.dm->ADOQ_bespeak;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    // Copied before the list is read again, because the current row is lost then and the number is
    // needed to find it.
    const QString lsid = ds->text("lsid");
    try {
        if (!setAppointmentState(session_.db(), lsid, QString::fromUtf8(zt))) {
            ui::Messages::error(frontdesk::kTitleInfoSystem, db::rowGoneText(), this);
            return;
        }
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Runs the list's last statement again and goes back to the same appointment, so a second
    // click does not hit another row.
    if (ds->tryOpen())
        ds->locate("lsid", lsid);
}

// 停用 marks the appointment as done; 启用 below sets it back to waiting.
void Tfrm_bespeak::SpeedButton7Click() {
    setState(kDone);
}

void Tfrm_bespeak::SpeedButton8Click() {
    setState(kWaiting);
}

// Prints what stands in the fields, saved or not. SpeedButton1Click and SpeedButton2Click empty
// them after saving, so a stored appointment is printed by loading it with a double click first.
void Tfrm_bespeak::SpeedButton9Click() {
    // Filled by position: the shop's phone comes before its address.
    const TicketData t{memname->text(),           proname->text(),         meno->text(),
                       DateTimePicker1->date(),   DateTimePicker2->time(), session_.shop.shopphone,
                       session_.shop.shopaddress, session_.shop.shopremark};
    QString error;
    if (!print::printOnDefault(
            QStringLiteral("会员预约票据"),
            [&t](QPaintDevice& dev) { paintAppointmentTicket(dev, t); }, &error))
        ui::Messages::error(frontdesk::kTitleInfoSystem, error, this);
}

// Works on the list's data set, like setState(), and not on the appointment held in lsid_.
void Tfrm_bespeak::SpeedButton10Click() {
    frontdesk::confirmdelete(session_.dm->ADOQ_bespeak, this);
}

// Frees the window by WA_DeleteOnClose; ADOQ_bespeak stays with the session.
void Tfrm_bespeak::SpeedButton11Click() {
    close();
}
