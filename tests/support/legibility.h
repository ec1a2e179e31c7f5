// What makes a recorded printout hard to read: overlapping glyphs, rules through texts, anything
// outside the printable area, texts too small on A4, and texts cut where they must not be.
#pragma once
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <algorithm>

#include "common/print/recording_device.h"

namespace testing_support {

// Rectangles closer than this (device dots) count as touching, not overlapping.
constexpr double kTolerance = 0.05;

inline QString describe(const print::DrawnText& t) {
    return QStringLiteral("\"%1\" at (%2, %3) on page %4")
        .arg(t.text.left(24))
        .arg(t.topLeft.x(), 0, 'f', 1)
        .arg(t.topLeft.y(), 0, 'f', 1)
        .arg(t.page + 1);
}

inline bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF i = a.intersected(b);
    return i.width() > kTolerance && i.height() > kTolerance;
}

// Whether the horizontal or vertical rule l runs through the glyphs g.
inline bool strikes(const QLineF& l, const QRectF& g) {
    const QRectF in = g.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
    if (in.isEmpty())
        return false;
    if (qAbs(l.y1() - l.y2()) < 0.01) {
        const double y = l.y1();
        return y > in.top() && y < in.bottom() && std::max(l.x1(), l.x2()) > in.left() &&
               std::min(l.x1(), l.x2()) < in.right();
    }
    if (qAbs(l.x1() - l.x2()) < 0.01) {
        const double x = l.x1();
        return x > in.left() && x < in.right() && std::max(l.y1(), l.y2()) > in.top() &&
               std::min(l.y1(), l.y2()) < in.bottom();
    }
    return false;
}

// What makes the printout hard to read, one text per fault.
inline QStringList legibilityFaults(const print::RecordingDevice& d, bool a4) {
    QStringList out;
    const QRectF area = d.printable().adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < d.texts.size(); ++i) {
        const print::DrawnText& t = d.texts[i];
        if (t.glyphs.isEmpty())
            continue;
        if (!area.contains(t.glyphs))
            out << QStringLiteral("outside the printable area (%1, %2)-(%3, %4): ")
                           .arg(area.left())
                           .arg(area.top())
                           .arg(area.right())
                           .arg(area.bottom()) +
                       describe(t) +
                       QStringLiteral(", ink (%1, %2)-(%3, %4)")
                           .arg(t.glyphs.left(), 0, 'f', 1)
                           .arg(t.glyphs.top(), 0, 'f', 1)
                           .arg(t.glyphs.right(), 0, 'f', 1)
                           .arg(t.glyphs.bottom(), 0, 'f', 1);
        if (a4 && t.pointSize * 25.4 / 72 < 2.0)
            out << QStringLiteral("em below 2 mm (%1 pt): ").arg(t.pointSize) + describe(t);
        for (int j = i + 1; j < d.texts.size(); ++j)
            if (d.texts[j].page == t.page && overlap(t.glyphs, d.texts[j].glyphs))
                out << "overlap: " + describe(t) + " and " + describe(d.texts[j]);
        for (int k = 0; k < d.lines.size(); ++k)
            if (d.linePages[k] == t.page && strikes(d.lines[k], t.glyphs))
                out << QStringLiteral("rule (%1, %2)-(%3, %4) through ")
                               .arg(d.lines[k].x1())
                               .arg(d.lines[k].y1())
                               .arg(d.lines[k].x2())
                               .arg(d.lines[k].y2()) +
                           describe(t);
    }
    for (const QLineF& l : d.lines)
        if (!area.contains(l.p1()) || !area.contains(l.p2()))
            out << QStringLiteral("rule outside the printable area: (%1, %2)-(%3, %4)")
                       .arg(l.x1())
                       .arg(l.y1())
                       .arg(l.x2())
                       .arg(l.y2());
    return out;
}

// The text a run shows before its mark "…" (the run itself when it has none).
inline QString headOf(const QString& run) {
    const qsizetype at = run.indexOf(QChar(0x2026));
    return at < 0 ? run : run.left(at);
}

// Whether head ends with the first k characters of w, starting where a word starts.
inline bool endsWithStart(const QString& head, const QString& w, qsizetype k) {
    if (!head.endsWith(QStringView(w).left(k)))
        return false;
    const qsizetype before = head.size() - k - 1;
    return before < 0 || !head.at(before).isLetterOrNumber();
}

// The least a cut name shows before "…" to be read: its first word, or its first three
// characters where the first word is longer (a Chinese name has no spaces).
inline qsizetype readableLength(const QString& name) {
    const QString t = name.trimmed();
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    return std::min<qsizetype>(space < 0 ? t.size() : space, 3);
}

// The runs that cut where a printout must not: a code, number or date cut (what stands before
// "…" ends in a Latin letter or a digit), a text of `whole` shown in part with "…", a text
// of `freeTexts` (at least four characters long) cut without "…", and one cut with "…" before
// its first word or its first three characters.
inline QStringList cutFaults(const print::RecordingDevice& d, const QStringList& whole = {},
                             const QStringList& freeTexts = {}) {
    QStringList out;
    for (const print::DrawnText& t : d.texts) {
        const QString head = headOf(t.text);
        const bool marked = head.size() < t.text.size();
        if (marked && !head.isEmpty() && head.back().unicode() < 0x80 &&
            head.back().isLetterOrNumber())
            out << "a code, number or date cut: " + describe(t);
        if (marked)
            for (const QString& w : whole)
                for (qsizetype k = w.size() - 1; k >= 1; --k)
                    if (endsWithStart(head, w, k)) {
                        out << QStringLiteral("\"%1\" cut: ").arg(w) + describe(t);
                        k = 0;
                    }
        if (marked)
            for (const QString& f : freeTexts)
                if (f.startsWith(head) && head.size() < readableLength(f)) {
                    out << QStringLiteral("\"%1\" cut below its first word: ").arg(f.left(12)) +
                               describe(t);
                    break;
                }
        if (!marked)
            for (const QString& f : freeTexts)
                for (qsizetype k = f.size() - 1; k >= 4; --k)
                    if (t.text.endsWith(QStringView(f).left(k)) && !t.text.endsWith(f)) {
                        out << "cut without a mark: " + describe(t);
                        k = 0;
                    }
    }
    return out;
}

} // namespace testing_support
