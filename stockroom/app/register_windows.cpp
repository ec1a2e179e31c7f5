#include "stockroom/core/TFrmStoreInf.h"
#include "stockroom/core/TFrmabout.h"
#include "stockroom/core/TFrmgoods.h"
#include "stockroom/core/TFrmhouse.h"
#include "stockroom/core/TFrmkindbrand.h"
#include "stockroom/core/TFrmuse.h"
#include "stockroom/core/TFrmvou.h"
#include "stockroom/core/Tfrm_gys.h"
#include "stockroom/core/globals.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerCoreWindows() {
    windows().add("TFrmgoods", [](QWidget* p) { return new TFrmgoods(p); });
    windows().add("TFrmkindbrand", [](QWidget* p) { return new TFrmkindbrand(p); });
    windows().add("TFrmhouse", [](QWidget* p) { return new TFrmhouse(p); });
    windows().add("Tfrm_gys", [](QWidget* p) { return new Tfrm_gys(p); });
    windows().add("TFrmuse", [](QWidget* p) { return new TFrmuse(p); });
    windows().add("TFrmabout", [](QWidget* p) { return new TFrmabout(p); });
    windows().add("TFrmvou", [](QWidget* p) { return new TFrmvou(p); });
    windows().add("TFrmStoreInf", [](QWidget* p) { return new TFrmStoreInf(p); });
}
} // namespace stockroom
