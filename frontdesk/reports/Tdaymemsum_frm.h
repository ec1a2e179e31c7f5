// Window "每日高峰期统计": a line chart of the fitness entries per hour of day in a period, a page
// at a time.
#pragma once
#include "frontdesk/reports/peak_chart_ui.h"

// 每日高峰期统计: shown modally; draws nothing until asked.
class Tdaymemsum_frm : public frontdesk::reports::PeakDialog {
    Q_OBJECT
public:
    explicit Tdaymemsum_frm(frontdesk::Session& session, QWidget* parent = nullptr);

protected:
    frontdesk::reports::Query selection(QDate d1, QDate d2) const override;
};
