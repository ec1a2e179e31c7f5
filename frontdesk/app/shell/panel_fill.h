// Panel <-> record helpers.
#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

class QDateEdit;
class QWidget;

namespace frontdesk {

// Panel <-> record helpers: a field takes its value from the first control
// lying directly on the container whose object name equals the field name.
// A date edit gives 'yyyy-mm-dd', a line edit or combo box its trimmed text;
// other kinds of control (a label) are passed over.
QVariantMap valuesFromControls(QWidget* container, const QStringList& fields);
// Empties the line edits and combo-box texts lying directly on the panel.
void clearControls(QWidget* panel);
// An optional date: the edit shows empty at its lowest date and reads back
// as "" there, so a date the user leaves out is stored empty, not as a
// made-up day. Starts empty; clearControls empties it again.
void makeOptionalDate(QDateEdit* d);
bool isEmptyDate(const QDateEdit* d);
void setEmptyDate(QDateEdit* d);

// Puts the trimmed text of each field into the same-named control.
void fillControls(QWidget* container, const QVariantMap& record, const QStringList& fields);

} // namespace frontdesk
