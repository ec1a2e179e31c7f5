// Creates the program's long-lived objects in their order.
#include "frontdesk/app/startup_ui.h"

#include <QApplication>
#include <QPointer>

#include <memory>

#include "common/ui/date_display.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/field_labels.h"
#include "frontdesk/app/globals_ui.h"

namespace frontdesk {
namespace {
QList<QPointer<QObject>>& owned() {
    static QList<QPointer<QObject>> o;
    return o;
}
std::unique_ptr<Session>& theSession() {
    static std::unique_ptr<Session> s;
    return s;
}
} // namespace

void createStartObjects() {
    // Every date the front desk shows reads as the system writes it,
    // 'yyyy-mm-dd', whatever the desktop's language.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ui::installSystemDateDisplay(*app);
    // A value the database refuses names its field as the windows do.
    installFieldLabels();
    theSession() = std::make_unique<Session>();
    Session& s = *theSession();
    registerAllWindows(s);
    frm_main = new Tfrm_main(s);
    owned().append(frm_main);
    dm = new Tdm;
    s.dm = dm;
    owned().append(dm);
    frm_xtdl = new Tfrm_xtdl(s); // reads the INI file and opens the connection
    owned().append(frm_xtdl);
    windows().createHidden(startTimeWindowClasses(), [](const QString& cls, QWidget* w) {
        setStartWindow(cls, w);
        owned().append(w);
    });
}

void createSecondLogin() {
    frm_xtdl = new Tfrm_xtdl(*theSession());
    owned().append(frm_xtdl);
}

bool runLogin() {
    if (!frm_xtdl || !frm_xtdl->connected())
        return false;
    return ui::execModal(*frm_xtdl) == QDialog::Accepted && frm_xtdl->loggedIn();
}

void destroyStartObjects() {
    QList<QPointer<QObject>> objs = owned();
    owned().clear();
    // Windows first, the data module and the main window last.
    for (int i = int(objs.size()) - 1; i >= 0; --i) {
        QObject* o = objs[i];
        if (o && o != dm && o != frm_main)
            delete o;
    }
    delete frm_main;
    delete dm;
    dm = nullptr;
    frm_xtdl = nullptr;
    frm_main = nullptr;
    clearStartWindows();
    theSession().reset();
}

} // namespace frontdesk
