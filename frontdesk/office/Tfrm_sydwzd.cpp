// Window "使用单位设置": the shop's details and the start-up reminder thresholds.
#include "frontdesk/office/Tfrm_sydwzd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/office/office_widgets.h"
#include "frontdesk/office/shop_info.h"

namespace {
// Loads the shop's details into the fields on each showing and writes them back as one ShopForm.
// The way in is showEvent, FormShow and loadShop; the way out is shopRefusal, saveShop, a
// confirmation and the close. All values travel as text between fields and form, so judging the
// typed numbers is left to shopRefusal.
const QString kTitle = QStringLiteral("Velatra美容美发综合管理信息系统");
// Differs from kTitle only in word order, 信息管理 against 管理信息. Refusals use kTitle and the success
// message this one, so merging them would change a visible caption.
const QString kSavedTitle = QStringLiteral("Velatra美容美发综合信息管理系统");
} // namespace

Tfrm_sydwzd::Tfrm_sydwzd(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_sydwzd");
    setWindowTitle(QStringLiteral("使用单位设置"));
    auto* form = new QFormLayout;
    company = office_ui::row(form, this, "company", QStringLiteral("名称:"));
    telephone = office_ui::row(form, this, "telephone", QStringLiteral("电话:"));
    address = office_ui::row(form, this, "address", QStringLiteral("地址:"));
    auto* reminder = new QHBoxLayout;
    day_num1 = office_ui::edit(this, "day_num1");
    // Both thresholds share one form row and read as a sentence: months without a visit, then a
    // balance below so many 元.
    surmoney = office_ui::edit(this, "surmoney");
    reminder->addWidget(day_num1);
    reminder->addWidget(new QLabel(QStringLiteral("月且余额少于"), this));
    reminder->addWidget(surmoney);
    reminder->addWidget(new QLabel(QStringLiteral("元"), this));
    form->addRow(new QLabel(QStringLiteral("进店提醒:"), this), reminder);
    // 档案提醒 is kept through the window but not offered.
    day_num2 = office_ui::edit(this, "day_num2");
    // The hidden field still takes part: FormShow fills it and SpeedButton1Click hands its text
    // back. Without it a save would have no stored value to return for dayNum2.
    day_num2->hide();
    remark = office_ui::row(form, this, "remark", QStringLiteral("备注:"));

    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("保存"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    office_ui::fieldsAndButtons(this, form, {SpeedButton1, SpeedButton2});
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_sydwzd::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_sydwzd::SpeedButton2Click);
}

void Tfrm_sydwzd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrm_sydwzd::FormShow() {
    try {
        const auto shop = frontdesk::office::loadShop(session_.db());
        // With no stored row the fields keep what they hold, which is nothing in a new window, and
        // a first record can be typed.
        if (!shop)
            return;
        company->setText(shop->company);
        telephone->setText(shop->telephone);
        address->setText(shop->address);
        remark->setText(shop->remark);
        day_num1->setText(shop->dayNum1);
        day_num2->setText(shop->dayNum2);
        surmoney->setText(shop->surmoney);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_sydwzd::SpeedButton1Click() {
    // The values are matched to ShopForm's members by position. All seven are strings, so a
    // swapped pair would still compile and be saved in the wrong place; day_num2 comes before
    // surmoney here.
    const frontdesk::office::ShopForm f{company->text(), telephone->text(), address->text(),
                                        remark->text(),  day_num1->text(),  day_num2->text(),
                                        surmoney->text()};
    // A refusal stops before the database is touched and leaves the window open with its text.
    const QString refusal = frontdesk::office::shopRefusal(f);
    if (!refusal.isEmpty()) {
        ui::Messages::info(kTitle, refusal, this);
        return;
    }
    try {
        frontdesk::office::saveShop(session_.db(), f);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Only a completed save is confirmed and closes the window. After an error the window stays,
    // so nothing typed is lost.
    ui::Messages::info(kSavedTitle, QStringLiteral("保存成功"), this);
    close();
}

void Tfrm_sydwzd::SpeedButton2Click() {
    close();
}
