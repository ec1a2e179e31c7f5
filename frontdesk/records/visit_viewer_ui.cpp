// The frame of the two course effect viewers: a record's visits with the
// photo of the clicked visit, and the query of one visit day.
#include "frontdesk/records/visit_viewer_ui.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/record_queries.h"
#include "frontdesk/records/records_ui.h"

namespace records {

// Shows the visits of one record in a grid, with its course above, the photo of the clicked visit
// beside that and a panel to ask for one day. The number in lsid drives it: setting it makes
// courseOf read the course row, and the refresh and the day query both use it to fill the single
// visit set behind the grid. The opening list is read only while the window is built, so a later
// move in that list does not change what is shown here.
VisitViewer::VisitViewer(frontdesk::Session& s, db::DataSet* listSet, const QList<Slot>& columns,
                         const QString& serviceCaption, QWidget* parent)
    : QDialog(parent), session_(s) {
    visits_ = ownSet(s, QStringLiteral("ADOQ_resultchange"), this);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* header = new QWidget(this);
    Form f(header, 2);
    lsid = f.edit("lsid", QStringLiteral("档案编号："), true);
    servername = f.edit("servername", serviceCaption, true);
    servertime = f.edit("servertime", QStringLiteral("疗程次数："), true);
    begindate = f.date("begindate", QStringLiteral("建档日期："));
    begindate->setReadOnly(true);
    top->addWidget(header);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(240, 180);
    Image1->setScaledContents(true);
    Image1->hide();
    top->addWidget(Image1);
    lay->addLayout(top);

    p_query = new QWidget(this);
    p_query->setObjectName("p_query");
    Form q(p_query, 4);
    dtp_zxrq = q.date("dtp_zxrq", QStringLiteral("执行日期："));
    dtp_zxrq->setDate(s.now().date());
    edt_cs = q.edit("edt_cs", QStringLiteral("次    数："));
    edt_mrsbh = q.edit("edt_mrsbh", QStringLiteral("美容师编号："));
    bt_qd = ui::namedButton(p_query, "bt_qd", QStringLiteral("确定"));
    bt_qx = ui::namedButton(p_query, "bt_qx", QStringLiteral("取消"));
    q.layout()->addWidget(bt_qd, 1, 0);
    q.layout()->addWidget(bt_qx, 1, 1);
    // The query panel stays disabled until bt_cx enables it. A day query leaves it enabled, so
    // another can follow; bt_qx disables it again.
    p_query->setEnabled(false);
    lay->addWidget(p_query);

    DBGrid1 = recordGrid(this, "DBGrid1", visits_, columns);
    lay->addWidget(DBGrid1);
    auto* bar = new QHBoxLayout;
    bt_cx = ui::namedButton(this, "bt_cx", QStringLiteral("查询"));
    bt_sx = ui::namedButton(this, "bt_sx", QStringLiteral("刷新"));
    bt_gb = ui::namedButton(this, "bt_gb", QStringLiteral("关闭"));
    bar->addStretch();
    for (QPushButton* b : {bt_cx, bt_sx, bt_gb})
        bar->addWidget(b);
    lay->addLayout(bar);
    connect(bt_cx, &QPushButton::clicked, this, [this] { p_query->setEnabled(true); });
    connect(bt_sx, &QPushButton::clicked, this, &VisitViewer::bt_sxClick);
    connect(bt_gb, &QPushButton::clicked, this, &QDialog::reject);
    connect(bt_qd, &QPushButton::clicked, this, &VisitViewer::bt_qdClick);
    connect(bt_qx, &QPushButton::clicked, this, &VisitViewer::bt_qxClick);
    connect(DBGrid1, &QTableView::clicked, this, &VisitViewer::DBGrid1CellClick);
    // This connection must stand before lsid is filled below, since courseOf gets the first number
    // through it. An empty number is no change of text, so it emits no signal and runs no course
    // query.
    connect(lsid, &QLineEdit::textChanged, this, &VisitViewer::courseOf);

    // Today is the fallback: it stays when the list has no current row or its drawdate is no valid
    // date.
    begindate->setDate(s.now().date());
    if (listSet->isOpen() && !listSet->isEmpty() && !listSet->atEnd()) {
        lsid->setText(listSet->text("lsid"));
        // The first ten characters hold the day and any time after them is dropped: "2024-03-05
        // 10:20:00" gives 2024-03-05.
        const QDate d = QDate::fromString(listSet->text("drawdate").left(10), "yyyy-MM-dd");
        if (d.isValid())
            begindate->setDate(d);
    }
    // The first load comes last because its query takes the number from lsid.
    bt_sxClick();
}

// Runs on each change of lsid. The first row found fills both fields and no row blanks them; when
// the query fails, the error is shown and both keep their earlier text.
void VisitViewer::courseOf(const QString& number) {
    try {
        const QList<QVariantMap> rows = session_.dm->ADOCon().select(
            QStringLiteral("SELECT servername, servertime FROM tbl_empdraw WHERE lsid = :l"),
            {{"l", number}});
        servername->setText(rows.isEmpty() ? QString()
                                           : rows.first().value("servername").toString().trimmed());
        servertime->setText(rows.isEmpty() ? QString()
                                           : rows.first().value("servertime").toString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void VisitViewer::bt_sxClick() {
    load(visits_, visitsQuery(lsid->text()), this);
}

// Replaces the rows of the same set that the refresh fills, so the full list is gone until bt_sx
// reads it again. A failed load returns before the check for emptiness, so the message about no
// matching records appears only after a query that ran.
void VisitViewer::bt_qdClick() {
    if (!load(visits_,
              visitDayQuery(lsid->text(), dtp_zxrq->date(), edt_cs->text(), edt_mrsbh->text()),
              this))
        return;
    if (visits_->isEmpty())
        ui::Messages::info(
            QString::fromUtf8(frontdesk::kTitleMgmtInfo),
            QStringLiteral("按您的要求没有符合条件的记录！请核对后重新输入查询条件！"), this);
}

// Clears the two typed conditions but leaves the chosen date and the rows in the grid as they are.
void VisitViewer::bt_qxClick() {
    edt_cs->clear();
    edt_mrsbh->clear();
    p_query->setEnabled(false);
}

// Reads the current row of the visit set, not the clicked index, so it relies on grid and set
// sharing their current row.
void VisitViewer::DBGrid1CellClick() {
    const QString path = visits_->text("photoplace");
    if (path.isEmpty()) {
        // A visit without a photo is an ordinary case: the picture of the visit clicked before is
        // hidden and no message appears.
        Image1->hide();
        return;
    }
    if (loadPhoto(Image1, path)) {
        Image1->show();
        return;
    }
    // Hidden before the message opens, so that an earlier visit's photo does not stand beside the
    // error.
    Image1->hide();
    ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                        QStringLiteral("此照片位置存放错误!"), this);
}

} // namespace records
