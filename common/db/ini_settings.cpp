// The connection keys of section "connect" (databaseconnection.ini, conn.ini).
#include "common/db/ini_settings.h"

#include <algorithm>

namespace db {
ConnectionSettings readConnectionSettings(const IniFile& ini, bool* ok) {
    ConnectionSettings s;
    const QString sec = QStringLiteral("connect");
    bool good = ConnectionSettings::parseProvider(ini.readString(sec, "Provider"), &s.engine);
    if (ok)
        *ok = good;
    s.password = ini.readString(sec, "password");
    s.user = ini.readString(sec, "User ID", "sa");
    s.dataSource = ini.readString(sec, "Data Source");
    s.workstation = ini.readString(sec, "Workstation ID");
    // The database on a server: salondb unless the file names another.
    s.database = ini.readString(sec, "Initial Catalog", "salondb");
    s.file = ini.path();
    // Seconds, a fraction allowed; a value that is no positive number keeps the default.
    bool number = false;
    const double wait = ini.readString(sec, "LockWait").toDouble(&number);
    if (number && wait > 0)
        s.lockWaitMs = int(std::clamp(wait, 0.1, 600.0) * 1000 + 0.5);
    return s;
}
} // namespace db
