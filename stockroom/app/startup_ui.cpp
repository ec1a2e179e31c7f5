// Creates the back store's long-lived objects in their order.
#include "stockroom/app/startup_ui.h"

#include <QHash>
#include <QPointer>

#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/documents/field_labels.h"

namespace stockroom {
namespace {
// Windows in the order they were made, which destroyStartObjects walks backwards. A QPointer turns
// null when its window is deleted elsewhere, so no window is deleted twice.
QList<QPointer<QWidget>>& owned() {
    static QList<QPointer<QWidget>> o;
    return o;
}
QHash<QString, QPointer<QWidget>>& instances() {
    static QHash<QString, QPointer<QWidget>> h;
    return h;
}

// Windows created before the login window.
const QStringList& earlyClasses() {
    static const QStringList c = {"TFrmsrmm", "TForm1", "Tfrm_qccx", "Twarning_frm"};
    return c;
}
// Windows created after it, in order.
const QStringList& lateClasses() {
    static const QStringList c = {
        "TFrmkindbrand", "TFrmhouse",    "TFrmabout", "Tfrmgive",    "TFrmwhozh",   "TFrmpurzh",
        "Tzhdslfrm",     "TFrmuse",      "TFrmvou",   "TFrmreject",  "TFrmpreject", "TFrmselectz",
        "TFrmselectmx",  "TFrmstore",    "TFrmgoods", "TFrmallcate", "TFrminto",    "TFrmStoreInf",
        "TFrmmanage",    "TQ_dategoods", "TFrmexam",  "TFrmfirstdo", "TFrmpdcx",    "TFrmpd",
        "Tfrm_gys",      "TFrmzzbd",     "TFrmztcg"};
    return c;
}

// Records each new window twice: by class name for startWindow, and in owned for the teardown.
void createWindows(const QStringList& classes) {
    windows().createHidden(classes, [](const QString& cls, QWidget* w) {
        instances().insert(cls, w);
        owned().append(w);
    });
}
} // namespace

const QStringList& startTimeWindowClasses() {
    static const QStringList all = earlyClasses() + lateClasses();
    return all;
}

// Registration comes before the first createWindows, which makes windows from their class names.
// On false the objects made so far remain until destroyStartObjects.
bool createStartObjects(bool splash) {
    // A value the database refuses names its field as the windows do.
    installFieldLabels();
    registerAllWindows();
    Mainfrm = new TMainfrm;
    // Reads Mainfrm at each call instead of capturing it, so a null pointer gives false.
    setWindowCommandRunner([](const QString& cls, int kind, QWidget* from) {
        return Mainfrm && Mainfrm->runWindowCommand(cls, kind, from);
    });
    DataFrm = new TDataFrm;
    createWindows(earlyClasses());
    Frmlogin = new TFrmlogin; // reads conn.ini and opens the connection
    QObject::connect(Frmlogin, &TFrmlogin::operatorLoggedIn, Mainfrm, &TMainfrm::operatorLoggedIn);
    if (!Frmlogin->connected())
        return false; // the box has been shown; the program ends
    if (splash) {
        Frmlogin->show();
        // Paints at once, because creating the late windows keeps control away from the event
        // loop.
        Frmlogin->repaint();
    }
    createWindows(lateClasses());
    Frmlogin->showControls();
    return true;
}

QWidget* startWindow(const QString& className) {
    return instances().value(className);
}

// Returns the recorded window, or makes one hidden and records it, so the next call gets the same
// one. If the recorded window has been deleted, its entry reads as null and a new window takes its
// place. An unregistered class gives nullptr.
QWidget* startWindowOrCreate(const QString& className) {
    if (QWidget* w = startWindow(className))
        return w;
    if (!windows().has(className))
        return nullptr;
    QWidget* w = windows().create(className, nullptr);
    if (w) {
        w->hide();
        instances().insert(className, w);
        owned().append(w);
    }
    return w;
}

// Clears the runner first so that no window command reaches Mainfrm during the teardown. Also
// works after a start that stopped early, since deleting a null pointer does nothing.
void destroyStartObjects() {
    setWindowCommandRunner({});
    // Works on a copy with both records already emptied, so a destructor that calls startWindow
    // gets nullptr and not a window about to go.
    QList<QPointer<QWidget>> objs = owned();
    owned().clear();
    instances().clear();
    for (int i = int(objs.size()) - 1; i >= 0; --i)
        delete objs[i].data();
    delete Frmlogin;
    Frmlogin = nullptr;
    delete Mainfrm;
    Mainfrm = nullptr;
    // Goes last, after every window that could still use it.
    delete DataFrm;
    DataFrm = nullptr;
}

} // namespace stockroom
