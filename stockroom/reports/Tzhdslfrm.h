// Stock amount report ("库存金额报表"): one warehouse from the stock base to a chosen date, under a
// three-level header that scrolls with the grid.
#pragma once
#include <QDialog>
#include <QList>

class TDataFrm;
class QComboBox;
class QDateEdit;
class QLabel;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QWidget;

namespace ui {
class ReportResult;
}

// 统计 fills the grid from stockroom::stockAmountReport, each column wide
// enough for its figures; 打印 says why the report is not printed.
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
    void SpeedButton2Click(); // 打印

public:
    // Whether the cell's text fits its column as shown.
    bool cellFits(int row, int column) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Lays the header's labels over the grid's columns as they are wide now.
    void placeHeader();
    struct HeaderCell {
        QLabel* label;
        int first, last; // the columns under it
    };
    QList<HeaderCell> headerCells_;
    QWidget* inner_ = nullptr; // the box the header and the grid scroll in
    ui::ReportResult* reportResult_ = nullptr;
};
