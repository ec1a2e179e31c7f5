// A name that ends in markers saying what its line is ("[定金]", "充值"), shortened to a width.
#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace print {

// The end of s made of markers, one or more of them after a name of at least
// one character; empty when s ends in none.
QString markerEnd(const QString& s, const QStringList& markers);

// The start of a name that a cut keeps, so that it can still be read: its
// first words as far as three characters or more, where a word ends there
// within ten characters ("Estee" of "Estee Lauder"); else its first three
// characters (a Chinese name has no spaces: "主仓库" of a long warehouse name).
QString readableHead(const QString& name);

// s as it is shown in room, measured in font f on dev (the screen when
// null): whole when it fits; otherwise its name cut, "…" and its markers
// whole, the name keeping at least its first character, so that the result
// may still be wider than room. A text that ends in no marker is a name
// without markers: cut the same way, "…" saying that it was; a figure it
// ends in after a space (a date and time) stays whole after the mark.
QString fitMarked(const QString& s, const QStringList& markers, const QFont& f,
                  const QPaintDevice* dev, double room);
// The same for paper, where the layout gives a name its room or draws it
// smaller: the name keeps at least its readable head, and one that "…" would
// not shorten stays whole.
QString fitReadable(const QString& s, const QStringList& markers, const QFont& f,
                    const QPaintDevice* dev, double room);

} // namespace print
