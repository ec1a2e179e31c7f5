// The windows of this folder that the main window opens by name.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/reports/TFrmpurzh.h"
#include "stockroom/reports/TFrmselectmx.h"
#include "stockroom/reports/TFrmselectz.h"
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/reports/TFrmwhozh.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerReportsWindows() {
    windows().add("TFrmselectz", [](QWidget* p) { return new TFrmselectz(*DataFrm, p); });
    windows().add("TFrmselectmx", [](QWidget* p) { return new TFrmselectmx(*DataFrm, p); });
    windows().add("TFrmstore", [](QWidget* p) { return new TFrmstore(*DataFrm, p); });
    windows().add("TFrmpurzh", [](QWidget* p) { return new TFrmpurzh(*DataFrm, p); });
    windows().add("TFrmwhozh", [](QWidget* p) { return new TFrmwhozh(*DataFrm, p); });
}
} // namespace stockroom
