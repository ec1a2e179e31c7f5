// Window of the trade partners: suppliers and customers (tbl_guest).
#include "stockroom/master/Tfrm_gys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/master/partners.h"

using namespace stockroom;

namespace {
// Lists the trade partners of one sort and lets the user add, change, delete, search and print
// them. Which sort is decided by flag(), read from the data module for each query and each save,
// so one window serves suppliers and customers. Two panels float over the list, one for entry and
// one for search criteria. The entry panel serves adding and changing alike: modify_ selects the
// operation and originalId_ holds the key of the record being changed. The edit fields are kept in
// chain_, whose order governs the Enter key, the clearing and the filling from a row.
const QString kSaveFailed = QStringLiteral("保存失败，请检查原因");

// A panel shown over the list: a widget that fills its background (the
// style sheet paints no group box's), framed by a group box that holds the
// fields.
QGroupBox* framedPanel(QWidget* parent, const char* name, QWidget** panel,
                       const QString& title = {}) {
    *panel = new QWidget(parent);
    (*panel)->setObjectName(QString::fromLatin1(name));
    (*panel)->setAutoFillBackground(true);
    // The outer widget goes back through the pointer argument and is what gets moved, shown and
    // hidden. The group box is the return value, and the caller lays out the fields in it.
    auto* box = new QGroupBox(title, *panel);
    auto* l = new QVBoxLayout(*panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box);
    return box;
}

} // namespace

Tfrm_gys::Tfrm_gys(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("frm_gys");
    resize(900, 520);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    tb_add = ui::namedToolButton(bar, "tb_add", QStringLiteral("  添加  "));
    tb_modify = ui::namedToolButton(bar, "tb_modify", QStringLiteral("  修改  "));
    tb_delete = ui::namedToolButton(bar, "tb_delete", QStringLiteral("  删除  "));
    tb_query = ui::namedToolButton(bar, "tb_query", QStringLiteral("  查询  "));
    ToolButton1 = ui::namedToolButton(bar, "ToolButton1", QStringLiteral("  刷新  "));
    tb_print = ui::namedToolButton(bar, "tb_print", QStringLiteral("  打印  "));
    tb_end = ui::namedToolButton(bar, "tb_end", QStringLiteral("  退出  "));

    {
        adoq_gys = new db::DataSet(data_.ADOConnection1(), QStringLiteral("adoq_gys"), this);
        // Only sets the query. The rows come with listAll, which also supplies the flag parameter.
        adoq_gys->setSql(partnerListSql());
    }
    tbl_gys = new QTableView(this);
    tbl_gys->setObjectName("tbl_gys");
    if (adoq_gys)
        ui::bindGrid(tbl_gys, adoq_gys,
                     {{"guestid", QStringLiteral("编 号")},
                      {"name", QStringLiteral("企业名称")},
                      {"nature", QStringLiteral("企业性质")},
                      {"prestige", QStringLiteral("信誉度")},
                      {"conper", QStringLiteral("联系人")},
                      {"contel", QStringLiteral("联系电话")},
                      {"address", QStringLiteral("地  址")},
                      {"comptel", QStringLiteral("公司电话")},
                      {"legalper", QStringLiteral("法人")},
                      {"bank", QStringLiteral("开户银行")},
                      {"bankaccount", QStringLiteral("银行帐户")},
                      {"comppage", QStringLiteral("公司主页")}});

    // The entry panel, over the list's top-left corner while it is shown.
    QGroupBox* entry = framedPanel(this, "panel_add", &panel_add);
    // Each entry of the table below holds the address of a member pointer, so the loop can create
    // the edit and store it in the right member.
    auto* g = new QGridLayout(entry);
    struct F {
        QLineEdit** edit;
        const char* name;
        const char* label;
    };
    // The order here becomes the order of chain_. It must agree with the column array in
    // tb_modifyClick, and it is the path the Enter key takes, so a new field has to be added in
    // both places at the same position.
    const F fields[] = {
        {&ledt_bh, "ledt_bh", "编号："},          {&ledt_mc, "ledt_mc", "企业名称： "},
        {&ledt_xz, "ledt_xz", "企业性质： "},     {&ledt_xyd, "ledt_xyd", "信誉度： "},
        {&ledt_lxr, "ledt_lxr", "联系人： "},     {&ledt_lxdh, "ledt_lxdh", "联系电话： "},
        {&ledt_gsdh, "ledt_gsdh", "公司电话： "}, {&ledt_gszy, "ledt_gszy", "公司主页： "},
        {&ledt_khyh, "ledt_khyh", "开户银行： "}, {&ledt_ygzh, "ledt_ygzh", "银行帐号： "},
        {&ledt_fr, "ledt_fr", "法人："},          {&ledt_dz, "ledt_dz", "地址："},
    };
    int i = 0;
    for (const F& f : fields) {
        *f.edit = mw::edit(entry, f.name);
        chain_.append(*f.edit);
        // Two fields to a row, each a label and an edit. For i = 5 (ledt_lxdh) that is row 2, with
        // the label in column 2 and the edit in column 3.
        g->addWidget(mw::label(entry, QString::fromUtf8(f.label), *f.edit), i / 2, (i % 2) * 2);
        g->addWidget(*f.edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    btn_ok = mw::button(entry, "btn_ok", QStringLiteral("确定"));
    btn_cancel = mw::button(entry, "btn_cancel", QStringLiteral("取消"));
    auto* pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(btn_ok);
    pb->addWidget(btn_cancel);
    // The twelve fields fill rows 0 to 5, so the buttons take row 6 across all four columns.
    g->addLayout(pb, 6, 0, 1, 4);
    // The panel belongs to no layout of the window, so it has to be given its size here. It is
    // hidden explicitly, since a child widget would otherwise appear together with the window.
    panel_add->adjustSize();
    panel_add->hide();

    QGroupBox* qbox = framedPanel(this, "panel_query", &panel_query, QStringLiteral("查询条件"));
    auto* qg = new QGridLayout(qbox);
    ledt_querybh = mw::edit(qbox, "ledt_querybh");
    ledt_querymc = mw::edit(qbox, "ledt_querymc");
    btn_query = mw::button(qbox, "btn_query", QStringLiteral("确定"));
    qg->addWidget(mw::label(qbox, QStringLiteral("编号："), ledt_querybh), 0, 0);
    qg->addWidget(ledt_querybh, 0, 1);
    qg->addWidget(mw::label(qbox, QStringLiteral("企业名称： "), ledt_querymc), 1, 0);
    qg->addWidget(ledt_querymc, 1, 1);
    qg->addWidget(btn_query, 2, 1);
    panel_query->adjustSize();
    panel_query->hide();

    // Only the toolbar and the list are in the window's layout. The panels stay outside it, so
    // showing one covers part of the list instead of pushing it aside.
    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(tbl_gys, 1);

    connect(tb_add, &QToolButton::clicked, this, &Tfrm_gys::tb_addClick);
    connect(tb_modify, &QToolButton::clicked, this, &Tfrm_gys::tb_modifyClick);
    connect(tb_delete, &QToolButton::clicked, this, &Tfrm_gys::tb_deleteClick);
    connect(tb_query, &QToolButton::clicked, this, &Tfrm_gys::tb_queryClick);
    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_gys::ToolButton1Click);
    connect(tb_print, &QToolButton::clicked, this, &Tfrm_gys::tb_printClick);
    connect(tb_end, &QToolButton::clicked, this, &Tfrm_gys::tb_endClick);
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_gys::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &Tfrm_gys::btn_cancelClick);
    connect(btn_query, &QPushButton::clicked, this, &Tfrm_gys::btn_queryClick);
}

// Trimmed, so that padding around the stored value does not defeat the comparison with "1" in
// FormShow.
QString Tfrm_gys::flag() const {
    return data_.guestflag.trimmed();
}

void Tfrm_gys::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

void Tfrm_gys::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // The guard is told of the hiding so that it can recognise the next opening. Nothing else is
    // done here; the list is queried again when the window opens.
    opening_.closes(e);
}

void Tfrm_gys::FormShow() {
    // Set at each opening, because the flag may have changed since the last one. "1" stands for
    // suppliers, and any other value gives the customer title.
    setWindowTitle(flag() == QLatin1String("1") ? QStringLiteral("供应商基础信息")
                                                : QStringLiteral("客户基础信息"));
    listAll();
}

// Reopens the set with the full list query, which also ends a search made by btn_queryClick. On an
// error the message is shown and the window stays usable.
void Tfrm_gys::listAll() {
    if (!adoq_gys)
        return;
    try {
        adoq_gys->reopen(partnerListSql(), {{"flag", flag()}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_gys::keyPressEvent(QKeyEvent* e) {
    if (mw::isEnter(e)) {
        // The cast gives null when the focus is not in a line edit, and indexOf then returns -1,
        // as it does for the two search fields. In both cases Enter goes on to QDialog. From
        // ledt_bh (index 0) the focus moves to ledt_mc; in the last field Enter is swallowed, so
        // it cannot press a default button.
        const int at = chain_.indexOf(qobject_cast<QLineEdit*>(focusWidget()));
        if (at >= 0 && at + 1 < chain_.size()) {
            chain_[at + 1]->setFocus();
            return;
        }
        if (at >= 0)
            return; // 地址 is the end of the chain
    }
    QDialog::keyPressEvent(e);
}

void Tfrm_gys::clearFields() {
    for (QLineEdit* e : std::as_const(chain_))
        e->clear();
}

void Tfrm_gys::tb_addClick() {
    // Makes btn_okClick insert. Clearing originalId_ drops the key of a change that was begun but
    // not finished.
    modify_ = false;
    originalId_.clear();
    panel_add->move(0, 0);
    panel_add->show();
    // Both panels use the same corner, so the one just asked for has to be raised above the other.
    panel_add->raise();
    ledt_bh->setFocus();
}

void Tfrm_gys::tb_modifyClick() {
    modify_ = true;
    // Cleared first, so that with no current row the panel opens empty and btn_okClick reports a
    // failed save instead of changing an earlier record.
    originalId_.clear();
    clearFields();
    if (adoq_gys && adoq_gys->currentRow() >= 0) {
        // The key is kept apart from ledt_bh, which can be edited: the record is still found under
        // its old number when the user types a new one.
        originalId_ = adoq_gys->value("guestid").toString();
        // One column per entry of chain_, in the same order: index 7 is comppage for ledt_gszy.
        // The loop runs to the size of chain_, so this array may not be shorter.
        const char* cols[] = {"guestid", "name",        "nature",   "prestige",
                              "conper",  "contel",      "comptel",  "comppage",
                              "bank",    "bankaccount", "legalper", "address"};
        for (int i = 0; i < chain_.size(); ++i)
            chain_[i]->setText(adoq_gys->text(QString::fromLatin1(cols[i])));
    }
    panel_add->move(0, 0);
    panel_add->show();
    panel_add->raise();
}

void Tfrm_gys::btn_okClick() {
    const QString title = QString::fromUtf8(kTitleSystem);
    // Checked before any write; a number made only of spaces counts as empty.
    if (ledt_bh->text().trimmed().isEmpty()) {
        ui::Messages::info(title, QStringLiteral("编号不能为空！！"), this);
        ledt_bh->setFocus();
        return;
    }
    Partner p;
    p.guestid = ledt_bh->text();
    p.name = ledt_mc->text();
    p.nature = ledt_xz->text();
    p.prestige = ledt_xyd->text();
    p.conper = ledt_lxr->text();
    p.contel = ledt_lxdh->text();
    p.comptel = ledt_gsdh->text();
    p.comppage = ledt_gszy->text();
    p.bank = ledt_khyh->text();
    p.bankaccount = ledt_ygzh->text();
    p.legalper = ledt_fr->text();
    p.address = ledt_dz->text();
    bool saved = false;
    try {
        if (modify_)
            saved = !originalId_.isEmpty() &&
                    modifyPartner(data_.ADOConnection1(), originalId_, p, flag()) > 0;
        else {
            addPartner(data_.ADOConnection1(), p, flag());
            saved = true;
        }
    } catch (const db::DbError&) {
        // The database error itself is not shown; it ends in the same general message as a change
        // that matched nothing.
        saved = false;
    }
    if (!saved)
        ui::Messages::error(title, kSaveFailed, this);
    // Reloads after a failure as well, so the list shows what is really stored. The lookup comes
    // after it, because the reload gives the set new rows.
    listAll();
    if (saved && adoq_gys)
        adoq_gys->locate("guestid", p.guestid.trimmed());
    if (!saved)
        return; // the panel keeps what was typed, to be corrected
    clearFields();
    // After a change the panel closes. After an addition it stays open with empty fields and the
    // focus on the number, ready for the next partner.
    if (modify_) {
        originalId_.clear();
        panel_add->hide();
    } else {
        ledt_bh->setFocus();
    }
}

void Tfrm_gys::btn_cancelClick() {
    clearFields();
    // The search fields are not part of chain_, so clearFields does not reach them.
    ledt_querybh->clear();
    ledt_querymc->clear();
    originalId_.clear();
    panel_add->hide();
}

void Tfrm_gys::tb_deleteClick() {
    if (!adoq_gys || adoq_gys->isEmpty() || adoq_gys->currentRow() < 0)
        return;
    if (ui::Messages::question(QStringLiteral("Velatra美容综合管理系统"),
                               QStringLiteral("确实要删除该条记录信息吗？"), ui::Buttons::OkCancel,
                               this) != ui::Answer::Ok)
        return;
    try {
        // Taken before the refresh, because the deleted record's key can no longer be used to find
        // the place; the selection returns to the same row number instead.
        const int row = adoq_gys->currentRow();
        deletePartner(data_.ADOConnection1(), adoq_gys->value("guestid").toString());
        adoq_gys->refresh();
        adoq_gys->setCurrentRow(row);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_gys::tb_queryClick() {
    panel_query->move(0, 0);
    panel_query->show();
    panel_query->raise();
    ledt_querybh->setFocus();
}

void Tfrm_gys::btn_queryClick() {
    if (!adoq_gys)
        return;
    // partnerSearchSql returns the query and fills params through the pointer, so it has to run
    // before reopen; the two belong together. The flag goes in as well, which keeps the search
    // within the sort of partner on display.
    db::Params params;
    const QString sql =
        partnerSearchSql(ledt_querybh->text(), ledt_querymc->text(), flag(), &params);
    try {
        adoq_gys->reopen(sql, params);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // The panel closes and the criteria are cleared after an error too. The result stays in the
    // list until listAll runs again, by 刷新 for example.
    panel_query->hide();
    ledt_querybh->clear();
    ledt_querymc->clear();
}

void Tfrm_gys::ToolButton1Click() {
    listAll();
}

void Tfrm_gys::tb_printClick() {
    if (adoq_gys)
        previewGrid(tbl_gys, windowTitle(), this);
}

void Tfrm_gys::tb_endClick() {
    close();
}
