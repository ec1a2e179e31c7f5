#include "frontdesk/core/startup.h"

#include <QPointer>

#include "common/ui/db_error.h"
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
    for (const QString& cls : startTimeWindowClasses()) {
        if (!windows().has(cls))
            continue;
        // A creation that fails is reported and the start goes on.
        try {
            QWidget* w = windows().create(cls, nullptr);
            if (!w)
                continue;
            w->hide();
            setStartWindow(cls, w);
            owned().append(w);
        } catch (const std::exception& e) {
            ui::showDbError(e);
        }
    }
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
