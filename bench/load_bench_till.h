// Simulated tills for the load benchmark and the crash test: the till's road through the rule
// functions, the rows they start from and the invariants checked after a run.
#pragma once
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

#include "common/db/db.h"
#include "db/numbering.h"

namespace loadbench {

// The shop code of every number the tills take.
inline const QString kShop = QStringLiteral("B");
// Every bench card starts with this balance.
inline const QString kStartBalance = QStringLiteral("100000");

// The rows the tills use, written into a database that has the schema and
// the seed rows: one member and card per card number (a few cards that all
// tills share, and one card of each till's own), a card kind with its
// recharge bounds, services and goods with one opening batch each (a few of
// them sold by every till), and the stock balance built over them.
void prepare(db::Db& db);

// What one till (or all of them) did.
struct Totals {
    long long saves = 0, cardSaves = 0, cashSaves = 0;
    long long refusals = 0; // saves the rule refused (a card run short), not failures
    long long recharges = 0, voids = 0, documents = 0;
    long long failures = 0; // a rule that threw after its retries, or a write the rule refused
    std::vector<long long> saveMicros;   // the time of every bill save
    std::vector<long long> numberMicros; // of every number taken
    std::vector<long long> lineMicros;   // of every line committed
    QStringList failureTexts;            // the first few
    void add(const Totals& o);
};

// Retries of the units of work, counted by the pause between attempts.
struct Retries {
    long long busy = 0, deadlock = 0, serialization = 0;
};
// Installs the counting pause (once, before the tills start); it waits as
// the default pause does.
void countRetries();
Retries retries();

// Percentile p (0..100) of the save times, in milliseconds.
double percentileMs(std::vector<long long> micros, double p);

// One till: its own connection, its own random sequence.
class Till {
public:
    Till(db::Db& db, int index, std::uint32_t seed);
    // One bill: the bill and line numbers taken, two to five lines
    // committed, the bill saved with a card or in cash; now and then a
    // recharge, the void of a line or a damage report of the same goods.
    // documentShare: how often (0..1) a step adds a back-store document.
    void step(double documentShare = 1.0 / 15);
    const Totals& totals() const { return totals_; }
    // Forgets what the till did so far (its warm-up); its saved lines stay
    // for its voids.
    void restartTotals() { totals_ = Totals{}; }

private:
    void fail(const QString& what);
    numbering::Reserved number(const QString& prefix, const QDateTime& now);
    void bill();
    void recharge();
    void voidOne();
    void document();
    int pickCard();
    int pickGoods();
    int pick(int n) { return int(rng_() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    db::Db& db_;
    int index_;
    std::mt19937 rng_;
    Totals totals_;
    struct SavedLine {
        QString lsid;
        bool cardPaid;
    };
    std::vector<SavedLine> saved_; // this till's saved lines not yet voided
};

// Runs n tills, each on a thread with its own connection, for `seconds`,
// after `warmup` seconds of the same work that are not counted (retries
// among them): a till's connection prepares its statements and the server's
// session fills its caches on first use, as a till does once a day.
Totals runTills(const db::ConnectionSettings& settings, const QString& programDir, int n,
                double seconds, std::uint32_t seed, double warmup = 0);

// Every broken invariant, as text (empty: all hold): each card's balance is
// its start plus its recharges less the card-paid worth of its saved,
// unvoided lines; no bill, line, recharge or document number is used twice;
// the kept stock balance equals the recount; no saved line lacks its header,
// its commission row or (goods) its stock row, and no header lacks its
// saved lines; on SQLite, PRAGMA integrity_check.
QStringList violations(db::Db& db);

// ---- the command line of both programs

// Reads the command line of a program: --help, the connection's options
// (--engine, --db, --pg, --pgdb, --pguser) and the program's own. False,
// with the reason printed, when the connection's options are bad.
bool readCommandLine(const QCoreApplication& app, QCommandLineParser& cl,
                     const QList<QCommandLineOption>& own, db::ConnectionSettings* s);
// One line on standard output, flushed.
void say(const QString& line);
// The options that name these settings again, for a child process (a
// SQLite file relative to programDir made absolute).
QStringList connectionArguments(const db::ConnectionSettings& s, const QString& programDir);
// A fresh database with schema, seed rows and the tills' rows: the SQLite
// file removed first, or the server database made anew.
void freshDatabase(const db::ConnectionSettings& s, const QString& programDir);

} // namespace loadbench
