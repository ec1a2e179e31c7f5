// Tests that every road out of a front-desk window with a close rule (Escape, 关闭, the frame's
// close, the main window closing) meets the same rule: the same refusal or the same clearing.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/attendance/Tkqbt.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/billing_window_fixture.h"
#include "frontdesk/office/Tfrm_xtgq.h"
#include "frontdesk/reports/Tfrmhpxsmx.h"
#include "support/window_sweep.h"

using namespace billing_fixture;
using testing_support::CloseRoad;

namespace {

// Takes each ruled window of a table through four ways of closing and compares the result with
// what its row expects. A row opens the window, puts it in the state its rule acts on, and names
// the boxes, the visibility and the data to find afterwards. The test body runs the same steps on
// modal and modeless windows; only the way it gets hold of the dialog differs. The order matters:
// prepare, clear the recorded messages, take the road, then compare.
class CloseRoads;
using Step = std::function<void(CloseRoads&, QDialog&)>;
// What the rule kept or cleared; the window is gone when it freed itself.
using Check = std::function<void(CloseRoads&, QDialog*)>;

// A window in the state its close rule acts on: opened by its command (shown
// modally by a modal one) or as its opener shows it, then prepared.
struct RuledWindow {
    // Also the first part of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* command;                       // empty: opened by open
    std::function<QDialog*(CloseRoads&)> open; // a window shown without its own command
    // True runs command with a script queued for the dialog; false calls open, which must then be
    // set.
    bool modal;
    Step prepare;
    // Also decides the main window's fate: when it is the one being closed, it stays visible only
    // if this is true.
    bool stays;        // the rule keeps the window
    QStringList shown; // the boxes each road shows
    Check check;
};
// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const RuledWindow& w, std::ostream* os) {
    *os << w.name;
}

// The public wrappers let the table's lambdas, which are not members, reach the fixture's helpers.
class CloseRoads : public BillingWindowTest,
                   public ::testing::WithParamInterface<std::tuple<RuledWindow, CloseRoad>> {
public:
    db::Db& database() { return db(); }
    void line(Tfrm_salevou& w) { billLine(&w, "40", true); }
    void item(Tfrm_salevou& w) { enterItem(&w, true); }
    Tfrm_salevou* billing() { return openBilling(); }
    ui::RecordingMessages& messages() { return messages_; }
};

int rows(CloseRoads& t, const QString& sql) {
    return count(t.database(), sql);
}

const RuledWindow kWindows[] = {
    {"BillWithAnUnsavedLine",
     "",
     [](CloseRoads& t) -> QDialog* { return t.billing(); },
     false,
     [](CloseRoads& t, QDialog& d) { t.line(static_cast<Tfrm_salevou&>(d)); },
     true,
     {QStringLiteral("请先清除收银记录在关闭窗体！")},
     [](CloseRoads& t, QDialog*) {
         EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = '否'"), 1);
     }},
    {"BillWithGoodsTakenForTheLineInHand",
     "",
     [](CloseRoads& t) -> QDialog* { return t.billing(); },
     false,
     [](CloseRoads& t, QDialog& d) {
         auto& w = static_cast<Tfrm_salevou&>(d);
         // The goods row below carries this window's own lsid, tying it to the entry in progress;
         // closing must leave the table empty.
         t.item(w);
         // As 货品选取 takes a pre-sold goods for the line being entered.
         t.database().insert("tbl_usegoods", {{"lsid", w.lsid->text()},
                                              {"ysid", "Y1"},
                                              {"goodsid", "G1"},
                                              {"goodsname", QStringLiteral("面膜")},
                                              {"ynvolid", QStringLiteral("是")}});
     },
     false,
     {},
     [](CloseRoads& t, QDialog*) { EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM tbl_usegoods"), 0); }},
    {"GoodsSalesDetail",
     "",
     [](CloseRoads&) -> QDialog* {
         // A failed cast returns null, which the test body reports before using the window.
         auto* d = qobject_cast<Tfrmhpxsmx*>(frontdesk::startWindow("Tfrmhpxsmx"));
         if (d) {
             d->load(QDate(2026, 12, 1), QDate(2026, 12, 15), "G1", QStringLiteral("美容"));
             d->show();
         }
         return d;
     },
     false,
     [](CloseRoads&, QDialog& d) { ASSERT_TRUE(static_cast<Tfrmhpxsmx&>(d).lines()->isOpen()); },
     false,
     {},
     [](CloseRoads&, QDialog* d) {
         // This row expects the window closed but not freed, since its dataset is read afterwards.
         ASSERT_TRUE(d);
         EXPECT_FALSE(static_cast<Tfrmhpxsmx*>(d)->lines()->isOpen());
     }},
    {"LockedProgram",
     "N68",
     nullptr,
     true,
     [](CloseRoads&, QDialog&) {},
     true,
     {},
     [](CloseRoads&, QDialog* d) {
         ASSERT_TRUE(d);
         EXPECT_FALSE(static_cast<Tfrm_xtgq*>(d)->unlocked());
     }},
    {"AttendanceSupplementAskingAPassword",
     "N112",
     nullptr,
     true,
     [](CloseRoads& t, QDialog& d) {
         auto& w = static_cast<Tkqbt&>(d);
         t.database().exec("UPDATE tbl_employee SET kqqx = '是' WHERE empid = 'E1'");
         w.edt_empid->setText("E1");
         QTest::keyClick(w.edt_empid, Qt::Key_Return);
         // Proves the panel was up, so finding it hidden later is the road's doing. isHidden reads
         // the panel's own flag; isVisible would be false merely because the window had closed.
         ASSERT_FALSE(w.Panel_password->isHidden());
         t.messages().clear();
     },
     false,
     {},
     [](CloseRoads&, QDialog* d) {
         ASSERT_TRUE(d);
         EXPECT_TRUE(static_cast<Tkqbt*>(d)->Panel_password->isHidden());
     }},
    {"OnAccountManagementListed",
     "N90",
     nullptr,
     true,
     [](CloseRoads&, QDialog& d) {
         auto& w = static_cast<TFrmgzgl&>(d);
         w.SpeedButton1->click();
         // Without an open list here, the closed one expected after the road would prove nothing.
         ASSERT_TRUE(w.openSet()->isOpen());
     },
     false,
     {},
     [](CloseRoads&, QDialog* d) {
         ASSERT_TRUE(d);
         EXPECT_FALSE(static_cast<TFrmgzgl*>(d)->openSet()->isOpen());
     }},
};

TEST_P(CloseRoads, EveryRoadOutMeetsTheWindowsRule) {
    const auto& [c, road] = GetParam();
    if (c.modal && road == CloseRoad::MainWindow)
        GTEST_SKIP() << "a modal window keeps the main window from closing";
    bool ran = false, noRoad = false;
    auto act = [&](QDialog& dialog) {
        ran = true;
        // Closing may delete the dialog; the guarded pointer then turns null instead of dangling.
        QPointer<QDialog> d(&dialog);
        c.prepare(*this, dialog);
        // An ASSERT in prepare leaves only that lambda, so its failure has to be noticed here.
        if (HasFatalFailure())
            return;
        // Boxes shown while preparing must not count as the road's.
        messages_.clear();
        if (!testing_support::takeCloseRoad(d, road, frm_main)) {
            // Only noted here, because a skip would return from this lambda and not from the test.
            noRoad = true;
            return;
        }
        EXPECT_EQ(d && d->isVisible(), c.stays);
        EXPECT_EQ(messages_.texts(), c.shown);
        // Closing the main window over the unsaved bill (stays true) expects it still visible;
        // over the goods taken for a line (stays false) it expects it gone. By the other roads it
        // remains visible in both cases.
        EXPECT_EQ(frm_main->isVisible(), c.stays || road != CloseRoad::MainWindow);
        c.check(*this, d.data());
    };
    if (c.modal) {
        // Queued before the command, because a modal dialog holds runCommand until it closes.
        ui::pushDialogScript(act);
        frm_main->runCommand(c.command);
    } else {
        QDialog* d = c.open(*this);
        ASSERT_NE(d, nullptr);
        act(*d);
    }
    // Catches a command that opened no dialog, where none of the checks would have run.
    EXPECT_TRUE(ran);
    if (noRoad)
        GTEST_SKIP() << "the window has no such road";
}

// Six windows by four roads give 24 cases; the three modal windows skip the main-window road.
INSTANTIATE_TEST_SUITE_P(
    Windows, CloseRoads,
    ::testing::Combine(::testing::ValuesIn(kWindows),
                       ::testing::Values(CloseRoad::Escape, CloseRoad::CloseButton,
                                         CloseRoad::Frame, CloseRoad::MainWindow)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               testing_support::roadTag(std::get<1>(info.param));
    });

} // namespace
