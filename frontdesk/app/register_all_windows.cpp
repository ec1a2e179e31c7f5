// The front desk's start objects and the registration of every folder's windows.
#include "frontdesk/app/globals_ui.h"

#include <QWidget>

// These stay null until the start-up code sets them, so code that runs earlier must not follow
// them.
Tfrm_main* frm_main = nullptr;
Tdm* dm = nullptr;
Tfrm_xtdl* frm_xtdl = nullptr;

namespace frontdesk {

// The folders' registration functions are declared here by hand. A new folder needs both a
// declaration, with the same signature as its definition, and a call below; without the call its
// windows cannot be opened by name.
void registerCustomersWindows(Session& s);
void registerRecordsWindows(Session& s);
void registerStaffWindows(Session& s);
void registerReportsWindows(Session& s);
void registerExchangeWindows(Session& s);
void registerCoreWindows(Session& s);
void registerBillingWindows(Session& s);
void registerCardsWindows(Session& s);
void registerOfficeWindows(Session& s);
void registerAttendanceWindows(Session& s);
void registerClubWindows(Session& s);

// The session goes on by reference, and a registered maker may keep that reference, as the one for
// Twarning_frm does. The session must therefore outlive every window made through the registry.
void registerAllWindows(Session& s) {
    registerCoreWindows(s);
    registerBillingWindows(s);
    registerCardsWindows(s);
    registerCustomersWindows(s);
    registerRecordsWindows(s);
    registerStaffWindows(s);
    registerReportsWindows(s);
    registerExchangeWindows(s);
    registerOfficeWindows(s);
    registerAttendanceWindows(s);
    registerClubWindows(s);
}

// The names must match the registered strings exactly, as "Twarning_frm" does in
// registerCoreWindows; the order of the list is the order of creation.
const QStringList& startTimeWindowClasses() {
    static const QStringList classes = {
        "TFrmgz",           "TFrmgzgl",        "TFrmsrmm",
        "TFrmchange",       "TFrmmltj",        "Tfrmyysrrbb",
        "Tfrmhpxsmx",       "TForm31",         "Tfrm_rhfwh",
        "Tfrm_ygwh",        "Toptionfrm",      "TForm3",
        "TForm4",           "Tfrm_xyxx",       "Tfrm_xyxxcx",
        "Tfrm_sydwzd",      "Twarning_frm",    "Tfrm_ygjf",
        "Tfrm_reduceqtxg",  "Tfrm_cwgjg",      "Tfrm_xlxmsz",
        "Tfrm_xljh",        "Tfrm_gkxxcx",     "Tfrm_hyqj",
        "Tfrm_qjxxcx",      "Tfrm_mrxg",       "Tcardsetupsport_frm",
        "Tmemnum_frm",      "Tdj_frm",         "TF_JSXiao",
        "Tsportmemnum_frm", "Tearnest_frm",    "TFDaiJin_F",
        "TDaiJin_F",        "TJianTong_F",     "TShiJiao_F",
        "TBaoJing_F",       "TZhuanKa_F",      "TJiFen_F",
        "Tdaymemsum_frm",   "Tsportcardq_frm", "Tearnestmanage_frm",
        "Tsp_frm",          "Tfrm_database",
    };
    return classes;
}

} // namespace frontdesk
