// Window "疗程计次": counts one visit of a member's course, with the goods used, and prints its
// receipts.
#pragma once
#include "frontdesk/app/session.h"
#include <QHash>
#include <QString>

#include "common/ui/close_rule.h"
#include "frontdesk/billing/course_visits.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;
namespace db {
class DataSet;
}

// What the billing window's course tabs hand to the visit window.
struct VisitHandover {
    billing::CourseMode mode = billing::CourseMode::Beauty;
    QString memno, memname, memcode;
    QString course, prokind; // tbl_empdraw.lsid and its kind
    QString serverid, servername, servercode;
    QString price; // per visit, shortest form
    QString cardname, cardid;
    int exectime = 0;   // visits done at the hand-over
    QString servertime; // visits included, as the tab shows them
    QString mrstc, zltc;
};

// 疗程计次: the course visit window, made at start and shown modally by the
// billing window's course tabs, one visit per showing. The numbers are made
// at each show and stepped only by a save; goods taken for a visit that is
// not saved are deleted when the window closes.
class TFrmchange : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFrmchange(frontdesk::Session& session, QWidget* parent = nullptr);

    // Empties every field, fills in the course and sets the date to now.
    void prepare(const VisitHandover& h);
    // True once the visit of this showing was saved.
    bool saved() const { return saved_; }
    QString saleidText() const { return saleid_; }
    QString lsidText() const { return lsid_; }

    QLabel *Label_lsid = nullptr, *Label_zs = nullptr, *Image1 = nullptr;
    QLineEdit *edt_lctime = nullptr, *edt_photoplace = nullptr, *edt_item = nullptr,
              *edt_remark = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit *edt_mrsname = nullptr, *edt_mrstc = nullptr, *edt_zlname = nullptr,
              *edt_zltc = nullptr;
    QTableView *grid_server = nullptr, *grid_emp = nullptr;
    QWidget* p_reduceweight = nullptr;
    QHash<QString, QLineEdit*> measures; // by column: sg, tz, ...
    QComboBox *cb_brand = nullptr, *cb_kind = nullptr;
    QTableView *grid_presold = nullptr, *grid_used = nullptr;
    QPushButton *sb_all = nullptr, *sb_one = nullptr;
    QLineEdit* edt_goodscode = nullptr;
    QTableView* grid_store = nullptr;
    QTableWidget* grid_goods = nullptr; // beauty mode's goods, hidden as laid out
    QPushButton *bt_save = nullptr, *bt_print = nullptr, *bt_close = nullptr;

public Q_SLOTS:
    void FormShow();
    void brandChange();
    void kindChange();
    void takeAllClick();
    void takeOneClick();
    void usedDblClick();
    void staffChange(QLineEdit* field);
    void staffTake(QLineEdit* field);
    void itemChange();
    void itemEnter();
    void itemDblClick();
    void photoClick();
    void goodscodeChange();
    void goodscodeEnter();
    void saveClick();
    void printClick();

protected:
    // A visit not saved leaves no goods taken behind.
    bool mayClose() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void makeNumbers();
    bool numbersMade(); // false (and said) when the showing made no numbers
    billing::VisitRequest request() const;
    void message(const QString& text);

    VisitHandover h_;
    QString saleid_, lsid_;
    QString mrsno_, zlno_;
    QLineEdit* staffFor_ = nullptr; // the field the employee list was opened for
    bool saved_ = false;
    db::DataSet* presold_ = nullptr;
    db::DataSet* used_ = nullptr;
    db::DataSet* emp_ = nullptr;
    db::DataSet* server_ = nullptr;
    db::DataSet* store_ = nullptr;
};
