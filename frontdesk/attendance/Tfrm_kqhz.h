// Window "考勤汇总": one line per employee with the attendance days and the fault counts, printed
// as a ruled table.
#pragma once
#include <QWidget>

#include "frontdesk/app/session.h"

class QDateEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class ReportResult;
}

// 考勤汇总: 查询 fills StringGrid1 within the dates, 打印 draws the ruled
// summary on the default printer.
class Tfrm_kqhz : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_kqhz(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *dtp_begin, *dtp_end;
    QPushButton *btn_query, *btn_print, *btn_close;
    QTableWidget* StringGrid1;

public Q_SLOTS:
    void FormShow();
    void suitempbtn_queryClick();
    void suitempbtn_printClick();
    void suitempbtn_closeClick();

private:
    bool shownOnce_ = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::ReportResult* reportResult_ = nullptr;
};
