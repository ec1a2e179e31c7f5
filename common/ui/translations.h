// Qt's own texts (file dialogs, the buttons of message boxes) in Chinese.
#pragma once

class QCoreApplication;

namespace ui {
// Loads Qt's Chinese translations into the application, so its own dialogs
// and standard buttons speak the language of the rest of the program. False
// when the translation files are not installed: Qt then keeps its English.
bool installQtChinese(QCoreApplication& app);
} // namespace ui
