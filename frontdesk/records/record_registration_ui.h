// The frame of the hair-care, slimming and photon registrations: the course
// panel with its member and service pick lists, and the save of a record.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_slots.h"
#include "frontdesk/records/records.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
namespace db {
class DataSet;
}
namespace frontdesk {
class EnterChain;
}

namespace records {

class PickList;
class Form;

class RecordRegistration : public QDialog {
    Q_OBJECT
public:
    // Which field the member and service lookups type into.
    enum class LookupOn { Names, Codes };
    RecordRegistration(frontdesk::Session& s, const QString& kind, LookupOn on, QWidget* parent);
    // The opening list's own set, which a save reloads with the kind's records.
    void setRecordSet(db::DataSet* ds) { recordSet_ = ds; }

    QWidget* p_course = nullptr;
    QLineEdit *cardid = nullptr, *memcode = nullptr, *memno = nullptr, *memname = nullptr,
              *serverid = nullptr, *servername = nullptr, *servercode = nullptr,
              *servertime = nullptr, *exectime = nullptr;
    QDateEdit* begindate = nullptr;
    QComboBox *Cob_zs = nullptr, *ynwarn = nullptr;
    QTableView *grid_member = nullptr, *grid_server = nullptr;
    QPushButton *bt_new = nullptr, *bt_clear = nullptr, *bt_close = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // The course values of the panel.
    Registration course() const;
    // Writes the record; on a refusal shows the message (numberUsed when the
    // number is taken) and returns false; on success reloads the list.
    bool save(const Registration& r, const QString& numberUsedText, bool numberUsedAsInfo);
    void memberTake();
    void serverTake();
    // Places the command bar at the end of the layout.
    void addCommands();

    frontdesk::Session& session_;
    QString kind_;
    QVBoxLayout* lay_ = nullptr;
    Form* course_ = nullptr;
    frontdesk::EnterChain* enter_ = nullptr;
    db::DataSet *members_ = nullptr, *services_ = nullptr;
    db::DataSet* recordSet_ = nullptr;
    PickList *memberPick_ = nullptr, *serverPick_ = nullptr;
    LookupOn on_;
    bool numberWasUsed_ = false; // the last save found the number taken
    // Where a service taken from its list moves the focus (包含次数 unless a
    // registration names another field).
    QWidget* afterService_ = nullptr;
};

} // namespace records
