// Stock browse ("库存货品浏览"): the current stock by conditions, the value of each goods kind, the
// printed list.
#pragma once
#include <QDialog>
#include <QString>

#include "common/print/grid_print.h"

class TDataFrm;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTextEdit;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}

// The printed stock list: each row's goods number, name, kind, brand, size,
// quantity, unit and warehouse under their captions.
print::BandedReport stockBrowseReport(const QList<QStringList>& rows);

namespace ui {
class ReportResult;
}

// The rows of the view store (浏览 all, 确定 by the conditions), their
// count, the totals pane per goods kind and the printed stock list.
class TFrmstore : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmstore(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* store_ado = nullptr;
    QToolButton *tb_browse = nullptr, *tb_print = nullptr, *tb_exit = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* GroupBox1 = nullptr;
    QLineEdit *t_id = nullptr, *t_code = nullptr, *t_name = nullptr;
    QComboBox *t_kind = nullptr, *ComboBox1 = nullptr, *t_warehouse = nullptr;
    QToolButton *sb_ok = nullptr, *sb_cancel = nullptr;
    QLabel* StatusBar1 = nullptr;

    QString curkey;
    bool filtered() const { return filtered_; }
    // The printed list of the rows in the grid.
    print::BandedReport report() const;

public Q_SLOTS:
    void FormShow();
    void tb_browseClick();
    void sb_okClick();
    void sb_cancelClick();
    void tb_printClick();
    void storeref();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QString keyOf(int row) const;
    bool filtered_ = false;
    QString fid_, fcode_, fname_, fkind_, fbrand_, fhouse_; // storefilter
    ui::ReportResult* reportResult_ = nullptr;
};
