// Window "会员信息查询": the member query.
#include "frontdesk/customers/Tfrm_hyxxcx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/customers/Tfrm_member.h"
#include "frontdesk/customers/guests.h"

// Builds a dialog that does two separate jobs on data sets shared through the session. 确定 turns
// the filled fields into a select on tbl_member and loads it into ado_member, the set the member
// window's list shows, so that list holds the result once the dialog closes. Entering a guest kind
// loads adoq_djgk into a grid that is hidden until then. A double click there copies the guest
// into the member window's fields, and nothing is stored until that window writes it.
Tfrm_hyxxcx::Tfrm_hyxxcx(frontdesk::Session& session, Tfrm_member* member, QWidget* parent)
    : QDialog(parent ? parent : member), session_(session), member_(member) {
    setObjectName("frm_hyxxcx");
    setWindowTitle(QStringLiteral("会员信息查询"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);

    auto date = [this](const char* name, const QDate& d) {
        auto* e = new QDateEdit(d, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat("yyyy-MM-dd");
        e->setCalendarPopup(true);
        return e;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    DateTimePicker1 = date("DateTimePicker1", QDate(1950, 1, 1));
    DateTimePicker2 = date("DateTimePicker2", QDate(3000, 1, 1));
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    // The field is never shown, so unless code gives it a text, the fee condition in
    // SpeedButton1Click stays out of the query.
    Edit4->hide();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItem(QStringLiteral("咨询顾客"));
    // Adding the first item makes it current. With no current item, picking 咨询顾客 is a change of
    // text and so reaches ComboBox1Change.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());

    g->addWidget(new QLabel(QStringLiteral("光临日期："), this), 0, 0);
    g->addWidget(DateTimePicker1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("至"), this), 0, 2);
    g->addWidget(DateTimePicker2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("会员编号："), this), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("会员姓名："), this), 1, 2);
    g->addWidget(Edit2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("会员代号："), this), 2, 0);
    g->addWidget(Edit3, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("顾客类别："), this), 2, 2);
    g->addWidget(ComboBox1, 2, 3);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, session_.dm->adoq_djgk,
                 {{"gkxm", QStringLiteral("顾客姓名")},
                  {"nl", QStringLiteral("年  龄")},
                  {"xb", QStringLiteral("性别")},
                  {"lxdh", QStringLiteral("联系电话")},
                  {"djrq", QStringLiteral("登记日期")},
                  {"mrsname", QStringLiteral("员工姓名")},
                  {"id_card", QStringLiteral("身份证")},
                  {"guestkind", QStringLiteral("顾客类别")}});
    DBGrid1->hide();
    root->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = new QPushButton(QStringLiteral("关闭"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    // Push buttons in a QDialog are auto-default, so Enter in a text field would press one of
    // them. Switching this off for both leaves closing and querying to a deliberate click.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_hyxxcx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_hyxxcx::SpeedButton2Click);
    // The signal comes for typed text as well as for a picked item, so the slot also sees
    // half-written kinds.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &Tfrm_hyxxcx::ComboBox1Change);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tfrm_hyxxcx::DBGrid1DblClick);
}

// The date range is always part of the select, and each field that is not blank adds one more
// condition joined by "and". With only the number 12 filled in, the select ends in "and memno =
// :memno" with memno bound to 12. A member without a comdate fails both date comparisons and is
// not found. What the user types travels as a bound parameter, not as part of the SQL text.
void Tfrm_hyxxcx::SpeedButton1Click() {
    QString sql =
        QStringLiteral("select * from tbl_member where comdate >= :d1 and comdate <= :d2");
    db::Params p{{"d1", DateTimePicker1->date().toString("yyyy-MM-dd")},
                 {"d2", DateTimePicker2->date().toString("yyyy-MM-dd")}};
    if (!Edit1->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and memno = :memno");
        p.insert("memno", Edit1->text().trimmed());
    }
    if (!Edit2->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and memname = :memname");
        p.insert("memname", Edit2->text().trimmed());
    }
    if (!Edit3->text().trimmed().isEmpty()) {
        // The code matches by its beginning. The ESCAPE character is a single backslash and has to
        // agree with the one likePrefix puts into the pattern.
        sql += QStringLiteral(" and memcode like :memcode ESCAPE '\\'");
        p.insert("memcode", db::likePrefix(Edit3->text().trimmed()));
    }
    if (!Edit4->text().trimmed().isEmpty()) {
        // An entrance fee that is no amount matches no member.
        bool ok = false;
        const Money fee = Money::fromString(Edit4->text(), &ok);
        // Both sides are rounded to four places, so a stored 1800.00001 still equals a typed 1800.
        sql += QStringLiteral(" and round(rhf, 4) = round(:rhf, 4)");
        // A null variant is bound as SQL NULL, and a comparison with NULL is never true, which
        // gives the empty result.
        p.insert("rhf", ok ? fee.toVariant() : QVariant());
    }
    session_.dm->ado_member->setSql(sql, p);
    // The dialog closes only when the select could be opened. After a failure it stays up with the
    // fields as typed, ready for another try.
    if (session_.dm->ado_member->tryOpen())
        accept();
}

void Tfrm_hyxxcx::SpeedButton2Click() {
    reject();
}

// Only the two complete kind names load a list; any other text leaves the grid as it is. 尝试顾客 is
// not among the items and has to be typed. Both names must equal what guests::kindText writes into
// guestkind.
void Tfrm_hyxxcx::ComboBox1Change() {
    const QString kind = ComboBox1->currentText();
    if (kind != QStringLiteral("咨询顾客") && kind != QStringLiteral("尝试顾客"))
        return;
    session_.dm->adoq_djgk->setSql(guests::guestListSql(true), {{"kind", kind}});
    if (session_.dm->adoq_djgk->tryOpen())
        DBGrid1->show();
}

// The guest comes from the data set's current row, not from the clicked index. member_ is null
// when the dialog was created without a member window, and then there is nothing to fill.
void Tfrm_hyxxcx::DBGrid1DblClick() {
    db::DataSet* ds = session_.dm->adoq_djgk;
    if (!member_ || ds->isEmpty() || ds->currentRow() < 0)
        return;
    member_->memname->setText(ds->text("gkxm"));
    member_->memage->setText(ds->text("nl"));
    member_->workkind->setText(ds->text("zy"));
    member_->sex->setCurrentText(ds->text("xb"));
    member_->peopleid->setText(ds->text("id_card"));
    member_->contel->setText(ds->text("lxdh"));
    member_->workunit->setText(ds->text("gzdw"));
    member_->ynmarry->setCurrentText(ds->text("hf"));
    // The guest's number becomes the proposed member number. memcode is not filled here, although
    // 新增 refuses a blank one.
    member_->memno->setText(ds->text("bh"));
    DBGrid1->hide();
}
