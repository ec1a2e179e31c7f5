// The papers a printout is tried on: size and printer-like margins.
#pragma once
#include <QMarginsF>
#include <QSizeF>
#include <QString>

namespace print {

// A sheet in millimetres with the margins a printer cannot print in; the
// printable area is what the margins leave.
struct Paper {
    QString name;
    QSizeF sizeMm;
    QMarginsF marginsMm;
    QSizeF printableMm() const {
        return {sizeMm.width() - marginsMm.left() - marginsMm.right(),
                sizeMm.height() - marginsMm.top() - marginsMm.bottom()};
    }
};

// A4 upright, A5 on its side and a page of an 80 mm roll, each with the
// margins of an ordinary printer of its kind.
inline Paper a4Portrait() {
    return {QStringLiteral("A4"), {210, 297}, {5, 5, 5, 5}};
}
inline Paper a5Landscape() {
    return {QStringLiteral("A5-landscape"), {210, 148}, {5, 5, 5, 5}};
}
inline Paper roll80() {
    return {QStringLiteral("roll-80mm"), {80, 297}, {4, 4, 4, 4}};
}

} // namespace print
