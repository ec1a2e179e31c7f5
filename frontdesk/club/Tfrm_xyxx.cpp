// Window "学员信息": the school's trainee records, added, changed, deleted and printed as a record
// sheet.
#include "frontdesk/club/Tfrm_xyxx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/trainee_sheet.h"
#include "frontdesk/records/Tfrm_zp.h"

using namespace frontdesk::club;

namespace {
// Keeps trainee records: the form holds one record, DBGrid1 lists the stored ones, and fields()
// turns the form into the Trainee that adding, changing and printing use. A double click on a row
// loads it into the form and blocks adding until a change has been saved. The photo is held as a
// file path, and whether Image1 is hidden decides if a photo can be chosen or enlarged.
// BitBtn4Click reloads the whole list after every write, while the search window puts its result
// straight into the same grid.
const QString kSchoolTitle = QStringLiteral("Velatra美容院综合信息系统");
// Shared by the three places that open a picture: choosing one, enlarging one and loading a
// record.
const QString kBadPhoto = QStringLiteral("此照片存放位置错误或没有保存照片!");
} // namespace

// Builds form, photo frame, buttons and list. Because of WA_DeleteOnClose the window must be
// created with new, never on the stack.
Tfrm_xyxx::Tfrm_xyxx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xyxx");
    setWindowTitle(QStringLiteral("学员信息"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* form = new QFormLayout;
    // Takes the member pointer by reference, so that one call creates the field, assigns it and
    // adds its labelled row.
    auto add = [&](QLineEdit*& e, const char* name, const QString& label) {
        e = club_ui::edit(this, name);
        form->addRow(label, e);
    };
    add(stdid, "stdid", QStringLiteral("编        号"));
    add(stdname, "stdname", QStringLiteral("姓        名"));
    stdsex = new QComboBox(this);
    stdsex->setObjectName("stdsex");
    stdsex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    form->addRow(QStringLiteral("性        别"), stdsex);
    add(stdage, "stdage", QStringLiteral("年        龄"));
    stdtime = club_ui::datePicker(this, "stdtime");
    form->addRow(QStringLiteral("入学日期"), stdtime);
    add(stdsubject, "stdsubject", QStringLiteral("学习科目"));
    add(stdmoney, "stdmoney", QStringLiteral("学        费"));
    add(stdidentify, "stdidentify", QStringLiteral("身份证号"));
    add(stdtelphone, "stdtelphone", QStringLiteral("电        话"));
    add(stdgo, "stdgo", QStringLiteral("分配去向"));
    add(stdaddress, "stdaddress", QStringLiteral("现住地址"));
    add(stdphotoplace, "stdphotoplace", QStringLiteral("照片位置"));
    add(stdxxqz, "stdxxqz", QStringLiteral("学校签字"));
    add(stdjzqz, "stdjzqz", QStringLiteral("家长签字"));
    add(stdmemotxt, "stdmemotxt", QStringLiteral("备        注"));
    // The two signatures, stdxxqz and stdjzqz, have no column here, yet DBGrid1DblClick reads them
    // from the row map; the query has to deliver them all the same.
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"stdid", QStringLiteral("学员编号")},
                                    {"stdname", QStringLiteral("姓名")},
                                    {"stdsex", QStringLiteral("性别")},
                                    {"stdage", QStringLiteral("年龄")},
                                    {"stdtime", QStringLiteral("入学日期")},
                                    {"stdsubject", QStringLiteral("学习科目")},
                                    {"stdaddress", QStringLiteral("现住地址")},
                                    {"stdidentify", QStringLiteral("身份证号")},
                                    {"stdtelphone", QStringLiteral("联系电话")},
                                    {"stdmoney", QStringLiteral("学费")},
                                    {"stdphotoplace", QStringLiteral("照片位置")},
                                    {"stdgo", QStringLiteral("分配趋向")},
                                    {"stdmemotxt", QStringLiteral("备注")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("修改"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("删除"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("刷新"));
    BitBtn5 = club_ui::button(this, "BitBtn5", QStringLiteral("查询"));
    BitBtn6 = club_ui::button(this, "BitBtn6", QStringLiteral("照片"));
    BitBtn7 = club_ui::button(this, "BitBtn7", QStringLiteral("关闭"));
    BitBtn8 = club_ui::button(this, "BitBtn8", QStringLiteral("打印"));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(120, 150);
    // The picture is stretched to the fixed 120 by 150 frame, whatever its own proportions.
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    // QLabel has no double click signal and QLineEdit no click signal, so eventFilter picks both
    // out of the raw mouse events.
    Image1->installEventFilter(this);
    stdphotoplace->installEventFilter(this);
    auto* photo = new QVBoxLayout;
    photo->addWidget(Image1);
    photo->addWidget(new QLabel(QStringLiteral("注："), this));
    photo->addWidget(new QLabel(QStringLiteral("单击照片位置可放大照片！"), this));
    photo->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(photo);
    auto* bar = new QHBoxLayout;
    // BitBtn8 stands before BitBtn7 to keep the close button last in the row.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn8, BitBtn7})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // Enter walks the record in the order the clerk fills it in.
    auto* enter = new frontdesk::EnterChain(this);
    enter->chain({stdid, stdname, stdsex, stdage, stdtime, stdsubject, stdmoney, stdidentify,
                  stdtelphone, stdgo, stdaddress, stdxxqz, stdjzqz, stdmemotxt});
    // The photo path is left out of the chain above, as it is normally filled by choosing a file;
    // this link lets Enter lead back from it into the chain.
    enter->link(stdphotoplace, stdaddress);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrm_xyxx::DBGrid1DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn4Click);
    // The search window gets DBGrid1 itself and replaces its rows, so nothing has to be handed
    // back here.
    connect(BitBtn5, &QPushButton::clicked, this,
            [this] { ui::execModal(*new Tfrm_xyxxcx(session_, DBGrid1, this)); });
    connect(BitBtn6, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn8, &QPushButton::clicked, this, &Tfrm_xyxx::BitBtn8Click);
}

void Tfrm_xyxx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Copies the form as it stands, without trimming or checking; addTrainee and updateTrainee judge
// the values through their verdicts.
Trainee Tfrm_xyxx::fields() const {
    Trainee t;
    t.stdid = stdid->text();
    t.stdname = stdname->text();
    t.stdsex = stdsex->currentText();
    t.stdage = stdage->text();
    t.stdtime = stdtime->date();
    t.stdsubject = stdsubject->text();
    t.stdaddress = stdaddress->text();
    t.stdidentify = stdidentify->text();
    t.stdtelphone = stdtelphone->text();
    t.stdmoney = stdmoney->text();
    t.stdphotoplace = stdphotoplace->text();
    t.stdgo = stdgo->text();
    t.stdmemotxt = stdmemotxt->text();
    t.stdxxqz = stdxxqz->text();
    t.stdjzqz = stdjzqz->text();
    return t;
}

// Clears the text fields only. Sex and enrolment date keep their last values for the next record.
void Tfrm_xyxx::emptyFields() {
    for (QLineEdit* e : {stdid, stdname, stdage, stdsubject, stdaddress, stdidentify, stdtelphone,
                         stdmoney, stdphotoplace, stdgo, stdmemotxt, stdxxqz, stdjzqz})
        e->clear();
}

// Hiding also switches the photo functions off, since Image1DblClick and stdphotoplaceClick return
// at once while the frame is hidden.
void Tfrm_xyxx::hidePhoto() {
    Image1->clear();
    Image1->hide();
}

// Shows the file and returns true, or returns false with the frame untouched when the file is
// missing or is no readable picture. An empty path counts as a failure too.
bool Tfrm_xyxx::loadPhoto(const QString& file) {
    const QPixmap pm(file);
    if (pm.isNull())
        return false;
    Image1->setPixmap(pm);
    Image1->show();
    return true;
}

// The double click on the photo is consumed. The click on the path field is passed on after the
// enlarged view closes, because the line edit still needs the release to finish its own mouse
// handling.
bool Tfrm_xyxx::eventFilter(QObject* o, QEvent* e) {
    if (o == Image1 && e->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    if (o == stdphotoplace && e->type() == QEvent::MouseButtonRelease)
        stdphotoplaceClick();
    return QDialog::eventFilter(o, e);
}

// Opens the frame, empty or not; from then on a double click on it can choose a file.
void Tfrm_xyxx::BitBtn6Click() {
    Image1->show();
}

// Lets the user choose a picture and keeps its path. The path enters the form only after the
// picture has loaded, so a bad choice leaves the former path in place. The record itself changes
// when it is added or modified.
void Tfrm_xyxx::Image1DblClick() {
    if (Image1->isHidden())
        return;
    const QString file =
        ui::getOpenFileName(this, QStringLiteral("照片"), {}, QStringLiteral("图片文件 (*.jpg)"));
    // An empty name means the file dialog was cancelled, which is no error and gets no message.
    if (file.isEmpty())
        return;
    if (!loadPhoto(file)) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), kBadPhoto, this);
        return;
    }
    stdphotoplace->setText(file);
}

// Shows the picture of the path field enlarged. While the photo frame is hidden, a click there
// just places the cursor for typing.
void Tfrm_xyxx::stdphotoplaceClick() {
    if (Image1->isHidden())
        return;
    Tfrm_zp zoom(session_, this);
    if (!zoom.loadPicture(stdphotoplace->text().trimmed())) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), kBadPhoto, this);
        return;
    }
    // zoom lives on the stack, which works because the modal call returns only once the window is
    // closed.
    ui::execModal(zoom);
}

// Runs at each showing, so the window starts with an empty form, no photo and the full list.
void Tfrm_xyxx::FormShow() {
    emptyFields();
    hidePhoto();
    stdid->setFocus();
    BitBtn4Click();
}

// Loads the highlighted record into the form. A photo that can't be opened is reported, but the
// remaining fields are filled all the same.
void Tfrm_xyxx::DBGrid1DblClick() {
    const QVariantMap r = DBGrid1->currentRowMap();
    if (r.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("信息为空,无需查看!"), this);
        return;
    }
    // The number of a loaded record exists already, so adding is blocked; BitBtn2Click enables the
    // button again after a saved change.
    BitBtn1->setEnabled(false);
    const QString photo = r.value("stdphotoplace").toString();
    if (!photo.trimmed().isEmpty()) {
        // Shown before loading so that the frame stays open when the file fails, and another
        // picture can be chosen by double click.
        Image1->show();
        if (!loadPhoto(photo.trimmed())) {
            // A failed load leaves the label as it was, so the picture of the record viewed before
            // has to be removed here.
            Image1->clear();
            ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), kBadPhoto, this);
        }
    }
    const std::pair<QLineEdit*, const char*> map[] = {{stdid, "stdid"},
                                                      {stdname, "stdname"},
                                                      {stdage, "stdage"},
                                                      {stdsubject, "stdsubject"},
                                                      {stdaddress, "stdaddress"},
                                                      {stdidentify, "stdidentify"},
                                                      {stdtelphone, "stdtelphone"},
                                                      {stdphotoplace, "stdphotoplace"},
                                                      {stdgo, "stdgo"},
                                                      {stdmemotxt, "stdmemotxt"},
                                                      {stdxxqz, "stdxxqz"},
                                                      {stdjzqz, "stdjzqz"}};
    for (const auto& [e, column] : map)
        e->setText(r.value(QString::fromLatin1(column)).toString());
    // The fee goes through the grid's own formatting, so the form shows it just as the list does.
    stdmoney->setText(club_ui::RowList::cellText(r.value("stdmoney")));
    // The box offers two fixed entries; a stored text that matches neither leaves the selection as
    // it was.
    stdsex->setCurrentText(r.value("stdsex").toString());
    // The date has to come as text like 2024-03-09. Anything else gives an invalid QDate, which
    // setDate ignores, and the picker keeps its date.
    stdtime->setDate(
        QDate::fromString(r.value("stdtime").toString(), QStringLiteral("yyyy-MM-dd")));
}

// Adds the form as a new record. Only a saved one empties the form; after any refusal the input
// stays for correction.
void Tfrm_xyxx::BitBtn1Click() {
    TraineeVerdict v;
    try {
        v = addTrainee(session_.db(), fields());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (v == TraineeVerdict::Missing) {
        ui::Messages::info(QStringLiteral("Velatra美容院综合信息管理系统"),
                           QStringLiteral("有必填项未填加，请核对"), this);
        return;
    }
    // Missing was dealt with above and Duplicate has its own text, so what remains is reported as
    // a fee that is no number. A further verdict would need a branch here.
    if (v != TraineeVerdict::Saved) {
        ui::Messages::error(kSchoolTitle,
                            v == TraineeVerdict::Duplicate
                                ? QStringLiteral("学员编号重复，请重新输入！")
                                : QStringLiteral("学费必须是数字，请重新输入！"),
                            this);
        return;
    }
    ui::Messages::info(kSchoolTitle, QStringLiteral("新增学生档案完毕"), this);
    emptyFields();
    hidePhoto();
    BitBtn4Click();
}

// Changes the record whose number stands in the form; the highlighted row is not consulted.
void Tfrm_xyxx::BitBtn2Click() {
    TraineeVerdict v;
    try {
        v = updateTrainee(session_.db(), fields());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    switch (v) {
    case TraineeVerdict::Missing:
        ui::Messages::info(QStringLiteral("Velatra美容院综合信息管理系统"),
                           QStringLiteral("有必填项未填加，请核对"), this);
        return;
    case TraineeVerdict::Unknown:
        ui::Messages::error(kSchoolTitle, QStringLiteral("没有此学员编号,无法修改!"), this);
        return;
    case TraineeVerdict::BadFee:
        ui::Messages::error(kSchoolTitle, QStringLiteral("学费必须是数字，请重新输入！"), this);
        return;
    // Each refusal above returns by itself, so whatever arrives here is treated as saved. A new
    // verdict that means refusal needs its own case.
    default:
        break;
    }
    ui::Messages::info(kSchoolTitle, QStringLiteral("修改学生档案完毕"), this);
    emptyFields();
    // The form is empty again and no longer holds a loaded record, so adding is allowed once more.
    BitBtn1->setEnabled(true);
    BitBtn4Click();
}

// Deletes the highlighted row's trainee, not the one in the form, which may be a different record.
// The list is read again even if the delete threw.
void Tfrm_xyxx::BitBtn3Click() {
    const QVariantMap r = DBGrid1->currentRowMap();
    if (r.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                            QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                              QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    try {
        deleteTrainee(session_.db(), r.value("stdid").toString());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    hidePhoto();
    BitBtn4Click();
}

// Reads all trainees and so also ends a search: rows found by the search window stay only until
// the next refresh, add, change or delete.
void Tfrm_xyxx::BitBtn4Click() {
    try {
        DBGrid1->setRows(trainees(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Prints the form, including edits not yet saved, and not the highlighted row.
void Tfrm_xyxx::BitBtn8Click() {
    const Trainee t = fields();
    const QString shop = session_.shop.company;
    QString error;
    // The drawing function refers to shop and t on this stack frame, so it may run only while
    // printOnDefault does. The error text is shown only when that call returns false.
    if (!print::printOnDefault(
            QStringLiteral("学生档案"), [&](QPaintDevice& dev) { drawTraineeSheet(dev, shop, t); },
            &error))
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), error, this);
}

// target is the caller's list and is not owned here; it has to outlive this window, which holds
// while the trainee window that owns the list is also the parent.
Tfrm_xyxxcx::Tfrm_xyxxcx(frontdesk::Session& session, club_ui::RowList* target, QWidget* parent)
    : QDialog(parent), session_(session), target_(target) {
    setObjectName("frm_xyxxcx");
    setWindowTitle(QStringLiteral("学员信息查询"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    Edit3 = club_ui::edit(this, "Edit3");
    Edit4 = club_ui::edit(this, "Edit4");
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    // The range starts out very wide, so a search by name or number alone isn't narrowed by date
    // unless the user sets one.
    DateTimePicker1->setDate(QDate(1949, 10, 1));
    DateTimePicker2->setDate(QDate(3000, 1, 1));
    form->addRow(QStringLiteral("学员姓名"), Edit1);
    form->addRow(QStringLiteral("学员编号"), Edit2);
    form->addRow(QStringLiteral("家长签字"), Edit3);
    form->addRow(QStringLiteral("学校签字"), Edit4);
    form->addRow(QStringLiteral("入学日期"), DateTimePicker1);
    form->addRow(QStringLiteral("至："), DateTimePicker2);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_xyxxcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// Replaces the rows of the caller's list with the matches and closes. On a database error the
// window stays open with the conditions kept, ready for another try.
void Tfrm_xyxxcx::BitBtn1Click() {
    try {
        // The conditions go by position: from, to, number, name, parent's signature, school's
        // signature. Number comes before name here although the form asks for the name first,
        // hence Edit2 before Edit1.
        target_->setRows(findTrainees(
            session_.db(), {DateTimePicker1->date(), DateTimePicker2->date(), Edit2->text(),
                            Edit1->text(), Edit3->text(), Edit4->text()}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    accept();
}
