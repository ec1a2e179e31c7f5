// Tests of the course visits: the tabs' course lists, the hand-over figures, the numbers, the visit
// save, goods used and the detail totals.
#include "billing_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/course_visits.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;

namespace {

// Gives each test a member M001 with a default card, one service S1 and two number counters, then
// offers small writers and readers for the tables a course visit touches. Tests add their own
// courses, because what a course has left decides most outcomes.
class CourseVisits : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the seeding below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addService(db(), "S1", QStringLiteral("面部护理"), "mbhl");
        // Both counters are pinned to one day and to 7. The literal numbers in visit() and the sum
        // of 14 in the failure test depend on these values.
        db().exec("UPDATE tbl_frontid SET hdate = '2026-12-01 08:00:00', basenum = 7 "
                  "WHERE flag = 'kd' OR flag = 'ls'");
    }

    // Adds one course: servertime is the visits it holds, exectime those already done, and ynvolid
    // kYes means it is still running. Give memno and memcode together for another member, since
    // the code is stored on the course row itself.
    void course(const QString& lsid, int servertime, int exectime,
                const QString& prokind = QStringLiteral("美容"), const QString& ynvolid = kYes,
                const QString& memno = "M001", const QString& memcode = "zs") {
        db().insert("tbl_empdraw", {{"lsid", lsid},
                                    {"prokind", prokind},
                                    {"memno", memno},
                                    {"memname", QStringLiteral("张三")},
                                    {"memcode", memcode},
                                    {"serverid", "S1"},
                                    {"servername", QStringLiteral("面部护理")},
                                    {"servercode", "mbhl"},
                                    {"servertime", servertime},
                                    {"exectime", exectime},
                                    {"ynvolid", ynvolid},
                                    {"zs", kNo}});
    }

    // Joins course number and card number as "T1/C001", so one comparison checks the rows, their
    // order and the card matched to each. A course whose member has no card shows as "T1/".
    QStringList listed(db::DataSet& ds) {
        QStringList out;
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.value(i, "lsid").toString() + "/" + ds.value(i, "cardid").toString();
        return out;
    }

    // A paid line of the course.
    void paidLine(const QString& saleid, const QString& lsid, const QString& course,
                  const QString& price, int num, double kw, const QString& lineBack = kNo,
                  const QString& headBack = kNo) {
        // Several lines may share a bill, so the header is written by the first call for a saleid.
        // A later call with the same saleid has its headBack ignored; a voided header therefore
        // needs a bill of its own, as K2 has.
        if (!db().exists("SELECT 1 FROM tbl_salevou WHERE saleid = :s", {{"s", saleid}}))
            db().insert("tbl_salevou",
                        {{"saleid", saleid}, {"memno", "M001"}, {"ynback", headBack}});
        db().insert("tbl_salevoumx", {{"saleid", saleid},
                                      {"lsid", lsid},
                                      {"lcid", course},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", price},
                                      {"salenum", num},
                                      {"kwdiscount", kw},
                                      {"ynback", lineBack},
                                      {"ynsave", kYes}});
    }

    // A request that saves as it stands against course("T1", 10, 3): three visits were done at
    // hand-over and this is the fourth. Tests change single fields from here, so a refusal can be
    // traced to that one change.
    VisitRequest visit(CourseMode mode = CourseMode::Beauty) {
        VisitRequest r;
        r.mode = mode;
        // Prefix, counter day, time 12:00:00, then the counter value 7 at the end.
        r.saleid = "B20261201120000"
                   "7";
        // The line number has the same parts in another order: the counter value 7 comes before
        // the time.
        r.lsid = "B202612017"
                 "120000";
        r.course = "T1";
        r.handedExectime = 3;
        r.memno = "M001";
        r.memname = QStringLiteral("张三");
        r.memcode = "zs";
        r.serverid = "S1";
        r.servername = QStringLiteral("面部护理");
        r.servercode = "mbhl";
        r.price = Money::fromString("33.33");
        r.cardname = QStringLiteral("金卡");
        r.cardid = "C001";
        r.lctime = "4";
        r.item = QStringLiteral("面部护理");
        r.photoplace = "/photos/a.jpg";
        r.remark = QStringLiteral("状态好");
        r.mrsno = "E1";
        r.mrsname = QStringLiteral("李美");
        r.zlno = "E2";
        r.zlname = QStringLiteral("王助");
        r.mrstc = "5";
        r.zltc = "2";
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        // Deliberately differs from the counters' day, 2026-12-01, so a visit date taken from the
        // wrong source shows up in the saved row.
        r.today = QDate(2026, 12, 15);
        return r;
    }

    int rows(const QString& sql) { return count(db(), sql); }
    // Reads T1 whatever course the request names, so tests that use it must have created T1.
    int exectime() { return rows("SELECT exectime FROM tbl_empdraw WHERE lsid = 'T1'"); }
    int basenum(const char* flag) {
        return rows(QStringLiteral("SELECT basenum FROM tbl_frontid WHERE flag = '%1'").arg(flag));
    }
    // Adds up the rows a save can insert, so zero means no insert was left behind. Updates to the
    // course and the counters do not show here; tests check those with exectime() and basenum().
    // Stock rows count only under voucher kind 24.
    int visitRows() {
        return rows("SELECT COUNT(*) FROM tbl_salevou") +
               rows("SELECT COUNT(*) FROM tbl_salevoumx") +
               rows("SELECT COUNT(*) FROM tbl_resultchange") +
               rows("SELECT COUNT(*) FROM tbl_saleemployee") +
               rows("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24'");
    }
};

// ---------------------------------------------------------------- course lists

TEST_F(CourseVisits, FullAndStoppedCoursesAreNotListed) {
    // Nine of ten visits done is the last state that is still listed. T2 has reached ten of ten,
    // and T3 has visits left but is stopped.
    course("T1", 10, 9);
    course("T2", 10, 10);
    course("T3", 10, 2, QStringLiteral("美容"), kNo);
    db::DataSet ds(db(), "courses");
    loadCoursesByCard(&ds, CourseMode::Beauty, "C001");
    EXPECT_EQ(listed(ds), QStringList{"T1/C001"});
}

TEST_F(CourseVisits, EachPageListsItsKind) {
    course("T1", 10, 0, QStringLiteral("美容"));
    course("T2", 10, 0, QStringLiteral("纤体"));
    course("T3", 10, 0, QStringLiteral("美发"));
    db::DataSet ds(db(), "courses");
    // The single letter "z" finds member code "zs", so a partly typed code is enough. Beauty
    // covers both 美容 and 美发, while the slimming list below holds 纤体 alone.
    loadCoursesByMemcode(&ds, CourseMode::Beauty, "z");
    EXPECT_EQ(listed(ds), (QStringList{"T1/C001", "T3/C001"}));
    loadCoursesByMemcode(&ds, CourseMode::Slimming, "z");
    EXPECT_EQ(listed(ds), QStringList{"T2/C001"});
}

TEST_F(CourseVisits, MemberWithoutCardIsListedAndOneWithTwoCardsTwice) {
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    course("T1", 10, 0, QStringLiteral("美容"), kYes, "M002", "ls");
    // M002 has no card row, yet the course must still be listed, with an empty card number.
    db::DataSet ds(db(), "courses");
    loadCoursesByMemcode(&ds, CourseMode::Beauty, "ls");
    EXPECT_EQ(listed(ds), QStringList{"T1/"});
    course("T2", 10, 0);
    // Only the card number is changed from the defaults, so this becomes a second card of M001.
    // The list then has one row per card, and T2 appears twice with different card numbers.
    Card second;
    second.cardid = "C002";
    addCard(db(), second);
    loadCoursesByMemcode(&ds, CourseMode::Beauty, "zs");
    EXPECT_EQ(listed(ds), (QStringList{"T2/C001", "T2/C002"}));
    loadCoursesByMemcode(&ds, CourseMode::Beauty, "%"); // typed text, not a pattern
    EXPECT_TRUE(ds.isEmpty());
}

// ---------------------------------------------------------------- hand-over

TEST_F(CourseVisits, PerVisitPriceCountsOnlyUnvoidedPaidLines) {
    course("T1", 3, 0);
    EXPECT_EQ(shortestText(perVisitPrice(db(), "M001", "T1", 3)), "0"); // no lines
    paidLine("K1", "L1", "T1", "50", 2, 1.0);                           // 100
    paidLine("K1", "L2", "T1", "80", 1, 0.0);                           // free: left out
    paidLine("K1", "L3", "T1", "90", 1, 1.0, kYes);                     // line voided
    paidLine("K2", "L4", "T1", "70", 1, 1.0, kNo, kYes);                // header voided
    paidLine("K3", "L5", "T9", "60", 1, 1.0);                           // another course
    // Only the first line counts: 50 x 2 x 1.0 = 100, and 100 / 3 is rounded to 33.33.
    EXPECT_EQ(shortestText(perVisitPrice(db(), "M001", "T1", 3)), "33.33");
    // The number of visits comes from the argument, not from the course row, which says 3: 100 / 8
    // = 12.5. The text drops the trailing zero.
    EXPECT_EQ(shortestText(perVisitPrice(db(), "M001", "T1", 8)), "12.5");
    // Zero visits gives a price of 0 instead of a division by zero.
    EXPECT_EQ(shortestText(perVisitPrice(db(), "M001", "T1", 0)), "0");
    EXPECT_EQ(shortestText(perVisitPrice(db(), "M002", "T1", 3)), "0");
}

// Commissions are looked up by card kind and service together. The last argument is true for the
// beauty lookup and also restricts the kind of the price row.
TEST_F(CourseVisits, CommissionDefaultsComeFromTheCardKindsPriceRow) {
    addPrice(db(), QStringLiteral("金卡"), "S1", "50", "6.5", "");
    addPrice(db(), QStringLiteral("无"), "S1", "60", "3", "1");
    Commissions c = priceCommissions(db(), QStringLiteral("金卡"), "S1", true);
    EXPECT_TRUE(c.found);
    EXPECT_EQ(c.mrstc, "6.5");
    // An empty commission in the price row comes back as empty text, not as 0.
    EXPECT_EQ(c.zltc, "");
    c = priceCommissions(db(), "", "S1", true); // no card: the "无" row
    EXPECT_EQ(c.mrstc, "3");
    EXPECT_EQ(c.zltc, "1");
    // A card kind with no price row is reported as not found, although a "无" row exists. That row
    // serves members without a card and is no general fallback.
    EXPECT_FALSE(priceCommissions(db(), QStringLiteral("银卡"), "S1", true).found);
    // Changes both price rows, so the next two lookups differ only in the last argument: the
    // beauty lookup no longer accepts the row, the other one still does.
    db().exec("UPDATE tbl_cardsergood SET kind = :k", {{"k", QStringLiteral("纤体服务")}});
    EXPECT_FALSE(priceCommissions(db(), QStringLiteral("金卡"), "S1", true).found);
    EXPECT_TRUE(priceCommissions(db(), QStringLiteral("金卡"), "S1", false).found);
}

// ---------------------------------------------------------------- numbers

TEST_F(CourseVisits, NumbersTakeTheCounterRowsDayAndTheTime) {
    // With 12 here and 7 left on the other counter, the expected texts show which counter feeds
    // which number.
    db().exec("UPDATE tbl_frontid SET basenum = 12 WHERE flag = 'ls'");
    // The clock passed in says the 15th, but the numbers carry the counter row's day, the 1st.
    // Only the time, padded to 090507, comes from the clock.
    const VisitNumbers n =
        makeVisitNumbers(db(), "B", QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    EXPECT_EQ(n.verdict, NumberVerdict::Made);
    EXPECT_EQ(n.saleid, "B20261201090507"
                        "7");
    EXPECT_EQ(n.lsid, "B2026120112"
                      "090507");
    // Making numbers only reads the counters; a successful save moves them on. A visit that is
    // given up therefore uses no number.
    EXPECT_EQ(basenum("kd"), 7); // nothing stepped
}

TEST_F(CourseVisits, MissingOrDoubledCounterRowsMakeNoNumbers) {
    // A second "ls" row makes the counter ambiguous, so no number may be built from it.
    db().insert("tbl_frontid", {{"flag", "ls"}, {"basenum", 1}});
    EXPECT_EQ(makeVisitNumbers(db(), "B", QDateTime::currentDateTime()).verdict,
              NumberVerdict::Doubled);
    // The "ls" counter is still doubled at this point, so the next check also shows that a missing
    // counter is reported ahead of a doubled one.
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'kd'");
    EXPECT_EQ(makeVisitNumbers(db(), "B", QDateTime::currentDateTime()).verdict,
              NumberVerdict::Missing);
    EXPECT_EQ(numberMessage(NumberVerdict::Missing), QStringLiteral("此编号不存在,请立即维护!"));
    EXPECT_EQ(numberMessage(NumberVerdict::Doubled), QStringLiteral("此编号重复,请核对!"));
}

// ---------------------------------------------------------------- visit save

TEST_F(CourseVisits, BeautyVisitWritesAZeroWorthBillAndCountsTheCourse) {
    course("T1", 10, 3);
    ASSERT_EQ(saveVisit(db(), visit()), VisitVerdict::Saved);
    const QVariantMap line = db().select("SELECT * FROM tbl_salevoumx").first();
    EXPECT_EQ(line.value("prokind").toString(), QStringLiteral("手工疗程"));
    EXPECT_EQ(line.value("lcid").toString(), "T1");
    // The zero discount is what makes the bill worth nothing, while salemoney keeps the visit's
    // price of 33.33 for the record. Lines with a zero discount are also left out of
    // perVisitPrice, so visits do not raise the price of the course.
    EXPECT_EQ(line.value("kwdiscount").toDouble(), 0.0);
    EXPECT_EQ(line.value("ynsave").toString(), kYes);
    EXPECT_EQ(line.value("ynsub").toString(), kNo);
    EXPECT_EQ(Money::fromVariant(line.value("salemoney")), Money::fromString("33.33"));
    EXPECT_EQ(line.value("zlname").toString(), QStringLiteral("王助"));
    const QVariantMap v = db().select("SELECT * FROM tbl_resultchange").first();
    // In this table cardid holds the course number T1, not the member's card C001.
    EXPECT_EQ(v.value("cardid").toString(), "T1");
    EXPECT_EQ(v.value("lctime").toInt(), 4);
    EXPECT_EQ(v.value("rq").toString(), "2026-12-15");
    EXPECT_TRUE(v.value("syxm").toString().isEmpty()); // beauty keeps no remark or measures
    EXPECT_TRUE(v.value("sg").toString().isEmpty());
    const QVariantMap e = db().select("SELECT * FROM tbl_saleemployee").first();
    EXPECT_EQ(Money::fromVariant(e.value("mrstc")), Money::fromString("5"));
    EXPECT_EQ(e.value("zlflag").toString(), QStringLiteral("金额"));
    EXPECT_EQ(exectime(), 4);
    // A successful save moves both counters on by one, from 7 to 8.
    EXPECT_EQ(basenum("kd"), 8);
    EXPECT_EQ(basenum("ls"), 8);
    EXPECT_EQ(balance(db(), "C001"), Money::fromString("100")); // no card is charged
}

TEST_F(CourseVisits, SlimmingVisitKeepsItsMeasuresAndRemark) {
    course("T1", 10, 3, QStringLiteral("纤体"));
    VisitRequest r = visit(CourseMode::Slimming);
    // Each measure gets its own column name plus "1", so values stored in swapped columns would
    // fail the comparison, which equal values would not reveal.
    for (const QString& c : measureColumns())
        r.measures.insert(c, QString(c + "1"));
    ASSERT_EQ(saveVisit(db(), r), VisitVerdict::Saved);
    const QVariantMap v = db().select("SELECT * FROM tbl_resultchange").first();
    for (const QString& c : measureColumns())
        EXPECT_EQ(v.value(c).toString(), QString(c + "1"));
    EXPECT_EQ(v.value("syxm").toString(), QStringLiteral("状态好"));
}

// zlname and zltc are what is typed; flag and amount are expected in the commission row, and
// lineHasAssistant tells whether the sale line should carry an assistant number.
struct AssistantCase {
    const char* name;
    const char* zlname;
    const char* zltc;
    const char* flag;
    const char* amount;
    bool lineHasAssistant;
};
class AssistantCases : public CourseVisits, public ::testing::WithParamInterface<AssistantCase> {};

TEST_P(AssistantCases, CommissionRowFollowsTheAmountField) {
    course("T1", 10, 3);
    VisitRequest r = visit();
    // The request keeps assistant number E2 even when the name is emptied, so the cases show that
    // the name decides whether the line gets an assistant.
    r.zlname = QString::fromUtf8(GetParam().zlname);
    r.zltc = GetParam().zltc;
    ASSERT_EQ(saveVisit(db(), r), VisitVerdict::Saved);
    const QVariantMap e = db().select("SELECT * FROM tbl_saleemployee").first();
    // The flag follows the amount, not the name: no name with "3" still gives 金额 and 3, while an
    // empty amount gives 无 and 0.
    EXPECT_EQ(e.value("zlflag").toString(), QString::fromUtf8(GetParam().flag));
    EXPECT_EQ(Money::fromVariant(e.value("zltc")), Money::fromString(GetParam().amount));
    const QVariant zlno = db().scalar("SELECT zlno FROM tbl_salevoumx");
    // A null and an empty number both count as having no assistant.
    EXPECT_EQ(!zlno.isNull() && !zlno.toString().isEmpty(), GetParam().lineHasAssistant);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssistantCases,
    ::testing::Values(AssistantCase{"with_assistant", "王助", "2", "金额", "2", true},
                      AssistantCase{"empty_with_amount", "", "3", "金额", "3", false},
                      AssistantCase{"empty_without_amount", "", "", "无", "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// change alters one thing in a request that would otherwise save, so the verdict has a single
// cause.
struct RefusalCase {
    const char* name;
    std::function<void(VisitRequest&)> change;
    VisitVerdict verdict;
};
class Refusals : public CourseVisits, public ::testing::WithParamInterface<RefusalCase> {};

// Checks every kind of trace a save can leave: inserted rows, the course count and the bill
// counter. It also requires that each refusal has a message to show the user.
TEST_P(Refusals, WriteNothing) {
    course("T1", 10, 3);
    VisitRequest r = visit();
    GetParam().change(r);
    EXPECT_EQ(saveVisit(db(), r), GetParam().verdict);
    EXPECT_FALSE(visitMessage(GetParam().verdict).isEmpty());
    EXPECT_EQ(visitRows(), 0);
    EXPECT_EQ(exectime(), 3);
    EXPECT_EQ(basenum("kd"), 7);
}

// The text fields are read strictly: a blank name counts as none, "+4" is refused although it
// reads as 4, and "5元" is not cut down to 5. The last two cases disagree with the stored course:
// one claims 2 visits done against 3, the other names T2, which has no row in this test.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"no_beautician", [](VisitRequest& r) { r.mrsname = " "; },
                    VisitVerdict::NoBeautician},
        RefusalCase{"visit_number_zero", [](VisitRequest& r) { r.lctime = "0"; },
                    VisitVerdict::BadVisitNumber},
        RefusalCase{"visit_number_fraction", [](VisitRequest& r) { r.lctime = "4.5"; },
                    VisitVerdict::BadVisitNumber},
        RefusalCase{"visit_number_signed", [](VisitRequest& r) { r.lctime = "+4"; },
                    VisitVerdict::BadVisitNumber},
        RefusalCase{"commission_unreadable", [](VisitRequest& r) { r.mrstc = "5元"; },
                    VisitVerdict::BadAmount},
        RefusalCase{"commission_negative", [](VisitRequest& r) { r.mrstc = "-5"; },
                    VisitVerdict::BadAmount},
        RefusalCase{"assistant_commission_signed", [](VisitRequest& r) { r.zltc = "+2"; },
                    VisitVerdict::BadAmount},
        RefusalCase{"counted_meanwhile", [](VisitRequest& r) { r.handedExectime = 2; },
                    VisitVerdict::CourseChanged},
        RefusalCase{"course_stopped_meanwhile", [](VisitRequest& r) { r.course = "T2"; },
                    VisitVerdict::CourseChanged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseVisits, CourseCountedAtAnotherTillMeanwhileIsRefused) {
    course("T1", 10, 3);
    // Here the stored count moves on while the request still says 3. In the refusal cases above,
    // the request is changed instead.
    db().exec("UPDATE tbl_empdraw SET exectime = 4 WHERE lsid = 'T1'"); // the other till
    EXPECT_EQ(saveVisit(db(), visit()), VisitVerdict::CourseChanged);
    EXPECT_EQ(visitMessage(VisitVerdict::CourseChanged),
              QStringLiteral("此疗程在操作过程中已被非法修改,请核对!"));
    EXPECT_EQ(visitRows(), 0);
    // The other till's count must survive, neither stepped again nor put back to 3.
    EXPECT_EQ(exectime(), 4);
}

TEST_F(CourseVisits, LastVisitOfAFullCourseIsRefused) {
    // The handed-over count matches the stored one, so the refusal comes from the course being
    // full: a save would make it 4 of 3.
    course("T1", 3, 3);
    EXPECT_EQ(saveVisit(db(), visit()), VisitVerdict::CourseChanged);
    EXPECT_EQ(visitRows(), 0);
}

TEST_F(CourseVisits, NumberAlreadyUsedIsRefused) {
    course("T1", 10, 3);
    ASSERT_EQ(saveVisit(db(), visit()), VisitVerdict::Saved);
    VisitRequest again = visit();
    // The course now stands at 4, so the repeated request has to agree with it. Otherwise it would
    // be refused as a changed course and the number check would not be reached.
    again.handedExectime = 4;
    again.lctime = "5";
    EXPECT_EQ(saveVisit(db(), again), VisitVerdict::NumberUsed);
    // With a new bill number, the only clash left is the line number.
    again.saleid = "B-other";
    EXPECT_EQ(saveVisit(db(), again), VisitVerdict::NumberUsed); // the line number too
    EXPECT_EQ(exectime(), 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbl_resultchange"), 1);
}

TEST_F(CourseVisits, FailureAtAnyStepWritesNothing) {
    course("T1", 10, 3);
    VisitRequest r = visit();
    VisitGoods g;
    g.id = "G1";
    g.name = QStringLiteral("面膜");
    g.code = "mm";
    g.warehouse = QStringLiteral("总仓");
    r.goods = {g};
    int failures = 0;
    // Each round moves the injected failure one statement later until the save gets through. Every
    // failed round must leave the database as it was, because the next round saves the same
    // request with the same numbers.
    for (int n = 1;; ++n) {
        db().failAfterStatements(n);
        try {
            ASSERT_EQ(saveVisit(db(), r), VisitVerdict::Saved);
            db().failAfterStatements(0);
            break;
        } catch (const db::DbError&) {
            // The failure is switched off before the checks, as their own queries run on the same
            // database and could set it off.
            db().failAfterStatements(0);
            ++failures;
            ASSERT_EQ(visitRows(), 0) << "failure at " << n;
            ASSERT_EQ(exectime(), 3);
            // 7 + 7: neither counter has moved.
            ASSERT_EQ(basenum("kd") + basenum("ls"), 14);
        }
        // Stops the loop if the save never gets through, instead of letting the test run forever.
        ASSERT_LT(n, 80);
    }
    EXPECT_GE(failures, 7); // each of the seven writes of the save failed once
    EXPECT_EQ(rows("SELECT COUNT(*) FROM new_goods n JOIN tbl_salevoumx l ON l.lsid = n.voucher_id "
                   "WHERE n.voucher_kind = '24'"),
              1); // the goods grid's row, under the line number
    // One step from 3 in total: the failed rounds before the successful one added nothing.
    EXPECT_EQ(exectime(), 4);
}

TEST_F(CourseVisits, SlimmingModeWritesNoStockRows) {
    course("T1", 10, 3, QStringLiteral("纤体"));
    VisitRequest r = visit(CourseMode::Slimming);
    // A goods row in the beauty save writes a stock row, as the failure test shows. The same list
    // in slimming mode must be accepted but leave no stock row.
    VisitGoods g;
    g.id = "G1";
    r.goods = {g};
    ASSERT_EQ(saveVisit(db(), r), VisitVerdict::Saved);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '24'"), 0);
}

// ---------------------------------------------------------------- goods used

class GoodsUsed : public CourseVisits {
protected:
    // Adds three goods to service S1. They share one kind, but G3 has brand B and the others brand
    // A, so the brand filter can separate them. G2, the middle one, has no pre-sale, which lets
    // the take-all test stop halfway.
    void SetUp() override {
        CourseVisits::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* g : {"G1", "G2", "G3"}) {
            db().insert("tbl_servergoods", {{"serverid", "S1"},
                                            {"servername", QStringLiteral("面部护理")},
                                            {"goodsid", g},
                                            {"goodsname", QString(QStringLiteral("货") + g)}});
            db().insert("tbl_goods",
                        {{"goods_id", g},
                         {"goods_code", QString(g).toLower()},
                         {"goods_kind", QStringLiteral("院装")},
                         {"goods_brand", QString(g == QLatin1String("G3") ? "B" : "A")}});
        }
        presale("Y1", "G1");
        presale("Y3", "G3"); // G2 has none
    }
    void presale(const QString& ysid, const QString& goodsid, const QString& valid = kYes) {
        db().insert("tbl_goodsys", {{"ysid", ysid},
                                    {"goodsid", goodsid},
                                    {"goodsname", QString(QStringLiteral("货") + goodsid)},
                                    {"goodscode", goodsid.toLower()},
                                    {"ysdate", "2026-12-01"},
                                    {"ynvolid", valid}});
    }
    // Sorting by id gives the order in which goods were taken, and repeats stay visible.
    QStringList taken(const QString& lsid) {
        QStringList out;
        for (const QVariantMap& r : db().select(
                 "SELECT goodsid FROM tbl_usegoods WHERE lsid = :l ORDER BY id", {{"l", lsid}}))
            out << r.value("goodsid").toString();
        return out;
    }
};

TEST_F(GoodsUsed, TakeAllStopsAtTheFirstGoodsWithoutPresale) {
    db::DataSet ds(db(), "presold");
    loadPresold(&ds, "S1", QStringLiteral("全部"), QStringLiteral("全部"));
    ASSERT_EQ(ds.rowCount(), 3);
    // The result is the index of the row that stopped the run, here G2 at row 1. G3 has a pre-sale
    // but comes later, so it is not taken.
    EXPECT_EQ(takeAllPresold(db(), "L1", ds), 1);
    EXPECT_EQ(ds.value(1, "goodsid").toString(), "G2");
    EXPECT_EQ(taken("L1"), QStringList{"G1"});            // the row before it stays
    EXPECT_EQ(rows("SELECT COUNT(*) FROM new_goods"), 0); // taking goods moves no stock
}

TEST_F(GoodsUsed, TakeOneAndTheFilters) {
    db::DataSet ds(db(), "presold");
    // An empty kind means no filter, just as 全部 does in the test above; brand B leaves G3 alone.
    loadPresold(&ds, "S1", "B", "");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_TRUE(takePresold(db(), "L1", ds.rowMap(0)));
    EXPECT_TRUE(takePresold(db(), "L1", ds.rowMap(0))); // twice is two rows
    EXPECT_EQ(taken("L1"), (QStringList{"G3", "G3"}));
    // The row taken keeps the number of its pre-sale, Y3. Both rows come from the same pre-sale,
    // so reading either one will do.
    EXPECT_EQ(db().scalar("SELECT ysid FROM tbl_usegoods").toString(), "Y3");
    EXPECT_EQ(db().scalar("SELECT goodscode FROM tbl_usegoods").toString(), "g3");
    loadPresold(&ds, "S1", "A", QStringLiteral("院装"));
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_FALSE(takePresold(db(), "L1", ds.rowMap(1))); // G2: no pre-sale
    // Each brand appears once although two goods share A, and the entry for everything comes last.
    EXPECT_EQ(presoldBrands(db(), "S1"), (QStringList{"A", "B", QStringLiteral("全部")}));
    EXPECT_EQ(presoldKinds(db(), "S1"),
              (QStringList{QStringLiteral("院装"), QStringLiteral("全部")}));
}

TEST_F(GoodsUsed, CloseDropsAndANewNumberMovesTheGoodsTaken) {
    db::DataSet ds(db(), "presold");
    loadPresold(&ds, "S1", "", "");
    takePresold(db(), "L1", ds.rowMap(0));
    takePresold(db(), "L2", ds.rowMap(0));
    // Moves L2's goods to L3, as needed when a line gets a new number. Dropping L1 afterwards must
    // not touch them, because goods belong to a line by its number alone.
    moveUsedGoods(db(), "L2", "L3");
    dropUsedGoods(db(), "L1");
    EXPECT_TRUE(taken("L1").isEmpty());
    EXPECT_TRUE(taken("L2").isEmpty());
    EXPECT_EQ(taken("L3"), QStringList{"G1"});
}

TEST_F(GoodsUsed, DialogTakesTheOneValidPresale) {
    // Works from a goods number and finds the pre-sale itself, where takePresold gets a row of the
    // list. Taking does not use the pre-sale up, so G1 can be taken again below.
    EXPECT_EQ(takeGoodsys(db(), "L1", "G1"), TakeVerdict::Taken);
    EXPECT_EQ(takeGoodsys(db(), "L1", "G2"), TakeVerdict::NoPresale);
    // G1 now has two pre-sale rows but just one valid one, so it is still taken and not reported
    // as having several.
    presale("Y0", "G1", kNo); // an old, closed pre-sale does not count
    EXPECT_EQ(takeGoodsys(db(), "L1", "G1"), TakeVerdict::Taken);
    EXPECT_EQ(taken("L1"), (QStringList{"G1", "G1"}));
    EXPECT_EQ(takeMessage(TakeVerdict::NoPresale), QStringLiteral("此货品目前没有预售!"));
    EXPECT_EQ(takeMessage(TakeVerdict::SeveralPresales), QStringLiteral("此货品目前预售超出!"));
}

TEST_F(GoodsUsed, WithdrawingALineTakesItsGoods) {
    BillLine l;
    l.saleid = "K1";
    l.lsid = "L1";
    l.prokind = QStringLiteral("服务");
    l.proid = "S1";
    l.salemoney = Money::fromString("50");
    l.cardname = l.cardid = QStringLiteral("无");
    l.ynsub = l.ynpoint = kNo;
    l.mrstc = l.zltc = "0";
    ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
    ASSERT_EQ(takeGoodsys(db(), "L1", "G1"), TakeVerdict::Taken);
    // L2 never becomes a bill line here. Its goods are there to show that withdrawing L1 removes
    // goods by line number and leaves others in place.
    ASSERT_EQ(takeGoodsys(db(), "L2", "G3"), TakeVerdict::Taken);
    EXPECT_TRUE(withdrawLine(db(), "L1").found);
    EXPECT_TRUE(taken("L1").isEmpty());
    EXPECT_EQ(taken("L2"), QStringList{"G3"});
}

// ---------------------------------------------------------------- detail

TEST_F(CourseVisits, DetailTotalsSumServicesAndEverythingElseExactly) {
    db::DataSet ds(db(), "detail");
    // The totals are added up from the rows held in the data set, so it has to be loaded again
    // after each batch of inserts.
    auto load = [&] { ds.reopen("SELECT l.* FROM tbl_salevoumx l ORDER BY l.lsid"); };
    load();
    DetailTotals t = detailTotals(ds);
    EXPECT_EQ(t.goods.toString(), "0.00");
    EXPECT_EQ(t.service.toString(), "0.00");
    paidLine("K1", "L1", "T1", "0.1", 3, 1.0); // 0.3, which floats do not hold
    paidLine("K1", "L2", "T1", "0.2", 1, 1.0);
    db().insert("tbl_salevoumx", {{"saleid", "K2"},
                                  {"lsid", "L3"},
                                  {"prokind", QStringLiteral("售卡")},
                                  {"salemoney", "500"},
                                  {"salenum", 1},
                                  {"kwdiscount", 1.0}});
    // The zero discount makes this 33.33 line worth nothing, so it must leave both totals
    // unchanged.
    db().insert("tbl_salevoumx", {{"saleid", "K3"},
                                  {"lsid", "L4"},
                                  {"prokind", QStringLiteral("手工疗程")},
                                  {"salemoney", "33.33"},
                                  {"salenum", 1},
                                  {"kwdiscount", 0.0}});
    load();
    t = detailTotals(ds);
    // 0.1 x 3 + 0.2 x 1 = 0.5, compared as exact money. The card sale of 500 goes to the other
    // total, which takes whatever is not a service.
    EXPECT_EQ(t.service, Money::fromString("0.5"));
    EXPECT_EQ(t.goods, Money::fromString("500"));
    EXPECT_EQ(detailBalance(db(), "C001"), "100");
    // Both ways of saying "no card", 无 and empty text, give "0" rather than an error.
    EXPECT_EQ(detailBalance(db(), QStringLiteral("无")), "0");
    EXPECT_EQ(detailBalance(db(), ""), "0");
}

} // namespace
