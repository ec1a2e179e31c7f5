// Window of the approval: the unapproved purchase orders (审批) or damage reports (报损).
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
namespace db {
class DataSet;
}

// The approval of purchase orders (curkind 1) and damage reports (curkind
// 7): lists the documents not approved yet and approves the selected one
// under the operator's name and the approval date.
class TFrmexam : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmexam(TDataFrm& data, QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    QLabel* DBText1 = nullptr;            // the selected number in large type
    QLabel* Panel4 = nullptr;             // the count line
    QLineEdit* Edit1 = nullptr;           // 审 批 人, read-only
    QDateEdit* DateTimePicker1 = nullptr; // 审批日期
    QToolButton* ToolButton1 = nullptr;   // 审批 / 报损
    QToolButton* ToolButton2 = nullptr;   // 打印 (no action)
    QToolButton* ToolButton3 = nullptr;   // " 退出 "

    db::DataSet* list() const { return exam_; }

public Q_SLOTS:
    void FormShow();
    void ToolButton1Click();
    void ToolButton3Click();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void refreshList();
    void showListCount(); // the count of the list as it shows
    void showNumber();

    db::DataSet* exam_ = nullptr;
    int kind_ = 1;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
