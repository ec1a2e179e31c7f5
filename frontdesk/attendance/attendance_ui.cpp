// The attendance windows' question to the machine: is there a printer.
#include <QPrinterInfo>

#include "frontdesk/attendance/attendance_widgets.h"

namespace attendance_ui {

namespace {
std::function<bool()>& printerCheck() {
    static std::function<bool()> f;
    return f;
}
} // namespace

bool havePrinter() {
    if (printerCheck())
        return printerCheck()();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void setHavePrinter(std::function<bool()> f) {
    printerCheck() = std::move(f);
}

} // namespace attendance_ui
