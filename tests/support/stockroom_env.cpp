// The back store as the program starts it, on the test database.
#include "support/stockroom_env.h"

#include <QLineEdit>
#include <QPushButton>

#include "db/setup.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/startup_ui.h"

namespace testing_support {

void StockroomTest::SetUp() {
    UiTest::SetUp();
    if (HasFatalFailure())
        return;
    writeIni("conn.ini", iniExtra());
    stockroom::resetTerminate();
    // As main() does: the login window shows while the later windows are made.
    started_ = stockroom::createStartObjects(true);
}

void StockroomTest::TearDown() {
    stockroom::destroyStartObjects();
    stockroom::resetTerminate();
    UiTest::TearDown();
}

bool StockroomTest::loginAs(const QString& empid, const QString& password) {
    if (!Frmlogin)
        return false;
    Frmlogin->l_id->setText(empid);
    Frmlogin->l_mm->setText(password);
    Frmlogin->BITBTN1->click();
    return Frmlogin->loggedIn();
}

bool StockroomTest::loginAdmin() {
    salondb::ensureAdministrator(db(), "9999", "admin");
    return loginAs("9999", "admin");
}

bool StockroomTest::loginOperator(const QString& empid, const QString& name, const QString& qx) {
    addEmployee(empid, name, "1", QStringLiteral("在职"), {}, qx);
    return loginAs(empid, "1");
}

} // namespace testing_support
