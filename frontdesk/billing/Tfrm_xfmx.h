// Window "消费明细": a member's saved purchases with the goods and service totals and the card
// balance.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// 消费明细: the data module's sale-detail set (filled by the billing window's
// 消费明细 with the member's saved, unvoided lines), its goods and service
// totals and the balance of the bill's card.
class Tfrm_xfmx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_xfmx(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_xfmx() override;

    QTableView* DBGrid1 = nullptr;
    QLineEdit *hpze = nullptr, *fwze = nullptr, *knye = nullptr;
    QPushButton* SpeedButton1 = nullptr; // 关闭

public Q_SLOTS:
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};
