// The main actions of the programs as benchmark cases.
#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

#include "common/db/db.h"

namespace db {
class DataSet;
}

// The main actions of the programs as benchmark cases: each runs the action
// the way the program does it (its rule functions, its data sets, its
// windows) and, apart, the bare SQL the action needs, so that the ratio of
// the two shows what the program adds. Both return the rows they got.
namespace bench {

// Sample keys from the data: a member code prefix, a card, a goods, a
// warehouse holding stock, code prefixes of goods and services, a month of
// card sales.
struct Probe {
    QString memcodePrefix;
    QString cardid;
    QString goodsId;
    QString warehouse;
    QString goodsCodePrefix;
    QString serviceCodePrefix;
    QString monthFrom, monthTo;
};
Probe findProbe(db::Db& db);

struct Action {
    QString name;
    std::function<int()> run;  // the action as the program does it
    std::function<int()> bare; // the bare SQL it needs
    // Untimed: before the first run, after each run, after the last one.
    std::function<void()> setup, after, teardown;
};

// The cases on this database. programDir holds a databaseconnection.ini that
// reaches the same database and is the program folder (the front desk cases
// start the front desk from it).
QList<Action> actions(db::Db& db, const Probe& probe, const QString& programDir);
// Stocktaking, adoption, the stocktaking list, gifts, approval and opening entries.
QList<Action> stocktakingActions(db::Db& db, const Probe& probe, const QString& programDir);
// The card services' cases (actions_cards.cpp).
QList<Action> cardsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The back store's open orders, returns, price adjustment and transfer.
QList<Action> stockdocsActions(db::Db& db, const Probe& probe, const QString& programDir);
// The back store's long stock lists: the adjust and transfer windows' stock,
// the document picker, the stock alarm, a stocktaking's lines
// (actions_stocklists.cpp).
QList<Action> stockListsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The bare statement of a case: prepared, bound (positional), run and every
// value of every row read; the number of rows.
int bareRows(db::Db& db, const QString& sql, const QVariantList& params = {});

// A list read in batches (db::DataSet::setBatches) opened on sql and read on
// batch after batch, as a grid scrolled to its end asks; the rows read.
int scrolledRows(db::DataSet& ds, const QString& sql, const db::Params& params = {});

// The cases of the back store's document lists, queries and stock browse.
QList<Action> reportsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The card data exchange: export, import and refill of the issued cards.
QList<Action> exchangeActions(db::Db& db, const Probe& probe, const QString& programDir);

// The void, reissue, deposit, on-account and voucher cases.
QList<Action> accountsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The treatment-record and course-visit cases (actions_records.cpp).
QList<Action> recordsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The office windows' cases (expenses, appointments, birthdays, backup and
// restore), appended to actions().
QList<Action> officeActions(db::Db& db, const Probe& probe, const QString& programDir);

// The kept stock balance: the stock lists and the till's search beside the
// bare SQL on the balance, a document save, one key recounted, the rebuild
// and the check (actions_stock.cpp).
QList<Action> stockActions(db::Db& db, const Probe& probe, const QString& programDir);
// The date-range reports, the stock amount report and the analyses
// (actions_analysis.cpp).
QList<Action> analysisActions(db::Db& db, const Probe& probe, const QString& programDir);
// The attendance cases: a swipe, the detail window, the detail list and the
// summary (actions_attendance.cpp).
QList<Action> attendanceActions(db::Db& db, const Probe& probe, const QString& programDir);
// The record lists' cases: a list of one kind, a record query, a record's
// visits and follow-ups (actions_recordlists.cpp).
QList<Action> recordListsActions(db::Db& db, const Probe& probe, const QString& programDir);
// The wage sheet, sale commission and course commission cases (actions_wages.cpp).
QList<Action> wagesActions(db::Db& db, const Probe& probe, const QString& programDir);

// The databaseconnection.ini text that reaches the database of settings.
QString iniFor(const db::ConnectionSettings& settings);

// The front desk's reports, queries and peak charts (actions_fdreports.cpp).
QList<Action> fdreportsActions(db::Db& db, const Probe& probe, const QString& programDir);

// The member club: points of a card, the member source query of a month and a
// year, a consumption recorded (actions_club.cpp).
QList<Action> clubActions(db::Db& db, const Probe& probe, const QString& programDir);

} // namespace bench
