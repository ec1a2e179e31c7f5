// The frame of the two course effect viewers: a record's visits with the
// photo of the clicked visit, and the query of one visit day.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_slots.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

namespace records {

// Shows the visits (tbl_resultchange) of the opening list's current record,
// read through sets of its own: the course row by its own query, the visits
// in the viewer's visit set. The execution date opens on today.
class VisitViewer : public QDialog {
    Q_OBJECT
public:
    VisitViewer(frontdesk::Session& s, db::DataSet* listSet, const QList<Slot>& columns,
                const QString& serviceCaption, QWidget* parent);
    db::DataSet* visitSet() const { return visits_; }

    QLineEdit *lsid = nullptr, *servername = nullptr, *servertime = nullptr;
    QDateEdit* begindate = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* p_query = nullptr;
    QDateEdit* dtp_zxrq = nullptr;
    QLineEdit *edt_cs = nullptr, *edt_mrsbh = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton *bt_cx = nullptr, *bt_sx = nullptr, *bt_gb = nullptr, *bt_qd = nullptr,
                *bt_qx = nullptr;

public Q_SLOTS:
    void bt_qdClick();       // 确定: the visits of the chosen day
    void bt_qxClick();       // 取消
    void bt_sxClick();       // 刷新
    void DBGrid1CellClick(); // the clicked visit's photo

private:
    void courseOf(const QString& number);
    frontdesk::Session& session_;
    db::DataSet* visits_ = nullptr;
};

} // namespace records
