// Window "毛利统计": cash income, goods cost, expenses and the gross profit of a date range, and
// its one-page printout.
#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPaintDevice;
class QPushButton;

namespace ui {
class ReportResult;
}

// 毛利统计: created once at start and shown modally; showing it clears the figures.
class TFrmmltj : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TFrmmltj(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit4;
    QPushButton *SpeedButton4, *SpeedButton1, *sb_gb;
    void drawPage(QPaintDevice& dev) const;
    // The page itself: the dates, the four figures as shown and the operator.
    static void paintPage(QPaintDevice& dev, const QDate& d1, const QDate& d2,
                          const QStringList& figures, const QString& operatorText);

public Q_SLOTS:
    void FormShow();
    void SpeedButton4Click(); // 统计
    void SpeedButton1Click(); // 打印
    void sb_gbClick();        // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::ReportResult* reportResult_ = nullptr;
};
