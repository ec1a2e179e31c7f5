// Window "会员请假": records a fitness card's leave and moves the card's validity on by the leave
// days.
#pragma once
#include <QDialog>

#include <memory>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
struct MemberPart;
} // namespace club_ui

class Tfrm_hyqj : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_hyqj(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_hyqj() override;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // code, card, number, name
    club_ui::RowList* DBGrid1;                // fitness cards
    QDateEdit *qjsj, *DateTimePicker2;        // leave date, 原有效期至
    QLineEdit *Edit5, *Edit6, *Edit7, *Edit8; // 签字, 请假天数, 现有效期至, 备注
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 新 增, 关 闭, 请假查询
    club_ui::RowList* DBGrid2;                // leave rows

public Q_SLOTS:
    void FormShow();
    void Edit1Change();
    void Edit1KeyPress();
    void Edit2Change();
    void Edit2KeyPress();
    void Edit6KeyPress(); // Enter: 现有效期至
    void BitBtn1Click();

private:
    // Forgets the picked card: its holder fields and validity go blank.
    void dropPick();
    std::unique_ptr<club_ui::MemberPart> member_;
    QString picked_; // the card taken from the list

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
