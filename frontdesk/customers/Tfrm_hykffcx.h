// Window "会员卡补发查询" (and its other modes): the shared query dialog of employees and issued
// cards.
#pragma once
#include "frontdesk/app/session.h"
#include <QDate>
#include <QDialog>
#include <QString>

#include "common/db/dataset.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace frontdesk {
// The dialog's preset date range.
inline const QDate kQueryFrom{1950, 1, 1};
inline const QDate kQueryTo{3000, 1, 1};

// The employee selection of the shared query dialog: jobtime within the two
// dates (while both stand at the preset range, employees without a hire
// date too), and each filled field: empid = number (trimmed), empname = name as
// typed, email = code (trimmed), jobpower and conway (trimmed). The
// administrator is not left out.
struct EmployeeQuery {
    QDate from, to;
    QString empid, empname, email, jobpower, conway;
};
void loadEmployeeQuery(db::DataSet* ds, const EmployeeQuery& q);

// The card selection of the shared query dialog: grantdate within the two
// dates, and each filled field, trimmed: memno, memname, cardname, ynvolid
// and cardid equal, memcode by its beginning.
struct CardQuery {
    QDate from, to;
    QString memno, memname, memcode, cardname, ynvolid, cardid;
};
void loadCardQuery(db::DataSet* ds, const CardQuery& q);
// Every valid card ("是"), as the reissue window lists them.
void loadValidCards(db::DataSet* ds);
} // namespace frontdesk

// The shared query dialog: its mode is the main window's querymode (1: the
// employee window's list, 2: the reissue window's issued cards). With a mode
// it does not serve, 确定 only closes.
class Tfrm_hykffcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hykffcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLabel *Label_memno, *Label_memname, *Label_memcode, *Label_ynvolid;
    QLineEdit *memno, *memname, *memcode, *cardid;
    QComboBox *cardname, *ynvolid, *section;
    QPushButton *sb_qd, *sb_gb;

public Q_SLOTS:
    void FormShow();
    void sb_qdClick(); // 确定
    void sb_gbClick(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
