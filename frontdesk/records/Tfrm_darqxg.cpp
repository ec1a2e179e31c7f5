// Window "档案日期修改": changes the first-visit date of the list's current record.
#include "frontdesk/records/Tfrm_darqxg.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/widgets.h"

// Edits one column, drawdate, of whichever row is current in the set handed over by the opening
// list. The constructor reads that row at once, so the set must be non-null and placed on a
// record; the slot later writes the picked date back through the same set.
Tfrm_darqxg::Tfrm_darqxg(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent)
    : QDialog(parent), session_(session), listSet_(listSet) {
    setObjectName("frm_darqxg");
    setWindowTitle(QStringLiteral("档案日期修改"));
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("初诊日期："), this));
    dtp_rq = new QDateEdit(this);
    dtp_rq->setObjectName("dtp_rq");
    dtp_rq->setDisplayFormat("yyyy-MM-dd");
    dtp_rq->setCalendarPopup(true);
    // Keeps only the date part: "2024-03-05 14:20:00" is cut to "2024-03-05". An empty or
    // unreadable value gives an invalid QDate, and the session's date is offered instead.
    const QDate own = QDate::fromString(listSet_->text("drawdate").left(10), "yyyy-MM-dd");
    dtp_rq->setDate(own.isValid() ? own : session_.now().date());
    lay->addWidget(dtp_rq);
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    lay->addWidget(sb_qd);
    lay->addWidget(sb_gb);
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_darqxg::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_darqxg::sb_qdClick() {
    // edit() works on the current row, so a closed, empty or run-out set ends the slot silently.
    if (!listSet_->isOpen() || listSet_->isEmpty() || listSet_->atEnd())
        return;
    try {
        listSet_->edit({{"drawdate", dtp_rq->date().toString("yyyy-MM-dd")}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}
