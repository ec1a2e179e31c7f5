// 预约 right after an appointment that stood, on the server: the connection is cut after its
// COMMIT before the window's next statement, and the server refuses new connections until the
// press is over. The window says the appointment stood and that its list could not be read, never
// that nothing was saved, and the next appointment goes on as usual.
#include <QLineEdit>
#include <QPushButton>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/office/Tfrm_bespeak.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"
#include "support/frontdesk_env.h"

namespace {

class AppointmentAfterSave : public testing_support::FrontdeskTest {};

TEST_F(AppointmentAfterSave, TheListAfterAnAppointmentIsToldAsFollowingIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: its connection is never cut after a COMMIT";
    ASSERT_TRUE(loginAdmin());
    Tfrm_bespeak w(frm_main->session(), frm_main);
    w.show();
    testing_support::Relayed relay(dm->ADOCon(), programDir());
    testing_support::SaveRoad road;
    road.name = QStringLiteral("预约");
    road.actions = {[&] {
                        w.memname->setText(QStringLiteral("张三"));
                        w.proname->setText(QStringLiteral("面部护理"));
                    },
                    [&] { w.SpeedButton1->click(); }};
    road.documents = [this] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT lsid FROM tbl_bespeak"))
            out << r.value("lsid").toString().trimmed();
        return out;
    };
    road.rowsUnder = [this](const QString& n) {
        return db().scalar("SELECT COUNT(*) FROM tbl_bespeak WHERE lsid = :l", {{"l", n}}).toInt();
    };
    road.rows = [this] { return db().scalar("SELECT COUNT(*) FROM tbl_bespeak").toInt(); };
    const QStringList faults = testing_support::sweepAfterSave(*relay, messages_, road);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
