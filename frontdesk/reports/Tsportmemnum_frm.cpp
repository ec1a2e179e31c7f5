// Window "健身顾客高峰期统计分析": a line chart of the fitness entries per day in a period, a page
// at a time.
#include "frontdesk/reports/Tsportmemnum_frm.h"

using namespace frontdesk::reports;

Tsportmemnum_frm::Tsportmemnum_frm(frontdesk::Session& session, QWidget* parent)
    : PeakDialog(session,
                 {QStringLiteral("健身顾客高峰期统计分析"), QStringLiteral("统计日期从"),
                  QStringLiteral("健身顾客高峰统计分析"), QStringLiteral("统计"),
                  QStringLiteral("退出"), 200, 8, QColor(Qt::blue)},
                 parent) {
    setObjectName("Tsportmemnum_frm");
}

Query Tsportmemnum_frm::selection(QDate d1, QDate d2) const {
    return fitnessPeakQuery(d1, d2);
}
