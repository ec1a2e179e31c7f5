// Fills salondb with the data of a busy salon over a span of years.
#include "bench/generator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "common/base/money.h"
#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"
#include "db/setup.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/club/consumption.h"
#include "frontdesk/club/fitness_cards.h"
#include "frontdesk/club/leave.h"
#include "frontdesk/club/lockers.h"
#include "frontdesk/customers/members.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace bench {

// Writes the records of a made-up salon, day by day over a span, into the database the benchmarks
// run on. generate() builds one Generator, whose run() calls the stages in a set order: catalogues
// and staff, members and cards, the daily loop, then the stages that build on those rows. The
// stages share lists that refer to each other by index, an in-memory stock, number counters and a
// main random stream, so their order matters. Plain rows wait in TableWriter batches and must be
// flushed before SQL can see them; returns, consumption and fitness cards go through the programs'
// own rules.
Size Size::scaled(double f) {
    Size s;
    // Rounds to the nearest whole count but never below 1: 50 bills at a factor of 0.001 give
    // 0.05, which rounds to 0 and becomes 1. The counts not listed below, such as employees,
    // services and goods, keep their defaults whatever the factor is.
    auto sc = [f](int n) { return std::max(1, int(std::lround(n * f))); };
    s.members = sc(s.members);
    s.cards = sc(s.cards);
    s.recharges = sc(s.recharges);
    s.bills = sc(s.bills);
    s.stockLines = sc(s.stockLines);
    s.appointments = sc(s.appointments);
    s.guests = sc(s.guests);
    s.expenses = sc(s.expenses);
    return s;
}

// Small counts that still reach each stage: 12 employees split into 8 former and 4 in service, and
// 25 cards for 20 members give 18 cards at joining and 7 granted later. Fields not set here, such
// as linesPerBillX100 and attendance, keep the defaults of Size.
Size Size::tiny() {
    Size s;
    s.employees = 12;
    s.services = 12;
    s.goods = 12;
    s.members = 20;
    s.cards = 25;
    s.recharges = 30;
    s.bills = 50;
    s.stockLines = 120;
    s.appointments = 20;
    s.guests = 10;
    s.expenses = 15;
    return s;
}

namespace {

// splitmix64: the same sequence on every platform and library.
class Rng {
public:
    // The seed is the whole state, so two generators with the same seed hand out the same values.
    // Each draw moves the state on; one draw more or less in a stage shifts the later values of
    // that stream.
    explicit Rng(quint64 seed) : s_(seed) {}
    // The state only steps by a constant; the shifts and multiplications mix a copy of it into the
    // result. All arithmetic is unsigned 64-bit, so the overflow wraps by definition and does not
    // depend on the platform.
    quint64 next() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so an empty or
    // one-element choice does not move the stream on.
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    // Both ends are included: between(5, 50) can give 5 and 50. If hi lies below lo the result is
    // lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) yields 0 to 99, so 0 percent never hits and 100 percent always does. Both still
    // use up one draw.
    bool chance(int percent) { return below(100) < percent; }
    // Keeps the top 53 bits, as many as a double's significand holds, and divides by 2 to the
    // 53rd. The result is exact and lies in 0 up to but not including 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    // The list must not be empty: below(0) gives 0, and element 0 would not exist. The returned
    // reference is only good as long as the list is left unchanged.
    template <class T> const T& pick(const QList<T>& l) { return l[below(int(l.size()))]; }

private:
    quint64 s_;
};

// Writes rows of one table with multi-row INSERTs of a prepared statement,
// reused for every batch. Only the columns the table has are written; a
// table the schema lacks writes nothing.
class TableWriter {
public:
    // Matches the wanted columns against the table without regard to case and drops those the
    // table lacks. If none is left, or the table does not exist, cols_ stays empty and the writer
    // ignores its rows.
    TableWriter(db::Db& db, const QString& table, const QStringList& known)
        : db_(db), table_(table) {
        QHash<QString, QString> have;
        for (const QString& c : db.columns(table))
            have.insert(c.toLower(), c);
        for (const QString& k : known) {
            // keys_ and cols_ run in step: keys_ holds the caller's spelling, by which a row's
            // values are looked up, and cols_ the table's own spelling, which goes into the SQL.
            if (have.contains(k.toLower())) {
                keys_.append(k);
                cols_.append(have.value(k.toLower()));
            }
        }
        // Bounds a statement to 100 rows and about 900 bound values, but allows at least one row.
        // A table with 18 columns gets 900 / 18 = 50 rows a statement; one with 5 columns would
        // get 180 and is cut to 100.
        if (!cols_.isEmpty())
            perStatement_ = std::max(1, std::min(100, 900 / int(cols_.size())));
    }
    // Destroying a writer does not write what is still pending, so rows added after the last
    // flush() would be lost. The generator has to flush before its work ends.
    ~TableWriter() = default;

    // A disabled writer can still be called like any other; its add() and flush() do nothing.
    // Callers therefore check this only where they would do further work for the rows.
    bool enabled() const { return !cols_.isEmpty(); }
    const QString& table() const { return table_; }
    // Counts rows when they are added, not when they reach the table. It equals the rows written
    // only once everything has been flushed.
    qint64 rows() const { return rows_; }

    // Queues one row and sends the batch as soon as it is full. Keys of the row that are not among
    // the writer's columns are dropped silently, so a misspelt key shows up as an empty column and
    // not as an error.
    void add(const QVariantMap& row) {
        if (!enabled())
            return;
        // Values are queued in column order, row after row, which is the order of the
        // placeholders. A column the row does not mention gets an invalid QVariant, which is bound
        // as NULL.
        for (const QString& k : keys_)
            pending_.append(row.value(k));
        ++pendingRows_;
        ++rows_;
        if (pendingRows_ == perStatement_)
            flush();
    }

    // Sends the pending rows, whether the batch is full or not, and does nothing when there are
    // none. It must be called before any SQL that reads or changes rows of this table.
    void flush() {
        if (pendingRows_ == 0)
            return;
        QSqlQuery& q = statement(pendingRows_);
        for (int i = 0; i < pending_.size(); ++i)
            q.bindValue(i, pending_[i]);
        // A failed insert throws with the driver's text and the statement. The pending rows are
        // cleared only after a successful insert.
        if (!q.exec())
            throw db::DbError(q.lastError().text(), q.lastQuery());
        pending_.clear();
        pendingRows_ = 0;
    }

private:
    // Keeps two prepared statements: full_ for complete batches and tail_ for the last odd size.
    // With 50 rows a batch, 107 rows followed by a flush use full_ twice and tail_ once, prepared
    // for 7 rows.
    QSqlQuery& statement(int rows) {
        const bool full = rows == perStatement_;
        std::optional<QSqlQuery>& slot = full ? full_ : tail_;
        // The full statement fits each complete batch. The tail statement is reused only if the
        // number of rows is the same as last time; otherwise it is prepared anew with another
        // number of value groups.
        if (slot && (full || tailRows_ == rows))
            return *slot;
        const QString one =
            "(" + QStringList(QList<QString>(cols_.size(), QStringLiteral("?"))).join(", ") + ")";
        const QString sql = "INSERT INTO " + table_ + " (" + cols_.join(", ") + ") VALUES " +
                            QStringList(QList<QString>(rows, one)).join(", ");
        slot.emplace(db_.qdb());
        if (!slot->prepare(sql))
            throw db::DbError(slot->lastError().text(), sql);
        // The size is noted only after the statement was prepared, so a failed prepare is not
        // mistaken for a usable tail of that size.
        if (!full)
            tailRows_ = rows;
        return *slot;
    }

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

struct Letter {
    // The character is kept as UTF-8 text and turned into a QString on use. The initial goes into
    // the codes of members and employees.
    const char* ch;
    char initial;
};
// Several characters share an initial, so initials alone do not tell two persons apart. Codes
// built from them get a running number appended.
const Letter kSurnames[] = {{"王", 'W'}, {"李", 'L'}, {"张", 'Z'}, {"刘", 'L'}, {"陈", 'C'},
                            {"杨", 'Y'}, {"黄", 'H'}, {"赵", 'Z'}, {"吴", 'W'}, {"周", 'Z'},
                            {"徐", 'X'}, {"孙", 'S'}, {"马", 'M'}, {"朱", 'Z'}, {"胡", 'H'},
                            {"郭", 'G'}, {"何", 'H'}, {"林", 'L'}, {"高", 'G'}, {"罗", 'L'},
                            {"郑", 'Z'}, {"梁", 'L'}, {"谢", 'X'}, {"宋", 'S'}, {"唐", 'T'},
                            {"许", 'X'}, {"韩", 'H'}, {"冯", 'F'}, {"邓", 'D'}, {"曹", 'C'}};
// The characters of a given name are drawn independently, so the same one can appear twice in a
// name.
const Letter kGiven[] = {{"丽", 'L'}, {"娟", 'J'}, {"敏", 'M'}, {"静", 'J'}, {"芳", 'F'},
                         {"燕", 'Y'}, {"玲", 'L'}, {"婷", 'T'}, {"雪", 'X'}, {"慧", 'H'},
                         {"颖", 'Y'}, {"琳", 'L'}, {"晶", 'J'}, {"红", 'H'}, {"霞", 'X'},
                         {"梅", 'M'}, {"兰", 'L'}, {"萍", 'P'}, {"洁", 'J'}, {"倩", 'Q'},
                         {"欣", 'X'}, {"悦", 'Y'}, {"佳", 'J'}, {"文", 'W'}, {"华", 'H'},
                         {"明", 'M'}, {"强", 'Q'}, {"伟", 'W'}, {"刚", 'G'}, {"军", 'J'}};

struct Person {
    QString name, initials;
};
// Takes one surname and, in 70 of 100 cases, two given characters, otherwise one. The initials
// grow in step with the name, so they have two or three letters. The number of draws varies with
// the length of the name.
Person personName(Rng& r) {
    const Letter& s = kSurnames[r.below(int(std::size(kSurnames)))];
    Person p{QString::fromUtf8(s.ch), QString(QChar(s.initial))};
    const int given = r.chance(70) ? 2 : 1;
    for (int i = 0; i < given; ++i) {
        const Letter& g = kGiven[r.below(int(std::size(kGiven)))];
        p.name += QString::fromUtf8(g.ch);
        p.initials += QChar(g.initial);
    }
    return p;
}

// Returns text, not a number, so leading zeros stay and the length is exactly n. That also allows
// lengths beyond an integer's range, such as the 19 digits of a bank account.
QString digits(Rng& r, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + r.below(10));
    return s;
}
// Two set digits and nine drawn ones give the eleven digits of a mobile number.
QString phone(Rng& r) {
    return "13" + digits(r, 9);
}
// The year-first form with padded month and day sorts as text in the order of the dates, which the
// text comparisons and ORDER BY clauses on these columns depend on. An invalid date gives an empty
// text.
QString dateText(const QDate& d) {
    return d.toString("yyyy-MM-dd");
}
QString stampText(const QDateTime& t) {
    return t.toString("yyyy-MM-dd hh:mm:ss");
}
// Numbers of the front desk: shop code + prefix + yyyyMMddhhmmss + counter.
QString frontNumber(const QString& shop, const QString& prefix, const QDateTime& t, int counter) {
    return shop + prefix + t.toString("yyyyMMddhhmmss") + QString::number(counter);
}
// Widens to 64 bits before multiplying by the scale, so a large amount does not overflow an int on
// the way.
Money yuan(int n) {
    return Money::fromUnits(qint64(n) * Money::kScale);
}

// The order counts: stockDocument draws a document's section from the first three entries only.
const QStringList kSections = {"美容部", "美发部", "纤体部", "前台",
                               "仓库",   "财务部", "管理部", "培训部"};
const QStringList kUnits = {"瓶", "盒", "支", "套", "片", "袋", "罐", "个"};
// The goods' ranges, which give their codes; the goods kind is the business
// line the goods master offers and the reports split by.
const QStringList kRanges = {"护肤品", "彩妆", "洗发水",   "护发素",
                             "精油",   "面膜", "身体护理", "美发产品"};
// Runs in step with kRanges by index, so an entry added to one list needs its partner in the
// other.
const QStringList kRangeCodes = {"HF", "CZ", "XF", "HS", "JY", "MM", "ST", "MF"};
const QStringList kKinds = {"美容", "美发"};
// Indexes 2, 3 and 7 are the shampoo, conditioner and hair product ranges of kRanges; the others
// fall to the first kind. Reordering kRanges means changing these numbers too.
QString rangeKind(int range) {
    return range == 2 || range == 3 || range == 7 ? kKinds[1] : kKinds[0];
}
const QStringList kBrands = {"雅诗", "兰芝", "欧莱", "资生", "植村", "薇姿", "理肤",
                             "科颜", "倩碧", "娇韵", "悦诗", "珀莱", "自然", "百雀",
                             "丸美", "佰草", "卡姿", "美宝", "巴黎", "露华"};
const QStringList kProducts = {"洁面乳", "爽肤水", "精华液", "面霜",   "眼霜",
                               "防晒霜", "按摩膏", "精油",   "面膜",   "洗发露",
                               "护发素", "染发膏", "身体乳", "磨砂膏", "卸妆油"};
const QStringList kPayments = {"现金", "银行卡", "支票", "转账"};
const QStringList kPlaces = {"上海", "广州", "北京", "杭州", "深圳", "法国", "日本", "韩国"};
// Used by index: 0 is the main warehouse that receives goods, 1 the front desk's, from which bills
// sell, and 2 the beauty section's. stockDocument, bill and the opening stock rely on this order.
const QStringList kWarehouses = {"主仓库", "前台仓库", "美容部仓库"};
const QStringList kLearned = {"朋友介绍", "广告", "路过", "网络", "老顾客介绍"};
// Repeated entries act as weights when jobs are dealt out in turn: of eight employees three are
// 美容师 and two 助理, while the other three jobs come up once each.
const QStringList kJobs = {"美容师", "美容师", "美容师", "美发师",
                           "助理",   "助理",   "收银员", "店长"};
// code becomes the start of the service codes, and show is the business line that services and
// their bills carry.
struct ServiceGroup {
    const char *name, *code, *show;
};
const ServiceGroup kServiceGroups[] = {{"面部", "MB", "美容"},
                                       {"身体", "ST", "美容"},
                                       {"美发", "MF", "美发"},
                                       {"纤体", "XT", "美容"},
                                       {"美甲", "MJ", "美容"}};
const QStringList kServiceWords = {"补水护理", "美白护理", "深层清洁", "抗衰护理",
                                   "按摩",     "排毒",     "修护",     "精油护理",
                                   "造型",     "烫染",     "塑形",     "舒缓护理"};
// money is both the sale price and the opening balance of a card. discount is the factor a price
// is multiplied by, so 0.8 means that 80 percent is paid.
struct CardKind {
    const char* name;
    int money;
    double discount;
};
// Cards refer to these by index. Index 6 is treated specially where the lower limit of a card is
// written: it gets 0, the others 100.
const CardKind kCardKinds[] = {
    {"金卡", 5000, 0.8},    {"银卡", 2000, 0.9},   {"钻石卡", 10000, 0.7}, {"VIP卡", 20000, 0.6},
    {"美发卡", 1000, 0.85}, {"纤体卡", 3000, 0.8}, {"体验卡", 500, 0.95},  {"年卡", 8000, 0.75}};
const int kCardKindCount = int(std::size(kCardKinds));

// from and to are both days in service. An employee who has not left carries a to date 50 years
// after the last day, so comparisons need no special case for an open end.
struct Employee {
    QString id, name, code, job;
    QDate from, to;
};
// One type serves both catalogues, so bills and price lists can treat them alike. A service leaves
// brand, unit, stand, place and cost at their defaults.
struct Item {
    bool goods = false;
    QString id, code, name, kind, brand, unit, stand, place, show;
    Money price, cost;
};
// cards holds indexes into Generator::cards_. They are added in the order of the grant days, so a
// member's first index is the oldest card.
struct Member {
    QString no, name, code;
    QDate since;
    QList<int> cards;
};
// member and kind are indexes into members_ and kCardKinds. balance moves with recharges and bills
// during the daily stage, while face keeps the sale amount.
struct Card {
    QString id;
    int member = 0, kind = 0;
    QDate granted;
    Money balance, face;
    bool valid = true;
    // An index into staff_, set when cardSale writes the sale; before that it is 0. cardServices
    // reads it for the refund rows, so it has to run after the sales.
    int seller = 0; // who sold it
};

// Batches of a goods in a warehouse: production date -> quantity.
using BatchKey = QPair<int, int>; // goods, warehouse
struct Stock {
    // The inner map is sorted by production date, which makes the walk in take() start with the
    // oldest batch.
    QHash<BatchKey, QMap<QDate, qint64>> batches;
    void add(int g, int w, const QDate& d, qint64 n) { batches[{g, w}][d] += n; }
    // The oldest batch holding at least n; an invalid date when none.
    QDate take(int g, int w, qint64 n) {
        auto it = batches.find({g, w});
        if (it == batches.end())
            return {};
        // A quantity is never put together from several batches. With 3 pieces in an old batch and
        // 10 in a newer one, a request for 5 passes over the old batch and leaves 5 in the newer
        // one. Emptied batches stay in the map with 0.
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
    // Holds the next free number, not the last one used; take() hands it out and then steps on.
    QString current;
    // True if the number came from a row of new_voucher. Only such counters are stored back at the
    // end.
    bool known = false;
    QString take() {
        const QString t = current;
        // followingNumber is the programs' own stepping rule. If it gives nothing for this text, a
        // "1" is appended, so that the counter still moves on and the same number is not handed
        // out twice in a row.
        const QString next = stockroom::followingNumber(current);
        current = next.isEmpty() ? current + "1" : next;
        return t;
    }
};

class Generator {
public:
    // Both the database and the options are taken as given; the first day of the span is worked
    // out in run(). The main random stream starts from the options' seed.
    Generator(db::Db& db, const Options& o) : db_(db), o_(o), r_(o.seed) {}
    Report run();

private:
    void say(const QString& s) {
        if (o_.progress)
            o_.progress(s);
    }
    // The writers are held by pointer, so the returned reference stays good when the vector grows.
    // Each call makes a new writer, even for a table that already has one; run() adds their row
    // counts up by table.
    TableWriter& writer(const QString& table, const QStringList& cols) {
        auto w = std::make_unique<TableWriter>(db_, table, cols);
        // A table the writer cannot use is named once in the report, however many writers ask for
        // it. The caller still gets a working reference and can add rows to it without effect.
        if (!w->enabled() && !report_.skipped.contains(table))
            report_.skipped.append(table);
        writers_.push_back(std::move(w));
        return *writers_.back();
    }
    // Flushes in the order in which the writers were made. Needed before a stage reads tables with
    // SQL, as the rows still queued are invisible to it.
    void flushAll() {
        for (auto& w : writers_)
            w->flush();
    }
    // Commits what is written so far and starts the next transaction: a few
    // hundred thousand rows a transaction keep the journal small.
    void checkpoint() {
        // The flush comes before the commit so that the queued rows belong to the transaction
        // being closed. tx_ must hold a transaction here, so this cannot be used after run() has
        // made its last commit.
        flushAll();
        tx_->commit();
        tx_.emplace(db_);
    }

    void staffAndCatalogues();
    void membersAndCards();
    void daily();
    void giftsAndOpeningStock();
    void counters();
    // Card services: refunds of stopped cards and reissued cards.
    void cardServices();
    void accountsAndVouchers();
    void expenses();
    // The kept stock balance, counted once after the rows are in.
    void stockBalance();

    // Turns a minute of the day into a time: minute 550 and second 7 give 09:10:07. QTime wraps
    // round at midnight without changing the date, so the minute has to stay below 1440.
    QDateTime at(const QDate& d, int minuteOfDay, int second = 0) {
        return QDateTime(d, QTime(0, 0).addSecs(minuteOfDay * 60 + second));
    }
    const Employee& activeEmployee(const QDate& d, const QString& job = {});
    Counter& counter(int kind);
    QString person(const Employee& per, const Employee& exam, const Employee& store);
    void stockDocument(const QDate& d, int kind);
    void bill(const QDate& d, int minute);
    // The sale of a card on its grant day, as 售卡开单 writes it: a bill of
    // one card-sale line for the sale amount, numbered after the day's bills.
    void cardSale(int card, const Employee& seller, const Employee& cashier);
    void stocktaking(const QDate& d, bool base);
    // Treatment courses with their record files, the paid course lines, the
    // counted visits ("手工疗程" bills, visit-log rows) and the goods used.
    void coursesAndVisits();
    // Hair-care, photon and slimming records of their own, with the hair
    // follow-up entries (tbl_mfz) and the numbered slimming follow-ups.
    void recordKindsAndFollowups();

    // Returns made against their sources through the programs' rules: a
    // share of the approved orders and of the wholesales, some returned
    // whole, some returned again against their re-issue ("…新新").
    void sourcedReturns();
    void returnAgainst(int kind, const QString& source, const QDate& date, int round);

    // Rewards and penalties, the commission bands, the attendance fines and
    // the wage sheets of every past month.
    void wagesAndRewards();
    // The member club: lockers and rentals, coaching, leave, deposits,
    // trainees and goods taken at the club (after the stock balance, as the
    // consumption goes through its own rule).
    void club();
    void fitnessCards(Rng& r);

    db::Db& db_;
    Options o_;
    // The main stream. The stages draw from it in turn, so their rows depend on the order of the
    // stages and on the number of draws before them. Stages that should not disturb the others use
    // a stream of their own.
    Rng r_;
    Rng attendanceRng_{o_.seed ^ 0x6b71ULL}; // the attendance rows' own stream
    Report report_;
    std::vector<std::unique_ptr<TableWriter>> writers_;
    // Open from the start of run() until the returns are done, and exchanged at each checkpoint.
    // It is empty while the stock balance and the club run, as these open units of work
    // themselves.
    std::optional<db::Transaction> tx_;
    // The first day of the span. Together with the last day of the options it bounds the span,
    // both days included.
    QDate first_;
    // Holds the employees' password hash while the staff is written and the cards' hash
    // afterwards, so its meaning depends on the stage.
    QString hash_;
    // Complete after the first stage and not changed later. References returned by activeEmployee
    // and the seller index of a card rely on that.
    QList<Employee> staff_;
    QList<Item> services_, goods_;
    QStringList suppliers_;
    QList<Member> members_;
    QList<Card> cards_;
    // Both lists are sorted by date, so a count is enough: the members with an index below joined_
    // have joined, and the cards with an index below granted_ exist.
    int joined_ = 0, granted_ = 0; // members / cards that exist on the current day
    QHash<int, Counter> counters_;
    // Remembers the person rows already made, so that the back store's rule is asked only once for
    // each combination of three names.
    QHash<QString, QString> persons_;
    // A copy in memory of what the documents and bills do to the stock. It decides whether a line
    // can be written at all and which production date it carries.
    Stock stock_;
    // Running parts of the front desk's numbers. They restart every day in the daily loop, but run
    // on through the course stage, which moves from day to day freely.
    int kdCounter_ = 0, lsCounter_ = 0, czCounter_ = 0, yyCounter_ = 0;
    // The current pre-sale record of a goods: its number and day.
    struct Presale {
        QString ysid, date;
    };
    QHash<int, Presale> currentPresale_; // by goods
    // Counts the rows of the daily stage since the last checkpoint. It is an estimate of the
    // transaction's size and is not used for the report.
    qint64 rowsSinceCommit_ = 0;
    // Writers of the daily stage.
    TableWriter *fill_ = nullptr, *vou_ = nullptr, *voumx_ = nullptr, *saleemp_ = nullptr,
                *goodsLine_ = nullptr, *goodsys_ = nullptr, *bespeak_ = nullptr, *ygkq_ = nullptr,
                *stalking_ = nullptr, *stalk_ = nullptr;
    // Writers of the document headers by kind, 1 to 12. A null entry means that the table is
    // missing, and stockDocument then writes no header.
    QHash<int, TableWriter*> headers_;
    // Prepared only when tbl_goodsys can be written, which is also the condition under which
    // stockDocument uses it.
    std::optional<QSqlQuery> closePresaleQ_;
};

// Draws until an employee in service on the day with the wanted job turns up, at most 40 times.
// After that the job is given up and the first employee in service is taken, so a caller asking
// for a cashier can get someone else. The staff must not be empty.
const Employee& Generator::activeEmployee(const QDate& d, const QString& job) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const Employee& e = staff_[r_.below(int(staff_.size()))];
        if (e.from <= d && d <= e.to && (job.isEmpty() || e.job == job))
            return e;
    }
    for (const Employee& e : staff_)
        if (e.from <= d && d <= e.to)
            return e;
    // Reached only if nobody is in service on the day. The staff stage avoids that by letting one
    // employee serve from the first day of the span to beyond the last.
    return staff_.last();
}

// Loads a counter on its first use and keeps it in memory from then on. The reference points into
// a hash that may move its entries when another kind is added, so callers use it at once and do
// not keep it.
Counter& Generator::counter(int kind) {
    auto it = counters_.find(kind);
    if (it != counters_.end())
        return *it;
    Counter c;
    QVariant v = db_.scalar("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k",
                            {{"k", QString::number(kind)}});
    // A missing row, a NULL and a blank text are treated alike: the counter then starts from a
    // made-up number and stays marked as unknown. In 2024 a document kind would begin with
    // DJ20241.
    if (v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty()) {
        c.current = v.toString().trimmed();
        c.known = true;
    } else {
        // No counter row: numbers of the same shape, two letters and the year.
        c.current = (kind == 88 ? QStringLiteral("YJ") : QStringLiteral("DJ")) +
                    QString::number(o_.lastDay.year()) + "1";
    }
    return *counters_.insert(kind, c);
}

// The key is made of names and not of employee numbers, because the person row is made from names
// as well. Employees with equal names therefore share a row.
QString Generator::person(const Employee& per, const Employee& exam, const Employee& store) {
    const QString key = per.name + "|" + exam.name + "|" + store.name;
    auto it = persons_.find(key);
    if (it != persons_.end())
        return *it;
    // The back store's own rule makes (or finds) the person row.
    const QString id =
        stockroom::personid(db_, per.name, exam.name, store.name, QStringLiteral("管理员"));
    // Cached only after the rule has returned, so a failure that throws leaves no empty entry
    // behind.
    persons_.insert(key, id);
    return id;
}

// ---- expenses: the expense table and its item pick list

void Generator::expenses() {
    say("expenses");
    static const QStringList items = {"水电费", "房租",     "物业费",   "电话费",
                                      "宽带费", "办公用品", "清洁用品", "毛巾洗涤",
                                      "维修费", "广告费",   "员工餐费", "交通费"};
    // The pick list gets the same twelve items the expense rows draw from, so each expense names
    // an item that can be picked.
    auto& names = writer("new_fyzc", {"fy_name"});
    for (const QString& i : items)
        names.add({{"fy_name", i}});
    auto& fyzc = writer(QStringLiteral("费用支出"),
                        {"支出日期", "项目名称", "项目数量", "单价", "金额", "经手人", "备注"});
    // The span in days with both ends counted, so a span of a single day gives 1.
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    for (int n = 0; n < o_.size.expenses; ++n) {
        // Spreads the rows evenly and in date order instead of drawing the days. With 365 days and
        // 15 rows, row 0 falls on the first day and row 14 on day 14 * 365 / 15 = 340. The wide
        // type keeps the product from overflowing.
        const QDate d = first_.addDays(qint64(n) * days / std::max(1, o_.size.expenses));
        const int qty = 1 + r_.below(10);
        // Half the scale is half a yuan, so prices run from 5.00 to 999.50 in steps of 0.50.
        const Money price = Money::fromUnits((10 + r_.below(1990)) * Money::kScale / 2);
        fyzc.add({{"支出日期", dateText(d)},
                  {"项目名称", items[r_.below(int(items.size()))]},
                  {"项目数量", QString::number(qty)},
                  {"单价", price.toString(2)},
                  {"金额", price.times(qty).rounded(2).toVariant()},
                  {"经手人", activeEmployee(d).name},
                  {"备注", ""}});
    }
}

void Generator::wagesAndRewards() {
    say("rewards, penalties and wage sheets");
    // A stream of its own, so the stages after this one draw what they drew before.
    Rng r(o_.seed ^ 0x7761676573ull);
    // Starts at one random position and walks round the staff until someone is in service. Unlike
    // activeEmployee it draws from r and only once per call, so the main stream is left untouched.
    auto activeOn = [&](const QDate& d) -> const Employee& {
        const int n = int(staff_.size());
        for (int k = 0, i = r.below(n); k < n; ++k, i = (i + 1) % n)
            if (staff_[i].from <= d && d <= staff_[i].to)
                return staff_[i];
        return staff_.last();
    };
    auto& bands = writer("tbl_guestdraw", {"tno", "limup", "limdown", "tnum", "flag"});
    // The five bands join up without overlap: 0 to 199.99, 200 to 399.99 and so on up to 999.99.
    // The first three pay a sum of 10, the last two a rate of 0.05; the flag tells which of the
    // two tnum is.
    for (int i = 0; i < 5; ++i)
        bands.add({{"tno", QStringLiteral("Bdk%1").arg(i + 1)},
                   {"limdown", QString::number(i * 200)},
                   {"limup", QString::number(i * 200 + 199.99, 'f', 2)},
                   {"tnum", i < 3 ? QStringLiteral("10") : QStringLiteral("0.05")},
                   {"flag", i < 3 ? QStringLiteral("金额") : QStringLiteral("提成率")}});
    // Every shift has its times: 一班 and 二班 are the plan's 早班 and 晚班,
    // and a clock event under a shift without times is refused.
    auto& fines =
        writer("tbl_kqcssz", {"zsbsj", "zxbsj", "wsbsj", "wxbsj", "ssbsj", "sxbsj", "fsbsj",
                              "fxbsj", "cd", "zt", "qq", "cdkq", "ztkq", "qqkq", "qj"});
    // A single row of settings. The morning shift of 09:00 to 18:00 is what the attendance rows of
    // the daily stage are late or early against.
    fines.add({{"zsbsj", "09:00:00"},
               {"zxbsj", "18:00:00"},
               {"wsbsj", "12:00:00"},
               {"wxbsj", "21:00:00"},
               {"ssbsj", "09:00:00"},
               {"sxbsj", "13:00:00"},
               {"fsbsj", "17:00:00"},
               {"fxbsj", "21:00:00"},
               {"cd", 5},
               {"zt", 5},
               {"qq", 2},
               {"cdkq", 10},
               {"ztkq", 10},
               {"qqkq", 100},
               {"qj", 50}});
    // About a quarter of the expense rows: a reward or a penalty every few days.
    auto& empin = writer("tbl_empin",
                         {"id", "empno", "empname", "prokind", "proname", "promoney", "empdate"});
    // At least one entry, so that the table is not empty for a very small salon.
    const int entries = std::max(1, o_.size.expenses / 4);
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    for (int n = 0; n < entries; ++n) {
        const QDate d = first_.addDays(qint64(n) * days / entries);
        const Employee& e = activeOn(d);
        // below(3) gives 0, 1 or 2, and only 0 is a penalty, so about two entries in three are
        // rewards. The name of the entry follows from the same choice.
        const bool reward = r.below(3) != 0;
        empin.add({{"id", n + 1},
                   {"empno", e.id},
                   {"empname", e.name},
                   {"prokind", reward ? QStringLiteral("奖励") : QStringLiteral("扣罚")},
                   {"proname", reward ? QStringLiteral("全勤") : QStringLiteral("迟到")},
                   {"promoney", QString::number(10 * (1 + r.below(30)))},
                   {"empdate", dateText(d)}});
    }
    // A saved sheet for every month before the last one: one line per
    // employee in service that month.
    auto& gz = writer("tbl_gz", {"monthgz", "begindate", "enddate", "empno", "empname", "empmoney",
                                 "serverdraw", "goodsdraw", "jl", "kf", "prodraw", "selldraw",
                                 "workdraw", "guestdraw", "cd", "zt", "kg", "qj", "summoney"});
    // A month is written only if the first day of the next month lies within the span. With a last
    // day of 2024-03-31 the final sheet is February's. The first sheet covers its whole calendar
    // month even when the span starts in the middle of it.
    for (QDate m(first_.year(), first_.month(), 1); m.addMonths(1) <= o_.lastDay;
         m = m.addMonths(1)) {
        const QDate end = m.addMonths(1).addDays(-1);
        for (const Employee& e : staff_) {
            // Leaves out those who joined after the month's end or left before its start. Whoever
            // served at least a day of the month gets a line.
            if (e.from > end || (e.to.isValid() && e.to < m))
                continue;
            // The parts are drawn first so that the total at the end of the row can be worked out
            // from the same figures: 2500 base, 300 course, 100 goods and 200 service with 20
            // deducted give 3080.
            const int base = 2000 + 100 * r.below(20), course = r.below(800), goods = r.below(300),
                      service = r.below(500), late = 10 * r.below(4);
            gz.add({{"monthgz", m.toString("yyyyMM")},
                    {"begindate", dateText(m)},
                    {"enddate", dateText(end)},
                    {"empno", e.id},
                    {"empname", e.name},
                    {"empmoney", QString::number(base)},
                    {"serverdraw", QString::number(course)},
                    {"goodsdraw", QString::number(goods)},
                    {"jl", QString::number(service)},
                    {"kf", "0"},
                    {"prodraw", "0"},
                    {"selldraw", "0"},
                    {"workdraw", "0"},
                    {"guestdraw", "0"},
                    {"cd", late},
                    {"zt", 0},
                    {"kg", 0},
                    {"qj", 0},
                    {"summoney", QString::number(base + course + goods + service - late)}});
        }
    }
}

// The stages run in an order that later ones depend on: staff before members, both before the
// daily loop, and the loop before whatever uses its writers, its stock or its rows. Calling run()
// a second time is not provided for, as the lists would be filled again.
Report Generator::run() {
    QElapsedTimer timer;
    timer.start();
    // Both ways make the span include the last day. For 30 days up to 2024-06-30 the first day is
    // 2024-06-01; for 2 years it is 2022-07-01. A positive number of days takes precedence over
    // the years.
    first_ =
        o_.days > 0 ? o_.lastDay.addDays(1 - o_.days) : o_.lastDay.addYears(-o_.years).addDays(1);
    // SQLite does not allow this setting to be changed inside a transaction, so it comes before
    // the first one is opened. With it SQLite no longer waits for the disk, so after a power
    // failure during the fill the file has to be made again.
    if (db_.engine() == db::Engine::SQLite)
        db_.exec("PRAGMA synchronous=OFF");
    tx_.emplace(db_);
    staffAndCatalogues();
    membersAndCards();
    daily();
    giftsAndOpeningStock();
    accountsAndVouchers();
    coursesAndVisits();
    recordKindsAndFollowups();
    expenses();
    wagesAndRewards();
    // Stores the in-memory counters before sourcedReturns asks the database for further numbers.
    // Otherwise it would be given numbers that the documents above already carry.
    counters();
    // The next two stages work on the tables with SQL and with the programs' rules, so the queued
    // rows have to be there first.
    flushAll();
    cardServices();
    sourcedReturns();
    // Ends the long transaction before the stock balance and the club open units of work of their
    // own.
    tx_->commit();
    tx_.reset();
    // Has to come after the last plain stock row and before the club, whose consumption is booked
    // on the balance counted here.
    stockBalance();
    club();
    // Set back only after the last writing stage, and again outside a transaction.
    if (db_.engine() == db::Engine::SQLite)
        db_.exec("PRAGMA synchronous=FULL");
    say("analyze");
    // Refreshes the statistics from which the database chooses its query plans. They would
    // otherwise not reflect the rows just written.
    db_.exec("ANALYZE");
    // Several writers can stand for one table, hence the addition. Rows that went in through the
    // programs' rules are not known to the writers; the stages add those to the report themselves.
    for (auto& w : writers_)
        if (w->enabled())
            report_.rows[w->table()] += w->rows();
    report_.seconds = timer.elapsed() / 1000.0;
    return report_;
}

// ---- the member club ----
// A few rows per hundred members, from a stream of their own. The consumption
// is recorded through the club's rule on the built stock balance, so each
// row has its kind-25 stock line and the balance stays counted.
void Generator::club() {
    // The choices made here draw from r, but employees picked through activeEmployee still come
    // from the main stream. As this is the last stage that draws, nothing later is shifted by it.
    say("member club");
    Rng r(o_.seed ^ 0x636c7562ull);
    // Without members, cards or staff the stage has nobody to write about, and the index
    // expressions below would divide by zero or read an empty list.
    const int members = int(members_.size());
    if (members == 0 || cards_.isEmpty() || staff_.isEmpty())
        return;
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    auto dayAt = [&](int n, int count) {
        return first_.addDays(qint64(n) * days / std::max(1, count));
    };
    // The plain club rows are written in one unit of work, so they are stored together or not at
    // all.
    db::unitOfWork(db_, [&] {
        // One locker for 500 members within 10 to 200: 2000 members give 4, raised to 10, and
        // 20000 give 40. The first half of them is rented.
        const int lockers = std::clamp(members / 500, 10, 200);
        const int rentals = lockers / 2;
        auto& locker = writer("tbl_cwgsz", {"cwgbh", "cwgmc", "cwgzt", "lx", "jg", "ys", "cord",
                                            "cwgzysj", "dao", "kh"});
        auto& rental = writer("tbl_cwgzy", {"hydh", "hyxm", "hybh", "kh", "gh", "zylx", "zj", "ys",
                                            "kssj", "dqsj", "cwgbh"});
        for (int i = 0; i < lockers; ++i) {
            const QString no = QStringLiteral("G%1").arg(i + 1, 4, 10, QChar('0'));
            const QString name = QStringLiteral("%1号柜").arg(i + 1);
            const QString months = QString::number(1 + i % 12);
            const bool big = i % 3 == 0;
            const bool rented = i < rentals;
            // Steps through the cards by 37 so that neighbouring lockers go to cards far apart,
            // without using up a draw.
            const Card& c = cards_[(i * 37) % cards_.size()];
            const Member& m = members_[c.member];
            // A rental still running: rented within its term before the last day.
            const QDate from = o_.lastDay.addDays(-r.below(28 * months.toInt()));
            // The return date comes from the club's own rule. As the start lies at most 28 days
            // per rented month back, less one day, and no month is shorter than 28 days, the term
            // has not run out on the last day.
            const QDate to = frontdesk::club::lockerReturnDate(from, months);
            locker.add({{"cwgbh", no},
                        {"cwgmc", name},
                        {"cwgzt", rented ? QStringLiteral("已用") : QStringLiteral("空闲")},
                        {"lx", big ? QStringLiteral("大柜") : QStringLiteral("小柜")},
                        {"jg", QString::number(50 + 10 * (i % 5))},
                        {"ys", months},
                        {"cord", big ? QStringLiteral("DG") : QStringLiteral("XG")},
                        {"cwgzysj", rented ? dateText(from) : QString()},
                        {"dao", rented ? dateText(to) : QString()},
                        {"kh", rented ? c.id : QString()}});
            // As 会员租柜 writes it: the member's code and number, the
            // locker's name as its type, its rent.
            if (rented)
                rental.add({{"hydh", m.code},
                            {"hyxm", m.name},
                            {"hybh", m.no},
                            {"kh", c.id},
                            {"gh", name},
                            {"zylx", name},
                            {"zj", QString::number(50 + 10 * (i % 5))},
                            {"ys", months},
                            {"kssj", dateText(from)},
                            {"dqsj", dateText(to)},
                            {"cwgbh", no}});
        }
        // Coaching: one purchase per hundred members.
        auto& coach =
            writer("tbl_sijiao", {"memcode", "memname", "cardid", "cardname", "empid", "empname",
                                  "num", "salemoney", "sday", "saledate", "voldate"});
        // Members divided by 100, but at least one purchase, so that the table is filled for a
        // small salon as well.
        const int coachings = std::max(1, members / 100);
        for (int n = 0; n < coachings; ++n) {
            const Card& c = cards_[r.below(int(cards_.size()))];
            const Member& m = members_[c.member];
            const QDate d = dayAt(n, coachings);
            const Employee& e = activeEmployee(d);
            // 5 to 20 lessons. The price follows from the number at 80 yuan a lesson, so 10
            // lessons cost 800.
            const int lessons = 5 + r.below(16);
            coach.add({{"memcode", m.code},
                       {"memname", m.name},
                       {"cardid", c.id},
                       {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                       {"empid", e.id},
                       {"empname", e.name},
                       {"num", QString::number(lessons)},
                       {"salemoney", yuan(lessons * 80).toVariant()},
                       {"sday", 30 * (1 + r.below(3))},
                       {"saledate", dateText(d)},
                       {"voldate", dateText(d.addDays(90))}});
        }
        writer("tbl_baojing", {"day1", "day2"}).add({{"day1", "7"}, {"day2", "3"}});
        // Deposits: one per hundred members, every tenth voided.
        auto& earnest = writer("earnest_tbl", {"mark", "guestname", "proname", "money", "nowdate",
                                               "bz", "ynvoid", "zfrq"});
        const int deposits = std::max(1, members / 100);
        for (int n = 0; n < deposits; ++n) {
            const QDate d = dayAt(n, deposits);
            // Voids the tenth, the twentieth and so on. With fewer than ten deposits, which means
            // fewer than 1000 members, none is voided.
            const bool voided = n % 10 == 9;
            earnest.add({{"mark", QStringLiteral("DJ%1").arg(n + 1, 6, 10, QChar('0'))},
                         {"guestname", members_[r.below(members)].name},
                         {"proname", QStringLiteral("健身年卡")},
                         {"money", yuan(100 * (1 + r.below(10))).toVariant()},
                         {"nowdate", dateText(d)},
                         {"bz", QString()},
                         {"ynvoid", voided ? QStringLiteral("是") : QStringLiteral("否")},
                         {"zfrq", voided ? dateText(d.addDays(3)) : QString()}});
        }
        // Trainees: one per five hundred members.
        auto& student =
            writer("tbl_student", {"stdid", "stdname", "stdsex", "stdage", "stdtime", "stdsubject",
                                   "stdaddress", "stdidentify", "stdtelphone", "stdmoney",
                                   "stdphotoplace", "stdgo", "stdmemotxt", "stdxxqz", "stdjzqz"});
        // Spread over the span by dayAt like the rows above, with a minimum of one trainee.
        const int trainees = std::max(1, members / 500);
        for (int n = 0; n < trainees; ++n) {
            const Person p = personName(r);
            student.add(
                {{"stdid", QStringLiteral("XY%1").arg(n + 1, 5, 10, QChar('0'))},
                 {"stdname", p.name},
                 {"stdsex", r.chance(70) ? QStringLiteral("女") : QStringLiteral("男")},
                 {"stdage", QString::number(18 + r.below(10))},
                 {"stdtime", dateText(dayAt(n, trainees))},
                 {"stdsubject", n % 2 ? QStringLiteral("美容") : QStringLiteral("美发")},
                 {"stdaddress", QString(kPlaces[n % kPlaces.size()] + QStringLiteral("市"))},
                 {"stdidentify", digits(r, 18)},
                 {"stdtelphone", phone(r)},
                 {"stdmoney", yuan(3000 + 500 * r.below(6)).toVariant()},
                 {"stdphotoplace", QString()},
                 {"stdgo", QStringLiteral("本店")},
                 {"stdmemotxt", QString()},
                 {"stdxxqz", activeEmployee(dayAt(n, trainees)).name},
                 {"stdjzqz", personName(r).name}});
        }
        // Has to stand inside the unit of work: after it nothing flushes the writers any more, and
        // their destructors do not write what is pending.
        flushAll();
    });
    fitnessCards(r);
    // Consumption: one per fifty members, one or two units of a goods in
    // stock, each through the rule with its stock line.
    if (db_.columns(QStringLiteral("tbl_consume")).isEmpty())
        return;
    // The loop makes this many attempts; the number of rows can be lower, as only saved ones
    // count.
    const int consumptions = std::max(1, members / 50);
    qint64 written = 0;
    for (int n = 0; n < consumptions && !goods_.isEmpty(); ++n) {
        const Item& g = goods_[r.below(int(goods_.size()))];
        const Member& m = members_[r.below(members)];
        // Walks back from the last day over up to a year. With 4 attempts the dates lie 0, 91, 182
        // and 273 days back.
        const QDate d = o_.lastDay.addDays(-qint64(n) * 365 / consumptions);
        frontdesk::club::Consumption c{m.code,  m.name, g.id,
                                       g.code,  g.name, QString::number(1 + r.below(2)),
                                       g.price, d,      activeEmployee(d).name};
        // The rule decides whether the goods can be taken. Any verdict other than Saved is passed
        // over without an error and is not counted.
        if (frontdesk::club::recordConsumption(db_, c, {}).verdict ==
            frontdesk::club::ConsumeVerdict::Saved)
            ++written;
    }
    // These rows did not pass through a TableWriter, so they are added to the report by hand.
    report_.rows[QStringLiteral("tbl_consume")] += written;
}

// The club's fitness card kind, a few fitness cards sold on card-sale bills
// through 售卡开单's rule, and leave on some of them through 会员请假's, so
// each card's validity moves with its leave.
void Generator::fitnessCards(Rng& r) {
    // Both tables are needed, since a card without the leave table would cover only half of the
    // stage. If either is missing, nothing is written.
    if (db_.columns(QStringLiteral("cardsportsetup")).isEmpty() ||
        db_.columns(QStringLiteral("tbl_hyqj")).isEmpty())
        return;
    frontdesk::club::CardKind k;
    k.bh = QStringLiteral("01");
    k.cardname = QStringLiteral("健身月卡");
    k.sfkind = QStringLiteral("包月");
    k.zk = QStringLiteral("1.0");
    k.monthnum = QStringLiteral("1");
    k.je = QStringLiteral("300");
    k.cardcode = QStringLiteral("jsyk");
    k.begindate = QStringLiteral("06:00:00");
    k.enddate = QStringLiteral("22:00:00");
    // The kind has to be saved before the first sale, as the cards below are sold under its name.
    frontdesk::club::saveCardKind(db_, k);
    const int members = int(members_.size());
    // At least two cards and one leave, so that there is both a card with leave and one without:
    // 1000 members give 10 cards and 5 with leave.
    const int sold = std::max(2, members / 100);
    const int leaves = std::max(1, members / 200);
    // Sold in the last weeks, none after the last stored-value card.
    QDate latest = first_;
    // Finds the newest stored-value card, which the day of a fitness card must not pass.
    for (const Card& c : cards_)
        latest = std::max(latest, c.granted);
    qint64 cards = 0, leaveRows = 0;
    for (int n = 0; n < sold; ++n) {
        // A large step through the members spreads the buyers without a draw. The wide type keeps
        // the product from overflowing.
        const Member& m = members_[(qint64(n) * 7919) % members];
        // The minus applies before the remainder, and the remainder keeps its sign, so the offset
        // runs from 0 to -24. For n = 9 it is -27 % 25 = -2, two days before the last day.
        const QDate d = std::min(latest, o_.lastDay.addDays(-(n * 3) % 25));
        const Employee& seller = activeEmployee(d);
        const Employee& cashier = activeEmployee(d, "收银员");
        billing::CardSaleRequest q;
        q.memno = m.no;
        q.memname = m.name;
        q.memcode = m.code;
        q.cardname = k.cardname;
        // The letter J keeps these numbers apart from the stored-value cards, which begin with 8,
        // or with 9 after a reissue.
        q.cardid = QStringLiteral("J%1").arg(n + 1, 7, 10, QChar('0'));
        q.password = QString::fromLatin1(kCardPassword);
        q.voldate = d.addMonths(1);
        q.surmoney = q.cardmoney = q.sellmoney = yuan(300);
        q.sellnameno = seller.id;
        q.sellname = seller.name;
        q.operno = cashier.id;
        q.opername = cashier.name;
        q.mrormf = QStringLiteral("美容");
        q.shopcode = o_.shopcode;
        // The minute and second follow from n, from 10:00 to 17:59, so successive sales do not
        // share a time.
        q.now = at(d, 10 * 60 + n % 480, n % 60);
        // A sale the rule refuses is left out, and no leave is recorded for it. Cards are counted
        // only once sold.
        if (billing::sellCard(db_, q).verdict != billing::CardSaleVerdict::Sold)
            continue;
        ++cards;
        if (n >= leaves)
            continue;
        frontdesk::club::Leave l;
        l.memcode = m.code;
        l.cardid = q.cardid;
        // The leave starts the day after the sale and so falls within the month the card is valid.
        // It lasts 7, 14, 21 or 28 days.
        l.leaveDate = d.addDays(1);
        l.days = QString::number(7 * (1 + r.below(4)));
        l.signature = activeEmployee(d).name;
        l.remark = QStringLiteral("出差");
        if (frontdesk::club::recordLeave(db_, l).verdict == frontdesk::club::LeaveVerdict::Saved)
            ++leaveRows;
    }
    // Reported under a key of its own, so that these cards are not mixed with the stored-value
    // cards counted by the writer of the same table.
    report_.rows[QStringLiteral("tbl_cardgrant (fitness)")] += cards;
    report_.rows[QStringLiteral("tbl_hyqj")] += leaveRows;
}

// ---- the kept stock balance ----
// The rows above went in without the stock writers' calls: the balance is
// counted from them in one go.
void Generator::stockBalance() {
    // The rebuild reads what is in the tables, so all stock rows must be flushed and committed by
    // now. It runs in a unit of work, since the long transaction is already closed.
    say("stock balance");
    db::unitOfWork(db_, [&] { stock::rebuild(db_); });
}

void Generator::staffAndCatalogues() {
    say("staff and catalogues");
    // Done first, before the writer of the employee table is filled.
    salondb::ensureAdministrator(db_, kAdminId, kAdminPassword);
    // The hash is made once and shared by all employee rows. Calling the hash function for each
    // row would only repeat the work, as the password is the same.
    hash_ = security::hashPassword(QStringLiteral("1234"));
    const QString cardHash = security::hashPassword(QString::fromLatin1(kCardPassword));

    auto& section = writer("tbl_section", {"secid", "name", "secper", "mph", "sectel", "ynvolid"});
    for (int i = 0; i < kSections.size(); ++i)
        section.add({{"secid", QString("%1").arg(i + 1, 2, 10, QChar('0'))},
                     {"name", kSections[i]},
                     {"secper", personName(r_).name},
                     {"mph", QString(QString::number(101 + i))},
                     {"sectel", QString("0571" + digits(r_, 7))},
                     {"ynvolid", "是"}});
    auto& unit = writer("tbl_unit", {"unitname"});
    for (const QString& u : kUnits)
        unit.add({{"unitname", u}});
    auto& kind = writer("tbl_kind", {"kindname"});
    for (const QString& k : kKinds)
        kind.add({{"kindname", k}});
    auto& pay = writer("tbl_payment", {"payname"});
    for (const QString& p : kPayments)
        pay.add({{"payname", p}});
    // The only catalogue here that is checked against rows already present; the setup may have
    // made a warehouse before.
    auto& house =
        writer("tbl_houseware", {"houseid", "name", "tposition", "people", "nature", "defu"});
    for (int i = 0; i < kWarehouses.size(); ++i) {
        const QString id = QString("%1").arg(i + 1, 2, 10, QChar('0'));
        // Either the number or the name is enough to count as present. A warehouse passed over
        // also passes over the name drawn for its keeper, so later draws depend on what the table
        // held.
        if (db_.exists("SELECT 1 FROM tbl_houseware WHERE houseid = :id OR name = :n",
                       {{"id", id}, {"n", kWarehouses[i]}}))
            continue;
        house.add({{"houseid", id},
                   {"name", kWarehouses[i]},
                   {"tposition", "一楼"},
                   {"people", personName(r_).name},
                   {"nature", "自有"},
                   {"defu", ""}});
    }
    auto& guest =
        writer("tbl_guest", {"guestid", "name", "nature", "prestige", "conper", "contel", "address",
                             "comptel", "legalper", "bank", "bankaccount", "comppage", "flag"});
    // The first 20 are suppliers, the other 10 customers. With 20 brands in turn no two supplier
    // names are equal; stockDocument later draws its suppliers by these names.
    for (int i = 0; i < 30; ++i) {
        const bool supplier = i < 20;
        const QString name = kPlaces[i % kPlaces.size()] + kBrands[i % kBrands.size()] +
                             (supplier ? "化妆品公司" : "美容院");
        if (supplier)
            suppliers_.append(name);
        guest.add({{"guestid", QString("GS%1").arg(i + 1, 4, 10, QChar('0'))},
                   {"name", name},
                   {"nature", supplier ? "供应商" : "客户"},
                   {"prestige", "良好"},
                   {"conper", personName(r_).name},
                   {"contel", phone(r_)},
                   {"address", QString(kPlaces[i % kPlaces.size()] + "市中山路" +
                                       QString::number(i + 1) + "号")},
                   {"comptel", QString("021" + digits(r_, 8))},
                   {"legalper", personName(r_).name},
                   {"bank", "工商银行"},
                   {"bankaccount", digits(r_, 19)},
                   {"comppage", ""},
                   {"flag", supplier ? "1" : "0"}});
    }

    // Staff: about a third in service at any time, the others left over the years.
    auto& emp = writer("tbl_employee",
                       {"empid",    "empname", "sex",       "birthday", "race",       "xl",
                        "postname", "grade",   "section",   "jobpower", "peopleid",   "conway",
                        "address",  "email",   "basewages", "jobtime",  "photoplace", "txtmeno",
                        "zt",       "mm",      "qx",        "qx1",      "sx",         "kqqx"});
    // With 30 employees, 20 are former ones and 10 are still in service. If the options ask for
    // staff in service, nobody leaves, which suits a span too short for people to come and go.
    const int span = int(first_.daysTo(o_.lastDay));
    const int n = o_.size.employees;
    const int former = o_.staffInService ? 0 : n * 2 / 3;
    for (int i = 0; i < n; ++i) {
        Employee e;
        const Person p = personName(r_);
        e.id = QString::number(1001 + i);
        e.name = p.name;
        e.code = p.initials + QString::number(i + 1);
        // The first employee is made a cashier, which the turn of jobs would not do. When nobody
        // leaves, this one serves from the first day, so there is a cashier throughout.
        e.job = i == 0 ? QStringLiteral("收银员") : kJobs[i % kJobs.size()];
        if (i < former) {
            // Former employees start at even distances up to about 400 days before the end and
            // stay 365 to 1264 days. The cut to the day before the last one makes sure they count
            // as gone on the last day.
            e.from = first_.addDays(qint64(i) * (span - 400) / std::max(1, former));
            e.to = std::min(o_.lastDay.addDays(-1), e.from.addDays(365 + r_.below(900)));
        } else {
            // The first of those who stay starts on the first day, so that no day of the span is
            // without staff. The others start at random days, and not in the last 30.
            e.from = i == former ? first_ : first_.addDays(r_.below(span - 30));
            e.to = o_.lastDay.addYears(50);
        }
        staff_.append(e);
        // The same comparison that decides the state text: former employees end before the last
        // day, the others 50 years after it.
        const bool inService = e.to > o_.lastDay;
        emp.add(
            {{"empid", e.id},
             {"empname", e.name},
             {"sex", r_.chance(80) ? "女" : "男"},
             {"birthday",
              QString(dateText(QDate(1970 + r_.below(30), 1 + r_.below(12), 1 + r_.below(28))))},
             {"race", "汉族"},
             {"xl", r_.chance(50) ? "大专" : "中专"},
             {"postname", e.job},
             {"grade", QString(QString::number(1 + r_.below(5)) + "级")},
             {"section", e.job == "美发师" ? "美发部" : (e.job == "收银员" ? "前台" : "美容部")},
             {"jobpower", e.job},
             {"peopleid", QString("330102" + digits(r_, 12))},
             {"conway", phone(r_)},
             {"address", QString("杭州市" + kSections[i % kSections.size()] + "宿舍")},
             {"email", e.code},
             {"basewages", yuan(1500 + 100 * r_.below(30)).toVariant()},
             {"jobtime", dateText(e.from)},
             {"photoplace", ""},
             {"txtmeno", ""},
             {"zt", inService ? "在职" : "离职"},
             {"mm", hash_},
             {"qx", ""},
             {"qx1", ""},
             {"sx", ""},
             {"kqqx", ""}});
    }

    // Services and goods, and what each service uses.
    auto& srv = writer("tbl_servername", {"serverid", "servername", "servercode", "servershow",
                                          "servermoney", "ynvolid"});
    // Groups take turns with i, and the word changes every five services, which gives 5 * 12 = 60
    // different names. From the 61st on a number is appended: service 60 has the words of service
    // 0 and a 1.
    for (int i = 0; i < o_.size.services; ++i) {
        const ServiceGroup& g = kServiceGroups[i % std::size(kServiceGroups)];
        Item it;
        // The seconds repeat after 60 services, but the counter at the end keeps the numbers
        // apart.
        it.id = frontNumber(o_.shopcode, "fw", at(first_, 9 * 60, i % 60), i + 1);
        // The number runs through all groups instead of starting again in each, so the third
        // service has 003 after its group's letters.
        it.code = QString::fromLatin1(g.code) + QString("%1").arg(i + 1, 3, 10, QChar('0'));
        it.name = QString::fromUtf8(g.name) + kServiceWords[(i / 5) % kServiceWords.size()] +
                  (i >= 60 ? QString::number(i / 60) : QString());
        it.show = QString::fromUtf8(g.show);
        it.kind = it.show;
        it.price = yuan(50 + 10 * r_.below(120));
        services_.append(it);
        srv.add({{"serverid", it.id},
                 {"servername", it.name},
                 {"servercode", it.code},
                 {"servershow", it.show},
                 {"servermoney", it.price.toVariant()},
                 {"ynvolid", r_.chance(95) ? "是" : "否"}});
    }
    auto& gd = writer("tbl_goods", {"goods_id", "goods_code", "goods_name", "goods_kind",
                                    "goods_brand", "goods_unit", "goods_stand", "goods_price",
                                    "goods_sale", "goods_place", "goods_limup", "goods_limdown"});
    // Brand and product advance together, so the names repeat after 60 goods, the smallest common
    // multiple of 20 and 15. Number and code stay distinct.
    for (int i = 0; i < o_.size.goods; ++i) {
        Item it;
        it.goods = true;
        // Chooses both the letters of the code and, through rangeKind, the business line. The
        // tenth goods has k = 1 and the code CZ010.
        const int k = i % kRanges.size();
        it.id = QString("G%1").arg(i + 1, 5, 10, QChar('0'));
        it.code = kRangeCodes[k] + QString("%1").arg(i + 1, 3, 10, QChar('0'));
        it.brand = kBrands[i % kBrands.size()];
        it.name = it.brand + kProducts[i % kProducts.size()];
        it.kind = rangeKind(k);
        it.unit = kUnits[i % kUnits.size()];
        it.stand = QString::number(50 + 50 * r_.below(10)) + "ml";
        it.place = kPlaces[i % kPlaces.size()];
        it.cost = yuan(20 + 5 * r_.below(100));
        // The sale price is 1.5 to 2.4 times the cost, rounded to whole yuan: a cost of 100 at 1.8
        // sells for 180.
        it.price = it.cost.times(1.5 + r_.below(10) / 10.0).rounded(0);
        it.show = it.kind;
        goods_.append(it);
        gd.add({{"goods_id", it.id},
                {"goods_code", it.code},
                {"goods_name", it.name},
                {"goods_kind", it.kind},
                {"goods_brand", it.brand},
                {"goods_unit", it.unit},
                {"goods_stand", it.stand},
                {"goods_price", it.cost.toVariant()},
                {"goods_sale", it.price.toVariant()},
                {"goods_place", it.place},
                {"goods_limup", yuan(500).toVariant()},
                {"goods_limdown", yuan(5).toVariant()}});
    }
    auto& sg =
        writer("tbl_servergoods", {"serverid", "servercode", "goodsid", "servername", "goodsname"});
    // Each service uses one or two goods. The set drops a second draw of the same goods, so a
    // service does not name it twice.
    for (int i = 0; i < services_.size(); ++i) {
        const int uses = 1 + r_.below(2);
        QSet<int> taken;
        for (int u = 0; u < uses; ++u) {
            const int g = r_.below(int(goods_.size()));
            if (taken.contains(g))
                continue;
            taken.insert(g);
            sg.add({{"serverid", services_[i].id},
                    {"servercode", services_[i].code},
                    {"goodsid", goods_[g].id},
                    {"servername", services_[i].name},
                    {"goodsname", goods_[g].name}});
        }
    }

    // Card kinds, their commissions and their price list.
    auto& card = writer("tbl_card", {"cardkind", "cardname", "cardmoney", "limup", "limdown",
                                     "discount", "mrzk", "ynvolid"});
    auto& sell = writer("tbl_selldraw", {"cardname", "tnum", "flag"});
    auto& brand = writer("tbl_brand", {"brandname", "cardname", "tnum", "flag", "prokind"});
    auto& price = writer("tbl_cardsergood",
                         {"cardname", "kind", "id", "nname", "ccode", "price", "mrstc", "zltc"});
    // Brand rows give only the name; the other columns stay NULL. The recharge commissions further
    // down go into the same table with all columns filled.
    for (const QString& b : kBrands)
        brand.add({{"brandname", b}});
    for (int k = 0; k < kCardKindCount; ++k) {
        const CardKind& c = kCardKinds[k];
        const QString name = QString::fromUtf8(c.name);
        card.add({{"cardkind", "金额卡"},
                  {"cardname", name},
                  {"cardmoney", yuan(c.money).toVariant()},
                  {"limup", yuan(50000).toVariant()},
                  {"limdown", yuan(k == 6 ? 0 : 100).toVariant()},
                  {"discount", c.discount},
                  {"mrzk", c.discount},
                  {"ynvolid", "是"}});
        // Kinds with an odd index earn a rate of 5 percent, the others a sum of 100. The flag is
        // taken from the cards' own rule and not set by hand, so it fits the figure.
        const double tnum = k % 2 ? 0.05 : 100.0;
        sell.add({{"cardname", name}, {"tnum", tnum}, {"flag", cards::commissionFlag(tnum)}});
        // The commission on recharges follows the same pattern with 3 percent or 50.
        const double fill = k % 2 ? 0.03 : 50.0;
        brand.add({{"brandname", QString("充卡提成" + QString::number(k))},
                   {"cardname", name},
                   {"tnum", fill},
                   {"flag", cards::commissionFlag(fill) == "金额" ? "金额" : "提成率"},
                   {"prokind", "是"}});
        // One row for each pair of card kind and item. An item of 200 costs 160 on a card with
        // 0.8. The commissions are worked out from the list price, 20 and 6 here, whatever the
        // discount is.
        for (const QList<Item>* list : {&services_, &goods_}) {
            for (const Item& it : *list) {
                price.add({{"cardname", name},
                           {"kind", it.goods ? "货品" : "服务"},
                           {"id", it.id},
                           {"nname", it.name},
                           {"ccode", it.code},
                           {"price", it.price.times(c.discount).toVariant()},
                           {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
                           {"zltc", it.price.times(0.03).rounded(0).toVariant()}});
            }
        }
    }
    // "无", the kind of a bill without a card (its card kind row comes from
    // the setup), priced at the list prices.
    for (const QList<Item>* list : {&services_, &goods_})
        for (const Item& it : *list)
            price.add({{"cardname", "无"},
                       {"kind", it.goods ? "货品" : "服务"},
                       {"id", it.id},
                       {"nname", it.name},
                       {"ccode", it.code},
                       {"price", it.price.toVariant()},
                       {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
                       {"zltc", it.price.times(0.03).rounded(0).toVariant()}});
    (void)cardHash;
    hash_ = cardHash; // the cards' password hash from here on
}

void Generator::membersAndCards() {
    say("members");
    const int span = int(first_.daysTo(o_.lastDay));
    // Join days grow over the years: more members join as the salon grows.
    QList<int> days;
    // The square root shifts the days towards the end: a quarter of the members join in the first
    // half of the span and three quarters in the second.
    for (int i = 0; i < o_.size.members; ++i)
        days.append(int(span * std::sqrt(r_.unit())));
    // The daily loop counts members in with a single index, which only works if the list is in the
    // order of the join days. The member numbers follow that order too.
    std::sort(days.begin(), days.end());
    auto& mem = writer("tbl_member",
                       {"memno",      "memname",  "memcode", "birthday", "comdate",  "sex",
                        "memage",     "peopleid", "address", "contel",   "mail",     "email",
                        "sg",         "weight",   "blood",   "workunit", "workkind", "ynmarry",
                        "photoplace", "rhhzby",   "enddate", "zkl",      "rhf",      "usemoney"});
    const QStringList blood = {"A", "B", "O", "AB"};
    const QStringList work = {"公司职员", "教师", "医生", "公务员", "自由职业", "学生"};
    for (int i = 0; i < o_.size.members; ++i) {
        Member m;
        const Person p = personName(r_);
        m.no = QString("HY%1").arg(i + 1, 6, 10, QChar('0'));
        m.name = p.name;
        m.code = p.initials + QString("%1").arg(i + 1, 5, 10, QChar('0'));
        m.since = first_.addDays(days[i]);
        // The day goes only up to 28, so the date is valid in every month.
        const QDate birthday(1960 + r_.below(45), 1 + r_.below(12), 1 + r_.below(28));
        members_.append(m);
        mem.add(
            {{"memno", m.no},
             {"memname", m.name},
             {"memcode", m.code},
             {"birthday", dateText(birthday)},
             {"comdate", dateText(m.since)},
             {"sex", r_.chance(90) ? "女" : "男"},
             {"memage", QString::number(members::memberAge(birthday, m.since))},
             {"peopleid", QString("330102" + digits(r_, 12))},
             {"address", QString("杭州市西湖区文三路" + QString::number(1 + r_.below(500)) + "号")},
             {"contel", phone(r_)},
             {"mail", QString("310" + digits(r_, 3))},
             {"email", QString(m.code.toLower() + "@mail.cn")},
             {"sg", QString(QString::number(150 + r_.below(30)))},
             {"weight", QString(QString::number(42 + r_.below(30)))},
             {"blood", blood[r_.below(4)]},
             {"workunit", QString("杭州" + kBrands[r_.below(kBrands.size())] + "公司")},
             {"workkind", work[r_.below(work.size())]},
             {"ynmarry", r_.chance(60) ? "已婚" : "未婚"},
             {"photoplace", ""},
             {"rhhzby", kLearned[r_.below(kLearned.size())]},
             {"enddate", dateText(m.since.addYears(3))},
             {"zkl", 1.0},
             {"rhf", 0.0},
             {"usemoney", Money().toVariant()}});
    }
    // Cards: most members take one when they join, some a second one later.
    // They are written with their final balance after the daily stage.
    say("cards");
    // Up to nine tenths of the members get a card on joining. With 20 members and 25 cards that is
    // 18; the other 7 go to members drawn at random.
    const int atJoin = std::min(o_.size.cards, int(members_.size()) * 9 / 10);
    for (int i = 0; i < o_.size.cards; ++i) {
        Card c;
        if (i < atJoin) {
            // Steps evenly through the members. As there are no more such cards than members, no
            // member is chosen twice here.
            c.member = int(qint64(i) * members_.size() / std::max(1, atJoin));
            c.granted = members_[c.member].since;
        } else {
            c.member = r_.below(int(members_.size()));
            const Member& m = members_[c.member];
            // Any day from joining to the last day, both included, so a card is never older than
            // its member.
            c.granted = m.since.addDays(r_.below(int(m.since.daysTo(o_.lastDay)) + 1));
        }
        c.kind = r_.below(kCardKindCount);
        c.face = yuan(kCardKinds[c.kind].money);
        c.balance = c.face;
        // Three cards in a hundred are stopped. They are granted and recharged like the others,
        // but bill() does not pay with them.
        c.valid = !r_.chance(3);
        cards_.append(c);
    }
    // daily() counts cards in by their grant day, so they have to be sorted. A stable sort keeps
    // cards of the same day in the order they were made, which does not leave their numbers to the
    // library.
    std::stable_sort(cards_.begin(), cards_.end(),
                     [](const Card& a, const Card& b) { return a.granted < b.granted; });
    // Numbers and the members' card indexes are given only now, because they stand for positions
    // in the sorted list and sorting afterwards would break them.
    for (int i = 0; i < cards_.size(); ++i) {
        cards_[i].id = QString("8%1").arg(i + 1, 7, 10, QChar('0'));
        members_[cards_[i].member].cards.append(i);
    }
}

// Writes one stock document of the given kind, 1 to 12: its lines first, moving the in-memory
// stock, then its header. Kinds that take goods write only the lines the stock can cover.
void Generator::stockDocument(const QDate& d, int kind) {
    const int main = 0, front = 1, beauty = 2;
    const Employee& per = activeEmployee(d);
    const Employee& exam = activeEmployee(d, "店长");
    const Employee& store = activeEmployee(d);
    const QString pid = person(per, exam, store);
    // Taken before it is known whether any line can be written, so a document given up for lack of
    // stock leaves a gap in the numbers.
    const QString number = counter(kind).take();
    const QString dt = dateText(d);
    const QString supplier = suppliers_[r_.below(int(suppliers_.size()))];
    const int lines = 1 + r_.below(19);
    // All goods received in a quarter share one production date, 60 days before the quarter
    // begins: for 2024-05-17 this is 2024-04-01 less 60 days, 2024-02-01. Receipts thus pile up in
    // one batch, from which take() can serve larger quantities.
    const int quarterBatch = (d.month() - 1) / 3;
    const QDate batch = QDate(d.year(), quarterBatch * 3 + 1, 1).addDays(-60);
    int warehouse = main, from = main;
    // Chooses where the goods go or come from. Kinds not named stay with the main warehouse; only
    // kind 10 has two places, from the main warehouse to one of the others.
    switch (kind) {
    case 7:
    case 12:
        warehouse = r_.chance(50) ? front : beauty;
        break;
    case 8:
    case 9:
        warehouse = beauty;
        break;
    case 10:
        warehouse = r_.chance(50) ? front : beauty;
        from = main;
        break;
    default:
        break;
    }
    Money amount;
    QSet<int> used;
    int written = 0;
    for (int l = 0; l < lines; ++l) {
        const int g = r_.below(int(goods_.size()));
        // A goods appears at most once in a document. A repeated draw is dropped, so the document
        // has as many lines as drawn or fewer.
        if (used.contains(g))
            continue;
        used.insert(g);
        const Item& it = goods_[g];
        qint64 qty = 0;
        QDate bd = batch;
        // Kinds 1, 2 and 11 leave the in-memory stock alone, 3, 6 and 9 add to it, 10 moves within
        // it and the rest take from it.
        switch (kind) {
        case 1:
        case 2:
        case 11:
            qty = 10 + r_.below(50);
            break;
        case 3:
            qty = 20 + r_.below(40);
            // Receipts go to the main warehouse, from where kind 10 passes them on. Without these
            // transfers the front desk would have nothing to sell.
            stock_.add(g, main, batch, qty);
            break;
        case 6:
        case 9:
            qty = 1 + r_.below(3);
            stock_.add(g, warehouse, batch, qty);
            break;
        case 10:
            qty = 5 + r_.below(20);
            // The moved goods keep the production date of the batch they came from. If no batch is
            // large enough, nothing is moved and the line is dropped below.
            bd = stock_.take(g, from, qty);
            if (bd.isValid())
                stock_.add(g, warehouse, bd, qty);
            break;
        default: // 4, 5, 7, 8, 12 take from stock
            qty = 1 + r_.below(kind == 5 ? 10 : 3);
            bd = stock_.take(g, warehouse, qty);
            break;
        }
        // An invalid date is the sign from take() that no batch could serve the line.
        if (!bd.isValid())
            continue;
        // For a sale price of 200 the share is 180 in most kinds. Kind 11 keeps the old sale price
        // of 200 here and puts the new one, 210, into sale; kind 7 uses the cost.
        const Money share =
            kind == 11 ? it.price : (kind == 7 ? it.cost : it.price.times(0.9).rounded(1));
        const Money sale = kind == 11 ? it.price.times(1.05).rounded(0) : it.price;
        // Kinds 4 and 5 are valued at the share price, the others at cost. The total feeds the
        // amount paid in the header.
        amount += (kind == 4 || kind == 5 ? share : it.cost).times(double(qty));
        goodsLine_->add({{"voucher_id", number},
                         {"voucher_kind", QString::number(kind)},
                         {"goods_id", it.id},
                         {"goods_code", it.code},
                         {"goods_name", it.name},
                         {"goods_kind", it.kind},
                         {"goods_brand", it.brand},
                         {"goods_unit", it.unit},
                         {"goods_stand", it.stand},
                         {"goods_num", QString::number(qty)},
                         {"goods_price", it.cost.toVariant()},
                         {"goods_sale", sale.toVariant()},
                         {"goods_share", share.toVariant()},
                         {"goods_date", dateText(bd)},
                         {"goods_yxdate", dateText(bd.addYears(3))},
                         {"goods_place", it.place},
                         {"warehouse", kWarehouses[warehouse]}});
        if (kind == 8 && goodsys_->enabled()) {
            // The goods goes into use: its current record closes, a new one
            // opens. As the pre-sale save writes it, the record names its
            // pre-sale and the record it closed, so that deleting the
            // pre-sale takes it back.
            const QString ysid = counter(88).take();
            // A typed but null value, written as NULL. It stays that way for the first pre-sale of
            // a goods, which closes no other record.
            QVariant closed(QMetaType::fromType<QString>());
            auto prev = currentPresale_.find(g);
            if (prev != currentPresale_.end()) {
                // The record to be closed may still be waiting in the batch. Without the flush the
                // UPDATE would find no row and two records of the goods would stay open.
                goodsys_->flush();
                closePresaleQ_->bindValue(0, prev->ysid);
                if (!closePresaleQ_->exec())
                    throw db::DbError(closePresaleQ_->lastError().text(),
                                      closePresaleQ_->lastQuery());
                closed = prev->ysid;
            }
            // Replaced only after the old record was closed. coursesAndVisits later takes the
            // goods' number and day from here.
            currentPresale_[g] = {ysid, dt};
            goodsys_->add({{"ysid", ysid},
                           {"goodsid", it.id},
                           {"goodsname", it.name},
                           {"goodscode", it.code},
                           {"goodsnum", QString::number(qty)},
                           {"ysdate", dt},
                           {"ynvolid", "是"},
                           {"prepare_id", number},
                           {"closed_ysid", closed}});
        }
        ++written;
        ++rowsSinceCommit_;
    }
    // Avoids a header without lines. The lines already decided this, so nothing of the document
    // has been queued at this point.
    if (written == 0 && kind != 1)
        return; // nothing in stock to move: no document
    TableWriter* h = headers_.value(kind);
    if (!h)
        return;
    // These values are drawn for each kind, also for those whose header does not use them, so the
    // number of draws here does not depend on the kind.
    const QString inv = "FP" + digits(r_, 8);
    // Two percent less than the value of the lines: 1000 becomes 980.
    const Money paid = amount.times(0.98).rounded(2);
    const QString way = kPayments[r_.below(kPayments.size())];
    const QString part = kSections[r_.below(3)];
    switch (kind) {
    // Orders of the last 20 days stay unapproved, so there are open ones to work with. The returns
    // made later look only at approved orders.
    case 1:
        h->add({{"purchase_id", number},
                {"purchase_gustomer", supplier},
                {"purchase_date", dt},
                {"purchase_ydate", dateText(d.addDays(7))},
                {"purchase_yon", d.daysTo(o_.lastDay) < 20 ? "否" : "是"},
                {"purchase_examdate", dateText(d.addDays(1))},
                {"purchase_per", pid}});
        break;
    // No source is named here. Returns that refer to an order are made by sourcedReturns through
    // the programs' rules.
    case 2:
        h->add({{"reject_id", number},
                {"purchase_id", ""},
                {"reject_invoice", inv},
                {"reject_date", dt},
                {"reject_per", pid}});
        break;
    case 3:
        h->add({{"instore_id", number},
                {"purchase_id", ""},
                {"instore_invoice", inv},
                {"instore_way", way},
                {"instore_gustomer", supplier},
                {"instore_smoney", paid.toVariant()},
                {"instore_date", dt},
                {"instore_per", pid},
                {"instore_kind", "采购入库"}});
        break;
    case 4:
        h->add({{"sreject_id", number},
                {"sreject_invoice", inv},
                {"sreject_way", way},
                {"sreject_gustomer", supplier},
                {"sreject_smoney", paid.toVariant()},
                {"sreject_date", dt},
                {"sreject_reason", "质量问题"},
                {"sreject_meno", ""},
                {"sreject_per", pid}});
        break;
    // The invoice and the amount must be filled, as sourcedReturns picks only wholesales that have
    // both.
    case 5:
        h->add({{"wholesale_id", number},
                {"wholesale_invoice", inv},
                {"wholesale_gustomer", "杭州美容院"},
                {"wholesale_way", way},
                {"wholesale_smoney", paid.toVariant()},
                {"wholesale_date", dt},
                {"wholesale_per", pid}});
        break;
    case 6:
        h->add({{"preject_id", number},
                {"preject_invoice", inv},
                {"preject_way", way},
                {"wholesale_id", ""},
                {"preject_smoney", paid.toVariant()},
                {"preject_date", dt},
                {"preject_per", pid}});
        break;
    // Like the orders, reports of the last 20 days are left unapproved.
    case 7:
        h->add({{"damage_id", number},
                {"damage_part", part},
                {"damage_date", dt},
                {"damage_reason", "破损"},
                {"damage_meno", ""},
                {"damage_yon", d.daysTo(o_.lastDay) < 20 ? "否" : "是"},
                {"damage_per", pid}});
        break;
    case 8:
        h->add({{"prepare_id", number},
                {"prepare_part", part},
                {"prepare_date", dt},
                {"prepare_meno", ""},
                {"prepare_per", pid}});
        break;
    case 9:
        h->add({{"yreject_id", number},
                {"yreject_part", part},
                {"yreject_date", dt},
                {"yreject_reason", "未用完"},
                {"yreject_meno", ""},
                {"yreject_per", pid}});
        break;
    case 10:
        h->add({{"allcate_id", number},
                {"allcate_instr", kWarehouses[warehouse]},
                {"allcate_outstr", kWarehouses[from]},
                {"allcate_date", dt},
                {"allcate_meno", ""},
                {"allcate_per", pid}});
        break;
    case 11:
        h->add({{"adjust_id", number}, {"adjust_date", dt}, {"adjust_per", pid}});
        break;
    case 12:
        h->add({{"get_id", number}, {"get_part", part}, {"get_date", dt}, {"get_per", pid}});
        break;
    default:
        break;
    }
}

// Writes one bill with its lines, commissions and stock movements. Needs at least one member who
// has joined; the daily loop checks that before calling.
void Generator::bill(const QDate& d, int minute) {
    const QDateTime t = at(d, minute, r_.below(60));
    // Only the first joined_ members can be drawn, so no bill is dated before its member joined.
    const Member& m = members_[r_.below(std::max(1, joined_))];
    int cardIdx = -1;
    // Takes the member's oldest card that exists on this day and is not stopped. The index test
    // works because the cards are sorted by grant day.
    for (int c : m.cards) {
        if (c < granted_ && cards_[c].valid) {
            cardIdx = c;
            break;
        }
    }
    // Without a usable card nothing is drawn here, so the stream moves differently for members
    // with and without one.
    const bool byCard = cardIdx >= 0 && r_.chance(85);
    const Employee& cashier = activeEmployee(d, "收银员");
    const QString saleid = frontNumber(o_.shopcode, "kd", t, ++kdCounter_);
    const bool voided = r_.chance(1);
    // Makes the average number of lines match the option. For 250 the bound is 150 * 2 / 100 + 1 =
    // 4, so a bill has 1 to 4 lines, 2.5 on average. At 100 or less there is exactly one.
    const int lines = 1 + r_.below(std::max(1, (o_.size.linesPerBillX100 - 100) * 2 / 100 + 1));
    Money total;
    QString mrormf = "美容";
    for (int l = 0; l < lines; ++l) {
        const bool isGoods = r_.chance(25);
        const int index = r_.below(int(isGoods ? goods_.size() : services_.size()));
        const Item& it = isGoods ? goods_[index] : services_[index];
        // Numbered before the stock is asked, so a line that is not sold leaves a gap in the
        // numbers.
        const QString lsid = frontNumber(o_.shopcode, "ls", t, ++lsCounter_);
        const int num = isGoods ? 1 + r_.below(2) : 1;
        QDate batch;
        if (isGoods) {
            // Warehouse 1 is the front desk's. The batch also gives the production date of the
            // stock line.
            batch = stock_.take(index, 1, num);
            if (!batch.isValid())
                continue; // out of stock at the front desk: the line is not sold
        }
        double factor = 1.0;
        bool paidByCard = false;
        // The card is checked line by line. An item of 200 on a card with 0.8 needs 160; if only
        // 150 is left, this line alone is charged at the full 200 without the card, and a cheaper
        // later line can still go on it.
        if (byCard) {
            factor = kCardKinds[cards_[cardIdx].kind].discount;
            const Money worth = it.price.times(double(num)).times(factor);
            if (cards_[cardIdx].balance >= worth) {
                paidByCard = true;
                // A voided bill leaves the balance as it was, so the final balance written with
                // the card needs no correction for it.
                if (!voided)
                    cards_[cardIdx].balance -= worth;
            } else {
                factor = 1.0;
            }
        }
        const Money worth = it.price.times(double(num)).times(factor);
        total += worth;
        // Overwritten by each line sold, so the last one decides the business line of the bill.
        mrormf = isGoods ? it.kind : it.show;
        const Employee& mrs = activeEmployee(d, isGoods ? QString() : QStringLiteral("美容师"));
        // Only services can have an assistant. Without one zl merely refers to the same person as
        // mrs, as a reference must refer to something; its fields are then not written.
        const bool assistant = !isGoods && r_.chance(30);
        const Employee& zl = assistant ? activeEmployee(d, "助理") : mrs;
        voumx_->add(
            {{"saleid", saleid},
             {"lsid", lsid},
             {"lcid", "无"},
             {"prokind", isGoods ? "货品" : "服务"},
             {"proid", it.id},
             {"proname", it.name},
             {"procode", it.code},
             {"salemoney", it.price.toVariant()},
             {"salenum", num},
             {"cardname",
              paidByCard ? QString::fromUtf8(kCardKinds[cards_[cardIdx].kind].name) : "无"},
             {"cardid", paidByCard ? cards_[cardIdx].id : "无"},
             {"kwdiscount", factor},
             {"kw", factor == 1.0 ? QStringLiteral("1") : text::formatFloat("0.00", factor)},
             {"ynsub", paidByCard ? "是" : "否"},
             {"ynback", voided ? "是" : "否"},
             {"backdate", voided ? dateText(d.addDays(1)) : ""},
             {"ynsave", "是"},
             {"guestnature", "会员"},
             {"ynpoint", r_.chance(20) ? "是" : "否"},
             {"mrsno", mrs.id},
             {"mrsname", mrs.name},
             {"zlno", assistant ? zl.id : ""},
             {"zlname", assistant ? zl.name : ""}});
        // The commission is a tenth of the item's list price and does not grow with the quantity
        // or fall with the card's discount. The assistant's share is 3 percent, or zero without an
        // assistant.
        saleemp_->add(
            {{"lsid", lsid},
             {"mrstc", it.price.times(0.1).rounded(0).toVariant()},
             {"mrsflag", "金额"},
             {"zltc", (assistant ? it.price.times(0.03).rounded(0) : Money()).toVariant()},
             {"zlflag", "金额"}});
        // Goods also leave a stock line of kind 24 that carries the number of the bill line, which
        // ties the two together.
        if (isGoods)
            goodsLine_->add({{"voucher_kind", "24"},
                             {"warehouse", kWarehouses[1]},
                             {"goods_place", it.place},
                             {"voucher_id", lsid},
                             {"goods_id", it.id},
                             {"goods_code", it.code},
                             {"goods_name", it.name},
                             {"goods_kind", it.kind},
                             {"goods_unit", it.unit},
                             {"goods_brand", it.brand},
                             {"goods_stand", it.stand},
                             {"goods_num", QString::number(num)},
                             {"goods_price", it.cost.toVariant()},
                             {"goods_sale", it.price.toVariant()},
                             {"goods_date", dateText(batch)},
                             {"goods_yxdate", dateText(batch.addYears(3))}});
        // A goods line makes three rows, a service line two, as it has no stock line.
        rowsSinceCommit_ += isGoods ? 3 : 2;
    }
    // Written after the lines, because the total and the business line are known only then.
    vou_->add({{"saleid", saleid},
               {"memno", m.no},
               {"memname", m.name},
               {"memcode", m.code},
               {"saledate", dateText(d)},
               {"operno", cashier.id},
               {"opername", cashier.name},
               {"ynback", voided ? "是" : "否"},
               {"ynprint", d.daysTo(o_.lastDay) < 3 && r_.chance(30) ? "否" : "是"},
               {"ssje", total.toVariant()},
               {"mrormf", mrormf},
               {"salemeno", ""}});
    ++rowsSinceCommit_;
}

void Generator::cardSale(int card, const Employee& seller, const Employee& cashier) {
    Card& c = cards_[card];
    const Member& m = members_[c.member];
    const QDate d = c.granted;
    // The index is the distance from the start of the list, so seller must be a reference into
    // staff_ itself and not a copy. activeEmployee returns such references.
    c.seller = int(&seller - staff_.constData());
    // The time follows from the card's index, between 09:00 and 20:59, so a sale uses no random
    // draw.
    const QDateTime t = at(d, 9 * 60 + card % (12 * 60), card % 60);
    // Counting from 500000 keeps these numbers clear of the daily bills, whose counter starts at 1
    // each day.
    const QString saleid = frontNumber(o_.shopcode, "kd", t, 500000 + card);
    const QString lsid = frontNumber(o_.shopcode, "ls", t, 500000 + card);
    const QString name = QString::fromUtf8(kCardKinds[c.kind].name);
    vou_->add({{"saleid", saleid},
               {"memno", m.no},
               {"memname", m.name},
               {"memcode", m.code},
               {"saledate", dateText(d)},
               {"operno", cashier.id},
               {"opername", cashier.name},
               {"ynback", "否"},
               {"ynprint", "否"},
               {"ssje", c.face.toVariant()},
               {"mrormf", name.contains(QStringLiteral("美发")) ? "美发" : "美容"},
               {"salemeno", ""}});
    voumx_->add({{"saleid", saleid},
                 {"lsid", lsid},
                 {"lcid", ""},
                 {"prokind", "售卡"},
                 {"proid", c.id},
                 {"proname", name},
                 {"procode", ""},
                 {"salemoney", c.face.toVariant()},
                 {"salenum", 1},
                 {"cardname", name},
                 {"cardid", c.id},
                 {"kwdiscount", 1.0},
                 {"kw", "1"},
                 {"ynsub", "否"},
                 {"ynback", "否"},
                 {"backdate", ""},
                 {"ynsave", "是"},
                 {"guestnature", "会员"},
                 {"ynpoint", "否"},
                 {"mrsno", seller.id},
                 {"mrsname", seller.name},
                 {"zlno", ""},
                 {"zlname", ""}});
    // Only the line's number is given. The commission columns stay NULL.
    saleemp_->add({{"lsid", lsid}});
    rowsSinceCommit_ += 3;
}

// Deposits and on-account items (one for every 50 bills, most of them
// closed later), cash voucher kinds, the vouchers issued to one member in 20
// and the uses of half of them.
void Generator::accountsAndVouchers() {
    say("deposits, on-account items and vouchers");
    // One bill in 50 saved without its receipt, for the reissue.
    flushAll();
    // Sorted, so that the choice of every 50th bill does not depend on the order in which the
    // database returns its rows.
    const QList<QVariantMap> bills =
        db_.select("SELECT saleid FROM tbl_salevou WHERE ynback = '否' ORDER BY saleid");
    for (int i = 0; i < int(bills.size()); i += 50)
        db_.exec("UPDATE tbl_salevou SET ynprint = '否' WHERE saleid = :s",
                 {{"s", bills[i].value("saleid")}});
    auto& gz = writer("tbl_gzqk", {"bhno", "qkmoney", "flag", "proname", "bz", "memname", "sx",
                                   "fsrq", "mrormf", "prokind", "hkrq", "ynvoid"});
    auto& dj = writer("tbl_dingji", {"bhno", "qkmoney", "flag", "proname", "bz", "memname", "sx",
                                     "fsrq", "mrormf", "prokind"});
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)) + 1);
    // At least 20 entries, even if there are few bills.
    const int entries = std::max(20, o_.size.bills / 50);
    for (int i = 0; i < entries && !members_.isEmpty(); ++i) {
        const QDate d = first_.addDays(r_.below(span));
        const Member& m = members_[r_.below(int(members_.size()))];
        const bool deposit = r_.chance(40);
        const Item& it = services_[r_.below(int(services_.size()))];
        // Counting from 900000 keeps these numbers apart from those of bills and of card sales.
        const QString bhno = frontNumber(o_.shopcode, deposit ? "GZ" : "ls",
                                         at(d, 9 * 60 + r_.below(600)), 900000 + i);
        // Only entries more than 7 days old can be closed. As closing comes 1 to 7 days later, it
        // never lies after the last day.
        const bool closed = d.daysTo(o_.lastDay) > 7 && r_.chance(80);
        const QVariantMap row{{"bhno", bhno},
                              {"qkmoney", yuan(20 + r_.below(40) * 10).toVariant()},
                              {"flag", deposit ? "0" : "1"},
                              {"proname", it.name},
                              {"bz", ""},
                              {"memname", m.name},
                              {"sx", deposit ? "定金" : "开单"},
                              {"fsrq", dateText(d)},
                              {"mrormf", it.show},
                              {"prokind", "服务"}};
        // Both tables get the same entry, but only tbl_gzqk has the closing day and state, so
        // these are added to a copy.
        QVariantMap open = row;
        open.insert("hkrq", closed ? dateText(d.addDays(1 + r_.below(7))) : QString());
        open.insert("ynvoid", closed ? (deposit ? "作废" : "消帐") : "");
        gz.add(open);
        dj.add(row);
    }
    auto& kind = writer("tbl_daijin", {"d_no", "d_name", "d_kind", "d_money", "d_date"});
    auto& held = writer("tbl_daijinf", {"memno", "memname", "memcode", "d_no", "d_name", "d_kind",
                                        "d_money", "d_date", "num"});
    auto& used = writer("tbl_daijinm", {"saleid", "memno", "memname", "proname", "d_kind", "d_no",
                                        "d_money", "num", "salemoney", "saledate"});
    struct Kind {
        QString no, name, type;
        Money value;
        QDate last;
    };
    QList<Kind> kinds;
    // The types take turns. The last days run from 120 days before the end of the span to 150
    // after it, so the first four kinds have expired, the fifth ends on the last day and the
    // others are still good.
    for (int k = 0; k < 10; ++k) {
        const bool oneTime = k % 2 == 0;
        kinds.append({QStringLiteral("DJ%1").arg(k + 1, 2, 10, QLatin1Char('0')),
                      QStringLiteral("代金券%1").arg(k + 1), oneTime ? "一次性券" : "减额券",
                      yuan(oneTime ? 10 + 10 * (k % 3) : 100 + 50 * k),
                      o_.lastDay.addDays(30 * k - 120)});
        kind.add({{"d_no", kinds[k].no},
                  {"d_name", kinds[k].name},
                  {"d_kind", kinds[k].type},
                  {"d_money", kinds[k].value.toVariant()},
                  {"d_date", dateText(kinds[k].last)}});
    }
    // One holder in 20 members, but closer together for a small salon: 100 members give a step of
    // 10, and 20 members a step of 2, so there are about ten holders at least when there are that
    // many members.
    const int step = std::clamp(int(members_.size()) / 10, 1, 20);
    for (int i = 0; i < int(members_.size()); i += step) {
        const Member& m = members_[i];
        const Kind& k = kinds[(i / step) % int(kinds.size())];
        const bool oneTime = k.type == QStringLiteral("一次性券");
        const int num = oneTime ? 1 + r_.below(10) : 1;
        // A use leaves one-time vouchers in hand, so some are always usable.
        const bool use = r_.chance(50) && (!oneTime || num > 1);
        // From a one-time kind 1 to num - 1 vouchers are used, so at least one is left. The other
        // type has a single voucher, which counts as one use.
        const int taken = use ? (num > 1 ? 1 + r_.below(num - 1) : 1) : 0;
        // The two types are used up differently. Two one-time vouchers of 20 cover 40 and lower
        // the number held; a voucher of 150 of the other type covers 75 and lowers its remaining
        // value to 75.
        const Money covered = k.type == QStringLiteral("一次性券") ? k.value.times(double(taken))
                                                                   : k.value.times(0.5).rounded(0);
        held.add(
            {{"memno", m.no},
             {"memname", m.name},
             {"memcode", m.code},
             {"d_no", k.no},
             {"d_name", k.name},
             {"d_kind", k.type},
             {"d_money", (use && k.type == QStringLiteral("减额券") ? k.value - covered : k.value)
                             .toVariant()},
             {"d_date", dateText(k.last)},
             {"num", num - (k.type == QStringLiteral("一次性券") ? taken : 0)}});
        // The row keeps the voucher's full value in d_money and what it covered in salemoney.
        if (use)
            used.add({{"saleid", ""},
                      {"memno", m.no},
                      {"memname", m.name},
                      {"proname", services_[r_.below(int(services_.size()))].name},
                      {"d_kind", k.type},
                      {"d_no", k.no},
                      {"d_money", k.value.toVariant()},
                      {"num", taken},
                      {"salemoney", covered.toVariant()},
                      {"saledate", dateText(std::max(m.since, k.last.addDays(-60)))}});
    }
    // Commits this stage before the courses add their many rows.
    checkpoint();
}

// Writes a count of the whole in-memory stock on the day and takes the result over into that
// stock. With base set, the header is marked as the stock base.
void Generator::stocktaking(const QDate& d, bool base) {
    const QString id = "PD" + d.toString("yyyyMMdd");
    const Employee& per = activeEmployee(d);
    const QString pid = person(per, activeEmployee(d, "店长"), activeEmployee(d));
    Money gainOrLoss; // Σ (counted − book) × sale price: the header's mark
    for (auto it = stock_.batches.begin(); it != stock_.batches.end(); ++it) {
        const Item& g = goods_[it.key().first];
        for (auto b = it->begin(); b != it->end(); ++b) {
            // Batches that were used up stay in the map with 0 and are not counted.
            if (b.value() <= 0)
                continue;
            // Now and then a piece is missing at the count; the count is what stays.
            const qint64 counted = b.value() - (r_.chance(5) ? 1 : 0);
            // Book and counted quantity stand side by side; the mark says whether they are equal,
            // or the count is above or below the book.
            stalk_->add({{"stalk_id", id},
                         {"stalk_gid", g.id},
                         {"stalk_code", g.code},
                         {"stalk_name", g.name},
                         {"stalk_kind", g.kind},
                         {"stalk_brand", g.brand},
                         {"stalk_stand", g.stand},
                         {"stalk_unit", g.unit},
                         {"stalk_num1", QString::number(b.value())},
                         {"stalk_num2", QString::number(counted)},
                         {"stalk_ky", counted == b.value()  ? "平"
                                      : counted > b.value() ? "盈"
                                                            : "亏"},
                         {"stalk_price", g.cost.toVariant()},
                         {"stalk_sale", g.price.toVariant()},
                         {"stalk_place", g.place},
                         {"stalk_date", dateText(b.key())},
                         {"stalk_yxdate", dateText(b.key().addYears(3))},
                         {"stalk_warehouse", kWarehouses[it.key().second]}});
            // A missing piece adds its sale price with a minus sign. Prices of all batches are
            // summed, as the header has one mark for the whole count.
            gainOrLoss += g.price.times(double(counted - b.value()));
            // From here on bills and documents draw on the counted quantity, so that the rows
            // after the count agree with it.
            b.value() = counted;
        }
    }
    // The header comes last, since its mark depends on the sum over all lines.
    stalking_->add({{"stalk_id", id},
                    {"stalk_date", dateText(d)},
                    {"stalk_ky", gainOrLoss.isZero()      ? "平"
                                 : gainOrLoss.units() > 0 ? "盈"
                                                          : "亏"},
                    {"stalk_per", pid},
                    {"cg", base ? "*" : ""}});
}

// Sets up the writers the later stages use as well, then walks through the span day by day. Within
// a day the documents come first, then recharges, then bills, so goods and balances are there
// before they are used. The cards are written at the end with what is left on them.
void Generator::daily() {
    const QStringList lineCols = {
        "voucher_id",  "voucher_kind", "goods_id",     "goods_code",  "goods_name",  "goods_kind",
        "goods_brand", "goods_unit",   "goods_stand",  "goods_num",   "goods_price", "goods_sale",
        "goods_share", "goods_date",   "goods_yxdate", "goods_place", "warehouse",   "sx"};
    // Kept in a member because giftsAndOpeningStock adds its stock lines through the same writer.
    goodsLine_ = &writer("new_goods", lineCols);
    fill_ = &writer("tbl_fillcard",
                    {"lsid", "memno", "memname", "memcode", "cardid", "cardname", "getmoney",
                     "fillmoney", "filldate", "operno", "opername", "mrsname", "cktcmoney"});
    vou_ = &writer("tbl_salevou", {"saleid", "memno", "memname", "memcode", "saledate", "operno",
                                   "opername", "ynback", "ynprint", "ssje", "mrormf", "salemeno"});
    voumx_ = &writer("tbl_salevoumx",
                     {"saleid",  "lsid",      "lcid",    "prokind",  "proid",  "proname",
                      "procode", "salemoney", "salenum", "cardname", "cardid", "kwdiscount",
                      "kw",      "ynsub",     "ynback",  "backdate", "ynsave", "guestnature",
                      "ynpoint", "mrsno",     "mrsname", "zlno",     "zlname"});
    saleemp_ = &writer("tbl_saleemployee", {"lsid", "mrstc", "mrsflag", "zltc", "zlflag"});
    goodsys_ = &writer("tbl_goodsys", {"ysid", "goodsid", "goodsname", "goodscode", "goodsnum",
                                       "ysdate", "ynvolid", "prepare_id", "closed_ysid"});
    if (goodsys_->enabled()) {
        // Prepared once and run for each pre-sale that replaces an older one; only the number is
        // bound anew.
        closePresaleQ_.emplace(db_.qdb());
        closePresaleQ_->prepare("UPDATE tbl_goodsys SET ynvolid = '否' WHERE ysid = ?");
    }
    bespeak_ = &writer("tbl_bespeak", {"lsid", "memname", "memcode", "proid", "proname", "bespeak",
                                       "exectime", "zt", "meno", "mrsname", "mrscode"});
    ygkq_ = &writer("tbl_ygkq", {"empid", "empname", "bc", "rq", "thetime", "zt", "bz", "jg"});
    stalking_ = &writer("new_stalking", {"stalk_id", "stalk_date", "stalk_ky", "stalk_per", "cg"});
    stalk_ =
        &writer("new_stalk",
                {"stalk_id", "stalk_gid", "stalk_code", "stalk_name", "stalk_kind", "stalk_brand",
                 "stalk_stand", "stalk_unit", "stalk_num1", "stalk_num2", "stalk_ky", "stalk_price",
                 "stalk_sale", "stalk_place", "stalk_date", "stalk_yxdate", "stalk_warehouse"});
    const QHash<int, QPair<QString, QStringList>> heads = {
        {1,
         {"new_purchase",
          {"purchase_id", "purchase_gustomer", "purchase_date", "purchase_ydate", "purchase_yon",
           "purchase_examdate", "purchase_per"}}},
        {2,
         {"new_reject",
          {"reject_id", "purchase_id", "reject_invoice", "reject_date", "reject_per"}}},
        {3,
         {"new_instore",
          {"instore_id", "purchase_id", "instore_invoice", "instore_way", "instore_gustomer",
           "instore_smoney", "instore_date", "instore_per", "instore_kind"}}},
        {4,
         {"new_sreject",
          {"sreject_id", "sreject_invoice", "sreject_way", "sreject_gustomer", "sreject_smoney",
           "sreject_date", "sreject_reason", "sreject_meno", "sreject_per"}}},
        {5,
         {"new_wholesale",
          {"wholesale_id", "wholesale_invoice", "wholesale_gustomer", "wholesale_way",
           "wholesale_smoney", "wholesale_date", "wholesale_per"}}},
        {6,
         {"new_preject",
          {"preject_id", "preject_invoice", "preject_way", "wholesale_id", "preject_smoney",
           "preject_date", "preject_per"}}},
        {7,
         {"new_damage",
          {"damage_id", "damage_part", "damage_date", "damage_reason", "damage_meno", "damage_yon",
           "damage_per"}}},
        {8,
         {"new_prepare",
          {"prepare_id", "prepare_part", "prepare_date", "prepare_meno", "prepare_per"}}},
        {9,
         {"new_yreject",
          {"yreject_id", "yreject_part", "yreject_date", "yreject_reason", "yreject_meno",
           "yreject_per"}}},
        {10,
         {"new_allcate",
          {"allcate_id", "allcate_instr", "allcate_outstr", "allcate_date", "allcate_meno",
           "allcate_per"}}},
        {11, {"new_adjust", {"adjust_id", "adjust_date", "adjust_per"}}},
        {12, {"new_get", {"get_id", "get_part", "get_date", "get_per"}}},
    };
    // Stores a null pointer for a missing table, which lets stockDocument leave the header out
    // with one test.
    for (int k = 1; k <= 12; ++k) {
        TableWriter& w = writer(heads[k].first, heads[k].second);
        headers_.insert(k, w.enabled() ? &w : nullptr);
    }

    // The kinds of stock documents in the proportions a salon writes them
    // (receipts and requisitions most), each about ten lines.
    const QList<int> kindMix = {3,  3,  3,  3, 3, 3, 1, 1, 1, 12, 12, 12, 12,
                                10, 10, 10, 8, 8, 7, 5, 5, 2, 4,  6,  9,  11};
    const int days = int(first_.daysTo(o_.lastDay)) + 1;
    const double billsPerDay = double(o_.size.bills) / days;
    const double fillsPerDay = double(o_.size.recharges) / days;
    // A document has about ten lines, so the wanted number of lines divided by ten gives the
    // number of documents.
    const double docsPerDay = double(o_.size.stockLines) / 10.0 / days;
    const double bespeakPerDay = double(o_.size.appointments) / days;
    // Five entries of which the last is the exception, so one in five is late. The loop below
    // tests for index 4, so the exception has to stay in that place.
    const QStringList attendanceIn = {"正点上班", "正点上班", "正点上班", "正点上班", "迟到"};
    const QStringList attendanceOut = {"正点下班", "正点下班", "正点下班", "正点下班", "早退"};
    // The fractions of a day are carried over to the next, so low rates still come true: at 0.25 a
    // day one item is written every fourth day.
    double billAcc = 0, fillAcc = 0, docAcc = 0, bespeakAcc = 0;
    int lastYear = 0;
    for (int day = 0; day < days; ++day) {
        const QDate d = first_.addDays(day);
        // Lets in those who join on this very day, so they can already appear on its bills.
        while (joined_ < members_.size() && members_[joined_].since <= d)
            ++joined_;
        while (granted_ < cards_.size() && cards_[granted_].granted <= d)
            ++granted_;
        // The count takes place on the first day of a new year, before that day's documents. The
        // year in which the span begins has none, as lastYear is still 0.
        if (d.year() != lastYear) {
            if (lastYear != 0) {
                say(QString::number(lastYear));
                // A stocktaking opens every year; the latest is the stock base.
                if (stalking_->enabled())
                    stocktaking(d, d.year() == o_.lastDay.year());
            }
            lastYear = d.year();
        }
        kdCounter_ = lsCounter_ = czCounter_ = yyCounter_ = 0; // the first take of a day restarts
        for (docAcc += docsPerDay; docAcc >= 1; docAcc -= 1)
            stockDocument(d, r_.pick(kindMix));
        if (granted_ > 0) {
            // Recharges raise the balance before the day's bills are written. Stopped cards are
            // recharged too, since only the grant day is looked at.
            for (fillAcc += fillsPerDay; fillAcc >= 1; fillAcc -= 1) {
                const int ci = r_.below(granted_);
                Card& c = cards_[ci];
                const Member& m = members_[c.member];
                // 500 to 5000 yuan in steps of 100.
                const Money amount = yuan(100 * r_.between(5, 50));
                c.balance += amount;
                const Employee& op = activeEmployee(d, "收银员");
                const QDateTime t = at(d, 9 * 60 + r_.below(12 * 60));
                fill_->add({{"lsid", frontNumber(o_.shopcode, "cz", t, ++czCounter_)},
                            {"memno", m.no},
                            {"memname", m.name},
                            {"memcode", m.code},
                            {"cardid", c.id},
                            {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                            {"getmoney", amount.toVariant()},
                            {"fillmoney", amount.toVariant()},
                            {"filldate", dateText(d)},
                            {"operno", op.id},
                            {"opername", op.name},
                            {"mrsname", activeEmployee(d).name},
                            {"cktcmoney", amount.times(0.03).toVariant()}});
                ++rowsSinceCommit_;
            }
        }
        if (joined_ > 0) {
            // Takes the whole part as today's number of bills and keeps the rest.
            billAcc += billsPerDay;
            const int n = int(billAcc);
            billAcc -= n;
            for (int b = 0; b < n; ++b)
                bill(d, 9 * 60 + b * (12 * 60) / std::max(1, n));
            // Appointments are made on this day for one of the next 14 days, today included, at a
            // half hour between 10:00 and 19:30. Those before the last day are marked as done.
            for (bespeakAcc += bespeakPerDay; bespeakAcc >= 1; bespeakAcc -= 1) {
                const Member& m = members_[r_.below(joined_)];
                const Item& s = services_[r_.below(int(services_.size()))];
                const Employee& e = activeEmployee(d, "美容师");
                const QDateTime when = at(d.addDays(r_.below(14)), 10 * 60 + 30 * r_.below(20));
                bespeak_->add({{"lsid", frontNumber(o_.shopcode, "yy", at(d, 9 * 60, r_.below(60)),
                                                    ++yyCounter_)},
                               {"memname", m.name},
                               {"memcode", m.code.left(10)},
                               {"proid", s.id},
                               {"proname", s.name},
                               {"bespeak", stampText(when)},
                               {"exectime", stampText(when.addSecs(-1800))},
                               {"zt", when.date() < o_.lastDay ? "完毕" : "等待"},
                               {"meno", ""},
                               {"mrsname", e.name},
                               {"mrscode", e.code}});
            }
        }
        if (o_.size.attendance && ygkq_->enabled()) {
            // A random stream of its own: the other stages' rows stay the
            // same whether the attendance table exists or not.
            for (const Employee& e : staff_) {
                // Leaves out those not in service and, of the others, about one in ten as absent.
                // The draw happens only for staff in service.
                if (e.from > d || d > e.to || attendanceRng_.chance(10))
                    continue;
                const int inIdx = attendanceRng_.below(int(attendanceIn.size())),
                          outIdx = attendanceRng_.below(int(attendanceOut.size()));
                // On time means 08:50. Twenty minutes later is 09:10, ten minutes after the shift
                // begins at 09:00, which is what the note says.
                ygkq_->add({{"empid", e.id},
                            {"empname", e.name},
                            {"bc", "一班"},
                            {"rq", dateText(d)},
                            {"thetime", stampText(at(d, 8 * 60 + 50 + (inIdx == 4 ? 20 : 0)))},
                            {"zt", "上班"},
                            {"bz", inIdx == 4 ? "迟到10分钟" : ""},
                            {"jg", attendanceIn[inIdx]}});
                // Leaving is at 18:05, or 30 minutes earlier at 17:35, which is 25 minutes before
                // the shift ends at 18:00, as the note says.
                ygkq_->add({{"empid", e.id},
                            {"empname", e.name},
                            {"bc", "一班"},
                            {"rq", dateText(d)},
                            {"thetime", stampText(at(d, 18 * 60 + 5 - (outIdx == 4 ? 30 : 0)))},
                            {"zt", "下班"},
                            {"bz", outIdx == 4 ? "早退25分钟" : ""},
                            {"jg", attendanceOut[outIdx]}});
                rowsSinceCommit_ += 2;
            }
        }
        // Checked between days, so a transaction ends with a complete day. The limit can be passed
        // by the rows of one day.
        if (rowsSinceCommit_ > 200000) {
            rowsSinceCommit_ = 0;
            checkpoint();
        }
    }
    say(QString::number(lastYear));

    // The cards, with the balance their recharges and bills left.
    auto& grant =
        writer("tbl_cardgrant",
               {"memno",     "memname",   "memcode",    "cardid",     "cardname", "password",
                "surmoney",  "serverid",  "servername", "grantdate",  "voldate",  "cardyj",
                "sellmoney", "cardmoney", "sellname",   "sellnameno", "operno",   "opername",
                "ynvolid",   "zt",        "limdown",    "cardkind"});
    // Goes over all cards, also the stopped ones. The sale bill and the grant row name the same
    // seller and cashier, so both are drawn once here.
    for (int ci = 0; ci < cards_.size(); ++ci) {
        const Card& c = cards_[ci];
        const Member& m = members_[c.member];
        const Employee& seller = activeEmployee(c.granted);
        const Employee& op = activeEmployee(c.granted, "收银员");
        // Also notes the seller in the card, which the refund rows need later.
        cardSale(ci, seller, op);
        grant.add({{"memno", m.no},
                   {"memname", m.name},
                   {"memcode", m.code},
                   {"cardid", c.id},
                   {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                   {"password", hash_},
                   {"surmoney", c.balance.toVariant()},
                   {"serverid", ""},
                   {"servername", ""},
                   {"grantdate", dateText(c.granted)},
                   {"voldate", dateText(c.granted.addYears(5))},
                   {"cardyj", Money().toVariant()},
                   {"sellmoney", c.face.toVariant()},
                   {"cardmoney", c.face.toVariant()},
                   {"sellname", seller.name},
                   {"sellnameno", seller.id},
                   {"operno", op.id},
                   {"opername", op.name},
                   {"ynvolid", c.valid ? "是" : "否"},
                   {"zt", "正常"},
                   {"limdown", yuan(c.kind == 6 ? 0 : 100).toVariant()},
                   {"cardkind", "金额卡"}});
    }
}

// ---- opening stock and gifts ----

// The opening stock the shop started with (opening lines and the opening
// stocktaking "期初", no longer the base: a later count was adopted), and
// gifts of the last month taken from the stock that is left.
void Generator::giftsAndOpeningStock() {
    say("opening stock and gifts");
    auto& openStalk =
        writer("new_stalk",
               {"stalk_id", "stalk_gid", "stalk_code", "stalk_name", "stalk_kind", "stalk_brand",
                "stalk_stand", "stalk_unit", "stalk_num1", "stalk_num2", "stalk_ky", "stalk_price",
                "stalk_sale", "stalk_place", "stalk_date", "stalk_yxdate", "stalk_warehouse"});
    auto& openHeader =
        writer("new_stalking", {"stalk_id", "stalk_date", "stalk_ky", "stalk_per", "cg"});
    auto& give = writer("new_give", {"give_id", "give_name", "goods_id", "goods_code", "goods_name",
                                     "goods_stand", "goods_brand", "goods_num", "goods_unit",
                                     "goods_date", "goods_oper"});
    // The stage adds through the daily stage's writer, so daily() must have run. Without the stock
    // line table there is nothing to do.
    if (!goodsLine_ || !goodsLine_->enabled())
        return;
    // The yearly counts adopt one of them as base once the span reaches the last year.
    const bool hasBase = stalking_ && stalking_->enabled() && first_.year() < o_.lastDay.year();
    const QString first = dateText(first_);
    // The opening quantities go into the tables only. The in-memory stock is not raised, so gifts
    // and bills are not served from them.
    for (const Item& g : goods_) {
        const QString num = QString::number(r_.between(1, 20));
        goodsLine_->add({{"voucher_id", "期初"},
                         {"voucher_kind", QVariant()},
                         {"goods_id", g.id},
                         {"goods_code", g.code},
                         {"goods_name", g.name},
                         {"goods_kind", g.kind},
                         {"goods_brand", g.brand},
                         {"goods_unit", g.unit},
                         {"goods_stand", g.stand},
                         {"goods_num", num},
                         {"goods_price", g.cost.toVariant()},
                         {"goods_sale", g.price.toVariant()},
                         {"goods_share", QVariant()},
                         {"goods_date", first},
                         {"goods_yxdate", dateText(first_.addYears(3))},
                         {"goods_place", g.place},
                         {"warehouse", kWarehouses[0]},
                         {"sx", QVariant()}});
        // Book and count are the same number, hence the mark for no difference.
        if (openStalk.enabled())
            openStalk.add({{"stalk_id", "期初"},
                           {"stalk_gid", g.id},
                           {"stalk_code", g.code},
                           {"stalk_name", g.name},
                           {"stalk_kind", g.kind},
                           {"stalk_brand", g.brand},
                           {"stalk_stand", g.stand},
                           {"stalk_unit", g.unit},
                           {"stalk_num1", num},
                           {"stalk_num2", num},
                           {"stalk_ky", "平"},
                           {"stalk_price", g.cost.toVariant()},
                           {"stalk_sale", g.price.toVariant()},
                           {"stalk_place", g.place},
                           {"stalk_date", first},
                           {"stalk_yxdate", dateText(first_.addYears(3))},
                           {"stalk_warehouse", kWarehouses[0]}});
    }
    // Without a later count the opening stock is the base, as 形成数据 leaves it.
    if (openHeader.enabled())
        openHeader.add({{"stalk_id", "期初"},
                        {"stalk_date", first},
                        {"stalk_ky", "平"},
                        {"stalk_per", "1"},
                        {"cg", hasBase ? "" : "*"}});
    if (!give.enabled())
        return;
    // At least 20 attempts. An attempt that finds no stock is dropped, so there can be fewer
    // gifts.
    const int gifts = std::max(20, o_.size.stockLines / 2000);
    QList<BatchKey> keys = stock_.batches.keys();
    // A hash gives its keys in an order that can differ from run to run. Sorting them first makes
    // the drawn position stand for the same goods and warehouse.
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < gifts && !keys.isEmpty(); ++i) {
        const BatchKey k = keys[r_.below(int(keys.size()))];
        // Tries a single piece from the chosen place, which fails if its batches are used up.
        const QDate batch = stock_.take(k.first, k.second, 1);
        if (!batch.isValid())
            continue;
        const Item& g = goods_[k.first];
        // One of the last 30 days, the last day included.
        const QDate d = o_.lastDay.addDays(-r_.below(30));
        const QString id = counter(77).take();
        const Employee& op = activeEmployee(d);
        give.add({{"give_id", id},
                  {"give_name", personName(r_).name},
                  {"goods_id", g.id},
                  {"goods_code", g.code},
                  {"goods_name", g.name},
                  {"goods_stand", g.stand},
                  {"goods_brand", g.brand},
                  {"goods_num", "1"},
                  {"goods_unit", g.unit},
                  {"goods_date", dateText(d)},
                  {"goods_oper", op.name}});
        // The stock line has the gift's own number and the batch and warehouse the piece was taken
        // from, so the balance falls in the right place.
        goodsLine_->add({{"voucher_id", id},
                         {"voucher_kind", "14"},
                         {"goods_id", g.id},
                         {"goods_code", g.code},
                         {"goods_name", g.name},
                         {"goods_kind", g.kind},
                         {"goods_brand", g.brand},
                         {"goods_unit", g.unit},
                         {"goods_stand", g.stand},
                         {"goods_num", "1"},
                         {"goods_price", g.cost.toVariant()},
                         {"goods_sale", g.price.toVariant()},
                         {"goods_share", QVariant()},
                         {"goods_date", dateText(batch)},
                         {"goods_yxdate", dateText(batch.addYears(3))},
                         {"goods_place", g.place},
                         {"warehouse", kWarehouses[k.second]},
                         {"sx", QVariant()}});
    }
}

// ---- card services

// Every second stopped card (the first of each two) was handed back: its refund row copies the card
// as it stood. Every 400th valid card was lost and reissued under a number of
// the 9 series, moved with its bill lines and recharges the way the reissue
// moves them.
void Generator::cardServices() {
    say("refunds and reissued cards");
    auto& back =
        writer("tbl_backcard",
               {"memno", "memname", "cardid", "cardname", "password", "surmoney", "grantdate",
                "cardyj", "sellmoney", "cardmoney", "sellname", "backdate", "operno", "opername"});
    // The two kinds of cards are counted separately, so the choice of one does not depend on how
    // many of the other there are.
    int stopped = 0, valid = 0;
    QList<int> reissued;
    for (int i = 0; i < cards_.size(); ++i) {
        const Card& c = cards_[i];
        if (c.valid) {
            if (++valid % 400 == 0)
                reissued.append(i);
            continue;
        }
        // Lets the first, third and fifth stopped card through and passes over those between,
        // which stay stopped without a refund.
        if (++stopped % 2 == 0)
            continue;
        const Member& m = members_[c.member];
        // A random day from the grant to the last day, both included.
        const QDate backdate = c.granted.addDays(r_.below(int(c.granted.daysTo(o_.lastDay)) + 1));
        const Employee& op = activeEmployee(backdate, "收银员");
        back.add({{"memno", m.no},
                  {"memname", m.name},
                  {"cardid", c.id},
                  {"cardname", QString::fromUtf8(kCardKinds[c.kind].name)},
                  {"password", hash_},
                  {"surmoney", c.balance.toVariant()},
                  {"grantdate", dateText(c.granted)},
                  {"cardyj", Money().toVariant()},
                  {"sellmoney", c.face.toVariant()},
                  {"cardmoney", c.face.toVariant()},
                  {"sellname", staff_[c.seller].name},
                  {"backdate", dateText(backdate)},
                  {"operno", op.id},
                  {"opername", op.name}});
    }
    // The renumbering works on the tables with SQL, so nothing may be left in the queues. It is
    // done after the loop, so the refund rows are written first.
    flushAll();
    for (int i : reissued) {
        // Only the leading digit changes: 80000400 becomes 90000400. As the rest stays as it is,
        // two new numbers cannot be equal.
        const QString to = QStringLiteral("9") + cards_[i].id.mid(1);
        cards::moveCardNumber(db_, cards_[i].id, to);
        // The club stage writes the number of a card into its own rows, so the list has to follow
        // the change.
        cards_[i].id = to;
    }
    report_.rows[QStringLiteral("tbl_cardgrant (reissued)")] += reissued.size();
}

void Generator::counters() {
    flushAll();
    // Stores the next free number of each kind that was used. Kinds without a row in new_voucher
    // are left alone, as an UPDATE would not find one.
    for (auto it = counters_.begin(); it != counters_.end(); ++it) {
        if (it->known)
            db_.exec("UPDATE new_voucher SET voucher_id = :v WHERE voucher_kind = :k",
                     {{"v", it->current}, {"k", QString::number(it.key())}});
    }
}

// ---- returns against their sources ----

void Generator::sourcedReturns() {
    say("returns against their sources");
    // Takes every 15th source and hands its position on as the round, which decides how the return
    // is made. The sources are read in full before the first return changes the tables.
    auto every = [&](const QString& sql, int kind) {
        const auto rows = db_.select(sql);
        for (int i = 0; i < rows.size(); i += 15) {
            // The return is dated three days after its source but not after the last day. If the
            // source has no readable date, the last day is used.
            const QDate d = QDate::fromString(rows[i].value("d").toString(), "yyyy-MM-dd");
            returnAgainst(kind, rows[i].value("id").toString().trimmed(),
                          std::min(d.isValid() ? d.addDays(3) : o_.lastDay, o_.lastDay), i / 15);
        }
    };
    every("SELECT purchase_id AS id, purchase_date AS d FROM new_purchase WHERE purchase_yon = "
          "'是' ORDER BY purchase_id",
          2);
    every("SELECT wholesale_id AS id, wholesale_date AS d FROM new_wholesale WHERE "
          "wholesale_invoice <> '' AND wholesale_smoney IS NOT NULL ORDER BY wholesale_id",
          6);
}

// Makes one return of kind 2 or 6 with the lines first and the header after them. It can call
// itself for the re-issued source: rounds with a remainder of 1 by 5 do so with the next round,
// whose remainder is 2, so it goes no deeper. Round 6 returns a part, and its second return, round
// 7, the whole source.
void Generator::returnAgainst(int kind, const QString& source, const QDate& date, int round) {
    const bool purchase = kind == 2;
    const stockroom::ReturnSource s = purchase ? stockroom::purchaseReturnSource(db_, source)
                                               : stockroom::wholesaleReturnSource(db_, source);
    // A source that cannot be found or has no lines is passed over before a number is taken for
    // it.
    if (!s.found || s.lines.isEmpty())
        return;
    const QString number = stockroom::takevouid(db_, kind);
    // Rounds 3, 7, 11 and so on return the source as a whole, the others only a part of its first
    // line.
    if (round % 4 == 3) {
        stockroom::returnWholeSource(db_, kind, number, s.lines);
    } else {
        // Half of the first line back (at least one).
        const QVariantMap& l = s.lines.first();
        // The half is cut to a whole number, and at least one piece goes back: 7 gives 3, and 1
        // gives 0.5, which is raised to 1.
        const qint64 qty =
            std::max<qint64>(1, qint64(Money::fromVariant(l.value("goods_num")).toDouble() / 2));
        const stockroom::LineOutcome o =
            purchase
                ? stockroom::addPurchaseReturnLine(db_, number, l, QString::number(qty))
                : stockroom::addWholesaleReturnLine(db_, number, l, QString::number(qty),
                                                    stockroom::valueText(l.value("goods_share")));
        // Without a line there is nothing to save, so the header is left out.
        if (!o.added)
            return;
    }
    const QString dt = dateText(date);
    const QString invoice = "FP" + digits(r_, 8);
    const stockroom::DocumentSave out =
        purchase
            ? stockroom::savePurchaseReturn(db_,
                                            {number, source, invoice, dt, "", "", "", "管理员"})
            : stockroom::saveWholesaleReturn(
                  db_,
                  {number, source, invoice, "现金",
                   stockroom::totalText(
                       stockroom::returnTotals(6, stockroom::returnLines(db_, 6, number)).amount),
                   dt, "", "", "", "管理员"});
    // A return that has its lines but cannot be saved would leave the data half done, so the fill
    // stops with the rule's message.
    if (!out.saved)
        throw db::DbError(out.message);
    // Every fifth source is returned against once more, through its re-issue.
    if (round % 5 == 1)
        returnAgainst(kind, stockroom::reissueNumber(source), date, round + 1);
}

// ---------------------------------------------------------------- treatment courses

void Generator::coursesAndVisits() {
    say("courses and visits");
    TableWriter& course = writer("tbl_empdraw", {"lsid", "drawdate", "prokind", "memno", "memname",
                                                 "memcode", "serverid", "servername", "servercode",
                                                 "empno", "empname", "drawmoney", "servertime",
                                                 "exectime", "ynvolid", "zs", "mrormf", "warn"});
    // The record file refers to its course through cardid, which holds the number of the course.
    TableWriter& file = writer("tbl_clearskin", {"cardid", "skinkind", "llitem", "comdiag",
                                                 "symptom", "reason", "aaa", "bbb", "ppp", "qqq"});
    TableWriter& visitLog =
        writer("tbl_resultchange", {"lsid", "cardid", "lctime", "rq", "resultchange", "mrsno",
                                    "mrsname", "sg", "tz", "yw", "syxm"});
    TableWriter& used = writer(
        "tbl_usegoods", {"lsid", "ysid", "goodsid", "goodsname", "goodscode", "ysdate", "ynvolid"});
    // The bills of this stage go through the writers that daily() set up, so it has to run after
    // it.
    if (!course.enabled() || members_.isEmpty() || services_.isEmpty())
        return;
    // One course for every sixth member, bought on a day of the span and
    // counted about weekly from then on.
    const int courses = std::max(std::min(10, int(members_.size())), int(members_.size()) / 6);
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)));
    for (int c = 0; c < courses; ++c) {
        const Member& m = members_[r_.below(int(members_.size()))];
        const Item& sv = services_[r_.below(int(services_.size()))];
        const QDate bought = first_.addDays(r_.below(span));
        const bool slimming = r_.chance(20);
        const int included = std::array<int, 4>{5, 10, 12, 20}[size_t(r_.below(4))];
        const int daysLeft = int(bought.daysTo(o_.lastDay));
        // The smallest of three limits: what was bought, the full weeks since then, and a random
        // number. With 30 days left no more than 4 visits are possible, so visit v, 7 * v days
        // after the purchase, never falls after the last day.
        const int executed = std::min(included, std::min(daysLeft / 7, r_.below(included + 1)));
        const Employee& seller = activeEmployee(bought, QStringLiteral("美容师"));
        const QString lsid =
            QStringLiteral("%1TC%2").arg(o_.shopcode).arg(c + 1, 7, 10, QChar('0'));
        course.add({{"lsid", lsid},
                    {"drawdate", dateText(bought)},
                    {"prokind", slimming ? QStringLiteral("纤体") : QStringLiteral("美容")},
                    {"memno", m.no},
                    {"memname", m.name},
                    {"memcode", m.code},
                    {"serverid", sv.id},
                    {"servername", sv.name},
                    {"servercode", sv.code},
                    {"empno", seller.id},
                    {"empname", seller.name},
                    {"drawmoney", sv.price.times(0.05).rounded(0).toVariant()},
                    {"servertime", included},
                    {"exectime", executed},
                    {"ynvolid", r_.chance(95) ? "是" : "否"},
                    {"zs", r_.chance(5) ? "是" : "否"},
                    {"mrormf", slimming ? QStringLiteral("纤体") : QStringLiteral("美容")},
                    {"warn", "否"}});
        // About one course in ten has no record file. Its last two fields are filled only for
        // slimming courses.
        if (r_.chance(90))
            file.add({{"cardid", lsid},
                      {"skinkind", r_.chance(50) ? QStringLiteral("干性") : QStringLiteral("油性")},
                      {"llitem", sv.name},
                      {"comdiag", QStringLiteral("良好")},
                      {"symptom", QStringLiteral("缺水")},
                      {"reason", QStringLiteral("季节")},
                      {"aaa", QStringLiteral("无")},
                      {"bbb", QStringLiteral("敏感")},
                      {"ppp", slimming ? QStringLiteral("2") : QString()},
                      {"qqq", slimming ? QStringLiteral("55") : QString()}});
        // The course's paid line: its price for all visits.
        const QDateTime paid = at(bought, 10 * 60, r_.below(60));
        // The counters run on over the whole stage instead of restarting with each day, as the
        // purchase days come in no order.
        const QString saleid = frontNumber(o_.shopcode, "kd", paid, ++kdCounter_);
        const QString lineid = frontNumber(o_.shopcode, "ls", paid, ++lsCounter_);
        // The whole price is paid on purchase: 10 visits at 200 make 2000. The visits themselves
        // are then billed at nothing.
        const Money worth = sv.price.times(double(included));
        vou_->add({{"saleid", saleid},
                   {"memno", m.no},
                   {"memname", m.name},
                   {"memcode", m.code},
                   {"saledate", dateText(bought)},
                   {"operno", seller.id},
                   {"opername", seller.name},
                   {"ynback", "否"},
                   {"ynprint", "是"},
                   {"ssje", worth.toVariant()},
                   {"mrormf", "美容"},
                   {"salemeno", ""}});
        // lcid ties the line to its course; lines of ordinary bills have 无 there.
        voumx_->add({{"saleid", saleid},
                     {"lsid", lineid},
                     {"lcid", lsid},
                     {"prokind", "服务"},
                     {"proid", sv.id},
                     {"proname", sv.name},
                     {"procode", sv.code},
                     {"salemoney", worth.toVariant()},
                     {"salenum", 1},
                     {"cardname", "无"},
                     {"cardid", "无"},
                     {"kwdiscount", 1.0},
                     {"kw", "1"},
                     {"ynsub", "否"},
                     {"ynback", "否"},
                     {"backdate", ""},
                     {"ynsave", "是"},
                     {"guestnature", "会员"},
                     {"ynpoint", "否"},
                     {"mrsno", seller.id},
                     {"mrsname", seller.name},
                     {"zlno", ""},
                     {"zlname", ""}});
        saleemp_->add({{"lsid", lineid},
                       {"mrstc", Money().toVariant()},
                       {"mrsflag", "金额"},
                       {"zltc", Money().toVariant()},
                       {"zlflag", "无"}});
        // Runs once for each visit counted in the course row, so exectime, the visit bills and the
        // log rows agree in number.
        for (int v = 1; v <= executed; ++v) {
            const QDate day = bought.addDays(7 * v);
            const QDateTime t = at(day, 11 * 60 + r_.below(400), r_.below(60));
            const Employee& mrs = activeEmployee(day, QStringLiteral("美容师"));
            const QString vsale = frontNumber(o_.shopcode, "kd", t, ++kdCounter_);
            const QString vline = frontNumber(o_.shopcode, "ls", t, ++lsCounter_);
            vou_->add({{"saleid", vsale},
                       {"memno", m.no},
                       {"memname", m.name},
                       {"memcode", m.code},
                       {"saledate", dateText(day)},
                       {"operno", seller.id},
                       {"opername", seller.name},
                       {"ynback", "否"},
                       {"ynprint", "否"},
                       {"ssje", Money().toVariant()},
                       {"mrormf", ""},
                       {"salemeno", ""}});
            // The line shows the service's price but a factor of 0, and the bill's total is zero,
            // as the course is already paid. The purchase line and the visits share the course
            // number in lcid.
            voumx_->add({{"saleid", vsale},     {"lsid", vline},
                         {"lcid", lsid},        {"prokind", QStringLiteral("手工疗程")},
                         {"proid", sv.id},      {"proname", sv.name},
                         {"procode", sv.code},  {"salemoney", sv.price.toVariant()},
                         {"salenum", 1},        {"cardname", "无"},
                         {"cardid", "无"},      {"kwdiscount", 0.0},
                         {"kw", "0"},           {"ynsub", "否"},
                         {"ynback", "否"},      {"backdate", ""},
                         {"ynsave", "是"},      {"guestnature", "会员"},
                         {"ynpoint", "否"},     {"mrsno", mrs.id},
                         {"mrsname", mrs.name}, {"zlno", ""},
                         {"zlname", ""}});
            saleemp_->add({{"lsid", vline},
                           {"mrstc", Money::fromUnits(50000).toVariant()},
                           {"mrsflag", "金额"},
                           {"zltc", Money().toVariant()},
                           {"zlflag", "无"}});
            // The log row has the number of the visit's bill line and the course number in cardid.
            // The body figures are filled only for slimming courses and repeat after a few visits:
            // weight is 60 - v % 5.
            visitLog.add({{"lsid", vline},
                          {"cardid", lsid},
                          {"lctime", v},
                          {"rq", dateText(day)},
                          {"resultchange", sv.name},
                          {"mrsno", mrs.id},
                          {"mrsname", mrs.name},
                          {"sg", slimming ? QStringLiteral("165") : QString()},
                          {"tz", slimming ? QString::number(60 - v % 5) : QString()},
                          {"yw", slimming ? QString::number(72 - v % 4) : QString()},
                          {"syxm", slimming ? QStringLiteral("良好") : QString()}});
            // A visit takes pre-sold goods from the goods' current pre-sale
            // record, as the front desk takes them: a goods without one is
            // not taken.
            if (r_.chance(30) && !goods_.isEmpty()) {
                const int g = r_.below(int(goods_.size()));
                // Looks up without inserting, so a goods that was never pre-sold does not get an
                // empty record. In that case the visit uses nothing.
                const auto presale = currentPresale_.constFind(g);
                if (presale != currentPresale_.constEnd())
                    used.add({{"lsid", vline},
                              {"ysid", presale->ysid},
                              {"goodsid", goods_[g].id},
                              {"goodsname", goods_[g].name},
                              {"goodscode", goods_[g].code},
                              {"ysdate", presale->date},
                              {"ynvolid", "是"}});
            }
        }
        // Commits after each 2000 courses, which keeps the transaction from growing with the
        // number of members.
        if (c % 2000 == 1999)
            checkpoint();
    }
}

// ---------------------------------------------------------------- record kinds and follow-ups

void Generator::recordKindsAndFollowups() {
    say("record kinds and follow-ups");
    TableWriter& course =
        writer("tbl_empdraw", {"lsid", "drawdate", "prokind", "memno", "memname", "memcode",
                               "serverid", "servername", "servercode", "empno", "empname",
                               "servertime", "exectime", "ynvolid", "zs", "mrormf", "warn"});
    TableWriter& file = writer("tbl_clearskin", {"cardid", "skinkind", "llitem", "comdiag",
                                                 "checkplace", "reason", "showitem", "aaa"});
    TableWriter& mfz =
        writer("tbl_mfz", {"lsid", "comdate", "comtime", "servername", "name", "jieguo", "empname",
                           "empno", "pinp", "money", "zuiz", "memname", "memcode"});
    TableWriter& follow = writer("tbl_follow", {"lsid", "cardid", "beginweight", "endweight",
                                                "followdate", "followweight", "empno", "empname"});
    // Without courses the files and follow-ups would refer to nothing, so the whole stage is left
    // out.
    if (!course.enabled() || members_.isEmpty() || services_.isEmpty())
        return;
    struct Kind {
        const char* prefix;
        QString prokind, mrormf;
    };
    // Numbers that sort after the course stage's ("…TC…"), whose first
    // course the course cases take as their sample.
    const Kind kinds[] = {{"YF", QStringLiteral("美发"), QStringLiteral("美发")},
                          {"YG", QStringLiteral("光子治疗"), QStringLiteral("美容")},
                          {"YX", QStringLiteral("纤体"), QStringLiteral("纤体")}};
    // A twelfth of the members for each of the three kinds, with the same lower limit of ten as
    // the courses: 1200 members give 100 records a kind.
    const int perKind = std::max(std::min(10, int(members_.size())), int(members_.size()) / 12);
    const int span = std::max(1, int(first_.daysTo(o_.lastDay)));
    // Runs on through all records, so the follow-up numbers do not repeat between members.
    int gz = 0;
    for (const Kind& k : kinds) {
        for (int c = 0; c < perKind; ++c) {
            const Member& m = members_[r_.below(int(members_.size()))];
            const Item& sv = services_[r_.below(int(services_.size()))];
            const QDate made = first_.addDays(r_.below(span));
            const Employee& emp = activeEmployee(made, QStringLiteral("美容师"));
            const QString lsid =
                QStringLiteral("%1%2%3").arg(o_.shopcode, k.prefix).arg(c + 1, 7, 10, QChar('0'));
            // These records have no bill and no visits counted, so exectime is 0, unlike the
            // courses of the stage before.
            course.add({{"lsid", lsid},
                        {"drawdate", dateText(made)},
                        {"prokind", k.prokind},
                        {"memno", m.no},
                        {"memname", m.name},
                        {"memcode", m.code},
                        {"serverid", sv.id},
                        {"servername", sv.name},
                        {"servercode", sv.code},
                        {"empno", emp.id},
                        {"empname", emp.name},
                        {"servertime", 10},
                        {"exectime", 0},
                        {"ynvolid", r_.chance(95) ? "是" : "否"},
                        {"zs", "否"},
                        {"mrormf", k.mrormf},
                        {"warn", "否"}});
            file.add({{"cardid", lsid},
                      {"skinkind", QStringLiteral("正常")},
                      {"llitem", QStringLiteral("普通")},
                      {"comdiag", QStringLiteral("正常")},
                      {"checkplace", QStringLiteral("自家")},
                      {"reason", QStringLiteral("正常")},
                      {"showitem", QStringLiteral("普通")},
                      {"aaa", QStringLiteral("头皮屑")}});
            // A few follow-ups a record, some on the same day.
            const int later = std::max(0, int(made.daysTo(o_.lastDay)));
            // Zero to five follow-ups. The loop draws a day for each kind of record, but only hair
            // care and slimming write a row; the photon records have none.
            for (int f = 0, n = r_.below(6); f < n; ++f) {
                // Any day from the record's own to the last one. Hair entries of one day still
                // differ, as the hour is 10 plus the number of the follow-up.
                const QDate day = made.addDays(later ? r_.below(later + 1) : 0);
                if (k.prokind == QStringLiteral("美发"))
                    mfz.add({{"lsid", lsid},
                             {"comdate", dateText(day)},
                             {"comtime", QStringLiteral("%1:00:00").arg(10 + f, 2, 10, QChar('0'))},
                             {"servername", sv.name},
                             {"name", QStringLiteral("剪刀")},
                             {"jieguo", QStringLiteral("满意")},
                             {"empname", emp.name},
                             {"empno", emp.id},
                             {"pinp", QStringLiteral("品牌")},
                             {"money", sv.price.toVariant()},
                             {"zuiz", ""},
                             {"memname", m.name},
                             {"memcode", m.code}});
                else if (k.prokind == QStringLiteral("纤体"))
                    follow.add({{"lsid", QStringLiteral("%1gzF%2").arg(o_.shopcode).arg(++gz)},
                                {"cardid", lsid},
                                {"beginweight", "65"},
                                {"endweight", "60"},
                                {"followdate", dateText(day)},
                                {"followweight", "61"},
                                {"empno", emp.id},
                                {"empname", emp.name}});
            }
            // Counts within each kind, so a commit follows each 2000 records of a kind.
            if (c % 2000 == 1999)
                checkpoint();
        }
    }
}

} // namespace

// The generator lives only for this call, and its lists and counters go with it. The database must
// already have its tables: those it lacks are skipped and named in the report.
Report generate(db::Db& db, const Options& options) {
    Generator g(db, options);
    return g.run();
}

} // namespace bench
