// Window "开单作废": voids a saved bill's lines one by one, the value back to the card or in cash.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace db {
class DataSet;
}

// 开单作废: lists the open lines of a bill (指定), voids the highlighted one
// (作废) with its value back to its card or in cash, and the bill's header
// once no line of it is left. The list is a data set of its own.
class Tfrm_delete : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_delete(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr; // bill, employee, item code
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr; // cash, card
    QLineEdit* yzh = nullptr;                                      // 应 找 回
    QTableView* DBGrid1 = nullptr;
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 指定
    void SpeedButton2Click(); // 作废
    void SpeedButton3Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool reload();
    db::DataSet* lines_ = nullptr;
};
