// The windows of this folder that the main window opens by name.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/reports/TFrmpurzh.h"
#include "stockroom/reports/TFrmselectmx.h"
#include "stockroom/reports/TFrmselectz.h"
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/reports/TFrmwhozh.h"
#include "stockroom/reports/TFrmzzbd.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "stockroom/reports/Tzhdslfrm.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerReportsWindows() {
    windows().add("TFrmselectz", [](QWidget* p) { return new TFrmselectz(*DataFrm, p); });
    windows().add("TFrmselectmx", [](QWidget* p) { return new TFrmselectmx(*DataFrm, p); });
    windows().add("TFrmstore", [](QWidget* p) { return new TFrmstore(*DataFrm, p); });
    windows().add("TFrmpurzh", [](QWidget* p) { return new TFrmpurzh(*DataFrm, p); });
    windows().add("TFrmwhozh", [](QWidget* p) { return new TFrmwhozh(*DataFrm, p); });
    // Analysis charts, the stock amount report and the date-range reports.
    windows().add("TFrmzzbd", [](QWidget* p) { return new TFrmzzbd(*DataFrm, p); });
    windows().add("Tzhdslfrm", [](QWidget* p) { return new Tzhdslfrm(*DataFrm, p); });
    windows().add("TQ_dategoods", [](QWidget* p) { return new TQ_dategoods(*DataFrm, p); });
}
} // namespace stockroom
