// What databaseconnection.ini gives the front desk.
#include "frontdesk/app/connection_settings.h"

#include <QDir>
#include <QFileInfo>

#include "common/base/ini_file.h"
#include "common/db/ini_settings.h"

namespace frontdesk {

// Gathers the shop code, warehouses and database settings from one ini file, and records
// separately whether the file exists and whether its provider was recognised.
FrontdeskSettings readFrontdeskSettings(const QString& programDir) {
    const QString path = QDir(programDir).filePath("databaseconnection.ini");
    IniFile ini(path);
    FrontdeskSettings s;
    s.found = QFileInfo::exists(path);
    const QString sec = QStringLiteral("connect");
    s.shopcode = ini.readString(sec, "COMID");
    s.salewarehouse = ini.readString(sec, "ck_name");
    s.salewarehouse1 = ini.readString(sec, "ck_name1");
    s.connection = db::readConnectionSettings(ini, &s.providerKnown);
    // Covers a missing file, a missing key and an empty value alike.
    if (s.shopcode.isEmpty())
        s.shopcode = QStringLiteral("B");
    return s;
}

} // namespace frontdesk
