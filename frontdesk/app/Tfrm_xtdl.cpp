// Window "系统登录": the front desk's login, which also connects to the database and keeps the
// shop's details for the run.
#include "frontdesk/app/Tfrm_xtdl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/program_dir.h"
#include "common/security/password.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/connection_settings.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/login.h"

// Builds the login form, then loads the shop settings and opens the database while the window is
// still being constructed. Clicking 登录, or pressing Enter in the password box, runs aaClick, which
// stops at the first failed check and leaves the window open for another try. On success it fills
// the shared session with the operator and shop, adjusts the main window and closes with accept;
// cancelling rejects and closes the main window too. The session is held by reference, so it must
// outlive this window.
Tfrm_xtdl::Tfrm_xtdl(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xtdl");
    setWindowTitle(QStringLiteral("系统登录"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto* title = new QLabel(QStringLiteral("Velatra美容美发管理系统"), this);
    title->setObjectName("lbl_title");
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);

    edt_yhm = new QLineEdit(this);
    edt_yhm->setObjectName("edt_yhm");
    edt_mm = new QLineEdit(this);
    edt_mm->setObjectName("edt_mm");
    edt_mm->setEchoMode(QLineEdit::Password);
    aa = new QPushButton(QStringLiteral("登录"), this);
    aa->setObjectName("aa");
    // A QDialog makes its buttons auto-default, so Enter could press one of them; with this off,
    // eventFilter alone decides what Enter does in the two boxes.
    aa->setAutoDefault(false);
    SpeedButton2 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("工    号  "), edt_yhm);
    form->addRow(QStringLiteral("密    码  "), edt_mm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(aa);
    buttons->addWidget(SpeedButton2);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(30, 20, 30, 20);
    lay->addWidget(title);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(380, 220);

    connect(aa, &QPushButton::clicked, this, &Tfrm_xtdl::aaClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_xtdl::SpeedButton2Click);
    edt_yhm->installEventFilter(this);
    edt_mm->installEventFilter(this);

    // Comes last because a failure opens a message box with this window as its parent.
    readSettingsAndConnect();
}

// Copies the shop code and warehouses into the session whether or not the connection succeeds.
// connected_ becomes true only through connectWith, so a null dm, a missing file and an unknown
// provider all end in the error box.
void Tfrm_xtdl::readSettingsAndConnect() {
    frontdesk::FrontdeskSettings s = frontdesk::readFrontdeskSettings(platform::programDir());
    session_.shop.shopcode = s.shopcode;
    session_.shop.salewarehouse = s.salewarehouse;
    session_.shop.salewarehouse1 = s.salewarehouse1;
    Tdm* dm = session_.dm;
    // Without the settings file there is no database to reach: the defaults
    // would point at a file nobody made.
    if (dm && (!s.found || !s.providerKnown))
        dm->settingsUnusable(platform::programFile(QStringLiteral("databaseconnection.ini")));
    else if (dm)
        connected_ = dm->connectWith(s.connection, platform::programDir());
    // Under the box's words, what was refused and which file to mend.
    if (!connected_)
        ui::Messages::error(frontdesk::kTitleMgmtInfo,
                            QStringLiteral("数据库连接不正确,请您重新设置！") +
                                (dm ? '\n' + dm->ADOCon().lastOpenError() : QString()),
                            this);
}

// Handles Enter for both edits: from the number it moves on to the password, from the password it
// clicks aa, so keyboard and mouse take the same path.
bool Tfrm_xtdl::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == edt_yhm)
                edt_mm->setFocus();
            else if (o == edt_mm)
                aa->click();
            // Consumes the key so that QDialog's own Enter handling does not run as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfrm_xtdl::aaClick() {
    const QString title = frontdesk::kTitleInfoSystem;
    if (edt_yhm->text().isEmpty()) {
        ui::Messages::error(title, QStringLiteral("用户名不能为空"), this);
        return;
    }
    if (edt_mm->text().isEmpty()) {
        ui::Messages::error(title, QStringLiteral("密码不能为空"), this);
        return;
    }
    frontdesk::LoginResult r;
    // A database failure ends the attempt here, before the result is looked at.
    try {
        r = frontdesk::checkLogin(*session_.dm, edt_yhm->text(), edt_mm->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (r.outcome == frontdesk::LoginOutcome::NoSuchUser) {
        ui::Messages::error(title, QStringLiteral("此用户不存在,请核对！"), this);
        edt_yhm->setFocus();
        return;
    }
    if (r.outcome == frontdesk::LoginOutcome::WrongPassword) {
        ui::Messages::error(title, QStringLiteral("密码错误,请核对！"), this);
        edt_mm->setFocus();
        return;
    }
    // Nothing above this point writes to the session, so a refused attempt leaves its operator and
    // shop as they were.
    session_.op.no = edt_yhm->text().trimmed();
    session_.op.name = r.empname;
    session_.op.rights = r.rights;
    if (r.shop.found)
        session_.shop.company = r.shop.company;
    Tfrm_main* m = frm_main;
    if (m) {
        m->setPanelText(2, edt_yhm->text().trimmed());
        m->setPanelText(3, r.empname);
        const bool admin = frontdesk::isAdministrator(r.empname);
        // N90 is only ever hidden here, not shown again, whereas N3 below is set either way.
        if (!admin)
            m->N90->setVisible(false);
        if (r.shop.found)
            m->setPanelText(0, r.shop.company);
        m->N3->setEnabled(admin);
        // Disables the menu's title in the menu bar along with the menu itself.
        m->N3->menuAction()->setEnabled(admin);
    }
    session_.shop.shopphone = r.shop.telephone;
    session_.shop.shopaddress = r.shop.address;
    session_.shop.shopremark = r.shop.remark;
    loggedIn_ = true;
    if (m)
        m->showMaximized();
    accept();
    hide();
}

// loggedIn_ stays false on this path.
void Tfrm_xtdl::SpeedButton2Click() {
    reject();
    if (frm_main)
        frm_main->close();
}
