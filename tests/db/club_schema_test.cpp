// An upgraded database gives the fitness card kinds saved before they were card kinds their card
// kind.
#include "common/base/money.h"
#include "db/setup.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// Seeds cardsportsetup with four fitness kinds and tbl_card with one stored-value kind, then lets
// salondb::applySchema carry the kinds over. The lookup afterwards joins tbl_card with
// tbl_selldraw, because a kind carried over gets a row in both. The seeding has to come before the
// first applySchema call, as that is the call that finds the old kinds.
class ClubSchema : public DbTest {};

TEST_F(ClubSchema, FitnessKindsSavedBeforeBecomeCardKindsOnce) {
    // The discount zk is passed as text so that a row can leave it empty, as number 03 does.
    const auto kind = [&](const char* bh, const QString& name, const char* je, const char* zk) {
        db().insert("cardsportsetup", {{"bh", bh},
                                       {"cardname", name},
                                       {"sfkind", QStringLiteral("包月")},
                                       {"je", je},
                                       {"zk", zk}});
    };
    kind("01", QStringLiteral("月卡"), "300", "0.9");
    kind("02", QStringLiteral("月卡"), "280", "1.0"); // a namesake: the first number counts
    kind("03", QStringLiteral(" 季卡 "), "800", "");
    kind("04", QStringLiteral("金卡"), "100", "1.0"); // a stored-value kind holds the name
    db().insert("tbl_card",
                {{"cardkind", QStringLiteral("金额卡")}, {"cardname", QStringLiteral("金卡")}});

    salondb::applySchema(db());
    salondb::applySchema(db()); // a second run adds nothing

    const auto card = [&](const QString& name) {
        // The LEFT JOIN keeps a card kind that has no tbl_selldraw row, with a NULL tnum, which
        // the check of 金卡 needs. A doubled row in either table would show as a second result row.
        return db().select("SELECT c.cardkind, c.cardmoney, c.discount, c.ynvolid, s.tnum FROM "
                           "tbl_card c LEFT JOIN tbl_selldraw s ON s.cardname = c.cardname "
                           "WHERE c.cardname = :n",
                           {{"n", name}});
    };
    const QList<QVariantMap> month = card(QStringLiteral("月卡"));
    ASSERT_EQ(month.size(), 1);
    EXPECT_EQ(month[0]["cardkind"].toString(), QStringLiteral("健身"));
    // 300 and 0.9 are those of number 01; 280 and 1.0 would mean that 02 had won.
    EXPECT_EQ(Money::fromVariant(month[0]["cardmoney"]).toString(2), "300.00");
    EXPECT_DOUBLE_EQ(month[0]["discount"].toDouble(), 0.9);
    EXPECT_EQ(month[0]["ynvolid"].toString(), QStringLiteral("是"));
    EXPECT_FALSE(month[0]["tnum"].isNull());
    // Found under the name without the blanks it was saved with; its empty zk becomes NULL rather
    // than 0.
    const QList<QVariantMap> season = card(QStringLiteral("季卡"));
    ASSERT_EQ(season.size(), 1);
    EXPECT_TRUE(season[0]["discount"].isNull());
    const QList<QVariantMap> gold = card(QStringLiteral("金卡"));
    ASSERT_EQ(gold.size(), 1);
    EXPECT_EQ(gold[0]["cardkind"].toString(), QStringLiteral("金额卡"));
    EXPECT_TRUE(gold[0]["tnum"].isNull());
    // One row each for 月卡 and 季卡, none for 金卡, and still two after the second run.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_selldraw WHERE cardname IN (:a, :b, :c)",
                          {{"a", QStringLiteral("月卡")},
                           {"b", QStringLiteral("季卡")},
                           {"c", QStringLiteral("金卡")}})
                  .toInt(),
              2);
}

} // namespace
