// The generator's shared pieces: random stream, table writer, words, helpers, rows in memory.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/documents/share_class.h"

namespace sample::gen {

// splitmix64: the same sequence on every platform and library.
class Rng {
public:
    explicit Rng(quint64 seed) : s_(seed) {}
    // The state moves on by a fixed odd step, so it passes through all 2^64 values before it
    // repeats. The mixing works on the copy z and never feeds back into s_.
    quint64 next() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An n of 1 or less returns 0 without a draw, so such a call does not move the stream on.
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    // Both ends are included: between(3, 5) is 3 + below(3), so 3, 4 or 5. When hi is not above
    // lo, the result is lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 always is; either way one draw
    // is spent.
    bool chance(int percent) { return below(100) < percent; }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result can be 0 but stays
    // below 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    // The list must not be empty, since below(0) still gives position 0. The result refers into
    // the list and is valid only as long as that element is.
    template <class T> const T& pick(const QList<T>& l) { return l[below(int(l.size()))]; }

private:
    quint64 s_;
};

// Writes rows of one table with multi-row INSERTs of a prepared statement,
// reused for every batch. Only the columns the table has are written; a
// table the schema lacks writes nothing.
class TableWriter {
public:
    // Names are matched without regard to case. keys_ keeps the caller's spelling, which add()
    // looks up in the rows, and cols_ the table's own, which goes into the SQL; both grow
    // together, so position i means the same column in each.
    TableWriter(db::Db& db, const QString& table, const QStringList& known)
        : db_(db), table_(table) {
        QHash<QString, QString> have;
        for (const QString& c : db.columns(table))
            have.insert(c.toLower(), c);
        for (const QString& k : known) {
            if (have.contains(k.toLower())) {
                keys_.append(k);
                cols_.append(have.value(k.toLower()));
            }
        }
        // Holds a statement to 900 bound values and 100 rows: 7 columns give 100 rows, 19 columns
        // give 47. With no columns the division must not run.
        if (!cols_.isEmpty())
            perStatement_ = std::max(1, std::min(100, 900 / int(cols_.size())));
    }
    // Writes nothing by itself: after the last add(), flush() has to be called, or the rows of an
    // unfilled batch are lost.
    ~TableWriter() = default;

    bool enabled() const { return !cols_.isEmpty(); }
    const QString& table() const { return table_; }
    qint64 rows() const { return rows_; }

    // A key missing from the row is bound as an invalid QVariant, which goes in as NULL; a key
    // outside the known columns is passed over.
    void add(const QVariantMap& row) {
        if (!enabled())
            return;
        for (const QString& k : keys_)
            pending_.append(row.value(k));
        ++pendingRows_;
        // Counts rows as they are handed in, so rows() includes those still waiting for a flush.
        ++rows_;
        if (pendingRows_ == perStatement_)
            flush();
    }

    void flush() {
        if (pendingRows_ == 0)
            return;
        QSqlQuery& q = statement(pendingRows_);
        // pending_ lies row after row in the order of cols_, the same order as the placeholders,
        // so one running index serves for both.
        for (int i = 0; i < pending_.size(); ++i)
            q.bindValue(i, pending_[i]);
        // Throws before the batch is cleared, so the rows of a failed INSERT are still pending.
        if (!q.exec())
            throw db::DbError(q.lastError().text(), q.lastQuery());
        pending_.clear();
        pendingRows_ = 0;
    }

private:
    // Keeps two prepared statements: one for full batches, whose size never changes, and one for a
    // shorter batch, prepared again when its row count differs from the last.
    QSqlQuery& statement(int rows) {
        const bool full = rows == perStatement_;
        std::optional<QSqlQuery>& slot = full ? full_ : tail_;
        if (slot && (full || tailRows_ == rows))
            return *slot;
        // Two rows of three columns become (?, ?, ?), (?, ?, ?).
        const QString one =
            "(" + QStringList(QList<QString>(cols_.size(), QStringLiteral("?"))).join(", ") + ")";
        const QString sql = "INSERT INTO " + table_ + " (" + cols_.join(", ") + ") VALUES " +
                            QStringList(QList<QString>(rows, one)).join(", ");
        slot.emplace(db_.qdb());
        if (!slot->prepare(sql))
            throw db::DbError(slot->lastError().text(), sql);
        if (!full)
            tailRows_ = rows;
        return *slot;
    }

    // Held by reference: the database has to outlive the writer.
    db::Db& db_;
    QString table_;
    QStringList keys_, cols_;
    int perStatement_ = 1;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 rows_ = 0;
    std::optional<QSqlQuery> full_, tail_;
    int tailRows_ = 0;
};

// ---- names and words ----

struct Person {
    // The surname comes first, and initials has one capital for each character of name.
    QString name, initials;
};
Person personName(Rng& r);

QString digits(Rng& r, int n);
QString phone(Rng& r);
QString dateText(const QDate& d);
QString stampText(const QDateTime& t);
// Numbers of the front desk: shop code + prefix + yyyyMMddhhmmss + counter.
QString frontNumber(const QString& shop, const QString& prefix, const QDateTime& t, int counter);
Money yuan(int n);

inline const QStringList kSections = {"美容部", "美发部", "纤体部", "前台",
                                      "仓库",   "财务部", "管理部", "培训部"};
inline const QStringList kUnits = {"瓶", "盒", "支", "套", "片", "袋", "罐", "个"};
// The goods' ranges, which give their codes; the goods kind is the business
// line the goods master offers and the reports split by.
inline const QStringList kRanges = {"护肤品", "彩妆", "洗发水",   "护发素",
                                    "精油",   "面膜", "身体护理", "美发产品"};
// Runs parallel to kRanges: the code at a position belongs to the range at that position.
inline const QStringList kRangeCodes = {"HF", "CZ", "XF", "HS", "JY", "MM", "ST", "MF"};
inline const QStringList kKinds = {"美容", "美发"};
QString rangeKind(int range);
inline const QStringList kBrands = {"雅诗", "兰芝", "欧莱", "资生", "植村", "薇姿", "理肤",
                                    "科颜", "倩碧", "娇韵", "悦诗", "珀莱", "自然", "百雀",
                                    "丸美", "佰草", "卡姿", "美宝", "巴黎", "露华"};
inline const QStringList kProducts = {"洁面乳", "爽肤水", "精华液", "面霜",   "眼霜",
                                      "防晒霜", "按摩膏", "精油",   "面膜",   "洗发露",
                                      "护发素", "染发膏", "身体乳", "磨砂膏", "卸妆油"};
inline const QStringList kPayments = {"现金", "银行卡", "支票", "转账"};
inline const QStringList kPlaces = {"上海", "广州", "北京", "杭州", "深圳", "法国", "日本", "韩国"};
inline const QStringList kWarehouses = {"主仓库", "前台仓库", "美容部仓库"};
inline const QStringList kLearned = {"朋友介绍", "广告", "路过", "网络", "老顾客介绍"};
// Repeats act as weights: an even draw over the eight entries gives 美容师 three times in eight and
// 店长 once.
inline const QStringList kJobs = {"美容师", "美容师", "美容师", "美发师",
                                  "助理",   "助理",   "收银员", "店长"};
struct ServiceGroup {
    const char *name, *code, *show;
};
inline const ServiceGroup kServiceGroups[] = {{"面部", "MB", "美容"},
                                              {"身体", "ST", "美容"},
                                              {"美发", "MF", "美发"},
                                              {"纤体", "XT", "美容"},
                                              {"美甲", "MJ", "美容"}};
inline const QStringList kServiceWords = {"补水护理", "美白护理", "深层清洁", "抗衰护理",
                                          "按摩",     "排毒",     "修护",     "精油护理",
                                          "造型",     "烫染",     "塑形",     "舒缓护理"};
struct CardKind {
    const char* name;
    int money;
    double discount;
};
inline const CardKind kCardKinds[] = {
    {"金卡", 5000, 0.8},    {"银卡", 2000, 0.9},   {"钻石卡", 10000, 0.7}, {"VIP卡", 20000, 0.6},
    {"美发卡", 1000, 0.85}, {"纤体卡", 3000, 0.8}, {"体验卡", 500, 0.95},  {"年卡", 8000, 0.75}};
inline const int kCardKindCount = int(std::size(kCardKinds));

struct Employee {
    QString id, name, code, job;
    // The wage sheets count both days as in service and take an invalid to as still employed.
    QDate from, to;
};
struct Item {
    bool goods = false;
    QString id, code, name, kind, brand, unit, stand, place, show;
    Money price, cost;
};
struct Member {
    QString no, name, code;
    QDate since;
    QList<int> cards;
};
struct Card {
    QString id;
    int member = 0, kind = 0;
    QDate granted;
    Money balance, face;
    bool valid = true;
    int seller = 0; // who sold it
};

// Batches of a goods in a warehouse: production date -> quantity.
using BatchKey = QPair<int, int>; // goods, warehouse
struct Stock {
    QHash<BatchKey, QMap<QDate, qint64>> batches;
    // A batch not seen before starts at zero, and goods of the same production date add up in one
    // batch.
    void add(int g, int w, const QDate& d, qint64 n) { batches[{g, w}][d] += n; }
    // The oldest batch holding at least n; an invalid date when none.
    QDate take(int g, int w, qint64 n) {
        // Looks up with find, since operator[] would leave an empty entry for each pair asked
        // about.
        auto it = batches.find({g, w});
        if (it == batches.end())
            return {};
        // QMap runs in date order, so the first fit is the oldest. A quantity is never split over
        // batches: with 3 in the older and 5 in the newer, taking 4 leaves 3 and 1 and returns the
        // newer date.
        for (auto b = it->begin(); b != it->end(); ++b) {
            if (b.value() >= n) {
                b.value() -= n;
                return b.key();
            }
        }
        return {};
    }
};

// A back-store counter of new_voucher, advanced in memory with the
// programs' rule and stored back at the end.
struct Counter {
    // The number the next take() hands out, not the last one given.
    QString current;
    bool known = false;
    QString take() {
        const QString t = current;
        const QString next = stockroom::followingNumber(current);
        // When followingNumber gives nothing, a "1" is appended, so the counter still moves on and
        // the same number is not handed out twice in a row.
        current = next.isEmpty() ? current + "1" : next;
        return t;
    }
};

} // namespace sample::gen
