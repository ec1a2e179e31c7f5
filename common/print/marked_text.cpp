// A name that ends in markers saying what its line is ("[定金]", "充值"), shortened to a width.
#include "common/print/marked_text.h"

#include <QFontMetricsF>

#include "common/print/canvas.h"

namespace print {

namespace {
const QString kEllipsis = QStringLiteral("…");

// The name's first character, a surrogate pair kept whole.
QString firstCharacter(const QString& name) {
    return name.left(name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1);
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

QString fitMarked(const QString& s, const QStringList& markers, const QFont& f,
                  const QPaintDevice* dev, double room) {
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
    if (head.isEmpty())
        head = firstCharacter(name);
    // A name of one character is as short as it gets: "…" would only widen it.
    if (head.size() == name.size())
        return s;
    return head + tail;
}

} // namespace print
