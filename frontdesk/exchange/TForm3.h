// Window "Form3": the card exchange's export and import times of day.
#pragma once
#include <QDialog>

class QPushButton;
class QTimeEdit;
namespace db {
class Db;
}

// Form3: 导出时间 and 导入时间, kept in tbl_shuju. It works on the file-transfer
// window's own connection, which that window hands over before showing it.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    void setDb(db::Db* db) { db_ = db; }

    QTimeEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *Button1, *Button2;

public Q_SLOTS:
    void FormShow();
    void Button1Click(); // 确    定

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::Db* db_ = nullptr;
};
