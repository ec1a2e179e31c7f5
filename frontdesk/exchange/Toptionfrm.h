// Window "设置": the file transfer's client settings and download rules in 设置.ini.
#pragma once
#include <QDialog>

#include "frontdesk/exchange/transfer_settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// 设置: 连接端口, 连接地址 and 下载路径 (changed through 更改 only), and the
// three download rules. 确定 writes them; any other way out writes nothing.
class Toptionfrm : public QDialog {
    Q_OBJECT
public:
    explicit Toptionfrm(QWidget* parent = nullptr);
    // The shop whose 设置.ini this dialog edits (the program folder's at first).
    void setSettings(const frontdesk::exchange::TransferSettings& s) { settings_ = s; }
    // The folders 更改 refuses (the program folder's and the database's); the
    // program folder of the settings at first.
    void setProtectedFolders(const QStringList& folders) { protected_ = folders; }

    QTabWidget* PageControl1;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QPushButton *Button1, *Button2, *Button3;

public Q_SLOTS:
    void FormActivate();
    void Edit1Change();
    void Button3Click(); // 更改
    void Button1Click(); // 确定

protected:
    void showEvent(QShowEvent* e) override;

private:
    frontdesk::exchange::TransferSettings settings_;
    QStringList protected_;
};
