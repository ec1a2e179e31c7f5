// The main window's dispatch: gate, window, and the few things a command
// does besides opening its window.
#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "common/db/dataset.h"
#include "common/platform/launcher.h"
#include "common/platform/program_dir.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"

using frontdesk::Command;
using frontdesk::Kind;
using frontdesk::Show;
using frontdesk::Step;

namespace {

QLineEdit* edit(QWidget* w, const char* name) {
    return w ? w->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

void setReadOnly(QWidget* w, const char* name, bool ro) {
    if (QLineEdit* e = edit(w, name))
        e->setReadOnly(ro);
}

void hideChild(QWidget* w, const char* name) {
    if (QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(name)))
        c->hide();
}

void showWindow(QWidget* w, Show how) {
    if (how == Show::Modal) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            ui::execModal(*d);
            return;
        }
        w->setWindowModality(Qt::ApplicationModal);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void Tfrm_main::runCommand(const QString& name) {
    const Command* c = frontdesk::findCommand(name);
    if (!c)
        return;
    if (c->kind != Kind::Action && !frontdesk::windows().has(QString::fromUtf8(c->window)))
        return; // its window is not built yet: the command is off
    try {
        dispatch(*c);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_main::dispatch(const Command& c) {
    // What runs before the gate.
    switch (c.step) {
    case Step::ConsultMode1:
        consultmode = 1;
        break;
    case Step::ConsultMode2:
        consultmode = 2;
        break;
    case Step::Deposit:
        // The number is taken before the gate, so a refused operator still
        // restarts the day's "GZ" counter.
        if (!depositFirst())
            return;
        break;
    default:
        break;
    }
    if (*c.gate && !setqx(QString::fromUtf8(c.gate)))
        return;

    switch (c.step) {
    case Step::Calculator:
        startCalculator();
        return;
    case Step::Help:
        openHelp();
        return;
    case Step::Exit:
        exitProgram();
        return;
    default:
        break;
    }

    QWidget* w = openWindow(c);
    if (!w)
        return;
    if (c.step == Step::Deposit)
        depositMode(w);
    afterOpen(c, w);
    if (c.onTop)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A window made for this opening and shown modally is freed when its
    // showing ends: one that frees itself (WA_DeleteOnClose) is gone once the
    // showing returns, any other is freed here.
    const bool freeAfterModal =
        c.kind == Kind::New && c.show == Show::Modal && !w->testAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> guard(w);
    showWindow(w, c.show);
    if (freeAfterModal && guard && qobject_cast<QDialog*>(guard.data()))
        delete guard.data();
}

QWidget* Tfrm_main::openWindow(const Command& c) {
    const QString cls = QString::fromUtf8(c.window);
    QWidget* w = nullptr;
    switch (c.kind) {
    case Kind::New:
        w = frontdesk::windows().create(cls, this);
        if (w && c.show == Show::Modeless)
            w->setAttribute(Qt::WA_DeleteOnClose, true);
        if (w && c.global)
            frontdesk::setStartWindow(cls, w); // later users of the reference reach it
        break;
    case Kind::StartTime:
        w = frontdesk::startWindow(cls);
        if (!w) {
            // Its creation at start failed or came after: make it now.
            w = frontdesk::windows().create(cls, nullptr);
            if (w)
                frontdesk::setStartWindow(cls, w);
        }
        break;
    case Kind::Kept:
        w = kept_.value(cls);
        if (!w) {
            w = frontdesk::windows().create(cls, this);
            kept_.insert(cls, w);
        }
        break;
    case Kind::Action:
        break;
    }
    return w;
}

void Tfrm_main::afterOpen(const Command& c, QWidget* w) {
    // The operator's own number and name in the window's two fields, read-only.
    auto showOwnFields = [&](const char* noField, const char* nameField) {
        for (const char* f : {noField, nameField}) {
            if (QLineEdit* e = edit(w, f)) {
                e->setText(f == noField ? operatorNo() : operatorName());
                e->setReadOnly(true);
                QPalette p = e->palette();
                p.setColor(QPalette::Base, palette().color(QPalette::Window));
                e->setPalette(p);
            }
        }
    };
    switch (c.step) {
    case Step::BillFocusNumbers:
        if (QLineEdit* e = edit(w, "cardid"))
            e->setFocus();
        [[fallthrough]];
    case Step::BillNumbers:
        frontdesk::openingNumber(session_, QStringLiteral("kd"), edit(w, "saleid"), this);
        frontdesk::openingNumber(session_, QStringLiteral("ls"), edit(w, "lsid"), this);
        break;
    case Step::ServiceNumber:
        frontdesk::openingNumber(session_, QStringLiteral("fw"), edit(w, "serverid"), this);
        break;
    case Step::BandNumber:
        frontdesk::openingNumber(session_, QStringLiteral("dk"), edit(w, "tno"), this);
        break;
    case Step::CourseNumber:
        frontdesk::openingNumber(session_, QStringLiteral("tc"), edit(w, "lsid"), this);
        break;
    case Step::RechargeNumber:
        frontdesk::openingNumber(session_, QStringLiteral("cz"), edit(w, "lsid"), this);
        break;
    case Step::EmpReadOnly:
        // Each employee's own view: his number and name, fixed.
        showOwnFields("empno", "empname");
        break;
    case Step::OwnSkinRecords:
    case Step::OwnSlimRecords:
        // The list loads its own set first, then the operator's records into it.
        QMetaObject::invokeMethod(w, "showOwnRecords", Q_ARG(QString, operatorNo()));
        break;
    case Step::OwnCards:
        hideChild(w, "Panel3");
        hideChild(w, "p_mem");
        session_.dm->ADOQ_cardgrant->setSql(
            QStringLiteral("select * from tbl_cardgrant where sellnameno = :no"),
            {{"no", operatorNo()}});
        session_.dm->ADOQ_cardgrant->tryOpen();
        break;
    case Step::OwnSales:
        showOwnFields("mrsno", "mrsname");
        hideChild(w, "SpeedButton3");
        break;
    case Step::SwipeEditable:
        setReadOnly(w, "edt_empid", false);
        break;
    case Step::SwipeReadOnly:
        setReadOnly(w, "edt_empid", true);
        break;
    default:
        break;
    }
}

bool Tfrm_main::depositFirst() {
    QWidget* w = openWindow(*frontdesk::findCommand(QStringLiteral("N100")));
    if (!w)
        return false;
    frontdesk::openingNumber(session_, QStringLiteral("GZ"), edit(w, "Edit1"), this);
    return true;
}

void Tfrm_main::depositMode(QWidget* w) {
    // The entry window reads its mode flag and attribute from these.
    w->setProperty("flag", QStringLiteral("0"));
    w->setProperty("sx", QStringLiteral("定金"));
    for (const char* e : {"LabeledEdit3", "LabeledEdit5", "LabeledEdit2"})
        if (QLineEdit* le = edit(w, e))
            le->clear();
    w->setWindowTitle(QStringLiteral("定金"));
    if (auto* l = w->findChild<QWidget*>(QStringLiteral("Label5")))
        l->setProperty("text", QStringLiteral("预交定金"));
}

void Tfrm_main::startCalculator() {
    // The desktop's calculator; nothing is reported when there is none.
    for (const char* p : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"}) {
        const QString path = platform::launcher().findProgram(QString::fromLatin1(p));
        if (!path.isEmpty()) {
            platform::launcher().startDetached(path, {});
            return;
        }
    }
}

void Tfrm_main::openHelp() {
    for (const char* f : {"help.chm", "help.html"}) {
        const QString path = platform::programFile(QString::fromLatin1(f));
        if (QFile::exists(path)) {
            platform::launcher().openFile(path);
            return;
        }
    }
}

void Tfrm_main::exitProgram() {
    if (!ui::Messages::askYes(frontdesk::kTitleInfoSystem, QStringLiteral("您确实要退出本系统吗?"),
                              this))
        return;
    close();
}
