// The back store as the program starts it, on the test database.
#pragma once
#include "support/ui_env.h"

namespace testing_support {

// The back store as main() starts it, on the test database: conn.ini, the
// main window Mainfrm, the data module DataFrm (connected through conn.ini by
// the login window's creation), the login window Frmlogin, shown while every
// registered start-time window is made after it (hidden). loginAs() logs an
// operator in through the login window.
class StockroomTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Extra lines for section [connect] of conn.ini.
    virtual QString iniExtra() const { return {}; }
    // Types the number and password into the login window and clicks 确定;
    // true when the operator is logged in.
    bool loginAs(const QString& empid, const QString& password);
    // The administrator, number "9999", password "admin".
    bool loginAdmin();
    // Adds an operator in service with these back-store rights (qx) and
    // logs him in with password "1".
    bool loginOperator(const QString& empid, const QString& name, const QString& qx);
    // False when the start stopped at the connection failure.
    bool started_ = false;
};

} // namespace testing_support
