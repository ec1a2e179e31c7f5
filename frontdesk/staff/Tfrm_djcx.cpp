// Window "员工提成查询": the query of the card price list's commissions.
#include "frontdesk/staff/Tfrm_djcx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/price_list.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Collects up to five filters for the card price list and, on 确定, hands them to
// loadPriceListQuery, which loads the session's shared ADOQ_cardsergood. The result therefore
// appears wherever that data set is shown, not in this dialog, which stays open for the next
// query. The first show fills the card combo from the valid cards in tbl_card. Database errors are
// reported in a box and leave the dialog and its inputs in place.
Tfrm_djcx::Tfrm_djcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_djcx");
    setWindowTitle(QStringLiteral("员工提成查询"));
    auto* g = new QGridLayout;
    cb_kmc = makeCombo(this, "cb_kmc", {});
    cb_xmlb = makeCombo(this, "cb_xmlb",
                        {QStringLiteral("美容服务"), QStringLiteral("美容货品"),
                         QStringLiteral("美发货品"), QStringLiteral("美发服务")});
    edt_xmbh = makeEdit(this, "edt_xmbh");
    edt_xmmc = makeEdit(this, "edt_xmmc");
    edt_xmdh = makeEdit(this, "edt_xmdh");
    const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("卡 名 称："), cb_kmc},
                                                  {QStringLiteral("项目类别："), cb_xmlb},
                                                  {QStringLiteral("项目编号："), edt_xmbh},
                                                  {QStringLiteral("项目名称："), edt_xmmc},
                                                  {QStringLiteral("项目代号："), edt_xmdh}};
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(makeLabel(this, rows[i].first), i, 0);
        g->addWidget(rows[i].second, i, 1);
    }
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bar);
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_djcx::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_djcx::sb_gbClick);
}

void Tfrm_djcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Showing the dialog again after it was hidden keeps the card list and the filters typed
    // before.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_djcx::FormShow() {
    try {
        cb_kmc->clear();
        for (const QVariantMap& r : session_.dm->ADOCon().select(
                 QStringLiteral(
                     "SELECT cardname FROM tbl_card WHERE ynvolid = :yes ORDER BY cardname"),
                 {{"yes", QStringLiteral("是")}}))
            cb_kmc->addItem(r.value("cardname").toString().trimmed());
        // Adding the first item to an empty combo selects it. Without this reset the first card
        // would silently become a filter.
        cb_kmc->setCurrentIndex(-1);
        cb_kmc->setEditText(QString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_djcx::sb_qdClick() {
    try {
        // The filters are passed by position: card, category, number, name, code. Keep this order
        // in step with the struct the query takes. Inputs left blank are passed as empty texts.
        loadPriceListQuery(session_.dm->ADOQ_cardsergood,
                           {cb_kmc->currentText(), cb_xmlb->currentText(), edt_xmbh->text(),
                            edt_xmmc->text(), edt_xmdh->text()});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_djcx::sb_gbClick() {
    reject();
}
