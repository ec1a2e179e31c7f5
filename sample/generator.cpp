// The generator's entry: generate(), the run sizes, the order of the stages, the employee pick.
#include "sample/generator.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

#include "common/db/identifiers.h"
#include "sample/generator_class.h"

namespace sample {

// Starts from the default Size, so any field not assigned here, such as linesPerBillX100, keeps
// its full() value.
Size Size::scaled(double f) {
    Size s;
    // Rounds to nearest but never below 1: at f = 0.00001 the 8000 guests give 0.08, which rounds
    // to 0 and is raised to 1.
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

// linesPerBillX100 stays 250, so 50 bills mean about 125 lines.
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

namespace gen {

Report Generator::run() {
    QElapsedTimer timer;
    timer.start();
    // Both ends count: with lastDay 2026-11-30, days = 30 starts on 2026-11-01 and years = 10 on
    // 2016-12-01.
    first_ =
        o_.days > 0 ? o_.lastDay.addDays(1 - o_.days) : o_.lastDay.addYears(-o_.years).addDays(1);
    // Set before the transaction opens, since SQLite refuses to change synchronous inside one.
    if (db_.engine() == db::Engine::SQLite)
        db_.exec("PRAGMA synchronous=OFF");
    tx_.emplace(db_);
    staffAndCatalogues();
    membersAndCards();
    daily();
    giftsAndOpeningStock();
    // Picks from members_ and services_ and reads saved bills back by SELECT, so it must follow
    // the stages that fill them.
    accountsAndVouchers();
    coursesAndVisits();
    recordKindsAndFollowups();
    expenses();
    wagesAndRewards();
    counters();
    flushAll();
    cardServices();
    sourcedReturns();
    tx_->commit();
    tx_.reset();
    // The main transaction is already committed, so a failure from here on leaves its rows stored.
    stockBalance();
    club();
    if (db_.engine() == db::Engine::SQLite)
        db_.exec("PRAGMA synchronous=FULL");
    say("analyze");
    if (db_.engine() == db::Engine::PostgreSQL) {
        // Only the salon's own tables: a bare ANALYZE by a role that is no
        // superuser warns of every shared catalogue it may not measure.
        QStringList names;
        for (const QVariantMap& t : db_.select(QStringLiteral(
                 "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1")))
            names << db::sqlName(t.value(QStringLiteral("tablename")).toString());
        // With no names the statement would become the bare ANALYZE avoided above.
        if (!names.isEmpty())
            db_.exec(QStringLiteral("ANALYZE ") + names.join(QStringLiteral(", ")));
    } else {
        db_.exec("ANALYZE");
    }
    // Adds up, so writers sharing a table are counted together.
    for (auto& w : writers_)
        if (w->enabled())
            report_.rows[w->table()] += w->rows();
    report_.seconds = timer.elapsed() / 1000.0;
    return report_;
}

// Needs a non-empty staff_; the returned reference points into that list.
const Employee& Generator::activeEmployee(const QDate& d, const QString& job) {
    // Random draws keep the picks spread out. A job held by 1 in 12 is still missed about 3% of
    // the time after 40 tries. Each try advances r_, so changing the limit can change later rows
    // for the same seed.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const Employee& e = staff_[r_.below(int(staff_.size()))];
        if (e.from <= d && d <= e.to && (job.isEmpty() || e.job == job))
            return e;
    }
    // Drops the job condition: the first employee in service on d, whatever the job.
    for (const Employee& e : staff_)
        if (e.from <= d && d <= e.to)
            return e;
    // Nobody is in service on d, so the result may be someone outside their dates.
    return staff_.last();
}

} // namespace gen

Report generate(db::Db& db, const Options& options) {
    gen::Generator g(db, options);
    return g.run();
}

} // namespace sample
