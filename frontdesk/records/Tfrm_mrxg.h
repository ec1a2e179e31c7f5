// Window "信息修改": edits one skin-care, hair-care or photon record (course values and ten slots).
#pragma once
#include <QDialog>
#include <QList>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_edits.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class DataSet;
}

// 信息修改: one instance for the run. The opening list fills it with its
// current record and the slot captions of its kind; "修改" rewrites the
// record by the number it was opened under (curlsid) and reloads the list.
class Tfrm_mrxg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_mrxg(frontdesk::Session& session, QWidget* parent = nullptr);

    // Fills the window from the current record of the list's set for the kind.
    void openOn(const QString& kind, db::DataSet* listSet);

    QLineEdit *lsid = nullptr, *servertime = nullptr, *exectime = nullptr, *memname = nullptr,
              *serverid = nullptr, *servername = nullptr;
    QDateEdit* drawdate = nullptr;
    QComboBox* zs = nullptr;
    QList<QLabel*> captions;  // lb_slot1 .. lb_slot10
    QList<QLineEdit*> fields; // slot1 .. slot10
    QPushButton *sb_xg = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_xgClick(); // 修改

private:
    QString kind_;
    db::DataSet* listSet_ = nullptr;
    QString empno_, empname_, drawmoney_; // carried, not shown
    records::CourseFigures read_;         // as read at the opening or written by the last save
};
