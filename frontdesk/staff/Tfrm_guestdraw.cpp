// Window "点客提成设置": the bands of the per-visit commission by line amount.
#include "frontdesk/staff/Tfrm_guestdraw.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/commission_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Shows the commission bands in a grid and adds or deletes them, with the entry fields in the
// panel p_guestdraw. The grid is bound to the shared dataset ADOQ_guestdraw, so adding goes
// through commissions::addBand and the list must then be loaded again to show the new band. A band
// needs its number in tno before it is saved, and a fresh one after it is saved or refused as a
// duplicate. The first show opens the dataset if nothing has opened it yet.
Tfrm_guestdraw::Tfrm_guestdraw(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_guestdraw");
    setWindowTitle(QStringLiteral("点客提成设置"));
    auto* heading = makeLabel(this, QStringLiteral("美容师单次点客提成设置"));

    p_guestdraw = new QWidget(this);
    p_guestdraw->setObjectName("p_guestdraw");
    tno = makeEdit(p_guestdraw, "tno");
    tno->setReadOnly(true);
    limup = makeEdit(p_guestdraw, "limup");
    limdown = makeEdit(p_guestdraw, "limdown");
    tnum = makeEdit(p_guestdraw, "tnum");
    flag = makeCombo(p_guestdraw, "flag", {QStringLiteral("提成率"), QStringLiteral("金额")});
    // Watches just the three fields typed as figures; tno is read-only and flag is a choice. The
    // window is passed as parent.
    auto* keys = new ui::NumberKeys(this, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    for (QWidget* w : {limup, limdown, tnum})
        keys->watch(w);
    auto* g = new QGridLayout(p_guestdraw);
    g->addWidget(makeLabel(p_guestdraw, QStringLiteral("编    号：")), 0, 0);
    g->addWidget(tno, 0, 1);
    g->addWidget(makeLabel(p_guestdraw, QStringLiteral("消费金额上限：")), 0, 2);
    g->addWidget(limup, 0, 3);
    g->addWidget(makeLabel(p_guestdraw, QStringLiteral("消费金额下限：")), 1, 0);
    g->addWidget(limdown, 1, 1);
    g->addWidget(makeLabel(p_guestdraw, QStringLiteral("数    值：")), 1, 2);
    g->addWidget(tnum, 1, 3);
    g->addWidget(makeLabel(p_guestdraw, QStringLiteral("标        识：")), 2, 0);
    g->addWidget(flag, 2, 1);

    sb_xz = ui::namedButton(this, "sb_xz", QStringLiteral("新增"));
    sb_xc = ui::namedButton(this, "sb_xc", QStringLiteral("删除"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("刷新"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {sb_xz, sb_xc, sb_gb, SpeedButton1})
        bar->addWidget(b);
    bar->addStretch();

    db_guestdraw = new QTableView(this);
    db_guestdraw->setObjectName("db_guestdraw");
    ui::bindGrid(db_guestdraw, session_.dm->ADOQ_guestdraw,
                 ui::columns({{"tno", "编    号"},
                              {"limup", "消费金额上限"},
                              {"limdown", "消费金额下限"},
                              {"tnum", "数    值"},
                              {"flag", "标    识"}}));

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(p_guestdraw);
    v->addLayout(bar);
    v->addWidget(db_guestdraw, 1);
    resize(640, 460);

    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_guestdraw::sb_xzClick);
    connect(sb_xc, &QPushButton::clicked, this, &Tfrm_guestdraw::sb_xcClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_guestdraw::sb_gbClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_guestdraw::SpeedButton1Click);
}

// Qt sends a show event each time a hidden window appears again, so the flag limits the loading to
// the first. It is set before the call, so that a show event arriving while FormShow runs cannot
// start it a second time.
void Tfrm_guestdraw::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// The dataset belongs to the data module and may be open already; then its present rows are shown
// without a new query.
void Tfrm_guestdraw::FormShow() {
    if (!session_.dm->ADOQ_guestdraw->isOpen())
        session_.dm->ADOQ_guestdraw->tryOpen();
}

// Takes a number if needed, saves the band, then acts on the result. Empty input, a database error
// and refusals other than a duplicate return early with the entries kept; a duplicate or a saved
// band clears them and moves on to a new number.
void Tfrm_guestdraw::sb_xzClick() {
    // A number the window could not take (the database away at its opening or after the last
    // band) is taken now.
    if (!frontdesk::numberAtUse(session_, QStringLiteral("dk"), tno, this))
        return;
    // Copied now because the panel holding tno is cleared before the messages about this band are
    // set up.
    const QString number = tno->text().trimmed();
    const commissions::BandInput in{tno->text(), limup->text(), limdown->text(), tnum->text(),
                                    flag->currentText()};
    commissions::BandResult r;
    try {
        r = commissions::addBand(session_.db(), in);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    if (r == commissions::BandResult::Empty) {
        frontdesk::emptyinfo(this);
        return;
    }
    if (r != commissions::BandResult::Added) {
        // A duplicate differs in two ways: it gets the other title, and it goes on to the clearing
        // below, as its number cannot be used again. With any other refusal the method ends after
        // the message.
        const bool dup = r == commissions::BandResult::Duplicate;
        ui::Messages::error(
            QString::fromUtf8(dup ? frontdesk::kTitleMgmtInfo : frontdesk::kTitleInfoSystem),
            commissions::bandMessage(r), this);
        if (!dup)
            return; // the entries stay for correction, the number with them
    }
    frontdesk::clearinputs(p_guestdraw);
    limup->setFocus();
    // The shown number was reserved when it was taken: the next band gets a
    // fresh one, also after a refused number.
    if (r != commissions::BandResult::Added) {
        // Only a duplicate gets here, as the other refusals have returned. The reload also brings
        // in the band that already holds the number, if the list did not show it yet.
        frontdesk::newserialno(session_, QStringLiteral("dk"), tno, this);
        SpeedButton1Click();
        return;
    }
    // The steps after the band stands are told as such, in one box.
    ui::AfterSave after(QStringLiteral("编号 %1 的提成档位").arg(number), this);
    // Runs only once addBand has reported Added, so trouble in these steps does not mean that the
    // band is missing. The reload uses the same SQL as SpeedButton1Click; keep both texts alike,
    // or the order of the list would change between saving and refreshing.
    frontdesk::nextNumberAfterSave(session_, QStringLiteral("dk"), tno, after);
    after.run(QStringLiteral("刷新列表"), [this] {
        session_.dm->ADOQ_guestdraw->reopen(
            QStringLiteral("select * from tbl_guestdraw order by tno"));
    });
}

void Tfrm_guestdraw::sb_xcClick() {
    // No number is passed: the helper gets the dataset the grid is bound to, and the entry fields
    // play no part in the deletion.
    frontdesk::confirmdelete(session_.dm->ADOQ_guestdraw, this);
}

void Tfrm_guestdraw::sb_gbClick() {
    close();
}

void Tfrm_guestdraw::SpeedButton1Click() {
    // Set on each refresh, so the full list in number order comes back whatever SQL the dataset
    // held before.
    session_.dm->ADOQ_guestdraw->setSql(QStringLiteral("select * from tbl_guestdraw order by tno"));
    session_.dm->ADOQ_guestdraw->tryOpen();
}
