// Window "档案日期修改": changes the first-visit date of the list's current record.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QPushButton;
namespace db {
class DataSet;
}

// 档案日期修改: opens on the record's own date; "确定" writes the picked date
// into the current record of the list's set. Stays open.
class Tfrm_darqxg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    Tfrm_darqxg(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent = nullptr);

    QDateEdit* dtp_rq = nullptr;
    QPushButton *sb_qd = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_qdClick(); // 确定

private:
    db::DataSet* listSet_;
};
