// Window "消费明细": a member's saved purchases with the goods and service totals and the card
// balance.
#include "frontdesk/billing/Tfrm_xfmx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/course_visits.h"

// Shows purchase lines in a read-only grid, with goods total, service total and card balance below
// it. The grid is bound to ADOQ_salemx, a set owned outside this window, and nothing here opens or
// filters it, so it must hold the wanted lines beforehand. Each showing computes the three figures
// anew, for the billing window's member when that window is the parent, otherwise from the shared
// set.
Tfrm_xfmx::Tfrm_xfmx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xfmx");
    setWindowTitle(QStringLiteral("消费明细"));
    auto* lay = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QList<db::Field> cols = ui::columns(
        {{"saleid", "开单编号"},     {"memno", "会员编号"},     {"memname", "会员姓名"},
         {"saledate", "开单日期"},   {"operno", "收银员编号"},  {"opername", "收银员姓名"},
         {"salemeno", "备    注"},   {"lcid", "档案编号"},      {"prokind", "项目种类"},
         {"proid", "项目编号"},      {"proname", "项目名称"},   {"salemoney", "单    价"},
         {"salenum", "数    量"},    {"cardid", "卡 编 号"},    {"cardname", "卡 名 称"},
         {"kwdiscount", "卡外折扣"}, {"ynsub", "是否从卡减额"}, {"ynpoint", "是否点客"},
         {"mrsno", "员工1编号"},     {"mrsname", "员工1名称"},  {"zlno", "员工2编号"},
         {"zlname", "员工2名称"}});
    ui::bindGrid(DBGrid1, session_.dm->ADOQ_salemx, cols);
    lay->addWidget(DBGrid1);
    auto* sums = new QHBoxLayout;
    lay->addLayout(sums);
    // Builds one read-only figure with its caption to the left. The fields line up in the order of
    // the calls, and the object name is the Latin-1 text passed in.
    auto field = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        sums->addWidget(new QLabel(caption, this));
        sums->addWidget(e);
        return e;
    };
    hpze = field("hpze", QStringLiteral("货品总额："));
    fwze = field("fwze", QStringLiteral("服务总额："));
    knye = field("knye", QStringLiteral("卡内余额："));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("关闭"));
    sums->addWidget(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_xfmx::~Tfrm_xfmx() {
    // The grid's column model hangs on the shared set: it goes with the window.
    QAbstractItemModel* m = DBGrid1->model();
    // setModel does not delete the model it replaces, so the pointer is fetched first, the view is
    // detached, and then the model is deleted by hand.
    DBGrid1->setModel(nullptr);
    delete m;
}

void Tfrm_xfmx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Fills the figures in sequence inside one try block. If the totals cannot be read, all three
// fields keep their text; if just the balance fails, the new totals are already in place beside
// the old balance.
void Tfrm_xfmx::FormShow() {
    // The cast gives null when the parent is missing or is another kind of window, and both
    // choices below depend on that.
    auto* bill = qobject_cast<Tfrm_salevou*>(parentWidget());
    try {
        // The list reads its lines in batches: the totals are those of every
        // line of the bill window's member.
        const billing::DetailTotals t =
            bill ? billing::memberLineTotals(session_.dm->ADOCon(), bill->billmemno)
                 : billing::detailTotals(*session_.dm->ADOQ_salemx);
        hpze->setText(t.goods.toString(2));
        fwze->setText(t.service.toString(2));
        // The balance follows the card number now in the billing window, while the totals follow
        // its billmemno. Without that window no card number is passed.
        knye->setText(
            billing::detailBalance(session_.dm->ADOCon(), bill ? bill->cardid->text() : QString()));
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}
