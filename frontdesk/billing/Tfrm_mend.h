// Window "单据补发": lists saved bills whose receipt was not printed and prints a reissued receipt.
#pragma once
#include <QDialog>
#include <QString>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 单据补发: the unprinted bills of a period (查询), the lines of the bill
// clicked, and the reissued receipt of its saved, unvoided lines (打印). It
// writes nothing. Centred on its owner and kept on top; Enter moves on as Tab.
class Tfrm_mend : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_mend(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QLineEdit* Edit1 = nullptr;                   // 开 单 号
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr; // 会员编号, 会员姓名 (from the pick)
    QLineEdit* Edit4 = nullptr;                   // 会员代号
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    db::DataSet* bills() const { return bills_; }
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 打印
    void SpeedButton3Click(); // 关闭
    void DBGrid1CellClick(int row);
    void Edit4Change();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void takeMember();
    db::DataSet* bills_ = nullptr;
    db::DataSet* lines_ = nullptr;
    db::DataSet* members_ = nullptr;
    QString memname_, opername_, saledate_;
};
