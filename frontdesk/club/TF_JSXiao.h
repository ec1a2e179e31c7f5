// Window "健身消费录入": records goods taken at the fitness club; the stock falls, and returns on
// delete.
#pragma once
#include <QDialog>

#include <optional>

#include "frontdesk/app/session.h"
#include "frontdesk/club/consumption.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class TF_JSXiao : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TF_JSXiao(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
    QDateEdit* DateTimePicker1;
    club_ui::RowList *DBGrid1, *DBGrid2, *DBGrid3; // consumption, members, goods
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;

public Q_SLOTS:
    void FormShow();
    void Edit1Change();   // member look-up
    void Edit1KeyPress(); // Enter: the highlighted member
    void Edit3Change();   // goods look-up
    void Edit3KeyPress(); // Enter: the highlighted goods
    void Edit5Change();   // quantity: the stock check and the total
    void BitBtn1Click();  // 增加
    void BitBtn2Click();  // 刷新
    void BitBtn3Click();  // 删除
    void BitBtn4Click();  // 关闭
    void BitBtn5Click();  // 清除
    void BitBtn6Click();  // 查询

private:
    frontdesk::club::SaleWarehouses warehouses() const;
    void emptyEntry();
    QString goodsId_;
    std::optional<frontdesk::club::StockRow> stock_;
    bool listOpen_ = false;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
