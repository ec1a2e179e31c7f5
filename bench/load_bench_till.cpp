// Simulated tills for the load benchmark and the crash test: the till's road through the rule
// functions, the rows they start from and the invariants checked after a run.
#include "bench/load_bench_till.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"
#include "db/numbering.h"
#include "db/setup.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/cards/card_services.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace loadbench {

namespace {

// prepare() writes these values into the rows, and the bills and damage reports name the same ones
// again, so both sides have to change together.
const QString kCardKind = QStringLiteral("金卡");
const QString kWarehouse = QStringLiteral("总仓");
const QString kGoodsDate = QStringLiteral("2026-01-01");
const QString kGoodsYxdate = QStringLiteral("2030-01-01");
// A few cards every till uses (their balances collide) and one card of its
// own per till; a few goods batches every till sells (their balance rows are
// hot) among the shop's other goods.
constexpr int kSharedCards = 6;
// Tills beyond this number start over: the till with index 64 has the same own card as the till
// with index 0.
constexpr int kOwnCards = 64;
constexpr int kCards = kSharedCards + kOwnCards;
constexpr int kSharedGoods = 2;
constexpr int kGoods = 40;
constexpr int kServices = 3;
// Limits the texts that are kept, not the failures that are counted.
constexpr int kFailureTexts = 10;

// Index 0 is LC01 and index 69 is LC70. violations() finds the cards by the prefix LC, and the two
// digits keep their text order equal to their number order up to 99 cards.
QString cardId(int i) {
    return QStringLiteral("LC%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}
QString memberNo(int i) {
    return QStringLiteral("LM%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}
QString memberName(int i) {
    return QStringLiteral("会员%1").arg(i + 1);
}
QString goodsId(int i) {
    return QStringLiteral("LG%1").arg(i + 1);
}
QString serviceId(int i) {
    return QStringLiteral("LS%1").arg(i + 1);
}

// Shared by all till threads of the process and never set back; a caller who wants one run's
// figures subtracts two readings.
std::atomic<long long> gBusy{0}, gDeadlock{0}, gSerialization{0};
// Whether this thread's retries count (not during a till's warm-up).
thread_local bool tCounting = true;

} // namespace

// Expects the schema to be there already. The index ties the rows together: card i belongs to
// member i, so a till can work out the member's number and name from the card index without
// looking them up.
void prepare(db::Db& db) {
    db::unitOfWork(db, [&] {
        db.insert("tbl_card", {{"cardkind", QStringLiteral("储值卡")},
                               {"cardname", kCardKind},
                               {"cardmoney", "0"},
                               {"limup", "100000"},
                               {"limdown", "1"},
                               {"discount", 1.0},
                               {"mrzk", 1.0},
                               {"ynvolid", kYes}});
        // Hashed once and used for all 70 cards; hashing each anew would only lengthen the setup.
        // It is the password that recharge() passes on.
        const QString hash = security::hashPassword(QStringLiteral("123"));
        for (int i = 0; i < kCards; ++i) {
            db.insert(
                "tbl_member",
                {{"memno", memberNo(i)}, {"memname", memberName(i)}, {"memcode", memberNo(i)}});
            db.insert("tbl_cardgrant", {{"cardid", cardId(i)},
                                        {"memno", memberNo(i)},
                                        {"memname", memberName(i)},
                                        {"memcode", memberNo(i)},
                                        {"cardname", kCardKind},
                                        {"password", hash},
                                        {"surmoney", kStartBalance},
                                        {"limdown", "0"},
                                        {"voldate", "2099-12-31"},
                                        {"grantdate", "2026-01-01"},
                                        {"ynvolid", kYes}});
        }
        for (int i = 0; i < kServices; ++i)
            db.insert("tbl_servername", {{"serverid", serviceId(i)},
                                         {"servername", QStringLiteral("护理%1").arg(i + 1)},
                                         {"servercode", QStringLiteral("hl%1").arg(i + 1)},
                                         {"servershow", QStringLiteral("美容")},
                                         {"servermoney", "50"},
                                         {"ynvolid", kYes}});
        // Each goods gets its master row and one batch of a million. At one or two units per line,
        // it takes at least 500,000 sale lines of the same goods to use a batch up.
        for (int i = 0; i < kGoods; ++i) {
            db.insert("tbl_goods", {{"goods_id", goodsId(i)},
                                    {"goods_code", QStringLiteral("lg%1").arg(i + 1)},
                                    {"goods_name", QStringLiteral("货品%1").arg(i + 1)},
                                    {"goods_kind", QStringLiteral("美发")},
                                    {"goods_price", "20"},
                                    {"goods_sale", "35"}});
            // One opening batch per goods: every till sells from these.
            db.insert("new_goods", {{"voucher_id", QStringLiteral("期初")},
                                    {"goods_id", goodsId(i)},
                                    {"goods_code", QStringLiteral("lg%1").arg(i + 1)},
                                    {"goods_name", QStringLiteral("货品%1").arg(i + 1)},
                                    {"goods_kind", QStringLiteral("美发")},
                                    {"goods_num", 1000000},
                                    {"goods_price", "20"},
                                    {"goods_sale", "35"},
                                    {"goods_date", kGoodsDate},
                                    {"goods_yxdate", kGoodsYxdate},
                                    {"warehouse", kWarehouse}});
        }
        // Comes after the last batch is inserted, so that the balance it builds includes them all.
        // violations() later holds the kept balance against a recount.
        stock::rebuild(db);
    });
}

// ---- totals and retries

void Totals::add(const Totals& o) {
    saves += o.saves;
    cardSaves += o.cardSaves;
    cashSaves += o.cashSaves;
    refusals += o.refusals;
    recharges += o.recharges;
    voids += o.voids;
    documents += o.documents;
    failures += o.failures;
    // The times are strung together unsorted; percentileMs() sorts its own copy.
    saveMicros.insert(saveMicros.end(), o.saveMicros.begin(), o.saveMicros.end());
    numberMicros.insert(numberMicros.end(), o.numberMicros.begin(), o.numberMicros.end());
    lineMicros.insert(lineMicros.end(), o.lineMicros.begin(), o.lineMicros.end());
    // The failures counter above takes the full sum, so it may be larger than the number of texts
    // kept.
    for (const QString& t : o.failureTexts)
        if (failureTexts.size() < kFailureTexts)
            failureTexts << t;
}

// Replaces the pause between retries with one that also counts, so it has to do the waiting
// itself. It must be called before the tills start, or their earlier retries are missing from the
// figures.
void countRetries() {
    db::setRetryPause([](int attempt, const db::DbError& e) {
        if (tCounting) {
            // The order decides: Busy goes by the error's kind, then a message with "serializ" in
            // any case counts as a serialization failure, and whatever else is retried lands under
            // deadlock.
            if (e.kind() == db::DbError::Kind::Busy)
                ++gBusy;
            else if (e.message().contains(QLatin1String("serializ"), Qt::CaseInsensitive))
                ++gSerialization;
            else
                ++gDeadlock;
        }
        // The default pause, as the programs wait.
        const int ms =
            20 * attempt + int(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 20);
        // Attempt 3 waits 60 ms plus 0 to 19 ms. The extra part is fixed per thread and helps
        // tills that collided not to wake at the same moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
}

// The three counters are read one after another, so they belong together only while no till is
// running.
Retries retries() {
    return {gBusy.load(), gDeadlock.load(), gSerialization.load()};
}

// The list is taken by value because it has to be sorted, and the caller's order stays as it was.
// No samples give 0.
double percentileMs(std::vector<long long> micros, double p) {
    if (micros.empty())
        return 0;
    // Takes the nearest rank, without interpolation: for the median of 5 samples, 2.5 rounds up to
    // rank 3, which is index 2. With p = 0 nothing is subtracted, since 0 - 1 would wrap round in
    // size_t. A rank past the end falls back to the largest sample.
    std::sort(micros.begin(), micros.end());
    const size_t i =
        std::min(micros.size() - 1, size_t(std::ceil(p / 100.0 * micros.size())) - (p > 0 ? 1 : 0));
    return micros[i] / 1000.0;
}

// ---- one till

Till::Till(db::Db& db, int index, std::uint32_t seed)
    : db_(db), index_(index), rng_(seed + 7919u * std::uint32_t(index)) {}

// Half the picks go to the six shared cards, where tills compete for a balance. Otherwise the till
// with index 0 takes card index 6, which is LC07, the first after the shared ones.
int Till::pickCard() {
    return chance(0.5) ? pick(kSharedCards) : kSharedCards + index_ % kOwnCards;
}

// The second branch can hit the two shared goods as well, so each of them gets 0.25 / 2 + 0.75 /
// 40, about 14.4 % of the picks, and each of the others about 1.9 %.
int Till::pickGoods() {
    return chance(0.25) ? pick(kSharedGoods) : pick(kGoods);
}

// The time is kept even if no number could be reserved. The error is not looked at here, so each
// caller has to check it before using the number.
numbering::Reserved Till::number(const QString& prefix, const QDateTime& now) {
    QElapsedTimer t;
    t.start();
    numbering::Reserved r = numbering::reserve(db_, kShop, prefix, now);
    totals_.numberMicros.push_back(t.nsecsElapsed() / 1000);
    return r;
}

// Returns nothing, which lets the actions end with "return fail(...)". It does not throw, so
// step() goes on to its next action afterwards.
void Till::fail(const QString& what) {
    ++totals_.failures;
    if (totals_.failureTexts.size() < kFailureTexts)
        totals_.failureTexts << QStringLiteral("till %1: %2").arg(index_).arg(what);
}

// Each step saves or tries one bill; the other actions follow by chance. A DbError drops the rest
// of the step and counts as one failure, and the till carries on with its next step. Other
// exceptions pass through to runTills() and end the till.
void Till::step(double documentShare) {
    try {
        bill();
        if (chance(0.1))
            recharge();
        if (chance(0.1))
            voidOne();
        if (chance(documentShare))
            document();
    } catch (const db::DbError& e) {
        fail(e.message());
    }
}

// Follows the cashier's order: reserve the bill number, commit each line under a number of its
// own, then save the bill over the list of lines. If it gives up halfway, the lines committed so
// far stay unsaved and without a header, a state violations() accepts.
void Till::bill() {
    const QDateTime now = QDateTime::currentDateTime();
    const numbering::Reserved kd = number(QStringLiteral("kd"), now);
    if (kd.error != numbering::Error::None)
        return fail(QStringLiteral("no bill number"));
    const bool withCard = chance(0.6);
    // Drawn for cash bills too, where the card index goes unused and the bill carries kNone
    // instead.
    const int card = pickCard();
    const QString cardid = withCard ? cardId(card) : kNone;
    // Two to five lines.
    const int n = 2 + pick(4);
    QStringList lsids;
    Money total;
    for (int i = 0; i < n; ++i) {
        const numbering::Reserved ls = number(QStringLiteral("ls"), now);
        if (ls.error != numbering::Error::None)
            return fail(QStringLiteral("no line number"));
        billing::BillLine l;
        l.saleid = kd.number;
        l.lsid = ls.number;
        if (chance(0.5)) {
            const int g = pickGoods();
            l.prokind = QStringLiteral("货品");
            l.proid = goodsId(g);
            l.proname = QStringLiteral("货品%1").arg(g + 1);
            l.procode = QStringLiteral("lg%1").arg(g + 1);
            l.salemoney = Money::fromString("35");
            billing::StockPick s;
            s.kind = QStringLiteral("美发");
            s.date = kGoodsDate;
            s.yxdate = kGoodsYxdate;
            s.warehouse = kWarehouse;
            s.price = Money::fromString("20");
            // Set for goods lines only. The values repeat those of the opening batch from
            // prepare(), which is the batch the line sells from.
            l.stock = s;
        } else {
            const int s = pick(kServices);
            l.prokind = QStringLiteral("美容");
            l.proid = serviceId(s);
            l.proname = QStringLiteral("护理%1").arg(s + 1);
            l.procode = QStringLiteral("hl%1").arg(s + 1);
            // A price from 10 to 80 in steps of ten, independent of the 50 in the service's own
            // row.
            l.salemoney = Money::fromString(QString::number(10 * (1 + pick(8))));
        }
        l.salenum = 1 + pick(2);
        l.kwdiscount = 1;
        l.kw = QStringLiteral("1.00");
        l.cardname = withCard ? kCardKind : kNone;
        l.cardid = cardid;
        // Marks the line as paid from the card. violations() takes only lines with this mark off
        // the expected balance, so it has to agree with the card number above.
        l.ynsub = withCard ? kYes : kNo;
        l.ynpoint = kNo;
        l.mrsno = QStringLiteral("9999");
        l.mrsname = QStringLiteral("管理员");
        l.mrstc = QStringLiteral("0");
        l.zltc = QStringLiteral("0");
        QElapsedTimer ct;
        ct.start();
        const billing::CommitVerdict committed = billing::commitLine(db_, l);
        // Recorded before the verdict is looked at, so refused commits are part of the line times
        // as well.
        totals_.lineMicros.push_back(ct.nsecsElapsed() / 1000);
        if (committed != billing::CommitVerdict::Committed)
            return fail(QStringLiteral("line not committed"));
        lsids << l.lsid;
        // Needs no discount, since kwdiscount is 1: two goods at 35 and one service at 40 make
        // 110.
        total += l.salemoney.times(l.salenum);
    }

    billing::SaveRequest r;
    r.saleid = kd.number;
    r.lsids = lsids;
    r.memname = withCard ? memberName(card) : QStringLiteral("散客");
    r.billmemno = withCard ? memberNo(card) : QString();
    r.cardid = cardid;
    r.kindword = QStringLiteral("美容");
    // A cash bill hands over exactly the sum of its lines; with a card no cash is received.
    r.received = withCard ? Money() : total;
    r.operno = QStringLiteral("9999");
    r.opername = QStringLiteral("管理员");
    r.today = now.date();
    QElapsedTimer t;
    t.start();
    const billing::SaveResult res = billing::saveBill(db_, r);
    // Read straight after the call so that the bookkeeping below is not timed. Only bills that
    // were saved add it to the list.
    const long long us = t.nsecsElapsed() / 1000;
    switch (res.verdict) {
    case billing::SaveVerdict::Saved:
        ++totals_.saves;
        ++(withCard ? totals_.cardSaves : totals_.cashSaves);
        totals_.saveMicros.push_back(us);
        // voidOne() picks from these later and needs to know how each line was paid.
        for (const QString& l : lsids)
            saved_.push_back({l, withCard});
        return;
    case billing::SaveVerdict::CardShort:
        // Another till spent the card first: the cashier takes the lines back.
        ++totals_.refusals;
        for (const QString& l : lsids)
            billing::withdrawLine(db_, l);
        return;
    default:
        return fail(QStringLiteral("bill %1 not saved: %2")
                        .arg(kd.number, billing::saveMessage(res.verdict)));
    }
}

// Credits a card that other tills may be spending from or recharging at the same moment.
// violations() adds up the stored recharges, so a lost update would show as a wrong balance.
void Till::recharge() {
    const int card = pickCard();
    const QDateTime now = QDateTime::currentDateTime();
    const numbering::Reserved cz = number(QStringLiteral("cz"), now);
    if (cz.error != numbering::Error::None)
        return fail(QStringLiteral("no recharge number"));
    // The card as the window's accepted check found it (the password hash
    // is not the load measured here).
    const QList<QVariantMap> rows = db_.select(
        QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :c"), {{"c", cardId(card)}});
    // prepare() made all the cards and no action here deletes one, so a missing row is a failure.
    if (rows.isEmpty())
        return fail(QStringLiteral("card %1 missing").arg(cardId(card)));
    cards::RechargeRequest q;
    q.check = {cards::Verdict::Accepted, rows.first()};
    q.lsid = cz.number;
    q.memno = memberNo(card);
    q.memname = memberName(card);
    q.memcode = memberNo(card);
    q.cardid = cardId(card);
    q.password = QStringLiteral("123");
    q.cardname = kCardKind;
    // 100 to 500 in steps of a hundred, with the amount paid and the amount credited the same.
    q.getmoney = q.fillmoney = QString::number(100 * (1 + pick(5)));
    q.mrsname = QStringLiteral("管理员");
    q.operno = QStringLiteral("9999");
    q.opername = QStringLiteral("管理员");
    q.filldate = now.date();
    const cards::RechargeResult res = cards::saveRecharge(db_, q);
    if (res.verdict != cards::RechargeVerdict::Saved)
        return fail(
            QStringLiteral("recharge %1 refused: %2").arg(q.lsid, cards::rechargeMessage(res)));
    ++totals_.recharges;
}

// Voids only lines this till saved itself, so two tills never try to void the same line.
void Till::voidOne() {
    // Without a saved line there is nothing to pick from; this is no failure.
    if (saved_.empty())
        return;
    const size_t i = size_t(pick(int(saved_.size())));
    // A copy, because the entry is erased below.
    const SavedLine l = saved_[i];
    const billing::VoidResult res = billing::voidLine(
        db_, l.lsid, l.cardPaid ? billing::VoidMode::Card : billing::VoidMode::Cash,
        QDateTime::currentDateTime());
    if (res.verdict != billing::VoidVerdict::Voided)
        return fail(QStringLiteral("void of %1 refused: %2")
                        .arg(l.lsid, billing::voidMessage(res.verdict)));
    // Erased only after the void went through, so that the line is not voided twice. A line whose
    // void was refused stays in the list and can be picked again.
    saved_.erase(saved_.begin() + long(i));
    ++totals_.voids;
}

void Till::document() {
    // Taken directly and not through number(), so these reservations are not part of the number
    // times.
    const QString number = stockroom::documentNumber(db_, 7, QString());
    if (number.isEmpty() || number == QStringLiteral("0"))
        return fail(QStringLiteral("no damage report number"));
    // Lines are written as they are picked, then the header is saved.
    const int first = pickGoods();
    const int lines = 1 + pick(2);
    for (int k = 0; k < lines; ++k) {
        // Consecutive goods keep the lines of one report on different goods. The remainder wraps
        // the end: after index 39 comes index 0.
        const int g = (first + k) % kGoods;
        Tgoods line;
        line.voucher_id = number;
        line.voucher_kind = QStringLiteral("7");
        line.goods_id = goodsId(g);
        line.goods_code = QStringLiteral("lg%1").arg(g + 1);
        line.goods_name = QStringLiteral("货品%1").arg(g + 1);
        line.goods_num = QStringLiteral("1");
        line.goods_price = QStringLiteral("20");
        line.goods_date = QDate::fromString(kGoodsDate, Qt::ISODate);
        line.goods_yxdate = QDate::fromString(kGoodsYxdate, Qt::ISODate);
        line.warehouse = kWarehouse;
        // The text "1" stands for success. On a failure the lines written before it stay without a
        // header; violations() looks for the opposite case, a header without lines.
        if (line.save(db_) != QStringLiteral("1"))
            return fail(QStringLiteral("damage line of %1: %2").arg(number, line.lastError()));
    }
    // The 7 has to agree with the voucher_kind of the lines above, as violations() joins reports
    // and lines through it.
    stockroom::DocumentHeader h{7, number, {}, QStringLiteral("管理员")};
    h.values = {
        {"damage_part", QStringLiteral("美容部")},  {"damage_date", QDate::currentDate()},
        {"damage_reason", QStringLiteral("破损")},  {"damage_per", QStringLiteral("张三")},
        {"damage_examper", QStringLiteral("李四")}, {"damage_storeper", QStringLiteral("王五")}};
    const stockroom::SaveOutcome out = stockroom::saveDocument(db_, h);
    if (!out.saved)
        return fail(QStringLiteral("damage report %1 not saved: %2").arg(number, out.error));
    ++totals_.documents;
}

// Runs n tills as threads, each with its own connection, and returns their summed totals once the
// last has ended. The threads refer to this function's local variables, so it must not return
// before all are joined.
Totals runTills(const db::ConnectionSettings& settings, const QString& programDir, int n,
                double seconds, std::uint32_t seed, double warmup) {
    std::atomic<int> ready{0};
    std::mutex m;
    Totals all;
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            Totals mine;
            try {
                db::Db conn(QStringLiteral("till%1").arg(i), settings, programDir);
                const bool opened = conn.open();
                // Counted before the result is looked at, so that a till whose connection did not
                // open does not keep the others waiting below.
                ++ready;
                if (!opened) {
                    ++mine.failures;
                    mine.failureTexts << conn.lastOpenError();
                } else {
                    // Holds the tills until all have tried to connect, so that the time spent
                    // opening connections stays out of the measured run.
                    while (ready.load() < n)
                        std::this_thread::yield();
                    Till till(conn, i, seed);
                    QElapsedTimer t;
                    t.start();
                    if (warmup > 0) {
                        // The flag belongs to the thread, so each till leaves out its own warm-up
                        // retries only. The rows written in the warm-up stay in the database and
                        // are checked with the rest.
                        tCounting = false;
                        while (t.elapsed() < qint64(warmup * 1000))
                            till.step();
                        tCounting = true;
                        till.restartTotals();
                        // The clock starts again, so the measured run has its full length after
                        // the warm-up.
                        t.restart();
                    }
                    // The time is checked between steps only, so the last step may run past the
                    // end, and its work still counts.
                    while (t.elapsed() < qint64(seconds * 1000))
                        till.step();
                    mine = till.totals();
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program. A till that ends
                // here reports just this failure, as its own totals are copied only after a
                // complete run.
                ++mine.failures;
                mine.failureTexts << QString::fromUtf8(e.what());
            }
            // All tills add to the same totals, one at a time.
            std::lock_guard<std::mutex> lock(m);
            all.add(mine);
        });
    for (std::thread& t : threads)
        t.join();
    return all;
}

// ---- invariants

QStringList violations(db::Db& db) {
    // One text for each broken rule, and an empty list when all hold. The queries run one after
    // another, so the tills must have stopped, or a change between two of them could look like a
    // fault.
    QStringList out;
    // Card balances.
    for (const QVariantMap& c :
         db.select(QStringLiteral("SELECT cardid, surmoney FROM tbl_cardgrant WHERE cardid LIKE "
                                  "'LC%' ORDER BY cardid"))) {
        const QString cardid = c.value("cardid").toString();
        // The balance is worked out anew from the stored rows: starting balance, plus recharges,
        // less the saved card lines that were not voided. A recharge of 300 and lines of 70 and 40
        // should leave the card 190 above its start.
        Money expected = Money::fromString(kStartBalance);
        for (const QVariantMap& f :
             db.select(QStringLiteral("SELECT fillmoney FROM tbl_fillcard WHERE cardid = :c"),
                       {{"c", cardid}}))
            expected += Money::fromVariant(f.value("fillmoney"));
        // Voided lines are left out because their money went back to the card, and unsaved ones
        // because they have not been charged.
        for (const QVariantMap& l : db.select(
                 QStringLiteral("SELECT salenum, salemoney, kwdiscount FROM tbl_salevoumx WHERE "
                                "cardid = :c AND ynsub = :y AND ynsave = :y2 AND ynback = :n"),
                 {{"c", cardid}, {"y", kYes}, {"y2", kYes}, {"n", kNo}}))
            expected -= billing::storedLineWorth(l);
        const Money kept = Money::fromVariant(c.value("surmoney"));
        if (kept != expected)
            out << QStringLiteral("card %1: balance %2, expected %3")
                       .arg(cardid, kept.toString(2), expected.toString(2));
    }
    // Numbers used twice.
    const QList<std::pair<QString, QString>> numbered = {{"tbl_salevou", "saleid"},
                                                         {"tbl_salevoumx", "lsid"},
                                                         {"tbl_saleemployee", "lsid"},
                                                         {"tbl_fillcard", "lsid"},
                                                         {"new_damage", "damage_id"}};
    // Tills reserve numbers at the same time, so a number handed out twice shows up here as a
    // group of more than one row. Table and column names come from the fixed list above.
    for (const auto& [table, column] : numbered)
        for (const QVariantMap& d :
             db.select("SELECT " + column + " AS n, COUNT(*) AS c FROM " + table + " GROUP BY " +
                       column + " HAVING COUNT(*) > 1"))
            out << QStringLiteral("%1.%2 %3 used %4 times")
                       .arg(table, column, d.value("n").toString(), d.value("c").toString());
    // Half-written saves.
    const QList<std::pair<QString, QString>> halves = {
        {"saved line without its header",
         "SELECT m.lsid AS n FROM tbl_salevoumx m WHERE m.ynsave = '是' AND NOT EXISTS "
         "(SELECT 1 FROM tbl_salevou v WHERE v.saleid = m.saleid)"},
        {"header without saved lines",
         "SELECT v.saleid AS n FROM tbl_salevou v WHERE NOT EXISTS (SELECT 1 FROM "
         "tbl_salevoumx m WHERE m.saleid = v.saleid AND m.ynsave = '是')"},
        {"unsaved line of a saved bill",
         "SELECT m.lsid AS n FROM tbl_salevoumx m WHERE m.ynsave = '否' AND EXISTS "
         "(SELECT 1 FROM tbl_salevou v WHERE v.saleid = m.saleid)"},
        {"line without its commission row",
         "SELECT m.lsid AS n FROM tbl_salevoumx m WHERE NOT EXISTS (SELECT 1 FROM "
         "tbl_saleemployee e WHERE e.lsid = m.lsid)"},
        {"goods line without its stock row",
         "SELECT m.lsid AS n FROM tbl_salevoumx m WHERE m.prokind = '货品' AND m.ynback = '否' "
         "AND NOT EXISTS (SELECT 1 FROM new_goods g WHERE g.voucher_kind = '24' AND "
         "g.voucher_id = m.lsid)"},
        {"damage report without lines",
         "SELECT d.damage_id AS n FROM new_damage d WHERE NOT EXISTS (SELECT 1 FROM new_goods g "
         "WHERE g.voucher_kind = '7' AND g.voucher_id = d.damage_id)"}};
    // Each query returns the offending number as n, so a further rule needs only another pair in
    // the list.
    for (const auto& [what, sql] : halves)
        for (const QVariantMap& r : db.select(sql))
            out << what + QStringLiteral(": ") + r.value("n").toString();
    // The kept stock balance.
    for (const stock::Difference& d : stock::differences(db))
        out << QStringLiteral("stock %1: kept %2, recount %3").arg(d.key.text(), d.kept, d.recount);
    if (db.settings().engine == db::Engine::SQLite) {
        // SQLite's check of its own file gives the single row "ok" when it finds nothing;
        // otherwise the first problem is reported.
        const QString ok = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (ok != QLatin1String("ok"))
            out << QStringLiteral("integrity_check: ") + ok;
    }
    return out;
}

// ---- the command line

namespace {
// connectionArguments() writes these same option names for the child processes, so a renamed
// option has to be changed there too.
void addConnectionOptions(QCommandLineParser& cl) {
    cl.addOptions({{"engine", "sqlite or postgresql", "engine", "sqlite"},
                   {"db", "SQLite file", "file", "salondb-load.sqlite3"},
                   {"pg", "PostgreSQL server", "host:port", "127.0.0.1:5432"},
                   {"pgdb", "PostgreSQL database", "name", "salondb_load"},
                   {"pguser", "PostgreSQL user", "user", "postgres"}});
}

bool connectionFromOptions(const QCommandLineParser& cl, db::ConnectionSettings* s,
                           QString* error) {
    *s = db::ConnectionSettings();
    if (cl.value("engine").compare("postgresql", Qt::CaseInsensitive) == 0) {
        // An identifier from the command line: letters, digits and _ only.
        static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
        // freshDatabase() puts the name unquoted into DROP and CREATE DATABASE, where it cannot be
        // a bound parameter. A name such as "my-db" is refused.
        if (!ident.match(cl.value("pgdb")).hasMatch()) {
            *error = QStringLiteral("bad --pgdb name");
            return false;
        }
        s->engine = db::Engine::PostgreSQL;
        s->dataSource = cl.value("pg");
        s->user = cl.value("pguser");
        s->database = cl.value("pgdb");
    } else if (cl.value("engine").compare("sqlite", Qt::CaseInsensitive) == 0) {
        s->engine = db::Engine::SQLite;
        // Made absolute from the working directory, since freshDatabase() deletes the file by this
        // very path.
        s->dataSource = QFileInfo(cl.value("db")).absoluteFilePath();
    } else {
        *error = QStringLiteral("bad --engine");
        return false;
    }
    return true;
}

} // namespace

// The options must all be added before process(), which ends the program itself on --help or an
// unknown option. False therefore means a bad engine or database name, and the callers exit with
// 2.
bool readCommandLine(const QCoreApplication& app, QCommandLineParser& cl,
                     const QList<QCommandLineOption>& own, db::ConnectionSettings* s) {
    cl.addHelpOption();
    addConnectionOptions(cl);
    cl.addOptions(own);
    cl.process(app);
    QString error;
    if (connectionFromOptions(cl, s, &error))
        return true;
    // Goes to standard error, apart from the totals a parent reads from standard output.
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return false;
}

// Flushed at each line, because output into a pipe or file is otherwise held back in blocks. The
// parent decodes a child's output with the same local encoding.
void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

QStringList connectionArguments(const db::ConnectionSettings& s, const QString& programDir) {
    // The file path is resolved here with the parent's directory, as a child has a temporary
    // directory of its own.
    if (s.engine == db::Engine::SQLite)
        return {"--engine", "sqlite", "--db", s.sqliteFile(programDir)};
    return {"--engine", "postgresql", "--pg",     s.dataSource,
            "--pgdb",   s.database,   "--pguser", s.user};
}

// Whatever the named file or database held is lost. The order matters: the old data goes, then
// come the schema and its seed rows, and prepare() last, since it inserts into the tables.
void freshDatabase(const db::ConnectionSettings& s, const QString& programDir) {
    if (s.engine == db::Engine::SQLite) {
        // A log left beside a deleted database file could otherwise be taken for part of the new
        // one.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(s.dataSource + suffix);
    } else {
        db::ConnectionSettings admin = s;
        // PostgreSQL cannot drop the database a session is connected to, so this connection uses
        // another one. The drop also fails while other sessions are still connected.
        admin.database = QStringLiteral("postgres");
        db::Db a(QStringLiteral("load_admin"), admin, programDir);
        a.ensureOpen();
        // The name was checked to be a plain identifier.
        a.exec("DROP DATABASE IF EXISTS " + s.database);
        // PostgreSQL accepts an encoding that differs from the usual template's only when copying
        // from template0.
        a.exec("CREATE DATABASE " + s.database + " ENCODING 'UTF8' TEMPLATE template0");
        a.close();
    }
    db::Db d(QStringLiteral("load_setup"), s, programDir);
    d.openCreating();
    d.ensureOpen();
    salondb::applySchema(d);
    salondb::seed(d);
    d.forgetTableInfo();
    prepare(d);
    // Closed before the tills open connections of their own.
    d.close();
}

} // namespace loadbench
