// Window of goods kinds, goods brands, the numbering of the document kinds and the operator's own password.
#pragma once
#include <QDialog>

#include "stockroom/documents/opening_guard.h"

class TDataFrm;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

// Goods kinds, goods brands, the numbering of the document kinds and the
// operator's own password: four pages on top of each other. The main window
// sets the property "page" ("kind", "brand", "voucher", "password") and
// shows the window modally.
class TFrmkindbrand : public QDialog {
    Q_OBJECT
    TDataFrm& data_; // the back store's data module: connection, operator, hand-over values
public:
    explicit TFrmkindbrand(TDataFrm& data, QWidget* parent = nullptr);

    QStackedWidget* pages = nullptr;
    QWidget* p_kind = nullptr;
    QWidget* p_brand = nullptr;
    QWidget* p_voucher = nullptr;
    QWidget* p_password = nullptr;

    // Kinds.
    QTableView* DBGrid1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // 添加
    QPushButton* SpeedButton2 = nullptr; // 删除
    QPushButton* SpeedButton3 = nullptr; // 退出
    // Brands.
    QTableView* DBGrid2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* SpeedButton6 = nullptr; // 添加
    QPushButton* SpeedButton5 = nullptr; // 删除
    QPushButton* SpeedButton4 = nullptr; // 退出
    // Numbering.
    QTableView* DBGrid3 = nullptr;
    QLabel* Label5 = nullptr;            // the counter's name
    QLineEdit* Edit3 = nullptr;          // prefix: letters and year
    QLineEdit* Edit4 = nullptr;          // serial
    QPushButton* SpeedButton9 = nullptr; // 保存
    QPushButton* SpeedButton7 = nullptr; // 退出
    // Own password.
    QLineEdit* Edit5 = nullptr;           // 旧 密 码
    QLineEdit* Edit6 = nullptr;           // 新 密 码
    QLineEdit* Edit7 = nullptr;           // 确认密码
    QPushButton* SpeedButton12 = nullptr; // 确定
    QPushButton* SpeedButton11 = nullptr; // 退出

    QString currentPage() const;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton5Click();
    void DBGrid3CellClick();
    void SpeedButton9Click();
    void SpeedButton12Click();
    void SpeedButton3Click();
    void FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* buildListPage(const char* pageName, const QString& title, QTableView*& grid,
                           QLineEdit*& entry, QPushButton*& add, QPushButton*& del,
                           QPushButton*& quit, const char* gridName, const char* entryName,
                           const char* addName, const char* delName, const char* quitName);
    QWidget* buildVoucherPage();
    QWidget* buildPasswordPage();
    QString loadedKind_;              // the counter whose number the fields hold
    stockroom::OpeningGuard opening_; // a restore after a minimise is no new opening
};
