// The master-data windows that the main window opens by name, each on the
// back store's data module.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/master/TFrmgoods.h"
#include "stockroom/master/TFrmhouse.h"
#include "stockroom/master/TFrmkindbrand.h"
#include "stockroom/master/TFrmuse.h"
#include "stockroom/master/Tfrm_gys.h"

namespace stockroom {
void registerMasterWindows() {
    windows().add("TFrmgoods", [](QWidget* p) { return new TFrmgoods(*DataFrm, p); });
    windows().add("TFrmkindbrand", [](QWidget* p) { return new TFrmkindbrand(*DataFrm, p); });
    windows().add("TFrmhouse", [](QWidget* p) { return new TFrmhouse(*DataFrm, p); });
    windows().add("Tfrm_gys", [](QWidget* p) { return new Tfrm_gys(*DataFrm, p); });
    windows().add("TFrmuse", [](QWidget* p) { return new TFrmuse(*DataFrm, p); });
}
} // namespace stockroom
