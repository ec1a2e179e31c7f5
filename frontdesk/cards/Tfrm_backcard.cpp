// Window "退    卡": the card refund window, which copies a checked card into the refunds and stops
// it.
#include "frontdesk/cards/Tfrm_backcard.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_tkcx.h"
#include "frontdesk/cards/card_form_ui.h"
#include "frontdesk/cards/card_queries.h"
#include "frontdesk/cards/card_services.h"

using frontdesk::kTitleInfoSystem;
using frontdesk::kTitleMgmtInfo;

// Refunds a card in two steps. Enter in the password field runs the card check, and an accepted
// result is kept in check_ and shown in the read-only fields; 退卡 then hands that kept check to
// refundCard. Editing the card number or password drops check_, so the check must be made again
// before a refund. A refused card also switches 退卡 off until the window is opened anew. The grid
// shows the data module's ADOQ_backcard, which is read again after a refund or a deletion.
Tfrm_backcard::Tfrm_backcard(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_backcard");
    setWindowTitle(QStringLiteral("退    卡"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("退卡信息"), this));
    p_backcard = new QFrame(this);
    p_backcard->setObjectName("p_backcard");
    auto* g = new QGridLayout(p_backcard);
    root->addWidget(p_backcard);
    cards::FieldGrid fields(p_backcard, g, 2);
    auto edit = [&](const char* name, const QString& label) { return fields.edit(name, label); };
    memno = edit("memno", QStringLiteral("会员编号："));
    memname = edit("memname", QStringLiteral("会员姓名："));
    cardid = edit("cardid", QStringLiteral("卡 编 号："));
    cardname = edit("cardname", QStringLiteral("卡 名 称："));
    password = edit("password", QStringLiteral("密    码："));
    surmoney = edit("surmoney", QStringLiteral("所剩余额："));
    cardyj = edit("cardyj", QStringLiteral("卡 押 金："));
    sellmoney = edit("sellmoney", QStringLiteral("售卡金额："));
    operno = edit("operno", QStringLiteral("操作员编号："));
    opername = edit("opername", QStringLiteral("操作员姓名："));
    password->setEchoMode(QLineEdit::Password);
    // The card number and password stay open for typing. The other fields are filled by showCard
    // or, for the two operator fields, from the session at the end of this constructor.
    for (QLineEdit* e : {memno, memname, cardname, surmoney, cardyj, sellmoney, operno, opername})
        e->setReadOnly(true);

    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    cards::ButtonRow<Tfrm_backcard> buttons(this, bar);
    sb_tk = buttons.add("sb_tk", QStringLiteral("退卡"), &Tfrm_backcard::sb_tkClick);
    sb_sx = buttons.add("sb_sx", QStringLiteral("刷新"), &Tfrm_backcard::sb_sxClick);
    sb_cx = buttons.add("sb_cx", QStringLiteral("查询"), &Tfrm_backcard::sb_cxClick);
    sb_sc = buttons.add("sb_sc", QStringLiteral("删除"), &Tfrm_backcard::sb_scClick);
    sb_gb = buttons.add("sb_gb", QStringLiteral("关闭"), &Tfrm_backcard::sb_gbClick);

    db_backcard = new QTableView(this);
    db_backcard->setObjectName("db_backcard");
    ui::bindGrid(db_backcard, session_.dm->ADOQ_backcard,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"cardid", QStringLiteral("卡 编 号")},
                  {"cardname", QStringLiteral("卡名称")},
                  {"surmoney", QStringLiteral("剩余金额")},
                  {"grantdate", QStringLiteral("发卡日期")},
                  {"cardyj", QStringLiteral("卡 押 金")},
                  {"sellmoney", QStringLiteral("售卡金额")},
                  {"cardmoney", QStringLiteral("卡 面 值")},
                  {"sellname", QStringLiteral("员工姓名")},
                  {"backdate", QStringLiteral("退卡日期")},
                  {"operno", QStringLiteral("操作员编号")},
                  {"opername", QStringLiteral("操作员姓名")}});
    // Columns count from 0 in the order bound above, so 8 is cardmoney. A column added before it
    // shifts the number, and this line must then follow.
    db_backcard->setColumnHidden(8, true);
    root->addWidget(db_backcard, 1);

    // Enter acts as Tab; in the password it checks the card.
    for (QLineEdit* e : {memno, memname, cardid, cardname, surmoney, cardyj, sellmoney, operno})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The password is left out of the loop above because its Enter must run the check;
    // passwordEnter moves the focus itself.
    connect(password, &QLineEdit::returnPressed, this, &Tfrm_backcard::passwordEnter);
    // A check belongs to the card number and password it was made with.
    for (QLineEdit* e : {cardid, password})
        connect(e, &QLineEdit::textChanged, this, [this] { check_ = {}; });

    // A failed read is reported inside sb_sxClick and not thrown on, so the window still opens
    // with the operator fields filled.
    sb_sxClick();
    operno->setText(session_.op.no.trimmed());
    opername->setText(session_.op.name.trimmed());
    cardid->setFocus();
}

// Serves both refusals: the verdict of the first check in passwordEnter, and the card verdict that
// comes back with a failed refund in sb_tkClick.
void Tfrm_backcard::refuse(cards::Verdict v) {
    check_ = {};
    ui::Messages::error(kTitleInfoSystem, cards::verdictMessage(cards::CardUse::Refund, v), this);
    // A failed check keeps 退卡 off for the window's life.
    sb_tk->setEnabled(false);
}

void Tfrm_backcard::passwordEnter() {
    // Without a card number there is nothing to check: Enter just moves on, with no message and
    // with 退卡 left as it is.
    if (cardid->text().trimmed().isEmpty()) {
        focusNextChild();
        return;
    }
    cards::CardCheck r;
    try {
        r = cards::checkCard(session_.db(), cards::CardUse::Refund,
                             {cardid->text(), password->text(), QString(), session_.now()});
    } catch (const std::exception& e) {
        // A database error says nothing about the card, so it does not go through refuse: 退卡 stays
        // as it was and Enter can be pressed again.
        ui::showDbError(e, this);
        return;
    }
    if (!r.accepted()) {
        refuse(r.verdict);
        return;
    }
    showCard(r);
    // Skips the card fields just filled, which are read-only.
    operno->setFocus();
}

void Tfrm_backcard::showCard(const cards::CardCheck& accepted) {
    // The setText calls below touch neither cardid nor password, so they do not set off the
    // textChanged handler that would empty check_ again.
    check_ = accepted;
    const QVariantMap& card = accepted.card;
    // A column that is missing or NULL gives an empty text. An empty memname, for example, later
    // makes sb_tkClick stop at its test for blank fields.
    auto text = [&card](const char* c) {
        return card.value(QString::fromLatin1(c)).toString().trimmed();
    };
    auto money = [&card](const char* c) {
        return Money::fromVariant(card.value(QString::fromLatin1(c))).toString(2);
    };
    cardname->setText(text("cardname"));
    memno->setText(text("memno"));
    memname->setText(text("memname"));
    surmoney->setText(money("surmoney"));
    cardyj->setText(money("cardyj"));
    sellmoney->setText(money("sellmoney"));
}

void Tfrm_backcard::sb_tkClick() {
    // This covers the fields that showCard fills as well, so pressing 退卡 in a fresh window stops
    // here, memno being still empty.
    for (QLineEdit* e : {memno, memname, cardid, cardname, password, surmoney, cardyj, sellmoney,
                         operno, opername})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    // The kept check must be accepted and must be for the card number now in the field. Both sides
    // are trimmed, so padding from the database or the keyboard does not count as a difference.
    if (!check_.accepted() ||
        check_.card.value("cardid").toString().trimmed() != cardid->text().trimmed()) {
        frontdesk::emptyinfo(this);
        return;
    }
    cards::RefundResult r;
    try {
        r = cards::refundCard(session_.db(), check_, operno->text(), opername->text(),
                              session_.now().date());
    } catch (const std::exception& e) {
        // check_ is kept here, so another press repeats the refund request with the same check.
        ui::showDbError(e, this);
        return;
    }
    if (r.verdict == cards::RefundVerdict::FiguresMoved) {
        // The card still passes its checks: the window shows it as it stands,
        // and 退卡 refunds that once the cashier has read it.
        ui::Messages::error(kTitleInfoSystem, cards::refundMessage(check_, r), this);
        // Must come after refundMessage, which still needs the old check_: showCard replaces it
        // with the figures in r.now, and the next press sends those.
        showCard({cards::Verdict::Accepted, r.now});
        return;
    }
    // The check is spent whether the card was refunded or refused, so one check cannot be sent for
    // a second refund after either outcome.
    check_ = {};
    if (r.verdict != cards::RefundVerdict::Refunded) {
        // FiguresMoved has returned above, so what is left here is a refusal; r.card tells why the
        // card failed.
        refuse(r.card);
        return;
    }
    // operno and opername are left out: they belong to the operator, and the next refund needs
    // them filled.
    for (QLineEdit* e : {memno, memname, cardid, cardname, password, surmoney, cardyj, sellmoney})
        e->clear();
    sb_sxClick();
    cardid->setFocus();
}

void Tfrm_backcard::sb_sxClick() {
    try {
        cards::loadRefunds(session_.dm->ADOQ_backcard);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_backcard::sb_cxClick() {
    Tfrm_tkcx d(session_, this);
    ui::execModal(d);
}

void Tfrm_backcard::sb_scClick() {
    // A refund row is the trace of a balance paid back: only the
    // administrator removes one.
    if (!frontdesk::isAdministrator(session_.op.name)) {
        ui::Messages::info(frontdesk::kTitleMgmt, QStringLiteral("对不起，你没有此权限！"), this);
        return;
    }
    if (!ui::Messages::askYes(kTitleMgmtInfo, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    db::DataSet* ds = session_.dm->ADOQ_backcard;
    // The deletion takes its card number from the current row, so an open set with a row selected
    // is required.
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(kTitleMgmtInfo, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    try {
        // The card stays stopped; without its refund row it may be enabled.
        cards::deleteRefund(session_.db(), ds->text("cardid"));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Reached after a deletion that did not throw, so that the removed row leaves the grid.
    sb_sxClick();
}

void Tfrm_backcard::sb_gbClick() {
    close();
}
