// What the purchase return and the wholesale return windows share: the source, its lines, the
// return's lines and number.
#pragma once
#include <QDialog>
#include <QList>
#include <QVariantMap>

#include "stockroom/documents/copied_source.h"
#include "stockroom/documents/document_number_ui.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/document_window_ui.h"

class TDataFrm;
class QLabel;
class QLineEdit;
class QTableView;
class QVBoxLayout;

namespace stockroom {

// A return window: the user types the source's number and chooses it; the
// window shows the return's number then, the counter's, and takes it with the
// return's first line (DocumentNumber); a number taken is kept until that
// return is saved or given up (a given-up number leaves a gap), and a return
// left by a run of this workstation that ended opens again with its source
// at the window's next showing. Choosing
// another source deletes the lines picked for the previous one; any change of
// the number closes both grids. The kind's window fills the areas and saves.
class ReturnWindow : public QDialog {
    Q_OBJECT
public:
    ReturnWindow(TDataFrm& data, int kind, QWidget* parent);
    const QList<QVariantMap>& sourceLines() const { return source_; }
    const QList<QVariantMap>& returnLines() const { return lines_; }

public Q_SLOTS:
    void B_chooseClick(); // 选择采购单 / 选择批发单, Enter in t_id
    void B_returnClick(); // 退货
    void B_allClick();    // 整单全退
    void N_delClick();
    void N_clearClick();
    void N_refClick();
    void B_saveClick();
    void B_closeClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // What the kind's window gives.
    virtual ReturnSource lookup(db::Db& db, const QString& number) = 0;
    virtual void showSource(const QVariantMap& header) = 0;
    // Writes the return line under `number` (taken once the line passed its checks).
    virtual LineOutcome addLine(db::Db& db, const LineNumber& number,
                                const QVariantMap& sourceLine) = 0;
    virtual void showTotals(const ReturnTotals& t) = 0;
    virtual void clearTotals() = 0;
    virtual DocumentSave save(db::Db& db) = 0;
    virtual void opened() {} // after clearform at every show

    // Builds the common controls.
    void build(const QList<GridColumn>& sourceColumns, const QList<GridColumn>& returnColumns);
    struct Labeled {
        QString caption;
        QWidget* widget;
    };
    // Lays the window out: the source's number with its choose button and
    // its fields, the source grid, the inputs with 退货 and 整单全退, the
    // return's fields, the return grid, 保存 / 打印 / 退出 and the place of
    // the progress bar.
    void layOut(const QString& idCaption, const QString& chooseCaption,
                const QList<Labeled>& sourceFields, const QList<Labeled>& inputs,
                const QList<Labeled>& returnFields);
    void returnRef(); // reloads the return's lines and shows the totals
    // The return's own header fields, kept with its number (DocumentNumber).
    void setHeaderFields(const QList<QWidget*>& fields) { number_.setHeaderFields(fields); }
    QString held() const { return number_.number(); }

    TDataFrm& data_;
    const int kind_;
    QLineEdit* t_id = nullptr;
    QLineEdit* ttt = nullptr;
    QLabel* L_number = nullptr;
    QTableView* grid_source = nullptr;
    QTableView* grid_return = nullptr;
    QLineEdit* returnDate = nullptr; // t_re_date / t_pre_date
    QVBoxLayout* bottom = nullptr;   // where a progress bar goes
    int progressMax = 0;             // 0: no progress bar

private:
    void closeGrids();
    bool dropUnsaved();
    // True when lines of the source chosen stand under the return's number.
    bool holdsLines();

    QList<GridColumn> sourceColumns_, returnColumns_;
    DocumentNumber number_;   // the return's, shown once a source was chosen
    QString chosen_;          // the source whose lines the return holds
    CopiedSourceNames names_; // how the window names the return and its source
    bool open_ = false;
    QList<QVariantMap> source_, lines_;
};

} // namespace stockroom
