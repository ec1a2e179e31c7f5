// Where the database is, as the INI files give it.
#include "common/db/settings.h"

#include <QDir>

namespace db {

// Provider text picks the engine, and a name it does not know leaves *engine untouched.
bool ConnectionSettings::parseProvider(const QString& provider, Engine* engine) {
    QString p = provider.trimmed();
    if (p.isEmpty() || p.compare("SQLite", Qt::CaseInsensitive) == 0) {
        *engine = Engine::SQLite;
        return true;
    }
    if (p.compare("PostgreSQL", Qt::CaseInsensitive) == 0 ||
        p.compare("QPSQL", Qt::CaseInsensitive) == 0) {
        *engine = Engine::PostgreSQL;
        return true;
    }
    return false;
}

QString ConnectionSettings::sqliteFile(const QString& programDir) const {
    QString f = dataSource.trimmed().isEmpty() ? QStringLiteral("salondb.sqlite3") : dataSource.trimmed();
    // An absolute path passes through unchanged; "data/a.sqlite3" with programDir "/opt/app" gives
    // "/opt/app/data/a.sqlite3".
    return QDir(programDir).absoluteFilePath(f);
}

} // namespace db
