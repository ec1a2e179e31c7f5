// Where the database is, as the INI files give it.
#pragma once
#include <QString>

namespace db {

enum class Engine { SQLite, PostgreSQL };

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

    // "SQLite" / "PostgreSQL" (any letter case) -> engine; false for others.
    static bool parseProvider(const QString& provider, Engine* engine);
    // The SQLite file path: dataSource, made absolute against programDir.
    QString sqliteFile(const QString& programDir) const;
};

} // namespace db
