// Window "仓库信息": the warehouses (tbl_houseware).
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QLineEdit;
class QPushButton;
class QTableView;

// The warehouses "仓库信息" (tbl_houseware): list, add and delete. The main
// window opens ado_house and shows the window modally.
class TFrmhouse : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmhouse(TDataFrm& data, QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;   // 仓库编号
    QLineEdit* LabeledEdit2 = nullptr;   // 仓库名称
    QLineEdit* LabeledEdit3 = nullptr;   // 所处位置
    QLineEdit* LabeledEdit4 = nullptr;   // 负 责 人
    QLineEdit* LabeledEdit5 = nullptr;   // 属    性
    QPushButton* SpeedButton1 = nullptr; // 添加
    QPushButton* SpeedButton2 = nullptr; // 删除
    QPushButton* SpeedButton3 = nullptr; // 退出

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void LabeledEdit5KeyPress();
    void FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
