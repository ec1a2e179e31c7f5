// Window "代金券设置": the kinds of cash vouchers, added and deleted.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 代金券设置, made at start: code, name, type, value and last valid day of
// each voucher kind.
class TDaiJin_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TDaiJin_F(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr; // code, name, value
    QComboBox* ComboBox1 = nullptr;                                 // type
    QDateEdit* DateTimePicker1 = nullptr;                           // 有  效  期   至
    QTableView* DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    db::DataSet* kinds() const { return kinds_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 删除
    void SpeedButton2Click(); // 新增
    void SpeedButton3Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reload();
    db::DataSet* kinds_ = nullptr;
};
