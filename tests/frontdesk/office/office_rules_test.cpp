// Tests of the office rules: shop details, unlock and password, expenses, appointments, fee,
// ticket.
#include "common/print/recording_device.h"
#include "common/security/password.h"
#include "frontdesk/office/appointment_ticket.h"
#include "frontdesk/office/appointments.h"
#include "frontdesk/office/entrance_fee.h"
#include "frontdesk/office/expenses.h"
#include "frontdesk/office/passwords.h"
#include "frontdesk/office/shop_info.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"
#include "support/typed_inputs.h"

using testing_support::DbTest;
using namespace frontdesk::office;

namespace {

// ---- shop

struct ShopCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* company;
    const char* months;
    const char* money;
    const char* refusal; // "" when it saves
};

class ShopRefusals : public ::testing::TestWithParam<ShopCase> {};

// The check looks at the form alone and needs no database. Fields not set here stay empty, so the
// "ok" case also shows that they are not required.
TEST_P(ShopRefusals, Case) {
    const ShopCase& c = GetParam();
    ShopForm f;
    f.company = QString::fromUtf8(c.company);
    f.dayNum1 = QString::fromUtf8(c.months);
    f.surmoney = QString::fromUtf8(c.money);
    EXPECT_EQ(shopRefusal(f), QString::fromUtf8(c.refusal));
}

// Both thresholds may be blank, but a filled one must be readable: 1.5 is no whole number of
// months, and the comma in 1,000 is not accepted as a thousands separator. A name of spaces counts
// as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopRefusals,
    ::testing::Values(
        ShopCase{"ok", "美丽坊", "3", "100.5", ""},
        ShopCase{"empty_thresholds", "美丽坊", "", "", ""},
        ShopCase{"spaces_name", "   ", "3", "1", "美容院名不能为空"},
        ShopCase{"months_fraction", "美丽坊", "1.5", "1", "进店提醒必须是整月数，请重新输入！"},
        ShopCase{"months_text", "美丽坊", "三", "1", "进店提醒必须是整月数，请重新输入！"},
        ShopCase{"money_text", "美丽坊", "3", "1,000", "余额必须是数字，请重新输入！"}),
    [](const auto& i) { return std::string(i.param.name); });

class Office : public DbTest {};

TEST_F(Office, ShopRowMadeOnceThenUpdatedKeepingTheHiddenValue) {
    // Without the seed's row the first save has to insert, and the second then has to find that
    // row and update it.
    db().exec("DELETE FROM tbl_srmm"); // the seed's row
    EXPECT_FALSE(loadShop(db()).has_value());
    // Some values carry blanks around them; the row read back shows them trimmed.
    ShopForm f{" 美丽坊 ", "123", "路1号", "谢谢", " 3 ", "30", "100.50"};
    saveShop(db(), f);
    auto rows = db().select("SELECT * FROM tbl_srmm");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["company"].toString(), QStringLiteral("美丽坊"));
    // This column is not filled from the form, where no value is 1; the save sets it itself when
    // it makes the row.
    EXPECT_EQ(rows[0]["srmm"].toString(), "1");
    EXPECT_EQ(rows[0]["day_num1"].toString(), "3");
    ShopForm g = *loadShop(db());
    EXPECT_EQ(g.dayNum2, "30");
    // The amount comes back with both decimals, so a form that is loaded and saved again does not
    // change it.
    EXPECT_EQ(g.surmoney, "100.50");
    g.company = QStringLiteral("新名");
    saveShop(db(), g);
    rows = db().select("SELECT * FROM tbl_srmm");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["company"].toString(), QStringLiteral("新名"));
    EXPECT_EQ(rows[0]["day_num2"].toString(), "30");
}

// ---- unlock and password

class Passwords : public DbTest {
protected:
    // 01 and 02 are ordinary employees, 09 is the 管理员, and 05 has left (离职). The last one has a
    // valid password, so a refusal can only come from the state.
    void SetUp() override {
        DbTest::SetUp();
        addEmployee("01", QStringLiteral("张三"), "pw1");
        addEmployee("02", QStringLiteral("李四"), "pw2");
        addEmployee("09", QStringLiteral("管理员"), "adm");
        addEmployee("05", QStringLiteral("王五"), "pw5", QStringLiteral("离职"));
    }
    QString hash(const char* id) {
        return db()
            .scalar("SELECT mm FROM tbl_employee WHERE empid = :id", {{"id", id}})
            .toString();
    }
};

// The last argument of the check is the employee whose lock it is, 01. That employee and the 管理员
// may unlock; 02 is turned away even with the right password.
TEST_F(Passwords, WhoMayUnlock) {
    struct Row {
        const char* number;
        const char* password;
        Unlock want;
    };
    // Blanks around number and password are ignored, but case counts. An employee who has left
    // gets the same answer as a number that does not exist.
    const Row rows[] = {
        {"01", "pw1", Unlock::Ok},
        {" 01 ", " pw1 ", Unlock::Ok},
        {"09", "adm", Unlock::Ok},
        {"02", "pw2", Unlock::NotAllowed},
        {"05", "pw5", Unlock::NoSuchUser},
        {"77", "x", Unlock::NoSuchUser},
        {"01", "PW1", Unlock::WrongPassword},
    };
    for (const Row& r : rows)
        EXPECT_EQ(checkUnlock(db(), r.number, r.password, "01"), r.want) << r.number;
    EXPECT_EQ(unlockMessage(Unlock::WrongPassword), QStringLiteral("密码错误,请核对!"));
}

TEST_F(Passwords, ChangeChecksInOrderAndStoresTheHashOfTheTrimmedText) {
    const QString before = hash("01");
    struct Row {
        const char* number;
        const char* old;
        const char* neu;
        const char* confirm;
        Change want;
    };
    // Each row passes the checks before the one it fails, which fixes their order: user, old
    // password, empty new one, mismatch. The third row types " " and "", which differ as typed but
    // are both empty once trimmed.
    const Row rows[] = {
        {"05", "pw5", "n", "n", Change::NoSuchUser},
        {"01", "bad", "n", "n", Change::WrongOld},
        {"01", "pw1", " ", "", Change::EmptyNew},
        {"01", "pw1", "abc", "abd", Change::Mismatch},
    };
    for (const Row& r : rows)
        EXPECT_EQ(changePassword(db(), r.number, r.old, r.neu, r.confirm), r.want) << r.neu;
    // None of the four refusals may have touched the stored hash.
    EXPECT_EQ(hash("01"), before);
    // " neu " and "neu" agree because both are trimmed before they are compared, and the trimmed
    // text is what gets hashed.
    EXPECT_EQ(changePassword(db(), " 01", " pw1 ", " neu ", "neu"), Change::Changed);
    EXPECT_TRUE(security::verifyPassword("neu", hash("01")));
    EXPECT_NE(hash("01"), QStringLiteral("neu"));
    EXPECT_EQ(changeMessage(Change::Mismatch), QStringLiteral("密码两次输入错误,请核对!"));
}

// ---- expenses

TEST_F(Office, ExpenseAmountStoredToTheCentAndTotalled) {
    EXPECT_EQ(expenseAmount("3", "2.5")->toString(2), "7.50");
    // 3 times 0.333 is 0.999, rounded to the cent as 1.00. Printing four places shows that the
    // rounding happened in the amount itself and not in the printing.
    EXPECT_EQ(expenseAmount("3", "0.333")->toString(4), "1.0000");
    EXPECT_FALSE(expenseAmount("three", "2").has_value());
    // An empty price gives no amount at all, rather than one of zero.
    EXPECT_FALSE(expenseAmount("3", "").has_value());

    saveExpense(db(), {QDate(2026, 6, 1), QStringLiteral(" 水电 "), "3", "2.5", "张三", ""});
    saveExpense(db(), {QDate(2026, 6, 10), QStringLiteral("房租"), "1", "1000", "", ""});
    // 0.1 times 0.3 is 0.03, an amount small enough to vanish if the factors were rounded first.
    saveExpense(db(), {QDate(2026, 7, 1), QStringLiteral("水电"), "0.1", "0.3", "", ""});
    // The lowest id is the first expense saved; its name was given with blanks and is stored
    // without them.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT \"项目名称\" FROM \"费用支出\" WHERE id = "
                                         "(SELECT MIN(id) FROM \"费用支出\")"))
                  .toString(),
              QStringLiteral("水电"));
    // An empty name takes in all items: 7.50 + 1000.00 + 0.03 = 1007.53.
    EXPECT_EQ(expenseTotal(db(), "").toString(2), "1007.53");
    // The name searched for is trimmed too. 水电 has 7.50 in June and 0.03 in July, together 7.53.
    EXPECT_EQ(expenseTotal(db(), QStringLiteral(" 水电")).toString(2), "7.53");
    EXPECT_EQ(expenseTotal(db(), QStringLiteral("水电"), QDate(2026, 6, 1), QDate(2026, 6, 30))
                  .toString(2),
              "7.50");
    // Starting on 2 June leaves out the expense of the 1st, while the case above, starting on the
    // 1st, counts it: the first day belongs to the range.
    EXPECT_EQ(expenseTotal(db(), "", QDate(2026, 6, 2), QDate(2026, 6, 30)).toString(2), "1000.00");
    // No matching row gives a total of zero, not an empty value.
    EXPECT_EQ(expenseTotal(db(), QStringLiteral("无此项")).toString(2), "0.00");
}

TEST_F(Office, ExpenseRefusalsSayWhy) {
    EXPECT_EQ(expenseRefusal({QDate(2026, 6, 1), " ", "1", "1", "", ""}),
              QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(expenseRefusal({QDate(2026, 6, 1), "a", "x", "1", "", ""}),
              QStringLiteral("项目数量必须是数字，请重新输入！"));
    // Exponent notation is refused, although a general number parser would read it as 1000.
    EXPECT_EQ(expenseRefusal({QDate(2026, 6, 1), "a", "1", "1e3", "", ""}),
              QStringLiteral("项目单价必须是数字，请重新输入！"));
    EXPECT_EQ(expenseRefusal({QDate(2026, 6, 1), "a", "1", "1", "", ""}), QString());
}

// ---- entrance fee

TEST_F(Office, EntranceFeeIsTheOneRow) {
    // With both fields empty the fee is complained about first.
    EXPECT_EQ(entranceFeeRefusal("", ""), QStringLiteral("无入会费信息，请重新输入！"));
    EXPECT_EQ(entranceFeeRefusal("10", " "), QStringLiteral("无折扣率信息，请重新输入！"));
    EXPECT_EQ(entranceFeeRefusal("1..0", "0.9"), QStringLiteral("入会费必须是数字，请重新输入！"));
    EXPECT_EQ(entranceFeeRefusal("10", "a"), QStringLiteral("折扣率必须是数字，请重新输入！"));
    saveEntranceFee(db(), "100", "0.9");
    // The second save replaces the first, so one row remains and it holds the later values.
    saveEntranceFee(db(), "200.5", "0.85");
    auto rows = db().select("SELECT rhf, zkl FROM tbl_rhf");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Money::fromVariant(rows[0]["rhf"]).toString(2), "200.50");
    EXPECT_DOUBLE_EQ(rows[0]["zkl"].toDouble(), 0.85);
}

// 入会费 and 月且余额少于 against the table of slips: read exactly in cents
// or refused with the window's word (the threshold may stay blank), nothing
// saved.
TEST_F(Office, TypedAmountsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    // The table maps each typed text to the expected outcome: a refusal message, or the amount
    // stored. The second message is the one for a fee left blank.
    const QMap<QString, Verdict> fee =
        typed_inputs::amountVerdicts(QStringLiteral("入会费必须是数字，请重新输入！"),
                                     QStringLiteral("无入会费信息，请重新输入！"));
    typed_inputs::walk(fee, [&](const QString& text, const Verdict&) {
        // The old row goes first, so the amount read back can only come from the text being tried.
        db().exec("DELETE FROM tbl_rhf");
        Verdict v{entranceFeeRefusal(text, "0.9")};
        // As in the window, saving follows only when nothing was refused; a refused text leaves
        // the stored part empty.
        if (v.refused.isEmpty()) {
            saveEntranceFee(db(), text, "0.9");
            v.stored = Money::fromVariant(db().scalar("SELECT rhf FROM tbl_rhf")).toString(2);
        }
        return v;
    });
    QMap<QString, Verdict> threshold =
        typed_inputs::amountVerdicts(QStringLiteral("余额必须是数字，请重新输入！"), {});
    // A blank threshold is allowed, so both blank entries are replaced: no refusal, and a null in
    // the database.
    threshold["empty"] = threshold["blanks"] = {{}, QStringLiteral("null")};
    typed_inputs::walk(threshold, [&](const QString& text, const Verdict&) {
        ShopForm f;
        // The name is filled in so that a refusal can only concern the amount.
        f.company = QStringLiteral("美丽坊");
        f.surmoney = text;
        Verdict v{shopRefusal(f)};
        if (v.refused.isEmpty()) {
            saveShop(db(), f);
            const QVariant m = db().scalar("SELECT surmoney FROM tbl_srmm");
            // A null is reported under its own word, since converting it to money could hide the
            // difference between no threshold and one of zero.
            v.stored = m.isNull() ? QStringLiteral("null") : Money::fromVariant(m).toString(2);
        }
        return v;
    });
}

// ---- appointments

class Appointments : public DbTest {
protected:
    AppointmentForm form(const char* member = "张三") {
        AppointmentForm f;
        f.memname = QString::fromUtf8(member);
        f.memcode = "M0001";
        f.proid = "fw1";
        f.proname = QStringLiteral("面部护理");
        f.meno = QStringLiteral("早到");
        f.mrsname = QStringLiteral("李四");
        f.mrscode = "02";
        // Date and time are joined on saving: these two become the exectime 2026-06-15 14:30:00.
        f.alarmDate = QDate(2026, 6, 15);
        f.alarmTime = QTime(14, 30);
        return f;
    }
    // Puts the counter for appointment numbers in a known state: the day it carries and the next
    // number to give out.
    void setCounter(const char* hdate, int n) {
        db().exec("UPDATE tbl_frontid SET hdate = :h, basenum = :n WHERE flag = 'yy'",
                  {{"h", hdate}, {"n", n}});
    }
    // A number that is not found gives an empty map, so comparing a field then fails cleanly
    // instead of reading past the end of a list.
    QVariantMap row(const QString& lsid) {
        auto r = db().select(kAppointmentSql, {{"lsid", lsid}});
        return r.isEmpty() ? QVariantMap() : r[0];
    }
    // A fixed booking moment, passed in by each test, so that the numbers and times expected do
    // not depend on the clock.
    const QDateTime now{QDate(2026, 6, 15), QTime(9, 5, 7)};
};

TEST_F(Appointments, NumberCarriesTheCountersDayThenTodays) {
    // The counter still carries the day before. The first number uses that day and 7, giving
    // yy202606147, and moves the counter on to today and 8; the second becomes yy202606158 and
    // leaves 9. A new day does not restart the count.
    setCounter("2026-06-14", 7);
    const Booked a = addAppointment(db(), form(), now);
    const Booked b = addAppointment(db(), form("王五"), now);
    EXPECT_EQ(a.lsid, "yy202606147");
    EXPECT_EQ(b.lsid, "yy202606158");
    auto c = db().select("SELECT hdate, basenum FROM tbl_frontid WHERE flag = 'yy'");
    EXPECT_EQ(c[0]["hdate"].toString(), "2026-06-15");
    EXPECT_EQ(c[0]["basenum"].toInt(), 9);
    const QVariantMap r = row(a.lsid);
    EXPECT_EQ(r["zt"].toString(), QStringLiteral("等待"));
    EXPECT_EQ(r["bespeak"].toString(), "2026-06-15 09:05:07");
    EXPECT_EQ(r["exectime"].toString(), "2026-06-15 14:30:00");
}

TEST_F(Appointments, MissingOrDoubledCounterWritesNothing) {
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'yy'");
    EXPECT_EQ(addAppointment(db(), form(), now).error, numbering::Error::Missing);
    // Two rows for the same flag leave it open which one counts, so booking is refused just as it
    // is when there is none.
    db().exec("INSERT INTO tbl_frontid (flag, hdate, basenum) VALUES ('yy', '2026-06-01', 1)");
    db().exec("INSERT INTO tbl_frontid (flag, hdate, basenum) VALUES ('yy', '2026-06-01', 5)");
    EXPECT_EQ(addAppointment(db(), form(), now).error, numbering::Error::Doubled);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_bespeak").toInt(), 0);
}

TEST_F(Appointments, TwoDesksAtOnceNeverShareANumber) {
    setCounter("2026-06-15", 1);
    constexpr int kDesks = 4, kEach = 5;
    // Each desk works over its own database connection, so the bookings really compete for the
    // counter's row.
    const auto errors =
        testing_support::runOnConnections(kDesks, programDir(), [&](db::Db& c, int) {
            for (int i = 0; i < kEach; ++i)
                ASSERT_EQ(addAppointment(c, form(), now).error, numbering::Error::None);
        });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT lsid) FROM tbl_bespeak").toInt(), kDesks * kEach);
    // 4 desks with 5 bookings each take the counter from 1 to 21: no number was used twice and
    // none was lost.
    EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'yy'").toInt(),
              1 + kDesks * kEach);
}

TEST_F(Appointments, ModifyKeepsBookingTimeAndStateAndFullWidthMemberNumber) {
    const QString lsid = addAppointment(db(), form(), now).lsid;
    // Set to done before the change, so that a modification resetting the state to waiting would
    // be noticed.
    ASSERT_TRUE(setAppointmentState(db(), lsid, kDone));
    AppointmentForm f = form();
    f.memcode = "M12345678901"; // twelve characters: tbl_member.memno's width
    f.alarmTime = QTime(16, 0);
    ASSERT_TRUE(modifyAppointment(db(), lsid, f));
    QVariantMap r = row(lsid);
    EXPECT_EQ(r["memcode"].toString(), "M12345678901");
    EXPECT_EQ(r["bespeak"].toString(), "2026-06-15 09:05:07");
    EXPECT_EQ(r["zt"].toString(), QStringLiteral("完毕"));
    EXPECT_EQ(r["exectime"].toString(), "2026-06-15 16:00:00");
    // An unknown number reports failure instead of passing for a change.
    EXPECT_FALSE(modifyAppointment(db(), "yy-none", f));
    ASSERT_TRUE(setAppointmentState(db(), lsid, kWaiting));
    EXPECT_EQ(row(lsid)["zt"].toString(), QStringLiteral("等待"));
}

TEST_F(Appointments, QueryFilters) {
    addAppointment(db(), form("张三"), now);
    AppointmentForm other = form("王五");
    other.memcode = "X0002";
    other.mrsname = QStringLiteral("赵六");
    addAppointment(db(), other, now.addDays(1));
    struct Row {
        const char* what;
        AppointmentFilter f;
        int want;
    };
    const QDateTime lo(QDate(1950, 1, 1), QTime(9, 25, 54));
    const QDateTime hi(QDate(3000, 1, 1), QTime(9, 28, 5));
    AppointmentFilter all{lo, hi};
    AppointmentFilter byCode = all;
    byCode.memcode = "M0";
    AppointmentFilter byName = all;
    byName.memname = QStringLiteral(" 王五 ");
    // Both limits are the booking moment of the first row, which is still found. The range applies
    // to the booking time: both rows share the same exectime, and the second was booked a day
    // later.
    AppointmentFilter bothEnds{now, now};
    AppointmentFilter byState = all;
    // Both appointments are still waiting, so none is found as done.
    byState.zt = QStringLiteral("完毕");
    AppointmentFilter wildcard = all;
    // Used as a pattern, "%" would match both member numbers; taken literally, no number begins
    // with it.
    wildcard.memcode = "%";
    const Row rows[] = {{"all", all, 2},       {"code prefix", byCode, 1},
                        {"name", byName, 1},   {"both ends included", bothEnds, 1},
                        {"state", byState, 0}, {"pattern chars literal", wildcard, 0}};
    for (const Row& r : rows) {
        // The filter's values are passed beside the SQL as parameters, so both must go into the
        // same select.
        db::Params p;
        const QString sql = appointmentFilterSql(r.f, &p);
        EXPECT_EQ(db().select(sql, p).size(), r.want) << r.what;
    }
}

TEST_F(Appointments, BirthdaysOnTheDaysMonthAndDayOnly) {
    db().insert("tbl_member", {{"memno", "L1"}, {"memname", "闰"}, {"birthday", "2000-02-29"}});
    db().insert("tbl_member", {{"memno", "L2"}, {"memname", "平"}, {"birthday", "1990-02-28"}});
    db().insert("tbl_member", {{"memno", "L3"}, {"memname", "三"}, {"birthday", "1990-03-01"}});
    // Returns the member numbers found for a day, joined by commas, so that an extra match shows
    // as well as a missing one.
    auto on = [&](QDate d) {
        QStringList out;
        for (const QVariantMap& r : db().select(kBirthdayMembersSql, {{"md", d.toString("MM-dd")}}))
            out << r["memno"].toString();
        return out.join(',');
    };
    EXPECT_EQ(on(QDate(2028, 2, 29)), "L1");
    // A birthday on 29 February is not moved in an ordinary year: neither 28 February nor 1 March
    // 2027 lists L1.
    EXPECT_EQ(on(QDate(2027, 2, 28)), "L2");
    EXPECT_EQ(on(QDate(2027, 3, 1)), "L3");
}

TEST(Ticket, TextsAndPositions) {
    print::RecordingDevice dev;
    TicketData t{QStringLiteral("张三"),  QStringLiteral("面部护理"), QStringLiteral("早到"),
                 QDate(2026, 6, 15),      QTime(14, 30, 5),           "123",
                 QStringLiteral("路1号"), QStringLiteral("谢谢")};
    paintAppointmentTicket(dev, t);
    struct Want {
        const char* text;
        int x, y;
        // Given in units of 1/96 inch and not in points: 8 becomes 6 points and 10 becomes 7.5,
        // hence the factor 0.75 in the check.
        double pt;
    };
    // Below the title the lines start at y 50 and follow every 30 units. The first three have
    // label and value as separate texts with their own x, while the others are drawn as one text.
    const Want want[] = {{"会员预约票据", 110, 0, 10},
                         {"会员名称:", 10, 50, 8},
                         {"张三", 130, 50, 8},
                         {"项目名称:", 10, 80, 8},
                         {"面部护理", 130, 80, 8},
                         {"备注:", 10, 110, 8},
                         {"早到", 70, 110, 8},
                         {"日    期:2026-06-15", 10, 140, 8},
                         {"时    间:14:30:05", 10, 170, 8},
                         {"电    话:123", 10, 200, 8},
                         {"地    址:路1号", 10, 230, 8},
                         {"备    注:谢谢", 10, 260, 8}};
    for (const Want& w : want) {
        // The text is looked up in full, so a changed space or colon in a label already makes this
        // fail.
        const print::DrawnText* d = dev.find(QString::fromUtf8(w.text));
        ASSERT_NE(d, nullptr) << w.text;
        EXPECT_NEAR(d->topLeft.x(), w.x, 0.5) << w.text;
        EXPECT_NEAR(d->topLeft.y(), w.y, 0.5) << w.text;
        // An em of as many units of 1/96 inch as the font has points.
        EXPECT_NEAR(d->pointSize, w.pt * 0.75, 0.2) << w.text;
        EXPECT_EQ(d->family, QStringLiteral("宋体")) << w.text;
    }
    EXPECT_EQ(dev.pages, 1);
}

} // namespace
