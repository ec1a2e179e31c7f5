// Workbooks of one sheet of text cells: the writer (libxlsxwriter) and column letters.
#include "common/xlsx/workbook.h"

#include <QFile>

#include <xlsxwriter.h>

namespace xlsx {

// Writes a sheet of text cells through libxlsxwriter, and separately turns column numbers into
// letters. writeSheet creates the workbook, its worksheet and one shared text format, then fills
// the sheet column by column. The file is completed when the workbook is closed, so the result of
// that call decides success.
QString columnLetter(int n) {
    if (n < 1)
        n = 1;
    if (n > 702)
        n = 702;
    if (n <= 26)
        return QString(QChar('A' + n - 1));
    // Letters have no zero, hence n - 1: 28 gives hi 1, lo 1, "AB"; 702 gives hi 26, lo 25, "ZZ".
    const int hi = (n - 1) / 26, lo = (n - 1) % 26;
    return QString(QChar('A' + hi - 1)) + QChar('A' + lo);
}

bool writeSheet(const QString& path, const SheetData& sheet, QString* error,
                const std::function<void(int)>& progress) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return fail(QStringLiteral("cannot create %1").arg(path));
    const QByteArray name = sheet.name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
    lxw_format* fmt = workbook_add_format(wb);
    format_set_num_format(fmt, "@");
    format_set_font_size(fmt, sheet.fontSize);
    for (int c = 0; ws && c < sheet.columns.size(); ++c) {
        const Column& col = sheet.columns[c];
        // The format is set on the column too, so cells left unwritten are text cells as well.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), col.width, fmt);
        worksheet_write_string(ws, 0, lxw_col_t(c), col.title.toUtf8().constData(), fmt);
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QStringList& row = sheet.rows[r];
            // A row shorter than the column list counts as empty in the columns it lacks.
            const QString v = c < row.size() ? row[c] : QString();
            if (!v.isEmpty())
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toUtf8().constData(),
                                       fmt);
        }
        if (progress)
            progress(c + 1);
    }
    const lxw_error rc = ws ? workbook_close(wb) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (!ws)
        return fail(QStringLiteral("bad sheet name %1").arg(sheet.name));
    if (rc != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(rc)));
    return true;
}

} // namespace xlsx
