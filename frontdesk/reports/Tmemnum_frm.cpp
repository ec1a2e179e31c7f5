// Window "每月高峰期统计": a line chart of the bills per bill date in a period, a page at a time.
#include "frontdesk/reports/Tmemnum_frm.h"

using namespace frontdesk::reports;

Tmemnum_frm::Tmemnum_frm(frontdesk::Session& session, QWidget* parent)
    : PeakDialog(session,
                 {QStringLiteral("每月高峰期统计"), QStringLiteral("统计日期"),
                  QStringLiteral("顾客高峰统计分析"), QStringLiteral("确定"),
                  QStringLiteral("关闭"), 100, 30, QColor(Qt::red)},
                 parent) {
    setObjectName("Tmemnum_frm");
    // Made for each opening: it frees itself when its showing ends.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

Query Tmemnum_frm::selection(QDate d1, QDate d2) const {
    return salonPeakQuery(d1, d2);
}
