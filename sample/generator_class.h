// The generator's class: its stages, its seeded random streams and what the stages share.
#pragma once
#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "common/db/db.h"
#include "sample/generator.h"
#include "sample/generator_support.h"

namespace sample::gen {

// One run of the generator. The stages are defined by what they write:
// generator.cpp (the run and the order of the stages), generator_staff.cpp
// (staff, catalogues, expenses), generator_members.cpp (members, cards, card
// services), generator_bills.cpp (the daily stage: bills, recharges,
// appointments, attendance; card sales), generator_accounts.cpp (deposits,
// on-account items, vouchers), generator_stock.cpp (stock documents,
// stocktakings, opening stock, gifts, returns, the stock balance),
// generator_courses.cpp (treatment courses, record kinds), generator_club.cpp
// (the member club, fitness cards) and generator_wages.cpp (rewards, wage sheets).
class Generator {
public:
    Generator(db::Db& db, const Options& o) : db_(db), o_(o), r_(o.seed) {}
    Report run();

private:
    void say(const QString& s) {
        if (o_.progress)
            o_.progress(s);
    }
    TableWriter& writer(const QString& table, const QStringList& cols) {
        auto w = std::make_unique<TableWriter>(db_, table, cols);
        if (!w->enabled() && !report_.skipped.contains(table))
            report_.skipped.append(table);
        writers_.push_back(std::move(w));
        return *writers_.back();
    }
    void flushAll() {
        for (auto& w : writers_)
            w->flush();
    }
    // Commits what is written so far and starts the next transaction: a few
    // hundred thousand rows a transaction keep the journal small.
    void checkpoint() {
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
    Rng r_;
    Rng attendanceRng_{o_.seed ^ 0x6b71ULL}; // the attendance rows' own stream
    Report report_;
    std::vector<std::unique_ptr<TableWriter>> writers_;
    std::optional<db::Transaction> tx_;
    QDate first_;
    QString hash_;
    QList<Employee> staff_;
    QList<Item> services_, goods_;
    QStringList suppliers_;
    QList<Member> members_;
    QList<Card> cards_;
    int joined_ = 0, granted_ = 0; // members / cards that exist on the current day
    QHash<int, Counter> counters_;
    QHash<QString, QString> persons_;
    Stock stock_;
    int kdCounter_ = 0, lsCounter_ = 0, czCounter_ = 0, yyCounter_ = 0;
    // The current pre-sale record of a goods: its number and day.
    struct Presale {
        QString ysid, date;
    };
    QHash<int, Presale> currentPresale_; // by goods
    qint64 rowsSinceCommit_ = 0;
    // Writers of the daily stage.
    TableWriter *fill_ = nullptr, *vou_ = nullptr, *voumx_ = nullptr, *saleemp_ = nullptr,
                *goodsLine_ = nullptr, *goodsys_ = nullptr, *bespeak_ = nullptr, *ygkq_ = nullptr,
                *stalking_ = nullptr, *stalk_ = nullptr;
    QHash<int, TableWriter*> headers_;
    std::optional<QSqlQuery> closePresaleQ_;
};

} // namespace sample::gen
