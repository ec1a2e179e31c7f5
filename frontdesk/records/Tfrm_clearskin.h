// Window "美容护肤顾客登记档案表": registers a skin-care record (the course row and the record
// file).
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>
#include <QHash>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
namespace db {
class DataSet;
}

// 美容护肤顾客登记档案表: registers skin-care records, several in one
// opening; each is a course row and a record-file row under the typed record
// number, written together.
class Tfrm_clearskin : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_clearskin(frontdesk::Session& session, QWidget* parent = nullptr);
    // The opening list's own record set, which a save reloads (default: the
    // data module's record-list set).
    void setRecordSet(db::DataSet* ds) { recordSet_ = ds; }

    QWidget *p_course = nullptr, *p_findings = nullptr;
    QLineEdit *cardid = nullptr, *memcode = nullptr, *memno = nullptr, *memname = nullptr,
              *serverid = nullptr, *servername = nullptr, *servertime = nullptr,
              *exectime = nullptr, *servercode = nullptr;
    QDateEdit* begindate = nullptr;
    QComboBox *prokind = nullptr, *Cob_zs = nullptr, *ynwarn = nullptr;
    QHash<QString, QLineEdit*> findings; // by column: skinkind, llitem, ..., hhh
    QTableView *grid_member = nullptr, *grid_server = nullptr;
    QTableView *grid_treatskin = nullptr, *grid_usestep = nullptr, *grid_treatplace = nullptr;
    QPushButton *sb_treatskin = nullptr, *sb_usestep = nullptr, *sb_treatplace = nullptr;
    QPushButton *bt_new = nullptr, *bt_clear = nullptr, *bt_close = nullptr;

public Q_SLOTS:
    void memnameChange();
    void memberTake();
    void servernameChange();
    void serverTake();
    void pickListClick(QTableView* grid);
    void pickRowClick(QTableView* grid);
    void bt_newClick();   // 新 增
    void bt_clearClick(); // 清 空

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* nextAfter(QObject* o) const;

    db::DataSet *members_ = nullptr, *services_ = nullptr;
    db::DataSet *treatskin_ = nullptr, *usestep_ = nullptr, *treatplace_ = nullptr;
    QHash<QTableView*, db::DataSet*> pickSets_;
    db::DataSet* recordSet_ = nullptr;
};
