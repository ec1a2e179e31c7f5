// Window "用户操作": the card data exchange between shops through workbooks.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
namespace exchange_ui {
class RowsModel;
}

// 用户操作: export the issued cards, import shop A's and shop B's workbooks
// into this desk's staging tables, analyse the balances, and refill the
// issued cards from the merged copy.
class TForm4 : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TForm4(frontdesk::Session& session, QWidget* parent = nullptr);

    QTableView *DBGrid1, *DBGrid2;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    QProgressBar* ProgressBar1;

public Q_SLOTS:
    void FormShow();
    void Button1Click(); // 导出数据
    void Button2Click(); // A数据导入
    void Button3Click(); // B数据导入
    void Button4Click(); // 分析数据
    void Button5Click(); // 更新数据库

protected:
    void showEvent(QShowEvent* e) override;

private:
    void importInto(int stage);
    exchange_ui::RowsModel *cards_, *result_;
};
