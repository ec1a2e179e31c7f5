// Window "会员卡查询": the issued-card window.
#include "frontdesk/cards/Tfrm_cardgrant.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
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
#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/card_services.h"

using frontdesk::kTitleInfoSystem;

namespace {
// Up / Down move through a pick list; true when the key was one of them.
bool moveInList(db::DataSet* ds, int key) {
    if (key == Qt::Key_Up) {
        // At the first row nothing moves, but the key still counts as handled, so it does not go
        // on to the edit field.
        if (ds->currentRow() > 0)
            ds->setCurrentRow(ds->currentRow() - 1);
        return true;
    }
    if (key == Qt::Key_Down) {
        // With 5 rows, row 3 moves to 4 and row 4 stays. With no rows, a current row of -1 gives 0
        // < 0, so nothing is set.
        if (ds->currentRow() + 1 < ds->rowCount())
            ds->setCurrentRow(ds->currentRow() + 1);
        return true;
    }
    // Tells the event filter to go on and test for Enter.
    return false;
}
} // namespace

// Builds the widgets first, then fills the card-name box, which build has created. No card search
// is started here: the grid's set is queried when the user presses 查询 or 刷新.
Tfrm_cardgrant::Tfrm_cardgrant(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_cardgrant");
    setWindowTitle(QStringLiteral("会员卡查询"));
    build();
    operno = session_.op.no;
    opername = session_.op.name;
    try {
        for (const QVariantMap& r : session_.dm->ADOCon().select(
                 QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname")))
            cardname->addItem(r.value("cardname").toString().trimmed());
    } catch (const std::exception& e) {
        // The window stays usable without the card names; a search can still be made with the
        // other fields.
        ui::showDbError(e, this);
    }
    // Adding the first item to an empty combo box selects it. With -1 the text is empty, so a
    // search is not narrowed to one card name until the user picks one.
    cardname->setCurrentIndex(-1);
    memcode->setFocus();
}

void Tfrm_cardgrant::build() {
    auto* root = new QVBoxLayout(this);
    p_mem = new QFrame(this);
    p_mem->setObjectName("p_mem");
    p_mem->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p_mem);
    root->addWidget(p_mem);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(p_mem);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    memno = edit("memno");
    // Read-only because number and name must come from one member row, chosen by code in the list
    // and copied by takeMember. sellnameno is likewise filled by takeEmployee.
    memno->setReadOnly(true);
    memname = edit("memname");
    memname->setReadOnly(true);
    memcode = edit("memcode");
    // The member and the seller are picked by their codes.
    memcode->setPlaceholderText(QStringLiteral("输入会员代号选会员"));
    cardid = edit("cardid");
    sellnameno = edit("sellnameno");
    sellnameno->setReadOnly(true);
    sellname = edit("sellname");
    sellname->setPlaceholderText(QStringLiteral("输入员工代号查找"));
    // The two dates are always part of the search, so they start far apart, at 1950 and 3000, to
    // leave ordinary issue dates in.
    DateTimePicker1 = new QDateEdit(QDate(1950, 1, 1), p_mem);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(QDate(3000, 1, 1), p_mem);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    cardname = new QComboBox(p_mem);
    cardname->setObjectName("cardname");

    auto put = [this, g](int row, int col, const QString& text, QWidget* w) {
        g->addWidget(new QLabel(text, p_mem), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("会员编号："), memno);
    put(0, 1, QStringLiteral("会员姓名："), memname);
    put(0, 2, QStringLiteral("会员代号："), memcode);
    put(1, 0, QStringLiteral("卡 编 号："), cardid);
    put(1, 1, QStringLiteral("发卡期从："), DateTimePicker1);
    put(1, 2, QStringLiteral("发卡期至："), DateTimePicker2);
    put(2, 0, QStringLiteral("卡 类 型："), cardname);
    put(2, 1, QStringLiteral("员工编号："), sellnameno);
    put(2, 2, QStringLiteral("员工姓名："), sellname);

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, session_.dm->ado_member,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"birthday", QStringLiteral("出生日期")},
                  {"sex", QStringLiteral("性    别")},
                  {"ynmarry", QStringLiteral("婚    否")},
                  {"comdate", QStringLiteral("光临日期")},
                  {"peopleid", QStringLiteral("身 份 证")},
                  {"memage", QStringLiteral("年    龄")},
                  {"address", QStringLiteral("地    址")},
                  {"contel", QStringLiteral("联系方式")},
                  {"mail", QStringLiteral("邮    编")},
                  {"email", QStringLiteral("E-MAIL")},
                  {"sg", QStringLiteral("身    高")},
                  {"weight", QStringLiteral("体    重")},
                  {"blood", QStringLiteral("血    型")},
                  {"workunit", QStringLiteral("工作单位")},
                  {"workkind", QStringLiteral("职     业")}});
    // Hidden also serves as the state of the pick: the event filter reads a hidden list as no
    // choice being open. The same holds for DBGrid3.
    DBGrid2->hide();
    ui::closeWithWindow(DBGrid2); // a pick list
    root->addWidget(DBGrid2);

    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName("DBGrid3");
    ui::bindGrid(DBGrid3, session_.dm->ADOQ_employee,
                 {{"empid", QStringLiteral("员工编号")},
                  {"empname", QStringLiteral("员工姓名")},
                  {"jobpower", QStringLiteral("职    权")}});
    DBGrid3->hide();
    ui::closeWithWindow(DBGrid3); // a pick list
    root->addWidget(DBGrid3);

    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    auto* buttons = new QHBoxLayout(Panel3);
    root->addWidget(Panel3);
    auto button = [this, buttons](const char* name, const QString& text) {
        QPushButton* b = ui::namedButton(Panel3, name, text);
        buttons->addWidget(b);
        return b;
    };
    sb_cx = button("sb_cx", QStringLiteral("查询"));
    sb_qk = button("sb_qk", QStringLiteral("清空"));
    sb_sx = button("sb_sx", QStringLiteral("刷新"));
    sb_ty = button("sb_ty", QStringLiteral("停用"));
    sb_qy = button("sb_qy", QStringLiteral("启用"));
    sb_gb = button("sb_gb", QStringLiteral("关闭"));
    // Deleting an issued card is offered by no command: a card is stopped instead.
    sb_sc = button("sb_sc", QStringLiteral("删除"));
    sb_sc->hide();
    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_cxClick);
    connect(sb_qk, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_qkClick);
    connect(sb_sx, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_sxClick);
    connect(sb_ty, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_tyClick);
    connect(sb_qy, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_qyClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_cardgrant::sb_gbClick);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, session_.dm->ADOQ_cardgrant,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"cardid", QStringLiteral("卡 编 号")},
                  {"cardname", QStringLiteral("卡 名 称")},
                  {"cardmoney", QStringLiteral("面    值")},
                  {"surmoney", QStringLiteral("剩余金额")},
                  {"grantdate", QStringLiteral("发卡日期")},
                  {"voldate", QStringLiteral("有效期至")},
                  {"cardyj", QStringLiteral("卡 押 金")},
                  {"sellmoney", QStringLiteral("售卡金额")},
                  {"sellnameno", QStringLiteral("员工编号")},
                  {"sellname", QStringLiteral("员工姓名")},
                  {"operno", QStringLiteral("操作员编号")},
                  {"opername", QStringLiteral("操作员姓名")},
                  {"ynvolid", QStringLiteral("是否有效")}});
    // Counted from 0 in the bound order, column 5 is cardmoney; the number must change if a column
    // is put before it.
    DBGrid1->setColumnHidden(5, true);
    root->addWidget(DBGrid1, 1);

    // textEdited fires for the user's typing but not for setText. With textChanged, takeMember and
    // takeEmployee would start a new lookup and could reopen the list they are closing.
    connect(memcode, &QLineEdit::textEdited, this, &Tfrm_cardgrant::memcodeChange);
    connect(sellname, &QLineEdit::textEdited, this, &Tfrm_cardgrant::sellnameChange);
    connect(DBGrid2, &QTableView::doubleClicked, this, &Tfrm_cardgrant::takeMember);
    connect(DBGrid3, &QTableView::doubleClicked, this, &Tfrm_cardgrant::takeEmployee);
    // The focus stays in the edit field while a list is open, so the arrow keys and Enter have to
    // be caught there and turned into moves and picks in the list.
    memcode->installEventFilter(this);
    sellname->installEventFilter(this);
}

void Tfrm_cardgrant::sb_cxClick() {
    // The date range gives the query its where clause, so each further condition can simply be
    // appended with "and". Both ends are included, and a row whose grantdate is NULL matches
    // neither comparison and is not found.
    QString sql =
        QStringLiteral("select * from tbl_cardgrant where grantdate >= :d1 and grantdate <= :d2");
    db::Params p{{"d1", DateTimePicker1->date().toString("yyyy-MM-dd")},
                 {"d2", DateTimePicker2->date().toString("yyyy-MM-dd")}};
    // The column name serves as both SQL text and parameter name, so it must be a fixed name from
    // this code; what the user typed is only ever bound. For memno with "M01 " it appends " and
    // memno = :memno" and binds "M01".
    auto equal = [&](const QString& column, const QString& value) {
        // A blank field means no condition, not a search for empty values.
        if (value.trimmed().isEmpty())
            return;
        sql += " and " + column + " = :" + column;
        p.insert(column, value.trimmed());
    };
    equal("memno", memno->text());
    equal("memname", memname->text());
    equal("cardname", cardname->currentText());
    // The member code matches by its beginning, unlike the exact fields. The doubled backslash is
    // C++ spelling: the database receives ESCAPE '\', so a backslash in the pattern makes the next
    // character literal.
    if (!memcode->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and memcode like :memcode ESCAPE '\\'");
        p.insert("memcode", db::likePrefix(memcode->text().trimmed()));
    }
    equal("cardid", cardid->text());
    // Compared as an exact name. Text typed into the field without picking an employee is
    // therefore searched for as if it were the name.
    equal("sellname", sellname->text());
    equal("sellnameno", sellnameno->text());
    session_.dm->ADOQ_cardgrant->setSql(sql, p);
    session_.dm->ADOQ_cardgrant->tryOpen();
}

void Tfrm_cardgrant::sb_qkClick() {
    frontdesk::clearinputs(p_mem);
    // The lists belong to the codes just cleared, so they are closed too. The result grid keeps
    // its rows, since no query is run here.
    DBGrid2->hide();
    DBGrid3->hide();
}

void Tfrm_cardgrant::sb_sxClick() {
    // Drops the conditions of the last search: the fields may still be filled, but this lists all
    // issued cards. The statement stays set, so a later reopening after 启用 reads the full list
    // again.
    session_.dm->ADOQ_cardgrant->setSql(QStringLiteral("select * from tbl_cardgrant"));
    session_.dm->ADOQ_cardgrant->tryOpen();
}

// Stopping has no condition on refunds, so the shared confirmvalid is enough; 启用 below needs its
// own path.
void Tfrm_cardgrant::sb_tyClick() {
    frontdesk::confirmvalid(session_.dm->ADOQ_cardgrant, kTitleInfoSystem,
                            QStringLiteral("您确实要停用此卡吗?"), false, this);
}
void Tfrm_cardgrant::sb_qyClick() {
    // A refunded card's balance has been counted as paid back: it is not
    // enabled again while its refund row stands. The check and the write are
    // one unit on the locked card.
    db::DataSet* ds = session_.dm->ADOQ_cardgrant;
    // The card number is read from the current row, here and again for the write, so there must be
    // one.
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        frontdesk::emptyinfo(this);
        return;
    }
    cards::EnableVerdict v = cards::EnableVerdict::Enabled;
    try {
        // Said before the question; asked again with the write.
        if (cards::isRefunded(session_.db(), ds->text("cardid")))
            v = cards::EnableVerdict::Refunded;
        else if (!ui::Messages::askYes(kTitleInfoSystem, QStringLiteral("您确实要启用此卡吗?"),
                                       this))
            return;
        else
            v = cards::enableCard(session_.db(), ds->text("cardid"));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        // Leaves without reopening the set, so the grid keeps showing what it had.
        return;
    }
    // Enabled gets no message: the reopened grid shows the result. All three verdicts go on to the
    // reopening below, so a row that is gone or was changed elsewhere is brought up to date as
    // well.
    if (v == cards::EnableVerdict::Refunded)
        ui::Messages::error(kTitleInfoSystem, cards::refundedMessage(), this);
    else if (v == cards::EnableVerdict::Gone)
        ui::Messages::error(kTitleInfoSystem, db::rowGoneText(), this);
    // Reopening can move the current row, so its place is noted before. If row 4 was the last of 5
    // and 4 rows remain, min(4, 3) selects row 3; with no rows left the result is -1, no row.
    const int row = ds->currentRow();
    if (ds->tryOpen())
        ds->setCurrentRow(std::min(row, ds->rowCount() - 1));
}
void Tfrm_cardgrant::sb_gbClick() {
    close();
}

void Tfrm_cardgrant::memcodeChange() {
    const QString t = memcode->text().trimmed();
    // Clearing the code closes the list without a query, as there is no beginning to match.
    if (t.isEmpty()) {
        DBGrid2->hide();
        return;
    }
    session_.dm->ado_member->setSql(
        QStringLiteral("select * from tbl_member where memcode like :p ESCAPE '\\'"),
        {{"p", db::likePrefix(t)}});
    // After a failed query the list stays as it was, open or hidden.
    if (!session_.dm->ado_member->tryOpen())
        return;
    // The list opens only when some member matches, so for the event filter a hidden list after
    // typing means that there is nobody to pick.
    DBGrid2->setVisible(!session_.dm->ado_member->isEmpty());
}

// Shared by the double click on the list and by Enter in memcode.
void Tfrm_cardgrant::takeMember() {
    db::DataSet* ds = session_.dm->ado_member;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    memno->setText(ds->text("memno"));
    memname->setText(ds->text("memname"));
    // Puts the full code in place of the typed beginning. A search then has to match number and
    // name exactly and the code as a prefix, all three from the same row.
    memcode->setText(ds->text("memcode"));
    DBGrid2->hide();
}

void Tfrm_cardgrant::sellnameChange() {
    const QString t = sellname->text().trimmed();
    if (t.isEmpty()) {
        DBGrid3->hide();
        return;
    }
    // What is typed into sellname is matched by its beginning against the email column, and
    // employees whose zt is not 在职 are left out.
    session_.dm->ADOQ_employee->setSql(
        QStringLiteral("select * from tbl_employee where zt = :zt and email like :p ESCAPE '\\'"),
        {{"zt", QStringLiteral("在职")}, {"p", db::likePrefix(t)}});
    // Unlike the member list, this one is shown even when nothing matches, so an empty list can
    // stand open.
    if (session_.dm->ADOQ_employee->tryOpen())
        DBGrid3->show();
}

void Tfrm_cardgrant::takeEmployee() {
    db::DataSet* ds = session_.dm->ADOQ_employee;
    // With the empty list open, Enter arrives here and must not copy from a row that does not
    // exist; the list then stays open.
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    sellnameno->setText(ds->text("empid"));
    // Replaces the typed code by the employee's name, which is what the search compares with.
    sellname->setText(ds->text("empname"));
    DBGrid3->hide();
}

bool Tfrm_cardgrant::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    // The cast is valid because the event type has been tested above.
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter; both are to pick.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (o == memcode) {
        // Arrow keys are taken over only while the list is open; with it closed they go on to the
        // field as usual.
        if (!DBGrid2->isHidden() && moveInList(session_.dm->ado_member, key))
            return true;
        if (enter) {
            // With no list open there is no member to take, so a code that led to no pick is
            // emptied rather than left in the search.
            if (DBGrid2->isHidden())
                memcode->clear();
            else
                takeMember();
            return true;
        }
    } else if (o == sellname) {
        if (!DBGrid3->isHidden() && moveInList(session_.dm->ADOQ_employee, key))
            return true;
        if (enter) {
            // Here a closed list leaves the text alone, unlike memcode, so a name can be typed in
            // full and searched for.
            if (!DBGrid3->isHidden())
                takeEmployee();
            // Enter is used up even when nothing was picked, so it does not travel on to the
            // dialog and its buttons.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
