// Window "纤体顾客登记表": registers a slimming record (course, basic information and body sizes).
#pragma once
#include <QHash>

#include "frontdesk/records/record_registration_ui.h"

// 纤体顾客登记表: registers slimming records; the 29 measurement inputs go
// into the record file by the slimming slot map.
class Tfrm_reduceweight : public records::RecordRegistration {
    Q_OBJECT
public:
    explicit Tfrm_reduceweight(frontdesk::Session& session, QWidget* parent = nullptr);

    QWidget* p_measure = nullptr;
    QHash<QString, QWidget*> inputs; // by input name (jkzk, ..., reason)

public Q_SLOTS:
    void bt_newClick();   // 新 增
    void bt_clearClick(); // 清 空

protected:
    void showEvent(QShowEvent* e) override;
};

namespace records {
// The measurement panel of the slimming windows: "基本信息:" and "身体尺寸:"
// with the 29 inputs (是否使用其他方法 a choice), chained by Enter in slot
// order; returns the inputs by name.
QHash<QString, QWidget*> buildMeasurePanel(QWidget* panel, frontdesk::EnterChain* enter);
// An input's text (a choice's current text).
QString inputText(QWidget* w);
void setInputText(QWidget* w, const QString& text);
} // namespace records
