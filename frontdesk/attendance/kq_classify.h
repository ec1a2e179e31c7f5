// The classification of clock events against a shift: the swipe's result words, the manual window's
// texts and amounts.
#pragma once
#include <QString>
#include <QTime>

namespace frontdesk::attendance {

// A swipe's result: the word for jg and the remark for bz (empty when none).
struct SwipeVerdict {
    QString jg, bz;
};

// A clock-in at `now` against the shift start: before the start on time;
// otherwise m whole minutes late (seconds dropped) is absent (旷工) from qq
// hours on, on time below cd minutes, else late with "迟到<m>分钟". A qq of
// 0 sets no absence threshold.
SwipeVerdict classifySwipeIn(const QTime& start, const QTime& now, int cd, int qq);
// The mirror at the shift end with the early-leave tolerance zt.
SwipeVerdict classifySwipeOut(const QTime& end, const QTime& now, int zt, int qq);

// A manual event's result: the text for bz and the amount for jg (one decimal).
struct ManualVerdict {
    QString text;
    double amount = 0;
    QString amountText() const; // "0.0"
};

// "进" at t against the deadline start + cd minutes (hours and minutes only).
// Up to the deadline on time; more whole hours past it than qq is absence
// ("缺勤<h.h>小时", amount in hours), otherwise late ("迟到<m>分钟", amount in
// minutes). The deadline is whole time arithmetic: any tolerance works.
ManualVerdict classifyManualIn(const QTime& start, const QTime& t, int cd, int qq);
// "出" at t against the deadline end − zt minutes: from the deadline on time;
// while the deadline's hour less t's hour is below qq it is early leave
// ("早退<m>分钟"), otherwise absence ("缺勤<h.h>小时").
ManualVerdict classifyManualOut(const QTime& end, const QTime& t, int zt, int qq);
// "请假".
ManualVerdict manualLeave();

} // namespace frontdesk::attendance
