// Window "会员请假": records a fitness card's leave and moves the card's validity on by the leave
// days.
#include "frontdesk/club/Tfrm_hyqj.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/TBaoJing_F.h"
#include "frontdesk/club/card_pick_ui.h"
#include "frontdesk/club/leave.h"

using namespace frontdesk::club;

Tfrm_hyqj::Tfrm_hyqj(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyqj");
    setWindowTitle(QStringLiteral("会员请假"));
    auto* form = new QFormLayout;
    member_ = std::make_unique<club_ui::MemberPart>(this, form, QStringLiteral("原有效期至"));
    Edit1 = member_->code;
    Edit2 = member_->card;
    Edit3 = member_->memno;
    Edit4 = member_->memname;
    DBGrid1 = member_->cards;
    qjsj = club_ui::datePicker(this, "qjsj");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    Edit5 = club_ui::edit(this, "Edit5");
    Edit6 = club_ui::edit(this, "Edit6");
    Edit7 = club_ui::edit(this, "Edit7", true);
    Edit8 = club_ui::edit(this, "Edit8");
    form->addRow(QStringLiteral("请假时间："), qjsj);
    form->addRow(QStringLiteral("原有效期至"), DateTimePicker2);
    form->addRow(QStringLiteral("签    字"), Edit5);
    form->addRow(QStringLiteral("请假天数"), Edit6);
    form->addRow(QStringLiteral("现有效期至"), Edit7);
    form->addRow(QStringLiteral("备    注"), Edit8);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新 增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关 闭"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("请假查询"));
    DBGrid2 = new club_ui::RowList(this, "DBGrid2",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"memcode", QStringLiteral("会员代号")},
                                    {"cardid", QStringLiteral("会员卡号")},
                                    {"qjsj", QStringLiteral("请假时间")},
                                    {"yyxqz", QStringLiteral("原有效期至")},
                                    {"qjts", QStringLiteral("请假天数")},
                                    {"xyxqz", QStringLiteral("现有效期至")},
                                    {"qz", QStringLiteral("签字")},
                                    {"bz", QStringLiteral("备注")}});
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(DBGrid1);
    v->addLayout(bar);
    v->addWidget(DBGrid2, 1);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, &Tfrm_hyqj::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit1KeyPress);
    connect(Edit2, &QLineEdit::textEdited, this, &Tfrm_hyqj::Edit2Change);
    connect(Edit2, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit2KeyPress);
    connect(Edit5, &QLineEdit::returnPressed, Edit6, qOverload<>(&QWidget::setFocus));
    connect(Edit6, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit6KeyPress);
    connect(Edit8, &QLineEdit::returnPressed, this, &Tfrm_hyqj::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_hyqj::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { ui::execModal(*new Tfrm_qjxxcx(session_, DBGrid2, this)); });
}

Tfrm_hyqj::~Tfrm_hyqj() = default;

void Tfrm_hyqj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

bool Tfrm_hyqj::eventFilter(QObject* o, QEvent* e) {
    return member_->arrow(o, e) || QDialog::eventFilter(o, e);
}

void Tfrm_hyqj::FormShow() {
    member_->clear();
    for (QLineEdit* e : {Edit5, Edit6, Edit7, Edit8})
        e->clear();
    qjsj->setDate(session_.now().date());
    DateTimePicker2->setDate(session_.now().date());
    try {
        DBGrid2->setRows(leaves(session_.db(), {}));
        DBGrid1->setRows(fitnessCardsByCode(session_.db(), {}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_hyqj::Edit1Change() {
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        DBGrid2->setRows(leaves(session_.db(), code));
        DBGrid1->setRows(fitnessCardsByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_hyqj::Edit1KeyPress() {
    if (Edit1->text().trimmed().isEmpty() || !member_->take())
        return;
    const QVariantMap c = DBGrid1->currentRowMap();
    // The leave starts today; the old validity is the card's.
    qjsj->setDate(session_.now().date());
    const QDate valid =
        QDate::fromString(c.value("voldate").toString().left(10), QStringLiteral("yyyy-MM-dd"));
    if (valid.isValid())
        DateTimePicker2->setDate(valid);
    Edit7->clear();
    Edit5->setFocus();
}

void Tfrm_hyqj::Edit2Change() {
    const QString card = Edit2->text().trimmed();
    if (card.isEmpty())
        return;
    try {
        DBGrid1->setRows(fitnessCardsByNumber(session_.db(), card));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_hyqj::Edit2KeyPress() {
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        return;
    }
    // The same pick as from the code: the old validity must be this card's.
    Edit1KeyPress();
}

void Tfrm_hyqj::Edit6KeyPress() {
    const QString v = leaveValidity(DateTimePicker2->date(), Edit6->text());
    if (v.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("请假天数必须是大于0的整数！"), this);
        return;
    }
    Edit7->setText(v);
    Edit8->setFocus();
}

void Tfrm_hyqj::BitBtn1Click() {
    Leave l;
    l.memno = Edit3->text();
    l.memname = Edit4->text();
    l.memcode = Edit1->text();
    l.cardid = Edit2->text();
    l.leaveDate = qjsj->date();
    l.oldValidity = DateTimePicker2->date();
    l.days = Edit6->text();
    l.signature = Edit5->text();
    l.remark = Edit8->text();
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    LeaveResult r;
    try {
        r = recordLeave(session_.db(), l);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    switch (r.verdict) {
    case LeaveVerdict::MissingCode:
        ui::Messages::error(title, QStringLiteral("会员代号不能为空，请重新输入！"), this);
        Edit1->setFocus();
        return;
    case LeaveVerdict::MissingSignature:
        ui::Messages::error(title, QStringLiteral("签字不能为空，请重新输入！"), this);
        Edit5->setFocus();
        return;
    case LeaveVerdict::BadDays:
        ui::Messages::error(title, QStringLiteral("请假天数必须是大于0的整数！"), this);
        Edit6->setFocus();
        return;
    case LeaveVerdict::Duplicate:
        ui::Messages::error(title, QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"),
                            this);
        return;
    case LeaveVerdict::NoCard:
        ui::Messages::error(title, db::rowGoneText(), this);
        return;
    case LeaveVerdict::Saved:
        break;
    }
    const QString code = Edit1->text().trimmed();
    Edit7->setText(r.newValidity);
    try {
        DBGrid2->setRows(leaves(session_.db(), code));
        DBGrid1->setRows(fitnessCardsByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    for (QLineEdit* e : {Edit5, Edit6, Edit8})
        e->clear();
}
