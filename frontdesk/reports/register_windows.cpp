// The report windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/reports/TFrmmltj.h"
#include "frontdesk/reports/TFrmygryye.h"
#include "frontdesk/reports/TFrmzctj.h"
#include "frontdesk/reports/Tdaymemsum_frm.h"
#include "frontdesk/reports/Tfrm_hydkcxfx.h"
#include "frontdesk/reports/Tfrm_hyfwtj.h"
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"
#include "frontdesk/reports/Tfrm_kdzfzhcx.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/reports/Tfrm_tdmxcx.h"
#include "frontdesk/reports/Tfrm_yzhpsyqk.h"
#include "frontdesk/reports/Tfrmhpxscx.h"
#include "frontdesk/reports/Tfrmhpxsmx.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"
#include "frontdesk/reports/Tmemnum_frm.h"
#include "frontdesk/reports/Tsportmemnum_frm.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerReportsWindows(Session& s) {
    // Each name is paired with a factory, and no window is built until that factory is called;
    // every call makes a new one and hands p on as its constructor's parent argument. The lambdas
    // hold s by reference, not a copy, so the Session passed in has to outlive every later call of
    // a factory. A lambda that outlived it would build windows on a dangling reference.
    windows().add("Tfrmyysrrbb", [&s](QWidget* p) { return new Tfrmyysrrbb(s, p); });
    windows().add("Tfrm_mrxjsr", [&s](QWidget* p) { return new Tfrm_mrxjsr(s, p); });
    windows().add("Tfrm_kdmxcxfx", [&s](QWidget* p) { return new Tfrm_kdmxcxfx(s, p); });
    windows().add("Tfrm_hyfwtj", [&s](QWidget* p) { return new Tfrm_hyfwtj(s, p); });
    windows().add("Tfrm_tdmxcx", [&s](QWidget* p) { return new Tfrm_tdmxcx(s, p); });
    windows().add("Tfrm_kdzfzhcx", [&s](QWidget* p) { return new Tfrm_kdzfzhcx(s, p); });
    windows().add("Tfrm_yzhpsyqk", [&s](QWidget* p) { return new Tfrm_yzhpsyqk(s, p); });
    windows().add("Tfrm_hydkcxfx", [&s](QWidget* p) { return new Tfrm_hydkcxfx(s, p); });
    windows().add("Tfrmhpxscx", [&s](QWidget* p) { return new Tfrmhpxscx(s, p); });
    windows().add("Tfrmhpxsmx", [&s](QWidget* p) { return new Tfrmhpxsmx(s, p); });
    // The string is the class name exactly as spelled, and the spellings vary: TFrm here, Tfrm
    // above, a trailing _frm below. Code that opens a window has to pass the same text, so
    // renaming a class means deciding whether its string changes too.
    windows().add("TFrmmltj", [&s](QWidget* p) { return new TFrmmltj(s, p); });
    windows().add("TFrmzctj", [&s](QWidget* p) { return new TFrmzctj(s, p); });
    windows().add("TFrmygryye", [&s](QWidget* p) { return new TFrmygryye(s, p); });
    windows().add("Tmemnum_frm", [&s](QWidget* p) { return new Tmemnum_frm(s, p); });
    windows().add("Tsportmemnum_frm", [&s](QWidget* p) { return new Tsportmemnum_frm(s, p); });
    windows().add("Tdaymemsum_frm", [&s](QWidget* p) { return new Tdaymemsum_frm(s, p); });
}
} // namespace frontdesk
