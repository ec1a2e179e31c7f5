// Window "健身顾客高峰期统计分析": a line chart of the fitness entries per day in a period, a page
// at a time.
#pragma once
#include "frontdesk/reports/peak_chart_ui.h"

// 健身顾客高峰期统计分析: shown modally; draws nothing until asked.
class Tsportmemnum_frm : public frontdesk::reports::PeakDialog {
    Q_OBJECT
public:
    explicit Tsportmemnum_frm(frontdesk::Session& session, QWidget* parent = nullptr);

protected:
    frontdesk::reports::Query selection(QDate d1, QDate d2) const override;
};
