// Stock amount report ("库存金额报表"): one warehouse from the stock base to a chosen date, under a
// three-level header that scrolls with the grid.
#pragma once
#include <QDialog>

class TDataFrm;
class QComboBox;
class QDateEdit;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QWidget;

// 统计 fills the grid from stockroom::stockAmountReport; 打印 does nothing.
class Tzhdslfrm : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit Tzhdslfrm(TDataFrm& data, QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* Header = nullptr; // the framed labels over the grid
    QTableWidget* StringGrid1 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 统计

protected:
    void showEvent(QShowEvent* e) override;
};
