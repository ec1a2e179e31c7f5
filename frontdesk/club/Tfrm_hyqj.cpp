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
#include "common/ui/number_keys.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/TBaoJing_F.h"
#include "frontdesk/club/card_pick_ui.h"
#include "frontdesk/club/leave.h"

using namespace frontdesk::club;

// Records leave for one picked card, and everything turns on picked_. Typing in the code or number
// field drops the pick and searches again; Enter takes the grid's current card and shows its
// validity. Signature, days and remark follow by Enter, with the new validity previewed after the
// days. Saving sends the entries to recordLeave, whose verdict decides the message and the field
// to return to. After a save both lists are read again and the card stays picked, so its moved
// validity can be seen.
Tfrm_hyqj::Tfrm_hyqj(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyqj");
    setWindowTitle(QStringLiteral("会员请假"));
    auto* form = new QFormLayout;
    // The part creates the member fields and the card grid and puts them into the form first. The
    // members set below are second pointers to the same widgets.
    member_ = std::make_unique<club_ui::MemberPart>(this, form, QStringLiteral("原有效期至"));
    Edit1 = member_->code;
    Edit2 = member_->card;
    Edit3 = member_->memno;
    Edit4 = member_->memname;
    DBGrid1 = member_->cards;
    qjsj = club_ui::datePicker(this, "qjsj");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    // The picked card's validity, read-only; blank without a pick.
    DateTimePicker2->setReadOnly(true);
    DateTimePicker2->setCalendarPopup(false);
    DateTimePicker2->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Qt shows this text while the date equals minimumDate, so setting the minimum is how the
    // field is blanked. It is a space because an empty text switches the feature off.
    DateTimePicker2->setSpecialValueText(QStringLiteral(" "));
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
    // The events of both fields now pass through eventFilter, which relies on member_ being set
    // already.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // textEdited reports typing and not setText, so filling or clearing these fields from code
    // neither drops the pick nor starts a search.
    connect(Edit1, &QLineEdit::textEdited, this, &Tfrm_hyqj::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit1KeyPress);
    connect(Edit2, &QLineEdit::textEdited, this, &Tfrm_hyqj::Edit2Change);
    connect(Edit2, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit2KeyPress);
    ui::NumberKeys::install(Edit6, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    connect(Edit5, &QLineEdit::returnPressed, Edit6, qOverload<>(&QWidget::setFocus));
    connect(Edit6, &QLineEdit::returnPressed, this, &Tfrm_hyqj::Edit6KeyPress);
    connect(Edit8, &QLineEdit::returnPressed, this, &Tfrm_hyqj::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_hyqj::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this,
            [this] { ui::execModal(*new Tfrm_qjxxcx(session_, DBGrid2, this)); });
}

// Defined here, where club_ui::MemberPart is a complete type, which the unique_ptr needs to delete
// it.
Tfrm_hyqj::~Tfrm_hyqj() = default;

void Tfrm_hyqj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// The member part sees an event first. If it reports the event as handled, the field does not get
// it; otherwise the dialog's own filter decides.
bool Tfrm_hyqj::eventFilter(QObject* o, QEvent* e) {
    return member_->arrow(o, e) || QDialog::eventFilter(o, e);
}

// Clears the card id together with the fields that describe the card, so that no name or validity
// stays on screen for a card no longer picked. Signature, days and remark are kept.
void Tfrm_hyqj::dropPick() {
    picked_.clear();
    Edit3->clear();
    Edit4->clear();
    Edit7->clear();
    DateTimePicker2->setDate(DateTimePicker2->minimumDate());
}

// Starts a fresh entry on each show: no pick, empty fields, leave from the session's date, and
// both lists read with an empty code.
void Tfrm_hyqj::FormShow() {
    member_->clear();
    for (QLineEdit* e : {Edit5, Edit6, Edit7, Edit8})
        e->clear();
    dropPick();
    qjsj->setDate(session_.now().date());
    try {
        DBGrid2->setRows(leaves(session_.db(), {}));
        DBGrid1->setRows(fitnessCardsByCode(session_.db(), {}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// The pick goes before the empty check, so erasing the code unpicks the card as well. With an
// empty code there is no search, and both grids keep their last rows.
void Tfrm_hyqj::Edit1Change() {
    dropPick();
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

// Turns the current card of DBGrid1 into the pick. The code is tested first, so take() is not
// called for an empty one; if take() returns false, nothing is picked.
void Tfrm_hyqj::Edit1KeyPress() {
    if (Edit1->text().trimmed().isEmpty() || !member_->take())
        return;
    const QVariantMap c = DBGrid1->currentRowMap();
    // The leave starts today; the old validity is the card's.
    picked_ = c.value("cardid").toString().trimmed();
    qjsj->setDate(session_.now().date());
    // Keeps the date part of the value: "2024-05-31T00:00:00" is cut to "2024-05-31". An empty or
    // unreadable value gives an invalid date, which is shown as blank through the minimum date.
    const QDate valid =
        QDate::fromString(c.value("voldate").toString().left(10), QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setDate(valid.isValid() ? valid : DateTimePicker2->minimumDate());
    // A previewed validity was worked out for the earlier pick and would be wrong beside this
    // card.
    Edit7->clear();
    Edit5->setFocus();
}

// The same drop as for the code, then a search by card number. The lambda supplies the query, and
// the member part decides what to do with the typed number.
void Tfrm_hyqj::Edit2Change() {
    dropPick();
    member_->numberTyped(
        this, [this](const QString& n) { return fitnessCardsByNumber(session_.db(), n); });
}

// A number alone is not enough: without a member code the cursor goes to Edit1 and no card is
// picked.
void Tfrm_hyqj::Edit2KeyPress() {
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        return;
    }
    // The same pick as from the code: the old validity must be this card's.
    Edit1KeyPress();
}

// Previews the new validity and saves nothing. It needs a pick, because without one
// DateTimePicker2 stands at its minimum date and there is no validity to start from.
void Tfrm_hyqj::Edit6KeyPress() {
    if (picked_.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            leaveMessage(LeaveVerdict::NotPicked), this);
        return;
    }
    const QString v = leaveValidity(DateTimePicker2->date(), Edit6->text());
    // An empty result is how leaveValidity reports days it cannot use, so Edit7 is written with a
    // usable date or not at all.
    if (v.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("请假天数必须是大于0的整数！"), this);
        return;
    }
    Edit7->setText(v);
    Edit8->setFocus();
}

// Saves the leave. The preview in Edit7 is not read, so saving works without it, and the validity
// shown afterwards is the one recordLeave returned.
void Tfrm_hyqj::BitBtn1Click() {
    Leave l;
    l.memcode = Edit1->text();
    // The id comes from the pick and not from the text in Edit2, so a number that was typed but
    // not taken with Enter goes in as an empty id.
    l.cardid = picked_;
    l.leaveDate = qjsj->date();
    l.days = Edit6->text();
    l.signature = Edit5->text();
    l.remark = Edit8->text();
    LeaveResult r;
    try {
        r = recordLeave(session_.db(), l);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (r.verdict != LeaveVerdict::Saved) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), leaveMessage(r.verdict),
                            this);
        // Sends the cursor to the field that can cure the refusal. A missing pick leads to the
        // code, because Enter there picks a card. For other verdicts the focus is left alone.
        if (r.verdict == LeaveVerdict::MissingCode || r.verdict == LeaveVerdict::NotPicked)
            Edit1->setFocus();
        else if (r.verdict == LeaveVerdict::MissingSignature)
            Edit5->setFocus();
        else if (r.verdict == LeaveVerdict::BadDays)
            Edit6->setFocus();
        return;
    }
    const QString code = Edit1->text().trimmed();
    Edit7->setText(r.newValidity);
    // The card stays picked and now shows its moved validity.
    DateTimePicker2->setDate(QDate::fromString(r.newValidity, QStringLiteral("yyyy-MM-dd")));
    // The leave is already saved at this point. An error here concerns the two lists, and the
    // entry is still cleared below.
    try {
        DBGrid2->setRows(leaves(session_.db(), code));
        DBGrid1->setRows(fitnessCardsByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Emptied so that a second press of 新 增 does not carry over the old signature and days. Edit7
    // is left out to keep the new validity in view.
    for (QLineEdit* e : {Edit5, Edit6, Edit8})
        e->clear();
}
