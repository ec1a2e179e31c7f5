// Window "美发顾客登记档案表": registers a hair-care record (course and hair findings).
#pragma once
#include <QHash>
#include <QList>

#include "frontdesk/records/record_registration_ui.h"

class QButtonGroup;
class QCheckBox;

// 美发顾客登记档案表: registers hair-care records, several in one opening;
// the findings are exclusive choices, the hair conditions check boxes.
class Tmfdan : public records::RecordRegistration {
    Q_OBJECT
public:
    explicit Tmfdan(frontdesk::Session& session, QWidget* parent = nullptr);

    QWidget* p_findings = nullptr;
    QHash<QString, QButtonGroup*> choices; // by column
    QList<QCheckBox*> conditions;          // 头发状况, in caption order
    QLineEdit* usestep = nullptr;          // 建议使用发精

    // The stored text of a column's chosen choice.
    QString chosen(const QString& column) const;

public Q_SLOTS:
    void bt_newClick();   // 新 增
    void bt_clearClick(); // 清 空
};
