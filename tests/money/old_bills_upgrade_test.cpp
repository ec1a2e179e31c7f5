// An older program's bills upgraded: their voucher uses and on-account items spread over the
// cash lines, then voided and reissued for the cash that was taken, and both cash reports after.
#include <tuple>

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "db/setup.h"
#include "frontdesk/billing/bill_reissue.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

const QDate kBillDay(2026, 12, 14);
const QDateTime kVoidDay(QDate(2026, 12, 16), QTime(10, 0));

// One old bill: its lines (card-paid when the flag says so), its old uses
// and items, then the line voided, and what the void and the reissues give.
struct OldBillCase {
    const char* name;
    QList<QPair<QString, bool>> lines; // amount, card-paid
    const char* use;                   // an old voucher use of the bill ("" none)
    const char* item;                  // an old open item on the first line ("" none)
    const char* placed;                // uses and items afterwards: "line:amount ..."
    const char* received;              // the reissue's 实收金额 before the void
    int voided;                        // the line voided (0-based)
    const char* back;                  // the void's 应找回
    const char* receivedAfter;         // the reissue of the lines left
    const char* note;                  // a text the upgrade's notes hold ("" none)
    const char* taken;                 // the cash both reports give the bill's day
};

void PrintTo(const OldBillCase& c, std::ostream* os) {
    *os << c.name;
}

class OldBills : public DbTest, public ::testing::WithParamInterface<OldBillCase> {
protected:
    // The two tables as an older program made them: no use names its line,
    // no item carries a void's mark.
    void makeOld() {
        db().exec("DROP INDEX IF EXISTS ix_daijinm_lsid");
        db().exec("ALTER TABLE tbl_daijinm DROP COLUMN lsid");
        db().exec("ALTER TABLE tbl_gzqk DROP COLUMN closedby");
        db().forgetTableInfo();
    }
    QString lsid(int i) const { return QStringLiteral("LS%1").arg(i + 1); }
    QString placed() {
        QStringList out;
        for (const QVariantMap& r : db().select(
                 "SELECT 'use' AS k, COALESCE(lsid, '-') AS l, salemoney AS a, id FROM tbl_daijinm "
                 "UNION ALL SELECT 'item', bhno, qkmoney, id FROM tbl_gzqk ORDER BY 1, 4"))
            out << r.value("k").toString() + "@" + r.value("l").toString() + ":" +
                       Money::fromVariant(r.value("a")).toString(2);
        return out.join(' ');
    }
    // One day's cash in both reports: 每日现金收入's 现金实收总额 (all lines)
    // and 毛利统计's 现金收入合计, "cash income / gross profit".
    QString cashOf(const QDate& d) {
        frontdesk::reports::CashIncome c;
        frontdesk::reports::computeCashIncome(db(), d, d, frontdesk::reports::BusinessLine::All,
                                              QString(), c);
        frontdesk::reports::GrossProfit g;
        frontdesk::reports::computeGrossProfit(db(), d, d, g);
        return Money::fromString(c.ssje).toString(2) + " / " +
               Money::fromString(g.cash).toString(2);
    }
    QString received() {
        return billing::reissueReceived(
                   db(), db().select("SELECT * FROM tbl_salevoumx WHERE saleid = 'KD1' "
                                     "AND ynback = '否' ORDER BY lsid"))
            .toString(2);
    }
};

TEST_P(OldBills, SpreadOverTheCashLinesThenVoidAndReissueTheCashTaken) {
    const OldBillCase& c = GetParam();
    makeOld();
    db().insert("tbl_cardgrant", {{"cardid", "C1"},
                                  {"memno", "M1"},
                                  {"surmoney", "100"},
                                  {"ynvolid", kYes},
                                  {"voldate", "2099-12-31"}});
    Money worth, cover = Money::fromString(QString::fromUtf8(c.use)),
                 item = Money::fromString(QString::fromUtf8(c.item));
    for (int i = 0; i < c.lines.size(); ++i) {
        const bool card = c.lines[i].second;
        db().insert("tbl_salevoumx", {{"saleid", "KD1"},
                                      {"lsid", lsid(i)},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", c.lines[i].first},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynsub", card ? kYes : kNo},
                                      {"cardid", card ? QStringLiteral("C1") : kNone},
                                      {"ynsave", kYes},
                                      {"ynback", kNo}});
        worth += Money::fromString(c.lines[i].first);
    }
    // The old received total: every line's worth less the item and the cover.
    db().insert("tbl_salevou", {{"saleid", "KD1"},
                                {"saledate", "2026-12-14"},
                                {"ynback", kNo},
                                {"ssje", (worth - item - cover).toVariant()},
                                {"mrormf", QStringLiteral("美容")}});
    if (*c.use)
        db().insert("tbl_daijinm", {{"saleid", "KD1"},
                                    {"memno", "M1"},
                                    {"d_no", "D1"},
                                    {"num", 1},
                                    {"salemoney", c.use},
                                    {"saledate", "2026-12-14"}});
    if (*c.item)
        db().insert("tbl_gzqk", {{"bhno", lsid(0)},
                                 {"qkmoney", c.item},
                                 {"flag", "1"},
                                 {"sx", QStringLiteral("开单")},
                                 {"fsrq", "2026-12-14"}});

    QStringList notes = salondb::upgradeSchema(db());
    EXPECT_EQ(placed(), QString::fromUtf8(c.placed));
    EXPECT_EQ(received(), c.received);
    if (*c.note)
        EXPECT_TRUE(notes.join('\n').contains(QString::fromUtf8(c.note)))
            << notes.join('\n').toStdString();
    // The voucher was drawn once: a spread use draws nothing again.
    EXPECT_EQ(db().scalar("SELECT COALESCE(SUM(num), 0) FROM tbl_daijinm").toInt(), *c.use ? 1 : 0);
    // Both reports give the bill's day the cash it took.
    const QString taken = QString::fromUtf8(c.taken);
    EXPECT_EQ(cashOf(kBillDay), taken + " / " + taken);

    const bool card = c.lines[c.voided].second;
    const billing::VoidResult v = billing::voidLine(
        db(), lsid(c.voided), card ? billing::VoidMode::Card : billing::VoidMode::Cash, kVoidDay);
    ASSERT_EQ(v.verdict, billing::VoidVerdict::Voided);
    EXPECT_EQ(v.back.toString(2), c.back);
    EXPECT_EQ(received(), c.receivedAfter);
    // The void's day: the cash it handed back, none for a card's credit.
    const QString back = card ? QStringLiteral("0.00") : (-v.back).toString(2);
    EXPECT_EQ(cashOf(kVoidDay.date()), back + " / " + back);
    EXPECT_EQ(cashOf(kBillDay), taken + " / " + taken);
    // A second run finds the data homed and leaves it.
    const QString after = placed();
    notes = salondb::upgradeSchema(db());
    EXPECT_EQ(placed(), after);
    EXPECT_TRUE(notes.isEmpty());
}

// An item the void of its line closed (on the void's day) gets the void's mark;
// one settled at 销帐 keeps none.
TEST_F(OldBills, ItemsClosedByTheirLinesVoidAreMarked) {
    makeOld();
    for (const auto& [lsid, backdate] :
         {std::pair{"LS1", "2026-12-15 10:00:00"}, std::pair{"LS2", "2026-12-15 11:00:00"}})
        db().insert("tbl_salevoumx", {{"saleid", "KD1"},
                                      {"lsid", lsid},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", "50"},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynsub", kNo},
                                      {"ynsave", kYes},
                                      {"ynback", kYes},
                                      {"backdate", backdate}});
    for (const auto& [lsid, hkrq] :
         {std::pair{"LS1", "2026-12-15"}, std::pair{"LS2", "2026-12-14"}})
        db().insert("tbl_gzqk", {{"bhno", lsid},
                                 {"qkmoney", "10"},
                                 {"flag", "1"},
                                 {"sx", QStringLiteral("开单")},
                                 {"fsrq", "2026-12-14"},
                                 {"hkrq", hkrq},
                                 {"ynvoid", QStringLiteral("消帐")}});
    salondb::applySchema(db());
    EXPECT_EQ(
        db().scalar("SELECT COALESCE(closedby, '') FROM tbl_gzqk WHERE bhno = 'LS1'").toString(),
        kClosedByVoid);
    EXPECT_EQ(
        db().scalar("SELECT COALESCE(closedby, '') FROM tbl_gzqk WHERE bhno = 'LS2'").toString(),
        QString());
}

// An older program's further on-account entry of a bill under a "GZ"
// number names no bill: the bill's received total is already net of it, so
// the gross profit takes it off no more than the daily cash income does.
TEST_F(OldBills, FurtherItemUnderAGzNumberComesOffOnce) {
    makeOld();
    db().insert("tbl_salevoumx", {{"saleid", "KD1"},
                                  {"lsid", "LS1"},
                                  {"prokind", QStringLiteral("服务")},
                                  {"salemoney", "90"},
                                  {"salenum", 1},
                                  {"kwdiscount", 1.0},
                                  {"ynsub", kNo},
                                  {"cardid", kNone},
                                  {"ynsave", kYes},
                                  {"ynback", kNo}});
    db().insert("tbl_salevou", {{"saleid", "KD1"},
                                {"saledate", "2026-12-14"},
                                {"ynback", kNo},
                                {"ssje", "30"},
                                {"mrormf", QStringLiteral("美容")}});
    db().insert("tbl_gzqk", {{"bhno", "BGZ202612140001"},
                             {"qkmoney", "60"},
                             {"flag", "1"},
                             {"sx", QStringLiteral("开单")},
                             {"fsrq", "2026-12-14"},
                             {"mrormf", QStringLiteral("美容")}});
    const QStringList notes = salondb::upgradeSchema(db());
    EXPECT_TRUE(
        notes.join('\n').contains("60.00 on account and 0.00 of voucher cover name no bill"))
        << notes.join('\n').toStdString();
    EXPECT_EQ(cashOf(kBillDay), "30.00 / 30.00");
    // Settled later, it is cash in on that day in both.
    db().exec("UPDATE tbl_gzqk SET hkrq = '2026-12-16', ynvoid = '消帐'");
    EXPECT_EQ(cashOf(kVoidDay.date()), "60.00 / 60.00");
}

// An older program voided a line without closing its on-account item: the
// upgrade names the item, so the salon settles it knowingly or leaves it.
TEST_F(OldBills, OpenItemsOnLinesAnOlderProgramVoidedAreListed) {
    makeOld();
    for (const auto& [lsid, money, ynback] :
         {std::tuple{"LS1", "50", "是"}, std::tuple{"LS2", "40", "否"}})
        db().insert("tbl_salevoumx", {{"saleid", "KD1"},
                                      {"lsid", lsid},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", money},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynsub", kNo},
                                      {"cardid", kNone},
                                      {"ynsave", kYes},
                                      {"ynback", QString::fromUtf8(ynback)}});
    db().exec("UPDATE tbl_salevoumx SET backdate = '2026-12-15 10:00:00' WHERE lsid = 'LS1'");
    db().insert("tbl_salevou", {{"saleid", "KD1"},
                                {"saledate", "2026-12-14"},
                                {"ynback", kNo},
                                {"ssje", "60"},
                                {"mrormf", QStringLiteral("美容")}});
    for (const auto& [lsid, money] : {std::pair{"LS1", "20"}, std::pair{"LS2", "10"}})
        db().insert("tbl_gzqk", {{"bhno", lsid},
                                 {"qkmoney", money},
                                 {"flag", "1"},
                                 {"sx", QStringLiteral("开单")},
                                 {"memname", QStringLiteral("张三")},
                                 {"fsrq", "2026-12-14"}});
    const QStringList notes = salondb::upgradeSchema(db());
    const QString all = notes.join('\n');
    EXPECT_TRUE(all.contains("1 on-account item(s) are still open on lines an older program "
                             "voided"))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(
        "item LS1 of 张三, 20.00, raised 2026-12-14 on bill KD1, line voided 2026-12-15")))
        << all.toStdString();
    EXPECT_FALSE(all.contains("item LS2")) << all.toStdString();
    // Both reports still agree on the bill's day: 90 less 30 on account.
    EXPECT_EQ(cashOf(kBillDay), "60.00 / 60.00");
}

// An older program wrote an item when 挂帐 was raised: a bill then left open
// or killed left it on a line never saved. The upgrade names it and keeps
// it; 挂帐管理 lists it no more, and lists the item of a saved bill.
TEST_F(OldBills, ItemsOfBillsNeverSavedAreNamedAndKept) {
    for (const auto& [saleid, lsid, ynsave] :
         {std::tuple{"KD1", "LS1", "否"}, std::tuple{"KD2", "LS2", "是"}})
        db().insert("tbl_salevoumx", {{"saleid", saleid},
                                      {"lsid", lsid},
                                      {"prokind", QStringLiteral("服务")},
                                      {"salemoney", "300"},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"ynsub", kNo},
                                      {"cardid", kNone},
                                      {"ynsave", QString::fromUtf8(ynsave)},
                                      {"ynback", kNo}});
    db().insert("tbl_salevou", {{"saleid", "KD2"},
                                {"saledate", "2026-12-14"},
                                {"ynback", kNo},
                                {"ssje", "200"},
                                {"mrormf", QStringLiteral("美容")}});
    for (const char* lsid : {"LS1", "LS2"})
        db().insert("tbl_gzqk", {{"bhno", lsid},
                                 {"qkmoney", "100"},
                                 {"flag", "1"},
                                 {"sx", QStringLiteral("开单")},
                                 {"memname", QStringLiteral("郭欣霞")},
                                 {"fsrq", "2026-12-14"}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString all = salondb::upgradeSchema(db()).join('\n');
        EXPECT_TRUE(all.contains("1 on-account item(s) were raised on lines of bills never saved"))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral(
            "item LS1 of 郭欣霞, 100.00, raised 2026-12-14 on bill KD1, never saved")))
            << all.toStdString();
        EXPECT_FALSE(all.contains("item LS2")) << all.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_gzqk").toInt(), 2);
    }
    db::DataSet open(db(), "open");
    billing::loadOpenEntries(&open, kBillDay, kBillDay, QString());
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(open.value(0, "bhno").toString(), "LS2");
}

INSTANTIATE_TEST_SUITE_P(Cases, OldBills,
                         ::testing::Values(
                             // 30 and 70 in cash, a use of 100: nothing was paid in cash.
                             OldBillCase{"UseLargerThanTheFirstCashLine",
                                         {{"30", false}, {"70", false}},
                                         "100",
                                         "",
                                         "use@LS1:30.00 use@LS2:70.00",
                                         "0.00",
                                         0,
                                         "0.00",
                                         "0.00",
                                         "0 on-account item(s) and 1 voucher use(s) spread",
                                         "0.00"},
                             // The use took the place of card money: no cash line carries it.
                             OldBillCase{"UseOnACardOnlyBill",
                                         {{"50", true}},
                                         "20",
                                         "",
                                         "use@-:20.00",
                                         "0.00",
                                         0,
                                         "50.00",
                                         "0.00",
                                         "20.00 of voucher cover found no cash line",
                                         "0.00"},
                             // 60 on account on the first of 30 and 70: 40 was paid.
                             OldBillCase{"OpenItemBeyondItsLine",
                                         {{"30", false}, {"70", false}},
                                         "",
                                         "60",
                                         "item@LS1:30.00 item@LS2:30.00",
                                         "40.00",
                                         0,
                                         "0.00",
                                         "40.00",
                                         "",
                                         "40.00"},
                             // An item on a card line goes to the bill's cash line.
                             OldBillCase{"OpenItemOnACardLine",
                                         {{"50", true}, {"40", false}},
                                         "",
                                         "10",
                                         "item@LS2:10.00",
                                         "30.00",
                                         1,
                                         "30.00",
                                         "0.00",
                                         "",
                                         "30.00"},
                             // With no cash line it stays open with the bill, outside any void.
                             OldBillCase{
                                 "OpenItemOnACardOnlyBill",
                                 {{"50", true}},
                                 "",
                                 "10",
                                 "item@KD1:10.00",
                                 "0.00",
                                 0,
                                 "50.00",
                                 "0.00",
                                 "10.00 on account and 0.00 of voucher cover found no cash line",
                                 // The item the card-only bill keeps is owed: it stays off
                                 // until it is settled.
                                 "-10.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
