// Window "库存报警": the stock alarm's list window.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace db {
class DataSet;
}

namespace stockroom {

// The stock alarm's list window "库存报警": a heading, the list and 关闭.
// (The front desk has a reminder window of the same name; this one lives in
// the back store's namespace.)
class Twarning_frm : public QDialog {
    Q_OBJECT
public:
    explicit Twarning_frm(QWidget* parent = nullptr);

    // Shows the rows of the data set under this heading (caption and label).
    void setList(db::DataSet* ds, const QString& heading);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTableView* DBGrid1 = nullptr;

public Q_SLOTS:
    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace stockroom
