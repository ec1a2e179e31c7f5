// Where the database is, as the INI files give it.
#pragma once
#include <QString>

namespace db {

enum class Engine { SQLite, PostgreSQL };

// How long a write waits in all, by default, for a lock that another program
// or workstation holds before it gives up as busy with nothing written: long
// enough for another program's save to end, short enough that a window
// never stands still for long (the INI key LockWait sets another).
inline constexpr int kDefaultLockWaitMs = 5000;

// Where the database is, as the INI files give it. Provider absent or
// "SQLite": Data Source is the SQLite file (default salondb.sqlite3 in the
// program folder). "PostgreSQL": Data Source is host or host:port, database
// salondb.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString dataSource;
    QString user;
    QString password; // never shown or logged
    QString workstation;
    QString database = "salondb";
    // The bounded wait for another program's lock, in milliseconds (INI key
    // LockWait, in seconds; see Db::setLockWait).
    int lockWaitMs = kDefaultLockWaitMs;
    // The INI file these settings were read from (empty when they come from elsewhere): a
    // connection that cannot be opened names it as the file to mend.
    QString file;

    // "SQLite" / "PostgreSQL" (any letter case) -> engine; false for others.
    static bool parseProvider(const QString& provider, Engine* engine);
    // The SQLite file path: dataSource, made absolute against programDir.
    QString sqliteFile(const QString& programDir) const;
};

} // namespace db
