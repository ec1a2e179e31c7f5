// Window "员工工资": computes, corrects and saves a month's wage sheet.
#pragma once
#include <QDate>
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// 员工工资: one line per employee in service over the picked days, in an
// editable grid whose totals follow every edit; saved as the month's sheet.
class Tfrm_yggz : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_yggz(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *dtp_y, *dtp_z;
    QPushButton *sb_tj, *SpeedButton1, *SpeedButton2;
    QProgressBar* pb_jd;
    QTableWidget* sg_yggz;

public Q_SLOTS:
    void FormShow();
    void dtp_zChange();
    void sb_tjClick();        // 统计
    void SpeedButton1Click(); // 保存
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The cell texts of rows 1 .. n + 1 (employees, then totals).
    QList<QStringList> sheet() const;
    void showSheet(const QList<QStringList>& rows);
    void cellEdited(int row, int col);
    bool shownOnce_ = false;
    bool filling_ = false;
    QDate runFrom_, runTo_; // the range of the sheet in the grid
};
