// Window "服务所需货品选取": the pre-sold goods the service of the current bill line uses.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 服务所需货品选取: takes pre-sold salon goods (tbl_goodsys) for the billing
// window's current line into tbl_usegoods and prints their ticket. Opened
// modally by the billing window's 货品选取, which owns it.
class Tfrm_usegoods : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_usegoods(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *lsid = nullptr, *proid = nullptr;
    QTableView* DBGrid1 = nullptr; // 汇总信息: the goods of the service
    QTableView* DBGrid2 = nullptr; // 明细信息: the goods taken in this showing
    QPushButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr,
                *SpeedButton2 = nullptr;
    db::DataSet* servergoods() const { return goods_; }
    db::DataSet* taken() const { return taken_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 显 示
    void SpeedButton3Click(); // >
    void SpeedButton4Click(); // >>
    void SpeedButton6Click(); // －
    void SpeedButton7Click(); // 打 印
    void listAllTaken();      // every tbl_usegoods row, offered by no control

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool canTake();
    bool takeCurrent(); // false after a refusal, which it shows
    void reloadTaken();

    db::DataSet* goods_ = nullptr;
    db::DataSet* taken_ = nullptr;
    qint64 firstId_ = 0; // rows above this id were taken in this showing
};
