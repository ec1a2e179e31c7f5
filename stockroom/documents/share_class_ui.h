// The back store's shared window routines: the message box, the form clearer, the checks that say what is wrong.
#pragma once
#include <QString>

class QWidget;

namespace stockroom {

// The title of every box of showmsg.
inline const QString kShowmsgTitle = QStringLiteral("Velatra美容院管理系统");

// Shows the box of DataFrm->msgkind with DataFrm->msgtext: 1 information,
// 2 warning, 3 error, 4 the delete question, 5 the empty-field message.
// Returns 1 when the delete question is answered Yes, else 0.
int showmsg();
// Sets msgkind and msgtext (when the data module exists) and shows them.
int showmsg(int kind, const QString& text);

// Empties every line edit and editable combo text of the window and sets its
// date pickers to today; list entries stay.
void clearform(QWidget* form);

// True when the text reads as a number; otherwise shows msgtext as a
// warning and returns false. The empty text is not a number.
bool isnumber(const QString& text);
// The same for a date: 'yyyy-mm-dd', or the desktop's short date format.
bool isdate(const QString& text);

// Centres a start-time window on the main window ("Mainfrm"), or on its
// parent while there is no main window.
void centreOnMainWindow(QWidget* w);
} // namespace stockroom
