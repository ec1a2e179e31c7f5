// Window "代金卷消费": pays part of a bill with the client's cash vouchers; the bill's save draws
// them.
#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

#include "common/base/money.h"
#include "frontdesk/app/session.h"
#include "frontdesk/billing/vouchers.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// The voucher use, made at start. The billing window fills 顾客姓名 and
// 项目金额 (what the line still has to pay), the member number, the item
// name, the uses it has noted for the bill and the hook that notes a new use
// and says what the line then still has to pay, as the save will keep it.
// 使    用 writes nothing: it works out what the vouchers cover and hands the
// use to the hook; the bill's save draws the vouchers.
class Tdj_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tdj_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;                   // 顾客姓名, 项目金额
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr; // 类型, 金额, 总金额
    QDateEdit* DateTimePicker1 = nullptr;                           // 消费日期
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr;                   // 代号, 数量
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr;              // pick list, log
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    db::DataSet* vouchers() const { return vouchers_; }

    QString memno;                       // the bill's member (empty: by name)
    QString itemname;                    // the item of the line paid towards
    QString lsid;                        // the cash line the uses pay towards
    QList<billing::VoucherDraw> pending; // uses noted for the bill, not yet drawn
    std::function<Money(const billing::VoucherDraw&)> used;

public Q_SLOTS:
    void Edit6Change();
    void Edit7Change();
    void SpeedButton1Click(); // 使    用
    void SpeedButton3Click(); // 关    闭

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void takeVoucher();
    billing::VoucherHeld heldNow() const; // the picked row less the pending uses
    db::DataSet* vouchers_ = nullptr;
    db::DataSet* log_ = nullptr;
    QVariantMap picked_;
    bool filling_ = false;
};
