// The back-store main window: the command table, the gate on real commands,
// exit and re-login, the navigation panels and the screen-mode commands.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/commands.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/startup_ui.h"
#include "support/stockroom_env.h"

using namespace testing_support;
using stockroom::Action;
using stockroom::Command;

namespace {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

// What a target window saw when it showed.
struct Seen {
    QString window;
    int curkind = 0;
    int reportkind = 0;
    QString reportcaption;
    QString guestflag;
    QString title;
    QVariant analysisNumber;
};

// Stand-ins for the target windows that are not registered (yet): they are
// registered for one test and removed afterwards.
class StandIns {
public:
    StandIns() {
        for (const Command& c : stockroom::commands()) {
            if (c.window.isEmpty() || stockroom::windows().has(c.window) ||
                added_.contains(c.window))
                continue;
            const QString cls = c.window;
            stockroom::windows().add(cls, [cls](QWidget* p) {
                auto* d = new QDialog(p);
                d->setObjectName(cls);
                d->setProperty("standInClass", cls);
                return d;
            });
            added_.append(cls);
        }
        Mainfrm->refreshCommandStates();
    }
    ~StandIns() {
        for (const QString& cls : std::as_const(added_))
            stockroom::windows().remove(cls);
        if (Mainfrm)
            Mainfrm->refreshCommandStates();
    }

private:
    QStringList added_;
};

class StockroomMain : public StockroomTest {
protected:
    // Records the state at the moment the next modal window shows, then closes it.
    void expectWindow(QList<Seen>* log) {
        ui::pushDialogScript([log](QDialog& d) {
            Seen s;
            s.window = d.property("standInClass").toString();
            if (s.window.isEmpty())
                s.window = QString::fromLatin1(d.metaObject()->className());
            s.curkind = DataFrm->curkind;
            s.reportkind = DataFrm->reportkind;
            s.reportcaption = DataFrm->reportcaption;
            s.guestflag = DataFrm->guestflag;
            s.title = d.windowTitle();
            s.analysisNumber = d.property("analysisNumber");
            log->append(s);
            d.reject();
        });
    }
    // Drops the scripts of windows that did not show.
    static void drainScripts() {
        QDialog spare;
        while (ui::pendingDialogScripts() > 0)
            ui::execModal(spare);
    }
    void presetState() {
        DataFrm->curkind = -7;
        DataFrm->reportkind = -7;
        DataFrm->reportcaption = "before";
        DataFrm->guestflag = "before";
    }
};

TEST_F(StockroomMain, EachCommandOfTheTableOpensItsWindowWithItsState) {
    ASSERT_TRUE(loginAdmin());
    StandIns standIns;
    for (const Command& c : stockroom::commands()) {
        if (c.action != Action::Show && c.action != Action::Analysis)
            continue;
        SCOPED_TRACE(c.name.toStdString());
        presetState();
        QList<Seen> seen;
        expectWindow(&seen);
        ASSERT_TRUE(Mainfrm->runCommand(c.name));
        ASSERT_EQ(seen.size(), 1) << messages_.last().toStdString();
        EXPECT_EQ(seen[0].window, c.window);
        EXPECT_EQ(seen[0].curkind, c.kind >= 0 ? c.kind : -7);
        EXPECT_EQ(seen[0].reportkind, c.reportkind ? c.reportkind : -7);
        EXPECT_EQ(seen[0].reportcaption, c.reportkind ? c.caption : QStringLiteral("before"));
        EXPECT_EQ(seen[0].guestflag,
                  c.guestflag.isEmpty() ? QStringLiteral("before") : c.guestflag);
        if (c.action == Action::Analysis) {
            EXPECT_EQ(seen[0].title, c.caption);
            EXPECT_EQ(seen[0].analysisNumber.toInt(), c.arg);
        }
        drainScripts();
    }
}

// Rows of the table as the menus name them: kind, report kind, window.
struct Row {
    const char* name;
    int kind;
    int reportkind;
    const char* window;
    const char* guestflag;
};

TEST_F(StockroomMain, SampleRowsSetTheDocumentKindReportKindAndCaption) {
    ASSERT_TRUE(loginAdmin());
    StandIns standIns;
    const Row rows[] = {
        {"N4", 1, 0, "TFrmvou", ""},         {"A1", 13, 0, "TFrmvou", ""},
        {"C3", 3, 0, "TFrmvou", ""},         {"N20", 3, 0, "TFrmselectmx", ""},
        {"J1", 2, 0, "TFrmreject", ""},      {"N57", 6, 0, "TFrmpreject", ""},
        {"N59", 6, 0, "TFrmmanage", ""},     {"B2", 7, 0, "TFrmexam", ""},
        {"N6", 1, 0, "TFrmexam", ""},        {"S1", 1, 0, "TFrmselectz", ""},
        {"N123", 77, 0, "Tfrmgive", ""},     {"N63", 12, 0, "TFrmvou", ""},
        {"iJ1", 6, 3, "TQ_dategoods", ""},   {"objectI4TMenuItem1", 8, 33, "TQ_dategoods", ""},
        {"F27", 10, 22, "TQ_dategoods", ""}, {"H5", 11, 1, "TQ_dategoods", ""},
        {"N99", -7, 0, "Tfrm_gys", "1"},     {"N100", -7, 0, "Tfrm_gys", "0"},
        {"N22", -7, 0, "TFrmstore", ""},     {"N98", -7, 0, "TFrmabout", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        presetState();
        QList<Seen> seen;
        expectWindow(&seen);
        ASSERT_TRUE(Mainfrm->runCommand(r.name));
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].window, QString::fromUtf8(r.window));
        EXPECT_EQ(seen[0].curkind, r.kind);
        EXPECT_EQ(seen[0].reportkind, r.reportkind ? r.reportkind : -7);
        if (r.reportkind)
            EXPECT_EQ(seen[0].reportcaption, Mainfrm->findChild<QAction*>(r.name)->text());
        EXPECT_EQ(seen[0].guestflag,
                  *r.guestflag ? QString::fromUtf8(r.guestflag) : QStringLiteral("before"));
    }
}

TEST_F(StockroomMain, CommandsAreOffWhileTheirWindowIsNotRegistered) {
    ASSERT_TRUE(loginAdmin());
    for (const Command& c : stockroom::commands()) {
        const bool needs = !c.window.isEmpty() && c.action != Action::Nothing;
        EXPECT_EQ(Mainfrm->commandEnabled(c.name), !needs || stockroom::windows().has(c.window))
            << c.name.toStdString();
        if (QAction* a = Mainfrm->findChild<QAction*>(c.name))
            EXPECT_EQ(a->isEnabled(), Mainfrm->commandEnabled(c.name));
    }
    // Every command has its menu item, shown or not.
    EXPECT_EQ(Mainfrm->findChildren<QAction*>().size() >= stockroom::commands().size(), true);
}

struct Refusal {
    const char* name;
    const char* qx; // the operator's rights
};

TEST_F(StockroomMain, RefusedCommandShowsTheBoxAndLeavesTheStateAsItWas) {
    StandIns standIns;
    ASSERT_TRUE(loginOperator("3001", QStringLiteral("李四"), "0"));
    // Keyed, caption rule, settings and analysis commands.
    for (const char* name : {"N4", "S1", "F4", "C6", "N59", "N70", "E3", "N145", "N103"}) {
        SCOPED_TRACE(name);
        messages_.clear();
        presetState();
        QList<Seen> seen;
        expectWindow(&seen);
        Mainfrm->runCommand(name);
        EXPECT_TRUE(seen.isEmpty());
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, kNoRight);
        EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Info);
        EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容院管理系统"));
        EXPECT_EQ(DataFrm->curkind, -7);
        EXPECT_EQ(DataFrm->reportkind, -7);
        EXPECT_EQ(DataFrm->reportcaption, QStringLiteral("before"));
        EXPECT_EQ(DataFrm->guestflag, QStringLiteral("before"));
        drainScripts();
    }
}

TEST_F(StockroomMain, OperatorGetsExactlyTheCommandsOfHisRights) {
    StandIns standIns;
    // Rights 0 (建立采购单) and 4 (采购查询) only; 管理 and the reports of other kinds refused.
    ASSERT_TRUE(loginOperator("3002", QStringLiteral("王五"), "10001"));
    struct Expect {
        const char* name;
        bool opens;
    };
    for (const Expect& e : {Expect{"N4", true}, Expect{"S1", true}, Expect{"F4", true},
                            Expect{"N138", true}, Expect{"C2", false}, Expect{"D2", false},
                            Expect{"N20", true}, Expect{"N6", false}, Expect{"N98", true}}) {
        SCOPED_TRACE(e.name);
        messages_.clear();
        QList<Seen> seen;
        expectWindow(&seen);
        Mainfrm->runCommand(e.name);
        EXPECT_EQ(seen.size(), e.opens ? 1 : 0);
        EXPECT_EQ(messages_.shown.isEmpty(), e.opens);
        drainScripts();
    }
}

TEST_F(StockroomMain, PictureButtonOfAHiddenItemRunsIt) {
    ASSERT_TRUE(loginAdmin());
    StandIns standIns;
    auto* btn = Mainfrm->findChild<QToolButton*>("btn_A1");
    ASSERT_NE(btn, nullptr);
    presetState();
    QList<Seen> seen;
    expectWindow(&seen);
    btn->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].curkind, 13);
}

TEST_F(StockroomMain, ExitAsksAndOnlyYesEndsTheProgram) {
    ASSERT_TRUE(loginAdmin());
    messages_.answers = {ui::Answer::No};
    ASSERT_TRUE(Mainfrm->runCommand("N114"));
    EXPECT_EQ(messages_.last(), QStringLiteral("你确定要退出系统吗？"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院综合管理系统"));
    EXPECT_FALSE(stockroom::terminateRequested());
    messages_.answers = {ui::Answer::Yes};
    Mainfrm->runCommand("N114");
    EXPECT_TRUE(stockroom::terminateRequested());
}

TEST_F(StockroomMain, ReloginNamesTheNewOperatorAndPutsTheManagementPageInFront) {
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：管理员"));
    EXPECT_EQ(Mainfrm->panelText(2),
              QStringLiteral("系统日期：") + clock_.today().toString("yyyy-MM-dd"));
    Mainfrm->navMouseMove(11);
    Mainfrm->navMouseDown(11);
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_set"));
    addEmployee("4001", QStringLiteral("赵六"), "pw", QStringLiteral("在职"), {}, "1");
    ui::pushDialogScript([this](QDialog&) { EXPECT_TRUE(loginAs("4001", "pw")); });
    Mainfrm->runCommand("N119");
    EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：赵六"));
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_man"));
    EXPECT_EQ(Mainfrm->navselected, 0);
    EXPECT_FALSE(Mainfrm->p_set->isEnabled());
}

TEST_F(StockroomMain, NavigationPanelColours) {
    ASSERT_TRUE(loginAdmin());
    TNavPanel* ins = Mainfrm->navPanel(2);
    TNavPanel* str = Mainfrm->navPanel(3);
    EXPECT_EQ(ins->color(), TMainfrm::kRestColor);
    Mainfrm->navMouseMove(2);
    EXPECT_EQ(ins->color(), TMainfrm::kHoverColor);
    Mainfrm->navMouseDown(2);
    EXPECT_EQ(ins->color(), TMainfrm::kSelectedColor);
    EXPECT_TRUE(ins->arrowShown());
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_ins"));
    // Clicking it again changes nothing; moving off keeps the selected colour.
    Mainfrm->navMouseDown(2);
    EXPECT_EQ(ins->color(), TMainfrm::kSelectedColor);
    Mainfrm->navMouseMove(3);
    EXPECT_EQ(ins->color(), TMainfrm::kSelectedColor);
    EXPECT_EQ(str->color(), TMainfrm::kHoverColor);
    Mainfrm->navMouseMove(4);
    EXPECT_EQ(str->color(), TMainfrm::kRestColor);
    Mainfrm->navMouseMove(3);
    Mainfrm->navMouseDown(3);
    EXPECT_EQ(ins->color(), TMainfrm::kRestColor);
    EXPECT_FALSE(ins->arrowShown());
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_str"));
}

TEST_F(StockroomMain, ScreenModeThroughXrandrOrABox) {
    ASSERT_TRUE(loginAdmin());
    ASSERT_TRUE(Mainfrm->runCommand("N10247681"));
    EXPECT_TRUE(launcher_.started.isEmpty());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_NE(messages_.last(), QStringLiteral("现在是1024*768"));
    launcher_.available = {"xrandr"};
    messages_.clear();
    Mainfrm->runCommand("N8006001");
    ASSERT_EQ(launcher_.started.size(), 1);
    EXPECT_TRUE(launcher_.started[0].contains("800x600"));
    EXPECT_EQ(messages_.last(), QStringLiteral("现在是800*600"));
}

TEST_F(StockroomMain, AClickAnywhereOnANavigationPanelOpensItsPage) {
    ASSERT_TRUE(loginAdmin());
    Mainfrm->show();
    TNavPanel* ins = Mainfrm->navPanel(2);
    // The caption, the arrow's place and the panel's own margin.
    QList<QWidget*> parts;
    for (QLabel* l : ins->findChildren<QLabel*>())
        parts << l;
    parts << ins;
    ASSERT_GE(parts.size(), 3);
    for (QWidget* part : parts) {
        Mainfrm->navMouseMove(3);
        Mainfrm->navMouseDown(3);
        ASSERT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_str"));
        // The mouse goes where a real one goes: to the child under it, if any.
        const QPoint at = part == ins ? QPoint(2, 2) : part->rect().center();
        QWidget* hit = ins->childAt(part->mapTo(ins, at));
        QTest::mouseMove(hit ? hit : ins, hit ? hit->mapFrom(ins, part->mapTo(ins, at)) : at);
        EXPECT_EQ(ins->color(), TMainfrm::kHoverColor) << part->objectName().toStdString();
        QTest::mouseClick(hit ? hit : ins, Qt::LeftButton, {},
                          hit ? hit->mapFrom(ins, part->mapTo(ins, at)) : at);
        EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_ins"))
            << part->objectName().toStdString();
    }
}

TEST_F(StockroomMain, TheReturnLineQueryKeepsItsOwnCaption) {
    // The rights window reads the captions: this one ends in 查, not 查询.
    EXPECT_EQ(Mainfrm->findChild<QAction*>("M2")->text(), QStringLiteral("采购退货单明细查[&O]"));
}

} // namespace
