// The till's saves that the database refuses: said in Chinese, the field named as the window
// labels it, the bill left on the window to mend.
#include <QLineEdit>

#include "billing_window_fixture.h"
#include "frontdesk/billing/Tfrm_salevou.h"

using namespace billing_fixture;

namespace {

class BillingRefusals : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("370");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        messages_.clear();
    }
    Tfrm_salevou* w = nullptr;
};

// A walk-in's name wider than the bill's column (10 bytes, a Chinese character two): 开单打印
// names the field by its label, says how long it may be and how long it is, and writes nothing;
// the name shortened, the bill is saved.
TEST_F(BillingRefusals, AWalkInNameTooLongForTheBillNamesItsField) {
    billLine(w, "370", false);
    w->memcode->setText(QStringLiteral("欧阳娜娜娜娜"));
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(),
              (QStringList{QStringLiteral("您确实想打印此单据吗?"),
                           QStringLiteral("会员姓名最多 10 个字节（一个汉字算 2 个），"
                                          "“欧阳娜娜娜娜”有 12 个字节")}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_EQ(w->memcode->text(), QStringLiteral("欧阳娜娜娜娜"));
    w->memcode->setText(QStringLiteral("欧阳娜娜"));
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    w->SpeedButton7->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE memname = :m",
                    {{"m", QStringLiteral("欧阳娜娜")}}),
              1);
}

} // namespace
