// Window "库存盘点管理": the saved stocktakings, their lines, delete and adoption as stock base.
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
namespace db {
class DataSet;
}

// The stocktaking list "库存盘点管理": lists the saved stocktakings, shows the
// lines of the one clicked, deletes one with its lines, and adopts one as
// the stock base (调整为库存).
class TFrmpdcx : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmpdcx(TDataFrm& data, QWidget* parent = nullptr);

    QToolButton* tb_query = nullptr;   // "   查询   "
    QToolButton* tb_refresh = nullptr; // 刷新
    QToolButton* tb_delete = nullptr;  // 删除
    QToolButton* tb_adjust = nullptr;  // 调整为库存
    QToolButton* tb_print = nullptr;   // 打印
    QToolButton* tb_close = nullptr;   // 关闭
    QWidget* Panel1 = nullptr;         // the query panel
    QLineEdit* Edit1 = nullptr;        // 盘点编号
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // 确定
    QPushButton* BitBtn2 = nullptr; // 取消
    QTableView* DBGrid1 = nullptr;  // the stocktakings
    QTableView* DBGrid2 = nullptr;  // the lines of one

    db::DataSet* list() const { return pd_; }
    db::DataSet* items() const { return pdmx_; }
    QString curkey() const { return curkey_; }

public Q_SLOTS:
    void FormShow();
    void tb_queryClick();
    void tb_refreshClick();
    void tb_deleteClick();
    void tb_adjustClick();
    void tb_printClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void DBGrid1CellClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void pdref();
    QString currentNumber() const;

    db::DataSet* pd_ = nullptr;
    db::DataSet* pdmx_ = nullptr;
    QString curkey_;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
