// Dialog "项目提成金额修改": changes the commission amount of the current course.
#include "frontdesk/staff/Tfrm_xmtcjexg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/staff/course_commissions.h"
#include "frontdesk/staff/staff_widgets.h"

// Changes the commission amount of the row that is current in the shared ADOQ_empdraw set. The
// caller chooses the row by making it current beforehand; the dialog reads its lsid, writes the
// amount straight to the database and then reopens the set to show it.
Tfrm_xmtcjexg::Tfrm_xmtcjexg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xmtcjexg");
    setWindowTitle(QStringLiteral("项目提成金额修改"));
    auto* box = new QGroupBox(QStringLiteral("项目提成金额修改"), this);
    edt_xmtcjexg = staff::makeEdit(box, "edt_xmtcjexg");
    auto* h = new QHBoxLayout(box);
    h->addWidget(edt_xmtcjexg);
    bt_qd = ui::namedButton(this, "bt_qd", QStringLiteral("确 定"));
    bt_gb = ui::namedButton(this, "bt_gb", QStringLiteral("关 闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(bt_qd);
    bar->addWidget(bt_gb);
    auto* v = new QVBoxLayout(this);
    v->addWidget(box);
    v->addLayout(bar);
    connect(bt_qd, &QPushButton::clicked, this, &Tfrm_xmtcjexg::bt_qdClick);
    connect(bt_gb, &QPushButton::clicked, this, &Tfrm_xmtcjexg::bt_gbClick);
}

void Tfrm_xmtcjexg::bt_qdClick() {
    db::DataSet* ds = session_.dm->ADOQ_empdraw;
    // Without an open set and a current row there is nothing to change, and the button does
    // nothing.
    if (!ds->isOpen() || ds->currentRow() < 0)
        return;
    // Kept for two uses: it names the row to write, and it finds that row again after tryOpen has
    // reread the set and the old position no longer counts.
    const QString lsid = ds->text("lsid");
    try {
        // There are two ways to fail: false means the typed text was not accepted as an amount,
        // while a DbError comes from the database. In both cases the set is not reread and the
        // text stays for another try.
        if (!courses::setDrawMoney(session_.db(), lsid, edt_xmtcjexg->text())) {
            ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                                QStringLiteral("键入信息非法,请核对！"), this);
            return;
        }
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // The list shows the new amount, on the same course.
    if (ds->tryOpen())
        ds->locate(QStringLiteral("lsid"), lsid);
}

void Tfrm_xmtcjexg::bt_gbClick() {
    close();
}
