// The stock ledger's own account: its goods and warehouses, the batches and movements it keeps,
// and the sequence that makes them (shared by stock_ledger.cpp and stock_ledger_counts.cpp).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>
#include <random>
#include <vector>

#include "bench/stock_ledger.h"
#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/documents/stock_documents.h"

namespace stockledger::detail {

inline const QDate kStart(2026, 11, 2);
inline const QString kOperator = QStringLiteral("账房");
inline const QString kShop = QStringLiteral("S");
inline const QString kMain = QStringLiteral("主仓库");
inline const QString kFront = QStringLiteral("前台仓库"); // the till sells from here
inline const QString kSecond = QStringLiteral("二仓");
inline const QStringList kHouses{kMain, kFront, kSecond};

// The ledger's goods: number, cost price and sale price, whole yuan. Every
// line of a goods carries its one cost price, so the stock amount report
// matches each line to the goods' row.
struct Goods {
    const char* id;
    int price, sale;
};
inline const Goods kGoods[] = {{"SL1", 10, 20}, {"SL2", 4, 9}, {"SL3", 25, 60}, {"SL4", 6, 15}};
inline constexpr int kGoodsCount = 4;
// Two batches of each goods: production and expiry date.
inline const QDate kMade[] = {QDate(2026, 1, 1), QDate(2026, 6, 1)};
inline const QDate kExpires[] = {QDate(2028, 1, 1), QDate(2028, 6, 1)};

inline QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// One batch in one warehouse: the stock's key.
struct Batch {
    int goods = 0, batch = 0;
    QString house;
    QString id() const { return QString::fromLatin1(kGoods[goods].id); }
    QString key() const {
        return id() + '|' + dayText(kMade[batch]) + '|' + dayText(kExpires[batch]) + '|' + house;
    }
};

// A movement as the sequence made it: its batch, its quantity (+ in, − out),
// the date its document carries (none: not dated), where it stood in the
// order of saves, and whether it stands (a deleted document's, a voided
// line's, a re-issue's while the wholesale it carries on exists do not).
struct Move {
    Batch at;
    long long qty = 0;
    QDate date;
    qint64 saved = 0;
    bool alive = true;
    int transfer = 0; // +1 into the batch's warehouse by a transfer, −1 out of it
};

// A count the sequence took: when its snapshot was (in the order of saves),
// its day, and what was counted per batch.
struct Count {
    QString number;
    qint64 saved = 0;
    QDate day;
    QMap<QString, long long> counted;
};

struct WholesaleLine {
    Batch at;
    long long qty = 0;
};
// A wholesale, or the re-issue "…新" a return made of what it kept.
struct Wholesale {
    QString number;
    QDate date;
    QList<WholesaleLine> lines;
    qint64 saved = 0;    // in the order of saves (a re-issue: when it came to count)
    QList<size_t> moves; // a re-issue's are paper while its source exists
    int source = -1;     // a re-issue: the wholesale it carries on
    bool exists = true;  // its header
    bool closed = false; // returned once: the sequence returns against it no more
    int returns = 0;     // the returns against it that stand
};
struct WholesaleReturn {
    QString number;
    size_t wholesale = 0; // what it returned
    QList<size_t> moves;  // its own movements
    int reissue = -1;     // the re-issue "…新" its save wrote
};
struct Document {
    int kind = 0;
    QString number;
    QList<size_t> moves;
};

class Sequence {
public:
    Sequence(db::Db& db, std::uint32_t seed, const Mix& mix) : db_(db), rng_(seed), mix_(mix) {}

    void prepare();
    void step(int n);
    // The checks at the end of a day (through `last`) and over the whole range.
    void check(const QString& when, const QDate& last);
    long long actions() const { return actions_; }
    QDate lastDate() const;
    QDate today() const { return day_; }
    QStringList& broken() { return broken_; }

private:
    int pick(int n) { return n <= 0 ? 0 : int(rng_() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    QDateTime now() const { return QDateTime(day_, QTime(9, 0)).addSecs(step_ % 30000); }
    void odd(const QString& what) { broken_ << QStringLiteral("step %1: %2").arg(step_).arg(what); }
    // A figure that broke, once per figure: the first day it broke.
    void differs(const QString& figure, const QString& what);

    // The date a document gets: the day mostly, now and then a day or two
    // back (never before a count's day, which would put it in that count),
    // ahead, or none.
    QDate documentDate(bool undatedToo);
    bool counts(const Move& m) const;
    long long shelf(const QString& key) const;
    // A batch with stock in the warehouse, by the sequence's own account.
    std::optional<Batch> stocked(const QString& house);
    size_t addMove(const Batch& at, long long qty, const QDate& date, int transfer = 0);
    stockroom::DocumentHeader header(int kind, const QString& number, const QDate& date) const;
    // The line of a document as its window writes it.
    bool writeLine(int kind, const QString& number, const Batch& at, long long qty,
                   const QString& share, const QString& sale);
    QVariantMap stockRow(const Batch& at) const;
    QString tillNumber(const QString& prefix);

    void receipt();
    void deleteReceipt();
    void outgoing(int kind); // a wholesale, a damage report, a pre-sale
    void returnWholesale();
    void deleteReturn();
    void deleteWholesale();
    void reissueStands(size_t source);
    void approve();
    void transfer();
    void gift();
    void deleteGift();
    void till();
    void voidTillLine();
    void snapshot();
    void adopt();

    db::Db& db_;
    std::mt19937 rng_;
    Mix mix_;
    QDate day_ = kStart;
    QDate latestCount_; // the day of the latest snapshot
    QDate latestDate_ = kStart;
    int step_ = 0;
    long long actions_ = 0;
    qint64 saves_ = 0; // the order of saves
    std::vector<Move> moves_;
    std::vector<Document> receipts_, gifts_, damages_;
    std::vector<Wholesale> wholesales_;
    std::vector<WholesaleReturn> returns_;
    std::vector<std::pair<QString, size_t>> tillLines_; // lsid, its movement
    std::vector<Count> counts_;
    std::optional<Count> base_;
    QSet<QString> seen_;
    QStringList broken_;
};

} // namespace stockledger::detail
