// An older program's bills upgraded: their voucher uses and on-account items spread over the
// cash lines, then voided and reissued for the cash that was taken.
#include "common/base/flag_words.h"
#include "db/setup.h"
#include "frontdesk/billing/bill_reissue.h"
#include "frontdesk/billing/bill_void.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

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

    const bool card = c.lines[c.voided].second;
    const billing::VoidResult v = billing::voidLine(
        db(), lsid(c.voided), card ? billing::VoidMode::Card : billing::VoidMode::Cash, kVoidDay);
    ASSERT_EQ(v.verdict, billing::VoidVerdict::Voided);
    EXPECT_EQ(v.back.toString(2), c.back);
    EXPECT_EQ(received(), c.receivedAfter);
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
                                         "0 on-account item(s) and 1 voucher use(s) spread"},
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
                                         "20.00 of voucher cover found no cash line"},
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
                                         ""},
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
                                         ""},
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
                                 "10.00 on account and 0.00 of voucher cover found no cash line"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
