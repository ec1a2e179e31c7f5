// Table and column names as they go into SQL text: plain names as they are, others quoted.
#pragma once
#include <QString>

namespace db {

// A table or column name from code as it goes into SQL text. A plain ASCII
// name (letter or underscore, then letters, digits, underscores) stays as it
// is, so it folds the way every statement of the schema expects. A name of
// other letters (the Chinese names of the expense table) is written in double
// quotes, which both engines take as an identifier. Anything else (a quote, a
// space, punctuation) is refused with DbError: no name ever brings SQL with it.
QString sqlName(const QString& name);
// True for a plain ASCII name.
bool isPlainName(const QString& name);

} // namespace db
