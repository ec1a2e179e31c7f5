// The stock ledger's own account: its goods and warehouses, the batches and movements it keeps,
// and the sequence that makes them (shared by the stock ledger's source files).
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
#include "common/platform/clock.h"
#include "stockroom/documents/stock_documents.h"

namespace stockledger::detail {

inline const QDate kStart(2026, 11, 2);
inline const QString kOperator = QStringLiteral("账房");
inline const QString kShop = QStringLiteral("S");
inline const QString kMain = QStringLiteral("主仓库");
inline const QString kFront = QStringLiteral("前台仓库"); // the till and the club sell from here
inline const QString kSecond = QStringLiteral("二仓");
inline const QStringList kHouses{kMain, kFront, kSecond};

// The ledger's goods: number, and the cost price and sale price it starts
// with, whole yuan. Receipts come in at other prices now and then, the
// catalogue's cost price and sale price change, and pre-sale returns come
// back at the catalogue's cost price of the day.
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
// the cost price its line carries, the date its document carries (none: not
// dated), where it stood in the order of saves, and whether it stands (a
// deleted document's, a re-issue's while a wholesale before it in its chain
// exists do not; a voided till line's stands, and the void brings its goods
// back by a movement of its own).
struct Move {
    Batch at;
    long long qty = 0;
    int price = 0;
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
    int price = 0;
};
// A wholesale, or the re-issue "…新" a return made of what it kept.
struct Wholesale {
    QString number;
    QDate date;
    QList<WholesaleLine> lines;
    qint64 saved = 0;    // in the order of saves (a re-issue: when it came to count)
    QList<size_t> moves; // a re-issue's are paper while a wholesale before it exists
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
    // The checks at the end of a day and over the whole range (the report to
    // `last`, which holds nothing a report to today does not).
    void check(const QString& when, const QDate& last);
    long long actions() const { return actions_; }
    // The actions that wrote something, by kind.
    const QMap<QString, int>& done() const { return done_; }
    QDate lastDate() const;
    QStringList& broken() { return broken_; }
    // The clock the rules read (the day of a save), on the sequence's day.
    platform::FakeClock& clock() { return clock_; }

private:
    int pick(int n) { return n <= 0 ? 0 : int(rng_() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    QDateTime now() const { return QDateTime(day_, QTime(9, 0)).addSecs(step_ % 30000); }
    void odd(const QString& what) { broken_ << QStringLiteral("step %1: %2").arg(step_).arg(what); }
    // A figure that broke, once per figure: the first day it broke.
    void differs(const QString& figure, const QString& what);
    // One save more in the order of saves, on the day's clock.
    void saved();
    // An action of the kind wrote something.
    void did(const QString& what) {
        ++actions_;
        ++done_[what];
    }

    // The date a document gets: the day mostly, now and then a day or a few
    // back (before a count's day too), ahead, or none.
    QDate documentDate(bool undatedToo);
    bool counts(const Move& m) const;
    long long shelf(const QString& key) const;
    // The batch's cost price, as the stock shows it: the highest price at
    // which goods came into it, the catalogue's while none did.
    int batchPrice(const Batch& at) const;
    // A batch with stock in the warehouse, by the sequence's own account.
    std::optional<Batch> stocked(const QString& house);
    size_t addMove(const Batch& at, long long qty, int price, const QDate& date, int transfer = 0);
    stockroom::DocumentHeader header(int kind, const QString& number, const QDate& date) const;
    // The line of a document as its window writes it.
    bool writeLine(int kind, const QString& number, const Batch& at, long long qty, int price,
                   const QString& share, const QString& sale);
    QVariantMap stockRow(const Batch& at) const;
    QString tillNumber(const QString& prefix);
    bool saveHeader(int kind, const QString& number, const QDate& date, const QString& order = {});
    // Document management's delete of a document of `kind` from `list`.
    void deleteDocument(std::vector<Document>& list, int kind);

    // stock_ledger_documents.cpp
    void receipt();
    void orderReceipt();
    void deleteReceipt();
    void outgoing(
        int kind); // a supplier return, a wholesale, a damage report, a pre-sale, a requisition
    void presaleReturn();
    void approve();
    void transfer();
    void gift();
    void deleteGift();
    void newPrices();
    // stock_ledger_returns.cpp
    void returnWholesale();
    void deleteReturn();
    void deleteWholesale();
    void wholesaleGone(size_t i);
    bool earlierExists(size_t i) const;
    // stock_ledger_front.cpp
    void till();
    void voidTillLine();
    void visit();
    void clubTake();
    void deleteClubTake();
    // stock_ledger_counts.cpp
    void snapshot();
    void adopt();
    void adopt(size_t count);
    void deleteBase();

    db::Db& db_;
    std::mt19937 rng_;
    Mix mix_;
    platform::FakeClock clock_;
    QDate day_ = kStart;
    QDate latestDate_ = kStart;
    int step_ = 0;
    long long actions_ = 0;
    QMap<QString, int> done_;
    qint64 saves_ = 0; // the order of saves
    std::vector<Move> moves_;
    std::vector<Document> receipts_, gifts_, damages_, presales_, transfers_, requisitions_;
    std::vector<Wholesale> wholesales_;
    std::vector<WholesaleReturn> returns_;
    std::vector<std::pair<QString, size_t>> tillLines_; // lsid, its movement
    std::vector<std::pair<qint64, size_t>> takes_;      // the club's row, its movement
    int cost_[kGoodsCount] = {};                        // the catalogue's cost price
    int sale_[kGoodsCount] = {};                        // and sale price
    int visits_ = 0;                                    // the course's visits so far
    std::vector<Count> counts_;
    std::optional<Count> base_;
    QSet<QString> seen_;
    QStringList broken_;
};

} // namespace stockledger::detail
