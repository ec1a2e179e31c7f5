// The stock-document windows that the main window opens by name, each on the
// back store's data module.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmmanage.h"
#include "stockroom/documents/TFrmvou.h"

namespace stockroom {
void registerDocumentsWindows() {
    windows().add("TFrmvou", [](QWidget* p) { return new TFrmvou(*DataFrm, p); });
    windows().add("TFrmStoreInf", [](QWidget* p) { return new TFrmStoreInf(*DataFrm, p); });
    windows().add("TFrmmanage", [](QWidget* p) { return new TFrmmanage(*DataFrm, p); });
}
} // namespace stockroom
