// The text layer of the PDF files the printouts write: each glyph named by the character drawn.
#include "common/print/pdf_text_layer.h"

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace print {

namespace {

// Renames glyphs in a written PDF's ToUnicode maps, so that the text read from it is the
// characters drawn. While a PdfTextNotes lives it is this thread's current one, and note() works
// out, face by face, which characters the writer would name differently. Once the file is written,
// mend() parses its plain maps, swaps the names through drawnFor() and appends the changed maps as
// an incremental update, leaving the existing bytes as they are. The notes must therefore be taken
// before mend() runs.
thread_local PdfTextNotes* t_current = nullptr;

// What Qt's PDF writer names each glyph of f by: the smallest code point of
// the Basic Multilingual Plane that f maps to it. One table per face, made
// when the face is first met.
const QHash<quint32, char16_t>& writerNames(const QRawFont& f) {
    // The returned reference points into this cache. A later call for a new face may insert and
    // move the entries, so use it before calling again.
    thread_local QHash<QString, QHash<quint32, char16_t>> faces;
    const QString key = f.familyName() + QLatin1Char('|') + f.styleName() + QLatin1Char('|') +
                        QString::number(f.weight()) + QLatin1Char('|') +
                        QString::number(int(f.style()));
    const auto known = faces.constFind(key);
    if (known != faces.constEnd())
        return *known;
    QString all;
    all.reserve(0x10000);
    // Starts at 1 and ends when c wraps from 0xFFFF to 0. Surrogates are left out so that each
    // unit is one character and the glyph list can match the string index for index.
    for (char16_t c = 1; c != 0; ++c)
        if (!QChar::isSurrogate(c))
            all += QChar(c);
    const QList<quint32> glyphs = f.glyphIndexesForString(all);
    QHash<quint32, char16_t> names;
    // Characters run upwards, so the first one found for a glyph is its smallest. Glyph 0 means
    // the face lacks the character. If the sizes differ the pairing is unreliable, and the table
    // stays empty.
    if (glyphs.size() == all.size())
        for (qsizetype i = 0; i < all.size(); ++i)
            if (glyphs[i] != 0 && !names.contains(glyphs[i]))
                names.insert(glyphs[i], all.at(i).unicode());
    return *faces.insert(key, std::move(names));
}

// The characters of one ToUnicode map: each code of a glyph with the text it stands for.
using CodeTexts = QList<std::pair<uint, QString>>;

// Reads four digits per UTF-16 unit: "4F60597D" gives U+4F60 and U+597D. A shorter group at the
// end is dropped.
QString textOfHex(const QByteArray& hex) {
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

QByteArray hexOfText(const QString& s) {
    QByteArray out;
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// The bfchar and bfrange entries of a CMap's text.
CodeTexts readCMap(const QByteArray& cmap) {
    // Tokens: hex strings (kept without their angle brackets, marked by a
    // leading '<'), brackets and words.
    QList<QByteArray> tokens;
    for (qsizetype i = 0; i < cmap.size();) {
        const char c = cmap.at(i);
        if (QChar::isSpace(uchar(c))) {
            ++i;
        } else if (c == '<' && i + 1 < cmap.size() && cmap.at(i + 1) != '<') {
            // An unclosed hex string ends the scan; the tokens before it are still used.
            const qsizetype end = cmap.indexOf('>', i);
            if (end < 0)
                break;
            tokens << '<' + cmap.mid(i + 1, end - i - 1).simplified().replace(' ', "");
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens << QByteArray(1, c);
            ++i;
        } else {
            qsizetype end = i;
            // A word also stops at a '<' after its first character, so "beginbfchar<0003>" splits
            // into two tokens.
            while (end < cmap.size() && !QChar::isSpace(uchar(cmap.at(end))) &&
                   cmap.at(end) != '[' && cmap.at(end) != ']' && !(cmap.at(end) == '<' && end > i))
                ++end;
            tokens << cmap.mid(i, std::max<qsizetype>(1, end - i));
            i = std::max(end, i + 1);
        }
    }
    auto isHex = [](const QByteArray& t) { return t.startsWith('<'); };
    auto code = [](const QByteArray& t) { return t.mid(1).toUInt(nullptr, 16); };
    CodeTexts out;
    // Hex tokens count only inside a block; the counts before "beginbfchar" and the code space
    // range fall outside and are ignored.
    enum { None, Chars, Ranges } mode = None;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray& t = tokens[i];
        if (t == "beginbfchar") {
            mode = Chars;
        } else if (t == "beginbfrange") {
            mode = Ranges;
        } else if (t == "endbfchar" || t == "endbfrange") {
            mode = None;
        } else if (mode == Chars && isHex(t) && i + 1 < tokens.size() && isHex(tokens[i + 1])) {
            out.append({code(t), textOfHex(tokens[i + 1].mid(1))});
            ++i;
        } else if (mode == Ranges && isHex(t) && i + 2 < tokens.size() && isHex(tokens[i + 1])) {
            const uint lo = code(t), hi = code(tokens[i + 1]);
            if (isHex(tokens[i + 2])) {
                // Consecutive codes for consecutive characters: the last unit counts up.
                QString s = textOfHex(tokens[i + 2].mid(1));
                // <0003> <0005> <0041> yields 3 as "A", 4 as "B" and 5 as "C". An empty text is
                // skipped because back() needs a character.
                for (uint k = lo; k <= hi && !s.isEmpty(); ++k) {
                    out.append({k, s});
                    s.back() = QChar(char16_t(s.back().unicode() + 1));
                }
                i += 2;
            } else if (tokens[i + 2] == "[") {
                // The array form gives each code its own text. Texts past hi are consumed but not
                // stored, so that i still lands behind them.
                qsizetype j = i + 3;
                for (uint k = lo; j < tokens.size() && isHex(tokens[j]); ++k, ++j)
                    if (k <= hi)
                        out.append({k, textOfHex(tokens[j].mid(1))});
                i = j; // at "]"
            }
        }
    }
    return out;
}

// A CMap of the entries, one bfchar block per hundred, under the header
// (everything up to the code space range) of the map it replaces.
QByteArray writeCMap(const QByteArray& original, const CodeTexts& entries) {
    const QByteArray endSpace = "endcodespacerange";
    const qsizetype at = original.indexOf(endSpace);
    QByteArray out = at < 0 ? QByteArray("/CIDInit /ProcSet findresource begin\n12 dict begin\n"
                                         "begincmap\n/CIDSystemInfo << /Registry (Adobe) "
                                         "/Ordering (UCS) /Supplement 0 >> def\n"
                                         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                         "1 begincodespacerange\n<0000> <FFFF>\n"
                                         "endcodespacerange\n")
                            : original.left(at + endSpace.size()) + '\n';
    // A CMap block may hold at most 100 entries, so 250 become blocks of 100, 100 and 50. Ranges
    // come out as single entries, since a renamed character can break their run.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, entries.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(entries[k].first, 16).rightJustified(4, '0').toUpper() +
                   "> <" + hexOfText(entries[k].second) + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// Where the latest "n 0 obj" of the file starts, or -1.
qsizetype objectAt(const QByteArray& pdf, int n) {
    const QByteArray head = QByteArray::number(n) + " 0 obj";
    // Searches backwards because an update appended to the file overrides earlier objects of the
    // same number. The character before must be white space, or "12 0 obj" would match inside "112
    // 0 obj". The search never continues from -1, which lastIndexOf takes as the end of the data.
    for (qsizetype at = pdf.lastIndexOf(head); at >= 0;
         at = at > 0 ? pdf.lastIndexOf(head, at - 1) : -1)
        if (at == 0 || QChar::isSpace(uchar(pdf.at(at - 1))))
            return at;
    return -1;
}

// The plain (unfiltered) stream of object n, or none.
std::optional<QByteArray> streamOf(const QByteArray& pdf, int n) {
    const qsizetype at = objectAt(pdf, n);
    if (at < 0)
        return std::nullopt;
    const qsizetype dict = pdf.indexOf("<<", at);
    const qsizetype keyword = pdf.indexOf("stream", dict);
    if (dict < 0 || keyword < 0)
        return std::nullopt;
    const QString d = QString::fromLatin1(pdf.mid(dict, keyword - dict));
    // A compressed stream is not decoded here; mend() passes over such a map and leaves it as it
    // was.
    if (d.contains(QLatin1String("/Filter")))
        return std::nullopt;
    // The second group tells "/Length 12 0 R", where 12 is an object number, from "/Length 345",
    // where 345 is the byte count.
    static const QRegularExpression lengthRe(QStringLiteral(R"(/Length\s+(\d+)(\s+\d+\s+R)?)"));
    const QRegularExpressionMatch m = lengthRe.match(d);
    if (!m.hasMatch())
        return std::nullopt;
    qsizetype length = m.captured(1).toLongLong();
    if (m.capturedLength(2) > 0) {
        // An indirect length: the number its object holds.
        const qsizetype lengthAt = objectAt(pdf, int(length));
        if (lengthAt < 0)
            return std::nullopt;
        static const QRegularExpression valueRe(QStringLiteral(R"(^\d+\s+0\s+obj\s+(\d+))"));
        const QRegularExpressionMatch v = valueRe.match(QString::fromLatin1(pdf.mid(lengthAt, 64)));
        if (!v.hasMatch())
            return std::nullopt;
        length = v.captured(1).toLongLong();
    }
    // Skips the six letters of "stream" and the line end after it, CR LF or LF, which the length
    // does not count.
    qsizetype data = keyword + 6;
    if (data < pdf.size() && pdf.at(data) == '\r')
        ++data;
    if (data < pdf.size() && pdf.at(data) == '\n')
        ++data;
    if (data + length > pdf.size())
        return std::nullopt;
    return pdf.mid(data, length);
}

} // namespace

// Notes can nest: the newest takes the calls, and the one before it is current again when it goes.
// Destroy them in reverse order and on the same thread.
PdfTextNotes::PdfTextNotes() : outer_(t_current) {
    t_current = this;
}

PdfTextNotes::~PdfTextNotes() {
    if (t_current == this)
        t_current = outer_;
}

// Null when no notes are alive on this thread.
PdfTextNotes* PdfTextNotes::current() {
    return t_current;
}

// Lays out only characters not yet seen for this family list, weight and style, so repeated text
// costs little. The point size is not part of the key.
void PdfTextNotes::note(const QString& text, const QFont& f) {
    const QString key = f.families().join(QLatin1Char(',')) + QLatin1Char('|') +
                        QString::number(f.weight()) + QLatin1Char('|') +
                        QString::number(int(f.style()));
    QSet<char32_t>& seen = seen_[key];
    QList<char32_t> fresh;
    for (char32_t c : text.toUcs4())
        if (!seen.contains(c)) {
            seen.insert(c);
            fresh << c;
        }
    if (fresh.isEmpty())
        return;
    // The faces that draw the new characters, fallbacks too, as the page lays them out.
    QTextLayout layout(QString::fromUcs4(fresh.constData(), fresh.size()), f);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QHash<quint32, char16_t>& names = writerNames(face);
        // Each face is asked about all the new characters, not just those of its own run; ones it
        // lacks are skipped.
        for (char32_t c : fresh) {
            if (!face.supportsCharacter(c))
                continue;
            const QList<quint32> g = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
            const char16_t named = g.isEmpty() ? 0 : names.value(g[0]);
            if (named == 0)
                continue;
            // If a face maps U+2F00 and U+4E00 to one glyph, the writer names it U+2F00. Drawing
            // U+4E00 then records U+2F00 → U+4E00, while drawing U+2F00 itself goes into
            // drawnItself_. The first character recorded for a name stays.
            if (named == c)
                drawnItself_.insert(c);
            else if (!drawn_.contains(named))
                drawn_.insert(named, c);
        }
    }
}

char32_t PdfTextNotes::drawnFor(char32_t named) const {
    // A glyph drawn for its own code point too keeps the name Qt gives it.
    if (drawnItself_.contains(named))
        return named;
    return drawn_.value(named, named);
}

// Needs the finished file, because the trailer and the maps are read from it. Returns true also
// when nothing had to change, and false when the file cannot be read, extended or parsed as far as
// its trailer. Nothing is written before the final append.
bool PdfTextNotes::mend(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    file.close();
    if (drawn_.isEmpty())
        return true;

    // The ToUnicode maps the fonts name.
    QList<int> maps;
    static const QRegularExpression mapRe(QStringLiteral(R"(/ToUnicode\s+(\d+)\s+0\s+R)"));
    for (const QRegularExpressionMatch& m : mapRe.globalMatch(QString::fromLatin1(pdf)))
        if (!maps.contains(m.captured(1).toInt()))
            maps << m.captured(1).toInt();
    std::sort(maps.begin(), maps.end());

    // The leading line break separates the first new object from the file's last byte. It counts
    // in the offsets: after a file of 5000 bytes that object starts at 5001.
    QByteArray tail = "\n";
    QList<std::pair<int, qsizetype>> written;
    for (int n : maps) {
        const std::optional<QByteArray> cmap = streamOf(pdf, n);
        if (!cmap)
            continue;
        CodeTexts entries = readCMap(*cmap);
        bool changed = false;
        for (auto& [glyph, text] : entries) {
            // Only single-unit names are looked up, as the writer's names are single units;
            // ligatures and surrogate pairs stay. The replacement may itself be a pair, which
            // hexOfText writes as eight digits.
            if (text.size() != 1)
                continue;
            const char32_t drawn = drawnFor(text.at(0).unicode());
            if (drawn != text.at(0).unicode()) {
                text = QString::fromUcs4(&drawn, 1);
                changed = true;
            }
        }
        if (!changed)
            continue;
        const QByteArray mended = writeCMap(*cmap, entries);
        // The offset is taken before the object is added to tail, so it points at its number.
        // Reusing the number makes the new map replace the old one without touching the fonts.
        written.append({n, pdf.size() + tail.size()});
        tail += QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(mended.size()) +
                " >>\nstream\n" + mended + "\nendstream\nendobj\n";
    }
    if (written.isEmpty())
        return true;

    // An update: the new maps, their cross-reference section and a trailer
    // that leads to the file's own.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    // Without a classic trailer ahead of startxref there is nothing to chain the update to, so the
    // file is left alone.
    if (startxref < 0 || trailer < 0 || trailer > startxref)
        return false;
    const qsizetype open = pdf.indexOf("<<", trailer);
    const qsizetype close = pdf.lastIndexOf(">>", startxref);
    if (open < 0 || close < open)
        return false;
    QString entries = QString::fromLatin1(pdf.mid(open + 2, close - open - 2));
    // The other entries, such as /Root and /Size, carry over; no object number is added, so /Size
    // still holds. The old /Prev goes because the new trailer must point to the section that was
    // last until now.
    entries.remove(QRegularExpression(QStringLiteral(R"(/Prev\s+\d+)")));
    // The number after the nine letters of "startxref": "startxref 116 %%EOF" gives "116".
    const QByteArray previous = pdf.mid(startxref + 9).simplified().split(' ').value(0);
    if (previous.isEmpty())
        return false;
    const qsizetype xref = pdf.size() + tail.size();
    tail += "xref\n";
    // Each object gets a subsection of its own, "n 1". An entry must be exactly 20 bytes, hence
    // the ten padded digits and the space before the line break.
    for (const auto& [n, offset] : written)
        tail += QByteArray::number(n) + " 1\n" +
                QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    tail += "trailer\n<<" + entries.trimmed().toLatin1() + "\n/Prev " + previous +
            "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // Appending keeps every earlier offset in the file valid.
    if (!file.open(QIODevice::Append))
        return false;
    return file.write(tail) == tail.size() && file.flush();
}

} // namespace print
