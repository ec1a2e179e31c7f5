// Tests of the card price list's settings and generator.
#include "common/db/unit_of_work.h"
#include "db/setup.h"
#include "frontdesk/staff/price_list.h"
#include "support/core/test_env.h"

using staff::CommissionSettings;
using staff::PriceListStop;
using testing_support::DbTest;

namespace {

// ---- the amount-or-rate rule

struct RuleCase {
    // The setting and list price are text, as a user types them, while the discount is a factor:
    // 0.8 means 80 percent of the list price is paid.
    const char* name;
    const char* setting;
    const char* listPrice;
    double discount;
    const char* expected;
};

class CommissionRule : public ::testing::TestWithParam<RuleCase> {};

// From 1 up the setting is the commission itself and the price plays no part; below 1 it is
// multiplied by the discounted price. With 0.1, 200 and 0.8 that is 200 x 0.8 = 160, then 160 x
// 0.1 = 16.
TEST_P(CommissionRule, AmountFromOneUpRateBelow) {
    const RuleCase& c = GetParam();
    std::optional<Money> m =
        staff::commission(QString::fromUtf8(c.setting), Money::fromString(c.listPrice), c.discount);
    // Fatal because the result is an optional and the next line dereferences it.
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->toString(4), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommissionRule,
    ::testing::Values(RuleCase{"rate_of_discounted_price", "0.1", "200", 0.8, "16.0000"},
                      RuleCase{"amount", "5", "200", 0.8, "5.0000"},
                      RuleCase{"exactly_one_is_an_amount", "1", "200", 0.8, "1.0000"},
                      RuleCase{"just_below_one_is_a_rate", "0.99", "200", 0.8, "158.4000"},
                      RuleCase{"amount_as_typed", " 12.5 ", "200", 0.8, "12.5000"},
                      RuleCase{"zero_rate", "0", "200", 0.8, "0.0000"},
                      RuleCase{"rate_kept_to_four_places", "0.333", "10", 1.0, "3.3300"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stricter than a usual number parser: the exponent form 1e3 is refused, and so is a run of twenty
// digits, although both would convert to a double. The comma is not taken as a decimal point.
TEST(CommissionSetting, NumbersOfZeroOrMoreOnly) {
    for (const char* ok : {"0", "0.5", "1", "12.25", " 3 "})
        EXPECT_TRUE(staff::settingValid(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", "abc", "1,5", "-0.1", "5%", "1e3", "99999999999999999999"})
        EXPECT_FALSE(staff::settingValid(QString::fromUtf8(bad))) << bad;
}

// ---- the generator

class PriceList : public DbTest {
protected:
    // The two factors serve different rows: mrzk lowers service prices and discount lowers goods
    // prices. Tests give them different values so that a mix-up shows in the price.
    void card(const char* name, const char* valid, double mrzk, double discount) {
        db().insert("tbl_card", {{"cardname", QString::fromUtf8(name)},
                                 {"ynvolid", QString::fromUtf8(valid)},
                                 {"mrzk", mrzk},
                                 {"discount", discount}});
    }
    void service(const char* id, const char* name, const char* code, const char* line,
                 const char* money, const char* valid = "是") {
        db().insert("tbl_servername", {{"serverid", QString::fromUtf8(id)},
                                       {"servername", QString::fromUtf8(name)},
                                       {"servercode", QString::fromUtf8(code)},
                                       {"servershow", QString::fromUtf8(line)},
                                       {"servermoney", QString::fromUtf8(money)},
                                       {"ynvolid", QString::fromUtf8(valid)}});
    }
    void goods(const char* id, const char* name, const char* code, const char* kind,
               const char* sale) {
        db().insert("tbl_goods", {{"goods_id", QString::fromUtf8(id)},
                                  {"goods_name", QString::fromUtf8(name)},
                                  {"goods_code", QString::fromUtf8(code)},
                                  {"goods_kind", QString::fromUtf8(kind)},
                                  {"goods_sale", QString::fromUtf8(sale)}});
    }
    // Two cards in use and one stopped, with three services and three goods items. Each group of
    // items has one beauty, one hair and one other line, so that every commission branch is met.
    void standardData() {
        card("金卡", "是", 0.8, 0.9);
        card("普通卡", "是", 1.0, 1.0);
        card("停用卡", "否", 0.5, 0.5);
        service("Bfw1", "面部护理", "mbhl", "美容", "200");
        service("Bfw2", "烫发", "tf", "美发", "100", "否"); // an invalid service is priced too
        service("Bfw3", "纤体塑形", "xt", "纤体", "50");
        goods("G1", "面霜", "ms", "美容", "100");
        goods("G2", "洗发水", "xfs", "美发", "50");
        goods("G3", "毛巾", "mj", "杂货", "30");
    }
    // By position: beauty service mrstc and zltc, hair service mrstc and zltc, then mrstc for
    // beauty goods and for hair goods. Rates and amounts are mixed so that both readings occur in
    // each pair.
    static CommissionSettings standardSettings() { return {"0.1", "5", "1", "0.5", "0.2", "3"}; }
    int rows() { return db().scalar("SELECT COUNT(*) FROM tbl_cardsergood").toInt(); }
    // price|mrstc|zltc|kind|nname|ccode of one row, money to two places, null as "-".
    QString row(const char* card, const char* id) {
        auto r = db().select("SELECT * FROM tbl_cardsergood WHERE cardname = :c AND id = :i",
                             {{"c", QString::fromUtf8(card)}, {"i", QString::fromUtf8(id)}});
        // A missing or doubled row comes back as text such as "0 rows", which makes the comparison
        // fail with a readable value and lets a test assert that a row is absent.
        if (r.size() != 1)
            return QString("%1 rows").arg(r.size());
        // Keeps null apart from zero: a line without commission stores null and reads "-", while a
        // stored zero reads "0.00".
        auto m = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("-") : Money::fromVariant(v).toString(2);
        };
        const QVariantMap& x = r[0];
        return QStringList{m(x["price"]),        m(x["mrstc"]),         m(x["zltc"]),
                           x["kind"].toString(), x["nname"].toString(), x["ccode"].toString()}
            .join('|');
    }
};

TEST_F(PriceList, EveryValidCardTimesEveryServiceAndGoodsItem) {
    standardData();
    QList<int> bar;
    auto r = staff::generatePriceList(db(), standardSettings(), [&](int v) { bar << v; });
    EXPECT_EQ(r.stop, PriceListStop::None);
    // Two cards in use times three services and three goods items: 2 x 6 = 12.
    EXPECT_EQ(r.added, 12);
    EXPECT_TRUE(r.refused.isEmpty());
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_cardsergood WHERE cardname = :c",
                          {{"c", QStringLiteral("停用卡")}})
                  .toInt(),
              0);
    // Services: price = list x mrzk; beauty 0.1 is a rate, 5 an amount; hair 1 an
    // amount of 1 and 0.5 a rate; another line gets no commissions.
    EXPECT_EQ(row("金卡", "Bfw1"), QStringLiteral("160.00|16.00|5.00|美容服务|面部护理|mbhl"));
    EXPECT_EQ(row("普通卡", "Bfw1"), QStringLiteral("200.00|20.00|5.00|美容服务|面部护理|mbhl"));
    // The service is marked "否" yet has a row: 100 x 0.8 = 80, the setting 1 is an amount, and 0.5
    // is a rate on the 80, giving 40.
    EXPECT_EQ(row("金卡", "Bfw2"), QStringLiteral("80.00|1.00|40.00|美发服务|烫发|tf"));
    EXPECT_EQ(row("普通卡", "Bfw3"), QStringLiteral("50.00|-|-|纤体服务|纤体塑形|xt"));
    // Goods: price = sale x discount; mrhp 0.2 a rate, mfhp 3 an amount; zltc 0.
    EXPECT_EQ(row("金卡", "G1"), QStringLiteral("90.00|18.00|0.00|美容货品|面霜|ms"));
    EXPECT_EQ(row("金卡", "G2"), QStringLiteral("45.00|3.00|0.00|美发货品|洗发水|xfs"));
    // Goods of another line have a null mrstc but still a zero zltc, unlike services of another
    // line, where both are null.
    EXPECT_EQ(row("普通卡", "G3"), QStringLiteral("30.00|-|0.00|杂货货品|毛巾|mj"));
    // The service part reports the first seven values and the goods part the other eight, starting
    // at 10. The 80 comes once per item, not per row: three times in each part although each
    // writes six rows. Both parts end by setting the bar back to 0.
    EXPECT_EQ(bar, (QList<int>{30, 50, 80, 80, 80, 100, 0, 10, 30, 50, 80, 80, 80, 100, 0}));
}

// "无", the stopped kind a bill without a card is priced by (as the setup
// makes it), gets its rows like any kind in use; other stopped kinds do not.
TEST_F(PriceList, TheCashBillsKindIsPricedThoughStopped) {
    standardData();
    // Adds the "无" kind on top of the standard data, so three kinds are priced: 3 x 6 = 18 rows.
    // Its prices equal the list prices, as both factors work out to 1.
    salondb::ensureCashCardKind(db());
    auto r = staff::generatePriceList(db(), standardSettings());
    EXPECT_EQ(r.stop, PriceListStop::None);
    EXPECT_EQ(r.added, 18);
    EXPECT_EQ(row("无", "Bfw1"), QStringLiteral("200.00|20.00|5.00|美容服务|面部护理|mbhl"));
    EXPECT_EQ(row("无", "G1"), QStringLiteral("100.00|20.00|0.00|美容货品|面霜|ms"));
    EXPECT_EQ(row("停用卡", "G1"), QStringLiteral("0 rows"));
}

TEST_F(PriceList, SecondRunAddsNothingAndKeepsCorrections) {
    standardData();
    staff::generatePriceList(db(), standardSettings());
    // Stands for a price corrected by hand after the first run, which had written 160.00.
    db().exec("UPDATE tbl_cardsergood SET price = 150 WHERE cardname = :c AND id = 'Bfw1'",
              {{"c", QStringLiteral("金卡")}});
    // The settings differ on purpose. Had the run rewritten the row, mrstc and zltc would no
    // longer be 16.00 and 5.00; the unchanged values show that an existing row is left alone as a
    // whole, not just its price.
    auto r = staff::generatePriceList(db(), {"0.5", "9", "9", "9", "9", "9"});
    EXPECT_EQ(r.stop, PriceListStop::None);
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.existing, 12);
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(row("金卡", "Bfw1"), QStringLiteral("150.00|16.00|5.00|美容服务|面部护理|mbhl"));
    // A new service gets its rows on the next run.
    service("Bfw4", "头皮护理", "tphl", "美发", "80");
    r = staff::generatePriceList(db(), standardSettings());
    // One new service for the two cards in use; the twelve earlier rows are skipped.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(rows(), 14);
}

TEST_F(PriceList, RefusedRowsAreReportedAndTheOthersSaved) {
    standardData();
    // "货品" after a 20-byte kind does not fit the item kind column.
    goods("G9", "精油", "jy", "abcdefghijklmnopqrst", "10");
    auto r = staff::generatePriceList(db(), standardSettings());
    EXPECT_EQ(r.stop, PriceListStop::None);
    // One refusal per card in use, since the item fails for both. Refused rows are not part of the
    // added count, which stays at the twelve of the standard data.
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(r.refused[0].id, "G9");
    EXPECT_EQ(r.refused[0].nname, QStringLiteral("精油"));
    EXPECT_EQ(r.added, 12);
    EXPECT_EQ(rows(), 12);
}

// Checks that counts and refusals gathered in an attempt that was rolled back are dropped before
// the part runs again. G0 is refused in both attempts, so a list carried over would hold it twice.
TEST_F(PriceList, APartThatHitADeadlockRunsAgainAndCountsOnce) {
    card("金卡", "是", 0.8, 0.9);
    service("Bfw1", "面部护理", "mbhl", "美容", "200");
    goods("G0", "精油", "jy", "abcdefghijklmnopqrst", "10"); // refused: the kind is too long
    goods("G1", "面霜", "ms", "美容", "100");
    int retries = 0;
    // Replaces the pause between attempts, so the test counts the retries and does not wait for
    // them.
    db::setRetryPause([&](int, const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Deadlock);
        ++retries;
    });
    int eighty = 0;
    // After the first goods item (the refused one), the goods unit's next
    // statement meets a deadlock, once.
    auto r = staff::generatePriceList(db(), standardSettings(), [&](int v) {
        // With one service, the first 80 belongs to the service part, so the second one follows G0
        // in the goods part. The counter goes on rising in the repeated attempt, to 3 and 4, so
        // the fault is not armed again.
        if (v == 80 && ++eighty == 2)
            db().failAfterStatements(1, db::DbError::Kind::Deadlock);
    });
    // The hook captures a local variable by reference and would stay installed after this test, so
    // it has to be cleared before the function returns.
    db::setRetryPause({});
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(r.stop, PriceListStop::None);
    // Bfw1 and G1 for the single card; the service row saved before the deadlock is neither lost
    // nor counted again.
    EXPECT_EQ(r.added, 2);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_EQ(r.refused[0].id, "G0");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row("金卡", "G1"), QStringLiteral("90.00|18.00|0.00|美容货品|面霜|ms"));
}

// The three flags tell which kinds of data exist before the run, and rowsAfter is the number of
// price rows expected once it has stopped.
struct StopCase {
    const char* name;
    bool cards, services, goods;
    CommissionSettings settings;
    PriceListStop stop;
    int rowsAfter;
};

class PriceListStops : public PriceList, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PriceListStops, WriteNothingOrOnlyTheServiceRows) {
    const StopCase& c = GetParam();
    // Without a valid card the table still gets a stopped one, so the case shows that stopped
    // cards do not count, not merely that an empty table is noticed.
    if (c.cards) {
        card("金卡", "是", 0.8, 0.9);
    } else {
        card("停用卡", "否", 0.5, 0.5);
    }
    if (c.services)
        service("Bfw1", "面部护理", "mbhl", "美容", "200");
    if (c.goods)
        goods("G1", "面霜", "ms", "美容", "100");
    QList<int> bar;
    auto r = staff::generatePriceList(db(), c.settings, [&](int v) { bar << v; });
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(rows(), c.rowsAfter);
    // A run may stop before its first progress report, and last() needs a non-empty list. Where
    // progress was reported, the bar must have been set back to 0 in spite of the stop.
    if (!bar.isEmpty())
        EXPECT_EQ(bar.last(), 0);
}

// Settings that pass the checks, so that the cases using them can stop only for missing data.
const CommissionSettings kOk{"0.1", "5", "1", "0.5", "0.2", "3"};

// A setting of blanks counts as empty, while "x" is a bad one. The last case keeps one row, one
// card times one service, because the service part is already saved when the goods part finds
// nothing to price.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceListStops,
    ::testing::Values(StopCase{"empty_setting",
                               true,
                               true,
                               true,
                               {"0.1", "5", "", "0.5", "0.2", "3"},
                               PriceListStop::EmptySetting,
                               0},
                      StopCase{"blank_setting",
                               true,
                               true,
                               true,
                               {"0.1", "5", "1", "0.5", "0.2", "  "},
                               PriceListStop::EmptySetting,
                               0},
                      StopCase{"not_a_number",
                               true,
                               true,
                               true,
                               {"0.1", "5", "1", "x", "0.2", "3"},
                               PriceListStop::BadSetting,
                               0},
                      StopCase{"no_valid_card", false, true, true, kOk, PriceListStop::NoCards, 0},
                      StopCase{"no_service", true, false, true, kOk, PriceListStop::NoServices, 0},
                      StopCase{"no_goods_keeps_service_rows", true, true, false, kOk,
                               PriceListStop::NoGoods, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
