// A workbook written part by part in a test, as another spreadsheet program may store its cells.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

#include "common/xlsx/workbook.h"

namespace testing_support {

// A zip file of stored (uncompressed) entries: enough for a reader that takes any zip.
class StoredZip {
public:
    void add(const QString& name, const QByteArray& data) { entries_ << qMakePair(name, data); }
    // Lays out each entry's local header, name and data, then the central directory, then the end
    // record. One entry "a" holding "hi" takes 30+1+2 = 33 bytes, its directory record 46+1 = 47
    // and the end record 22: 102 in all, with the directory at 33.
    QByteArray bytes() const {
        QByteArray out, central;
        for (const auto& [name, data] : entries_) {
            const QByteArray n = name.toUtf8();
            const quint32 crc = crc32(data);
            // Taken before the entry is appended: the directory must point at the start of its
            // local header, 0 for the first entry.
            const quint32 offset = quint32(out.size());
            QByteArray local;
            le(local, 0x04034b50, 4);
            header(local, n, data, crc, false);
            out += local + n + data;
            le(central, 0x02014b50, 4);
            le(central, 20, 2); // made by
            header(central, n, data, crc, true);
            le(central, offset, 4);
            central += n;
        }
        // Where the directory starts, so it is read before the directory is appended.
        const quint32 at = quint32(out.size());
        out += central;
        le(out, 0x06054b50, 4);
        // Two disk numbers, both 0 as the archive is in one piece; the entry count then stands
        // twice, for this disk and for the whole.
        le(out, 0, 2);
        le(out, 0, 2);
        le(out, quint32(entries_.size()), 2);
        le(out, quint32(entries_.size()), 2);
        le(out, quint32(central.size()), 4);
        le(out, at, 4);
        le(out, 0, 2);
        return out;
    }
    // Opening cuts an existing file to nothing; when it fails, the bytes are not built and the
    // result is false.
    bool write(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes()) >= 0;
    }

private:
    // Appends the low n bytes of v, lowest first, as zip wants its numbers: 0x04034b50 in 4 bytes
    // becomes 50 4b 03 04, which begins with "PK". Bits above n bytes are dropped.
    static void le(QByteArray& b, quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xff);
    }
    // The fields both kinds of header share, in the format's fixed order; the caller writes the
    // signature before them. name must already be UTF-8, because its length is counted in bytes.
    static void header(QByteArray& b, const QByteArray& name, const QByteArray& data, quint32 crc,
                       bool central) {
        le(b, 20, 2);       // version needed
        le(b, 1u << 11, 2); // names in UTF-8
        le(b, 0, 2);        // stored
        le(b, 0, 2);        // time
        // Year since 1980 in the bits from 9, month from 5, day from 0: 0 + (1 << 5) + 1 = 0x21. A
        // plain 0 would mean month 0 and day 0.
        le(b, 0x21, 2);     // date 1980-01-01
        le(b, crc, 4);
        // Size packed, then size unpacked: equal, as nothing is compressed.
        le(b, quint32(data.size()), 4);
        le(b, quint32(data.size()), 4);
        le(b, quint32(name.size()), 2);
        le(b, 0, 2); // extra
        if (central) {
            le(b, 0, 2); // comment
            le(b, 0, 2); // disk
            le(b, 0, 2); // internal attributes
            le(b, 0, 4); // external attributes
        }
    }
    // The CRC-32 that zip asks for, one table step a byte. Starting from all ones and inverting at
    // the end gives 0 for empty data and cbf43926 for "123456789".
    static quint32 crc32(const QByteArray& data) {
        static const auto table = [] {
            std::array<quint32, 256> t{};
            for (quint32 i = 0; i < 256; ++i) {
                quint32 c = i;
                // Eight rounds, one for each bit of the byte: a 1 shifted out at the low end folds
                // the polynomial in.
                for (int k = 0; k < 8; ++k)
                    c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        quint32 c = 0xffffffffu;
        for (const char ch : data)
            c = table[(c ^ quint8(ch)) & 0xff] ^ (c >> 8);
        return c ^ 0xffffffffu;
    }
    QList<QPair<QString, QByteArray>> entries_;
};

// The parts of a one-sheet workbook, each given as the XML inside its root element.
struct WorkbookParts {
    // Plain text, escaped when written; the other members go in as raw XML, so their user escapes
    // what they hold.
    QString sheetName = QStringLiteral("当天数据");
    QString sheetData;     // inside <sheetData>: the rows and their cells
    QString sharedStrings; // inside <sst>: the <si> items; empty: no such part
    QString styles;        // inside <styleSheet>; empty: no such part
    QString workbookPr;    // e.g. <workbookPr date1904="1"/>

    // Writes the parts and the entries that tie them together. An optional part needs three things
    // at once: the part itself, a relationship from the workbook and a content type; a reader may
    // not find or accept it if one is missing.
    bool write(const QString& path) const {
        static const QString main =
            QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
        static const QString rel =
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        auto xml = [](const QString& s) {
            return (QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                    s)
                .toUtf8();
        };
        // The rId1 here is the r:id the sheet carries in xl/workbook.xml; the two must stay equal.
        QString rels = QStringLiteral("<Relationship Id=\"rId1\" Type=\"%1/worksheet\" "
                                      "Target=\"worksheets/sheet1.xml\"/>")
                           .arg(rel);
        QString types = QStringLiteral(
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>");
        StoredZip zip;
        if (!sharedStrings.isEmpty()) {
            rels += QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1/sharedStrings\" "
                                   "Target=\"sharedStrings.xml\"/>")
                        .arg(rel);
            types += QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" "
                                    "ContentType=\"application/"
                                    "vnd.openxmlformats-officedocument.spreadsheetml."
                                    "sharedStrings+xml\"/>");
            // Both values go into one arg() call, which fills the places in a single pass: a "%1"
            // inside the caller's strings stays as it is. Chained calls would replace it.
            zip.add("xl/sharedStrings.xml",
                    xml(QStringLiteral("<sst xmlns=\"%1\">%2</sst>").arg(main, sharedStrings)));
        }
        if (!styles.isEmpty()) {
            rels += QStringLiteral(
                        "<Relationship Id=\"rId3\" Type=\"%1/styles\" Target=\"styles.xml\"/>")
                        .arg(rel);
            types +=
                QStringLiteral("<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                               "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
            zip.add(
                "xl/styles.xml",
                xml(QStringLiteral("<styleSheet xmlns=\"%1\">%2</styleSheet>").arg(main, styles)));
        }
        zip.add("[Content_Types].xml",
                xml(QStringLiteral(
                        "<Types "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/"
                        "vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1</Types>")
                        .arg(types)));
        // A reader starts here and is led to the workbook. Ids count within one .rels file, so
        // this rId1 does not clash with the sheet's.
        zip.add("_rels/.rels",
                xml(QStringLiteral("<Relationships "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                   "relationships\"><Relationship Id=\"rId1\" "
                                   "Type=\"%1/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                   "</Relationships>")
                        .arg(rel)));
        // workbookPr stands before the sheets, as the schema orders them. The escaping covers
        // double quotes too, which would otherwise end the name attribute.
        zip.add("xl/workbook.xml",
                xml(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">%3<sheets><sheet "
                                   "name=\"%4\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                        .arg(main, rel, workbookPr, sheetName.toHtmlEscaped())));
        zip.add("xl/_rels/workbook.xml.rels",
                xml(QStringLiteral("<Relationships "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                   "relationships\">%1</Relationships>")
                        .arg(rels)));
        zip.add("xl/worksheets/sheet1.xml",
                xml(QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
                        .arg(main, sheetData)));
        return zip.write(path);
    }
};

// One row of cells as inline strings (t="inlineStr"), the way several writers store typed text;
// an empty text leaves its cell out. r is the sheet's row number (1 = the titles).
inline QString inlineStringRow(int r, const QStringList& cells) {
    QString row = QStringLiteral("<row r=\"%1\">").arg(r);
    // Each cell names its own place, so a gap shifts nothing: row 2 with "x", "" and "y" gives
    // cells A2 and C2. The text is filled in last, so a "%1" typed in it is not taken for a place
    // to fill.
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty())
            row += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t>%3</t></is></c>")
                       .arg(xlsx::columnLetter(c + 1))
                       .arg(r)
                       .arg(cells[c].toHtmlEscaped());
    // With no text at all the row is still written, just without cells.
    return row + QStringLiteral("</row>");
}

} // namespace testing_support
