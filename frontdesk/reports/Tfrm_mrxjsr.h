// Window "每日现金收入": the cash the till should hold for a range and business line, six detail
// lists and the summary page.
#pragma once
#include <QDialog>
#include <QStringList>

#include "frontdesk/app/session.h"
#include "frontdesk/reports/cash_income.h"

class QDateEdit;
class QLineEdit;
class QPaintDevice;
class QPushButton;
class QRadioButton;
class QTableView;
namespace db {
class DataSet;
}

namespace ui {
class ReportResult;
}

// 每日现金收入: created per opening, on top of the other windows, freed when
// closed. The fields keep the last computation.
class Tfrm_mrxjsr : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_mrxjsr(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLineEdit *LabeledEdit5, *LabeledEdit6, *LabeledEdit13, *LabeledEdit1, *LabeledEdit2,
        *LabeledEdit3;
    QLineEdit *edt_mrfwxj, *edt_cpxj, *edt_hpxjze, *edt_fakxj, *edt_fyzc, *edt_xjze, *edt_ssje;
    QLineEdit *edt_pjzs, *edt_zfzs, *edt_zxze, *edt_tdze;
    QTableView *DBGrid1, *dbgrid2, *dbgrid3;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QPushButton *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9,
        *SpeedButton10;

    // The summary page as printed.
    void drawSummary(QPaintDevice& dev) const;
    // The page itself: the shop's name and the twenty values of its
    // captions in print order (the figures, the operator's number and name,
    // the day).
    static void paintSummary(QPaintDevice& dev, const QString& company, const QStringList& values);

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 统    计
    void SpeedButton2Click(); // 打    印
    void SpeedButton3Click(); // 关    闭
    void showDetail(frontdesk::reports::CashDetail d);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showFigures(const frontdesk::reports::CashIncome& c);
    db::DataSet *ADOQuery2, *ADOQuery3, *ADOQuery4;
    bool shownOnce_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
