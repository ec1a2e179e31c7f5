// Window "费用支出": enters, lists, deletes and totals the shop's expenses.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 费用支出: one expense per save, its amount quantity times unit price; the
// total panel Panel7 sums them within its dates and item.
class TFrmfyzc : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFrmfyzc(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1;
    QLineEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit4, *LabeledEdit5;
    QComboBox* ComboBox1; // 经手人
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QTableView* DBGrid1;
    QLabel* Label7;
    QWidget* Panel7;
    QDateEdit *DateTimePicker2, *DateTimePicker3;
    QComboBox* ComboBox2; // item names
    QPushButton *SpeedButton6, *SpeedButton7;
    db::DataSet* expenses() const { return expenses_; }

public Q_SLOTS:
    void FormShow();
    void amountChanged();     // 项目金额 from quantity and price
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 删除
    void SpeedButton3Click(); // 查询: shows Panel7
    void SpeedButton4Click(); // 刷新: the total of every date
    void SpeedButton5Click(); // 关闭
    void SpeedButton6Click(); // the panel's 查询: the total within its dates
    void SpeedButton7Click(); // the panel's 关闭

private:
    void showTotal(bool withinDates);
    db::DataSet* expenses_;
    bool shownOnce_ = false;

protected:
    void showEvent(QShowEvent* e) override;
};
