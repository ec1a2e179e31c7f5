// A value the database refused, by the field it was meant for, said in the user's words with the
// field named as the windows label it.
#pragma once
#include <QHash>
#include <QSqlError>
#include <QString>

#include "common/db/settings.h"

namespace db {

// What the database refused and where: the table and column as the statement wrote them
// (either may be unknown), the value when the refusal names it, a text column's width.
struct RefusedValue {
    enum class Reason {
        None,
        TooLong,    // a text wider than its column
        Duplicate,  // a key that is there already
        Missing,    // a required column left empty (NULL)
        Invalid,    // a text that is no number or no date where one is needed
        OutOfRange, // a number beyond what the column holds
        Rule,       // another rule of the schema (a check, a reference)
    };
    Reason reason = Reason::None;
    QString table;
    QString column;
    QString value;
    int width = 0;      // TooLong: the column's width in bytes (GBK, as the system counts)
    int length = 0;     // TooLong: the value's length in bytes, when known
    int characters = 0; // TooLong: the server's limit, in characters, when it refused
};

// The names the windows give the columns they fill, by "table.column" or by "column" alone (the
// same label wherever the column is met). Each program sets its table once at start.
void setFieldLabels(QHash<QString, QString> labels);
// The label of a column: by "table.column", else by "column", else the column's own name when
// it is Chinese, else empty.
QString fieldLabel(const QString& table, const QString& column);

// The refusal a driver's error stands for, from the engine's native code and the database's text
// (SQLite's "UNIQUE constraint failed: t.c", the server's SQLSTATE with its message and detail);
// the table is taken from the statement when the text does not name it. Reason::None when the
// failure is no refusal of a value (a fault of the statement, a lost connection, a lock).
RefusedValue refusalOf(Engine engine, const QSqlError& error, const QString& sql);

// The refusal in the user's words, the field named by its label ("会员姓名最多 10 个字节…");
// a field without a label is told by the value given, never by the column's name.
QString refusalText(const RefusedValue& refusal);

} // namespace db
