// Window "光子治疗顾客登记档案": registers a photon therapy record (course, beautician and four
// findings).
#pragma once
#include "frontdesk/records/record_registration_ui.h"

// 光子治疗顾客登记档案: registers photon therapy records; the member,
// service and beautician lookups type codes; Enter moves on throughout.
class Tfrm_photonn : public records::RecordRegistration {
    Q_OBJECT
public:
    explicit Tfrm_photonn(frontdesk::Session& session, QWidget* parent = nullptr);

    QWidget* p_findings = nullptr;
    QLineEdit *comdiag = nullptr, *reason = nullptr, *showitem = nullptr, *withway = nullptr;
    QComboBox* prokind = nullptr;
    QLineEdit *empname = nullptr, *empno = nullptr, *drawmoney = nullptr;
    QTableView* grid_employee = nullptr;

public Q_SLOTS:
    void bt_newClick();   // 新 增
    void bt_clearClick(); // 清 空

private:
    db::DataSet* employees_ = nullptr;
};
