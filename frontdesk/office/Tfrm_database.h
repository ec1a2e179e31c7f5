// Window "数据备份与恢复": backs the database up into one file and restores it from one.
#pragma once
#include <QDialog>
#include <QStringList>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

// 数据备份与恢复: page 数据备份 writes a checked backup file, page 数据还原
// (the administrator's only) replaces the database with one.
class Tfrm_database : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_database(frontdesk::Session& session, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QPushButton *SpeedButton1, *SpeedButton2;
    QLineEdit *Edit1, *Edit2;

    // The folder both choosers start in: "db_backup" under the program folder.
    static QString backupFolder();

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // backup
    void SpeedButton2Click(); // restore

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The captions of this program's other visible windows (the main window
    // and the windows this one is shown over left out).
    QStringList otherOpenWindows() const;
};
