// The reports read one moment: while another till saves bills, every figure and block of one
// report counts the same bills, those saved up to one moment.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

#include "common/base/money_round.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"
#include "report_fixture.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::reports;
using namespace report_fixture;

namespace report_moment_test {

const QDate kDay(2026, 3, 2), kD1(2026, 3, 1), kD2(2026, 3, 31);
const QString kDayText = QStringLiteral("2026-03-02");

// The other till's bills, as it saves them: bill i takes a service in cash and one paid from the
// hair card C1, recharges C1, and voids the cash line of bill i - 1, all in one save. The
// amounts differ from bill to bill, so that no two counts of bills give the same sums.
Money cashOf(int i) {
    return Money::fromUnits(qint64(100 + 7 * (i % 5)) * 10000);
}
Money cardOf(int i) {
    return Money::fromUnits(qint64(20 + i % 3) * 10000);
}
Money rechargeOf(int i) {
    return Money::fromUnits(qint64(50 + 5 * (i % 4)) * 10000);
}

void saveBill(db::Db& db, int i) {
    const QString n = QString::number(i);
    db::unitOfWork(db, [&] {
        addBill(db, "B" + n, kDayText, QStringLiteral("美发"), QStringLiteral("否"),
                QStringLiteral("1"), cashOf(i).toString(2));
        addKindLine(db, "B" + n, "S" + n, QStringLiteral("服务"), cashOf(i).toString(2));
        LineSpec card;
        card.ynsub = QStringLiteral("是");
        card.cardid = QStringLiteral("C1");
        addKindLine(db, "B" + n, "K" + n, QStringLiteral("服务"), cardOf(i).toString(2), card);
        addRecharge(db, "F" + n, QStringLiteral("C1"), rechargeOf(i).toString(2), kDayText,
                    QStringLiteral("甲"));
        if (i > 0) {
            db::Params p;
            p.insert(QStringLiteral("d"), kDayText);
            p.insert(QStringLiteral("l"), QString("S" + QString::number(i - 1)));
            db.execAffected(QStringLiteral("UPDATE tbl_salevoumx SET ynback = '是', backdate = :d "
                                           "WHERE lsid = :l"),
                            p);
        }
    });
}

// What the first n bills add up to, from the amounts the till chose.
struct Till {
    Money cash, voided, cards, recharges;
    explicit Till(int n) {
        for (int i = 0; i < n; ++i) {
            cash += cashOf(i);
            cards += cardOf(i);
            recharges += rechargeOf(i);
            if (i < n - 1)
                voided += cashOf(i);
        }
    }
};

// The card C1, sold on a hair bill of another operator before the other till starts, in the
// range: the card block lists its sale.
void sellTheCard(db::Db& db) {
    addBill(db, QStringLiteral("K0"), QStringLiteral("2026-03-01"), QStringLiteral("美发"),
            QStringLiteral("否"), QStringLiteral("9"));
    LineSpec sale;
    sale.proid = QStringLiteral("C1");
    sale.mrsname = QStringLiteral("乙");
    addKindLine(db, QStringLiteral("K0"), QStringLiteral("KS"), QStringLiteral("售卡"),
                QStringLiteral("300"), sale);
}

// ---- the reports as text, and what they show of the first n bills

// Every line of every block (the block's first column, then its cells), and the totals line.
QString revenueText(db::Db& db) {
    RevenueGrid g;
    computeRevenue(db, kD1, kD2, g);
    static const int blockColumns[] = {0, 2, 5, 8, 11, 14, 17, 20};
    QStringList out;
    for (int b = 0; b < 8; ++b) {
        const int c0 = blockColumns[b], c1 = b + 1 < 8 ? blockColumns[b + 1] : kRevenueColumns;
        for (int r = 0; r + 1 < g.rows.size(); ++r) {
            const QStringList cells = g.rows[r].mid(c0, c1 - c0);
            if (!cells.join(QString()).isEmpty())
                out << QString::number(c0) + ':' + cells.join('/');
        }
    }
    return out.join(" | ") + " || " + g.totalsLine;
}
QString revenueOf(int n) {
    const Till t(n);
    QStringList out;
    if (n > 0)
        out << "0:甲/" + roundedHalfEven(t.cash).toString(0);
    if (n > 1)
        out << "0:甲[退]/-" + roundedHalfEven(t.voided).toString(0);
    out << QStringLiteral("5:C1/乙/300");
    if (n > 0)
        out << "5:C1充值/甲/" + roundedHalfEven(t.recharges).toString(0);
    if (n > 0)
        out << "17:C1/甲/" + shortestText(t.cards);
    const Money hair = t.cash - t.voided + Money::fromUnits(300 * 10000) + t.recharges;
    return out.join(" | ") + " || " + QStringLiteral("美发收入合计：") + hair.toString(2) +
           QStringLiteral("  美容收入合计：0.00  卡中减额合计：") + t.cards.toString(2);
}

QString cashText(db::Db& db) {
    CashIncome c;
    computeCashIncome(db, kD1, kD2, BusinessLine::All, QStringLiteral("1"), c);
    return QStringList{c.pjzs, c.zfzs, c.fwxj, c.tdze, c.cz, c.fakxj, c.xjze, c.ssje}.join(" / ");
}
QString cashOfBills(int n) {
    const Till t(n);
    return QStringList{QString::number(n),
                       QString::number(std::max(n - 1, 0)),
                       t.cash.toString(1),
                       shortestText(t.voided),
                       t.recharges.toString(1),
                       shortestText(t.cards.rounded(1)),
                       (t.cash + t.recharges).toString(1),
                       (t.cash + t.recharges - t.voided).toString(1)}
        .join(" / ");
}

QString grossProfitText(db::Db& db) {
    GrossProfit g;
    computeGrossProfit(db, kD1, kD2, g);
    return QStringList{g.cash, g.cost, g.expenses, g.profit}.join(" / ");
}

QString turnoverText(db::Db& db) {
    QStringList out;
    for (const QVariantMap& r : staffTurnoverRows(db, kD1, kD2, QString()))
        out << QStringList{r.value("mrsname").toString(), r.value("mrormf").toString(),
                           r.value("prokind").toString(),
                           shortestText(Money::fromVariant(r.value("zje")))}
                   .join('/');
    return out.join(" | ");
}
// The card's sale; the recharges; the lines not voided: the last bill's cash service and every
// card-paid one (乙 before 甲, 充值 before 服务, as the texts' bytes order them).
QString turnoverOf(int n) {
    const Till t(n);
    QStringList out{QStringLiteral("乙/美发/售卡/300")};
    if (n > 0) {
        out << QStringLiteral("甲/美发/充值/") + shortestText(t.recharges);
        out << QStringLiteral("甲/美发/服务/") + shortestText(cashOf(n - 1) + t.cards);
    }
    return out.join(" | ");
}

class ReportMoment : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sellTheCard(db());
    }
};

// ---- a report taken again and again while the other till saves bill after bill

struct BusyCase {
    const char* name;
    QString (*report)(db::Db&);
    QString (*ofBills)(int n); // the report on the first n bills
};

class ReportWhileATillSaves : public ReportMoment,
                              public ::testing::WithParamInterface<BusyCase> {};

TEST_P(ReportWhileATillSaves, ShowsTheBillsOfOneMoment) {
    const BusyCase& c = GetParam();
    ASSERT_EQ(c.report(db()), c.ofBills(0));
    testing_support::BackgroundWorkstation till(programDir(), saveBill);
    till.waitForRounds(1);
    // Thirty reports at least, and until the till has saved ten bills beside them.
    const int first = till.rounds();
    QElapsedTimer elapsed;
    elapsed.start();
    for (int run = 0;
         (run < 30 || till.rounds() < first + 10) && elapsed.elapsed() < 30000 && !HasFailure();
         ++run) {
        // Saved before the report began, and at most one more once it has ended (a save may
        // have committed before its round was counted).
        const int before = till.rounds();
        const QString got = c.report(db());
        const int after = till.rounds() + 1;
        bool found = false;
        for (int n = before; n <= after && !found; ++n)
            found = got == c.ofBills(n);
        EXPECT_TRUE(found) << "run " << run << ", " << before << " to " << after
                           << " bills saved meanwhile:\n  " << got.toStdString() << "\n  the "
                           << before << " bills: " << c.ofBills(before).toStdString();
    }
    EXPECT_GE(till.rounds(), first + 10) << "the till saved too little beside the reports";
    EXPECT_EQ(till.stop(), "");
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportWhileATillSaves,
                         ::testing::Values(BusyCase{"revenue", revenueText, revenueOf},
                                           BusyCase{"cash_income", cashText, cashOfBills},
                                           BusyCase{"staff_turnover", turnoverText, turnoverOf}),
                         [](const ::testing::TestParamInfo<BusyCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- a bill saved between two of the report's statements

struct BetweenCase {
    const char* name;
    QString (*report)(db::Db&);
};

class ReportWithASaveBetween : public ReportMoment,
                               public ::testing::WithParamInterface<BetweenCase> {};

// The other till saves its bill after the report's first statement has read: the report shows
// the figures of before the bill throughout, and the next report the bill throughout.
TEST_P(ReportWithASaveBetween, ShowsNoneOfItUntilTheNextReport) {
    const BetweenCase& c = GetParam();
    saveBill(db(), 0);
    const QString before = c.report(db());
    const auto other = secondConnection();
    bool saved = false;
    db().beforeStatement(2, [&] {
        saveBill(*other, 1);
        saved = true;
    });
    const QString during = c.report(db());
    db().beforeStatement(0, {});
    if (!saved) // a report of one statement on this engine has nothing between
        saveBill(*other, 1);
    EXPECT_EQ(during, before);
    EXPECT_NE(c.report(db()), before);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportWithASaveBetween,
                         ::testing::Values(BetweenCase{"revenue", revenueText},
                                           BetweenCase{"cash_income", cashText},
                                           BetweenCase{"gross_profit", grossProfitText},
                                           BetweenCase{"staff_turnover", turnoverText}),
                         [](const ::testing::TestParamInfo<BetweenCase>& i) {
                             return std::string(i.param.name);
                         });

// A block that cannot be read ends the report inside its read: the blocks before it stay written,
// without totals, and the read is over when the error reaches the window.
TEST_F(ReportMoment, AFailingBlockLeavesTheBlocksBeforeIt) {
    saveBill(db(), 0);
    db().exec("ALTER TABLE tbl_gzqk RENAME TO tbl_gzqk_gone");
    RevenueGrid g;
    EXPECT_THROW(computeRevenue(db(), kD1, kD2, g), db::DbError);
    db().exec("ALTER TABLE tbl_gzqk_gone RENAME TO tbl_gzqk");
    EXPECT_FALSE(g.complete);
    ASSERT_FALSE(g.rows.isEmpty());
    EXPECT_EQ(g.rows[0].mid(0, 2), (QStringList{QStringLiteral("甲"), QStringLiteral("100")}));
    EXPECT_FALSE(db().inTransaction());
}

} // namespace report_moment_test
