// The front desk as the program starts it, on the test database.
#pragma once
#include "support/ui_env.h"

namespace testing_support {

// The front desk as main() starts it, on the test database: the INI file, the
// main window, the data module, the first login window, the start-time
// windows and the second login window, which connects again (nothing is
// shown). loginAs() logs an operator in through the second login window, as
// the program does.
class FrontdeskTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Extra lines for section [connect] of databaseconnection.ini.
    virtual QString iniExtra() const { return QStringLiteral("COMID=B\r\n"); }
    // Adds (when needed) and logs in the operator; true on success.
    bool loginAs(const QString& empid, const QString& password);
    // The administrator, number "9999", password "admin".
    bool loginAdmin();
};

} // namespace testing_support
