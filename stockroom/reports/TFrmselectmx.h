// Document line query (no caption): the current kind's lines by line and header conditions, the
// header pane, count and print.
#pragma once
#include <QDialog>
#include <QString>

class TDataFrm;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabBar;
class QTableView;
class QTextEdit;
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

// One window for every document kind (DataFrm->curkind): the lines of the
// kind whose document has a header, by the conditions of the floating panel
// (确定) or all (刷新); 统计 the count; 信息 the pane with the header of the
// current line's document; 打印 the grid in landscape under the tab's title.
class TFrmselectmx : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmselectmx(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* selectmx_ado = nullptr;
    QTabBar* TabControl1 = nullptr;
    QToolButton *sb_query = nullptr, *sb_refresh = nullptr, *sb_count = nullptr, *sb_info = nullptr,
                *sb_print = nullptr, *sb_exit = nullptr;
    QTableView* DBGrid1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* p1 = nullptr; // the condition panel
    QWidget* p2 = nullptr; // its shadow
    QLineEdit *l_id = nullptr, *l_code = nullptr, *l_name = nullptr, *t_id = nullptr;
    QComboBox* l_ck = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox *Com_gys = nullptr, *com_kh = nullptr, *Com_bm = nullptr;
    QWidget* Panel3 = nullptr; // the transfer panel
    QComboBox *t_in = nullptr, *t_out = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QToolButton *sb_ok = nullptr, *sb_cancel = nullptr;

    QString curkey;

public Q_SLOTS:
    void FormShow();
    void sb_queryClick();
    void sb_okClick();
    void sb_cancelClick();
    void sb_refreshClick();
    void sb_countClick();
    void sb_infoClick();
    void sb_printClick();
    void showHeaderInfo();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    stockroom::reports::HeaderControls controls() const;
    void setWidths();
    QString keyOf(int row) const;
    ui::ReportResult* reportResult_ = nullptr;
};
