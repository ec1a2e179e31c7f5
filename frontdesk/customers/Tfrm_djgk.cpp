// Window "咨询顾客": the guest register.
#include "frontdesk/customers/Tfrm_djgk.h"

#include <QComboBox>
#include <QDateEdit>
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
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/customers/Tfrm_gkxxcx.h"
#include "frontdesk/customers/key_helpers_ui.h"

using frontdesk::kTitleMgmtInfo;

// Guest register dialog that works on the shared dataset adoq_djgk in one of two modes fixed at
// construction; a consultmode of 2 picks trial, anything else consultation. The second constructor
// builds the controls and loads the list. sb_xzClick saves through guests::saveGuest, then reloads
// the list with the saved number and proposes the next one. In trial mode a double-click first
// copies a listed guest into the inputs and keeps its number in takenBh_. Typing in mrsname drives
// the employee pick list, which eventFilter steers from the keyboard.
Tfrm_djgk::Tfrm_djgk(frontdesk::Session& session, QWidget* parent)
    : Tfrm_djgk(session,
                session.handover.consultmode == 2 ? guests::Mode::Trial
                                                  : guests::Mode::Consultation,
                parent) {}

Tfrm_djgk::Tfrm_djgk(frontdesk::Session& session, guests::Mode mode, QWidget* parent)
    : QDialog(parent), session_(session), mode_(mode) {
    setObjectName("frm_djgk");
    setWindowTitle(QStringLiteral("咨询顾客"));
    // Has to come before the lines below, which use the controls it creates. It reads mode_,
    // already set in the initializer list.
    build();

    DateTimePicker1->setDate(platform::clock().today());
    // true asks for the list SQL that takes the kind parameter, bound here to the text of the
    // mode. sb_sxClick passes false and binds nothing.
    session_.dm->adoq_djgk->setSql(guests::guestListSql(true), {{"kind", guests::kindText(mode_)}});
    session_.dm->adoq_djgk->tryOpen();
    // Trial mode leaves bh empty at first; a double-click in the list fills it.
    if (mode_ == guests::Mode::Consultation) {
        gkxm->setFocus();
        proposeNumber();
    }
}

void Tfrm_djgk::build() {
    const bool trial = mode_ == guests::Mode::Trial;
    auto* root = new QVBoxLayout(this);
    Label_title = new QLabel(guests::kindText(mode_), this);
    Label_title->setObjectName("Label_title");
    Label_title->setAlignment(Qt::AlignCenter);
    root->addWidget(Label_title);

    auto* g = new QGridLayout;
    root->addLayout(g);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    bh = edit("bh");
    // The number is not typed: it comes from proposeNumber() or from a double-clicked row.
    bh->setReadOnly(true);
    gkxm = edit("gkxm");
    nl = edit("nl");
    gzdw = edit("gzdw");
    lxdh = edit("lxdh");
    zy = edit("zy");
    ygid = edit("ygid");
    // Filled by takeEmployee() or from a double-clicked row, so an id is not entered by hand.
    ygid->setReadOnly(true);
    mrsname = edit("mrsname");
    by = edit("by");
    bz = edit("bz");
    xb = new QComboBox(this);
    xb->setObjectName("xb");
    xb->addItems({QStringLiteral("男"), QStringLiteral("女")});
    hf = new QComboBox(this);
    hf->setObjectName("hf");
    hf->addItems({QStringLiteral("是"), QStringLiteral("否")});
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("yyyy-MM-dd");
    DateTimePicker1->setCalendarPopup(true);

    auto put = [this, g](int row, int col, const QString& text, QWidget* w) {
        auto* l = new QLabel(text, this);
        // Each field takes two grid columns, the label and then the input: col 2 puts the label in
        // column 4 and the input in column 5.
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        return l;
    };
    put(0, 0, QStringLiteral("编    号："), bh);
    put(0, 1, QStringLiteral("顾客姓名："), gkxm);
    put(0, 2, QStringLiteral("性    别："), xb);
    put(1, 0, QStringLiteral("登记日期："), DateTimePicker1);
    put(1, 1, QStringLiteral("年    龄："), nl);
    put(1, 2, QStringLiteral("婚    否："), hf);
    // Trial mode shows an item code and an item name in the same two inputs. Only the labels
    // change; the values are still saved under gzdw and lxdh.
    Label_gzdw =
        put(2, 0, trial ? QStringLiteral("项目代号：") : QStringLiteral("工作单位："), gzdw);
    Label_lxdh =
        put(2, 1, trial ? QStringLiteral("项目名称：") : QStringLiteral("联系电话："), lxdh);
    put(2, 2, QStringLiteral("职    业："), zy);
    put(3, 0, QStringLiteral("员工编号："), ygid);
    put(3, 1, QStringLiteral("员工姓名："), mrsname);
    put(3, 2, QStringLiteral("获知本院："), by);
    Label_bz = put(4, 0, QStringLiteral("备    注："), bz);
    if (trial) {
        // Hidden, but still part of the save: a remark that DBGrid1DblClick puts into bz is passed
        // on by sb_xzClick.
        Label_bz->hide();
        bz->hide();
    }

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    // Bound before any search has run. mrsnameChange() later gives the dataset its SQL and shows
    // the grid.
    ui::bindGrid(DBGrid2, session_.dm->ADOQ_employee,
                 {{"empid", QStringLiteral("员工编号")}, {"empname", QStringLiteral("员工姓名")}});
    DBGrid2->hide();
    ui::closeWithWindow(DBGrid2); // a pick list
    root->addWidget(DBGrid2);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    auto button = [this, buttons](const char* name, const QString& text) {
        QPushButton* b = ui::namedButton(this, name, text);
        buttons->addWidget(b);
        return b;
    };
    sb_xz = button("sb_xz", QStringLiteral("新增"));
    sb_sx = button("sb_sx", QStringLiteral("刷新"));
    sb_cx = button("sb_cx", QStringLiteral("查询"));
    sb_sc = button("sb_sc", QStringLiteral("删除"));
    sb_qk = button("sb_qk", QStringLiteral("清空"));
    sb_gb = button("sb_gb", QStringLiteral("关闭"));
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_djgk::sb_xzClick);
    connect(sb_sx, &QPushButton::clicked, this, &Tfrm_djgk::sb_sxClick);
    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_djgk::sb_cxClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_djgk::sb_scClick);
    connect(sb_qk, &QPushButton::clicked, this, &Tfrm_djgk::sb_qkClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_djgk::sb_gbClick);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // The grid shows the same dataset that Tfrm_gkxxcx reloads, so the result of a query there
    // appears here without being handed over.
    ui::bindGrid(DBGrid1, session_.dm->adoq_djgk,
                 {{"bh", QStringLiteral("编号")},
                  {"gkxm", QStringLiteral("顾客姓名")},
                  {"nl", QStringLiteral("年龄")},
                  {"xb", QStringLiteral("性别")},
                  {"hf", QStringLiteral("婚否")},
                  {"zy", QStringLiteral("职业")},
                  {"lxdh", QStringLiteral("联系电话")},
                  {"gzdw", QStringLiteral("工作单位")},
                  {"djrq", QStringLiteral("登记日期")},
                  {"ygid", QStringLiteral("员工编号")},
                  {"mrsname", QStringLiteral("员工姓名")},
                  {"by", QStringLiteral("如何获知本院")},
                  {"bz", QStringLiteral("备注")}});
    root->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tfrm_djgk::DBGrid1DblClick);
    connect(DBGrid2, &QTableView::doubleClicked, this, &Tfrm_djgk::takeEmployee);
    // textEdited fires for the user's typing but not for setText(), so takeEmployee() and
    // DBGrid1DblClick() can fill in a name without starting a new search.
    connect(mrsname, &QLineEdit::textEdited, this, &Tfrm_djgk::mrsnameChange);
    // Lets eventFilter() see the arrow and Enter keys before the line edit does.
    mrsname->installEventFilter(this);

    enter_ = new customers::EnterChain(this);
    // There is no pair from mrsname to by: takeEmployee() moves the focus there itself once an
    // employee is picked.
    const QList<QPair<QWidget*, QWidget*>> chain{{bh, gkxm},
                                                 {gkxm, DateTimePicker1},
                                                 {DateTimePicker1, nl},
                                                 {nl, xb},
                                                 {xb, hf},
                                                 {hf, gzdw},
                                                 {gzdw, lxdh},
                                                 {lxdh, zy},
                                                 {zy, mrsname},
                                                 {by, bz}};
    for (const auto& [from, to] : chain)
        enter_->link(from, to);
    // Enter in the last field saves, just as the sb_xz button does.
    enter_->onEnter(bz, [this] { sb_xzClick(); });
}

void Tfrm_djgk::proposeNumber() {
    // The proposed number can still be refused at saving, where sb_xzClick() handles a Duplicate
    // answer.
    bh->setText(guests::nextGuestNumber(*session_.dm->adoq_djgk));
}

void Tfrm_djgk::emptyOtherFields() {
    // bh is left out because proposeNumber() sets it. The two combo boxes and the date also keep
    // their values, ready for the next guest.
    for (QLineEdit* e : {gkxm, nl, gzdw, lxdh, zy, ygid, mrsname, by, bz})
        e->clear();
}

void Tfrm_djgk::sb_xzClick() {
    // DateTimePicker1 is not among the fields; saveGuest gets the clock's current time instead.
    const QVariantMap fields{
        {"bh", bh->text()},     {"gkxm", gkxm->text()},       {"xb", xb->currentText()},
        {"nl", nl->text()},     {"zy", zy->text()},           {"gzdw", gzdw->text()},
        {"ygid", ygid->text()}, {"mrsname", mrsname->text()}, {"bz", bz->text()},
        {"by", by->text()},     {"lxdh", lxdh->text()},       {"hf", hf->currentText()}};
    guests::SaveResult r;
    try {
        // takenBh_ is set only by a double-click in trial mode, so in consultation mode it is
        // empty here.
        r = guests::saveGuest(session_.dm->ADOCon(), mode_, fields, takenBh_,
                              platform::clock().now());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // This and the other failing paths return before anything is cleared, so the user can correct
    // the input and save again.
    if (r == guests::SaveResult::Empty) {
        ui::Messages::plain(QStringLiteral("顾客姓名不能为空"), this);
        return;
    }
    if (r == guests::SaveResult::Duplicate) {
        ui::Messages::plain(QStringLiteral("编号重复!!!"), this);
        return;
    }
    takenBh_.clear();
    gkxm->setFocus();
    // bh still holds the saved number at this point, so the reload must come before
    // proposeNumber() overwrites it. The trimmed text is bound as an integer, so " 1024" looks for
    // 1024.
    session_.dm->adoq_djgk->setSql(QStringLiteral("SELECT * FROM tbl_djgk WHERE bh = :bh"),
                                   {{"bh", bh->text().trimmed().toLongLong()}});
    session_.dm->adoq_djgk->tryOpen();
    proposeNumber();
    emptyOtherFields();
}

void Tfrm_djgk::sb_sxClick() {
    // Replaces whatever the shared dataset holds by then, such as the single row left after a save
    // or the result of a query.
    session_.dm->adoq_djgk->setSql(guests::guestListSql(false));
    session_.dm->adoq_djgk->tryOpen();
}

void Tfrm_djgk::sb_cxClick() {
    // The window made at program start is used if there is one. A missing window or one of another
    // class gives null, and a local dialog takes its place. The result of execModal is not needed,
    // since the query leaves its rows in the shared dataset.
    auto* q = qobject_cast<Tfrm_gkxxcx*>(frontdesk::startWindow(QStringLiteral("Tfrm_gkxxcx")));
    if (q) {
        ui::execModal(*q);
        return;
    }
    Tfrm_gkxxcx own(session_, this);
    ui::execModal(own);
}

void Tfrm_djgk::sb_scClick() {
    if (!frontdesk::confirmdelete(session_.dm->adoq_djgk, this))
        return;
    // The set of guests may have changed, so the proposal is worked out again.
    proposeNumber();
}

void Tfrm_djgk::sb_qkClick() {
    proposeNumber();
    // The list stays loaded and only its current row goes back to the top.
    session_.dm->adoq_djgk->first();
    emptyOtherFields();
    gkxm->setFocus();
}

void Tfrm_djgk::sb_gbClick() {
    close();
}

void Tfrm_djgk::DBGrid1DblClick() {
    // In consultation mode a double-click leaves the inputs alone.
    if (mode_ != guests::Mode::Trial)
        return;
    db::DataSet* ds = session_.dm->adoq_djgk;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    bh->setText(ds->text("bh"));
    gkxm->setText(ds->text("gkxm"));
    xb->setCurrentText(ds->text("xb"));
    nl->setText(ds->text("nl"));
    zy->setText(ds->text("zy"));
    gzdw->setText(ds->text("gzdw"));
    mrsname->setText(ds->text("mrsname"));
    by->setText(ds->text("by"));
    bz->setText(ds->text("bz"));
    ygid->setText(ds->text("ygid"));
    lxdh->setText(ds->text("lxdh"));
    hf->setCurrentText(ds->text("hf"));
    // Remembers which listed guest the inputs came from. sb_xzClick() hands it to saveGuest and
    // clears it only after a successful save.
    takenBh_ = ds->text("bh");
    // A pick list still open from earlier typing no longer fits the name just filled in.
    DBGrid2->hide();
}

void Tfrm_djgk::mrsnameChange() {
    const QString t = mrsname->text().trimmed();
    if (t.isEmpty()) {
        DBGrid2->hide();
        return;
    }
    // The text typed into the name field is matched as a prefix of the email column, which the
    // employee query dialog labels as the employee code. Only staff whose zt is 在职 are offered,
    // without the administrator entry. ESCAPE makes the backslash the escape character in the
    // pattern from likePrefix.
    session_.dm->ADOQ_employee->setSql(
        QStringLiteral("SELECT * FROM tbl_employee WHERE email LIKE :p ESCAPE '\\' AND zt "
                       "= :zt AND empname <> :admin"),
        {{"p", db::likePrefix(t)},
         {"zt", QStringLiteral("在职")},
         {"admin", QStringLiteral("管理员")}});
    // A search without a match still opens and shows an empty list; takeEmployee() checks for
    // that.
    if (session_.dm->ADOQ_employee->tryOpen())
        DBGrid2->show();
}

void Tfrm_djgk::takeEmployee() {
    db::DataSet* ds = session_.dm->ADOQ_employee;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    // The typed code gives way to the employee's name, and the matching id is stored beside it.
    ygid->setText(ds->text("empid"));
    mrsname->setText(ds->text("empname"));
    DBGrid2->hide();
    by->setFocus();
}

bool Tfrm_djgk::eventFilter(QObject* o, QEvent* e) {
    // The keys are taken over only while the pick list is open; otherwise they reach the line edit
    // as usual. isHidden() tells whether the grid itself was hidden, whatever the state of the
    // window around it.
    if (o == mrsname && e->type() == QEvent::KeyPress && !mrsname->text().trimmed().isEmpty() &&
        !DBGrid2->isHidden()) {
        auto* k = static_cast<QKeyEvent*>(e);
        db::DataSet* ds = session_.dm->ADOQ_employee;
        switch (k->key()) {
        case Qt::Key_Up:
            // The dataset's current row is moved, because takeEmployee() reads the employee from
            // there.
            if (ds->currentRow() > 0)
                ds->setCurrentRow(ds->currentRow() - 1);
            return true;
        case Qt::Key_Down:
            // Stops at the last row: with 3 rows and row 2 current, 2 + 1 < 3 fails. From -1, with
            // no current row, the step leads to row 0.
            if (ds->currentRow() + 1 < ds->rowCount())
                ds->setCurrentRow(ds->currentRow() + 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Returning true afterwards keeps this Enter from also reaching the line edit.
            takeEmployee();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}
