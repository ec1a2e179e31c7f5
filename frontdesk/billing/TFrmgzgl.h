// Window "挂帐管理": lists open and closed deposits and on-account items, settles, voids and prints
// the settle ticket.
#pragma once
#include "common/ui/close_rule.h"
#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace db {
class DataSet;
}

// 挂帐管理, made at start: open entries ("[ 挂帐信息 ]") and closed ones
// ("[ 消帐信息 ]") of a period and type; 销帐 settles the highlighted
// on-account item, 作废 voids the highlighted deposit, each that row alone.
class TFrmgzgl : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFrmgzgl(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QComboBox* ComboBox1 = nullptr;                    // 类  型
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr; // open, closed
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;
    db::DataSet* openSet() const { return open_; }
    db::DataSet* closedSet() const { return closed_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 销帐
    void SpeedButton3Click(); // 打印
    void SpeedButton4Click(); // 作废
    void SpeedButton5Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
    // The two lists go with the window.
    bool mayClose() override;

private:
    void closeHighlighted(bool settle);
    db::DataSet* open_ = nullptr;
    db::DataSet* closed_ = nullptr;
};
