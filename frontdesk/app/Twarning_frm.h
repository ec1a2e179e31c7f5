// Window "提醒": the reminder popup.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The reminder popup: a heading, a list of the reminder's rows under the
// query's own column titles, and 关闭. Closing hides it.
class Twarning_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Twarning_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QTableView* suiDBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;

public Q_SLOTS:
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
};
