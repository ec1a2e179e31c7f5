// Window "货品调价": enters a price adjustment (kind 11) from current stock and writes its new
// prices at save.
#pragma once
#include <QDialog>
#include <QList>
#include <QVariantMap>

#include "stockroom/documents/document_number_ui.h"

class TDataFrm;
namespace db {
class DataSet;
}
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTableView;
class QVBoxLayout;

// The price adjustment: the user picks rows of current stock, each with a new
// sale price; saving writes the prices into the catalogue with the header in
// one unit of work. The window shows the counter's number and takes it with
// the first line (DocumentNumber).
class TFrmallcate : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmallcate(TDataFrm& data, QWidget* parent = nullptr);
    const QList<QVariantMap>& lines() const { return lines_; }
    // The stock list, read in batches; stockRows() the rows read so far.
    db::DataSet* stockList() const { return stock_; }
    QList<QVariantMap> stockRows() const;

public Q_SLOTS:
    void B_adjustClick(); // 调价
    void B_filterClick(); // 过滤
    void N_delClick();    // 删除
    void N_clearClick();  // 清除
    void N_refClick();    // 刷新
    void B_saveClick();
    void B_printClick();
    void B_closeClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openDocument();
    void reloadLines();
    void allref(); // totals
    void clearTotals();

    stockroom::DocumentNumber number_;
    QList<QVariantMap> lines_;
    db::DataSet* stock_ = nullptr;
    QLineEdit *T_all_id, *t_all_date, *t_all_kind, *t_all_num, *t_all_je1, *t_all_je2, *t_all_ce;
    QComboBox* t_all_per;
    QLineEdit *t_THJE, *T_code, *T_NAME;
    QComboBox* T_WARE;
    QTableView *grid_lines, *grid_store;
    QVBoxLayout* bottom_;
};
