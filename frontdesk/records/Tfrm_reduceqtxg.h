// Window "信息修改" (slimming): modifies a slimming record's course values and its 29 slots.
#pragma once
#include <QDialog>
#include <QHash>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_edits.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace db {
class DataSet;
}

// The slimming modify window: one instance for the run. The slimming list
// fills it from its current record and the counts as stored; "修改" writes
// the record file (made when missing) and the course row in one transaction,
// while the counts still hold, and reloads the list. 档案编号 is read-only, so a save never makes a
// second record.
class Tfrm_reduceqtxg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_reduceqtxg(frontdesk::Session& session, QWidget* parent = nullptr);
    void openOn(db::DataSet* listSet);

    QWidget *p_course = nullptr, *p_measure = nullptr;
    QDateEdit* begindate = nullptr;
    QLineEdit *memno = nullptr, *memname = nullptr, *cardid = nullptr, *serverid = nullptr,
              *servername = nullptr, *servertime = nullptr, *exectime = nullptr;
    QComboBox *Cob_zs = nullptr, *ynwarn = nullptr;
    QHash<QString, QWidget*> inputs;
    QPushButton *sb_xg = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_xgClick(); // 修改

private:
    db::DataSet* listSet_ = nullptr;
    QString servercode_;
    records::CourseFigures read_; // the counts as read at the opening or written by the last save
};
