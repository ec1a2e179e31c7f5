// Window "每日高峰期统计": a line chart of the fitness entries per hour of day in a period, a page
// at a time.
#include "frontdesk/reports/Tdaymemsum_frm.h"

using namespace frontdesk::reports;

Tdaymemsum_frm::Tdaymemsum_frm(frontdesk::Session& session, QWidget* parent)
    : PeakDialog(session,
                 {QStringLiteral("每日高峰期统计"), QStringLiteral("统计日期从"),
                  QStringLiteral("顾客高峰统计分析"), QStringLiteral("确定"),
                  QStringLiteral("关闭"), 10, 8, QColor(Qt::darkGreen)},
                 parent) {
    setObjectName("Tdaymemsum_frm");
}

Query Tdaymemsum_frm::selection(QDate d1, QDate d2) const {
    return hourlyPeakQuery(d1, d2);
}
