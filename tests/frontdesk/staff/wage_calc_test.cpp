// Tests of the monthly wage sheet: its sources, cell texts, totals and save.
#include <functional>

#include "common/db/unit_of_work.h"
#include "frontdesk/staff/utf8_text.h"
#include "frontdesk/staff/wage_calc.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace wages;

namespace {

// Fixture for the monthly sheet. The helpers write rows straight into the source tables and run()
// computes the sheet from whatever is stored at that moment, so a test has to insert its data
// before it calls run().
class Wages : public DbTest {
protected:
    // The period includes both end days in full: a reward stamped 18:00 on the 30th counts, one
    // dated 1 December does not. Test rows must fall inside it to show up in the sheet.
    const QDate from{2026, 11, 1};
    const QDate to{2026, 11, 30};

    // A null base stores SQL NULL rather than an empty text. The default 3000 goes into the row's
    // total, so tests that check ColTotal with the default have to start from it.
    void emp(const char* id, const char* name, const char* base = "3000", const char* zt = "在职") {
        db().insert("tbl_employee", {{"empid", u(id)},
                                     {"empname", u(name)},
                                     {"basewages", base ? QVariant(u(base)) : QVariant()},
                                     {"zt", u(zt)}});
    }
    // Money and date go in as text, which lets a test store a padded employee number or a time of
    // day after the date.
    void empin(int id, const char* no, const char* kind, const char* money, const char* date) {
        db().insert("tbl_empin", {{"id", id},
                                  {"empno", u(no)},
                                  {"prokind", u(kind)},
                                  {"promoney", u(money)},
                                  {"empdate", u(date)}});
    }
    // These records land in ColCourse, the same column that takes the commission of 疗程 bill lines,
    // so a test using both sees one combined figure.
    void course(const char* lsid, const char* no, const char* money, const char* date) {
        db().insert(
            "tbl_empdraw",
            {{"lsid", u(lsid)}, {"empno", u(no)}, {"drawmoney", u(money)}, {"drawdate", u(date)}});
    }
    // One saved bill line with its commission row.
    void line(const char* lsid, const char* kind, const char* mrsno, const char* mrs,
              const char* mrstc, const char* mrsflag, const char* zlno, const char* zl,
              const char* zltc, const char* zlflag, const char* date = "2026-11-10",
              const char* save = "是", const char* back = "否") {
        // The bill number comes from the line's own number, L1 giving SL1, so each call makes a
        // separate bill with a single line on it.
        const QString saleid = u("S") + u(lsid);
        // The bill itself is stored as not voided whatever the caller passes; the back argument
        // reaches the line alone.
        db().insert("tbl_salevou",
                    {{"saleid", saleid}, {"saledate", u(date)}, {"ynback", u("否")}});
        db().insert("tbl_salevoumx", {{"saleid", saleid},
                                      {"lsid", u(lsid)},
                                      {"prokind", u(kind)},
                                      {"mrsno", u(mrsno)},
                                      {"mrsname", u(mrs)},
                                      {"zlno", u(zlno)},
                                      {"zlname", u(zl)},
                                      {"ynsave", u(save)},
                                      {"ynback", u(back)}});
        // The commission row names no employee. It is tied to the line by lsid, and each role has
        // its own amount and flag: mrstc with mrsflag, zltc with zlflag.
        db().insert("tbl_saleemployee", {{"lsid", u(lsid)},
                                         {"mrstc", u(mrstc)},
                                         {"mrsflag", u(mrsflag)},
                                         {"zltc", u(zltc)},
                                         {"zlflag", u(zlflag)}});
    }
    // Each call reads the database again. The result has one row per employee counted and ends
    // with the totals row.
    QList<QStringList> run() { return computeWages(db(), from, to); }
    // Finds an employee's row by number; the totals row carries 合    计 in that cell and so does
    // not match.
    QStringList rowOf(const QList<QStringList>& rows, const char* empno) {
        for (const QStringList& r : rows)
            if (r[0] == u(empno))
                return r;
        // An unknown number gives an empty list, and indexing that is out of range, so a caller
        // unsure of the row has to test for it first.
        return {};
    }
};

TEST_F(Wages, NoStaffGivesATotalsRowOfZeros) {
    emp("E9", "管理员");
    emp("E8", "离职", "100", "离职");
    const auto rows = run();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][ColEmpno], u("合    计"));
    EXPECT_EQ(rows[0][ColName], u("0"));
    EXPECT_EQ(rows[0][ColBase], u("0.00"));
    EXPECT_EQ(rows[0][ColTotal], u("0"));
}

// The first reward's number is padded with blanks and still finds E1. The row of kind 其他 goes into
// neither the reward nor the penalty column, and the total leaves its 50 out as well.
TEST_F(Wages, RewardsPenaltiesAndCoursesWithTheirCellTexts) {
    emp("E1", "李丽", "3000.5");
    empin(1, " E1 ", "奖励", "100", "2026-11-02");
    empin(2, "E1", "扣罚", "20", "2026-11-03");
    empin(3, "E1", "扣罚", "5.5", "2026-11-30 18:00:00"); // the last afternoon counts
    empin(4, "E1", "奖励", "999", "2026-12-01");          // the next day does not
    empin(5, "E1", "其他", "50", "2026-11-05");
    course("C1", "E1", "30", "2026-11-04");
    const auto r = rowOf(run(), "E1");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[ColBase], u("3000.5"));   // copied as stored, general form
    EXPECT_EQ(r[ColReward], u("100"));    // one amount as stored
    EXPECT_EQ(r[ColPenalty], u("25.50")); // a sum
    EXPECT_EQ(r[ColCourse], u("30"));
    EXPECT_EQ(r[ColTotal], u("3105")); // 3000.5 + 30 + 100 - 25.5
}

// Another workstation books a reward and a course record while the sheet reads its sources: the
// sheet shows neither, the next run both.
TEST_F(Wages, ReadsItsSourcesAtOneMoment) {
    emp("E1", "李丽", "3000");
    empin(1, "E1", "奖励", "100", "2026-11-02");
    // The baseline must be taken before the hook is set, since it is what the disturbed run is
    // compared with.
    const auto before = run();
    const auto other = secondConnection();
    bool saved = false;
    // The hook fires before the second statement, in the middle of the reading. Without one common
    // view of the data, the reads after that point would pick up the new rows and the sheet would
    // mix two states.
    db().beforeStatement(2, [&] {
        // The writes go through a second connection and are committed together, as another
        // workstation would do it; on the reading connection they would belong to its own view.
        db::unitOfWork(*other, [&] {
            other->insert("tbl_empin", {{"id", 2},
                                        {"empno", u("E1")},
                                        {"prokind", u("奖励")},
                                        {"promoney", u("50")},
                                        {"empdate", u("2026-11-03")}});
            other->insert("tbl_empdraw", {{"lsid", u("C9")},
                                          {"empno", u("E1")},
                                          {"drawmoney", u("30")},
                                          {"drawdate", u("2026-11-04")}});
        });
        saved = true;
    });
    const auto during = run();
    db().beforeStatement(0, {});
    // Shows that the hook really ran. Otherwise the next comparison would hold simply because
    // nothing had changed.
    EXPECT_TRUE(saved);
    EXPECT_EQ(during, before);
    const auto after = rowOf(run(), "E1");
    // Two rewards make a sum, 100 + 50, written with two decimals; the single course record keeps
    // its stored form, 30.
    EXPECT_EQ(after[ColReward], u("150.00"));
    EXPECT_EQ(after[ColCourse], u("30"));
}

// A line can pay two employees, one per role, and each is found by number first and by trimmed
// name when the number is empty. The kind of the line picks the column.
TEST_F(Wages, SaleLinesInBothRolesByNumberThenName) {
    emp("E1", "李丽");
    emp("E2", "王芳");
    line("L1", "疗程", "E1", "李丽", "10", "无", "E2", "王芳", "4", "无");    // course: any flag
    line("L2", "服务", "E1", "李丽", "8", "金额", "E1", "李丽", "2", "金额"); // both roles
    line("L3", "服务", "E1", "李丽", "7", "提成率", "", "", "0", "无");       // not an amount
    line("L4", "货品", "", " 王芳 ", "6", "金额", "", "", "0", "无");         // by trimmed name
    line("L8", "货品", "E2", "王芳", "9", "提成率", "", "", "0", "无");       // not an amount
    line("L5", "手工疗程", "E2", "王芳", "3", "金额", "E1", "李丽", "1", "金额");
    line("L6", "服务", "E1", "李丽", "100", "金额", "", "", "0", "", "2026-11-10", "否"); // unsaved
    line("L7", "服务", "E1", "李丽", "100", "金额", "", "", "0", "", "2026-11-10", "是",
         "是"); // voided
    const auto rows = run();
    const auto a = rowOf(rows, "E1"), b = rowOf(rows, "E2");
    EXPECT_EQ(a[ColCourse], u("10.00"));
    // This is 8 + 2 from L2, where E1 holds both roles. Had L3 been counted the cell would show
    // 17.00, and L6 or L7 would each add 100.
    EXPECT_EQ(a[ColService], u("10.00"));
    EXPECT_EQ(a[ColManual], u("1.00"));
    EXPECT_EQ(b[ColCourse], u("4.00"));
    // L4 alone gives this 6.00: it has no number and is matched by the name 王芳 once the blanks are
    // cut. L8 names E2 by number but is rate-based, so its 9 stays out.
    EXPECT_EQ(b[ColGoods], u("6.00"));
    EXPECT_EQ(b[ColManual], u("3.00"));
    EXPECT_EQ(b[ColService], u("0"));
}

// Each amount is added to the figure the cell shows and the cell written
// "0.00" at once, so amounts of more than two decimals round at each step;
// whole cents add up exactly, whether or not finer amounts came before.
TEST_F(Wages, CellsRoundAtEachStep) {
    // fill is a function and not ready data because the tables are emptied before each case; it
    // has to run after that.
    struct Case {
        const char* name;
        std::function<void()> fill;
        int col;
        const char* expected; // the name gives the exact sum where it differs
    };
    // Lines L1, L2, ... of one kind, in that order, each an amount of E1's.
    auto lines = [&](const char* kind, std::initializer_list<const char*> amounts) {
        // Numbering restarts at L1 on each call, so a second call within one case would repeat the
        // line numbers of the first.
        int n = 0;
        for (const char* a : amounts) {
            // The byte array must be a named variable: line() receives a bare pointer into it,
            // which has to stay valid for the whole call.
            const QByteArray id = "L" + QByteArray::number(++n);
            line(id.constData(), kind, "E1", "李丽", a, "金额", "", "", "0", "无");
        }
    };
    // The amounts are chosen so that rounding once at the end would often give another result.
    // Three times 1.004 is 3.012, or 3.01 rounded at the end, but the steps 1.00, 2.00 and 3.00
    // lose the thousandths each time.
    const QList<Case> cases = {
        {"course lines: 1.00, 2.00, 3.00 (exact 3.012)",
         [&] {
             for (const char* l : {"L1", "L2", "L3"})
                 line(l, "疗程", "E1", "李丽", "1.004", "无", "", "", "0", "无");
         },
         ColCourse, "3.00"},
        {"one course line alone is written 0.00",
         [&] { line("L1", "疗程", "E1", "李丽", "1.004", "无", "", "", "0", "无"); }, ColCourse,
         "1.00"},
        {"rate-based card sales: 10.03, 20.06 (exact 20.0666)",
         [&] {
             // Each sale earns 0.1 × 100.333 = 10.0333. The first step writes 10.03, the second
             // 10.03 + 10.0333 = 20.0633, so 20.06; the exact sum would round to 20.07.
             db().insert("tbl_selldraw",
                         {{"cardname", u("金卡")}, {"flag", u("提成率")}, {"tnum", 0.1}});
             for (const char* k : {"K1", "K2"})
                 db().insert("tbl_cardgrant", {{"cardid", u(k)},
                                               {"cardname", u("金卡")},
                                               {"sellnameno", u("E1")},
                                               {"sellmoney", u("100.333")},
                                               {"grantdate", u("2026-11-10")}});
         },
         ColCardSale, "20.06"},
        {"course records: 1.2345 as stored, 2.47, 3.70, 4.93 (exact 4.938)",
         [&] {
             // The first record stays unrounded at 1.2345, so the second step gives 2.469, written
             // 2.47. After that the rounded figure is carried on: 3.7045 becomes 3.70 and 4.9345
             // becomes 4.93.
             for (const char* c : {"C1", "C2", "C3", "C4"})
                 course(c, "E1", "1.2345", "2026-11-04");
         },
         ColCourse, "4.93"},
        {"one course record keeps its stored form",
         [&] { course("C1", "E1", "1.2345", "2026-11-04"); }, ColCourse, "1.2345"},
        {"whole cents after rounded steps: 1.00, 2.00, 4.50 (exact 4.508)",
         [&] {
             lines("服务", {"1.004", "1.004", "2.50"});
         },
         ColService, "4.50"},
        {"a rounded step after whole cents: 2.50, 3.51 (half away from zero)",
         [&] {
             lines("货品", {"2.50", "1.005"});
         },
         ColGoods, "3.51"},
        {"across zero: 0.50, -0.01, 0.99 (exact 0.995)",
         [&] {
             // 0.50 - 0.505 is -0.005, which rounds away from zero to -0.01; adding 1 gives 0.99.
             // Rounding the exact 0.995 at the end would give 1.00.
             lines("手工疗程", {"0.50", "-0.505", "1"});
         },
         ColManual, "0.99"},
        {"tenths stay exact: 0.10, 0.20, 0.30",
         [&] {
             lines("服务", {"0.1", "0.1", "0.1"});
         },
         ColService, "0.30"},
        {"a whole zero is written 0.00", [&] { lines("服务", {"0"}); }, ColService, "0.00"},
        {"a course record as stored, then a course line: 1.2345, 2.23",
         [&] {
             // Course records are added before the bill lines, so the cell first shows 1.2345 as
             // stored; the line then makes it 2.2345, written 2.23.
             course("C1", "E1", "1.2345", "2026-11-04");
             line("L1", "疗程", "E1", "李丽", "1", "无", "", "", "0", "无");
         },
         ColCourse, "2.23"},
        {"card sales by an amount and by a rate: 12.5 as stored, 62.50",
         [&] {
             db().insert("tbl_selldraw",
                         {{"cardname", u("银卡")}, {"flag", u("金额")}, {"tnum", 12.5}});
             db().insert("tbl_selldraw",
                         {{"cardname", u("金卡")}, {"flag", u("提成率")}, {"tnum", 0.05}});
             // K1 earns the fixed 12.5 of its kind whatever the price. K2 earns 1000 × 0.05 = 50,
             // and this second addition brings the cell to two decimals.
             const std::pair<const char*, const char*> sales[] = {{"K1", "银卡"}, {"K2", "金卡"}};
             for (const auto& [id, card] : sales)
                 db().insert("tbl_cardgrant", {{"cardid", u(id)},
                                               {"cardname", u(card)},
                                               {"sellnameno", u("E1")},
                                               {"sellmoney", u("1000")},
                                               {"grantdate", u("2026-11-10")}});
         },
         ColCardSale, "62.50"},
        {"a whole course record as stored, then a course line: 30, 40.00",
         [&] {
             course("C1", "E1", "30", "2026-11-04");
             line("L1", "疗程", "E1", "李丽", "10", "无", "", "", "0", "无");
         },
         ColCourse, "40.00"},
    };
    for (const Case& c : cases) {
        // All cases share one test body, so the trace is what names the failing one.
        SCOPED_TRACE(c.name);
        // The cases reuse numbers such as L1, K1 and E1, so leftovers would collide or be added
        // in. A case that fills a table outside this list needs that table added here.
        for (const char* t : {"tbl_employee", "tbl_salevou", "tbl_salevoumx", "tbl_saleemployee",
                              "tbl_selldraw", "tbl_cardgrant", "tbl_empdraw"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(u(t)));
        emp("E1", "李丽");
        c.fill();
        EXPECT_EQ(rowOf(run(), "E1")[c.col], u(c.expected));
    }
}

// A number settles whose line it is even when the name is shared. With the number empty, two
// employees fit the name and the 5 is credited to nobody, so E2 has 8.00 and not 13.00.
TEST_F(Wages, NamesakesAreNeverMerged) {
    emp("E1", "李丽");
    emp("E2", "李丽");
    line("L1", "服务", "E2", "李丽", "8", "金额", "", "", "0", "无");
    line("L2", "服务", "", "李丽", "5", "金额", "", "", "0", "无"); // whose? neither
    const auto rows = run();
    EXPECT_EQ(rowOf(rows, "E1")[ColService], u("0"));
    EXPECT_EQ(rowOf(rows, "E2")[ColService], u("8.00"));
}

struct CardCase {
    const char* name;
    const char* flag; // of the sale rule; "" for none
    double tnum;
    const char* expected;
};
class CardSale : public Wages, public ::testing::WithParamInterface<CardCase> {};

// The sale stores the card kind with a trailing blank and the rule without it, so the match has to
// ignore blanks. Its time, 20:00 on the last day, also checks that the period runs to the end of
// that day.
TEST_P(CardSale, ByTheKindsRule) {
    const CardCase& c = GetParam();
    emp("E1", "李丽");
    // An empty flag means no rule row at all. That is a different path from OtherFlag, where a
    // rule exists but its flag is neither known word; both end in 0.
    if (*c.flag)
        db().insert("tbl_selldraw",
                    {{"cardname", u("金卡")}, {"flag", u(c.flag)}, {"tnum", c.tnum}});
    db().insert("tbl_cardgrant", {{"cardid", u("K1")},
                                  {"cardname", u("金卡 ")},
                                  {"sellnameno", u("E1")},
                                  {"sellmoney", u("1000")},
                                  {"grantdate", u("2026-11-30 20:00:00")}});
    EXPECT_EQ(rowOf(run(), "E1")[ColCardSale], u(c.expected));
}
INSTANTIATE_TEST_SUITE_P(Rules, CardSale,
                         ::testing::Values(CardCase{"Rate", "提成率", 0.05, "50.00"},
                                           CardCase{"Amount", "金额", 12.5, "12.5"},
                                           CardCase{"NoRule", "", 0, "0"},
                                           CardCase{"OtherFlag", "别的", 3, "0"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The first 金卡 rule has prokind 否 and is passed over, though it comes first by name. F1 therefore
// earns 500 × 0.1 = 50.00 by the second rule and not the fixed 99.
TEST_F(Wages, RechargeByTheRuleInForceWithTheLowestId) {
    emp("E1", "李丽");
    emp("E2", "王芳");
    db().insert("tbl_brand", {{"brandname", u("充卡提成0")},
                              {"cardname", u("金卡")},
                              {"flag", u("金额")},
                              {"tnum", 99.0},
                              {"prokind", u("否")}});
    db().insert("tbl_brand", {{"brandname", u("充卡提成1")},
                              {"cardname", u("金卡")},
                              {"flag", u("提成率")},
                              {"tnum", 0.1},
                              {"prokind", u("是")}});
    db().insert("tbl_brand", {{"brandname", u("充卡提成2")},
                              {"cardname", u("银卡")},
                              {"flag", u("金额")},
                              {"tnum", 5.0},
                              {"prokind", u("是")}});
    // mrsno may be empty, in which case the employee is looked up by mrsname with the blanks cut
    // off.
    auto fill = [&](const char* lsid, const char* card, const char* mrsno, const char* mrs,
                    const char* money) {
        db().insert("tbl_fillcard", {{"lsid", u(lsid)},
                                     {"cardname", u(card)},
                                     {"mrsno", u(mrsno)},
                                     {"mrsname", u(mrs)},
                                     {"getmoney", u(money)},
                                     {"filldate", u("2026-11-11")}});
    };
    fill("F1", "金卡", "E1", "李丽", "500");
    fill("F2", "银卡", "", " 王芳 ", "300"); // an older row: by trimmed name
    // 铜卡 has no rule, so this recharge adds nothing and E1 stays at the 50.00 of F1.
    fill("F3", "铜卡", "E1", "李丽", "300"); // no rule
    const auto rows = run();
    EXPECT_EQ(rowOf(rows, "E1")[ColRecharge], u("50.00"));
    EXPECT_EQ(rowOf(rows, "E2")[ColRecharge], u("5"));
}

// Pairs an attendance word, as stored in jg, with the sheet column that must carry its fine.
struct FineCase {
    const char* word;
    int col;
};
class Fines : public Wages, public ::testing::WithParamInterface<FineCase> {};

// For 迟到 three rows at 10 each give 30, and the total falls to 3000 - 30 = 2970. The three rows
// share one date and each of them is still fined.
TEST_P(Fines, EachWordAtItsRate) {
    emp("E1", "李丽");
    db().insert("tbl_kqcssz", {{"cdkq", 10}, {"qqkq", 100}, {"ztkq", 20}, {"qj", 50}});
    for (int i = 0; i < 3; ++i)
        db().insert("tbl_ygkq",
                    {{"empid", u("E1")}, {"rq", u("2026-11-05")}, {"jg", u(GetParam().word)}});
    // A figure in jg instead of a word is not fined: it changes none of the four columns, and the
    // total below has no room for it.
    db().insert("tbl_ygkq",
                {{"empid", u("E1")}, {"rq", u("2026-11-05")}, {"jg", u("2.5")}}); // manual
    const auto rows = run();
    const auto r = rowOf(rows, "E1");
    // The rates stand in the order of the columns from ColLate to ColLeave, because the index is
    // the column minus ColLate. Those four columns must stay adjacent and in this order.
    const int fine[] = {10, 100, 20, 50};
    for (int c = ColLate; c <= ColLeave; ++c)
        EXPECT_EQ(r[c], c == GetParam().col ? QString::number(3 * fine[c - ColLate]) : u("0")) << c;
    // The totals row writes its sum with two decimals, 30.00, where the employee's own cell shows
    // the plain 30.
    EXPECT_EQ(rows.last()[GetParam().col],
              QString::number(3 * fine[GetParam().col - ColLate]) + u(".00"));
    EXPECT_EQ(r[ColTotal], QString::number(3000 - 3 * fine[GetParam().col - ColLate]));
}
INSTANTIATE_TEST_SUITE_P(Words, Fines,
                         ::testing::Values(FineCase{"迟到", ColLate}, FineCase{"旷工", ColAbsent},
                                           FineCase{"早退", ColEarly}, FineCase{"请假", ColLeave}));

// Cells are edited as text, the way a user changes the sheet, and nothing follows until
// recomputeTotals runs. It needs the totals row still at the end, since that is the row it
// rewrites.
TEST_F(Wages, TotalsFollowAnEdit) {
    emp("E1", "李丽", "1000");
    emp("E2", "王芳", "2000");
    auto rows = run();
    EXPECT_EQ(rows.last()[ColTotal], u("3000"));
    rows[0][ColReward] = u("12.5");
    rows[1][ColPenalty] = u("2");
    recomputeTotals(rows);
    EXPECT_EQ(rows[0][ColTotal], u("1012.5"));
    EXPECT_EQ(rows.last()[ColReward], u("12.50"));
    // E1 has 1000 + 12.5 = 1012.5 and E2 has 2000 - 2 = 1998, together 3010.5.
    EXPECT_EQ(rows.last()[ColTotal], u("3010.5"));
    // A cell that is no figure, a signed one among them, leaves its row's
    // total and its column's sum empty, and the save names it.
    for (const char* slip : {"abc", "-5", "+5"}) {
        SCOPED_TRACE(slip);
        // Every slip starts from a fresh copy of the good sheet, so a bad cell from one round
        // cannot affect the next.
        auto edited = rows;
        edited[1][ColPenalty] = u(slip);
        recomputeTotals(edited);
        EXPECT_EQ(edited[1][ColTotal], QString());
        EXPECT_EQ(edited.last()[ColPenalty], QString());
        EXPECT_EQ(edited[0][ColTotal], u("1012.5"));
        // The totals row is cut off before the check, as its own cell for the bad column is now
        // empty. The result is a row index and a column, here the second row.
        const auto bad = firstBadCell(edited.mid(0, 2));
        ASSERT_TRUE(bad.has_value());
        EXPECT_EQ(bad->first, 1);
        EXPECT_EQ(bad->second, int(ColPenalty));
    }
}

// Adds a ready sheet of two employees and a count of the rows stored for the month.
class WageSave : public Wages {
protected:
    // Also inserts the two employees, so it is meant to be called once per test. The totals row is
    // dropped because every row passed to saveWages becomes a stored row.
    QList<QStringList> sheet() {
        emp("E1", "李丽", "1000");
        emp("E2", "王芳", "2000");
        auto rows = run();
        rows.removeLast();
        return rows;
    }
    int stored() {
        return db().scalar("SELECT COUNT(*) FROM tbl_gz WHERE monthgz = '202611'").toInt();
    }
};

// Goes through the life of a stored month in order: not there, saved, refused a second time, then
// replaced. Each step relies on what the one before it left in the table.
TEST_F(WageSave, WritesTheMonthAndOverwritesWhole) {
    auto rows = sheet();
    EXPECT_FALSE(monthSaved(db(), "202611"));
    saveWages(db(), from, to, rows, false);
    EXPECT_EQ(stored(), 2);
    auto r = db().select("SELECT * FROM tbl_gz WHERE empno = 'E1'");
    EXPECT_EQ(r[0]["begindate"].toString(), u("2026-11-01"));
    // Read through Money so that the check compares the amount and not the form in which the
    // column returns it.
    EXPECT_EQ(Money::fromVariant(r[0]["summoney"]).toString(2), u("1000.00"));
    // Saving again without overwrite is refused by the key and writes nothing.
    EXPECT_THROW(saveWages(db(), from, to, rows, false), db::DbError);
    EXPECT_EQ(stored(), 2);
    // The row's total cell is left at its old value on purpose for the check below: the stored sum
    // is 1000 + 5 = 1005.00, so the save works the total out from the figures and does not copy
    // the cell.
    rows[0][ColReward] = u("5");
    // With E2 removed, one stored row afterwards shows that overwriting replaces the whole month
    // and does not just update the employees in the sheet.
    rows.removeLast();
    saveWages(db(), from, to, rows, true);
    EXPECT_EQ(stored(), 1);
    r = db().select("SELECT * FROM tbl_gz WHERE empno = 'E1'");
    EXPECT_EQ(Money::fromVariant(r[0]["summoney"]).toString(2), u("1005.00"));
}

TEST_F(WageSave, AFailureBetweenDeleteAndInsertKeepsTheStoredMonth) {
    const auto rows = sheet();
    saveWages(db(), from, to, rows, false);
    db().failAfterStatements(2); // the delete runs, the first insert fails
    EXPECT_THROW(saveWages(db(), from, to, rows, true), db::DbError);
    // Both old rows are back, so the delete and the inserts form one transaction; separately
    // committed, the delete would have left the month empty.
    EXPECT_EQ(stored(), 2);
}

TEST_F(WageSave, TwoWorkstationsSavingOneMonthOneSheetWins) {
    const auto rows = sheet();
    auto other = secondConnection();
    saveWages(db(), from, to, rows, false);
    // The second sheet is shorter, so the count tells the outcomes apart: 2 means the first sheet
    // stayed whole, 1 would mean it had been replaced. E1 is in both, which is what makes the key
    // refuse the insert.
    QList<QStringList> theirs = rows.mid(0, 1);
    EXPECT_THROW(saveWages(*other, from, to, theirs, false), db::DbError);
    EXPECT_EQ(stored(), 2);
}

// Needs no database, as only the query text and its parameters are built. The filters come in the
// order month, number, name; an empty one adds no parameter at all, so it does not narrow the
// result.
TEST(WageQuery, FiltersTrimmedInMonthThenNumberOrder) {
    db::Params p;
    const QString sql = wageQuerySql({u("202611"), u(""), u(" 李丽 ")}, &p);
    EXPECT_FALSE(sql.isEmpty());
    EXPECT_EQ(p.value("monthgz").toString(), u("202611"));
    EXPECT_EQ(p.value("empname").toString(), u("李丽"));
    EXPECT_FALSE(p.contains("empno"));
    // Months are written as year and two-digit month, the same form that tbl_gz keeps in monthgz.
    EXPECT_EQ(monthsOfYear(2026).first(), u("202601"));
    EXPECT_EQ(monthsOfYear(2026).last(), u("202612"));
}

} // namespace
