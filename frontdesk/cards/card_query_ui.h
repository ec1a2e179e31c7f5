// The layout both card list query dialogs share: member, card kind, date range, member code, card
// number.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/cards/card_queries.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace cards {

// A card list query dialog: "会员编号：", "会员姓名：", "卡 名 称：" (every
// kind of tbl_card), the date range from 2006-01-01 to 2008-01-01, "会员代号："
// and "卡 编 号："; 确定 runs run() on the filters and closes, 关闭 closes.
class CardQueryDialog : public QDialog {
    Q_OBJECT
public:
    CardQueryDialog(frontdesk::Session& session, const QString& caption, const QString& dateLabel,
                    QWidget* parent);

    QLineEdit *memno, *memname, *memcode, *cardid;
    QComboBox* cardname;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *sb_qd, *sb_gb;

    CardListQuery filters() const;

public Q_SLOTS:
    void sb_qdClick(); // 确定
    void sb_gbClick(); // 关闭

protected:
    // Loads the calling window's shared list; throws db::DbError.
    virtual void run(const CardListQuery& q) = 0;
    frontdesk::Session& session_;
};

} // namespace cards
