// Window "充卡提成设置": the card-recharge commission rule of each card kind.
#include "frontdesk/staff/Tf_ccset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/commission_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Lists the recharge commission rules in force and lets the user add or delete one. Each load of
// the list goes through loadRules, which sets the statement of the data module's ADOQ_cctc; the
// grid is bound to that dataset and the delete button takes its current row. Adding and deleting
// go through the commissions functions on the session's connection, so the list shows their effect
// only after another load. The card kinds are read at the first show, and later shows keep the
// window as it was left.
Tf_ccset::Tf_ccset(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("f_ccset");
    setWindowTitle(QStringLiteral("充卡提成设置"));
    sb_sc = ui::namedButton(this, "sb_sc", QStringLiteral("删除"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("新增"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("刷新"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {sb_sc, SpeedButton2, SpeedButton6, SpeedButton3})
        bar->addWidget(b);
    bar->addStretch();

    db_cctc = new QTableView(this);
    db_cctc->setObjectName("db_cctc");
    db_cctc->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::bindGrid(
        db_cctc, session_.dm->ADOQ_cctc,
        ui::columns({{"cardname", "卡 名 称"}, {"tnum", "数    值"}, {"flag", "标    识"}}));

    p_cctc = new QWidget(this);
    p_cctc->setObjectName("p_cctc");
    cardname = makeCombo(p_cctc, "cardname", {}, false); // a card kind from the list only
    tnum = makeEdit(p_cctc, "tnum");
    // This works on the keys as they are typed; addRechargeRule can still answer BadNumber, so the
    // add handler keeps its own message for that.
    ui::NumberKeys::install(tnum, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    flag = makeCombo(p_cctc, "flag", {QStringLiteral("提成率"), QStringLiteral("金额")});
    auto* g = new QGridLayout(p_cctc);
    g->addWidget(makeLabel(p_cctc, QStringLiteral("卡 名 称：")), 0, 0);
    g->addWidget(cardname, 0, 1);
    g->addWidget(makeLabel(p_cctc, QStringLiteral("数    值：")), 0, 2);
    g->addWidget(tnum, 0, 3);
    g->addWidget(makeLabel(p_cctc, QStringLiteral("标    识：")), 0, 4);
    g->addWidget(flag, 0, 5);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(db_cctc, 1);
    v->addWidget(p_cctc);
    resize(600, 420);

    connect(sb_sc, &QPushButton::clicked, this, &Tf_ccset::sb_scClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tf_ccset::SpeedButton2Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tf_ccset::SpeedButton6Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tf_ccset::SpeedButton3Click);
}

// The flag is set before FormShow runs, so a show event arriving meanwhile, for instance around an
// error box, starts no second load.
void Tf_ccset::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// The catch covers only the card names: if they cannot be read, the error is shown, the combo
// stays without them and the rules are still loaded.
void Tf_ccset::FormShow() {
    cardname->clear();
    try {
        for (const QVariantMap& r : session_.db().select(
                 QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname")))
            cardname->addItem(r.value("cardname").toString().trimmed());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // Adding the first item to an empty combo selects it, so the choice is taken back; otherwise
    // the first card kind would look chosen by the user.
    cardname->setCurrentIndex(-1);
    cardname->setEditText(QString());
    loadRules();
}

// Without a kind all recharge rules in force are loaded; with one, only the rules of that kind.
// Rules marked "否" stay out because the "yes" parameter is "是".
void Tf_ccset::loadRules(const QString& oneKind) {
    db::Params p{{"prefix", db::likePrefix(QStringLiteral("充卡提成"))},
                 {"yes", QStringLiteral("是")}};
    // The same test decides whether the statement is asked to filter by kind and whether the
    // parameter is supplied; the two must stay in step.
    if (!oneKind.isEmpty())
        p.insert("cardname", oneKind);
    session_.dm->ADOQ_cctc->setSql(commissions::activeRulesSql(!oneKind.isEmpty()), p);
    session_.dm->ADOQ_cctc->tryOpen();
}

// Needs an open list with a current row and otherwise does nothing. The rule is deleted by its id;
// an answer of false means the row was no longer there, which is shown as a database error with
// the row-gone text.
void Tf_ccset::sb_scClick() {
    db::DataSet* ds = session_.dm->ADOQ_cctc;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0)
        return;
    try {
        // The rule stays in the list until the next reload.
        if (!commissions::deleteRechargeRule(session_.db(), ds->value("id").toLongLong()))
            ui::showDbError(db::DbError(db::rowGoneText()), this);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Each refusal returns before the fields are cleared, so the user can correct what was typed. Only
// Added falls out of the switch to the clearing and the full reload.
void Tf_ccset::SpeedButton2Click() {
    const commissions::RechargeRuleInput in{cardname->currentText(), tnum->text(),
                                            flag->currentText()};
    commissions::RuleResult r;
    try {
        r = commissions::addRechargeRule(session_.db(), in);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    switch (r) {
    case commissions::RuleResult::Empty:
        frontdesk::emptyinfo(this);
        return;
    case commissions::RuleResult::BadNumber:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("键入信息非法,请核对！"), this);
        return;
    case commissions::RuleResult::Duplicate:
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                            QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), this);
        loadRules(in.cardname.trimmed()); // the list then shows that kind's rule
        return;
    case commissions::RuleResult::Added:
        break;
    }
    cardname->setCurrentIndex(-1);
    cardname->setEditText(QString());
    tnum->clear();
    flag->setCurrentIndex(-1);
    loadRules();
}

// Called without a kind, so it also widens a list that a duplicate had narrowed to one card kind.
void Tf_ccset::SpeedButton6Click() {
    loadRules();
}

void Tf_ccset::SpeedButton3Click() {
    close();
}
