// Date and time pickers show the system's "yyyy-mm-dd" and "hh:mm:ss" in any desktop language.
#pragma once

class QApplication;

namespace ui {
// Watches every date, time and date-time picker the program makes: one that
// still has the format Qt takes from the desktop's language (under a plain
// "C" desktop "16 Dec 2026") is given the system's "yyyy-MM-dd",
// "HH:mm:ss" or "yyyy-MM-dd HH:mm:ss" before it is first shown. A picker
// that set its own format keeps it.
void installSystemDateDisplay(QApplication& app);
} // namespace ui
