// Window "减肥后身体相关部位变化": keeps the after-slimming values of a slimming record.
#pragma once
#include <QDialog>
#include <QHash>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// 减肥后身体相关部位变化: the eight after-slimming values of one record, in a
// row of their own (tbl_jfhq) apart from the record's basic information. It
// opens showing the stored values; "新 增" replaces them.
class Tfrm_jfhq : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    Tfrm_jfhq(frontdesk::Session& session, const QString& cardid, QWidget* parent = nullptr);

    QHash<QString, QLineEdit*> values; // by tbl_jfhq column
    QPushButton *bt_new = nullptr, *bt_clear = nullptr, *bt_close = nullptr;

public Q_SLOTS:
    void bt_newClick();   // 新 增
    void bt_clearClick(); // 清 空

private:
    QString cardid_;
};
