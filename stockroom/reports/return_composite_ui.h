// The window both return composites share: return headers, and beside the chosen one its lines, its
// source's and its re-issue's.
#pragma once
#include <QDialog>

#include "stockroom/reports/return_composites.h"

class TDataFrm;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class QToolButton;

namespace db {
class DataSet;
}

namespace ui {
class ReportResult;
}

namespace stockroom {

// 浏览 lists every return header, 查询 those of the dates, number and name;
// the current header's details fill the three line lists (emptied when no
// return is found). The date pickers start at the first day of the month
// and today.
class ReturnComposite : public QDialog {
    Q_OBJECT
public:
    ReturnComposite(TDataFrm& data, const Composite& c, const QString& nameLabel, QWidget* parent);

    db::DataSet *thz = nullptr, *thmx = nullptr, *yd = nullptr, *xd = nullptr;
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton2 = nullptr;

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton3Click(); // 浏览
    void showDetails();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void afterHeaders(bool ok);
    TDataFrm& data_;
    const Composite& c_;
    ui::ReportResult* reportResult_ = nullptr;
};

} // namespace stockroom
