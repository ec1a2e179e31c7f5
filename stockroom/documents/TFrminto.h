// Window "库存调拨": enters a stock transfer (kind 10) from the stock of a source warehouse into a
// destination.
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
class QTableView;

// The stock transfer: the user loads the source warehouse's stock, picks rows
// with a quantity each for the destination; the save writes the header. The
// window shows the counter's number and takes it with the first line, or at a
// save without lines (DocumentNumber). While the document has lines both
// warehouse boxes
// are locked: every line was picked from the source's stock for the
// destination it names.
class TFrminto : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrminto(TDataFrm& data, QWidget* parent = nullptr);
    const QList<QVariantMap>& lines() const { return lines_; }
    // The stock list, read in batches; stockRows() the rows read so far.
    db::DataSet* stockList() const { return stock_; }
    QList<QVariantMap> stockRows() const;

public Q_SLOTS:
    void B_sourceClick(); // 选择调出仓库
    void B_filterClick(); // 过滤
    void B_moveClick();   // 调拨
    void N_delClick();
    void N_clearClick();
    void N_refClick();
    void B_saveClick();
    void B_printClick();
    void B_closeClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openDocument();
    void reloadLines();
    void intoref();
    void clearTotals();
    void clearStock();
    // Reads the source's stock under the filter into the stock list.
    void loadStock(const QString& source, const QString& id, const QString& code);
    void lockWarehouses();

    stockroom::DocumentNumber number_;
    QList<QVariantMap> lines_;
    db::DataSet* stock_ = nullptr;
    QLineEdit *T_into_id, *t_into_date, *t_into_kind, *t_into_snum, *t_into_je, *t_into_meno;
    QComboBox *t_into_in, *t_into_to, *t_into_per, *t_into_examper;
    QLineEdit *t_into_num, *t_id, *T_code;
    QTableView *grid_lines, *grid_store;
};
