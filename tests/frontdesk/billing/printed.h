// Where a receipt test finds what was printed: a text's position and a drawn line.
#pragma once
#include <QLineF>
#include <QPointF>

#include <gtest/gtest.h>

#include "common/print/recording_device.h"

// The top left of the first text s, rounded to whole dots; (-1, -1) and a
// failure when s was not printed.
inline QPointF at(const print::RecordingDevice& d, const QString& s) {
    const print::DrawnText* t = d.find(s);
    EXPECT_NE(t, nullptr) << s.toStdString();
    return t ? QPointF(qRound(t->topLeft.x()), qRound(t->topLeft.y())) : QPointF(-1, -1);
}

// Whether the line from l's first to its second point was drawn.
inline bool hasLine(const print::RecordingDevice& d, QLineF l) {
    for (const QLineF& x : d.lines)
        if (qAbs(x.x1() - l.x1()) < 0.5 && qAbs(x.y1() - l.y1()) < 0.5 &&
            qAbs(x.x2() - l.x2()) < 0.5 && qAbs(x.y2() - l.y2()) < 0.5)
            return true;
    return false;
}
