// The stock-document windows that the main window opens by name, each on the
// back store's data module.
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmmanage.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/TFrmallcate.h"
#include "stockroom/documents/TFrminto.h"
#include "stockroom/documents/TFrmpreject.h"
#include "stockroom/documents/TFrmreject.h"
#include "stockroom/documents/TFrmztcg.h"

namespace stockroom {
void registerDocumentsWindows() {
    windows().add("TFrmvou", [](QWidget* p) { return new TFrmvou(*DataFrm, p); });
    windows().add("TFrmStoreInf", [](QWidget* p) { return new TFrmStoreInf(*DataFrm, p); });
    // Price adjustment, transfer, returns and the open purchase orders.
    windows().add("TFrmallcate", [](QWidget* p) { return new TFrmallcate(*DataFrm, p); });
    windows().add("TFrminto", [](QWidget* p) { return new TFrminto(*DataFrm, p); });
    windows().add("TFrmreject", [](QWidget* p) { return new TFrmreject(*DataFrm, p); });
    windows().add("TFrmpreject", [](QWidget* p) { return new TFrmpreject(*DataFrm, p); });
    windows().add("TFrmztcg", [](QWidget* p) { return new TFrmztcg(*DataFrm, p); });
    windows().add("TFrmmanage", [](QWidget* p) { return new TFrmmanage(*DataFrm, p); });
}
} // namespace stockroom
