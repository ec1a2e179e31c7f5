// Tests of the course commissions: adding courses, their correction and delete, and the course-line
// totals.
#include "common/base/money.h"
#include "frontdesk/staff/course_commissions.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/core/test_env.h"
#include "support/typed_inputs.h"

using testing_support::DbTest;
using namespace courses;

namespace {

// Builds a complete course that addCourse accepts, with only the number and the commission left to
// the caller. The values follow the declaration order of CourseInput's fields, so a change of that
// order has to be repeated here. The empty text is servertime and the "0" after it is exectime.
CourseInput course(const char* lsid, const char* money = "30") {
    return {u(lsid), u("M1"),   u("张三"), u("zs"), u("S1"), u("面部护理"), u("mb"),
            u("E1"), u("李丽"), u(money),  u(""),   u("0"),  u("是"),       QDate(2026, 11, 2)};
}

class Courses : public DbTest {};

TEST_F(Courses, AddRefusesGapsNumbersAndTakenCourseNumbers) {
    EXPECT_EQ(addCourse(db(), course("TC1")), CourseResult::Added);
    EXPECT_EQ(addCourse(db(), course("TC1")), CourseResult::Duplicate);
    // A text that is no number and a blank give different results. Neither attempt stores
    // anything.
    EXPECT_EQ(addCourse(db(), course("TC2", "abc")), CourseResult::BadNumber);
    EXPECT_EQ(addCourse(db(), course("TC2", "")), CourseResult::Empty);
    // Apart from servertime the input is valid, so BadNumber can only come from that field.
    auto in = course("TC3");
    in.servertime = u("x");
    EXPECT_EQ(addCourse(db(), in), CourseResult::BadNumber);
    const auto rows = db().select("SELECT * FROM tbl_empdraw");
    // Five calls were made and one was accepted. A second row would mean that a refusal had
    // written something.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]["servertime"].isNull()); // an empty count stores none
    EXPECT_EQ(rows[0]["exectime"].toInt(), 0);
    EXPECT_EQ(rows[0]["drawdate"].toString(), u("2026-11-02"));
}

// 提成金额 of a course added and corrected, as the billing page reads its
// commissions: an amount of 0 or more with its four decimals; a slip or a
// sign refused, nothing written. A correction left blank stores none.
TEST_F(Courses, CommissionsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    // The table maps a case name to its expected verdict, and the two arguments are the words for
    // a slip and for a blank. In a Verdict the first part is the refusal and the second the stored
    // text. The entries below set what this field accepts: zero, eleven nines and a third decimal.
    QMap<QString, Verdict> added =
        typed_inputs::amountVerdicts(QStringLiteral("BadNumber"), QStringLiteral("Empty"));
    added["zero"] = {{}, "0"};
    added["eleven_nines"] = {{}, "99999999999"};
    added["three_decimals"] = {{}, "12.345"};
    QMap<QString, Verdict> corrected = added;
    // The copy is taken after the entries above, so a correction shares them and differs only for
    // blank input, which clears the amount instead of being refused.
    corrected["empty"] = corrected["blanks"] = {{}, "null"};
    int n = 0;
    // Reads the amount back from the table and keeps a missing value apart from zero: NULL becomes
    // "null", a stored 0 becomes "0".
    auto stored = [&](const QString& lsid) {
        const QVariant m =
            db().scalar("SELECT drawmoney FROM tbl_empdraw WHERE lsid = :l", {{"l", lsid}});
        return m.isNull() ? QStringLiteral("null") : shortestText(Money::fromVariant(m));
    };
    typed_inputs::walk(added, [&](const QString& text, const Verdict&) {
        // Each text gets its own number, TA1, TA2 and so on. With a repeated number the result
        // would be Duplicate and would say nothing about the amount.
        CourseInput in = course(qPrintable(QStringLiteral("TA%1").arg(++n)));
        in.drawmoney = text;
        const CourseResult r = addCourse(db(), in);
        if (r == CourseResult::Added)
            return Verdict{{}, stored(in.lsid)};
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empdraw WHERE lsid = :l", {{"l", in.lsid}})
                      .toInt(),
                  0);
        return Verdict{r == CourseResult::Empty ? QStringLiteral("Empty")
                                                : QStringLiteral("BadNumber")};
    });
    ASSERT_EQ(addCourse(db(), course("TC1", "30")), CourseResult::Added);
    typed_inputs::walk(corrected, [&](const QString& text, const Verdict&) {
        // Back to 30 before each text, so that a refusal can be checked against a known amount and
        // no earlier correction is taken for this one.
        db().exec("UPDATE tbl_empdraw SET drawmoney = 30 WHERE lsid = 'TC1'");
        if (!setDrawMoney(db(), "TC1", text)) {
            EXPECT_EQ(stored("TC1"), "30");
            return Verdict{QStringLiteral("BadNumber")};
        }
        return Verdict{{}, stored("TC1")};
    });
}

TEST_F(Courses, CorrectionAndDeleteWithTheRecordFile) {
    addCourse(db(), course("TC1"));
    // The record file is tied to the course by cardid, which holds the course number. deleteCourse
    // has to remove this row together with the course.
    db().insert("tbl_clearskin", {{"cardid", u("TC1")}});
    // Blanks around the number are accepted: " 45.5 " is stored as 45.50.
    EXPECT_TRUE(setDrawMoney(db(), "TC1", " 45.5 "));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT drawmoney FROM tbl_empdraw")).toString(2),
              u("45.50"));
    EXPECT_FALSE(setDrawMoney(db(), "TC1", "abc"));
    // A blank correction succeeds and stores NULL, whereas addCourse answers Empty to a blank
    // amount.
    EXPECT_TRUE(setDrawMoney(db(), "TC1", ""));
    EXPECT_TRUE(db().scalar("SELECT drawmoney FROM tbl_empdraw").isNull());
    // False is kept for a text that cannot be read. A course number that does not exist is an
    // error and throws.
    EXPECT_THROW(setDrawMoney(db(), "TC9", "1"), db::DbError);
    deleteCourse(db(), "TC1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empdraw").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_clearskin").toInt(), 0);
    EXPECT_EQ(addCourse(db(), course("TC1")), CourseResult::Added); // the number is free again
}

// Writes sale lines straight into the tables and sums them with courseLineTotals, without a window
// or the sale code in between.
class CourseLines : public DbTest {
protected:
    // One line takes three rows: the voucher carries the date, tbl_salevoumx the course number,
    // employee and flags, and tbl_saleemployee the commission under the same lsid. The defaults
    // describe a line that counts, so each test changes only the value that should exclude it.
    void line(const char* lsid, const char* lcid, const char* mrsno, const char* mrs,
              const char* mrstc, const char* save = "是", const char* back = "否",
              const char* date = "2026-11-10 15:00:00") {
        const QString saleid = u("S") + u(lsid);
        db().insert("tbl_salevou", {{"saleid", saleid}, {"saledate", u(date)}});
        db().insert("tbl_salevoumx", {{"saleid", saleid},
                                      {"lsid", u(lsid)},
                                      {"lcid", u(lcid)},
                                      {"mrsno", u(mrsno)},
                                      {"mrsname", u(mrs)},
                                      {"ynsave", u(save)},
                                      {"ynback", u(back)}});
        // The assistant's 99 is on every line, so a total that took in zltc would be far too high.
        db().insert("tbl_saleemployee",
                    {{"lsid", u(lsid)}, {"mrstc", u(mrstc)}, {"zltc", u("99")}});
    }
    // The period is 1 to 10 November. The default sale time, 15:00 on the 10th, lies inside it, so
    // the last day has to count as a whole day. An empty number or name sets no filter.
    CourseLineTotals run(const char* no = "", const char* name = "") {
        return courseLineTotals(db(), QDate(2026, 11, 1), QDate(2026, 11, 10), u(no), u(name));
    }
};

TEST_F(CourseLines, CountsSavedUnvoidedCourseLinesGroupedByNumber) {
    // With no lines at all the text is the bare label, without a 0 after it.
    EXPECT_EQ(courseTotalText(run()), u("总金额："));
    line("L1", "TC1", "E1", "李丽", "10");
    line("L2", "TC2", "E2", "李丽", "4");  // a namesake
    line("L3", "无", "E1", "李丽", "100"); // not from a course
    line("L4", "", "E1", "李丽", "100");
    line("L5", "TC1", "E1", "李丽", "100", "否");       // unsaved
    line("L6", "TC1", "E1", "李丽", "100", "是", "是"); // voided
    // One day after the end of the period, and saved and unvoided, so only the date keeps it out.
    line("L7", "TC1", "E1", "李丽", "100", "是", "否", "2026-11-11");
    line("L8", "TC1", "E1", "李丽", "2.5");
    // L1, L2 and L8 remain: 10 + 4 + 2.5 = 16.5. The other five lines carry 100 each, so a single
    // one let through would show in the total.
    const auto t = run();
    EXPECT_EQ(courseTotalText(t), u("总金额：16.5")); // never the assistant's zltc
    // E1 and E2 have the same name, so grouping by name would give one row. By number there are
    // two: 10 + 2.5 = 12.50 for E1 and 4 for E2.
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].mrsno, u("E1"));
    EXPECT_EQ(t.rows[0].total.toString(2), u("12.50"));
    EXPECT_EQ(t.rows[1].mrsno, u("E2"));
    EXPECT_EQ(run("E2").total.toString(2), u("4.00"));
    // A name, unlike a number, takes in both namesakes: 12.50 + 4.00.
    EXPECT_EQ(run("", "李丽").total.toString(2), u("16.50"));
}

} // namespace
