// Window "转卡" (heading 会员卡转卡): moves an issued card to another kind, holder and balance,
// with a record kept.
#include "frontdesk/cards/TZhuanKa_F.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/card_form_ui.h"
#include "frontdesk/cards/pick_list_ui.h"

namespace {
// A balance as the field shows it: two decimals, or four when it has them.
QString balanceText(const Money& m) {
    // 12.5 shows as "12.50", while 12.3456 differs from its rounded value and shows in full, so
    // the field never hides part of the balance.
    return m.rounded(2) == m ? m.toString(2) : m.toString(4);
}
} // namespace

// Builds the fields and two pick lists, then ties the picked state to the text: typing in a code
// or name field drops what was picked for it. The widgets are created in the order the user goes
// through them, which is also Qt's default tab order.
TZhuanKa_F::TZhuanKa_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("ZhuanKa_F");
    setWindowTitle(QStringLiteral("转卡"));
    cards_ = new db::DataSet(session_.db(), QStringLiteral("ADOQ_zkcard"), this);
    members_ = new db::DataSet(session_.db(), QStringLiteral("ADOQ_zkmember"), this);

    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("会员卡转卡"), this));
    auto* g = new QGridLayout;
    root->addLayout(g);
    cards::FieldGrid fields(this, g, 1);
    memcode = fields.edit("memcode", QStringLiteral("会员代号"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, cards_,
                 {{"memcode", QStringLiteral("会员代号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"cardid", QStringLiteral("会员卡号")},
                  {"cardname", QStringLiteral("会员卡名称")},
                  {"surmoney", QStringLiteral("会员卡余额")}});
    memname = fields.edit("memname", QStringLiteral("会员姓名"));
    cardid = fields.edit("cardid", QStringLiteral("会员卡号"));
    oldcardname = fields.edit("oldcardname", QStringLiteral("原卡名称"));
    newcardname = new QComboBox(this);
    fields.add(newcardname, "newcardname", QStringLiteral("现卡名称"));
    surmoney = fields.edit("surmoney", QStringLiteral("卡中余额"));
    newmemname = fields.edit("newmemname", QStringLiteral("现会员姓名"));
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, members_,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")}});
    // These three describe the card as read and are changed only through showCard and forgetCard.
    // The balance stays editable, because a transfer may set a new one.
    for (QLineEdit* e : {memname, cardid, oldcardname})
        e->setReadOnly(true);

    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    cards::ButtonRow<TZhuanKa_F> buttons(this, bar);
    sb_qk = buttons.add("sb_qk", QStringLiteral("清空"), &TZhuanKa_F::sb_qkClick);
    sb_qd = buttons.add("sb_qd", QStringLiteral("确定"), &TZhuanKa_F::sb_qdClick);
    sb_gb = buttons.add("sb_gb", QStringLiteral("关闭"), &TZhuanKa_F::sb_gbClick);

    new cards::PickList(
        memcode, DBGrid1, cards_,
        [this](const QString& t) {
            // memno is selected although the grid doesn't show it: showCard needs it for the
            // holder sent along with the transfer.
            cards_->setSql(QStringLiteral("SELECT memno, memcode, memname, cardid, cardname, "
                                          "surmoney FROM tbl_cardgrant WHERE memcode LIKE :p "
                                          "ESCAPE '\\' ORDER BY memcode, cardid"),
                           {{"p", db::likePrefix(t)}});
            return cards_->tryOpen();
        },
        [this] { showCard(cards_->currentMap()); });
    new cards::PickList(
        newmemname, DBGrid2, members_,
        [this](const QString& t) {
            // The field is labelled as a name, but what is typed is matched against the start of
            // the member code; the name replaces it after the pick.
            members_->setSql(QStringLiteral("SELECT memno, memname, memcode FROM tbl_member "
                                            "WHERE memcode LIKE :p ESCAPE '\\' ORDER BY memcode"),
                             {{"p", db::likePrefix(t)}});
            return members_->tryOpen();
        },
        [this] {
            // The whole holder is kept, as the name shown afterwards wouldn't tell apart two
            // members who share it.
            pickedHolder_ = cards::TransferHolder{
                members_->text("memno"), members_->text("memcode"), members_->text("memname")};
            newmemname->setText(pickedHolder_->memname);
        });
    // Wide enough for the card list to show its columns whole as it drops down.
    ui::widenToShowColumns(this, DBGrid1);
    // A card is the one picked for the code shown; a holder the one picked
    // for the name shown.
    connect(memcode, &QLineEdit::textEdited, this, &TZhuanKa_F::forgetCard);
    // textEdited fires for the user's typing but not for setText, so putting the picked name in
    // the field doesn't drop the holder just picked. With textChanged it would.
    connect(newmemname, &QLineEdit::textEdited, this, [this] { pickedHolder_.reset(); });
}

// The window is created once and shown again, so the kinds are read at each show and include those
// added since.
void TZhuanKa_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TZhuanKa_F::FormShow() {
    newcardname->clear();
    try {
        for (const QVariantMap& r : session_.db().select(
                 QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname")))
            newcardname->addItem(r.value("cardname").toString().trimmed());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (newcardname->count() == 0)
        ui::Messages::info(frontdesk::kTitleInfoSystem,
                           QStringLiteral("您还没有定义会员卡的种类，请先定义会员卡！"), this);
    // Adding the first item to an empty combo box selects it. Clearing the selection makes the
    // user choose the new kind instead of taking the first by accident.
    newcardname->setCurrentIndex(-1);
}

// Used for a picked row and for the row that a refused transfer hands back, so both need the same
// column names. Setting the code here doesn't set off forgetCard, which listens to typing only.
void TZhuanKa_F::showCard(const QVariantMap& card) {
    auto text = [&card](const char* c) {
        return card.value(QString::fromLatin1(c)).toString().trimmed();
    };
    memcode->setText(text("memcode"));
    memname->setText(text("memname"));
    cardid->setText(text("cardid"));
    oldcardname->setText(text("cardname"));
    shownHolder_ = {text("memno"), text("memcode"), text("memname")};
    // Keeps the balance as read, apart from the editable text. Having a value here is also the
    // mark that a card is picked.
    pickedBalance_ = Money::fromVariant(card.value("surmoney"));
    surmoney->setText(balanceText(*pickedBalance_));
}

// Leaves the member code alone, because it runs while the user is typing there.
void TZhuanKa_F::forgetCard() {
    pickedBalance_.reset();
    shownHolder_ = {};
    for (QLineEdit* e : {memname, cardid, oldcardname, surmoney})
        e->clear();
}

// Clears both picks explicitly, since clearing a field in code doesn't emit textEdited and the
// handlers that drop them wouldn't run.
void TZhuanKa_F::sb_qkClick() {
    forgetCard();
    memcode->clear();
    newmemname->clear();
    pickedHolder_.reset();
    newcardname->setCurrentIndex(-1);
    DBGrid1->hide();
    DBGrid2->hide();
}

// Gathers what the window showed and what the user chose, lets transferCard decide, and acts on
// its verdict. The fields are emptied only after a completed transfer, so after a refusal the user
// can correct the entry and try again.
void TZhuanKa_F::sb_qdClick() {
    cards::TransferRequest req;
    req.memcode = memcode->text();
    // Without a picked card the number is sent empty.
    req.cardid = pickedBalance_ ? cardid->text() : QString();
    req.newCardname = newcardname->currentText();
    req.shownHolder = shownHolder_;
    req.shownCardname = oldcardname->text();
    // The balance as read and the text as it stands now go together, so an edited balance can be
    // told from an untouched one.
    req.pickedBalance = pickedBalance_.value_or(Money());
    req.balanceText = surmoney->text();
    // If the name was edited after a pick, the text is still sent but pickedHolder is empty, so
    // typed text alone doesn't pass as a picked member.
    req.typedHolder = newmemname->text();
    req.pickedHolder = pickedHolder_;
    req.operno = session_.op.no;
    req.opername = session_.op.name;
    req.now = session_.now();
    cards::TransferVerdict v;
    QVariantMap now;
    try {
        // The last argument receives the card's current row, which the Changed branch below uses
        // for its message and to refill the fields.
        v = cards::transferCard(session_.db(), req, &now);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (v == cards::TransferVerdict::NoCard)
        return; // nothing picked: nothing changes
    if (v == cards::TransferVerdict::Changed) {
        // Another till moved the card: the window shows it as it stands (the
        // new kind and holder chosen stay), and 确定 moves that once read.
        ui::Messages::error(frontdesk::kTitleInfoSystem, cards::transferChangedMessage(req, now),
                            this);
        // Replaces the balance field too, so an amount the user had edited is lost and has to be
        // entered again against the new balance.
        showCard(now);
        return;
    }
    if (v != cards::TransferVerdict::Transferred) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, cards::transferMessage(v), this);
        return;
    }
    // Also drops the picked card, so a second click on the button can't repeat the transfer.
    sb_qkClick();
}

// Closing hides the window without clearing it. Entries left in the fields are there at the next
// show, except the new kind, which FormShow resets.
void TZhuanKa_F::sb_gbClick() {
    close();
}
