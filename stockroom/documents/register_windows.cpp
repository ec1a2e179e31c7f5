// The stock-document windows that the main window opens by name.
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"

namespace stockroom {
void registerDocumentsWindows() {
    windows().add("TFrmvou", [](QWidget* p) { return new TFrmvou(p); });
    windows().add("TFrmStoreInf", [](QWidget* p) { return new TFrmStoreInf(p); });
}
} // namespace stockroom
