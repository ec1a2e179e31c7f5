// Window "定金" / "挂帐": takes a deposit or puts part of a bill on account, and prints its ticket.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "common/base/money.h"
#include "frontdesk/app/session.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/on_account_tickets.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry window of deposits and on-account items, made at start. Its
// opener sets the mode in the properties "flag" ("0" deposit, "1" on
// account) and "sx" ("定金" / "开单"), the caption and the fields; a billing
// opener also sets the amount limit and the hook that hears of each entry
// saved. The hooks last for one showing.
class TFrmgz : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFrmgz(frontdesk::Session& session, QWidget* parent = nullptr);

    QLabel* Label5 = nullptr;          // heading: "预交定金" / "挂    帐"
    QLabel* Label2 = nullptr;          // the amount's label: caption + "金额"
    QLineEdit* Edit1 = nullptr;        // 编    号
    QLineEdit* LabeledEdit5 = nullptr; // 顾客姓名
    QLineEdit* LabeledEdit3 = nullptr; // 项目名称
    QLineEdit* LabeledEdit2 = nullptr; // amount
    QLineEdit* LabeledEdit4 = nullptr; // 备    注
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // 项目分类
    QComboBox* ComboBox2 = nullptr; // 项目类别
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;

    // Set by a billing opener for one showing: the amount may not exceed
    // limit (limitMessage otherwise), and saved(amount) runs after each
    // entry's commit.
    std::optional<Money> limit;
    QString limitMessage;
    std::function<void(const Money&)> saved;
    // The bill line the showing's entries carry (empty: "GZ" numbers).
    QString lineNumber;
    // Set by the billing window (the bill and the card sale): the entry is
    // handed over, not written; the bill's save or the sale writes it in its
    // own unit.
    std::function<void(const billing::Entry&)> hold;
    // Set by a billing opener: an item raised from a bill is of the bill's
    // day, which the picker shows and does not let change; a deposit takes
    // the day picked.
    std::optional<QDate> billDay;

public Q_SLOTS:
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 打印
    void SpeedButton3Click(); // 关闭
    void amountChange();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frontdesk::EntryTicket ticketOfFields() const;
    bool gzNumber_ = false;                      // 编号 holds a "GZ" number of the counter
    std::optional<frontdesk::EntryTicket> last_; // the entry saved last
};
