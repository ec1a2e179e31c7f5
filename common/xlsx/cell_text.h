// The text of a stored cell value: numbers as written, dates as the export writes them.
#pragma once
#include <QString>

#include <string_view>

namespace xlsx::cells {

// How a number format shows a number: as a number, or as a date, a date and time or a time
// of day (a spreadsheet stores these as days since its epoch).
enum class Shown { Number, Date, DateTime, Time };

// The built-in number formats by their id (Excel's own and those of its Chinese edition).
Shown builtInShown(int numFmtId);
// A format code of the workbook's own ("yyyy-mm-dd", "[$-804]yyyy\"年\"m\"月\"d\"日\"", "0.00").
Shown codeShown(const QString& formatCode);

// The text of a number as stored in a sheet (its <v>): every digit the writer meant, no more.
// A plain decimal of up to fifteen significant digits reads as its value in plain notation
// ("20960", "20960.5", "1000000000000000" for "1E+15"); a whole number of more digits keeps
// them all (a card number); a longer fraction that only spells out the binary form of a
// fifteen-digit value reads as that value ("0.10000000000000001" → "0.1"), another keeps its
// digits. Text that is no number comes back unchanged.
QString numberText(std::string_view stored);

// A day count of the workbook (date1904: counted from 1904-01-01, else the 1900 system) as
// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss"; empty when it is no date.
QString serialText(std::string_view stored, bool date1904, Shown shown);

// An ISO 8601 date of a t="d" cell as "yyyy-mm-dd", with " hh:mm:ss" when it has a time of
// day; unchanged when it is none.
QString isoDateText(const QString& stored);

} // namespace xlsx::cells
