// Window "使用单位注册": the using unit's name (tbl_sydwzc), which nothing else reads.
#include "frontdesk/office/Tfrm_sydwzc.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/office/office_widgets.h"
#include "frontdesk/office/shop_info.h"

// Stores one unit name and lists it in a grid backed by a data set that belongs to the window. The
// set is bound to the grid without a query, so the list stays empty until the first successful
// save sets the SQL and opens it.
Tfrm_sydwzc::Tfrm_sydwzc(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_sydwzc");
    setWindowTitle(QStringLiteral("使用单位注册"));
    // Closing also destroys the window, with its fields and data set. It must therefore be created
    // with new, and a pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    unitname = office_ui::edit(this, "unitname");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("新增"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // A set of its own: each opening starts empty, and no other window's
    // grid follows it.
    sydwzc_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("sydwzc"), this);
    ui::bindGrid(DBGrid1, sydwzc_, {{"unitname", QStringLiteral("使用单位")}});
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("单位名称："), this));
    top->addWidget(unitname, 1);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DBGrid1, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_sydwzc::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_sydwzc::SpeedButton2Click);
}

void Tfrm_sydwzc::SpeedButton1Click() {
    // An empty field ends the click without a message and without touching the database.
    if (unitname->text().isEmpty())
        return;
    try {
        frontdesk::office::saveUnitName(session_.db(), unitname->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Only a successful save gets here; after an error the typed name stays for another try.
    unitname->clear();
    // Setting the query again and reopening makes the grid show the row just written.
    sydwzc_->setSql(QStringLiteral("SELECT unitname FROM tbl_sydwzc"));
    sydwzc_->tryOpen();
}

void Tfrm_sydwzc::SpeedButton2Click() {
    close();
}
