// What databaseconnection.ini gives the front desk.
#pragma once
#include <QString>

#include "common/db/settings.h"

namespace frontdesk {

// What databaseconnection.ini gives the front desk: the shop code and sale
// warehouses, and where the database is.
struct FrontdeskSettings {
    QString shopcode; // "B" when empty
    QString salewarehouse;
    QString salewarehouse1;
    db::ConnectionSettings connection;
    bool providerKnown = true;
    bool found = true; // the file is there
};

// Reads databaseconnection.ini of the program folder, each value trimmed; a
// missing file gives the defaults with found false.
FrontdeskSettings readFrontdeskSettings(const QString& programDir);

} // namespace frontdesk
