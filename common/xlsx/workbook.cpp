// Workbooks of one sheet of text cells: write (libxlsxwriter) and read back (liborcus).
#include "common/xlsx/workbook.h"

#include <QFile>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <xlsxwriter.h>

namespace xlsx {

QString columnLetter(int n) {
    if (n < 1)
        n = 1;
    if (n > 702)
        n = 702;
    if (n <= 26)
        return QString(QChar('A' + n - 1));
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
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), col.width, fmt);
        worksheet_write_string(ws, 0, lxw_col_t(c), col.title.toUtf8().constData(), fmt);
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QStringList& row = sheet.rows[r];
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

namespace {
namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

// Shared strings: only the text matters, formatting runs are joined.
class Strings : public iface::import_shared_strings {
public:
    std::vector<std::string> items;
    std::string segments;
    size_t append(std::string_view s) override {
        items.emplace_back(s);
        return items.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments += s; }
    size_t commit_segments() override {
        items.push_back(segments);
        segments.clear();
        return items.size() - 1;
    }
};

// One sheet's cells as text; string cells are resolved after the read.
class Sheet : public iface::import_sheet {
public:
    explicit Sheet(std::string n) : name(std::move(n)) {}
    std::string name;
    std::map<std::pair<row_t, col_t>, std::string> text;
    std::map<std::pair<row_t, col_t>, size_t> stringRefs;
    void set_auto(row_t r, col_t c, std::string_view s) override { text[{r, c}] = s; }
    void set_string(row_t r, col_t c, orcus::spreadsheet::string_id_t id) override {
        stringRefs[{r, c}] = id;
    }
    void set_value(row_t r, col_t c, double v) override {
        text[{r, c}] = QString::number(v, 'g', 15).toStdString();
    }
    void set_bool(row_t r, col_t c, bool v) override { text[{r, c}] = v ? "TRUE" : "FALSE"; }
    void set_date_time(row_t r, col_t c, int y, int mo, int d, int h, int mi, double s) override {
        text[{r, c}] = QStringLiteral("%1-%2-%3 %4:%5:%6")
                           .arg(y, 4, 10, QChar('0'))
                           .arg(mo, 2, 10, QChar('0'))
                           .arg(d, 2, 10, QChar('0'))
                           .arg(h, 2, 10, QChar('0'))
                           .arg(mi, 2, 10, QChar('0'))
                           .arg(int(s), 2, 10, QChar('0'))
                           .toStdString();
    }
    void set_format(row_t, col_t, size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

// Cell references as the sheet files write them ("B7", "A1:V9").
class Resolver : public iface::import_reference_resolver {
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view a) override {
        orcus::spreadsheet::src_address_t r{0, 0, 0};
        size_t i = 0;
        int col = 0;
        for (; i < a.size() && a[i] >= 'A' && a[i] <= 'Z'; ++i)
            col = col * 26 + (a[i] - 'A' + 1);
        int row = 0;
        for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; ++i)
            row = row * 10 + (a[i] - '0');
        if (col == 0 || row == 0 || i != a.size())
            throw std::invalid_argument("bad cell reference");
        r.row = row - 1;
        r.column = col - 1;
        return r;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory : public iface::import_factory {
public:
    Strings strings;
    Resolver resolver;
    iface::import_reference_resolver*
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &resolver;
    }
    std::vector<std::unique_ptr<Sheet>> sheets;
    iface::import_shared_strings* get_shared_strings() override { return &strings; }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view n) override {
        sheets.push_back(std::make_unique<Sheet>(std::string(n)));
        return sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view n) override {
        for (auto& s : sheets)
            if (s->name == n)
                return s.get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t i) override {
        return i >= 0 && size_t(i) < sheets.size() ? sheets[size_t(i)].get() : nullptr;
    }
    void finalize() override {}
};
} // namespace

std::optional<QList<QStringList>> readSheet(const QString& path, const QString& sheetName,
                                            QString* error) {
    Factory f;
    try {
        orcus::orcus_xlsx reader(&f);
        reader.read_file(QFile::encodeName(path).toStdString());
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    Sheet* sheet = static_cast<Sheet*>(f.get_sheet(sheetName.toStdString()));
    if (!sheet) {
        if (error)
            *error = QStringLiteral("no sheet %1").arg(sheetName);
        return std::nullopt;
    }
    for (const auto& [pos, id] : sheet->stringRefs)
        sheet->text[pos] = id < f.strings.items.size() ? f.strings.items[id] : std::string();
    QList<QStringList> rows;
    for (const auto& [pos, s] : sheet->text) {
        const auto [r, c] = pos;
        while (rows.size() <= r)
            rows.append(QStringList());
        QStringList& row = rows[r];
        while (row.size() <= c)
            row.append(QString());
        row[c] = QString::fromStdString(s);
    }
    return rows;
}

} // namespace xlsx
