// Window "会员预约": books, changes and closes members' appointments, with the alarm switch and the
// ticket.
#pragma once
#include <QDialog>
#include <QVariantMap>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
namespace db {
class DataSet;
}

// 会员预约: the appointment list (dm.ADOQ_bespeak) and the fields of one
// appointment; members, services and employees are picked by their codes
// from pop-up grids.
class Tfrm_bespeak : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_bespeak(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *memcode, *memname, *proid, *proname, *mrscode, *mrsname, *meno;
    QDateEdit* DateTimePicker1;              // 报警日期
    QTimeEdit* DateTimePicker2;              // 报警时间
    QTableView* DBGrid1;                     // the appointments
    QTableView *DBGrid2, *DBGrid3, *DBGrid4; // member, service, employee pick lists
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11;
    QString takenLsid() const { return lsid_; }
    // Opened by the alarm over the till: shown without taking the keyboard
    // from the cashier, with the appointments that are due at the top.
    void openForAlarm();

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click();  // 新增
    void SpeedButton2Click();  // 修改
    void SpeedButton3Click();  // 刷新
    void SpeedButton4Click();  // 报警
    void SpeedButton5Click();  // 解除
    void SpeedButton6Click();  // 查询
    void SpeedButton7Click();  // 停用
    void SpeedButton8Click();  // 启用
    void SpeedButton9Click();  // 打印
    void SpeedButton10Click(); // 删除
    void SpeedButton11Click(); // 关闭
    void DBGrid1DblClick();    // takes the current appointment into the fields

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Picker {
        QLineEdit* field;
        QTableView* grid;
        db::DataSet* ds;
        QString sql;
    };
    void setupPicker(Picker& p);
    void search(Picker& p);
    void take(Picker& p);
    void reload(const QString& sql, const QVariantMap& params = {});
    void setState(const char* zt);
    void clearFields();
    Picker members_{}, services_{}, employees_{};
    QString lsid_;
    bool shownOnce_ = false;
    bool dueFirst_ = false;
};
