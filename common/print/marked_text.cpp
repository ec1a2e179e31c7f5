// A name that ends in markers saying what its line is ("[定金]", "充值"), shortened to a width.
#include "common/print/marked_text.h"

#include <QFontMetricsF>

#include <algorithm>

#include "common/print/canvas.h"

namespace print {

namespace {
const QString kEllipsis = QStringLiteral("…");

// The first n characters of s, a surrogate pair kept whole.
QString firstCharacters(const QString& s, int n) {
    qsizetype end = 0;
    for (int k = 0; k < n && end < s.size(); ++k)
        end += end + 1 < s.size() && s.at(end).isHighSurrogate() ? 2 : 1;
    return s.left(end);
}
// The figure s ends in after a space ("补勤操作员：李美 2026-12-15 08:00:00"),
// with its space; empty when it ends in none.
QString figureEnd(const QString& s) {
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char(' ') && isFigure(s.mid(i + 1)))
            return s.mid(i);
    return {};
}
} // namespace

QString readableHead(const QString& name) {
    constexpr int kFew = 3, kWord = 10;
    // Words: the first end of a word at kFew characters or beyond, when no
    // further than kWord.
    for (qsizetype space = name.indexOf(QLatin1Char(' ')); space >= 0 && space <= kWord;
         space = name.indexOf(QLatin1Char(' '), space + 1))
        if (space >= kFew)
            return name.left(space);
    return firstCharacters(name, kFew);
}

QString markerEnd(const QString& s, const QStringList& markers) {
    qsizetype end = s.size();
    for (bool found = true; found;) {
        found = false;
        for (const QString& m : markers)
            if (!m.isEmpty() && end > m.size() && QStringView(s).left(end).endsWith(m)) {
                end -= m.size();
                found = true;
                break;
            }
    }
    return s.mid(end);
}

namespace {
// s shortened to room, the name keeping at least `least` of it.
QString fitWith(const QString& s, const QStringList& markers, const QFont& f,
                const QPaintDevice* dev, double room, bool readable) {
    const QFontMetricsF fm = dev ? QFontMetricsF(f, dev) : QFontMetricsF(f);
    if (fm.horizontalAdvance(s) <= room)
        return s;
    // A figure is never cut: one that ends the text stays whole like a marker.
    QString marker = markerEnd(s, markers);
    if (marker.isEmpty())
        marker = figureEnd(s);
    const QString tail = kEllipsis + marker;
    const QString name = s.left(s.size() - marker.size());
    QString head = cutToWidth(name, f, dev, room - fm.horizontalAdvance(tail));
    const QString least = readable ? readableHead(name) : firstCharacters(name, 1);
    if (head.size() < least.size())
        head = least;
    // A name as short as it may get stays whole: "…" would only widen it; on
    // paper, so does one that "…" would not shorten.
    if (head.size() == name.size() ||
        (readable && fm.horizontalAdvance(head + tail) >= fm.horizontalAdvance(s)))
        return s;
    return head + tail;
}
} // namespace

QString fitMarked(const QString& s, const QStringList& markers, const QFont& f,
                  const QPaintDevice* dev, double room) {
    return fitWith(s, markers, f, dev, room, false);
}

QString fitReadable(const QString& s, const QStringList& markers, const QFont& f,
                    const QPaintDevice* dev, double room) {
    return fitWith(s, markers, f, dev, room, true);
}

} // namespace print
