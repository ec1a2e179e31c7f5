// Window "会员卡设置": the card-kind window.
#include "frontdesk/cards/Tfrm_card.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/card_kinds.h"
#include "frontdesk/customers/key_helpers_ui.h"

using frontdesk::kTitleInfoSystem;

namespace {
// Lists the card kinds and lets the user add, stop, enable and delete them. A new kind is gathered
// as plain text from the fields and passed to addKind, whose result decides the message shown. The
// other commands work on the current row of ADOQ_card, the data module's set that the grid shows.
// Choosing 包卡 as the kind greys the fields for limits, goods discount and recharge commission.
// After an add or a deletion the list is read again through sb_sxClick.
const QStringList kFactors{"0.5", "0.55", "0.6", "0.65", "0.7", "0.75",
                           "0.8", "0.85", "0.9", "0.95", "1"};
}

Tfrm_card::Tfrm_card(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_card");
    setWindowTitle(QStringLiteral("会员卡设置"));
    // Has to come first: it creates the widgets, and the setFocus below would otherwise go through
    // a null cardkind.
    build();
    sb_sxClick();
    cardkind->setFocus();
}

void Tfrm_card::build() {
    auto* root = new QVBoxLayout(this);
    p_card = new QFrame(this);
    p_card->setObjectName("p_card");
    p_card->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p_card);
    root->addWidget(p_card);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(p_card);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(p_card);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    // The first entry becomes current by itself, so the window starts on 金额卡 with all the fields
    // enabled.
    cardkind = combo("cardkind", {QStringLiteral("金额卡"), QStringLiteral("包卡")});
    cardname = edit("cardname");
    cardmoney = edit("cardmoney");
    limup = edit("limup");
    limdown = edit("limdown");
    discount = combo("discount", kFactors);
    // A filled combo box starts on its first entry, which here is 0.5; the start value has to be
    // set to 1 by hand. The same goes for mrzk.
    discount->setCurrentText("1");
    mrzk = combo("mrzk", kFactors);
    mrzk->setCurrentText("1");
    salecard = edit("salecard");
    salecard->setText("0");
    fillcard = edit("fillcard");
    fillcard->setText("0");
    // Hidden and holding the single entry 是, this box supplies the ynvolid value that sb_xzClick
    // sends with a new kind.
    ynvolid = combo("ynvolid", {QStringLiteral("是")});
    ynvolid->hide();

    // Each logical column takes two grid columns, the label at col * 2 and the field at col * 2 +
    // 1. So col 2 puts the label in grid column 4 and the field in 5.
    auto put = [this, g](int row, int col, const QString& text, QWidget* w) {
        g->addWidget(new QLabel(text, p_card), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("卡 类 别："), cardkind);
    put(0, 1, QStringLiteral("卡 名 称："), cardname);
    put(0, 2, QStringLiteral("金    额："), cardmoney);
    put(1, 0, QStringLiteral("金额上限："), limup);
    put(1, 1, QStringLiteral("金额下限："), limdown);
    put(1, 2, QStringLiteral("货品折扣："), discount);
    put(2, 0, QStringLiteral("服务折扣："), mrzk);
    put(2, 1, QStringLiteral("销售提成："), salecard);
    put(2, 2, QStringLiteral("充值提成："), fillcard);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    auto button = [this, buttons](const char* name, const QString& text) {
        QPushButton* b = ui::namedButton(this, name, text);
        buttons->addWidget(b);
        return b;
    };
    sb_xz = button("sb_xz", QStringLiteral("新增"));
    sb_sx = button("sb_sx", QStringLiteral("刷新"));
    sb_ty = button("sb_ty", QStringLiteral("停用"));
    sb_qy = button("sb_qy", QStringLiteral("启用"));
    sb_sc = button("sb_sc", QStringLiteral("删除"));
    sb_gb = button("sb_gb", QStringLiteral("关闭"));
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_card::sb_xzClick);
    connect(sb_sx, &QPushButton::clicked, this, &Tfrm_card::sb_sxClick);
    connect(sb_ty, &QPushButton::clicked, this, &Tfrm_card::sb_tyClick);
    connect(sb_qy, &QPushButton::clicked, this, &Tfrm_card::sb_qyClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_card::sb_scClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_card::sb_gbClick);

    db_card = new QTableView(this);
    db_card->setObjectName("db_card");
    ui::bindGrid(db_card, session_.dm->ADOQ_card,
                 {{"cardkind", QStringLiteral("卡类型")},
                  {"cardname", QStringLiteral("卡名称")},
                  {"cardmoney", QStringLiteral("卡金额")},
                  {"limup", QStringLiteral("金额上限")},
                  {"limdown", QStringLiteral("金额下限")},
                  {"discount", QStringLiteral("货品折扣")},
                  {"mrzk", QStringLiteral("服务折扣")},
                  {"saletnum", QStringLiteral("售卡提成")},
                  {"filltnum", QStringLiteral("充值提成")},
                  {"ynvolid", QStringLiteral("是否有效")}});
    root->addWidget(db_card, 1);

    // cardkindChange uses limup, limdown, fillcard and discount without a null test, so it must
    // not run before they exist. Connecting here also keeps the filling of the combo box from
    // calling it.
    connect(cardkind, &QComboBox::currentTextChanged, this, &Tfrm_card::cardkindChange);

    numbers_ = new ui::NumberKeys(this, frontdesk::kTitleInfoSystem);
    // The list type is spelled out because line edits and combo boxes are mixed, and the compiler
    // cannot deduce a common element type from them.
    for (QWidget* w : std::initializer_list<QWidget*>{cardmoney, limup, limdown, discount, mrzk,
                                                      salecard, fillcard})
        numbers_->watch(w);

    enter_ = new customers::EnterChain(this);
    enter_->link(cardkind, cardname);
    enter_->link(cardname, cardmoney);
    // The next field depends on the kind. For 包卡 the limits and the goods discount are disabled
    // and cannot take the focus, so Enter goes straight to salecard; for 金额卡 it goes on to limup.
    enter_->onEnter(cardmoney, [this] {
        if (cardkind->currentText() == QStringLiteral("包卡"))
            salecard->setFocus();
        else
            limup->setFocus();
    });
    enter_->link(limup, limdown);
    enter_->link(limdown, discount);
    enter_->link(discount, salecard);
    enter_->link(salecard, fillcard);
    // mrzk ends the chain, although it stands before the two commissions in the layout.
    enter_->link(fillcard, mrzk);
}

void Tfrm_card::cardkindChange() {
    // Compared by text, so the word must stay the same as the entry given to cardkind in build and
    // the one tested in the Enter chain.
    const bool package = cardkind->currentText() == QStringLiteral("包卡");
    // Runs for both directions of the change, so going back to 金额卡 opens the fields again. Their
    // text is not cleared, and sb_xzClick passes it on even while they are greyed.
    for (QLineEdit* e : {limup, limdown, fillcard}) {
        e->setReadOnly(package);
        e->setEnabled(!package); // greyed
    }
    // A combo box has no read-only state, so disabling is enough here. mrzk and salecard stay open
    // for both kinds.
    discount->setEnabled(!package);
}

void Tfrm_card::sb_xzClick() {
    // Numbers are handed over as typed; a text that does not pass comes back from addKind as
    // BadNumber.
    cardkinds::KindInput in;
    in.cardkind = cardkind->currentText();
    in.cardname = cardname->text();
    in.cardmoney = cardmoney->text();
    in.limup = limup->text();
    in.limdown = limdown->text();
    in.discount = discount->currentText();
    in.mrzk = mrzk->currentText();
    in.ynvolid = ynvolid->currentText();
    in.salecard = salecard->text();
    in.fillcard = fillcard->text();
    cardkinds::AddResult r;
    try {
        r = cardkinds::addKind(session_.dm->ADOCon(), in);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Only Added leaves the switch. The other results return early with the inputs untouched, so
    // the user can correct them and press 新增 again.
    switch (r) {
    case cardkinds::AddResult::Empty:
        frontdesk::emptyinfo(this);
        return;
    case cardkinds::AddResult::Exists:
        ui::Messages::error(QStringLiteral("Velatra美容院综合信息管理系统"),
                            QStringLiteral("此卡名称已经存在"), this);
        return;
    case cardkinds::AddResult::BadNumber:
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("键入信息非法,请核对！"), this);
        return;
    case cardkinds::AddResult::Added:
        break;
    }
    frontdesk::clearinputs(p_card);
    cardkind->setFocus();
    // ynvolid is a child of p_card and so lies within the panel just cleared. Being hidden, it
    // could not be set back by the user, and the next add needs its 是.
    ynvolid->setCurrentText(QStringLiteral("是"));
    ynvolid->setCurrentIndex(0);
    sb_sxClick();
}

void Tfrm_card::sb_sxClick() {
    session_.dm->ADOQ_card->setSql(cardkinds::kindListSql());
    session_.dm->ADOQ_card->tryOpen();
}

// 停用 and 启用 share confirmvalid on the current row of ADOQ_card; they differ in the question and in
// the flag, false to stop and true to enable.
void Tfrm_card::sb_tyClick() {
    frontdesk::confirmvalid(session_.dm->ADOQ_card, kTitleInfoSystem, QStringLiteral("您确实要停用此卡吗?"),
                           false, this);
}
void Tfrm_card::sb_qyClick() {
    frontdesk::confirmvalid(session_.dm->ADOQ_card, kTitleInfoSystem, QStringLiteral("您确实要启用此卡吗?"),
                           true, this);
}

void Tfrm_card::sb_scClick() {
    db::DataSet* ds = session_.dm->ADOQ_card;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("信息为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(kTitleInfoSystem, QStringLiteral("您确实要删除此卡吗?"), this))
        return;
    // Taken once, before the queries, so that the look at the issued cards and the deletion use
    // the same name.
    const QString name = ds->text("cardname");
    try {
        // The issued cards of the kind, as the check sees them.
        session_.dm->ADOQ_cardgrant->setSql(
            QStringLiteral("select * from tbl_cardgrant where cardname = :n"), {{"n", name}});
        // ADOQ_cardgrant is also the set behind the grid of the issued-card window, so its former
        // query is replaced here by the cards of this kind.
        session_.dm->ADOQ_cardgrant->open();
        // The decision is deleteKind's own: it gets the connection and the name, not the set
        // opened above.
        switch (cardkinds::deleteKind(session_.dm->ADOCon(), name)) {
        case cardkinds::DeleteResult::InUse:
            ui::Messages::error(kTitleInfoSystem,
                                QStringLiteral("对不起,此卡已被会员使用,无需删除,停用即可!"), this);
            // The kind was kept, so the list needs no new reading.
            return;
        case cardkinds::DeleteResult::Gone:
            ui::Messages::error(kTitleInfoSystem, db::rowGoneText(), this);
            break; // the list is read again: the kind is no longer there
        case cardkinds::DeleteResult::Deleted:
            break;
        }
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Reached for both Deleted and Gone, since in either case the grid still shows a row that no
    // longer exists.
    sb_sxClick();
}

void Tfrm_card::sb_gbClick() {
    close();
}
