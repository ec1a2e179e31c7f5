// Window "在途采购单浏览" / "预计到货采购单浏览": lists the open purchase orders, their lines, and
// starts the receipt of one.
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QTableView;
class QStandardItemModel;

// The open purchase orders: the main window loads the list into the data
// module's ztcg_ado and shows this window; a click on an order shows its
// lines; "  入库  " opens the purchase receipt (kind 13), which takes the
// current order's number from ztcg_ado while this window is shown.
class TFrmztcg : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmztcg(TDataFrm& data, QWidget* parent = nullptr);
    // Set while the window is shown.
    bool shownFlag() const { return shown_; }

public Q_SLOTS:
    void DBGrid1CellClick();
    void B_inClick();
    void B_closeClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool shown_ = false;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
