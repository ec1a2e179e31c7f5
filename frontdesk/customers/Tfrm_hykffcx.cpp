// Window "会员卡补发查询" (and its other modes): the shared query dialog of employees and issued
// cards.
#include "frontdesk/customers/Tfrm_hykffcx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/customers/query_filter.h"

namespace frontdesk {

// Loads employees or issued cards into the session's shared datasets, with a dialog that collects
// the conditions for both. handover.querymode decides what the inputs mean: 1 queries employees
// through loadEmployeeQuery, 2 queries cards through loadCardQuery. It has to be set before the
// dialog is first shown, because FormShow fits the labels to it, and it is read again on
// confirmation. The rows stay in the dataset, and the caller only sees whether the dialog was
// accepted. loadValidCards needs no dialog and lists the cards whose ynvolid is 是.
void loadEmployeeQuery(db::DataSet* ds, const EmployeeQuery& q) {
    QStringList conds;
    db::Params p;
    // jobtime is compared as text. Its first ten characters have the form yyyy-MM-dd, like d1 and
    // d2, and in that form text order is date order. Cutting off the rest keeps the last day
    // whole: "2024-03-05 08:30" still passes an upper bound of 2024-03-05. A null becomes empty
    // text, which sorts before d1 and fails the range.
    const QString inRange = QStringLiteral("SUBSTR(COALESCE(jobtime, ''), 1, 10) >= :d1 AND "
                                           "SUBSTR(COALESCE(jobtime, ''), 1, 10) <= :d2");
    // The preset range means "any date", which takes in a missing one; a
    // date the user changed asks for hire dates.
    if (q.from == kQueryFrom && q.to == kQueryTo)
        conds << QStringLiteral("(") + inRange +
                     QStringLiteral(" OR TRIM(COALESCE(jobtime, '')) = '')");
    else
        conds << inRange;
    p.insert("d1", q.from.toString("yyyy-MM-dd"));
    p.insert("d2", q.to.toString("yyyy-MM-dd"));
    // An empty value adds no condition. The placeholder is named after the number of parameters
    // already bound: after d1 and d2 the first filled field becomes :p2 and the next :p3, so names
    // do not collide even when fields are skipped. Only the column name, a literal in this
    // function, goes into the SQL text; the value is bound.
    auto equals = [&](const char* column, const QString& v) {
        if (v.isEmpty())
            return;
        const QString name = QStringLiteral("p%1").arg(p.size());
        conds << QString::fromLatin1(column) + " = :" + name;
        p.insert(name, v);
    };
    equals("empid", q.empid.trimmed());
    // The name is matched as typed: the field's text is compared untrimmed.
    equals("empname", q.empname.trimmed().isEmpty() ? QString() : q.empname);
    equals("email", q.email.trimmed());
    equals("jobpower", q.jobpower.trimmed());
    equals("conway", q.conway.trimmed());
    // conds holds at least the date condition, so WHERE is never left without one.
    ds->reopen("SELECT * FROM tbl_employee WHERE " + conds.join(" AND ") + " ORDER BY empid", p);
}

namespace {
// The issued-card columns the card lists show; the password hash is not read.
const QString kCardColumns = QStringLiteral(
    "SELECT memno, memname, memcode, cardid, cardname, limdown, ROUND(surmoney, 1) AS surmoney, "
    "serverid, servername, grantdate, voldate, cardyj, sellmoney, cardmoney, sellname, "
    "sellnameno, operno, opername, ynvolid FROM tbl_cardgrant WHERE ");
} // namespace

void loadCardQuery(db::DataSet* ds, const CardQuery& q) {
    customers::QueryFilter f;
    f.dateRange("grantdate", q.from, q.to);
    f.equal("memno", q.memno);
    f.equal("memname", q.memname);
    f.equal("cardname", q.cardname);
    f.equal("ynvolid", q.ynvolid);
    f.equal("cardid", q.cardid);
    // The start of a member code is enough, unlike the other fields, which go in as equal
    // conditions.
    f.prefix("memcode", q.memcode);
    // kCardColumns ends in WHERE, so f.where() has to yield at least one condition.
    ds->reopen(kCardColumns + f.where() + QStringLiteral(" ORDER BY cardid"), f.params());
}

void loadValidCards(db::DataSet* ds) {
    // ynvolid holds the text 是 or 否, not a number.
    ds->reopen(kCardColumns + QStringLiteral("ynvolid = :y ORDER BY cardid"),
               {{"y", QStringLiteral("是")}});
}

} // namespace frontdesk

namespace {
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
QDateEdit* datePicker(QWidget* parent, const char* name, QDate d) {
    auto* e = new QDateEdit(d, parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat("yyyy-MM-dd");
    return e;
}
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one. Index -1 and an empty edit text
    // make the box start blank, so it does not filter by a value nobody chose. Being editable, it
    // also takes text that is not in the list.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

Tfrm_hykffcx::Tfrm_hykffcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hykffcx");
    setWindowTitle(QStringLiteral("会员卡补发查询"));
    auto* heading = label(this, "Label_heading", QStringLiteral("会员卡查询"));

    auto* g = new QGridLayout;
    // The two pickers start at the preset range. loadEmployeeQuery compares the dates with the
    // same constants, and while both are unchanged it also includes employees without a hire date.
    DateTimePicker1 = datePicker(this, "DateTimePicker1", frontdesk::kQueryFrom);
    DateTimePicker2 = datePicker(this, "DateTimePicker2", frontdesk::kQueryTo);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(label(this, "Label_to", QStringLiteral("至")));
    dates->addWidget(DateTimePicker2);
    g->addWidget(label(this, "Label_date", QStringLiteral("发放日期：")), 0, 0);
    g->addLayout(dates, 0, 1);

    memno = lineEdit(this, "memno");
    memname = lineEdit(this, "memname");
    memcode = lineEdit(this, "memcode");
    cardid = lineEdit(this, "cardid");
    // Left without entries here; FormShow() fills it when employees are queried.
    cardname = combo(this, "cardname", {});
    ynvolid = combo(this, "ynvolid", {QStringLiteral("是"), QStringLiteral("否")});
    section = combo(this, "section",
                    {QStringLiteral("美容"), QStringLiteral("美发"), QStringLiteral("办公")});
    Label_memno = label(this, "Label_memno", QStringLiteral("会员编号："));
    Label_memname = label(this, "Label_memname", QStringLiteral("会员姓名："));
    Label_memcode = label(this, "Label_memcode", QStringLiteral("会员代号："));
    Label_ynvolid = label(this, "Label_ynvolid", QStringLiteral("是否有效："));
    auto* lsection = label(this, "Label_section", QStringLiteral("所在部门："));
    g->addWidget(Label_memno, 1, 0);
    g->addWidget(memno, 1, 1);
    g->addWidget(Label_memname, 2, 0);
    g->addWidget(memname, 2, 1);
    g->addWidget(Label_memcode, 3, 0);
    g->addWidget(memcode, 3, 1);
    g->addWidget(label(this, "Label_cardid", QStringLiteral("卡 编 号：")), 4, 0);
    g->addWidget(cardid, 4, 1);
    g->addWidget(label(this, "Label_cardname", QStringLiteral("卡 名 称：")), 5, 0);
    g->addWidget(cardname, 5, 1);
    g->addWidget(Label_ynvolid, 6, 0);
    g->addWidget(ynvolid, 6, 1);
    g->addWidget(lsection, 7, 0);
    g->addWidget(section, 7, 1);
    lsection->hide();
    section->hide();

    sb_qd = new QPushButton(QStringLiteral("确定"), this);
    sb_qd->setObjectName("sb_qd");
    // Keeps Enter in an input from pressing this button and closing the dialog early.
    sb_qd->setAutoDefault(false);
    sb_gb = new QPushButton(QStringLiteral("关闭"), this);
    sb_gb->setObjectName("sb_gb");
    sb_gb->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(g);
    v->addLayout(bar);

    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_hykffcx::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_hykffcx::sb_gbClick);
}

void Tfrm_hykffcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The labels and the list are prepared at the first showing only, so later showings keep what
    // the user entered.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_hykffcx::FormShow() {
    // Other modes keep the card labels that the constructor set.
    if (session_.handover.querymode != 1)
        return;
    Label_memno->setText(QStringLiteral("员工编号"));
    Label_memname->setText(QStringLiteral("员工姓名"));
    Label_memcode->setText(QStringLiteral("员工代码"));
    Label_ynvolid->setText(QStringLiteral("是否有效:"));
    try {
        // Emptied before the query runs, so if select() throws, the box has no entries but still
        // takes typed text.
        cardname->clear();
        for (const QVariantMap& r : session_.dm->ADOCon().select(
                 QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname")))
            cardname->addItem(r.value("cardname").toString().trimmed());
        // The first entry added has become the current one, so the box is blanked again; otherwise
        // it would act as a condition.
        cardname->setCurrentIndex(-1);
        cardname->setEditText(QString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_hykffcx::sb_qdClick() {
    // In this mode the inputs stand for employee columns: memno for empid, memname for empname,
    // memcode for email, cardname for jobpower and cardid for conway.
    if (session_.handover.querymode == 1) {
        frontdesk::EmployeeQuery q;
        q.from = DateTimePicker1->date();
        q.to = DateTimePicker2->date();
        q.empid = memno->text();
        q.empname = memname->text();
        q.email = memcode->text();
        q.jobpower = cardname->currentText();
        q.conway = cardid->text();
        try {
            frontdesk::loadEmployeeQuery(session_.dm->ADOQ_employee, q);
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
            // The dialog stays open with its inputs, so the user can change them and try again.
            return;
        }
    } else if (session_.handover.querymode == 2) {
        // The values are matched to the members of CardQuery by position. All but the dates are
        // strings, so two swapped entries would still compile and search the wrong columns; cardid
        // belongs at the end, after ynvolid.
        frontdesk::CardQuery q{DateTimePicker1->date(), DateTimePicker2->date(),
                               memno->text(),           memname->text(),
                               memcode->text(),         cardname->currentText(),
                               ynvolid->currentText(),  cardid->text()};
        try {
            frontdesk::loadCardQuery(session_.dm->ADOQ_cardgrant, q);
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
            return;
        }
    }
    // Reached after a successful load, and also with a querymode other than 1 or 2, where no
    // dataset is touched.
    accept();
}

void Tfrm_hykffcx::sb_gbClick() {
    // Closes without running a query, so the shared datasets keep their rows.
    reject();
}
