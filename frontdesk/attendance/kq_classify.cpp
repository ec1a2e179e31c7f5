// The classification of clock events against a shift: the swipe's result words, the manual window's
// texts and amounts.
#include "frontdesk/attendance/kq_classify.h"

namespace frontdesk::attendance {

namespace {
// Minutes of the day, seconds dropped.
int minuteOfDay(const QTime& t) {
    return t.hour() * 60 + t.minute();
}
QString hoursText(double h) {
    return QString::number(h, 'f', 1);
}
} // namespace

SwipeVerdict classifySwipeIn(const QTime& start, const QTime& now, int cd, int qq) {
    if (now < start)
        return {QStringLiteral("正点上班"), {}};
    const int m = start.secsTo(now) / 60;
    if (qq > 0 && m >= qq * 60)
        return {QStringLiteral("旷工"), {}};
    if (m < cd)
        return {QStringLiteral("正点上班"), {}};
    return {QStringLiteral("迟到"), QStringLiteral("迟到%1分钟").arg(m)};
}

SwipeVerdict classifySwipeOut(const QTime& end, const QTime& now, int zt, int qq) {
    if (now > end)
        return {QStringLiteral("正点下班"), {}};
    const int m = now.secsTo(end) / 60;
    if (qq > 0 && m >= qq * 60)
        return {QStringLiteral("旷工"), {}};
    if (m < zt)
        return {QStringLiteral("正点下班"), {}};
    return {QStringLiteral("早退"), QStringLiteral("早退%1分钟").arg(m)};
}

QString ManualVerdict::amountText() const {
    return QString::number(amount, 'f', 1);
}

ManualVerdict classifyManualIn(const QTime& start, const QTime& t, int cd, int qq) {
    const int deadline = minuteOfDay(start) + cd;
    const int late = minuteOfDay(t) - deadline;
    if (late <= 0)
        return {QStringLiteral("正点上班"), 0};
    if (late / 60 > qq) {
        const double h = late / 60.0;
        return {QStringLiteral("缺勤") + hoursText(h) + QStringLiteral("小时"), h};
    }
    return {QStringLiteral("迟到%1分钟").arg(late), double(late)};
}

ManualVerdict classifyManualOut(const QTime& end, const QTime& t, int zt, int qq) {
    const int deadline = minuteOfDay(end) - zt;
    const int early = deadline - minuteOfDay(t);
    if (early <= 0)
        return {QStringLiteral("正点下班"), 0};
    // The hours are told apart by the clock's hour fields, not by the gap:
    // 18:10 against 17:50 is one hour apart.
    if (deadline / 60 - t.hour() < qq)
        return {QStringLiteral("早退%1分钟").arg(early), double(early)};
    const double h = early / 60.0;
    return {QStringLiteral("缺勤") + hoursText(h) + QStringLiteral("小时"), h};
}

ManualVerdict manualLeave() {
    return {QStringLiteral("请假"), 0};
}

} // namespace frontdesk::attendance
