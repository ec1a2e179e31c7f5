// The connection keys of section "connect" (databaseconnection.ini, conn.ini).
#pragma once
#include "common/base/ini_file.h"
#include "common/db/settings.h"

namespace db {
// The connection keys of section "connect" (databaseconnection.ini, conn.ini):
// Provider, Data Source, User ID (default "sa"), password, Workstation ID, Initial Catalog (default
// "salondb"), each trimmed, and LockWait: the seconds a write waits for another program's lock
// (default 5, at most 600). ok is false when Provider names an engine we do not know.
ConnectionSettings readConnectionSettings(const IniFile& ini, bool* ok = nullptr);
} // namespace db
