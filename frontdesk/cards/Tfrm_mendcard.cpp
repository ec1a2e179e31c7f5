// Window "会员卡补发": the card reissue window, which gives a checked card a new number with its
// balance and history.
#include "frontdesk/cards/Tfrm_mendcard.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/card_form_ui.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"

using frontdesk::kTitleInfoSystem;

// Moves an issued card to a new number in three steps. A click on the list fills the card fields,
// Enter in the password checks the card and keeps the result in check_, and sb_bfClick hands that
// check with the new number to cards::reissueCard. The list is a data set shared through the
// session, so its row changes and reloads can come from outside this window; its signals are tied
// to forgetCheck to keep an accepted check from outliving the row it was made for.
Tfrm_mendcard::Tfrm_mendcard(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_mendcard");
    setWindowTitle(QStringLiteral("会员卡补发"));
    auto* root = new QVBoxLayout(this);
    p_mendcard = new QFrame(this);
    p_mendcard->setObjectName("p_mendcard");
    auto* g = new QGridLayout(p_mendcard);
    root->addWidget(p_mendcard);
    cards::FieldGrid fields(p_mendcard, g, 3);
    auto edit = [&](const char* name, const QString& label) { return fields.edit(name, label); };
    memno = edit("memno", QStringLiteral("会员编号："));
    memname = edit("memname", QStringLiteral("会员姓名："));
    cardid = edit("cardid", QStringLiteral("卡 编 号："));
    cardname = edit("cardname", QStringLiteral("卡 名 称："));
    password = edit("password", QStringLiteral("密    码："));
    mendid = edit("mendid", QStringLiteral("补卡编号："));
    password->setEchoMode(QLineEdit::Password);
    // The card can only be chosen from the list, and cardname appears only after an accepted
    // check. The operator types just the password and the new number.
    for (QLineEdit* e : {memno, memname, cardid, cardname})
        e->setReadOnly(true);

    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    cards::ButtonRow<Tfrm_mendcard> buttons(this, bar);
    sb_bf = buttons.add("sb_bf", QStringLiteral("补发"), &Tfrm_mendcard::sb_bfClick);
    sb_sx = buttons.add("sb_sx", QStringLiteral("刷新"), &Tfrm_mendcard::sb_sxClick);
    sb_cx = buttons.add("sb_cx", QStringLiteral("查询"), &Tfrm_mendcard::sb_cxClick);
    sb_gb = buttons.add("sb_gb", QStringLiteral("关闭"), &Tfrm_mendcard::sb_gbClick);

    db::DataSet* ds = session_.dm->ADOQ_cardgrant;
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, ds,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"cardid", QStringLiteral("卡 编 号")},
                  {"cardname", QStringLiteral("卡 名 称")},
                  {"surmoney", QStringLiteral("剩余金额")},
                  {"grantdate", QStringLiteral("发卡日期")},
                  {"voldate", QStringLiteral("有效期至")},
                  {"cardyj", QStringLiteral("卡 押 金")},
                  {"sellmoney", QStringLiteral("售卡金额")},
                  {"cardmoney", QStringLiteral("面    值")},
                  {"sellname", QStringLiteral("售 卡 人")},
                  {"sellnameno", QStringLiteral("售卡人编号")},
                  {"operno", QStringLiteral("操作员编号")},
                  {"opername", QStringLiteral("操作员姓名")},
                  {"ynvolid", QStringLiteral("是否有效")}});
    // Counting from 0, column 10 is cardmoney. The index has to move along if columns are added
    // before it.
    DBGrid1->setColumnHidden(10, true);
    root->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::clicked, this, &Tfrm_mendcard::DBGrid1CellClick);

    // Enter acts as Tab; in the new number it goes to the password, in the
    // password it checks it.
    for (QLineEdit* e : {memno, memname, cardid, cardname})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(mendid, &QLineEdit::returnPressed, this, [this] { password->setFocus(); });
    connect(password, &QLineEdit::returnPressed, this, &Tfrm_mendcard::passwordEnter);

    // A check belongs to the current row of the shared list: another row, a
    // reload of the list or another password typed clears it.
    connect(ds, &db::DataSet::currentRowChanged, this, &Tfrm_mendcard::forgetCheck);
    connect(ds, &db::DataSet::reset, this, &Tfrm_mendcard::forgetCheck);
    connect(password, &QLineEdit::textChanged, this, &Tfrm_mendcard::forgetCheck);

    sb_sxClick();
    mendid->setFocus();
}

// Runs on each change of the password text, so it returns at once when there is nothing to drop.
// Clearing cardname along with the check also makes the blank-field test in sb_bfClick stop a
// reissue until the password is confirmed again.
void Tfrm_mendcard::forgetCheck() {
    if (!check_.accepted())
        return;
    check_ = {};
    cardname->clear();
}

// Emptying a filled password fires textChanged, which drops the check as well. After a reissue
// this is what discards the used check.
void Tfrm_mendcard::clearFields() {
    for (QLineEdit* e : {memno, memname, cardid, cardname, password, mendid})
        e->clear();
}

// A click always starts over: even the same row clicked again needs its password confirmed anew.
// The password and the new number already typed are kept.
void Tfrm_mendcard::DBGrid1CellClick() {
    db::DataSet* ds = session_.dm->ADOQ_cardgrant;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0)
        return;
    forgetCheck();
    // The fields are emptied so that a card taken earlier does not stay in them while a stopped
    // card is the current row.
    if (ds->text("ynvolid") == QStringLiteral("否")) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此卡已停用,请核对!"), this);
        clearFields();
        return;
    }
    memno->setText(ds->text("memno"));
    memname->setText(ds->text("memname"));
    cardid->setText(ds->text("cardid"));
    password->setFocus();
}

// Checks the card of the list's current row; the cardid field only has to be filled. No member
// number is passed to checkCard, since the member here comes with the row and is not picked
// separately.
void Tfrm_mendcard::passwordEnter() {
    db::DataSet* ds = session_.dm->ADOQ_cardgrant;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0 ||
        cardid->text().trimmed().isEmpty())
        return;
    // Dropped before the database is asked, so a refusal or an error leaves no check behind.
    forgetCheck();
    cards::CardCheck r;
    try {
        // The current card of the list, read again as it stands.
        r = cards::checkCard(session_.db(), cards::CardUse::Reissue,
                             {ds->text("cardid"), password->text(), QString(), session_.now()});
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (!r.accepted()) {
        ui::Messages::error(kTitleInfoSystem,
                            cards::verdictMessage(cards::CardUse::Reissue, r.verdict), this);
        return;
    }
    check_ = r;
    cardname->setText(r.card.value("cardname").toString().trimmed());
    mendid->setFocus();
}

// Needs all fields filled and an accepted check for the card shown. The card to move is taken from
// check_, not from the text fields.
void Tfrm_mendcard::sb_bfClick() {
    for (QLineEdit* e : {memno, memname, cardid, password, cardname, mendid})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    // The check follows the current row, while cardid follows the last click. If A100 was clicked,
    // the current row then moved to A101 and the password was entered, the check is for A101 but
    // the field shows A100, and nothing is reissued.
    if (!check_.accepted() ||
        check_.card.value("cardid").toString().trimmed() != cardid->text().trimmed()) {
        frontdesk::emptyinfo(this);
        return;
    }
    cards::ReissueResult r;
    try {
        r = cards::reissueCard(session_.db(), check_, mendid->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // The card itself no longer passes, so its check is void and the reason comes from r.card. The
    // refusals handled after this keep the check, so another number can be tried without entering
    // the password again.
    if (r.verdict == cards::ReissueVerdict::CardRefused) {
        forgetCheck();
        ui::Messages::error(kTitleInfoSystem,
                            cards::verdictMessage(cards::CardUse::Reissue, r.card), this);
        return;
    }
    if (r.verdict != cards::ReissueVerdict::Reissued) {
        ui::Messages::error(kTitleInfoSystem, cards::reissueMessage(r.verdict), this);
        return;
    }
    clearFields();
    // The reissue already stands at this point. If the reload fails, sb_sxClick shows the error
    // and the list merely remains to be refreshed.
    sb_sxClick();
}

void Tfrm_mendcard::sb_sxClick() {
    try {
        frontdesk::loadValidCards(session_.dm->ADOQ_cardgrant);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_mendcard::sb_cxClick() {
    // Set before the dialog is created, so the mode is in place from its constructor on.
    session_.handover.querymode = 2;
    Tfrm_hykffcx d(session_, this);
    ui::execModal(d);
}

void Tfrm_mendcard::sb_gbClick() {
    close();
}
