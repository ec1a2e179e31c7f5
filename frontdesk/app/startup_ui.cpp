#include "frontdesk/core/startup.h"

#include <QPointer>

#include "frontdesk/core/Tdm.h"
#include "frontdesk/core/Tfrm_main.h"
#include "frontdesk/core/Tfrm_xtdl.h"
#include "frontdesk/core/globals.h"

namespace frontdesk {
namespace {
QList<QPointer<QObject>>& owned() {
    static QList<QPointer<QObject>> o;
    return o;
}
} // namespace

void createStartObjects() {
    registerAllWindows();
    frm_main = new Tfrm_main;
    owned().append(frm_main);
    dm = new Tdm;
    owned().append(dm);
    frm_xtdl = new Tfrm_xtdl; // reads the INI file and opens the connection
    owned().append(frm_xtdl);
    windows().createHidden(startTimeWindowClasses(), [](const QString& cls, QWidget* w) {
        setStartWindow(cls, w);
        owned().append(w);
    });
}

void createSecondLogin() {
    frm_xtdl = new Tfrm_xtdl;
    owned().append(frm_xtdl);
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
}

} // namespace frontdesk
