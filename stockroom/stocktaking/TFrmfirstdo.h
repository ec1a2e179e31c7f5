// Window of the opening stock: the goods a new shop holds, entered, corrected, priced and formed
// into the stock base.
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

#include "stockroom/stocktaking/opening_stock.h"

class TDataFrm;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
namespace db {
class DataSet;
}

// The opening stock (期初数据): each entry is an opening line, its catalogue
// row and its line of the opening stocktaking "期初"; 形成数据 makes the
// opening stocktaking the stock base. Four panels (add, modify, prices,
// search) show under their commands; Enter moves on as Tab does.
class TFrmfirstdo : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmfirstdo(TDataFrm& data, QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton5 = nullptr, *ToolButton14 = nullptr,
                *ToolButton9 = nullptr, *ToolButton16 = nullptr, *ToolButton8 = nullptr,
                *ToolButton3 = nullptr, *ToolButton11 = nullptr;
    // Add panel.
    QWidget* Panel3 = nullptr;
    QLineEdit *l_id = nullptr, *l_code = nullptr, *l_name = nullptr, *l_stand = nullptr,
              *l_price = nullptr, *l_sale = nullptr, *l_place = nullptr, *l_down = nullptr,
              *l_up = nullptr, *l_num = nullptr;
    QComboBox *l_kind = nullptr, *l_brand = nullptr, *l_unit = nullptr, *l_warehouse = nullptr;
    QDateEdit *l_date = nullptr, *l_yxdate = nullptr;
    QPushButton *SpeedButton2 = nullptr, *SpeedButton1 = nullptr;
    // Modify panel.
    QWidget* Panel7 = nullptr;
    QLineEdit *k_id = nullptr, *k_code = nullptr, *k_name = nullptr, *k_stand = nullptr,
              *k_place = nullptr, *k_num = nullptr;
    QComboBox *k_kind = nullptr, *k_brand = nullptr, *k_unit = nullptr, *k_warehouse = nullptr;
    QDateEdit *k_date = nullptr, *k_yxdate = nullptr;
    QPushButton *SpeedButton7 = nullptr, *SpeedButton6 = nullptr;
    // Price panel.
    QWidget* Panel5 = nullptr;
    QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr, *LabeledEdit3 = nullptr,
              *LabeledEdit4 = nullptr;
    QPushButton *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;
    // Search panel.
    QWidget* Panel9 = nullptr;
    QLineEdit *LabeledEdit5 = nullptr, *LabeledEdit6 = nullptr;
    QPushButton *SpeedButton8 = nullptr, *SpeedButton9 = nullptr;

    db::DataSet* list() const { return csh_; }

public Q_SLOTS:
    void FormShow();
    void ToolButton1Click();  // 添加
    void ToolButton5Click();  // 删除
    void ToolButton14Click(); // 修改
    void ToolButton9Click();  // 查询
    void ToolButton16Click(); // 刷新
    void ToolButton8Click();  // 录入进价
    void ToolButton3Click();  // 形成数据
    void SpeedButton2Click(); // add 确定
    void SpeedButton7Click(); // modify 确定
    void SpeedButton3Click(); // prices 确定
    void SpeedButton5Click(); // rebuild the opening stocktaking lines
    void SpeedButton8Click(); // search 确定

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadList(const QString& sql, const db::Params& p = {});
    void fillBoxes();
    void fillPrices();
    bool showOutcome(const stockroom::OpeningOutcome& o);

    db::DataSet* csh_ = nullptr;
    QString modifyId_;                // the goods number the line had when 修改 was pressed
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
