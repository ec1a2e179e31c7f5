// Window "服务信息设置": the services with their prices and business lines.
#include "frontdesk/staff/Tfrm_servername.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/Tfrm_fwxxcx.h"
#include "frontdesk/staff/key_filters_ui.h"
#include "frontdesk/staff/service_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;
using frontdesk::kTitleInfoSystem;

namespace {
// Keeps the service catalogue: a panel below the grid adds a new service or changes one that a
// double click loaded from the grid. Adding and changing both check the panel, write through the
// shared ADOQ_servername set, empty the panel and then ask for the next service number, which
// serverid holds until it is used. kFw is the key under which the numbering helpers are asked for
// that number. Enabling, disabling and deleting skip the panel and hand the data set to shared
// helpers that ask the user first.
const QString kFw = QStringLiteral("fw");
}

// Builds the widgets and binds the grid. The data set is opened later, by FormShow.
Tfrm_servername::Tfrm_servername(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_servername");
    setWindowTitle(QStringLiteral("服务信息设置"));
    auto* bar = new QHBoxLayout;
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("修改"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("删除"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("查询"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("新增"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("刷新"));
    SpeedButton7 = ui::namedButton(this, "SpeedButton7", QStringLiteral("关闭"));
    SpeedButton8 = ui::namedButton(this, "SpeedButton8", QStringLiteral("启用"));
    SpeedButton9 = ui::namedButton(this, "SpeedButton9", QStringLiteral("停用"));
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                           SpeedButton7, SpeedButton8, SpeedButton9})
        bar->addWidget(b);
    bar->addStretch();

    db_servername = new QTableView(this);
    db_servername->setObjectName("db_servername");
    ui::bindGrid(db_servername, session_.dm->ADOQ_servername,
                 {{"serverid", QStringLiteral("服务编号")},
                  {"servername", QStringLiteral("服务名称")},
                  {"servercode", QStringLiteral("服务代号")},
                  {"servershow", QStringLiteral("服务类别")},
                  {"servermoney", QStringLiteral("金    额")},
                  {"ynvolid", QStringLiteral("是否有效")}});

    // The edits and combos on this panel are named like the data set's columns. Adding hands the
    // whole panel to appendfromcontrols, so these names have to follow the columns.
    p_servername = new QWidget(this);
    p_servername->setObjectName("p_servername");
    auto* g = new QGridLayout(p_servername);
    serverid = makeEdit(p_servername, "serverid");
    servername = makeEdit(p_servername, "servername");
    servercode = makeEdit(p_servername, "servercode");
    servershow = makeCombo(p_servername, "servershow",
                           {QStringLiteral("美容"), QStringLiteral("美发"), QString()});
    servermoney = makeEdit(p_servername, "servermoney");
    ynvolid =
        makeCombo(p_servername, "ynvolid", {QStringLiteral("是"), QStringLiteral("否")}, false);
    // A new service starts as valid. The same value is put back after each save, once the panel
    // has been emptied.
    ynvolid->setCurrentText(QStringLiteral("是"));
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("服务编号："), serverid},    {QStringLiteral("服务名称："), servername},
        {QStringLiteral("服务代号："), servercode},  {QStringLiteral("服务类别："), servershow},
        {QStringLiteral("金    额："), servermoney}, {QStringLiteral("是否有效："), ynvolid}};
    // Lays out three label and field pairs to a row. Field 4 (the amount) gets row 4 / 3 = 1 and
    // its label column (4 % 3) * 2 = 2, with the edit beside it in column 3.
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(makeLabel(p_servername, rows[i].first), i / 3, (i % 3) * 2);
        g->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
    }

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(db_servername, 1);
    v->addWidget(p_servername);

    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &Tfrm_servername::SpeedButton9Click);
    connect(db_servername, &QTableView::doubleClicked, this,
            &Tfrm_servername::db_servernameDblClick);

    // Enter in ynvolid adds the service; everywhere else it acts as Tab.
    EnterAsTab::install(this)->except(ynvolid);
    // This field is left out of EnterAsTab so that its Enter reaches eventFilter below.
    ynvolid->installEventFilter(this);
    // Whatever this key handler lets through, the amount is still parsed by typedAmount before it
    // is added or changed.
    ui::NumberKeys::install(servermoney, frontdesk::kTitleInfoSystem);
}

void Tfrm_servername::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later showings of the same window skip FormShow, so what is in the panel and the list stays
    // as it was.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_servername::FormShow() {
    servername->setFocus();
    // A set that is already open is not read again; SpeedButton6Click is the way to reload it.
    if (!session_.dm->ADOQ_servername->isOpen())
        session_.dm->ADOQ_servername->tryOpen();
}

bool Tfrm_servername::eventFilter(QObject* o, QEvent* e) {
    if (o == ynvolid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // tested.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SpeedButton5Click();
            // The key ends here; passed on to the dialog, Enter could also press a default button.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Adds the panel as a new service. The order matters: the number is secured first, then the fields
// are checked, then the row is written, and only after a successful write is the panel emptied and
// the next number asked for.
void Tfrm_servername::SpeedButton5Click() {
    // A number the window could not take (the database away at its opening or after the last
    // service) is taken now.
    if (!frontdesk::numberAtUse(session_, kFw, serverid, this))
        return;
    // The amount is parsed here but reported further down, so that an empty amount gets the
    // message about missing fields and not the one about a malformed number.
    const bool moneyOk = typedAmount(servermoney->text()).has_value();
    if (serverid->text().trimmed().isEmpty() || servername->text().trimmed().isEmpty() ||
        servercode->text().trimmed().isEmpty() || servermoney->text().trimmed().isEmpty() ||
        !serviceLineValid(servershow->currentText())) {
        ui::Messages::error(QStringLiteral("Velatra美容美发综合信息管理系统"),
                            QStringLiteral("信息为空或者服务类别选择有误"), this);
        return;
    }
    // The amount is filled in but cannot be read as one: the focus goes to it and the rest of the
    // panel stays as typed.
    if (!moneyOk) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("键入信息非法,请核对！"), this);
        servermoney->setFocus();
        return;
    }
    // FormShow may have failed to open the set, so it is tried once more; the panel is kept if
    // that fails too.
    if (!session_.dm->ADOQ_servername->isOpen() && !session_.dm->ADOQ_servername->tryOpen())
        return;
    if (!frontdesk::appendfromcontrols(session_.dm->ADOQ_servername, p_servername, db_servername,
                                       this)) {
        // Nothing was written: the panel stays as typed, to be corrected,
        // and no new number is taken for it.
        servername->setFocus();
        return;
    }
    // Has to be read before clearinputs, which empties serverid. The number is needed for the text
    // that names the saved service if a later step goes wrong.
    const QString saved = serverid->text().trimmed();
    frontdesk::clearinputs(p_servername);
    servername->setFocus();
    // The number shown is used now: the next entry takes a new one.
    ui::AfterSave after(QStringLiteral("服务编号 %1 的服务").arg(saved), this);
    frontdesk::nextNumberAfterSave(session_, kFw, serverid, after);
    // clearinputs has emptied the panel, so the default for the next service is set again.
    ynvolid->setCurrentText(QStringLiteral("是"));
}

// Writes the panel over the stored service that has the number in serverid. The row is found by
// that number and not by the grid's current row, so it does not matter if the user has moved in
// the grid since the double click.
void Tfrm_servername::SpeedButton2Click() {
    // Adding was switched off by db_servernameDblClick while a stored service was in the panel.
    SpeedButton5->setEnabled(true);
    if (servername->text().trimmed().isEmpty() || servercode->text().trimmed().isEmpty() ||
        servermoney->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        servername->setFocus();
        return;
    }
    const std::optional<Money> money = typedAmount(servermoney->text());
    if (!money) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("键入信息非法,请核对！"), this);
        servermoney->setFocus();
        return;
    }
    db::DataSet* ds = session_.dm->ADOQ_servername;
    try {
        // Reloads the shared set with just this service, so the grid bound to it shows that one
        // row until loadServices below brings the full list back.
        loadService(ds, serverid->text());
        // No row came back, so no stored service has this number. This happens when the panel
        // still holds the next free number and no service was loaded.
        if (ds->isEmpty()) {
            ui::Messages::error(kTitleInfoSystem, QStringLiteral("此信息不存在,请重新输入!"), this);
            return;
        }
        ds->first();
        // The amount goes in as the parsed Money value, not as the typed text; the other fields
        // are trimmed.
        ds->edit({{"serverid", serverid->text().trimmed()},
                  {"servername", servername->text().trimmed()},
                  {"servercode", servercode->text().trimmed()},
                  {"servermoney", money->toVariant()},
                  {"servershow", servershow->currentText().trimmed()},
                  {"ynvolid", ynvolid->currentText().trimmed()}});
        loadServices(ds);
        ds->locate("serverid", serverid->text().trimmed()); // the changed row, current
    } catch (const db::DbError& e) {
        // An error in the lookup, the write or the reload ends here with the panel still filled
        // in, so the entry can be tried again.
        ui::showDbError(e, this);
        return;
    }
    // Taken before the panel is emptied, as in SpeedButton5Click.
    const QString saved = serverid->text().trimmed();
    frontdesk::clearinputs(p_servername);
    servername->setFocus();
    ui::AfterSave after(QStringLiteral("服务编号 %1 的服务").arg(saved), this);
    // serverid held the number of the changed service; it now needs a free one, or the next new
    // service would have no number of its own.
    frontdesk::nextNumberAfterSave(session_, kFw, serverid, after);
    ynvolid->setCurrentText(QStringLiteral("是"));
}

// Loads the current row into the panel for SpeedButton2Click to change.
void Tfrm_servername::db_servernameDblClick() {
    // The panel is about to hold the number of a stored service, which must not be used for a new
    // one. SpeedButton2Click switches the button on again.
    SpeedButton5->setEnabled(false);
    db::DataSet* ds = session_.dm->ADOQ_servername;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    serverid->setText(ds->text("serverid"));
    servername->setText(ds->text("servername"));
    servercode->setText(ds->text("servercode"));
    // A null amount is shown as an empty box and not as zero. Both saving methods refuse an empty
    // amount, so one has to be typed before the service can be saved.
    servermoney->setText(ds->value("servermoney").isNull()
                             ? QString()
                             : Money::fromVariant(ds->value("servermoney")).toString(2));
    servershow->setCurrentText(ds->text("servershow"));
    ynvolid->setCurrentText(ds->text("ynvolid"));
}

// Enabling and disabling share one helper and differ in the question asked and in the flag, true
// here and false in SpeedButton9Click. Both act on the data set, not on the panel.
void Tfrm_servername::SpeedButton8Click() {
    frontdesk::confirmvalid(session_.dm->ADOQ_servername, frontdesk::kTitleMgmtInfo,
                            QStringLiteral("您确实要启用此服务信息吗?"), true, this);
}

void Tfrm_servername::SpeedButton9Click() {
    frontdesk::confirmvalid(session_.dm->ADOQ_servername, frontdesk::kTitleMgmtInfo,
                            QStringLiteral("您确实要停用此服务信息吗?"), false, this);
}

void Tfrm_servername::SpeedButton3Click() {
    frontdesk::confirmdelete(session_.dm->ADOQ_servername, this);
}

void Tfrm_servername::SpeedButton4Click() {
    Tfrm_fwxxcx dlg(session_, this);
    ui::execModal(dlg);
}

void Tfrm_servername::SpeedButton6Click() {
    try {
        // Brings back the full list, the same load that follows a change.
        loadServices(session_.dm->ADOQ_servername);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_servername::SpeedButton7Click() {
    close();
}
