// Handing a field the focus with its text selected, so that the first key typed replaces it.
#pragma once

class QWidget;

namespace ui {

// Gives w the focus and selects its text (a line edit's), as a desktop field reached by Tab does:
// the figure the program filled in, or the one a refusal sends the user back to, goes with the
// first key typed. A click of the mouse still places the caret.
void focusSelected(QWidget* w);

} // namespace ui
