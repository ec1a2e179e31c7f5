#include <QLineEdit>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/numbering.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kInfoTitle = QStringLiteral("Velatra美容院信息综合管理系统");

struct Row {
    const char* flag;
    const char* hdate; // nullptr: NULL
    int basenum;
};

struct NumberCase {
    const char* name;
    QList<Row> rows;
    const char* prefix;
    QDateTime now;
    const char* number;  // expected number, "" when refused
    const char* message; // expected box, "" when none
    int counterAfter;    // the row's basenum afterwards (single row cases)
};

class Numbers : public FrontdeskTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(Numbers, TakeGivesNumberOrReports) {
    const NumberCase& c = GetParam();
    db().exec("DELETE FROM tbl_frontid WHERE flag IN ('kd', 'GZ', 'gz', 'zz')");
    for (const Row& r : c.rows)
        db().insert("tbl_frontid", {{"flag", r.flag},
                                    {"hdate", r.hdate ? QVariant(r.hdate) : QVariant()},
                                    {"basenum", r.basenum}});
    clock_.setNow(c.now);
    QLineEdit target;
    target.setText("old");
    const bool ok = frm_main->newserialno(QString::fromUtf8(c.prefix), &target);
    const QString want = QString::fromUtf8(c.number);
    if (want.isEmpty()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(target.text(), "old");
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages_.shown[0].title, kInfoTitle);
        return;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(target.text(), want);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    QList<QVariantMap> rows = db().select("SELECT hdate, basenum FROM tbl_frontid WHERE flag = :f",
                                          {{"f", QString::fromUtf8(c.prefix)}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("basenum").toInt(), c.counterAfter);
    EXPECT_EQ(rows[0].value("hdate").toString().left(10), c.now.date().toString("yyyy-MM-dd"));
}

const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0, 0));

INSTANTIATE_TEST_SUITE_P(
    Cases, Numbers,
    ::testing::Values(
        NumberCase{"first_of_day_restarts",
                   {{"kd", "2026-06-14 18:00:00", 7}},
                   "kd",
                   kNow,
                   "Bkd202606151000001",
                   "",
                   1},
        NumberCase{"same_day_keeps_counter",
                   {{"kd", "2026-06-15 08:00:00", 7}},
                   "kd",
                   kNow,
                   "Bkd202606151000007",
                   "",
                   7},
        NumberCase{"example_format",
                   {{"kd", "2006-10-05 08:00:00", 7}},
                   "kd",
                   QDateTime(QDate(2006, 10, 5), QTime(14, 30, 12)),
                   "Bkd200610051430127",
                   "",
                   7},
        NumberCase{
            "empty_date_restarts", {{"kd", nullptr, 5}}, "kd", kNow, "Bkd202606151000001", "", 1},
        NumberCase{"upper_case_row",
                   {{"GZ", "2026-06-15 09:00:00", 3}, {"gz", "2026-06-15 09:00:00", 9}},
                   "GZ",
                   kNow,
                   "BGZ202606151000003",
                   "",
                   3},
        NumberCase{"lower_case_row",
                   {{"GZ", "2026-06-15 09:00:00", 3}, {"gz", "2026-06-15 09:00:00", 9}},
                   "gz",
                   kNow,
                   "Bgz202606151000009",
                   "",
                   9},
        NumberCase{"missing_prefix", {}, "zz", kNow, "", "此编号不存在,请立即维护!", 0},
        NumberCase{"doubled_prefix",
                   {{"kd", "2026-06-15 09:00:00", 3}, {"kd", "2026-06-15 09:00:00", 4}},
                   "kd",
                   kNow,
                   "",
                   "此编号重复,请核对!",
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontdeskTest, TwoTakesWithoutStepDifferOnlyInTime) {
    QString a = frm_main->nextSerialNumber("ls");
    clock_.setNow(clock_.now().addSecs(5));
    QString b = frm_main->nextSerialNumber("ls");
    EXPECT_EQ(a, "Bls202606151000001");
    EXPECT_EQ(b, "Bls202606151000051");
}

TEST_F(FrontdeskTest, StepAdvancesByOneAtomicallyAndTheNextTakeShowsIt) {
    EXPECT_EQ(frm_main->nextSerialNumber("cz"), "Bcz202606151000001");
    // Two workstations step at once: both steps count.
    auto other = secondConnection();
    frontdesk::stepSerialNumber(*other, "cz");
    EXPECT_TRUE(frm_main->stepserialno("cz"));
    EXPECT_EQ(frm_main->nextSerialNumber("cz"), "Bcz202606151000003");
    // Stepping a prefix without a row changes nothing and says nothing.
    EXPECT_TRUE(frm_main->stepserialno("zz"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag = 'zz'").toInt(), 0);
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
