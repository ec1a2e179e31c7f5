// Window "系统登录": the back-store login.
#include "stockroom/app/TFrmlogin.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/login.h"
#include "stockroom/app/shell/shell.h"

using namespace stockroom;

TFrmlogin::TFrmlogin(QWidget* parent) : ui::RuledDialog(parent) {
    setObjectName("Frmlogin");
    setWindowTitle(QStringLiteral("系统登录"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(418, 257);
    // White for the window's own labels only: the boxes it opens are its
    // children too, and keep the program's dark text on their light ground.
    setStyleSheet(QStringLiteral("TFrmlogin { background-color: rgb(63,129,194); }"
                                 "TFrmlogin > QLabel { color: white; }"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(90, 100, 90, 30);
    lb_id_ = new QLabel(QStringLiteral("工    号  "), this);
    l_id = new QLineEdit(this);
    l_id->setObjectName("l_id");
    lb_id_->setBuddy(l_id);
    lb_mm_ = new QLabel(QStringLiteral("密    码  "), this);
    l_mm = new QLineEdit(this);
    l_mm->setObjectName("l_mm");
    l_mm->setEchoMode(QLineEdit::Password);
    lb_mm_->setBuddy(l_mm);
    BITBTN1 = new QPushButton(QStringLiteral("确定"), this);
    BITBTN1->setObjectName("BITBTN1");
    BITBTN1->setToolTip(QStringLiteral("确定"));
    BITBTN1->setFlat(true);
    BITBTN1->setAutoDefault(false);
    BITBTN2 = new QPushButton(QStringLiteral("取消"), this);
    BITBTN2->setObjectName("BITBTN2");
    BITBTN2->setToolTip(QStringLiteral("取消"));
    BITBTN2->setFlat(true);
    BITBTN2->setAutoDefault(false);
    grid->addWidget(lb_id_, 0, 0);
    grid->addWidget(l_id, 0, 1, 1, 2);
    grid->addWidget(lb_mm_, 1, 0);
    grid->addWidget(l_mm, 1, 1, 1, 2);
    grid->addWidget(BITBTN1, 2, 1);
    grid->addWidget(BITBTN2, 2, 2);

    // Hidden until every window of the start exists.
    for (QWidget* w : {static_cast<QWidget*>(lb_id_), static_cast<QWidget*>(l_id),
                       static_cast<QWidget*>(lb_mm_), static_cast<QWidget*>(l_mm),
                       static_cast<QWidget*>(BITBTN1), static_cast<QWidget*>(BITBTN2)})
        w->setVisible(false);

    connect(BITBTN1, &QPushButton::clicked, this, &TFrmlogin::BitBtn1Click);
    connect(BITBTN2, &QPushButton::clicked, this, &TFrmlogin::BitBtn2Click);
    connect(l_id, &QLineEdit::returnPressed, this, &TFrmlogin::l_idKeyPress);
    connect(l_mm, &QLineEdit::returnPressed, this, &TFrmlogin::l_mmKeyPress);

    FormCreate();
}

void TFrmlogin::FormCreate() {
    connected_ = DataFrm && DataFrm->connectFromIni();
    if (!connected_) {
        // Under the box's words, what was refused and which file to mend.
        ui::Messages::error(
            QString::fromUtf8(kTitlePrompt),
            QStringLiteral("数据库连接失败，请设置后重试！") +
                (DataFrm ? '\n' + DataFrm->ADOConnection1().lastOpenError() : QString()),
            this);
        requestTerminate();
    }
}

void TFrmlogin::showControls() {
    for (QWidget* w : {static_cast<QWidget*>(lb_id_), static_cast<QWidget*>(l_id),
                       static_cast<QWidget*>(lb_mm_), static_cast<QWidget*>(l_mm),
                       static_cast<QWidget*>(BITBTN1), static_cast<QWidget*>(BITBTN2)})
        w->setVisible(true);
    takeKeyboard();
}

void TFrmlogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Once the window is on the screen: asked for before, the activation
    // would go to a window the desktop does not show yet.
    if (!e->spontaneous())
        QMetaObject::invokeMethod(this, &TFrmlogin::takeKeyboard, Qt::QueuedConnection);
}

void TFrmlogin::takeKeyboard() {
    // A program in front (the front desk) keeps the keyboard when this window
    // merely appears, and the number typed would go there: the login asks
    // for it, in its number field.
    l_id->setFocus();
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TFrmlogin::BitBtn1Click() {
    const QString title = QString::fromUtf8(kTitleSystem);
    // Blanks count as text here; a number of blanks is then simply not found.
    if (l_id->text().isEmpty()) {
        ui::Messages::info(title, QStringLiteral("对不起，工号 不能为空！"), this);
        return;
    }
    if (l_mm->text().isEmpty()) {
        ui::Messages::info(title, QStringLiteral("对不起，密码 不能为空！"), this);
        return;
    }
    LoginResult r;
    try {
        r = checkLogin(DataFrm->ADOConnection1(), l_id->text(), l_mm->text());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    if (!r.ok) {
        ui::Messages::info(title, QStringLiteral("对不起，你不是本系统的用户！"), this);
        l_id->setFocus();
        return;
    }
    DataFrm->curuser = r.empname;
    DataFrm->curuserid = r.empid;
    DataFrm->curpassword = r.mm;
    DataFrm->qxflags = r.rights;
    loggedIn_ = true;
    Q_EMIT operatorLoggedIn(r.administrator);
    accept();
}

void TFrmlogin::BitBtn2Click() {
    reject();
}

bool TFrmlogin::mayClose() {
    requestTerminate();
    return true;
}

void TFrmlogin::l_idKeyPress() {
    l_mm->setFocus();
}

void TFrmlogin::l_mmKeyPress() {
    BITBTN1->click();
}

bool TFrmlogin::relogin() {
    l_id->clear();
    l_mm->clear();
    loggedIn_ = false;
    showControls();
    return ui::execModal(*this) == QDialog::Accepted && loggedIn_;
}
