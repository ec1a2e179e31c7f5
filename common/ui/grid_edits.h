// Edits typed into a grid, kept however its window goes away.
#pragma once

class QAbstractItemView;

namespace ui {
// Hands the text of the cell editor open in grid (if any) to its model and
// closes the editor, as leaving the cell would. A window that saves a grid's
// edits when it goes away calls it, then saves, from its hideEvent: Escape,
// a 关闭 button, the frame's close button and hide() all end there, while a
// closeEvent misses Escape and hide().
void commitOpenEditor(QAbstractItemView* grid);
} // namespace ui
