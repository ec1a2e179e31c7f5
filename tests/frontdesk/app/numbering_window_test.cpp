// The main window's number taking: a reserved number into the target field,
// or the box of a missing or doubled prefix with the field left as it was.
#include <QLineEdit>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kNumberingInfoTitle = QStringLiteral("Velatra美容院信息综合管理系统");

struct RefusedCase {
    const char* name;
    const char* setup; // SQL run first
    const char* prefix;
    const char* message;
};

class RefusedNumber : public FrontdeskTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNumber, ReportsAndLeavesTheTarget) {
    db().exec(QString::fromUtf8(GetParam().setup));
    QLineEdit target;
    target.setText("old");
    EXPECT_FALSE(frm_main->newserialno(QString::fromUtf8(GetParam().prefix), &target));
    EXPECT_EQ(target.text(), "old");
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(messages_.shown[0].title, kNumberingInfoTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNumber,
    ::testing::Values(RefusedCase{"missing", "DELETE FROM tbl_frontid WHERE flag = 'tc'", "tc",
                                  "此编号不存在,请立即维护!"},
                      RefusedCase{"doubled",
                                  "INSERT INTO tbl_frontid (flag, hdate, basenum) VALUES ('tc', "
                                  "'2026-06-15 09:00:00', 4)",
                                  "tc", "此编号重复,请核对!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontdeskTest, EveryTakeIsANumberOfItsOwn) {
    // The same second twice: the counter alone keeps the two apart, and
    // nothing needs stepping afterwards.
    QLineEdit a, b;
    ASSERT_TRUE(frm_main->newserialno("ls", &a));
    ASSERT_TRUE(frm_main->newserialno("ls", &b));
    EXPECT_EQ(a.text(), "Bls202606151000001");
    EXPECT_EQ(b.text(), "Bls202606151000002");
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'ls'").toInt(), 3);
    EXPECT_TRUE(messages_.shown.isEmpty());
}

class ShopCodeX1 : public FrontdeskTest {
protected:
    QString iniExtra() const override { return QStringLiteral("COMID= X1 \r\n"); }
};

TEST_F(ShopCodeX1, ShopCodeStandsInFront) {
    EXPECT_EQ(frm_main->nextSerialNumber("fw"), "X1fw202606151000001");
}

} // namespace
