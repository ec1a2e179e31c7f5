// 充值 right after a recharge that stood, on the server: the connection is cut after each COMMIT
// before the window's next statement, and the server refuses new connections until the press is
// over. The window says the recharge stood and what could not follow, never that nothing was
// saved, never writes under the saved number again, and the next recharge goes on as usual.
#include <QLineEdit>
#include <QPushButton>

#include "card_services_fixture.h"
#include "frontdesk/app/Tdm.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"

using namespace card_windows_fixture;

namespace {

class RechargeAfterSave : public RechargeWindow {
protected:
    void TearDown() override {
        relay.reset();
        RechargeWindow::TearDown();
    }
    std::unique_ptr<testing_support::Relayed> relay;
};

TEST_F(RechargeAfterSave, EveryStepAfterTheRechargeIsToldAsFollowingIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: its connection is never cut after a COMMIT";
    relay = std::make_unique<testing_support::Relayed>(dm->ADOCon(), programDir());
    testing_support::SaveRoad road;
    road.name = QStringLiteral("recharge");
    road.actions = {[this] {
                        checkCard("wf", "C1");
                        amounts("300", "300");
                    },
                    [this] { w->sb_cz->click(); }};
    road.documents = [this] {
        QStringList out;
        for (const QVariantMap& r : db().select("SELECT lsid FROM tbl_fillcard"))
            out << r.value("lsid").toString().trimmed();
        return out;
    };
    road.rowsUnder = [this](const QString& n) {
        return db().scalar("SELECT COUNT(*) FROM tbl_fillcard WHERE lsid = :l", {{"l", n}}).toInt();
    };
    road.rows = [this] { return count("SELECT COUNT(*) FROM tbl_fillcard"); };
    const QStringList faults = testing_support::sweepAfterSave(**relay, messages_, road);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
