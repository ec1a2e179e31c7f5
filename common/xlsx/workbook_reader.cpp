// Reading one sheet of a workbook as text, whatever form another program stored its cells in.
#include <charconv>

#include "common/xlsx/cell_text.h"
#include "common/xlsx/package_parts.h"
#include "common/xlsx/workbook.h"

namespace xlsx {
namespace {

using namespace xlsx::parts;

// Turns one named sheet of an .xlsx package into rows of text. The path runs from the package's
// relationships to the workbook part and from there, by relationship id, to the sheet part. Shared
// strings and styles are loaded before the sheet is parsed, because SheetXml resolves each cell
// against them as the cell closes. Each kind of part has its own XmlEvents receiver, which gathers
// state between start and end. Failures travel as exceptions up to readSheet. The two limits are
// counts: a one-based number may equal them, a zero-based index must stay below.
constexpr int kLastRow = 1048576, kLastColumn = 16384;

// The text of a rich text (<si>, <is>): its runs (<t>) joined, without the phonetic guide
// (<rPh>) printed above it.
class RichText {
public:
    void reset() {
        text_.clear();
        inRun_ = false;
        phonetic_ = 0;
    }
    void start(std::string_view name) {
        if (name == "rPh")
            ++phonetic_;
        else if (name == "t")
            inRun_ = phonetic_ == 0;
    }
    void end(std::string_view name) {
        if (name == "rPh")
            --phonetic_;
        else if (name == "t")
            inRun_ = false;
    }
    void text(std::string_view piece) {
        // Text outside a <t>, such as line breaks between runs, is dropped.
        if (inRun_)
            text_ += piece;
    }
    const std::string& value() const { return text_; }

private:
    std::string text_;
    bool inRun_ = false;
    int phonetic_ = 0;
};

class SharedStringsXml : public XmlEvents {
public:
    std::vector<QString> items;
    void start(std::string_view name, const Attributes&) override {
        if (name == "si") {
            inItem_ = true;
            item_.reset();
        } else if (inItem_) {
            item_.start(name);
        }
    }
    void end(std::string_view name) override {
        if (name == "si") {
            inItem_ = false;
            // Cells refer to these by position, so an empty item is stored too; leaving it out
            // would shift all later ones.
            items.push_back(fromUtf8View(item_.value()));
        } else if (inItem_) {
            item_.end(name);
        }
    }
    void text(std::string_view piece) override { item_.text(piece); }

private:
    bool inItem_ = false;
    RichText item_;
};

// How each cell format (a cell's s="n") shows a number.
class StylesXml : public XmlEvents {
public:
    std::vector<cells::Shown> formats;
    void start(std::string_view name, const Attributes& a) override {
        if (name == "numFmt") {
            codes_.insert(number(valueOf(a, "numFmtId")), fromUtf8View(valueOf(a, "formatCode")));
        } else if (name == "cellXfs") {
            // Other lists in the styles part hold <xf> elements as well; a cell's s counts only
            // those in cellXfs.
            inCellXfs_ = true;
        } else if (name == "xf" && inCellXfs_) {
            const int id = number(valueOf(a, "numFmtId"));
            // The workbook's own code goes before the built-in meaning of the id. This relies on
            // the numFmt elements coming before cellXfs, which is their order in the format.
            formats.push_back(codes_.contains(id) ? cells::codeShown(codes_.value(id))
                                                  : cells::builtInShown(id));
        }
    }
    void end(std::string_view name) override {
        if (name == "cellXfs")
            inCellXfs_ = false;
    }
    void text(std::string_view) override {}

    static int number(std::string_view s) {
        // from_chars leaves n alone when it fails, so a missing or unreadable attribute counts as
        // 0.
        int n = 0;
        std::from_chars(s.data(), s.data() + s.size(), n);
        return n;
    }

private:
    QHash<int, QString> codes_;
    bool inCellXfs_ = false;
};

class WorkbookXml : public XmlEvents {
public:
    explicit WorkbookXml(std::string_view sheetName) : sheetName_(sheetName) {}
    bool date1904 = false, found = false;
    QString sheetRelationship;
    void start(std::string_view name, const Attributes& a) override {
        if (name == "workbookPr") {
            const std::string_view v = valueOf(a, "date1904");
            date1904 = v == "1" || v == "true";
        } else if (name == "sheet" && !found && valueOf(a, "name") == sheetName_) {
            found = true;
            sheetRelationship = fromUtf8View(relationshipId(a));
        }
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}

private:
    std::string sheetName_;
};

// A cell reference ("B7") as a zero-based row and column.
bool cellAt(std::string_view ref, int* row, int* col) {
    int c = 0, r = 0;
    size_t i = 0;
    // "AA" gives 1 × 26 + 1 = 27, and "XFD" gives 16384, the last column. The loop stops once c
    // passes the limit, so a long run of letters cannot overflow it; the row loop below does the
    // same.
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= kLastColumn; ++i)
        c = c * 26 + (ref[i] - 'A' + 1);
    const size_t letters = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kLastRow; ++i)
        r = r * 10 + (ref[i] - '0');
    // Refuses a reference without letters, without digits or with anything left over, as "B", "7"
    // or "B7x". The outputs are written only after this, so "B7" sets row 6 and column 1 and a bad
    // reference changes nothing.
    if (letters == 0 || i == letters || i != ref.size() || c > kLastColumn || r < 1 || r > kLastRow)
        return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

// Keeps a zero-based cursor (row_, col_) and the state of the cell being read, and stores the
// cell's text in rows when its element closes. Both indexes start at -1, so the first row or cell
// without a reference lands on 0.
class SheetXml : public XmlEvents {
public:
    SheetXml(QString part, std::vector<QString> strings, std::vector<cells::Shown> formats,
             bool date1904)
        : part_(std::move(part)), strings_(std::move(strings)), formats_(std::move(formats)),
          date1904_(date1904) {}
    QList<QStringList> rows;

    void start(std::string_view name, const Attributes& a) override {
        // Comes first, so that everything inside <is> goes to the rich text and is not taken for
        // sheet elements.
        if (inInline_) {
            inline_.start(name);
        } else if (name == "row") {
            const std::string_view r = valueOf(a, "r");
            if (r.empty()) {
                // A row without a number follows the one before it.
                if (++row_ >= kLastRow)
                    throw Unreadable(QStringLiteral("工作簿的 %1 有超出工作表的行").arg(part_));
            } else {
                // Reads the one-based number straight into row_; the range check works on that
                // form, and the decrement after it makes it an index.
                const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), row_);
                if (ec != std::errc() || end != r.data() + r.size() || row_ < 1 || row_ > kLastRow)
                    throw Unreadable(QStringLiteral("工作簿的 %1 有不存在的行号 %2")
                                         .arg(part_, fromUtf8View(r)));
                --row_;
            }
            col_ = -1;
        } else if (name == "c") {
            const std::string_view ref = valueOf(a, "r");
            if (ref.empty()) {
                // A cell without a reference sits right of the previous one: after C5 comes D5. A
                // cell before any row is refused.
                if (row_ < 0 || ++col_ >= kLastColumn)
                    throw Unreadable(QStringLiteral("工作簿的 %1 有超出工作表的单元格").arg(part_));
            } else if (!cellAt(ref, &row_, &col_)) {
                throw Unreadable(QStringLiteral("工作簿的 %1 有不存在的单元格 %2")
                                     .arg(part_, fromUtf8View(ref)));
            }
            // Type, style and both texts are set anew for each cell, so nothing of the previous
            // cell carries over.
            type_ = valueOf(a, "t");
            style_ = StylesXml::number(valueOf(a, "s"));
            value_.clear();
            inline_.reset();
        } else if (name == "v") {
            inValue_ = true;
        } else if (name == "is") {
            inInline_ = true;
        }
    }
    void end(std::string_view name) override {
        if (name == "is") {
            inInline_ = false;
        } else if (inInline_) {
            inline_.end(name);
        } else if (name == "v") {
            inValue_ = false;
        } else if (name == "c") {
            // Empty cells are not stored, so a row ends at its last cell with text, and rows after
            // the last text are absent.
            if (QString t = cellText(); !t.isEmpty())
                put(t);
        }
    }
    void text(std::string_view piece) override {
        if (inInline_)
            inline_.text(piece);
        else if (inValue_)
            value_ += piece;
    }

private:
    // The cell just read as text. Its <v> is its value, or the value its formula kept.
    QString cellText() const {
        // When the inline text is empty, whatever stands in <v> is used.
        if (type_ == "inlineStr")
            return fromUtf8View(inline_.value().empty() ? value_ : inline_.value());
        if (type_ == "s") {
            size_t i = 0;
            const auto [end, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), i);
            // The whole value must be a valid index: an empty one, "3x" or one past the table is
            // an error, since no text could be given for it.
            if (ec != std::errc() || end != value_.data() + value_.size() || i >= strings_.size())
                throw Unreadable(QStringLiteral("工作簿的 %1 指向不存在的共享文本 %2")
                                     .arg(part_, fromUtf8View(value_)));
            return strings_[i];
        }
        if (type_ == "b") {
            if (value_.empty())
                return {};
            return value_ == "1" || value_ == "true" ? QStringLiteral("TRUE")
                                                     : QStringLiteral("FALSE");
        }
        if (type_ == "d")
            return cells::isoDateText(fromUtf8View(value_));
        if (type_ == "str" || type_ == "e")
            return fromUtf8View(value_); // a formula's text, an error ("#DIV/0!")
        if (value_.empty())
            return {};
        // A number, or a number shown as a date.
        const cells::Shown shown = style_ >= 0 && size_t(style_) < formats_.size()
                                       ? formats_[size_t(style_)]
                                       : cells::Shown::Number;
        // With a date format and the 1900 system, "45292" reads as "2024-01-01". For a value
        // serialText refuses, such as "-1", the result is empty and the number's own text is used
        // below.
        if (shown != cells::Shown::Number)
            if (QString date = cells::serialText(value_, date1904_, shown); !date.isEmpty())
                return date;
        return cells::numberText(value_);
    }
    void put(const QString& text) {
        // Fills the gaps: storing B7 in an empty sheet makes seven rows, the last with two
        // entries. A second cell at the same place replaces the first.
        while (rows.size() <= row_)
            rows.append(QStringList());
        // Taken only after rows has grown, since appending may move its elements.
        QStringList& r = rows[row_];
        while (r.size() <= col_)
            r.append(QString());
        r[col_] = text;
    }

    QString part_;
    std::vector<QString> strings_;
    std::vector<cells::Shown> formats_;
    bool date1904_;
    int row_ = -1, col_ = -1;
    std::string type_, value_;
    int style_ = 0;
    bool inValue_ = false, inInline_ = false;
    RichText inline_;
};

// A part the package may lack (no shared strings, no styles): read when it is there.
template <class Xml> Xml optionalPart(const Package& p, const QString& name) {
    // Stays empty when the part is absent. Without styles, numbers read as plain numbers; without
    // shared strings, a cell pointing to one is an error.
    Xml xml;
    if (!name.isEmpty())
        if (const auto bytes = p.part(name))
            parse(*bytes, name, xml);
    return xml;
}

QList<QStringList> readNamedSheet(const QString& path, const QString& sheetName) {
    const Package p(path);
    // The package's own relationships name the workbook part.
    QString book = targetOfType(relationshipsOf(p, QString()), QStringLiteral("officeDocument"));
    if (book.isEmpty())
        book = QStringLiteral("xl/workbook.xml");
    const auto bookBytes = p.part(book);
    if (!bookBytes)
        throw Unreadable(QStringLiteral("文件不是 .xlsx 工作簿或已损坏"));
    WorkbookXml workbook(sheetName.toStdString());
    parse(*bookBytes, book, workbook);
    if (!workbook.found)
        throw Unreadable(QStringLiteral("工作簿中没有工作表“%1”").arg(sheetName));
    const auto rels = relationshipsOf(p, book);
    // An unknown relationship id gives a default entry with an empty target, which is reported
    // below as a sheet without content.
    const QString sheetPart = rels.value(workbook.sheetRelationship).target;
    const auto sheetBytes = sheetPart.isEmpty() ? std::nullopt : p.part(sheetPart);
    if (!sheetBytes)
        throw Unreadable(QStringLiteral("工作簿中没有工作表“%1”的内容").arg(sheetName));
    SheetXml sheet(
        sheetPart,
        optionalPart<SharedStringsXml>(p, targetOfType(rels, QStringLiteral("sharedStrings")))
            .items,
        optionalPart<StylesXml>(p, targetOfType(rels, QStringLiteral("styles"))).formats,
        workbook.date1904);
    parse(*sheetBytes, sheetPart, sheet);
    return std::move(sheet.rows);
}

} // namespace

std::optional<QList<QStringList>> readSheet(const QString& path, const QString& sheetName,
                                            QString* error) {
    try {
        return readNamedSheet(path, sheetName);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace xlsx
