// The stocktaking, opening-stock, gift and approval windows that the main window opens by name.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/stocktaking/TFrmexam.h"
#include "stockroom/stocktaking/TFrmfirstdo.h"
#include "stockroom/stocktaking/TFrmpd.h"
#include "stockroom/stocktaking/TFrmpdcx.h"
#include "stockroom/stocktaking/Tfrmgive.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerStocktakingWindows() {
    windows().add("TFrmpd", [](QWidget* p) { return new TFrmpd(*DataFrm, p); });
    windows().add("TFrmpdcx", [](QWidget* p) { return new TFrmpdcx(*DataFrm, p); });
    windows().add("TFrmexam", [](QWidget* p) { return new TFrmexam(*DataFrm, p); });
    windows().add("TFrmfirstdo", [](QWidget* p) { return new TFrmfirstdo(*DataFrm, p); });
    windows().add("Tfrmgive", [](QWidget* p) { return new Tfrmgive(*DataFrm, p); });
}
} // namespace stockroom
