// The ledger's own account of the front desk's money: its constants, the rows it keeps, the
// sequence that makes them, and the checks of the books against it (shared by ledger.cpp,
// ledger_bills.cpp and ledger_books.cpp).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>
#include <random>
#include <vector>

#include "common/base/money.h"
#include "common/base/money_round.h"
#include "common/db/db.h"
#include "frontdesk/billing/vouchers.h"

namespace ledger::detail {

inline const QString kKind = QStringLiteral("账卡");
inline const QString kShop = QStringLiteral("L");
inline const QString kBill = QStringLiteral("开单");
inline const QDate kFirstDay(2026, 12, 1);
inline constexpr int kMembers = 4;
inline constexpr int kMaxCards = 8;

// The business lines, as indexes of the account; kAll is both together.
inline constexpr int kHair = 0, kBeauty = 1, kAll = 2;
inline const QString kLineNames[] = {QStringLiteral("美发"), QStringLiteral("美容"),
                                     QStringLiteral("全部")};

// Two staff members, services and goods of each line, two card sellers: the
// revenue report lists them a row per staff member and item.
inline const QString kStaff[] = {QStringLiteral("甲师"), QStringLiteral("乙师")};
inline const QString kSellers[] = {QStringLiteral("售卡员"), QStringLiteral("前台")};
struct LedgerItem {
    const char* id;
    const char* name;
};
inline const LedgerItem kServices[2][2] = {{{"YS1", "剪发"}, {"YS2", "烫发"}},
                                           {{"YS3", "护理"}, {"YS4", "美甲"}}};
inline const LedgerItem kGoods[2] = {{"YG1", "发蜡"}, {"YG2", "面霜"}};
// Three batches of each goods, bought at different cost prices with cents: a
// goods line sells from the one the sequence picks, and costs its price.
struct LedgerBatch {
    const char* date;
    const char* price;
};
inline const LedgerBatch kBatches[2][3] = {
    {{"2026-01-01", "20.00"}, {"2026-03-01", "12.35"}, {"2026-05-01", "18.75"}},
    {{"2026-01-01", "33.10"}, {"2026-03-01", "27.45"}, {"2026-05-01", "8.80"}}};
inline const QString kGoodsYxdate = QStringLiteral("2030-01-01");
inline const QString kWarehouse = QStringLiteral("总仓");

// Voucher kinds: a one-time voucher of 10, a reducing one of 50.
inline const Money kOneTimeValue = Money::fromUnits(100000);
inline const Money kReducingFace = Money::fromUnits(500000);

inline QString ledgerMemberNo(int i) {
    return QStringLiteral("YM%1").arg(i + 1);
}
inline QString ledgerMemberName(int i) {
    return QStringLiteral("客%1").arg(i + 1);
}
inline Money tenths(long long n) {
    return Money::fromUnits(n * 1000);
}
inline Money cents(long long n) {
    return Money::fromUnits(n * 100);
}
inline Money money(const QVariant& v) {
    return Money::fromVariant(v);
}
inline bool within(const QDate& d, const QDate& d1, const QDate& d2) {
    return d.isValid() && d >= d1 && d <= d2;
}
inline bool within(const std::optional<QDate>& d, const QDate& d1, const QDate& d2) {
    return d && within(*d, d1, d2);
}
// A business line counts in the figure of `line`: its own, or all.
inline bool counts(int own, int line) {
    return line == kAll || own == line;
}

// ---- the sequence's own account

struct Card {
    QString cardid;
    int holder = 0;
    int line = kBeauty; // the business line it was sold on
    QString seller;
    Money balance;
    Money deposit; // its card deposit (cardyj)
    bool refunded = false;
};

// A saved line paid in cash: its worth, the voucher cover and on-account
// items the sequence put on it, and the day it was voided in cash. Its
// business line is its bill's (the last item picked for the bill), whatever
// its own item.
//
// A typed received total's discount is split over the bill's cash lines in
// one of many sound ways; the account checks what any of them must hold when
// the bill is saved, and then takes each line's worth as the bill charged it
// (`charged`, below what the line was priced at by its share), since that is
// what the drawer took for the line and a void of it hands back.
struct CashLine {
    QString lsid, saleid, staff, item;
    QDate day;
    int line = kBeauty;
    bool goods = false;
    Money worth, cover;
    Money priced; // before a typed discount's share
    Money cost;   // a goods line: its quantity at the cost price of the batch it sold from
    std::optional<QDate> voided;
};

// A saved line paid by card.
struct CardLine {
    QString lsid, cardid, staff;
    QDate day;
    int line = kBeauty;
    Money worth;
    Money cost; // as a cash line's
    std::optional<QDate> voided;
};

// What a bill took in cash at its save (its received total less what the
// card paid), and what the voids of its cash lines handed back so far: once
// every cash line is voided, the voids handed back what the bill took and
// what was paid later for its lines' on-account items.
struct BillCash {
    Money taken, back;
    QStringList lines; // its cash lines
};

// An on-account item: raised from a bill line (bhno the line) or a card sale
// (bhno the card), closed at 销帐 or by the void of its line. It stands in
// the business line of the bill or the sale it belongs to.
struct Item {
    qint64 id = 0;
    QString bhno;
    QDate raised;
    int line = kBeauty;
    Money amount;
    std::optional<QDate> closed;
    bool byVoid = false;
};

struct Deposit {
    qint64 id = 0;
    QString proname;
    QDate day;
    int line = kBeauty;
    Money amount;
    std::optional<QDate> voided;
};

struct CardSale {
    QString cardid, seller;
    QDate day;
    int line = kBeauty;
    Money sellmoney, deposit;
};

// A standing recharge (a deleted one is gone from the books and from here).
struct Recharge {
    QString cardid, staff;
    QDate day;
    int line = kBeauty;
    Money fill, get;
};

// A standing refund: the balance paid back.
struct Refund {
    QString cardid, seller;
    QDate day;
    int line = kBeauty;
    Money balance, deposit;
};

// What the drawer pays out at a refund: the balance left on the card. The
// card's sale took its sale amount alone (the bill's received total), so the
// card deposit never came into the drawer's figures and is no part of what
// they pay out.
inline Money refundPaid(const Refund& b) {
    return b.balance;
}

// What one member's vouchers hold.
struct Vouchers {
    bool hasOneTime = false; // a row of the one-time code, even when used up
    int oneTime = 0;
    bool hasReducing = false;
    Money reducing;
};

// What the books should say for a range of days, from the account alone.
struct Expected {
    Money cash[3]; // the drawer: 现金实收总额 (and the gross profit's, all lines)
    // The cards: what they paid for the lines of the days' bills, less what
    // the voids of card-paid lines gave back to them on the days
    // (会员卡减额, 卡中减额合计 and its 美发卡 and 美容卡 blocks).
    Money cards[3];
    // 执行总额: what the days took in (deposits, cash lines at their worth,
    // recharges, items closed, card sales) and what the cards paid.
    Money executed[3];
    // The money README's relation sets beside the drawer, by business line:
    // deposits taken (定金金额) and handed back (定金作废) on the days, items
    // raised (挂帐金额) and closed (消帐金额, settled or cancelled by a line's
    // void) on them, and what the card refunds paid out (退卡金额, of every
    // line).
    Money deposits[3], depositsBack[3], itemsRaised[3], itemsClosed[3];
    Money refunds;
    // The cost of the goods that left on the days (毛利统计's 成本合计): each
    // goods line's on its bill's day, back on the day it was voided.
    Money cost;
    // 美发收入合计, 美容收入合计 as the account's rows of the report round them.
    Money rowsIncome[2];
};

// The revenue report's rows of one range as the account has them: each row
// a group of one block's query (staff member and item), rounded as that
// query shows it, and the exact ones (on-account items, voucher cover).
class RevenueRows {
public:
    enum Form { Whole, MinusWhole, OneDecimal };
    void add(int income, const QString& query, Form form, const QString& key, const Money& m) {
        Group& g =
            groups_[QString::number(income) + QLatin1Char('|') + query + QLatin1Char('|') + key];
        g.income = income;
        g.form = form;
        g.sum += m;
    }
    void addExact(int income, const Money& m) { exact_[income] += m; }
    Money total(int income) const {
        Money t = exact_[income];
        for (const Group& g : groups_)
            if (g.income == income)
                t += shown(g);
        return t;
    }

private:
    struct Group {
        int income = 0; // 0 hair, 1 beauty
        Form form = Whole;
        Money sum;
    };
    static Money shown(const Group& g) {
        switch (g.form) {
        case Whole:
            return roundedHalfEven(g.sum);
        case MinusWhole:
            return roundedHalfEven(-g.sum);
        case OneDecimal:
            return g.sum.rounded(1);
        }
        return g.sum;
    }
    QMap<QString, Group> groups_;
    Money exact_[2];
};

class Sequence {
public:
    Sequence(db::Db& db, std::uint32_t seed) : db_(db), rng_(seed) {}

    void prepare();
    void step(int n);
    long long actions() const { return actions_; }
    int typedTotals() const { return typed_; }
    int typedExhausted() const { return exhausted_; }
    int cardDeposits() const { return cardDeposits_; }
    int depositRefunds() const { return depositRefunds_; }
    int billsVoided() const { return billsVoided_; }
    // The days whose figures a mistaken entry's delete (a recharge's, a
    // refund's) changed afterwards, as it should.
    const QSet<QDate>& amended() const { return amended_; }
    QDate lastDay() const { return day_; }
    QStringList& broken() { return broken_; }
    // The figures each day's reports showed when the day ended.
    const QMap<QDate, QStringList>& printed() const { return printed_; }
    const QSet<QString>& withdrawn() const { return withdrawn_; }
    const std::vector<Card>& cards() const { return cards_; }
    const std::vector<CashLine>& cashLines() const { return cashLines_; }
    const std::vector<CardLine>& cardLines() const { return cardLines_; }
    const QMap<QString, Vouchers>& vouchers() const { return vouchers_; }
    const QMap<QString, Money>& received() const { return received_; }
    Expected expected(const QDate& d1, const QDate& d2) const;

private:
    int pick(int n) { return n <= 0 ? 0 : int(rng_() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // A second further each step: the card sale numbers with the counter as it
    // stands and the clock's stamp, as the window does, so two steps never
    // share a stamp.
    QDateTime now() const { return QDateTime(day_, QTime(0, 0)).addSecs(step_ % 86400); }
    void odd(const QString& what) { broken_ << QStringLiteral("step %1: %2").arg(step_).arg(what); }
    QString number(const QString& prefix);
    qint64 entryId(const QString& bhno);
    Card* cardOf(const QString& cardid);

    void sellCard();
    void recharge();
    void deleteRecharge();
    void bill();
    void settle();
    void deposit();
    void voidDeposit();
    void voidLine();
    void issueVouchers();
    void refund();
    void deleteRefund();
    void transfer();
    void voidedOfBill(const QString& saleid, const Money& back);
    // The day's reports checked as it ends, and their figures kept.
    void closeDay();

    // A line of the bill being entered, as the sequence made it.
    struct Entering {
        QString lsid, staff, item;
        int line = kBeauty; // the business line of its item
        bool cardPaid = false, goods = false;
        Money worth, items, cover;
        Money cost; // a goods line's, from the batch it sold from
        QList<Item> raised;
        Money due() const { return cardPaid ? Money() : worth - items - cover; }
    };
    void useVoucher(Entering& l, int member, QList<billing::VoucherDraw>& uses,
                    QSet<QString>& codesUsed);
    Money typeReceived(const QList<Entering>& lines, Money& received);
    // The shares of a typed discount `off` as the save wrote them, checked
    // for what any sound split must hold; the cash lines then take the
    // worths the bill charged.
    void checkSplit(const QString& saleid, QList<Entering>& lines, const Money& off);

    db::Db& db_;
    std::mt19937 rng_;
    QDate day_ = kFirstDay;
    int step_ = 0;
    long long actions_ = 0;
    int typed_ = 0;          // bills saved with a typed received total
    int exhausted_ = 0;      // of them, those whose discount took a line's whole due
    int cardDeposits_ = 0;   // cards sold with a deposit
    int depositRefunds_ = 0; // refunds of such cards
    int billsVoided_ = 0;    // bills whose every cash line was voided
    QSet<QDate> amended_;
    std::vector<Card> cards_;
    std::vector<CashLine> cashLines_;
    std::vector<CardLine> cardLines_;
    QMap<QString, BillCash> bills_; // by bill number
    std::vector<Item> items_;
    std::vector<Deposit> deposits_;
    std::vector<CardSale> cardSales_;
    QMap<QString, Recharge> recharges_; // by recharge number
    QMap<QString, Refund> refunds_;     // by card
    QMap<QString, Vouchers> vouchers_;  // by member number
    QMap<QString, Money> received_;     // each ordinary bill's 实收金额
    QSet<QString> withdrawn_;
    QMap<QDate, QStringList> printed_;
    QStringList broken_;
};

// The checks of the books against the account (ledger_books.cpp).
void checkCards(db::Db& db, const std::vector<Card>& cards, QStringList& broken);
void checkLines(db::Db& db, const QSet<QString>& withdrawn, QStringList& broken);
// Each saved line's worth, to the cent, against the account's (a typed
// received total's shares included).
void checkWorths(db::Db& db, const Sequence& s, QStringList& broken);
void checkVouchers(db::Db& db, const QMap<QString, Vouchers>& held, QStringList& broken);
void checkBills(db::Db& db, const QMap<QString, Money>& received, QStringList& broken);
// The daily cash income of each business line, the gross profit and the revenue report of one
// range of days against what the account says of it.
// `shown`, when given, receives each figure the reports showed.
void checkRange(db::Db& db, const Sequence& s, const QDate& d1, const QDate& d2,
                QStringList& broken, QStringList* shown = nullptr);

} // namespace ledger::detail
