// The one look of both programs (the skinned frames and buttons of old become a style sheet on ordinary Qt widgets).
#pragma once
class QApplication;

namespace ui {
// The one look of both programs (the skinned frames and buttons of old become
// a style sheet on ordinary Qt widgets).
void applySkin(QApplication& app);
} // namespace ui
