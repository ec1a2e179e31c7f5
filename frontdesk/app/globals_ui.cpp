/*
 * Holds the program-wide pointers, the one window registry and the map of start windows by class
 * name. registerAllWindows fills the registry by calling each folder's registration function, once
 * per run. Start windows are stored with setStartWindow and looked up with startWindow, apart from
 * the registry. The registry and the map are built on first use, so they are ready whichever code
 * asks first.
 */
#include "frontdesk/core/globals.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

Tfrm_main* frm_main = nullptr;
Tdm* dm = nullptr;
Tfrm_xtdl* frm_xtdl = nullptr;

namespace frontdesk {

void registerCustomersWindows();
void registerRecordsWindows();
void registerStaffWindows();
void registerReportsWindows();
void registerExchangeWindows();
void registerCoreWindows();

ui::WindowRegistry& windows() {
    static ui::WindowRegistry r;
    return r;
}

void registerAllWindows() {
    // Set before the folders register, so a second call, even one made during registration, does
    // nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerCoreWindows();
    registerCustomersWindows();
    registerRecordsWindows();
    registerStaffWindows();
    registerReportsWindows();
    registerExchangeWindows();
}

const QStringList& startTimeWindowClasses() {
    static const QStringList classes = {
        "TFrmgz",           "TFrmgzgl",       "TFrmsrmm",         "TFrmchange",
        "TFrmmltj",         "Tfrmyysrrbb",    "Tfrmhpxsmx",       "TForm31",
        "Tfrm_rhfwh",       "Tfrm_ygwh",      "Toptionfrm",       "TForm3",
        "TForm4",           "Tfrm_xyxx",      "Tfrm_xyxxcx",      "Tfrm_sydwzd",
        "Twarning_frm",     "Tfrm_ygjf",      "Tfrm_reduceqtxg",  "Tfrm_cwgjg",
        "Tfrm_xlxmsz",      "Tfrm_xljh",      "Tfrm_gkxxcx",      "Tfrm_hyqj",
        "Tfrm_qjxxcx",      "Tfrm_mrxg",      "Tcardsetupsport_frm", "Tmemnum_frm",
        "Tdj_frm",          "TF_JSXiao",      "Tsportmemnum_frm", "Tearnest_frm",
        "TFDaiJin_F",       "TDaiJin_F",      "TJianTong_F",      "TShiJiao_F",
        "TBaoJing_F",       "TZhuanKa_F",     "TJiFen_F",         "Tdaymemsum_frm",
        "Tsportcardq_frm",  "Tearnestmanage_frm", "Tsp_frm",      "Tfrm_database",
    };
    return classes;
}

namespace {
// QPointer turns null when its widget is destroyed, so startWindow gives null both for a name not
// stored and for a window already gone.
QHash<QString, QPointer<QWidget>>& startWindows() {
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}
} // namespace

QWidget* startWindow(const QString& className) { return startWindows().value(className); }
void setStartWindow(const QString& className, QWidget* w) { startWindows().insert(className, w); }

} // namespace frontdesk
