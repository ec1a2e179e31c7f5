// The back store's document window right after a save that stood, on the server: the connection
// is cut after each COMMIT before the window's next statement, and the server refuses new
// connections until the press is over. The window says the document stood and what could not
// follow, never that nothing was saved, never shows the saved number for the next document, and
// the next document goes on as usual.
#include "loose_receipt.h"
#include "support/after_save_sweep.h"
#include "support/core/lost_answer.h"

using namespace testing_support;

namespace {

class DocumentAfterSave : public MasterTest {
protected:
    void TearDown() override {
        relay.reset();
        MasterTest::TearDown();
    }
    std::unique_ptr<Relayed> relay;
};

TEST_F(DocumentAfterSave, EveryStepAfterTheSaveIsToldAsFollowingIt) {
    if (testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the program: its connection is never cut after a COMMIT";
    loose_receipt::addMask(db());
    relay = std::make_unique<Relayed>(DataFrm->ADOConnection1(), programDir());
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        SaveRoad road;
        road.name = QStringLiteral("零散入库");
        road.actions = {[&w] { loose_receipt::enterReceipt(w, false); },
                        [&w] { w.findChild<QPushButton*>("B_save")->click(); }};
        road.documents = [this] {
            QStringList out;
            for (const QVariantMap& r : db().select("SELECT instore_id FROM new_instore"))
                out << r.value("instore_id").toString().trimmed();
            return out;
        };
        road.rowsUnder = [this](const QString& n) {
            return cell("SELECT COUNT(*) FROM new_instore WHERE instore_id = :n", {{"n", n}})
                       .toInt() +
                   cell("SELECT COUNT(*) FROM new_goods WHERE voucher_id = :n", {{"n", n}}).toInt();
        };
        road.rows = [this] {
            return cell("SELECT COUNT(*) FROM new_instore").toInt() +
                   cell("SELECT COUNT(*) FROM new_goods").toInt();
        };
        const QStringList faults = sweepAfterSave(**relay, messages_, road);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        w.reject();
    });
}

} // namespace
