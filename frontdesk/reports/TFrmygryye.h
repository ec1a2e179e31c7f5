// Window "员工日营业额汇总": each employee's turnover per business line and kind, printed one page
// per employee.
#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QVariantMap>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPaintDevice;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

namespace ui {
class ReportResult;
}

// 员工日营业额汇总: created per opening, on top, freed when closed.
class TFrmygryye : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TFrmygryye(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *mrsno, *mrsname;
    QTableView *db_mrs, *DBGrid1;
    QPushButton *SpeedButton4, *SpeedButton5, *sb_gb;
    db::DataSet* result() const { return result_; }
    void drawPages(QPaintDevice& dev) const;
    // The pages of the result's rows (mrsname, prokind, mrormf, zje) for the dates.
    static void paintPages(QPaintDevice& dev, const QList<QVariantMap>& rows, const QDate& d1,
                           const QDate& d2);

public Q_SLOTS:
    void FormShow();
    void SpeedButton4Click(); // 统计
    void SpeedButton5Click(); // 打印
    void sb_gbClick();        // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet *result_, *staff_;
    bool shownOnce_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
