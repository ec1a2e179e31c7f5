// Window "用户权限设置": the rights of both programs per employee.
#pragma once
#include <QDialog>
#include <QList>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSet;
}

// "用户权限设置": per employee (all but the administrator) the 40 back-store
// rights (qx) and the 69 front-desk rights (qx1). Saving leaves the
// password; 重设密码 gives the employee the reset password.
class TFrmuse : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmuse(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* ado_use = nullptr;
    QTableView* DBGrid1 = nullptr;
    QList<QCheckBox*> stockBoxes;        // right k (0..39): object name "CheckBox<k>"
    QList<QCheckBox*> frontBoxes;        // qx1 character j (1..69): "qt<j>", index j-1
    QLineEdit* Edit1 = nullptr;          // 初始密码 (masked)
    QPushButton* SpeedButton1 = nullptr; // 保存
    QPushButton* SpeedButton2 = nullptr; // 退出
    QPushButton* SpeedButton3 = nullptr; // 重设密码

    // The number of the employee whose rights the boxes hold; empty before
    // a row is loaded.
    QString loadedEmpid() const { return loadedEmpid_; }

public Q_SLOTS:
    void FormShow();
    void DBGrid1CellClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click(); // 重设密码: asks, then shows the new password
    void FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void loadCurrent();
    QString loadedEmpid_;
    stockroom::OpeningGuard opening_;
};
