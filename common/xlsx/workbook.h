// Workbooks of one sheet of text cells: write (libxlsxwriter) and read back.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A small workbook layer for the exchange of table rows between shops: one
// sheet, every cell text, so what is written comes back unchanged.
namespace xlsx {

struct Column {
    QString title;
    double width = 25;
};

struct SheetData {
    QString name;
    double fontSize = 10;
    QList<Column> columns;
    QList<QStringList> rows; // one text per column
};

// Writes a new .xlsx file with the one sheet: row 1 the titles, then the rows;
// each column gets its width and the text format "@". progress(n) is called
// after column n (1-based) is written. False with *error on failure.
bool writeSheet(const QString& path, const SheetData& sheet, QString* error = nullptr,
                const std::function<void(int)>& progress = {});

// The cells of the named sheet as text, row by row from row 1 (index 0);
// missing cells are empty text. A sheet written by another program reads the
// same whatever form it stored a cell in: shared or inline text (rich text
// runs joined), a number as written (cell_text.h), TRUE / FALSE, a formula's
// kept value, a date as "yyyy-mm-dd" (with " hh:mm:ss" when it shows a time).
// Empty when the file cannot be read or has no such sheet (*error says why,
// in Chinese).
std::optional<QList<QStringList>> readSheet(const QString& path, const QString& sheetName,
                                            QString* error = nullptr);

// Column letters: A..Z for 1..26, AA..ZZ for 27..702; ZZ above, A below 1.
QString columnLetter(int n);

} // namespace xlsx
