// The benchmark cases and the data generator on a tiny generated database,
// so that neither rots between the full runs.
#include <QCryptographicHash>

#include "bench/actions.h"
#include "common/base/money.h"
#include "db/setup.h"
#include "frontdesk/attendance/kq_classify.h"
#include "frontdesk/attendance/kq_params.h"
#include "sample/generator.h"
#include "support/ui_env.h"

namespace {

// Runs the generator on a one-year tiny database and checks the result from four sides: the
// benchmark actions return rows, a seed repeats its data, card and stock figures balance, and
// swipes match the classifier. Each test generates its own data first, since the fixture itself
// adds none. Checks read the tables back through db() instead of relying on the generator's
// report, except for the row counts of the first test.
class BenchSmoke : public testing_support::UiTest {
protected:
    // The last day is fixed, so the data does not move with the calendar and only the seed varies
    // between calls.
    sample::Report generateTiny(quint64 seed = 7) {
        sample::Options o;
        o.seed = seed;
        o.size = sample::Size::tiny();
        o.years = 1;
        o.lastDay = QDate(2026, 6, 14);
        return sample::generate(db(), o);
    }
    // A table counts as present when it has at least one column.
    bool hasTable(const QString& t) { return !db().columns(t).isEmpty(); }

    // The generated rows of the tables whose content does not depend on a
    // salt (password hashes) or an identity counter.
    QByteArray digest() {
        QCryptographicHash h(QCryptographicHash::Sha256);
        // Each query is ordered because the hash depends on the sequence of rows.
        const QStringList queries = {
            "SELECT memno, memname, memcode, comdate FROM tbl_member ORDER BY memno",
            "SELECT cardid, memno, surmoney, grantdate FROM tbl_cardgrant ORDER BY cardid",
            "SELECT lsid, cardid, getmoney FROM tbl_fillcard ORDER BY lsid",
            "SELECT voucher_id, voucher_kind, goods_id, goods_num, warehouse FROM new_goods "
            "ORDER BY voucher_id, voucher_kind, goods_id",
        };
        for (const QString& q : queries)
            for (const QVariantMap& row : db().select(q))
                for (const QVariant& v : row)
                    h.addData(QByteArray(v.toString().toUtf8() + '|'));
        return h.result();
    }
};

TEST_F(BenchSmoke, EveryCaseRunsAndGetsRows) {
    const sample::Report r = generateTiny();
    EXPECT_EQ(r.rows.value("tbl_member"), 20);
    EXPECT_EQ(r.rows.value("tbl_cardgrant"), 25);
    EXPECT_GT(r.rows.value("new_goods"), 0);
    writeIni("databaseconnection.ini", "COMID=B\r\n");
    const bench::Probe p = bench::findProbe(db());
    for (const bench::Action& a : bench::actions(db(), p, programDir())) {
        SCOPED_TRACE(a.name.toStdString());
        // The hooks are optional, so each is tested before its call. The after hook runs between
        // the two measured calls, and teardown waits until both are done.
        if (a.setup)
            a.setup();
        const int rows = a.run();
        if (a.after)
            a.after();
        const int bare = a.bare();
        if (a.teardown)
            a.teardown();
        EXPECT_GT(rows, 0);
        EXPECT_GT(bare, 0);
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join(" | ").toStdString();
}

TEST_F(BenchSmoke, SameSeedSameData) {
    generateTiny(11);
    const QByteArray first = digest();
    // Emptying the tables first makes the second run start from the same seeded state as the
    // first.
    salondb::truncateAndSeed(db());
    generateTiny(11);
    EXPECT_EQ(digest(), first);
    salondb::truncateAndSeed(db());
    // Another seed must change the digest; otherwise equal digests could come from empty tables or
    // an ignored seed.
    generateTiny(12);
    EXPECT_NE(digest(), first);
}

// The data keeps the rules the programs keep: a card's balance is its face
// value plus its recharges less its card-paid lines not voided, and no
// stock falls below zero.
TEST_F(BenchSmoke, BalancesAndStockAddUp) {
    generateTiny();
    Money cards, spent;
    for (const QVariantMap& c : db().select("SELECT cardmoney, surmoney FROM tbl_cardgrant")) {
        cards += Money::fromVariant(c["cardmoney"]);
        // What a card lost against its face value, negative when recharges exceed spending. Face
        // 1000, recharged 200, now holding 900: 100 here, plus 200 recharged, makes 300 of
        // card-paid lines.
        spent += Money::fromVariant(c["cardmoney"]) - Money::fromVariant(c["surmoney"]);
    }
    Money filled;
    for (const QVariantMap& f : db().select("SELECT getmoney FROM tbl_fillcard"))
        filled += Money::fromVariant(f["getmoney"]);
    // The line check runs only where the table exists with its ynsub column.
    if (hasTable("tbl_salevoumx") &&
        db().columns("tbl_salevoumx").contains("ynsub", Qt::CaseInsensitive)) {
        Money lines;
        for (const QVariantMap& l :
             db().select("SELECT salemoney, salenum, kwdiscount FROM tbl_salevoumx "
                         "WHERE ynsub = '是' AND ynback = '否'"))
            lines += Money::fromVariant(l["salemoney"])
                         .times(l["salenum"].toDouble())
                         .times(l["kwdiscount"].toDouble());
        // The totals are compared over all cards together, so errors on two cards that cancel out
        // would not show here.
        EXPECT_EQ((spent + filled).toString(4), lines.toString(4));
    }
    EXPECT_FALSE(db().exists("SELECT 1 FROM store WHERE store_num < 0"));
    // Some stock must exist, or the check above would pass on an empty table.
    EXPECT_TRUE(db().exists("SELECT 1 FROM store WHERE store_num > 0"));
}

// Every shift the attendance windows offer has its times, and the generated
// swipes read as the swipe window would classify them.
TEST_F(BenchSmoke, EveryShiftHasTimesAndTheSwipesAgreeWithThem) {
    generateTiny();
    using namespace frontdesk::attendance;
    const std::optional<KqParams> p = loadParams(db());
    ASSERT_TRUE(p);
    for (const Shift& s : p->shifts)
        EXPECT_TRUE(s.hasTimes());
    const QList<QVariantMap> rows = db().select("SELECT bc, thetime, zt, jg, bz FROM tbl_ygkq");
    // Without rows the loop below would check nothing.
    ASSERT_FALSE(rows.isEmpty());
    for (const QVariantMap& r : rows) {
        // Every swipe is judged by the first shift below, so a row of another shift stops the
        // test.
        ASSERT_EQ(r["bc"].toString(), QStringLiteral("一班"));
        // Skips the ten characters of the date and the separator: "2026-06-14 09:05:00" gives
        // "09:05:00".
        const QTime t = QTime::fromString(r["thetime"].toString().mid(11), "HH:mm:ss");
        const Shift& s = p->shifts[0];
        // Arrivals are measured against the shift's start with cd, all other rows against its end
        // with zt; both share qq.
        const SwipeVerdict v = r["zt"].toString() == QStringLiteral("上班")
                                   ? classifySwipeIn(s.start, t, p->cd, p->qq)
                                   : classifySwipeOut(s.end, t, p->zt, p->qq);
        EXPECT_EQ(r["jg"].toString(), v.jg) << r["thetime"].toString().toStdString();
        EXPECT_EQ(r["bz"].toString(), v.bz) << r["thetime"].toString().toStdString();
    }
}

} // namespace
