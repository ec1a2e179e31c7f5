// Window "每月高峰期统计": a line chart of the bills per bill date in a period, a page at a time.
#pragma once
#include "frontdesk/reports/peak_chart_ui.h"

// 每月高峰期统计: made for each opening, shown modally and freed when it closes;
// draws nothing until asked.
class Tmemnum_frm : public frontdesk::reports::PeakDialog {
    Q_OBJECT
public:
    explicit Tmemnum_frm(frontdesk::Session& session, QWidget* parent = nullptr);

protected:
    frontdesk::reports::Query selection(QDate d1, QDate d2) const override;
};
