// Window of goods kinds, goods brands, the numbering of the document kinds and the operator's own
// password.
#include "stockroom/master/TFrmkindbrand.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/master_lists.h"
#include "stockroom/master/master_widgets.h"

using namespace stockroom;

namespace {
// Builds a frameless dialog of four stacked pages and shows the one named by the property "page".
// The page builders create the widgets, the constructor binds three grids to data sets owned by
// the data module, and the slots pass the entry texts to functions that work on its connection.
// After a change to a list, the slot reloads the data set and looks up the affected row again. On
// the numbering page loadedKind_ remembers which counter the fields came from, so a save does not
// depend on the row selected by then. Showing and hiding go through opening_, which decides when
// FormShow and FormClose run.
QLabel* pageTitle(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A page in its coloured frame.
QFrame* framed(QWidget* parent, const char* name, const QString& color) {
    // The selector names the frame's own object. A plain QFrame rule would also put the border on
    // the labels inside, because QLabel derives from QFrame. For "p_voucher" and "#2e8b57" the
    // sheet reads: QFrame#p_voucher { border: 2px solid #2e8b57; }.
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }")
                         .arg(QString::fromLatin1(name), color));
    return f;
}
} // namespace

TFrmkindbrand::TFrmkindbrand(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmkindbrand");
    // setWindowFlags replaces the whole set of flags, so Qt::Dialog has to be repeated beside the
    // frameless hint. Without a title bar there is no close box, which is why each page carries
    // its own 退出 button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(392, 456);

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    // The builders must run before the binding and the connects below: the grid, entry and button
    // members are null until a builder has filled them. On the brand page the button numbers run
    // the other way, 6 for adding, 5 for deleting and 4 for leaving.
    p_kind = buildListPage("p_kind", QStringLiteral("库存种类"), DBGrid1, Edit1, SpeedButton1,
                           SpeedButton2, SpeedButton3, "DBGrid1", "Edit1", "SpeedButton1",
                           "SpeedButton2", "SpeedButton3");
    p_brand = buildListPage("p_brand", QStringLiteral("货品品牌"), DBGrid2, Edit2, SpeedButton6,
                            SpeedButton5, SpeedButton4, "DBGrid2", "Edit2", "SpeedButton6",
                            "SpeedButton5", "SpeedButton4");
    p_voucher = buildVoucherPage();
    p_password = buildPasswordPage();
    // The order in the stack does not matter, since FormShow picks the page by its pointer and not
    // by an index.
    for (QWidget* p : {p_kind, p_brand, p_voucher, p_password})
        pages->addWidget(p);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pages);

    {
        ui::bindGrid(DBGrid1, data_.ado_kind, {{"kindname", QStringLiteral("种类名称")}});
        ui::bindGrid(DBGrid2, data_.ado_brand, {{"brandname", QStringLiteral("品牌名称")}});
        ui::bindGrid(DBGrid3, data_.ado_vou,
                     {{"VOUCHER_name", QStringLiteral("单据名称")},
                      {"VOUCHER_id", QStringLiteral("单据编号")}});
        // The label follows the current row however it changes, while Edit3 and Edit4 are filled
        // only by a click in DBGrid3CellClick. A row of -1 means that no row is current and
        // empties the label. With this window as the context object the connection ends when the
        // window is destroyed, so the data set cannot call into a dead window.
        connect(data_.ado_vou, &db::DataSet::currentRowChanged, this, [this](int row) {
            Label5->setText(row >= 0 ? data_.ado_vou->text("VOUCHER_name") : QString());
        });
    }
    for (QTableView* g : {DBGrid1, DBGrid2, DBGrid3})
        g->horizontalHeader()->setStretchLastSection(true);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton2Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton6Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton5Click);
    connect(DBGrid3, &QTableView::clicked, this, &TFrmkindbrand::DBGrid3CellClick);
    connect(SpeedButton9, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton9Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton12Click);
    // All four 退出 buttons share one slot, because leaving is the same from each page.
    for (QPushButton* b : {SpeedButton3, SpeedButton4, SpeedButton7, SpeedButton11})
        connect(b, &QPushButton::clicked, this, &TFrmkindbrand::SpeedButton3Click);
    // The prefix holds upper-case letters.
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit3->cursorPosition();
            Edit3->setText(t.toUpper());
            Edit3->setCursorPosition(pos);
        }
    });
}

// Makes the kind page and the brand page from one layout. The widget pointers come in by
// reference, so the caller's members are set here; the name arguments become the object names and
// have to be given in the same order as the pointers.
QWidget* TFrmkindbrand::buildListPage(const char* pageName, const QString& title, QTableView*& grid,
                                      QLineEdit*& entry, QPushButton*& add, QPushButton*& del,
                                      QPushButton*& quit, const char* gridName,
                                      const char* entryName, const char* addName,
                                      const char* delName, const char* quitName) {
    QFrame* page = framed(this, pageName, QStringLiteral("#3f81c2"));
    grid = new QTableView(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    entry = mw::edit(page, entryName);
    add = mw::button(page, addName, QStringLiteral("添加"));
    del = mw::button(page, delName, QStringLiteral("删除"));
    quit = mw::button(page, quitName, QStringLiteral("退出"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(entry, 1);
    bar->addWidget(add);
    bar->addWidget(del);
    bar->addWidget(quit);
    auto* v = new QVBoxLayout(page);
    v->addWidget(pageTitle(page, title));
    v->addWidget(grid, 1);
    v->addLayout(bar);
    return page;
}

// Sets DBGrid3, Label5, Edit3, Edit4 and the two buttons directly, as this page exists once.
// Label5 starts empty and gets its text from the row-change handler in the constructor.
QWidget* TFrmkindbrand::buildVoucherPage() {
    QFrame* page = framed(this, "p_voucher", QStringLiteral("#2e8b57"));
    DBGrid3 = new QTableView(page);
    DBGrid3->setObjectName("DBGrid3");
    Label5 = new QLabel(page);
    Label5->setObjectName("Label5");
    Edit3 = mw::edit(page, "Edit3");
    Edit3->setFixedWidth(60);
    Edit4 = mw::edit(page, "Edit4");
    SpeedButton9 = mw::button(page, "SpeedButton9", QStringLiteral("保存"));
    SpeedButton7 = mw::button(page, "SpeedButton7", QStringLiteral("退出"));
    auto* fields = new QHBoxLayout;
    fields->addWidget(Label5);
    fields->addWidget(Edit3);
    fields->addWidget(Edit4, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton9);
    bar->addWidget(SpeedButton7);
    auto* v = new QVBoxLayout(page);
    v->addWidget(pageTitle(page, QStringLiteral("单据编号")));
    v->addWidget(DBGrid3, 1);
    v->addLayout(fields);
    v->addLayout(bar);
    return page;
}

// All three fields mask their input. They are checked only when 确定 is pressed, in
// SpeedButton12Click.
QWidget* TFrmkindbrand::buildPasswordPage() {
    QFrame* page = framed(this, "p_password", QStringLiteral("#b8860b"));
    Edit5 = mw::edit(page, "Edit5");
    Edit6 = mw::edit(page, "Edit6");
    Edit7 = mw::edit(page, "Edit7");
    for (QLineEdit* e : {Edit5, Edit6, Edit7})
        e->setEchoMode(QLineEdit::Password);
    SpeedButton12 = mw::button(page, "SpeedButton12", QStringLiteral("确定"));
    SpeedButton11 = mw::button(page, "SpeedButton11", QStringLiteral("退出"));
    auto* g = new QGridLayout;
    g->addWidget(mw::label(page, QStringLiteral("旧 密 码"), Edit5), 0, 0);
    g->addWidget(Edit5, 0, 1);
    g->addWidget(mw::label(page, QStringLiteral("新 密 码"), Edit6), 1, 0);
    g->addWidget(Edit6, 1, 1);
    g->addWidget(mw::label(page, QStringLiteral("确认密码"), Edit7), 2, 0);
    g->addWidget(Edit7, 2, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton12);
    bar->addWidget(SpeedButton11);
    auto* v = new QVBoxLayout(page);
    v->addWidget(pageTitle(page, QStringLiteral("修改密码")));
    v->addStretch();
    v->addLayout(g);
    v->addStretch();
    v->addLayout(bar);
    return page;
}

// Derives the page from the object name by dropping the two characters "p_": "p_voucher" gives
// "voucher", the same word that the property "page" uses. The page object names must therefore
// keep that prefix. Without a current page the result is empty.
QString TFrmkindbrand::currentPage() const {
    return pages->currentWidget() ? pages->currentWidget()->objectName().mid(2) : QString();
}

// The base class handles the event first; FormShow then runs only if the guard counts this show as
// an opening, so a restored window keeps its page and its typed text.
void TFrmkindbrand::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

// The event is handed to the guard, which tells a real closing from a mere minimise. Running
// FormClose on a minimise would empty the grids of a window that is still in use.
void TFrmkindbrand::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (opening_.closes(e))
        FormClose();
}

// Chooses the page from the property "page", which has to be set before the window is shown. A
// missing or unknown value falls through to the kinds. Only the brand set is opened here; the sets
// for kinds and numbering are used as they stand.
void TFrmkindbrand::FormShow() {
    const QString page = property("page").toString();
    QWidget* w = page == QLatin1String("brand")      ? p_brand
                 : page == QLatin1String("voucher")  ? p_voucher
                 : page == QLatin1String("password") ? p_password
                                                     : p_kind;
    pages->setCurrentWidget(w);
    if (w == p_brand) {
        // The front desk's card-recharge commission rules are not brands.
        try {
            data_.ado_brand->reopen(brandPageSql());
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
        }
    }
    // Forgets the counter of an earlier showing, so that a save before the first click goes by the
    // current row.
    if (w == p_voucher)
        loadedKind_.clear();
    if (w == p_password) {
        // The password fields never keep a password between showings.
        Edit5->clear();
        Edit6->clear();
        Edit7->clear();
        Edit5->setFocus();
    }
}

// Closes all three sets whichever page was shown, so the next opening starts without rows from
// this one.
void TFrmkindbrand::FormClose() {
    data_.ado_kind->close();
    data_.ado_brand->close();
    data_.ado_vou->close();
}

void TFrmkindbrand::keyPressEvent(QKeyEvent* e) {
    // Enter moves the focus on and stops here. Passed on to QDialog it would press the default
    // button, if there is one. Other keys go on, so Escape still closes the window.
    if (mw::isEnter(e)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmkindbrand::SpeedButton1Click() {
    if (Edit1->text().isEmpty())
        return;
    try {
        // An Empty result leaves the entry untouched. Exists gives the message and skips the
        // reload. After Added the list is refreshed before the lookup, since the new row is not in
        // it until then; the lookup uses the trimmed text.
        const AddResult r = addKind(data_.ADOConnection1(), Edit1->text());
        if (r == AddResult::Empty)
            return;
        if (r == AddResult::Exists)
            showmsg(1, QStringLiteral("记录已经存在，不能重复添加！"));
        else
            data_.ado_kind->refresh();
        if (r == AddResult::Added)
            data_.ado_kind->locate("kindname", Edit1->text().trimmed());
    } catch (const db::DbError& e) {
        // A database error returns before the clearing below, so the typed name stays for another
        // try.
        ui::showDbError(e, this);
        return;
    }
    Edit1->clear();
    Edit1->setFocus();
}

void TFrmkindbrand::SpeedButton2Click() {
    db::DataSet* ds = data_.ado_kind;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    // showmsg returns the answer here, and anything but 1 keeps the kind.
    if (showmsg(4, ds->text("kindname")) != 1)
        return;
    try {
        deleteKind(data_.ADOConnection1(), ds->value("kindname").toString());
        ds->refresh();
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void TFrmkindbrand::SpeedButton6Click() {
    if (Edit2->text().isEmpty())
        return;
    try {
        // Follows SpeedButton1Click, but reloads through brandPageSql(), the same query as in
        // FormShow, so that the commission rules stay out of the list after an addition too.
        const AddResult r = addBrand(data_.ADOConnection1(), Edit2->text());
        if (r == AddResult::Empty)
            return;
        if (r == AddResult::Exists)
            showmsg(1, QStringLiteral("记录已经存在，不能重复添加！"));
        else
            data_.ado_brand->reopen(brandPageSql());
        if (r == AddResult::Added)
            data_.ado_brand->locate("brandname", Edit2->text().trimmed());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    Edit2->clear();
    Edit2->setFocus();
}

void TFrmkindbrand::SpeedButton5Click() {
    db::DataSet* ds = data_.ado_brand;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    // Only brands are listed here; a commission rule is never deleted.
    if (isCommissionRule(ds->text("brandname")))
        return;
    if (showmsg(4, ds->text("brandname")) != 1)
        return;
    try {
        // A brand is deleted by its id, unlike a kind, which is deleted by its name.
        deleteBrand(data_.ADOConnection1(), ds->value("id"));
        ds->reopen(brandPageSql());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void TFrmkindbrand::DBGrid3CellClick() {
    db::DataSet* ds = data_.ado_vou;
    if (ds->currentRow() < 0)
        return;
    // Splits the stored number into prefix and serial, with today's date as a second input.
    // loadedKind_ is set together with the fields, so the three always belong to one counter.
    const CounterFields f =
        counterFields(ds->value("voucher_id").toString(), platform::clock().today());
    Edit3->setText(f.prefix);
    Edit4->setText(f.serial);
    loadedKind_ = ds->value("voucher_kind").toString();
}

void TFrmkindbrand::SpeedButton9Click() {
    db::DataSet* ds = data_.ado_vou;
    // The number goes to the counter it was loaded from.
    const QString kind = !loadedKind_.isEmpty()  ? loadedKind_
                         : ds->currentRow() >= 0 ? ds->value("voucher_kind").toString()
                                                 : QString();
    try {
        bool ok = false;
        if (!kind.isEmpty())
            ok = saveCounter(data_.ADOConnection1(), kind, Edit3->text(), Edit4->text());
        if (!ok) {
            showmsg(2, QStringLiteral("error"));
            return;
        }
        // The row number is taken before the refresh as a fallback: the selection goes back to the
        // saved kind, and to the old position only if that kind is not found.
        const int row = ds->currentRow();
        ds->refresh();
        if (!ds->locate("voucher_kind", kind))
            ds->setCurrentRow(row);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    showmsg(1, QStringLiteral("设置成功！"));
}

void TFrmkindbrand::SpeedButton12Click() {
    QString hash;
    // Starts as Failed, so an exception other than Busy, which is swallowed below, ends in the
    // 修改失败 message of the switch.
    PasswordChange r = PasswordChange::Failed;
    try {
        r = changeOwnPassword(data_.ADOConnection1(), data_.curuserid, Edit5->text(), Edit6->text(),
                              Edit7->text(), &hash);
    } catch (const db::DbError& e) {
        // Another program's write held the row through the wait: said in
        // the data layer's words, and the window stays for another try.
        if (e.kind() == db::DbError::Kind::Busy) {
            ui::showDbError(e, this);
            return;
        }
    }
    // The four input mistakes return and leave the window open with its fields intact. Changed and
    // Failed break out of the switch and close the window.
    switch (r) {
    case PasswordChange::WrongOld:
        showmsg(2, QStringLiteral("旧密码不正确！"));
        return;
    case PasswordChange::EmptyNew:
        showmsg(2, QStringLiteral("新密码不能为空！"));
        return;
    case PasswordChange::EmptyConfirm:
        showmsg(2, QStringLiteral("确认密码不能为空！"));
        return;
    case PasswordChange::Mismatch:
        showmsg(2, QStringLiteral("新密码 和 确认密码 不一致！"));
        return;
    case PasswordChange::Changed:
        // The session's copy has to follow the new password, or it would still hold the hash of
        // the old one.
        data_.curpassword = hash;
        showmsg(1, QStringLiteral("修改成功！"));
        break;
    case PasswordChange::Failed:
        showmsg(2, QStringLiteral("修改失败！"));
        break;
    }
    close();
}

void TFrmkindbrand::SpeedButton3Click() {
    close();
}
