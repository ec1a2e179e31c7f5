// The club windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/club/TBaoJing_F.h"
#include "frontdesk/club/TF_JSXiao.h"
#include "frontdesk/club/TJiFen_F.h"
#include "frontdesk/club/TShiJiao_F.h"
#include "frontdesk/club/Tearnest_frm.h"
#include "frontdesk/club/Tfrm_cwgcx.h"
#include "frontdesk/club/Tfrm_cwgjg.h"
#include "frontdesk/club/Tfrm_hyhzbycx.h"
#include "frontdesk/club/Tfrm_hyqj.h"
#include "frontdesk/club/Tfrm_hyzg.h"
#include "frontdesk/club/Tfrm_xlxmsz.h"
#include "frontdesk/club/Tfrm_xyxx.h"
#include "frontdesk/club/Tsportcardq_frm.h"

namespace frontdesk {
// Fills the window registry with factories, pairing a class name with a lambda that builds that
// window. Nothing is constructed here; a lambda makes a new window from the session and the parent
// it is handed. The lambdas keep the session by reference, so it must outlive their last use.
void registerClubWindows(Session& s) {
    // The string is what a caller has to ask for, and the compiler does not compare it with the
    // class in the lambda. When a class is renamed, change both, along with the places that open
    // the window by name.
    windows().add("TF_JSXiao", [&s](QWidget* p) { return new TF_JSXiao(s, p); });
    windows().add("Tfrm_cwgjg", [&s](QWidget* p) { return new Tfrm_cwgjg(s, p); });
    windows().add("Tfrm_hyzg", [&s](QWidget* p) { return new Tfrm_hyzg(s, p); });
    windows().add("Tfrm_hyqj", [&s](QWidget* p) { return new Tfrm_hyqj(s, p); });
    windows().add("Tsportcardq_frm", [&s](QWidget* p) { return new Tsportcardq_frm(s, p); });
    // There is no include named after this class; it comes in through one of the other headers
    // above. The same holds for Tfrm_hyhzbycxkind, TJianTong_F, Tsp_frm, Tfrm_xljh and
    // Tearnestmanage_frm.
    windows().add("Tcardsetupsport_frm",
                  [&s](QWidget* p) { return new Tcardsetupsport_frm(s, p); });
    windows().add("Tfrm_hyhzbycx", [&s](QWidget* p) { return new Tfrm_hyhzbycx(s, p); });
    windows().add("Tfrm_hyhzbycxkind", [&s](QWidget* p) { return new Tfrm_hyhzbycxkind(s, p); });
    windows().add("Tfrm_xyxx", [&s](QWidget* p) { return new Tfrm_xyxx(s, p); });
    windows().add("TShiJiao_F", [&s](QWidget* p) { return new TShiJiao_F(s, p); });
    windows().add("Tfrm_cwgcx", [&s](QWidget* p) { return new Tfrm_cwgcx(s, p); });
    windows().add("TJianTong_F", [&s](QWidget* p) { return new TJianTong_F(s, p); });
    windows().add("TBaoJing_F", [&s](QWidget* p) { return new TBaoJing_F(s, p); });
    windows().add("Tsp_frm", [&s](QWidget* p) { return new Tsp_frm(s, p); });
    windows().add("Tfrm_xlxmsz", [&s](QWidget* p) { return new Tfrm_xlxmsz(s, p); });
    windows().add("Tfrm_xljh", [&s](QWidget* p) { return new Tfrm_xljh(s, p); });
    windows().add("TJiFen_F", [&s](QWidget* p) { return new TJiFen_F(s, p); });
    windows().add("Tearnest_frm", [&s](QWidget* p) { return new Tearnest_frm(s, p); });
    windows().add("Tearnestmanage_frm", [&s](QWidget* p) { return new Tearnestmanage_frm(s, p); });
}
} // namespace frontdesk
