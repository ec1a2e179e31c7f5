// Window of the trade partners: suppliers and customers (tbl_guest).
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"
#include <QList>

class TDataFrm;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}

// The trade partners: suppliers ("供应商基础信息", guestflag "1") or trade
// customers ("客户基础信息", guestflag "0"), as the main window has set the
// flag before showing the window.
class Tfrm_gys : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit Tfrm_gys(TDataFrm& data, QWidget* parent = nullptr);

    db::DataSet* adoq_gys = nullptr;
    QTableView* tbl_gys = nullptr;

    QToolButton* tb_add = nullptr;
    QToolButton* tb_modify = nullptr;
    QToolButton* tb_delete = nullptr;
    QToolButton* tb_query = nullptr;
    QToolButton* ToolButton1 = nullptr; // 刷新
    QToolButton* tb_print = nullptr;
    QToolButton* tb_end = nullptr;

    QWidget* panel_add = nullptr;
    QLineEdit *ledt_bh = nullptr, *ledt_mc = nullptr, *ledt_xz = nullptr, *ledt_xyd = nullptr,
              *ledt_lxr = nullptr, *ledt_lxdh = nullptr, *ledt_gsdh = nullptr, *ledt_gszy = nullptr,
              *ledt_khyh = nullptr, *ledt_ygzh = nullptr, *ledt_fr = nullptr, *ledt_dz = nullptr;
    QPushButton* btn_ok = nullptr;
    QPushButton* btn_cancel = nullptr;

    QWidget* panel_query = nullptr;
    QLineEdit* ledt_querybh = nullptr;
    QLineEdit* ledt_querymc = nullptr;
    QPushButton* btn_query = nullptr;

    bool modifying() const { return modify_; }

public Q_SLOTS:
    void FormShow();
    void tb_addClick();
    void tb_modifyClick();
    void tb_deleteClick();
    void tb_queryClick();
    void ToolButton1Click();
    void tb_printClick();
    void tb_endClick();
    void btn_okClick();
    void btn_cancelClick();
    void btn_queryClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString flag() const;
    void listAll();
    void clearFields();
    QList<QLineEdit*> chain_; // the entry fields in Enter order
    bool modify_ = false;
    QString originalId_;              // the number the panel was filled from (modify)
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
