// Window "顾客信息查询": the guest query.
#include "frontdesk/customers/Tfrm_gkxxcx.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"

// Query dialog that looks up guests by number and name and loads the result straight into the
// shared dataset adoq_djgk, which the guest register's grid displays. SpeedButton1Click builds the
// SQL from the inputs that are filled and accepts the dialog only if the dataset opens. A window
// that is shown again keeps the text of its last search, while showEvent sets both dates anew.
Tfrm_gkxxcx::Tfrm_gkxxcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_gkxxcx");
    setWindowTitle(QStringLiteral("顾客信息查询"));
    auto* g = new QGridLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    g->addWidget(new QLabel(QStringLiteral("顾客编号："), this), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("顾客姓名："), this), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("登记日期从："), this), 2, 0);
    g->addWidget(DateTimePicker1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("登记日期到："), this), 3, 0);
    g->addWidget(DateTimePicker2, 3, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = new QPushButton(QStringLiteral("关闭"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    // A QPushButton in a dialog is an auto-default button, so Enter in a text field could press
    // it. Both are switched off here.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);
    g->addWidget(SpeedButton1, 4, 0);
    g->addWidget(SpeedButton2, 4, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_gkxxcx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_gkxxcx::SpeedButton2Click);
}

void Tfrm_gkxxcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Set at each showing and not in the constructor, since the window may live on into another
    // day.
    DateTimePicker1->setDate(platform::clock().today());
    DateTimePicker2->setDate(platform::clock().today());
}

void Tfrm_gkxxcx::SpeedButton1Click() {
    // 1 = 1 lets every condition be added with AND. With both inputs empty the whole table is
    // listed.
    QString sql = QStringLiteral("SELECT * FROM tbl_djgk WHERE 1 = 1");
    db::Params p;
    const QString bh = Edit1->text().trimmed();
    if (!bh.isEmpty()) {
        bool ok = false;
        // "12" gives a condition on bh with 12 bound, while "12a" or "1.5" clears ok and leads to
        // 1 = 0.
        const qlonglong n = bh.toLongLong(&ok);
        // A number that is no whole number matches no guest.
        sql += ok ? QStringLiteral(" AND bh = :bh") : QStringLiteral(" AND 1 = 0");
        // Bound only if the SQL holds the :bh placeholder.
        if (ok)
            p.insert("bh", n);
    }
    if (!Edit2->text().trimmed().isEmpty()) {
        // The whole name has to match; a part of it finds nothing.
        sql += QStringLiteral(" AND gkxm = :gkxm");
        p.insert("gkxm", Edit2->text().trimmed());
    }
    session_.dm->adoq_djgk->setSql(sql, p);
    // If opening fails, the dialog stays up with its inputs.
    if (session_.dm->adoq_djgk->tryOpen())
        accept();
}

void Tfrm_gkxxcx::SpeedButton2Click() {
    reject();
}
