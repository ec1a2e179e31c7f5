// What a window shows: the cells of its lists, the texts of its fields and labels, its charts'
// points.
#pragma once
#include <QStringList>

class QWidget;

namespace testing_support {

// What window shows a user, one line each, in the order of its widgets: each
// cell of its shown lists (by the list's name, row and column), the text of
// each shown field, label and text box, and each point or slice of its
// charts. Date and number inputs are left out (the user sets them). Two of
// them compare equal when the screen shows the same.
QStringList shownTexts(QWidget* window);

} // namespace testing_support
