// The appointment alarm and the start-up reminders.
#include "frontdesk/app/reminders.h"

#include "common/base/money.h"

namespace frontdesk {

bool alarmSwitchOn(const QVariant& basenum) {
    return basenum.toString().trimmed() == "1";
}

QString birthdayKey(const QDate& today) {
    return today.toString("MM-dd");
}

QDate absenceLimit(const QDate& today, int months) {
    // addMonths never moves backwards, so the days that qualify are all days
    // up to the last one d with d + months <= today.
    QDate last = today.addMonths(-months);
    while (last.addDays(1).addMonths(months) <= today)
        last = last.addDays(1);
    while (last.addMonths(months) > today)
        last = last.addDays(-1);
    return last.addDays(1);
}

QString thresholdText(const QVariant& money) {
    if (money.isNull())
        return {};
    QString s = Money::fromVariant(money).toString(4);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

QString absenceLabel(const QString& months, const QString& money) {
    return months + QStringLiteral("个月未光顾本店并且余额小于") + money +
           QStringLiteral("     的会员有：       ");
}

QString absenceCaption(const QString& months, const QString& money) {
    return months + QStringLiteral("个月未光顾本店并且余额小于     ") + money +
           QStringLiteral("    的会员有：    ");
}

} // namespace frontdesk
