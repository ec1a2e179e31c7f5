// Window "会员信息维护": the member window.
#include "frontdesk/customers/Tfrm_member.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/shell/panel_fill.h"
#include "frontdesk/customers/Tfrm_hyxxcx.h"
#include "frontdesk/customers/key_helpers_ui.h"
#include "frontdesk/customers/members.h"
#include "frontdesk/records/Tfrm_zp.h"

using frontdesk::kTitleMgmtInfo;

namespace {
// Runs the window in which members are added, changed, deleted and given a photo. The grid and the
// entry panel are separate: the grid shows the shared set ado_member, a double click copies its
// row into the panel, and 新增 or 修改 writes the panel back through the same set. 查询, 修改 and 刷新 each
// replace that set's select, so they decide which members are listed. Two flags steer the photo:
// photoClickable_ allows choosing a file, and photoShown_ allows enlarging it.
const char* kBadPhoto = "此照片位置存放错误!";
}

// buildUi comes first because the later steps use the widgets it creates. A set that is already
// open keeps its select, so a filter from earlier use still applies. A failure to load the
// how-learned list is shown and not thrown, so the window opens all the same.
Tfrm_member::Tfrm_member(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_member");
    setWindowTitle(QStringLiteral("会员信息维护"));
    buildUi();

    // Opening: photo unclickable, the shared list opened if closed, join date
    // today, the how-learned list loaded, focus to the number.
    photoClickable_ = false;
    hidePhoto();
    if (!session_.dm->ado_member->isOpen())
        session_.dm->ado_member->tryOpen();
    comdate->setDate(platform::clock().today());
    try {
        loadHowLearned();
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    memno->setFocus();
}

// Called once, from the constructor. Starting values are set before birthdayChange is connected
// near the end, so filling the fields here does not compute an age.
void Tfrm_member::buildUi() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    P_panel = new QFrame(this);
    P_panel->setObjectName("P_panel");
    P_panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(P_panel);
    top->addWidget(P_panel, 1);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(P_panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items, bool editable) {
        auto* c = new QComboBox(P_panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->addItems(items);
        return c;
    };
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(P_panel);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
        return d;
    };
    memno = edit("memno");
    memname = edit("memname");
    memcode = edit("memcode");
    memage = edit("memage");
    peopleid = edit("peopleid");
    contel = edit("contel");
    address = edit("address");
    mail = edit("mail");
    email = edit("email");
    sg = edit("sg");
    weight = edit("weight");
    blood = edit("blood");
    workunit = edit("workunit");
    workkind = edit("workkind");
    photoplace = edit("photoplace");
    usemoney = edit("usemoney");
    // usemoney, zkl and rhf belong to the panel but are hidden and get no place in the grid
    // layout. panelValues still reads zkl and rhf, so they cannot simply be dropped.
    usemoney->hide();
    sex = combo("sex", {QStringLiteral("男"), QStringLiteral("女")}, false);
    sex->setCurrentIndex(1);
    ynmarry = combo("ynmarry", {QStringLiteral("是"), QStringLiteral("否")}, false);
    ynmarry->setCurrentIndex(0);
    rhhzby = combo("rhhzby", {}, true);
    rhhzby->setEditText(QStringLiteral("网络"));
    zkl = combo("zkl", {"1", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}, false);
    // With no current item the text is empty. Otherwise the first entry, "1", would count as
    // chosen although the user never sees the field.
    zkl->setCurrentIndex(-1);
    zkl->hide();
    rhf = combo("rhf", {"1800", "1000", "800", "600", "400", "200"}, false);
    rhf->setCurrentIndex(-1);
    rhf->hide();
    birthday = date("birthday");
    // The birthday may be left out; birthdayChange asks isEmptyDate for that state before it
    // computes an age.
    frontdesk::makeOptionalDate(birthday);
    comdate = date("comdate");
    enddate = date("enddate");
    enddate->setReadOnly(true);
    enddate->setDate(platform::clock().today());

    // Each logical column takes two grid columns, one for the label and one for the field. Column
    // 2 therefore puts its label in grid column 4 and its field in 5.
    auto put = [this, g](int row, int col, const QString& label, QWidget* w) {
        auto* l = new QLabel(label, P_panel);
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("会员编号："), memno);
    put(0, 1, QStringLiteral("会员姓名："), memname);
    put(0, 2, QStringLiteral("会员代号："), memcode);
    put(1, 0, QStringLiteral("性    别："), sex);
    put(1, 1, QStringLiteral("出生日期："), birthday);
    put(1, 2, QStringLiteral("年    龄："), memage);
    put(2, 0, QStringLiteral("光临日期："), comdate);
    put(2, 1, QStringLiteral("终止日期："), enddate);
    put(2, 2, QStringLiteral("职    业："), workkind);
    put(3, 0, QStringLiteral("工作单位："), workunit);
    put(3, 1, QStringLiteral("身 份 证："), peopleid);
    put(3, 2, QStringLiteral("联系电话："), contel);
    put(4, 0, QStringLiteral("地    址："), address);
    put(4, 1, QStringLiteral("邮    编："), mail);
    put(4, 2, QStringLiteral("E - MAIL："), email);
    put(5, 0, QStringLiteral("身    高："), sg);
    put(5, 1, QStringLiteral("体    重："), weight);
    put(5, 2, QStringLiteral("血    型："), blood);
    put(6, 0, QStringLiteral("婚    否："), ynmarry);
    put(6, 1, QStringLiteral("照片位置："), photoplace);
    put(6, 2, QStringLiteral("如何获知本院："), rhhzby);

    auto* photoBox = new QGroupBox(this);
    photoBox->setObjectName("GroupBox1");
    auto* pl = new QVBoxLayout(photoBox);
    Image1 = new QLabel(photoBox);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(156, 159);
    Image1->setScaledContents(true);
    // A QLabel has no clicked signal, so clicks on the photo are caught in eventFilter. The same
    // goes for the photoplace line edit and for Enter in the grid.
    Image1->installEventFilter(this);
    pl->addWidget(Image1);
    pl->addWidget(new QLabel(QStringLiteral("注："), photoBox));
    pl->addWidget(new QLabel(QStringLiteral("单 击 照 片 位 置 可 放 大 相 片 ！"), photoBox));
    top->addWidget(photoBox);
    photoplace->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    auto button = [this, buttons](const char* name, const QString& text) {
        QPushButton* b = ui::namedButton(this, name, text);
        buttons->addWidget(b);
        return b;
    };
    sb_xz = button("sb_xz", QStringLiteral("新增"));
    sb_sx = button("sb_sx", QStringLiteral("刷新"));
    sb_cx = button("sb_cx", QStringLiteral("查询"));
    sb_sc = button("sb_sc", QStringLiteral("删除"));
    sb_xg = button("sb_xg", QStringLiteral("修改"));
    sb_qk = button("sb_qk", QStringLiteral("清空"));
    sb_tp = button("sb_tp", QStringLiteral("图片"));
    sb_gb = button("sb_gb", QStringLiteral("关闭"));
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_member::sb_xzClick);
    connect(sb_sx, &QPushButton::clicked, this, &Tfrm_member::sb_sxClick);
    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_member::sb_cxClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_member::sb_scClick);
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_member::sb_xgClick);
    connect(sb_qk, &QPushButton::clicked, this, &Tfrm_member::sb_qkClick);
    connect(sb_tp, &QPushButton::clicked, this, &Tfrm_member::sb_tpClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_member::sb_gbClick);

    db_hysz = new QTableView(this);
    db_hysz->setObjectName("db_hysz");
    root->addWidget(db_hysz, 1);
    // The order here is the order of the grid's columns. An empty label marks a column that is
    // bound but hidden by the loop below: enddate, at index 4, is the first of them.
    const QList<db::Field> cols{{"memno", QStringLiteral("会员编号")},
                                {"memname", QStringLiteral("会员姓名")},
                                {"memcode", QStringLiteral("会员代号")},
                                {"comdate", QStringLiteral("入会日期")},
                                {"enddate", {}},
                                {"rhf", {}},
                                {"zkl", {}},
                                {"sex", QStringLiteral("性 别")},
                                {"birthday", QStringLiteral("出生日期")},
                                {"memage", QStringLiteral("年 龄")},
                                {"contel", QStringLiteral("联系电话")},
                                {"rhhzby", QStringLiteral("如何获知本院")},
                                {"peopleid", QStringLiteral("身 份 证")},
                                {"workkind", QStringLiteral("职 业")},
                                {"workunit", QStringLiteral("工作单位")},
                                {"sg", QStringLiteral("身    高")},
                                {"weight", QStringLiteral("体    重")},
                                {"address", QStringLiteral("地    址")},
                                {"mail", {}},
                                {"email", QStringLiteral("E-MAIL")},
                                {"blood", {}},
                                {"ynmarry", QStringLiteral("婚    否")},
                                {"photoplace", QStringLiteral("照片位置")},
                                {"usemoney", {}}};
    ui::bindGrid(db_hysz, session_.dm->ado_member, cols);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].label.isEmpty())
            db_hysz->setColumnHidden(i, true);
    connect(db_hysz, &QTableView::doubleClicked, this, &Tfrm_member::db_hyszDblClick);
    db_hysz->installEventFilter(this);

    // Setting the date from code emits this signal too, which is why db_hyszDblClick raises
    // loading_ while it fills the panel.
    connect(birthday, &QDateEdit::dateChanged, this, &Tfrm_member::birthdayChange);

    enter_ = new customers::EnterChain(this);
    // Each pair names a field and the one that follows it. The sequence is independent of the
    // layout: memcode leads to memage, although sex is the next field on the panel. A field stands
    // on the left only once, so its successor is unambiguous, while several fields may lead to the
    // same one, as with contel.
    const QList<QPair<QWidget*, QWidget*>> chain{
        {memno, memname},  {memname, memcode}, {memcode, memage},    {memage, sex},
        {sex, birthday},   {birthday, sg},     {sg, weight},         {weight, ynmarry},
        {ynmarry, contel}, {contel, comdate},  {workkind, workunit}, {workunit, address},
        {address, rhhzby}, {rhhzby, contel},   {peopleid, email},    {email, workkind},
        {blood, contel}};
    for (const auto& [from, to] : chain)
        enter_->link(from, to);
}

void Tfrm_member::loadHowLearned() {
    const QString keep = rhhzby->currentText();
    // The items are fetched before the combo box is touched, so if the query throws, the old list
    // and text are still in place.
    const QStringList items = members::howLearnedList(session_.dm->ADOCon());
    // Clearing an editable combo box also empties its text. The text is put back from keep, and
    // blocked signals hide the states in between from listeners.
    rhhzby->blockSignals(true);
    rhhzby->clear();
    rhhzby->addItems(items);
    rhhzby->setEditText(keep);
    rhhzby->blockSignals(false);
}

// Gathers the member columns from the panel and passes them through members::rowForWrite. With
// trimNumbers false, as 修改 calls it, the zkl and rhf entries are replaced by the exact texts of
// their combo boxes; 新增 passes true and keeps what valuesFromControls returned.
QVariantMap Tfrm_member::panelValues(bool trimNumbers) const {
    QVariantMap v = frontdesk::valuesFromControls(P_panel, members::memberColumns());
    if (!trimNumbers) {
        v.insert("zkl", zkl->currentText());
        v.insert("rhf", rhf->currentText());
    }
    return members::rowForWrite(v);
}

// Clears the picture and blocks enlarging, but leaves the path in photoplace and the permission to
// choose a file untouched.
void Tfrm_member::hidePhoto() {
    photoShown_ = false;
    Image1->clear();
    Image1->hide();
}

// Returns true only when a picture was loaded and is showing. A blank name and an unreadable file
// both hide the old picture and return false, so a caller that wants no message for a blank name
// must test for it first. The name is loaded as passed; text from a field should be trimmed
// beforehand.
bool Tfrm_member::showPhoto(const QString& file) {
    QPixmap pm;
    if (file.trimmed().isEmpty() || !pm.load(file)) {
        hidePhoto();
        return false;
    }
    Image1->setPixmap(pm);
    Image1->show();
    photoShown_ = true;
    return true;
}

// Number, name and code are required. The existence check catches the usual duplicate before the
// insert, and the key in the database catches one that appears in between.
void Tfrm_member::sb_xzClick() {
    if (memno->text().trimmed().isEmpty() || memname->text().trimmed().isEmpty() ||
        memcode->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    const QString duplicate = QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    try {
        if (members::memberExists(session_.dm->ADOCon(), memno->text()))
            ui::Messages::error(kTitleMgmtInfo, duplicate, this);
        else
            session_.dm->ado_member->append(panelValues(true));
    } catch (const std::exception& e) {
        if (ui::isDuplicateKey(e)) {
            // Another workstation took the number since the check: as above.
            ui::Messages::error(kTitleMgmtInfo, duplicate, this);
        } else {
            // Not written (a text too long, the connection lost): the panel
            // keeps what was typed.
            ui::showDbError(e, this);
            return;
        }
    }
    // Reached after a successful insert and after either duplicate case, because the duplicate
    // message announces that the entry is cleared. Any other failure has returned above.
    hidePhoto();
    frontdesk::clearinputs(P_panel);
    // The reload has its own try block: the member is already written by now, and a failure here
    // must not be taken for a failed insert.
    try {
        loadHowLearned();
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    memname->setFocus();
}

// Lists all members again, removing the filter that 查询 or 修改 left in the shared set.
void Tfrm_member::sb_sxClick() {
    session_.dm->ado_member->setSql(QStringLiteral("select * from tbl_member"));
    session_.dm->ado_member->tryOpen();
}

// The dialog gets this window so that it can copy a guest into the panel. Its result needs no
// check, since an accepted query has already loaded the set the grid shows.
void Tfrm_member::sb_cxClick() {
    Tfrm_hyxxcx q(session_, this);
    ui::execModal(q);
}

// Works on the grid's current row, not on the number in the panel. A member still in use is
// refused before the user is asked to confirm.
void Tfrm_member::sb_scClick() {
    db::DataSet* ds = session_.dm->ado_member;
    if (!ds->isEmpty() && ds->currentRow() >= 0) {
        try {
            if (members::memberInUse(session_.dm->ADOCon(), ds->text("memno"))) {
                ui::Messages::error(kTitleMgmtInfo, QString::fromUtf8(members::kMsgMemberInUse),
                                    this);
                return;
            }
        } catch (const std::exception& e) {
            // When the check itself fails, it is unknown whether the member is in use, so nothing
            // is deleted.
            ui::showDbError(e, this);
            return;
        }
    }
    // Answered No, the member stays, and so does the photo.
    if (frontdesk::confirmdelete(ds, this))
        hidePhoto();
}

// The member is found by the number in the panel, not by the grid's current row, so a number
// altered after the double click addresses a different member or none. Reopening narrows the
// shared set to that number, and the grid shows just that result until 刷新 or another query.
void Tfrm_member::sb_xgClick() {
    // Undoes the lock set by db_hyszDblClick. It comes before the lookup, so 新增 is available again
    // even if the change fails.
    sb_xz->setEnabled(true);
    db::DataSet* ds = session_.dm->ado_member;
    try {
        ds->reopen(QStringLiteral("select * from tbl_member where memno = :m"),
                   {{"m", memno->text().trimmed()}});
        if (ds->isEmpty()) {
            ui::Messages::error(kTitleMgmtInfo, QStringLiteral("此会员不存在,请重新维护!"), this);
            return;
        }
        // The edit applies to the current row, so the set has to stand on the found member first.
        ds->first();
        ds->edit(panelValues(false));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    hidePhoto();
    memname->setFocus();
}

void Tfrm_member::sb_qkClick() {
    memname->setFocus();
    // An emptied panel no longer holds a listed member, so 新增 is allowed again.
    sb_xz->setEnabled(true);
    frontdesk::clearinputs(P_panel);
}

// The picture is hidden and does not react to clicks when the window opens. This shows the label,
// still empty if no photo is loaded, so that a click on it can choose a file. photoClickable_ then
// stays on for as long as the window lives.
void Tfrm_member::sb_tpClick() {
    photoShown_ = true;
    photoClickable_ = true;
    Image1->show();
}

void Tfrm_member::sb_gbClick() {
    close();
}

// Called from eventFilter. Cancelling the file dialog changes nothing.
void Tfrm_member::Image1Click() {
    if (!photoClickable_)
        return;
    const QString file = ui::getOpenFileName(this, QString());
    if (file.isEmpty())
        return;
    if (!showPhoto(file)) {
        ui::Messages::error(kTitleMgmtInfo, QString::fromUtf8(kBadPhoto), this);
        return;
    }
    // The path is taken over only after the picture has loaded; with an unreadable file the field
    // keeps its earlier path. It reaches the database with the next 新增 or 修改.
    photoplace->setText(file);
}

void Tfrm_member::photoplaceClick() {
    // Without a photo, a click in the field is just a click for typing and must not bring up the
    // error message.
    if (!photoShown_)
        return;
    Tfrm_zp zoom(session_, this);
    // The picture is read again from the path in the field, and before the window is shown, so a
    // bad path gives a message instead of an empty window.
    if (!zoom.loadPicture(photoplace->text().trimmed())) {
        ui::Messages::error(kTitleMgmtInfo, QString::fromUtf8(kBadPhoto), this);
        return;
    }
    ui::execModal(zoom);
}

void Tfrm_member::db_hyszDblClick() {
    // The panel is about to hold a member that already exists, so adding is locked until 修改 or 清空
    // releases it.
    sb_xz->setEnabled(false);
    db::DataSet* ds = session_.dm->ado_member;
    if (!ds->isEmpty() && ds->currentRow() >= 0) {
        // Filling the birthday fires birthdayChange, which would write a computed age over the
        // stored memage. The flag keeps the stored value.
        loading_ = true;
        frontdesk::fillControls(P_panel, ds->currentMap(), members::memberColumns());
        loading_ = false;
    }
    // The path is read from the panel just filled. A member without a photo is no error, so the
    // blank case hides the picture without a message.
    const QString file = photoplace->text().trimmed();
    if (file.isEmpty()) {
        hidePhoto();
    } else if (!showPhoto(file)) {
        ui::Messages::error(kTitleMgmtInfo, QString::fromUtf8(kBadPhoto), this);
    }
}

// Keeps memage in step with a birthday the user edits. An empty date clears the age.
void Tfrm_member::birthdayChange() {
    if (loading_)
        return;
    if (frontdesk::isEmptyDate(birthday)) {
        memage->clear();
        return;
    }
    memage->setText(
        QString::number(members::memberAge(birthday->date(), platform::clock().today())));
}

bool Tfrm_member::eventFilter(QObject* o, QEvent* e) {
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        // The click has been handled, so it goes no further.
        return true;
    }
    if (o == photoplace && e->type() == QEvent::MouseButtonRelease) {
        photoplaceClick();
        // The line edit must still receive the release to finish its own mouse handling, so the
        // event is passed on.
        return false;
    }
    // Enter in the grid moves to the name field and is consumed, so neither the table nor the
    // dialog acts on it.
    if (o == db_hysz && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            memname->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
