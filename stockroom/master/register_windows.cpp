// The master-data windows that the main window opens by name.
#include "stockroom/app/shell/shell.h"
#include "stockroom/master/TFrmgoods.h"
#include "stockroom/master/TFrmhouse.h"
#include "stockroom/master/TFrmkindbrand.h"
#include "stockroom/master/TFrmuse.h"
#include "stockroom/master/Tfrm_gys.h"

namespace stockroom {
void registerMasterWindows() {
    windows().add("TFrmgoods", [](QWidget* p) { return new TFrmgoods(p); });
    windows().add("TFrmkindbrand", [](QWidget* p) { return new TFrmkindbrand(p); });
    windows().add("TFrmhouse", [](QWidget* p) { return new TFrmhouse(p); });
    windows().add("Tfrm_gys", [](QWidget* p) { return new Tfrm_gys(p); });
    windows().add("TFrmuse", [](QWidget* p) { return new TFrmuse(p); });
}
} // namespace stockroom
