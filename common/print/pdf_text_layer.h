// The text layer of the PDF files the printouts write: each glyph named by the character drawn.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>

class QFont;

namespace print {

// Qt's PDF writer names each glyph of an embedded font, in the font's ToUnicode
// map that searching and copying read, by the smallest code point the font maps
// to that glyph, not by the character drawn. A CJK font gives a Kangxi radical
// and its ideograph one glyph ("⾯" U+2FAF and "面" U+9762), a tab and a space
// another, so a PDF of "面部护理" reads "⾯部护理" and a search finds nothing.
//
// While a PdfTextNotes lives, every text print::Canvas draws on its thread is
// noted with its font; mend() then names each glyph that Qt named otherwise by
// the character that was drawn:
//
//   print::PdfTextNotes notes;
//   { QPdfWriter pdf(path); draw(pdf); }  // the file complete
//   notes.mend(path);
class PdfTextNotes {
public:
    PdfTextNotes();
    ~PdfTextNotes();
    PdfTextNotes(const PdfTextNotes&) = delete;
    PdfTextNotes& operator=(const PdfTextNotes&) = delete;

    // The notes living on this thread (the latest made), or nullptr.
    static PdfTextNotes* current();

    // Notes a text drawn in font f.
    void note(const QString& text, const QFont& f);
    // The character drawn for the code point Qt names a glyph by (itself when
    // nothing else was drawn with that glyph).
    char32_t drawnFor(char32_t named) const;

    // Appends an update to the complete PDF file at path in which every
    // ToUnicode map names its glyphs by the characters drawn; a file that
    // needs none is left as it is. False when the file cannot be read or
    // written.
    bool mend(const QString& path) const;

private:
    QHash<QString, QSet<char32_t>> seen_; // per font: the characters noted
    QHash<char32_t, char32_t> drawn_;     // the code point Qt names -> the one drawn
    QSet<char32_t> drawnItself_;          // characters drawn that Qt names by themselves
    PdfTextNotes* outer_ = nullptr;
};

} // namespace print
