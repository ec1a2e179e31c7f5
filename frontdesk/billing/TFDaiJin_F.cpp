// Window "代金券发放": issues cash vouchers of one kind to one member, lists and deletes issued
// ones.
#include "frontdesk/billing/TFDaiJin_F.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/vouchers.h"

// Issues vouchers to a member through two pick lists. Typing in Edit1 or Edit4 loads and drops
// down the matching members or kinds, and Enter or a double click copies the current row into the
// fields. SpeedButton3Click passes the fields to billing::issueVouchers, while querying and
// deleting work on the issued_ list in DBGrid3. filling_ is shared by all of this: it is set while
// the code itself writes a code field, so that the change handlers ignore that write.
TFDaiJin_F::TFDaiJin_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("FDaiJin_F");
    setWindowTitle(QStringLiteral("代金券发放"));
    db::Db& con = session_.dm->ADOCon();
    members_ = new db::DataSet(con, QStringLiteral("djmembers"), this);
    kinds_ = new db::DataSet(con, QStringLiteral("djpick"), this);
    issued_ = new db::DataSet(con, QStringLiteral("djissued"), this);
    // The key is the pair: d_no alone would also match other members' vouchers of that kind, and
    // memno alone the member's other kinds.
    issued_->setTable(QStringLiteral("tbl_daijinf"),
                      {QStringLiteral("memno"), QStringLiteral("d_no")});
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Edit1 = frontdesk::namedEdit(this, "Edit1", false);
    Edit2 = frontdesk::namedEdit(this, "Edit2", true);
    Edit3 = frontdesk::namedEdit(this, "Edit3", true);
    Edit4 = frontdesk::namedEdit(this, "Edit4", false);
    Edit5 = frontdesk::namedEdit(this, "Edit5", true);
    Edit6 = frontdesk::namedEdit(this, "Edit6", true);
    Edit7 = frontdesk::namedEdit(this, "Edit7", true);
    Edit8 = frontdesk::namedEdit(this, "Edit8", false);
    const QList<QPair<const char*, QLineEdit*>> fields{
        {"会员代号", Edit1},   {"会员姓名", Edit2},   {"会员编号", Edit3}, {"代金券代号", Edit4},
        {"代金券名称", Edit5}, {"代金券金额", Edit6}, {"有效日期", Edit7}, {"代金券数量", Edit8}};
    // Four label and field pairs to a row: entry 5 goes to row 1, its label in column 2 and its
    // field in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(fields[i].first), this), i / 4, (i % 4) * 2);
        g->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
    }
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, members_,
                 {{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}});
    // Hidden until Edit1Change has matches to offer.
    DBGrid1->hide();
    // Both pick lists drop down over the fields under their code field.
    ui::dropDownUnder(DBGrid1, Edit1);
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, kinds_,
                 {{"d_no", "代金券代号"},
                  {"d_name", "代金券名称"},
                  {"d_kind", "代金券类型"},
                  {"d_money", "代金券金额"},
                  {"d_date", "有效日期"}});
    DBGrid2->hide();
    ui::dropDownUnder(DBGrid2, Edit4);
    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName("DBGrid3");
    ui::bindGrid(DBGrid3, issued_,
                 {{"memno", "会员编号"},
                  {"memname", "会员姓名"},
                  {"memcode", "会员代号"},
                  {"d_no", "代金券代号"},
                  {"d_name", "代金券名称"},
                  {"d_kind", "代金券类型"},
                  {"d_money", "代金券金额"},
                  {"d_date", "有效日期"}});
    v->addWidget(DBGrid3);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("删除"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("查询"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("新增"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        bar->addWidget(b);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFDaiJin_F::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFDaiJin_F::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFDaiJin_F::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFDaiJin_F::SpeedButton4Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TFDaiJin_F::Edit1Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TFDaiJin_F::Edit4Change);
    // The clicked index is not used; takeMember and takeKind read the current row of their data
    // sets.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { takeMember(); });
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { takeKind(); });
    Edit1->installEventFilter(this);
    Edit4->installEventFilter(this);
}

// Lets the user work a pick list from the keyboard while the focus stays in the code field.
// moveHighlight sees each key first, and the keys it does not use go on to the edit, apart from
// Enter.
bool TFDaiJin_F::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == Edit1 || o == Edit4)) {
        auto* edit = static_cast<QLineEdit*>(o);
        const int k = static_cast<QKeyEvent*>(e)->key();
        // With a blank code the list is hidden, so the keys keep their ordinary meaning.
        if (!edit->text().trimmed().isEmpty()) {
            if (frontdesk::moveHighlight(o == Edit1 ? members_ : kinds_, k))
                return true;
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                o == Edit1 ? takeMember() : takeKind();
                // Consumed even when there was no row to take, so that Enter in a code field does
                // not also click a button of the dialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Runs at each keystroke and drops the earlier pick before anything else, so the name and number
// never stay beside a code they do not belong to, even if the read below fails.
void TFDaiJin_F::Edit1Change() {
    if (filling_)
        return;
    Edit2->clear();
    Edit3->clear(); // a typed code is no member picked
    if (Edit1->text().trimmed().isEmpty()) {
        DBGrid1->hide();
        return;
    }
    try {
        billing::loadMemberList(members_, Edit1->text().trimmed());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        // Leaves before show(), so a failed read does not drop down a stale list.
        return;
    }
    DBGrid1->show();
}

// Does nothing without a current row, for instance when the typed code matched no member.
void TFDaiJin_F::takeMember() {
    if (members_->isEmpty() || members_->atEnd())
        return;
    // setText emits textChanged at once. Without the flag Edit1Change would reload members_ in the
    // middle of this method, and the name and number below would be read from the reloaded list.
    // The flag has to fall again right after, or later typing would be ignored.
    filling_ = true;
    Edit1->setText(members_->text("memcode"));
    filling_ = false;
    Edit2->setText(members_->text("memname"));
    Edit3->setText(members_->text("memno"));
    DBGrid1->hide();
}

// Works as Edit1Change does, for the kinds: the details of the last kind go first, then the list
// is read again for the new text.
void TFDaiJin_F::Edit4Change() {
    if (filling_)
        return;
    for (QLineEdit* e : {Edit5, Edit6, Edit7})
        e->clear();
    if (Edit4->text().trimmed().isEmpty()) {
        DBGrid2->hide();
        return;
    }
    try {
        // The escape text belongs to the pattern made by likePrefix and has to follow the LIKE
        // directly, ahead of ORDER BY.
        kinds_->reopen(QStringLiteral("SELECT * FROM tbl_daijin WHERE d_no LIKE :c") +
                           QString::fromLatin1(db::kLikeEscape) + QStringLiteral(" ORDER BY d_no"),
                       {{"c", db::likePrefix(Edit4->text().trimmed())}});
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid2->show();
}

void TFDaiJin_F::takeKind() {
    if (kinds_->isEmpty() || kinds_->atEnd())
        return;
    // Hidden before the date is checked, so a refused kind closes the list too, leaving Edit4 as
    // typed and the detail fields empty.
    DBGrid2->hide();
    // Only the date part is read, in case a time follows it. The last day itself still counts: a
    // kind ending today is taken, one that ended yesterday is refused, and so is one whose date
    // cannot be read.
    const QDate last = QDate::fromString(kinds_->text("d_date").left(10), "yyyy-MM-dd");
    if (!last.isValid() || last < session_.now().date()) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            billing::issueMessage(billing::IssueVerdict::Expired), this);
        return;
    }
    // The same guard as in takeMember: Edit4Change would otherwise reload kinds_ before its name,
    // value and date are copied.
    filling_ = true;
    Edit4->setText(kinds_->text("d_no"));
    filling_ = false;
    Edit5->setText(kinds_->text("d_name"));
    Edit6->setText(Money::fromVariant(kinds_->value("d_money")).toString(2));
    Edit7->setText(kinds_->text("d_date"));
}

// Lists issued vouchers by member code, kind code or both. Here the codes must match in full,
// whereas the pick list of kinds also accepts the beginning of one.
void TFDaiJin_F::SpeedButton2Click() {
    const QString member = Edit1->text().trimmed(), code = Edit4->text().trimmed();
    // Without this stop, two blank fields would list the whole table.
    if (member.isEmpty() && code.isEmpty()) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("查询条件不能为空！请选择查询条件！"), this);
        return;
    }
    // The condition that is always true lets either filter be added with AND, whether or not the
    // other is present.
    QString sql = QStringLiteral("SELECT * FROM tbl_daijinf WHERE 1 = 1");
    db::Params p;
    if (!member.isEmpty()) {
        sql += QStringLiteral(" AND memcode = :m");
        p.insert("m", member);
    }
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND d_no = :d");
        p.insert("d", code);
    }
    try {
        issued_->reopen(sql + QStringLiteral(" ORDER BY memcode, d_no"), p);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFDaiJin_F::SpeedButton3Click() {
    billing::IssueVerdict v;
    // Edit3 is filled only by takeMember and emptied by typing in Edit1, so a code typed without a
    // pick goes over with no member number. The kind goes over as the text of Edit4, and its name,
    // value and date are not sent.
    const billing::IssueRequest r{Edit3->text(), Edit2->text(), Edit1->text(),
                                  Edit4->text(), Edit8->text(), session_.now().date()};
    try {
        v = billing::issueVouchers(session_.dm->ADOCon(), r);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // A refusal leaves all the fields as they are, so only the wrong one needs changing.
    if (v != billing::IssueVerdict::Issued) {
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::issueMessage(v), this);
        return;
    }
    // The vouchers stand: a list that cannot be read now is told as following them.
    ui::AfterSave after(QStringLiteral("代金券"), this);
    after.run(QStringLiteral("刷新已发代金券列表"), [&] {
        // Shows all the member's vouchers, earlier ones included, and replaces the result of any
        // query. It has to run before the fields are emptied only in the sense that r already
        // holds the number it needs.
        issued_->reopen(QStringLiteral("SELECT * FROM tbl_daijinf WHERE memno = :m ORDER BY d_no"),
                        {{"m", r.memno.trimmed()}});
    });
    // Emptying Edit1 and Edit4 emits textChanged as typing does; the flag keeps both handlers from
    // running in the middle of the loop.
    filling_ = true;
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        e->clear();
    filling_ = false;
}

void TFDaiJin_F::SpeedButton1Click() {
    // The list is first opened by a query or an issue, so before either there is nothing to
    // delete, and isOpen has to be asked first.
    if (!issued_->isOpen() || issued_->isEmpty() || issued_->atEnd()) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("当前没有你要删除的记录，请核对！"), this);
        return;
    }
    frontdesk::confirmdelete(issued_, this);
}

void TFDaiJin_F::SpeedButton4Click() {
    close();
}
