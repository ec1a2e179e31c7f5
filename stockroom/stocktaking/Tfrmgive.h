// Window "赠货管理": goods given away from stock, listed, searched and deleted.
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

#include "stockroom/stocktaking/gifts.h"

class TDataFrm;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
namespace db {
class DataSet;
}

// The gifts "赠货管理": a gift names a recipient, one stock row picked from
// the stock list and a quantity; it is saved as a gift row with its stock
// line of kind "14". The window also lists, searches and deletes gifts.
class Tfrmgive : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit Tfrmgive(TDataFrm& data, QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;        // the gifts
    QTableView* DBGrid2 = nullptr;        // the stock rows
    QLineEdit* LabeledEdit1 = nullptr;    // 流 水 号
    QLineEdit* LabeledEdit2 = nullptr;    // 赠货对象
    QDateEdit* DateTimePicker1 = nullptr; // 赠货日期
    QLineEdit* LabeledEdit3 = nullptr;    // 货品代码
    QLineEdit* LabeledEdit4 = nullptr;    // 货品编号
    QLineEdit* LabeledEdit5 = nullptr;    // 货品名称
    QLineEdit* LabeledEdit6 = nullptr;    // 赠货数量
    QPushButton* SpeedButton1 = nullptr;  // 赠货
    QPushButton* SpeedButton2 = nullptr;  // 取消
    QToolButton* ToolButton1 = nullptr;   // "   浏览  "
    QToolButton* ToolButton8 = nullptr;   // 查询
    QToolButton* ToolButton3 = nullptr;   // 删除
    QToolButton* ToolButton5 = nullptr;   // 退出

    db::DataSet* gifts() const { return give_; }
    db::DataSet* stockRows() const { return give_mx_; }

public Q_SLOTS:
    void FormShow();
    void ToolButton1Click();
    void ToolButton8Click();
    void ToolButton3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void DBGrid2DblClick();
    void LabeledEdit3Change();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void offerNumber();
    void clearEntries();

    db::DataSet* give_ = nullptr;
    db::DataSet* give_mx_ = nullptr;
    stockroom::GiftPick pick_;
    QString offered_;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
