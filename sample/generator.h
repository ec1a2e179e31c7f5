// Fills salondb with the data of a busy salon over a span of years.
#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/db/db.h"

// Fills salondb with the data of a busy salon over a span of years: staff,
// the catalogues, members and their cards, recharges, bills with their lines
// and commission rows, stock documents of every kind, stocktakings,
// appointments, guests and attendance. The same seed gives the same rows.
// Tables the schema does not hold yet are skipped, and columns a table does
// not have are left out, so the data grows with the schema.
namespace sample {

// Row counts of a run. full() is ten years of a busy salon; scaled() keeps
// the catalogues and the staff and scales what grows with time.
struct Size {
    int employees = 120;
    int services = 150;
    int goods = 150;
    int members = 60000;
    int cards = 80000;
    int recharges = 200000;
    int bills = 400000;
    int linesPerBillX100 = 250; // 2.5 lines a bill: 1 000 000 lines
    int stockLines = 1000000;
    int appointments = 40000;
    int guests = 8000;
    int expenses = 36500;   // ten a day: the expense table over ten years
    bool attendance = true; // a clock-in and a clock-out of everyone in service, every day

    static Size full() { return {}; }
    static Size scaled(double factor);
    // A few rows of everything (the smoke test).
    static Size tiny();
};

struct Options {
    quint64 seed = 20261215;
    Size size;
    QDate lastDay{2026, 11, 30};
    int years = 10;
    int days = 0; // when above 0: the span in days up to lastDay, in place of years
    QString shopcode = QStringLiteral("B");
    // Every employee in service from the first day (a salon in its first
    // weeks), in place of a staff that comes and goes over the years.
    bool staffInService = false;
    std::function<void(const QString&)> progress; // one line per stage
};

struct Report {
    QMap<QString, qint64> rows; // table -> rows written
    QStringList skipped;        // tables the schema does not hold
    double seconds = 0;
};

// The password of every generated card, and the administrator the
// generator makes (the login benchmark logs in as him).
inline constexpr const char* kCardPassword = "888888";
inline constexpr const char* kAdminId = "9999";
inline constexpr const char* kAdminPassword = "admin";

// Writes the rows into a database with the schema and seed rows and no
// generated data yet. Throws db::DbError.
Report generate(db::Db& db, const Options& options);

} // namespace sample
