// Window "代金券发放": issues cash vouchers of one kind to one member, lists and deletes issued
// ones.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 代金券发放, made at start. A member is picked by code, a kind by its typed
// code; 新增 takes type, name, value and date from the kind's row.
class TFDaiJin_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFDaiJin_F(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr; // 会员代号, 会员姓名, 会员编号
    QLineEdit *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
              *Edit7 = nullptr; // 代号, 名称, 金额, 有效日期
    QLineEdit* Edit8 = nullptr; // 数量
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr; // members, kinds, issued
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    db::DataSet* issued() const { return issued_; }

public Q_SLOTS:
    void Edit1Change();
    void Edit4Change();
    void SpeedButton1Click(); // 删除
    void SpeedButton2Click(); // 查询
    void SpeedButton3Click(); // 新增
    void SpeedButton4Click(); // 关闭

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void takeMember();
    void takeKind();
    db::DataSet* members_ = nullptr;
    db::DataSet* kinds_ = nullptr;
    db::DataSet* issued_ = nullptr;
    bool filling_ = false;
};
