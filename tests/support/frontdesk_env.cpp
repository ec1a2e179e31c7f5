// The front desk as the program starts it, on the test database.
#include "support/frontdesk_env.h"

#include <QLineEdit>
#include <QPushButton>

#include "db/setup.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"

namespace testing_support {

void FrontdeskTest::SetUp() {
    UiTest::SetUp();
    if (HasFatalFailure())
        return;
    writeIni("databaseconnection.ini", iniExtra());
    // As main() does: the start objects, then the second login window, which
    // reads the settings again and connects again; the tests log in there.
    frontdesk::createStartObjects();
    frontdesk::createSecondLogin();
}

void FrontdeskTest::TearDown() {
    frontdesk::destroyStartObjects();
    UiTest::TearDown();
}

bool FrontdeskTest::loginAs(const QString& empid, const QString& password) {
    frm_xtdl->edt_yhm->setText(empid);
    frm_xtdl->edt_mm->setText(password);
    frm_xtdl->aa->click();
    return frm_xtdl->loggedIn();
}

bool FrontdeskTest::loginAdmin() {
    salondb::ensureAdministrator(db(), "9999", "admin");
    return loginAs("9999", "admin");
}

} // namespace testing_support
