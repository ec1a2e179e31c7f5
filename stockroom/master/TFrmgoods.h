// Window "货品信息": the goods catalogue (tbl_goods).
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

// The goods catalogue (tbl_goods): list, add, modify, delete, search, the
// cost price that only the administrator sets, and the printed list.
class TFrmgoods : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmgoods(TDataFrm& data, QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    QToolButton* tb_add = nullptr;     // "  添加  "
    QToolButton* tb_modify = nullptr;  // 修改
    QToolButton* tb_delete = nullptr;  // 删除
    QToolButton* tb_query = nullptr;   // 查询
    QToolButton* tb_refresh = nullptr; // 刷新
    QToolButton* tb_print = nullptr;   // 打印
    QToolButton* tb_price = nullptr;   // 定进价
    QToolButton* tb_end = nullptr;     // " 退出 "

    // Edit panel.
    QWidget* Panel3 = nullptr;
    QLineEdit *l_id = nullptr, *l_code = nullptr, *l_name = nullptr, *l_stand = nullptr,
              *l_price = nullptr, *l_sale = nullptr, *l_place = nullptr, *l_up = nullptr,
              *l_down = nullptr;
    QComboBox *l_kind = nullptr, *l_brand = nullptr, *l_unit = nullptr;
    QPushButton* BitBtn1 = nullptr; // 确定
    QPushButton* BitBtn2 = nullptr; // 取消
    // Cost price panel.
    QWidget* Panel5 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr; // 货品名称
    QLineEdit* LabeledEdit2 = nullptr; // 货品进价
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    // Search panel.
    QWidget* Panel9 = nullptr;
    QLineEdit* LabeledEdit5 = nullptr; // 货品编号
    QLineEdit* LabeledEdit6 = nullptr; // 货品代码
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;

    bool modifying() const { return modify_; }
    // The goods number of the current row (painted in its own colour).
    QString currentGoodsId() const { return currentId_; }

public Q_SLOTS:
    void FormShow();
    void tb_addClick();
    void tb_modifyClick();
    void tb_deleteClick();
    void tb_queryClick();
    void tb_refreshClick();
    void tb_printClick();
    void tb_priceClick();
    void tb_endClick();
    void BitBtn1Click(); // edit panel 确定
    void BitBtn2Click();
    void BitBtn3Click(); // cost price 确定
    void BitBtn4Click();
    void BitBtn5Click(); // search 确定
    void BitBtn6Click();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadList();
    void fillLists();
    bool administrator() const;
    bool modify_ = false;
    QString originalId_; // the row the edit panel was filled from
    QString priceId_;    // the row the cost price panel was opened for
    QString currentId_;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
