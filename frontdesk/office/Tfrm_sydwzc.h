// Window "使用单位注册": the using unit's name (tbl_sydwzc), which nothing else reads.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 使用单位注册: one name, kept as the table's one row.
class Tfrm_sydwzc : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_sydwzc(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* unitname;
    QPushButton *SpeedButton1, *SpeedButton2;
    QTableView* DBGrid1;

public Q_SLOTS:
    void SpeedButton1Click(); // 新增
    void SpeedButton2Click(); // 关闭

private:
    db::DataSet* sydwzc_;
};
