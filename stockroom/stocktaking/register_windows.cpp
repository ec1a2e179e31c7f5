// The stocktaking, opening-stock, gift and approval windows that the main window opens by name.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerStocktakingWindows() {}
} // namespace stockroom
