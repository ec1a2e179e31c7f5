#include "support/frontdesk_env.h"

#include <QLineEdit>
#include <QPushButton>

#include "db/setup.h"
#include "frontdesk/core/Tfrm_xtdl.h"
#include "frontdesk/core/globals.h"
#include "frontdesk/core/startup.h"

namespace testing_support {

void FrontdeskTest::SetUp() {
    DbTest::SetUp();
    if (HasFatalFailure())
        return;
    writeIni("databaseconnection.ini", iniExtra());
    frontdesk::createStartObjects();
}

void FrontdeskTest::TearDown() {
    frontdesk::destroyStartObjects();
    DbTest::TearDown();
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
