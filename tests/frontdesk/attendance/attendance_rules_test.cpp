// Tests of the attendance rules: classifiers, parameters, swipe and leave, manual, plan, reports,
// supplement.
#include <QPdfWriter>

#include "common/print/recording_device.h"
#include "common/security/password.h"
#include "frontdesk/attendance/kq_classify.h"
#include "frontdesk/attendance/kq_params.h"
#include "frontdesk/attendance/kq_records.h"
#include "frontdesk/attendance/kq_reports.h"
#include "frontdesk/attendance/shift_plan.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::attendance;

namespace {

// Text that does not fit HH:mm:ss gives an invalid QTime without any error, so the literals in
// this file need two digits in each part.
QTime t(const char* s) {
    return QTime::fromString(QString::fromLatin1(s), QStringLiteral("HH:mm:ss"));
}

// ---- the swipe's classification

struct SwipeCase {
    const char* name;
    bool in;
    const char* shiftTime; // start or end
    const char* now;
    // The tolerance is in minutes and qq in hours. With qq 2 a clock-in 119 minutes late is still
    // 迟到, and one 120 minutes late is 旷工. A qq of 0 switches the absence off: six hours late stays
    // 迟到360分钟.
    int tolerance, qq;
    const char* jg;
    // Filled for 迟到 and 早退 only; on time and 旷工 leave it empty.
    const char* bz;
};

// Needs no database: the classifiers take the times and limits as plain arguments.
class SwipeClassify : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeClassify, Case) {
    const SwipeCase& c = GetParam();
    const SwipeVerdict v = c.in ? classifySwipeIn(t(c.shiftTime), t(c.now), c.tolerance, c.qq)
                                : classifySwipeOut(t(c.shiftTime), t(c.now), c.tolerance, c.qq);
    EXPECT_EQ(v.jg, QString::fromUtf8(c.jg));
    EXPECT_EQ(v.bz, QString::fromUtf8(c.bz));
}

// The tolerance decides whether someone is late but is not taken off the result: at 09:09:59 the
// clock-in is on time, at 09:10:00 it is 10 minutes late, counted from 09:00. Seconds are dropped,
// so 09:15:59 gives 15. Leaving mirrors this: 17:51 is on time against 18:00, 17:50 is 10 minutes
// early. With a tolerance of 90, 10:29 is 89 minutes past the start and still on time.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeClassify,
    ::testing::Values(
        SwipeCase{"in_before_start", true, "09:00:00", "08:10:00", 0, 0, "正点上班", ""},
        SwipeCase{"in_inside_tolerance", true, "09:00:00", "09:09:59", 10, 2, "正点上班", ""},
        SwipeCase{"in_at_tolerance", true, "09:00:00", "09:10:00", 10, 2, "迟到", "迟到10分钟"},
        SwipeCase{"in_seconds_dropped", true, "09:00:00", "09:15:59", 10, 2, "迟到", "迟到15分钟"},
        SwipeCase{"in_just_below_qq", true, "09:00:00", "10:59:59", 10, 2, "迟到", "迟到119分钟"},
        SwipeCase{"in_at_qq", true, "09:00:00", "11:00:00", 10, 2, "旷工", ""},
        SwipeCase{"in_past_qq", true, "09:00:00", "15:00:00", 10, 2, "旷工", ""},
        SwipeCase{"in_tolerance_over_an_hour", true, "09:00:00", "10:29:00", 90, 3, "正点上班", ""},
        SwipeCase{"out_after_end", false, "18:00:00", "18:00:01", 10, 2, "正点下班", ""},
        SwipeCase{"out_inside_tolerance", false, "18:00:00", "17:51:00", 10, 2, "正点下班", ""},
        SwipeCase{"out_at_tolerance", false, "18:00:00", "17:50:00", 10, 2, "早退", "早退10分钟"},
        SwipeCase{"out_early", false, "18:00:00", "17:35:00", 10, 2, "早退", "早退25分钟"},
        SwipeCase{"out_at_qq", false, "18:00:00", "16:00:00", 10, 2, "旷工", ""},
        SwipeCase{"out_tolerance_over_an_hour", false, "18:00:00", "16:45:00", 90, 3, "正点下班",
                  ""},
        SwipeCase{"in_no_threshold_at_start", true, "09:00:00", "09:00:00", 10, 0, "正点上班", ""},
        SwipeCase{"in_no_threshold_late", true, "09:00:00", "15:00:00", 10, 0, "迟到",
                  "迟到360分钟"},
        SwipeCase{"out_no_threshold_early", false, "18:00:00", "12:00:00", 10, 0, "早退",
                  "早退360分钟"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the manual window's classification

struct ManualCase {
    const char* name;
    bool in;
    const char* shiftTime;
    const char* at;
    int tolerance, qq;
    const char* text;
    // The unit follows the verdict: minutes for 迟到 and 早退, hours for 缺勤, written with one decimal
    // in both; on time is 0.0.
    const char* amount;
};

class ManualClassify : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ManualClassify, Case) {
    const ManualCase& c = GetParam();
    const ManualVerdict v = c.in ? classifyManualIn(t(c.shiftTime), t(c.at), c.tolerance, c.qq)
                                 : classifyManualOut(t(c.shiftTime), t(c.at), c.tolerance, c.qq);
    EXPECT_EQ(v.text, QString::fromUtf8(c.text));
    EXPECT_EQ(v.amountText(), QString::fromUtf8(c.amount));
}

// Here the tolerance is taken off, unlike in the swipe. Start 09:00 plus 15 gives a deadline of
// 09:15, so 09:40 is 25 minutes late, and 09:15:40 is on time because seconds do not count. With
// qq 1, 75 minutes past the deadline is still 迟到, while 144 minutes is 缺勤2.4小时. Leaving is
// stricter: end 18:00 less 10 gives 17:50, and 16:20, 90 minutes before it, is already 缺勤1.5小时.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualClassify,
    ::testing::Values(
        ManualCase{"in_at_deadline", true, "09:00:00", "09:15:40", 15, 1, "正点上班", "0.0"},
        ManualCase{"in_late", true, "09:00:00", "09:40:00", 15, 1, "迟到25分钟", "25.0"},
        ManualCase{"in_late_carry", true, "09:50:00", "10:06:00", 15, 1, "迟到1分钟", "1.0"},
        ManualCase{"in_one_hour_past", true, "09:00:00", "10:30:00", 15, 1, "迟到75分钟", "75.0"},
        ManualCase{"in_absent", true, "09:00:00", "11:39:00", 15, 1, "缺勤2.4小时", "2.4"},
        ManualCase{"in_tolerance_over_an_hour", true, "09:00:00", "10:29:00", 90, 1, "正点上班",
                   "0.0"},
        ManualCase{"in_tolerance_over_an_hour_late", true, "09:00:00", "10:40:00", 90, 1,
                   "迟到10分钟", "10.0"},
        ManualCase{"out_on_time", false, "18:00:00", "17:55:00", 10, 1, "正点下班", "0.0"},
        ManualCase{"out_early", false, "18:00:00", "17:30:00", 10, 1, "早退20分钟", "20.0"},
        ManualCase{"out_borrow", false, "18:05:00", "17:50:00", 10, 1, "早退5分钟", "5.0"},
        ManualCase{"out_absent", false, "18:00:00", "16:20:00", 10, 1, "缺勤1.5小时", "1.5"},
        ManualCase{"out_tolerance_over_an_hour", false, "18:00:00", "16:40:00", 90, 1, "正点下班",
                   "0.0"},
        // 18:10 against 17:50: no whole hour of gap, but one hour apart on the clock.
        ManualCase{"out_hours_apart_not_gap", false, "18:20:00", "17:50:00", 10, 1, "缺勤0.3小时",
                   "0.3"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- database cases

class Attendance : public DbTest {
protected:
    // Sets the first two shifts and leaves the third and fourth without times, which the test of
    // shifts without times relies on. Tests that need an unset system delete this saved row
    // themselves.
    void SetUp() override {
        DbTest::SetUp();
        KqParams p;
        p.shifts[0] = {t("09:00:00"), t("18:00:00")};
        p.shifts[1] = {t("13:00:00"), t("22:00:00")};
        p.cd = 10;
        p.zt = 10;
        p.qq = 2;
        saveParams(db(), p);
    }
    // Puts every time on the same day, so two clock-ins made with it for one employee meet the
    // once-a-day rule.
    QDateTime at(const char* time) const { return QDateTime(QDate(2026, 6, 15), t(time)); }
    // The condition is pasted into the SQL as it stands; without one the whole table is counted.
    int rows(const QString& where = QStringLiteral("1 = 1")) {
        return db().scalar("SELECT COUNT(*) FROM tbl_ygkq WHERE " + where).toInt();
    }
};

TEST_F(Attendance, ParamsFirstSaveThenSecondKeepOneRowAndReadBackAsTimes) {
    // Removes the row saved by SetUp, so that the first save below has to create one and the
    // second has to change it.
    db().exec("DELETE FROM tbl_kqcssz");
    EXPECT_FALSE(loadParams(db()).has_value());
    std::array<Shift, 4> shifts;
    shifts[2] = {t("07:30:15"), t("16:45:00")};
    // The numbers go by position: the second becomes zt and the seventh qj. Spaces around a number
    // are accepted, so " 6 " reads back as 6.
    auto p = parseNumbers({"5", " 6 ", "2", "10", "20", "50", "30"}, shifts);
    ASSERT_TRUE(p);
    saveParams(db(), *p);
    p->cd = 7;
    saveParams(db(), *p);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_kqcssz").toInt(), 1);
    const KqParams back = *loadParams(db());
    EXPECT_EQ(back.cd, 7);
    EXPECT_EQ(back.zt, 6);
    EXPECT_EQ(back.qj, 30);
    EXPECT_EQ(back.shifts[2].start, t("07:30:15"));
    // ssbsj holds the start of the third shift, index 2, as text with its seconds.
    EXPECT_EQ(db().scalar("SELECT ssbsj FROM tbl_kqcssz").toString(), QStringLiteral("07:30:15"));
}

// A fraction, an empty field or a negative number refuses the whole set, wherever it stands in the
// list; the cases put a bad value first, second and sixth. Zero is valid in every place.
TEST_F(Attendance, ParamsRefuseANonWholeNumber) {
    EXPECT_FALSE(parseNumbers({"5", "5.5", "2", "1", "1", "1", "1"}, {}).has_value());
    EXPECT_FALSE(parseNumbers({"5", "", "2", "1", "1", "1", "1"}, {}).has_value());
    EXPECT_FALSE(parseNumbers({"5", "5", "2", "1", "1", "-1", "1"}, {}).has_value());
    EXPECT_FALSE(parseNumbers({"-5", "5", "2", "1", "1", "1", "1"}, {}).has_value());
    EXPECT_TRUE(parseNumbers({"0", "0", "0", "0", "0", "0", "0"}, {}).has_value());
}

// The number typed with spaces finds the employee, and the row carries the stored number without
// them. 09:15:30 against 09:00 is 15 minutes with the seconds dropped, past the tolerance of 10,
// so the result is 迟到; the stamp itself keeps the seconds.
TEST_F(Attendance, SwipeWritesTheStoredNumberAndAFullStamp) {
    addEmployee("E01", "张三", "x");
    KqRow row;
    ASSERT_EQ(swipe(db(), " E01 ", true, 0, at("09:15:30"), &row), Outcome::Recorded);
    const auto r = db().select("SELECT * FROM tbl_ygkq").value(0);
    EXPECT_EQ(r["empid"].toString(), "E01");
    EXPECT_EQ(r["empname"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(r["bc"].toString(), QStringLiteral("一班"));
    EXPECT_EQ(r["rq"].toString(), "2026-06-15");
    EXPECT_EQ(r["thetime"].toString(), "2026-06-15 09:15:30");
    EXPECT_EQ(r["jg"].toString(), QStringLiteral("迟到"));
    EXPECT_EQ(r["bz"].toString(), QStringLiteral("迟到15分钟"));
}

// Once a day holds for each direction and not for each shift: after a clock-in on 一班 one on 二班 is
// a duplicate, but a clock-out on 二班 goes through. Numbers are matched by case, so e01 is unknown
// beside E01.
TEST_F(Attendance, SwipeRefusesUnknownNumberAndSecondClockInOnAnotherShift) {
    addEmployee("E01", "张三", "x");
    EXPECT_EQ(swipe(db(), "E99", true, 0, at("09:00:00")), Outcome::UnknownNumber);
    EXPECT_EQ(swipe(db(), "e01", true, 0, at("09:00:00")), Outcome::UnknownNumber);
    EXPECT_EQ(swipe(db(), "E01", true, 0, at("09:00:00")), Outcome::Recorded);
    EXPECT_EQ(swipe(db(), "E01", true, 1, at("13:00:00")), Outcome::Duplicate);
    EXPECT_EQ(swipe(db(), "E01", false, 1, at("22:00:00")), Outcome::Recorded);
    EXPECT_EQ(swipe(db(), "E01", false, 0, at("22:01:00")), Outcome::Duplicate);
    EXPECT_EQ(rows(), 2);
}

TEST_F(Attendance, TheIndexHoldsOnceADayWhenTheCheckIsPassed) {
    addEmployee("E01", "张三", "x");
    ASSERT_EQ(swipe(db(), "E01", true, 0, at("09:00:00")), Outcome::Recorded);
    // Differs from the swiped row in its stamp, one minute later, so the refusal cannot come from
    // two equal times. It is inserted directly, past the check that swipe makes.
    KqRow again{"E01", "张三", "一班", "2026-06-15", "2026-06-15 09:01:00", "上班", "", "迟到"};
    try {
        db().insert("tbl_ygkq", again.values());
        // Without this line an insert that succeeds would let the test pass.
        FAIL() << "the index let a second clock-in through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Duplicate);
    }
}

// Leave has no once-a-day rule, so two on one day make two rows, but the employee must still
// exist. The reason is trimmed before it is stored, which is why the query for 病假 finds the row
// entered as " 病假 ".
TEST_F(Attendance, LeaveSeveralTimesADayButNotForAnUnknownNumber) {
    addEmployee("E01", "张三", "x");
    EXPECT_EQ(recordLeave(db(), "E01", 0, " 病假 ", at("09:00:00")), Outcome::Recorded);
    EXPECT_EQ(recordLeave(db(), "E01", 0, "", at("10:00:00")), Outcome::Recorded);
    EXPECT_EQ(recordLeave(db(), "X", 0, "", at("10:00:00")), Outcome::UnknownNumber);
    EXPECT_EQ(rows("zt = '请假' AND empid = 'E01'"), 2);
    EXPECT_EQ(db().scalar("SELECT thetime FROM tbl_ygkq WHERE bz = '病假'").toString(),
              "2026-06-15 09:00:00");
}

// A database failure reaches the caller as an exception and not as an Outcome, and the empty table
// shows that nothing of the failed commit stays behind.
TEST_F(Attendance, AFailedInsertThrowsAndWritesNothing) {
    addEmployee("E01", "张三", "x");
    db().failCommits(1);
    EXPECT_THROW(swipe(db(), "E01", true, 0, at("09:00:00")), db::DbError);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Attendance, TwoWorkstationsClockingOneEmployeeInLeaveOneRow) {
    addEmployee("E01", "张三", "x");
    // Atomic because the two workers count at the same time.
    std::atomic<int> recorded{0}, duplicate{0};
    // Each worker must use the connection c it is given. The one that loses the race has to come
    // back with Duplicate; an exception from it would appear in errors and fail the test.
    const auto errors = testing_support::runOnConnections(2, programDir(), [&](db::Db& c, int) {
        const Outcome o = swipe(c, "E01", true, 0, at("09:00:00"));
        (o == Outcome::Recorded ? recorded : duplicate)++;
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(recorded.load(), 1);
    EXPECT_EQ(duplicate.load(), 1);
    EXPECT_EQ(rows(), 1);
}

// Both employees have the same name and different plans, so a lookup by name could pick the wrong
// shift. E02 is on 晚班, start 13:00 plus 10 minutes of tolerance, so 13:40 is 30 minutes late. A
// manual row keeps the amount, 30.0, in jg and the words in bz, whereas a swipe puts the word in
// jg.
TEST_F(Attendance, ManualReadsThePlanByNumber) {
    addEmployee("E01", "同名", "x");
    addEmployee("E02", "同名", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E01', '同名', '早班'), "
              "('E02', '同名', '晚班')");
    KqRow row;
    ASSERT_EQ(recordManual(db(), "E02", ManualKind::In, QDate(2026, 6, 15), t("13:40:00"), &row),
              Outcome::Recorded);
    EXPECT_EQ(row.empid, "E02");
    EXPECT_EQ(row.bc, QStringLiteral("晚班"));
    EXPECT_EQ(row.bz, QStringLiteral("迟到30分钟"));
    EXPECT_EQ(row.jg, "30.0");
    EXPECT_EQ(row.thetime, "2026-06-15 13:40:00");
    EXPECT_EQ(recordManual(db(), "E02", ManualKind::In, QDate(2026, 6, 15), t("13:50:00")),
              Outcome::Duplicate);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::In, QDate(2026, 6, 15), t("08:50:00")),
              Outcome::Recorded);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::Leave, QDate(2026, 6, 15), t("08:50:00")),
              Outcome::Recorded);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::Leave, QDate(2026, 6, 15), t("08:51:00")),
              Outcome::Recorded);
}

// 刷卡考勤 and 考勤补填 classify by the shift picked in the window, planned
// or not; only 手工考勤, which has no shift to pick, follows the plan (早班
// the times of 一班, 晚班 those of 二班). Each shift starts at another time,
// so a clock-in at 13:20 reads differently under each.
TEST_F(Attendance, SwipeAndSupplementTakeThePickedShiftTheManualWindowThePlan) {
    KqParams p = *loadParams(db());
    // With these two the shifts start at 09:00, 13:00, 14:00 and 12:00. A clock-in at 13:20 is
    // then 260 minutes late (旷工 with qq 2), 20 minutes late, early enough, or 80 minutes late.
    p.shifts[2] = {t("14:00:00"), t("22:00:00")};
    p.shifts[3] = {t("12:00:00"), t("21:00:00")};
    saveParams(db(), p);
    addEmployee("E01", "早者", "x");
    addEmployee("E02", "晚者", "x");
    addEmployee("E03", "无班", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E01', '早者', '早班'), "
              "('E02', '晚者', '晚班')");
    struct Case {
        const char* empid;
        int picked;
        const char* jg; // swipe and supplement, by the picked shift
        const char* bz;
        const char* manual; // 手工考勤's result text, empty when it refuses (no plan)
    };
    // The manual column does not change with the picked shift. For E01 on 早班 the deadline is
    // 09:10, and 13:20 lies 250 minutes past it, about 4.2 hours. For E02 on 晚班 it is 13:10, which
    // gives 10 minutes. E03 has no plan row.
    const Case cases[] = {
        {"E01", 0, "旷工", "", "缺勤4.2小时"},
        {"E01", 1, "迟到", "迟到20分钟", "缺勤4.2小时"},
        {"E01", 2, "正点上班", "", "缺勤4.2小时"},
        {"E01", 3, "迟到", "迟到80分钟", "缺勤4.2小时"},
        {"E02", 0, "旷工", "", "迟到10分钟"},
        {"E02", 1, "迟到", "迟到20分钟", "迟到10分钟"},
        {"E02", 2, "正点上班", "", "迟到10分钟"},
        {"E02", 3, "迟到", "迟到80分钟", "迟到10分钟"},
        {"E03", 0, "旷工", "", ""},
        {"E03", 1, "迟到", "迟到20分钟", ""},
        {"E03", 2, "正点上班", "", ""},
        {"E03", 3, "迟到", "迟到80分钟", ""},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.empid) + " picks " + shiftName(c.picked).toStdString());
        // A day of its own for each case: every writer clocks in once a day.
        const QDate d = QDate(2026, 6, 1).addDays(day++);
        const QTime at1320 = t("13:20:00");
        KqRow row;
        ASSERT_EQ(swipe(db(), c.empid, true, c.picked, QDateTime(d, at1320), &row),
                  Outcome::Recorded);
        EXPECT_EQ(row.bc, shiftName(c.picked));
        EXPECT_EQ(row.jg, QString::fromUtf8(c.jg));
        EXPECT_EQ(row.bz, QString::fromUtf8(c.bz));
        KqRow leave;
        // Leave is recorded on the day of the swipe and takes the picked shift too, though nothing
        // is classified for it.
        ASSERT_EQ(recordLeave(db(), c.empid, c.picked, "", QDateTime(d, at1320), &leave),
                  Outcome::Recorded);
        EXPECT_EQ(leave.bc, shiftName(c.picked));
        // The supplement of the same event agrees with the swipe.
        const SupplementForm f{
            c.empid, "x", shiftName(c.picked), QStringLiteral("上班"), "", d.addDays(100), at1320};
        KqRow supplement;
        // The form's date lies 100 days after d, so its clock-in meets no swipe: the twelve cases
        // use up only twelve days in a row. The name "x" is not the employee's, and the result
        // does not depend on it.
        ASSERT_EQ(
            saveSupplement(db(), f, QStringLiteral("管者"), QDateTime(d, at1320), &supplement),
            Outcome::Recorded);
        EXPECT_EQ(supplement.bc, shiftName(c.picked));
        EXPECT_EQ(supplement.jg, QString::fromUtf8(c.jg));
        KqRow manual;
        // On the same day as the swipe and still recorded, so a swiped clock-in does not use up
        // the manual one.
        const Outcome o = recordManual(db(), c.empid, ManualKind::In, d, at1320, &manual);
        // An empty expected text marks a refusal, which is NoPlan for E03; there is then no row to
        // compare.
        if (*c.manual == 0) {
            EXPECT_EQ(o, Outcome::NoPlan);
            continue;
        }
        ASSERT_EQ(o, Outcome::Recorded);
        // The manual row carries the plan's own word, 早班 or 晚班, and not the name of the numbered
        // shift whose times it used.
        EXPECT_EQ(manual.bc, plannedShift(db(), c.empid));
        EXPECT_EQ(manual.bz, QString::fromUtf8(c.manual));
    }
}

// Before the parameters are saved no clock event is classified; leave is
// still recorded.
TEST_F(Attendance, WithoutParametersOnlyLeaveIsRecorded) {
    db().exec("DELETE FROM tbl_kqcssz");
    addEmployee("E01", "张三", "x");
    // The employee has a plan, so the manual window's refusal below is due to the parameters and
    // not to a missing plan.
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E01', '张三', '早班')");
    const QDate d(2026, 6, 15);
    EXPECT_EQ(swipe(db(), "E01", true, 0, at("09:00:00")), Outcome::NoParams);
    EXPECT_EQ(swipe(db(), "E01", false, 0, at("18:00:00")), Outcome::NoParams);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::In, d, t("09:00:00")), Outcome::NoParams);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::Out, d, t("18:00:00")), Outcome::NoParams);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(recordLeave(db(), "E01", 0, "", at("10:00:00")), Outcome::Recorded);
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::Leave, d, t("10:00:00")), Outcome::Recorded);
    EXPECT_EQ(rows(), 2);
}

// A shift whose times were never set reads 00:00 to 00:00: a clock event
// under it is refused in every window and writes nothing (a 晚班 clock-in at
// 15:57 would otherwise read "缺勤15.9小时"); leave needs no times.
TEST_F(Attendance, AShiftWithoutTimesClassifiesNoClockEvent) {
    KqParams p = *loadParams(db());
    // The tolerances and qq stay saved, so what is refused below is refused for the shift's times
    // and not for missing parameters.
    p.shifts[1] = {}; // 二班, the times of 晚班
    saveParams(db(), p);
    addEmployee("E02", "晚者", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E02', '晚者', '晚班')");
    const QDate d(2026, 6, 15);
    for (int shift : {1, 2, 3}) { // 三班 and 四班 were never set either
        SCOPED_TRACE(shiftName(shift).toStdString());
        EXPECT_EQ(swipe(db(), "E02", true, shift, at("15:57:00")), Outcome::NoShiftTimes);
        EXPECT_EQ(swipe(db(), "E02", false, shift, at("21:00:00")), Outcome::NoShiftTimes);
        for (const char* zt : {"上班", "下班"}) {
            const SupplementForm f{"E02", "晚者", shiftName(shift), QString::fromUtf8(zt),
                                   "",    d,      t("15:57:00")};
            // The result shown for the form is empty under such a shift, and the save refuses the
            // same event; the two have to agree.
            EXPECT_EQ(supplementResult(loadParams(db()), f.bc, f.zt, f.time), QString());
            EXPECT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), at("16:00:00")),
                      Outcome::NoShiftTimes);
        }
    }
    // No shift is passed here: 晚班 in the plan leads to the times of 二班, which were blanked above.
    EXPECT_EQ(recordManual(db(), "E02", ManualKind::In, d, t("15:57:00")), Outcome::NoShiftTimes);
    EXPECT_EQ(recordManual(db(), "E02", ManualKind::Out, d, t("21:00:00")), Outcome::NoShiftTimes);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(recordLeave(db(), "E02", 1, "", at("15:57:00")), Outcome::Recorded);
    EXPECT_EQ(recordManual(db(), "E02", ManualKind::Leave, d, t("15:57:00")), Outcome::Recorded);
    const SupplementForm rest{"E02", "晚者", "二班", "休息", "", d, t("15:57:00")};
    EXPECT_EQ(saveSupplement(db(), rest, QStringLiteral("管者"), at("16:00:00")),
              Outcome::Recorded);
    // One leave by swipe, one by the manual window and one rest; none of the refused events left a
    // row.
    EXPECT_EQ(rows(), 3);
    // The set shift still classifies.
    EXPECT_EQ(swipe(db(), "E02", true, 0, at("09:00:00")), Outcome::Recorded);
}

// The employee and the parameters are there, so the missing plan row is the one reason left for
// the refusal.
TEST_F(Attendance, ManualWithoutAPlanRowWritesNothing) {
    addEmployee("E01", "张三", "x");
    EXPECT_EQ(recordManual(db(), "E01", ManualKind::In, QDate(2026, 6, 15), t("09:00:00")),
              Outcome::NoPlan);
    EXPECT_EQ(rows(), 0);
}

// For a shift that starts at 09:00 clocking in is offered at 12:59 and no longer at 13:00.
TEST_F(Attendance, PreselectionByHour) {
    EXPECT_TRUE(preselectIn(t("09:00:00"), t("12:59:00")));
    EXPECT_FALSE(preselectIn(t("09:00:00"), t("13:00:00")));
}

TEST_F(Attendance, PlanSeedMoveBackAndDate) {
    addEmployee("E01", "张三", "x");
    addEmployee("E02", "李四", "x");
    // Read from the table instead of assuming two, so that employees the environment itself may
    // add are counted too.
    const int all = db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt();
    // Returns how many employees it added, so running it again adds none. The seeded rows go to 早班
    // without a date, which is why planDate is invalid until the first move.
    EXPECT_EQ(planMissingEmployees(db()), all);
    EXPECT_EQ(planMissingEmployees(db()), 0);
    EXPECT_EQ(planOf(db(), "早班").size(), all);
    EXPECT_FALSE(planDate(db()).isValid());
    const QDate saturday(2026, 6, 13);
    moveToShift(db(), "E02", "晚班", saturday);
    ASSERT_EQ(planOf(db(), "晚班").size(), 1);
    EXPECT_EQ(planOf(db(), "晚班")[0].empname, QStringLiteral("李四"));
    // A move dates the whole plan that day.
    EXPECT_EQ(planDate(db()), saturday);
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM tbl_ygpb WHERE pbrq = '2026-06-13 00:00:00'").toInt(),
        all);
    moveToShift(db(), "E02", "早班", saturday);
    EXPECT_EQ(planOf(db(), "早班").size(), all);
    EXPECT_TRUE(planOf(db(), "晚班").isEmpty());
    // A number without a plan row is an error and not a silent move of nothing.
    EXPECT_THROW(moveToShift(db(), "nobody", "晚班", saturday), db::DbError);
    // A later date the user picked stays when the plan is changed before it.
    setPlanDate(db(), QDate(2026, 6, 22));
    // Saturday the 13th lies before the plan's date of the 22nd, so the move changes the shift and
    // leaves the date alone.
    moveToShift(db(), "E02", "晚班", saturday);
    EXPECT_EQ(planDate(db()), QDate(2026, 6, 22));
}

// A hire after the first showing joins the early shift with the plan's
// date; the planned rows keep their shift and date.
TEST_F(Attendance, NewHiresJoinTheEarlyShiftWithThePlansDate) {
    addEmployee("E01", "张三", "x");
    addEmployee("E02", "李四", "x");
    planMissingEmployees(db());
    moveToShift(db(), "E02", "晚班", QDate(2026, 6, 13));
    // Whole rows are compared with this copy later, so a changed shift or date of an already
    // planned employee would show.
    const auto before = db().select("SELECT * FROM tbl_ygpb ORDER BY empid");
    addEmployee("E03", "王五", "x");
    EXPECT_EQ(planMissingEmployees(db()), 1);
    EXPECT_EQ(db().select("SELECT * FROM tbl_ygpb WHERE empid <> 'E03' ORDER BY empid"), before);
    EXPECT_EQ(plannedShift(db(), "E03"), QStringLiteral("早班"));
    // The date comes from the move of E02 above; a new row without it would leave the plan with
    // mixed dates.
    EXPECT_EQ(db().scalar("SELECT pbrq FROM tbl_ygpb WHERE empid = 'E03'").toString(),
              "2026-06-13 00:00:00");
    EXPECT_EQ(recordManual(db(), "E03", ManualKind::Leave, QDate(2026, 6, 15), t("09:00:00")),
              Outcome::Recorded);
}

// The Monday rotation by how the plan is dated.
TEST_F(Attendance, RotationKeepsAPlanMadeDuringThePastWeekOrAhead) {
    const QDate monday(2026, 6, 15);
    struct Case {
        const char* name;
        // An empty QVariant is stored as NULL, the undated plan.
        QVariant pbrq;
        bool rotates;
    };
    // The boundary is the Monday before: a plan dated 2026-06-08 or earlier, or undated, rotates
    // on 2026-06-15; one dated 2026-06-09 or later was touched since and stays.
    const Case cases[] = {
        {"untouched since the last Monday", "2026-06-08 00:00:00", true},
        {"untouched for weeks", "2026-05-04 00:00:00", true},
        {"undated", QVariant(), true},
        {"moved during the week", "2026-06-13 00:00:00", false},
        {"moved the day after the last rotation", "2026-06-09 00:00:00", false},
        {"dated for this Monday", "2026-06-15 00:00:00", false},
        {"dated ahead", "2026-06-22 00:00:00", false},
    };
    addEmployee("E01", "张三", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM tbl_ygpb");
        db().exec("INSERT INTO tbl_ygpb (empid, empname, bc, pbrq) VALUES ('E01', '张三', "
                  "'早班', :d)",
                  {{"d", c.pbrq}});
        // The second argument is the day of the week, 1 for Monday. With one employee planned the
        // result is 1 when the plan was turned and 0 when it was kept.
        EXPECT_EQ(proc_bc(db(), 1, monday), c.rotates ? 1 : 0);
        EXPECT_EQ(plannedShift(db(), "E01"),
                  c.rotates ? QStringLiteral("晚班") : QStringLiteral("早班"));
        if (c.rotates) {
            // The rotation dates the plan with the Monday it ran for, so by the cases above a
            // second run that day finds nothing due.
            EXPECT_EQ(db().scalar("SELECT pbrq FROM tbl_ygpb").toString(), "2026-06-15 00:00:00");
        }
    }
}

TEST_F(Attendance, RotationOncePerMondayOverRunsAndConnections) {
    addEmployee("E01", "张三", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc, pbrq) VALUES ('E01', '张三', '早班', "
              "'2026-06-01 00:00:00')");
    const QDate monday(2026, 6, 15);
    ASSERT_EQ(monday.dayOfWeek(), Qt::Monday);
    // Two workstations start the rotation for the same Monday. If both turned the plan, E01 would
    // end on 早班 again; 晚班 below shows that one of them did.
    const auto errors = testing_support::runOnConnections(
        2, programDir(), [&](db::Db& c, int) { proc_bc(c, 1, monday); });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(proc_bc(db(), 1, monday), 0);
    EXPECT_EQ(plannedShift(db(), "E01"), QStringLiteral("晚班"));
    // On a Tuesday nothing is rotated.
    EXPECT_EQ(proc_bc(db(), 2, monday.addDays(1)), 0);
    // The window's memory: once on the day, again the next Monday even
    // without a Tuesday in between.
    QDate last;
    // True says that the check ran for this day and not that the plan moved: it was already turned
    // above. last remembers the day, so the second call does nothing. A week later the plan, dated
    // 2026-06-15, is due again, and E01 goes from 晚班 back to 早班.
    EXPECT_TRUE(runRotationIfDue(db(), monday, last));
    EXPECT_FALSE(runRotationIfDue(db(), monday, last));
    EXPECT_FALSE(runRotationIfDue(db(), monday.addDays(1), last));
    EXPECT_TRUE(runRotationIfDue(db(), monday.addDays(7), last));
    EXPECT_EQ(plannedShift(db(), "E01"), QStringLiteral("早班"));
}

TEST_F(Attendance, DetailByTreeNodeWithinTheDatesEarliestFirst) {
    addEmployee("E01", "同名", "x");
    addEmployee("E02", "同名", "x");
    addEmployee("E03", "王五", "x");
    db().exec("UPDATE tbl_employee SET section = '美容部' WHERE empid IN ('E01', 'E03')");
    db().exec("UPDATE tbl_employee SET section = '美发部' WHERE empid = 'E02'");
    // The clock-out is written before the clock-in, so that 上班 coming first in the list proves an
    // order by time and not by entry.
    swipe(db(), "E01", false, 0, QDateTime(QDate(2026, 6, 2), t("18:00:00")));
    swipe(db(), "E01", true, 0, QDateTime(QDate(2026, 6, 2), t("09:00:00")));
    swipe(db(), "E02", true, 0, QDateTime(QDate(2026, 6, 2), t("09:00:00")));
    // In July, outside the first range: 美容部 gives the two rows of E01 for June and three once the
    // range runs to the end of July.
    swipe(db(), "E03", true, 0, QDateTime(QDate(2026, 7, 2), t("09:00:00")));
    const QList<TreeDepartment> tree = departmentTree(db());
    ASSERT_EQ(tree.size(), 2);
    auto list = [&](Scope s, const QString& key, QDate from, QDate to) {
        // The query comes back as SQL text with its parameters and is run here, so the test sees
        // the rows the database really returns.
        const DetailQuery q = detailQuery(s, key, from, to);
        return db().select(q.sql, q.params);
    };
    const QDate b(2026, 6, 1), e(2026, 6, 30);
    const auto mine = list(Scope::Employee, "E01", b, e);
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0]["zt"].toString(), QStringLiteral("上班"));
    EXPECT_EQ(list(Scope::Department, QStringLiteral("美容部"), b, e).size(), 2);
    EXPECT_EQ(list(Scope::All, {}, b, e).size(), 3);
    EXPECT_EQ(list(Scope::Department, QStringLiteral("美容部"), b, QDate(2026, 7, 31)).size(), 3);
}

// E01 and E02 share a name, so counts kept by name would run together. Both swiped and manual rows
// are counted, although they store their results in different forms.
TEST_F(Attendance, SummaryCountsEveryWritersRowsPerNumber) {
    addEmployee("E01", "同名", "x");
    addEmployee("E02", "同名", "x");
    addEmployee("E03", "空行", "x");
    db().exec("INSERT INTO tbl_ygpb (empid, empname, bc) VALUES ('E02', '同名', '早班')");
    const QDate d(2026, 6, 2);
    swipe(db(), "E01", true, 0, QDateTime(d, t("09:30:00")));            // 迟到
    swipe(db(), "E01", false, 0, QDateTime(d, t("12:00:00")));           // 旷工
    swipe(db(), "E01", true, 0, QDateTime(d.addDays(1), t("08:00:00"))); // on time
    recordLeave(db(), "E01", 0, "", QDateTime(d, t("12:00:00")));
    recordManual(db(), "E02", ManualKind::In, d, t("09:40:00"));  // 迟到25分钟
    recordManual(db(), "E02", ManualKind::Out, d, t("17:30:00")); // 早退20分钟
    const QList<QStringList> rows = summaryRows(db(), QDate(2026, 6, 1), QDate(2026, 6, 30));
    // Looks a row up by employee number, since the list may hold other employees too; an unknown
    // number gives an empty list, which fails the comparison.
    auto find = [&](const QString& id) {
        for (const QStringList& r : rows)
            if (r[0] == id)
                return r;
        return QStringList();
    };
    // Two clock-ins make the third column 2, and one of them was late. A zero is written as 0 in
    // that column and left blank in the later ones, so E03, with no events at all, is still
    // listed.
    EXPECT_EQ(find("E01"), (QStringList{"E01", "同名", "2", "1", "", "1", "1"}));
    EXPECT_EQ(find("E02"), (QStringList{"E02", "同名", "1", "1", "1", "", ""}));
    EXPECT_EQ(find("E03"), (QStringList{"E03", "空行", "0", "", "", "", ""}));
}

// Another workstation's swipe while the summary counts: the summary counts none of it in any
// column, the next one all of it.
TEST_F(Attendance, SummaryCountsAtOneMoment) {
    addEmployee("E01", "甲", "x");
    const QDate d(2026, 6, 2), b(2026, 6, 1), e(2026, 6, 30);
    swipe(db(), "E01", true, 0, QDateTime(d, t("09:30:00"))); // 迟到
    auto of = [](const QList<QStringList>& rows) {
        for (const QStringList& r : rows)
            if (r.value(0) == "E01")
                return r;
        return QStringList();
    };
    const QStringList before = of(summaryRows(db(), b, e));
    // The two values are the clock-ins and the late ones among them.
    ASSERT_EQ(before.mid(2, 2), (QStringList{"1", "1"}));
    const auto other = secondConnection();
    bool saved = false;
    // Runs before the second statement of the summary, when the first has already been read. The
    // swipe goes through another connection and to the next day, since a second clock-in on the
    // same day would be refused.
    db().beforeStatement(2, [&] {
        swipe(*other, "E01", true, 0, QDateTime(d.addDays(1), t("09:30:00")));
        saved = true;
    });
    const QStringList during = of(summaryRows(db(), b, e));
    // Takes the hook away, so that the last summary runs undisturbed.
    db().beforeStatement(0, {});
    // Without this check the comparison below would also pass if the hook had never run.
    EXPECT_TRUE(saved);
    EXPECT_EQ(during, before);
    EXPECT_EQ(of(summaryRows(db(), b, e)).mid(2, 2), (QStringList{"2", "2"}));
}

// The rows are E00 to E24. The first 24 fill one page exactly, and the 25th, E24, opens the
// second, which repeats the title, the column heads and the dates.
TEST_F(Attendance, SummaryPrintFitsTwentyFourAPage) {
    QList<QStringList> rows;
    for (int i = 0; i < 25; ++i)
        rows << QStringList{QString("E%1").arg(i, 2, 10, QChar('0')), "名", "0", "", "", "", ""};
    print::RecordingDevice one, two;
    drawSummary(one, rows.mid(0, 24), QDate(2026, 6, 1), QDate(2026, 6, 30));
    drawSummary(two, rows, QDate(2026, 6, 1), QDate(2026, 6, 30));
    EXPECT_EQ(one.pages, 1);
    EXPECT_EQ(two.pages, 2);
    // Page numbers count from 0, so 1 is the second page.
    QStringList second;
    for (const print::DrawnText& d : two.pageTexts(1))
        second << d.text;
    EXPECT_EQ(second.count(QStringLiteral("员工考勤汇总表")), 1);
    EXPECT_TRUE(second.contains("E24"));
    EXPECT_FALSE(second.contains("E23"));
    EXPECT_TRUE(second.contains(QStringLiteral("员工编号")));
    EXPECT_TRUE(second.contains("2026-06-30"));
}

TEST_F(Attendance, SupplementUnlockAndPassword) {
    addEmployee("A1", "管者", "pw");
    addEmployee("A2", "无权", "pw");
    addEmployee("A3", "离职", "pw", QStringLiteral("离职"));
    // A3 gets the right as well but has left, so its refusal shows that the right alone is not
    // enough. A2 is employed and has no right.
    db().exec("UPDATE tbl_employee SET kqqx = '是' WHERE empid IN ('A1', 'A3')");
    EXPECT_EQ(checkSupplementOperator(db(), " ").refusal, QStringLiteral("工号不能为空！"));
    EXPECT_EQ(checkSupplementOperator(db(), "A3").refusal,
              QStringLiteral("此员工不存在或已离职不能进行补填考勤，请核对!"));
    EXPECT_EQ(checkSupplementOperator(db(), "A2").refusal,
              QStringLiteral("此员工没有补填考勤权限，请核对!"));
    // An empty refusal means accepted, and the name found here is handed on to the password check.
    const OperatorCheck ok = checkSupplementOperator(db(), " A1 ");
    EXPECT_EQ(ok.refusal, "");
    EXPECT_EQ(ok.name, QStringLiteral("管者"));
    EXPECT_EQ(checkSupplementPassword(db(), ok.name, "A1", "bad"),
              QStringLiteral("密码错误,请核对！"));
    // Spaces around the password are ignored. The name and the number must belong together: in the
    // last check the password is right and the name is another's, and it is refused as an unknown
    // employee.
    EXPECT_EQ(checkSupplementPassword(db(), ok.name, "A1", " pw "), "");
    EXPECT_EQ(checkSupplementPassword(db(), "别人", "A1", "pw"),
              QStringLiteral("此员工不存在,无此权限！"));
}

// Two times are kept apart: thetime is the day and hour the form claims, while the remark carries
// the program's own clock, the trimmed reason and the operator's name. 09:20 against 09:00 is 20
// minutes, so jg is 迟到.
TEST_F(Attendance, SupplementStampAndOnceADay) {
    addEmployee("E01", "张三", "x");
    SupplementForm f{"E01", "张三", "一班", "上班", " 忘打卡 ", QDate(2026, 6, 14), t("09:20:00")};
    EXPECT_EQ(supplementRefusal(f), "");
    const QDateTime programNow(QDate(2026, 6, 15), t("10:11:12"));
    KqRow row;
    ASSERT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), programNow, &row), Outcome::Recorded);
    EXPECT_EQ(row.bz, QStringLiteral("忘打卡补勤操作员：管者 2026-06-15 10:11:12"));
    EXPECT_EQ(row.thetime, "2026-06-14 09:20:00");
    EXPECT_EQ(row.jg, QStringLiteral("迟到"));
    EXPECT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), programNow), Outcome::Duplicate);
    // Rest has no once-a-day rule, unlike clocking in, so the same form can be saved twice; with
    // the clock-in that makes three rows.
    f.zt = QStringLiteral("休息");
    EXPECT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), programNow), Outcome::Recorded);
    EXPECT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), programNow), Outcome::Recorded);
    EXPECT_EQ(rows(), 3);
}

// The form is filled one field at a time, and each step uncovers the next refusal, so the test
// fixes the order as well as the texts: number, name, shift, state. The reason, date and time are
// not asked for.
TEST_F(Attendance, SupplementRequiredFieldsInOrder) {
    SupplementForm f;
    EXPECT_EQ(supplementRefusal(f), QStringLiteral("工号不能为空！"));
    f.empid = "E";
    EXPECT_EQ(supplementRefusal(f), QStringLiteral("员工姓名不能为空！"));
    f.empname = "n";
    EXPECT_EQ(supplementRefusal(f), QStringLiteral("班次不能为空！"));
    f.bc = "一班";
    EXPECT_EQ(supplementRefusal(f), QStringLiteral("状态不能为空！"));
    f.zt = "上班";
    EXPECT_EQ(supplementRefusal(f), ""); // the result is computed, never missing
}

// The supplement's result, classified as the swipe classifies (shifts
// 09:00-18:00 and 13:00-22:00, cd 10, zt 10, qq 2).
TEST_F(Attendance, SupplementResultComesFromTheParameters) {
    const std::optional<KqParams> p = loadParams(db());
    struct Case {
        const char *bc, *zt, *time, *jg;
    };
    // 11:00 is exactly 2 hours past 09:00 and so 旷工, while 17:55 and 13:05 lie inside the
    // tolerance of 10 minutes. 09:20 is late for 一班 but on time for 二班, which starts at 13:00.
    // Leave and rest return their own state as the result, and a clock event without a shift has
    // none.
    const Case cases[] = {
        {"一班", "上班", "08:50:00", "正点上班"}, {"一班", "上班", "09:20:00", "迟到"},
        {"一班", "上班", "11:00:00", "旷工"},     {"一班", "下班", "17:55:00", "正点下班"},
        {"一班", "下班", "17:30:00", "早退"},     {"二班", "上班", "13:05:00", "正点上班"},
        {"二班", "上班", "09:20:00", "正点上班"}, {"一班", "请假", "09:20:00", "请假"},
        {"一班", "休息", "09:20:00", "休息"},     {"", "上班", "09:20:00", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bc) + c.zt + c.time);
        EXPECT_EQ(supplementResult(p, QString::fromUtf8(c.bc), QString::fromUtf8(c.zt), t(c.time)),
                  QString::fromUtf8(c.jg));
    }
    // Without parameters no clock event is classified; leave and rest are.
    EXPECT_EQ(supplementResult(std::nullopt, QStringLiteral("一班"), QStringLiteral("上班"),
                               t("09:20:00")),
              "");
    EXPECT_EQ(supplementResult(std::nullopt, QStringLiteral("一班"), QStringLiteral("请假"),
                               t("09:20:00")),
              QStringLiteral("请假"));
}

TEST_F(Attendance, SupplementWithoutParametersRecordsOnlyLeaveAndRest) {
    db().exec("DELETE FROM tbl_kqcssz");
    addEmployee("E01", "张三", "x");
    SupplementForm f{"E01", "张三", "一班", "上班", "", QDate(2026, 6, 14), t("09:20:00")};
    const QDateTime now(QDate(2026, 6, 15), t("10:00:00"));
    // Both clock states are refused because without parameters no result can be worked out for
    // them.
    for (const char* zt : {"上班", "下班"}) {
        f.zt = QString::fromUtf8(zt);
        EXPECT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), now), Outcome::NoParams);
    }
    EXPECT_EQ(rows(), 0);
    KqRow row;
    for (const char* zt : {"请假", "休息"}) {
        f.zt = QString::fromUtf8(zt);
        ASSERT_EQ(saveSupplement(db(), f, QStringLiteral("管者"), now, &row), Outcome::Recorded);
        // The state itself is stored as the result, so these rows need neither shift times nor
        // tolerances.
        EXPECT_EQ(row.jg, f.zt);
    }
    EXPECT_EQ(rows(), 2);
}

} // namespace
