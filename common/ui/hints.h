// The look and timing of hints (tool tips) for a whole program.
#pragma once
#include <QColor>

class QApplication;

namespace ui {

// The look and timing of hints (tool tips) for a whole program: how long the
// pointer rests before one shows, how soon the next one shows when moving
// between hinted controls, how long one stays up, and its colours and font.
struct HintSettings {
    int pauseMs = 700;
    int shortPauseMs = 0;
    int hidePauseMs = 10000;
    QColor background;     // invalid: the style's
    QColor textColor;      // invalid: the style's
    int fontPointSize = 0; // 0: the style's
};

// Installs the settings on the application (call once, after the skin).
void applyHintSettings(QApplication& app, const HintSettings& s);

} // namespace ui
