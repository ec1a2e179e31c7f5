// Document header query ("Velatra美容院管理系统-【…】"): the current kind's headers by conditions,
// a document's lines, count and print.
#pragma once
#include <QDialog>
#include <QString>

class TDataFrm;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}
namespace stockroom::reports {
struct HeaderControls;
}

namespace ui {
class ReportResult;
}

// One window for every document kind (DataFrm->curkind): 查询 by number,
// party, dates and, for orders and damage reports, the approval; 刷新 all
// headers; 明细 the line panel, loaded by a click on a header; 统计 the
// count; 打印 both grids under the window caption.
class TFrmselectz : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmselectz(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* select_adoz = nullptr; // headers
    db::DataSet* select_adom = nullptr; // lines of one document
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel2 = nullptr; // the line panel
    QTableView* DBGrid2 = nullptr;
    QWidget* Panel1 = nullptr; // the condition area
    QLineEdit* T_id = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox *Com_gys = nullptr, *Com_kh = nullptr, *com_bm = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QWidget* Panel3 = nullptr; // the transfer panel
    QComboBox *t_in = nullptr, *t_out = nullptr;
    QLabel* aa = nullptr;
    QToolButton *sb_query = nullptr, *sb_detail = nullptr, *sb_count = nullptr,
                *sb_refresh = nullptr, *sb_print = nullptr, *sb_exit = nullptr;

    QString listsql, datecol, partycol, idcol, outcol, examcol, curkey;

public Q_SLOTS:
    void FormShow();
    void sb_queryClick();
    void sb_refreshClick();
    void sb_detailClick();
    void sb_countClick();
    void sb_printClick();
    void DBGrid1CellClick(int row);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    stockroom::reports::HeaderControls controls() const;
    void headerWidths();
    void lineWidths();
    ui::ReportResult* reportResult_ = nullptr;
};
