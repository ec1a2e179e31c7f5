// The back-store main window: the menus as a user reaches them, the gate on
// real commands, exit and re-login, the navigation panels and the
// screen-mode commands.
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/commands.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/rights.h"
#include "stockroom/app/startup_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "support/stockroom_env.h"

using namespace testing_support;
using stockroom::Action;
using stockroom::Command;

namespace {

// The refusal tests compare the box text with this string for equality, so a change of the
// program's wording or punctuation has to be made here as well.
const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

// What a target window saw when it showed.
struct Seen {
    QString window;
    int curkind = 0;
    int reportkind = 0;
    QString reportcaption;
    QString guestflag;
    QString title;
    // Stays invalid when the window has no such property; toInt() then gives 0.
    QVariant analysisNumber;
};

// Stand-ins for the target windows that are not registered (yet): they are
// registered for one test and removed afterwards.
class StandIns {
public:
    // Mainfrm must already exist here, since the constructor refreshes its commands without a null
    // check. Commands can share a window (N4 and A1 both open TFrmvou), so a name that is already
    // registered or added is passed over.
    StandIns() {
        for (const Command& c : stockroom::commands()) {
            if (c.window.isEmpty() || stockroom::windows().has(c.window) ||
                added_.contains(c.window))
                continue;
            const QString cls = c.window;
            // The factory runs long after this loop step has ended, so it takes the class name by
            // value.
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
    // Removes only the names this object added, so windows the program registered itself stay in
    // the registry for the next test.
    ~StandIns() {
        for (const QString& cls : std::as_const(added_))
            stockroom::windows().remove(cls);
        if (Mainfrm)
            Mainfrm->refreshCommandStates();
    }

private:
    QStringList added_;
};

// The fixture for driving modal windows. A command blocks until its window closes, so a test first
// queues a script, then triggers the command, and reads what the script recorded after the trigger
// returns. A script whose window never showed stays queued and would run on the next window, which
// is why loops call drainScripts() at the end of a round.
class StockroomMain : public StockroomTest {
protected:
    // Records the state at the moment the next modal window shows, then closes it.
    void expectWindow(QList<Seen>* log) {
        // The script keeps the pointer, so the list must live until the script has run. Draining
        // runs it too and appends an entry for the spare dialog, so check the list before calling
        // drainScripts().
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
            // Closes the window from inside, so that the call that opened it returns to the test.
            d.reject();
        });
    }
    // Drops the scripts of windows that did not show.
    static void drainScripts() {
        // One dialog serves for all leftover scripts: each modal run uses up one script, and the
        // loop ends when none is pending.
        QDialog spare;
        while (ui::pendingDialogScripts() > 0)
            ui::execModal(spare);
    }
    // Fills the shared state with values the tested commands do not set, so a field a command left
    // alone can be told from one it set to 0 or to an empty string.
    void presetState() {
        DataFrm->curkind = -7;
        DataFrm->reportkind = -7;
        DataFrm->reportcaption = "before";
        DataFrm->guestflag = "before";
    }
};

// The items a user can reach: the visible menus of the menu bar, through
// enabled submenus only, and their visible items. `off` collects the
// visible menus that are disabled.
void walkMenus(const QList<QAction*>& actions, QList<QAction*>* items, QStringList* off) {
    // Goes down the menus recursively. A disabled menu is recorded by its object name and its
    // items are not visited. A visible item without a submenu is collected even when it is
    // disabled itself, so callers that care must check isEnabled().
    for (QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (QMenu* m = a->menu()) {
            // Either the action or the menu behind it can be switched off, and both keep the user
            // out.
            if (!a->isEnabled() || !m->isEnabled()) {
                off->append(m->objectName());
                continue;
            }
            walkMenus(m->actions(), items, off);
        } else {
            items->append(a);
        }
    }
}

// Takes the expected values from the command table itself: each reachable item is matched to its
// command by object name, triggered, and the state its window saw is compared with that command's
// row. It therefore proves that menu and table agree, not that the table's numbers are right; the
// sample rows test pins those.
TEST_F(StockroomMain, AsTheAdministratorEveryMenuCommandWithAWindowOpensIt) {
    ASSERT_TRUE(loginAdmin());
    QList<QAction*> items;
    QStringList off;
    walkMenus(Mainfrm->menuBar()->actions(), &items, &off);
    EXPECT_TRUE(off.isEmpty()) << off.join(' ').toStdString();
    QStringList reached;
    for (QAction* a : std::as_const(items)) {
        const Command* c = stockroom::findCommand(a->objectName());
        ASSERT_NE(c, nullptr) << a->objectName().toStdString();
        reached << c->name;
        // Such items open nothing to record. They are still noted as reached, which the checks
        // after the loop rely on.
        if (c->window.isEmpty() || c->action == Action::Nothing)
            continue;
        SCOPED_TRACE(c->name.toStdString());
        EXPECT_TRUE(a->isEnabled());
        presetState();
        QList<Seen> seen;
        expectWindow(&seen);
        a->trigger();
        ASSERT_EQ(seen.size(), 1) << messages_.last().toStdString();
        EXPECT_EQ(seen[0].window, c->window);
        // A negative kind in the table means that the command leaves curkind alone, so the preset
        // -7 must still be there; a kind of 3 must arrive as 3.
        EXPECT_EQ(seen[0].curkind, c->kind >= 0 ? c->kind : -7);
        // A report kind of 0 means the command is no report: reportkind and reportcaption then
        // keep their presets.
        EXPECT_EQ(seen[0].reportkind, c->reportkind ? c->reportkind : -7);
        EXPECT_EQ(seen[0].reportcaption, c->reportkind ? c->caption : QStringLiteral("before"));
        EXPECT_EQ(seen[0].guestflag,
                  c->guestflag.isEmpty() ? QStringLiteral("before") : c->guestflag);
        // Analysis commands share the checks above but also pass a title and a number to their
        // window.
        if (c->action == Action::Analysis) {
            EXPECT_EQ(seen[0].title, c->caption);
            EXPECT_EQ(seen[0].analysisNumber.toInt(), c->arg);
        }
        drainScripts();
    }
    // Every command with a window is in the menus, apart from the screen modes.
    for (const Command& c : stockroom::commands()) {
        if (!c.window.isEmpty() && c.action != Action::Nothing) {
            EXPECT_TRUE(reached.contains(c.name)) << c.name.toStdString();
        }
    }
    // The items that do nothing stay out of sight.
    for (const char* name : {"N141", "N143", "N127", "N10247681", "N8006001"})
        EXPECT_FALSE(reached.contains(QString::fromLatin1(name))) << name;
}

TEST_F(StockroomMain, ARightlessOperatorIsRefusedEveryGatedMenuCommand) {
    ASSERT_TRUE(loginOperator("3001", QStringLiteral("李四"), ""));
    QList<QAction*> items;
    QStringList off;
    walkMenus(Mainfrm->menuBar()->actions(), &items, &off);
    off.sort();
    // These menus are disabled as a whole, so none of their items is in the list that the loop
    // below tries.
    EXPECT_EQ(off, (QStringList{"C1", "Z1"})); // 数据分析 and 系统设置
    int refused = 0;
    for (QAction* a : std::as_const(items)) {
        const Command* c = stockroom::findCommand(a->objectName());
        ASSERT_NE(c, nullptr);
        // Asks the gate itself, with no right set, which commands remain open, and skips those.
        // The gate judges by the gate caption where a command has one, otherwise by its ordinary
        // caption.
        if (c->gate == stockroom::Gate::None ||
            stockroom::gateAllows(stockroom::RightFlags{}, c->key,
                                  c->gateCaption.isEmpty() ? c->caption : c->gateCaption))
            continue;
        SCOPED_TRACE(c->name.toStdString());
        messages_.clear();
        QList<Seen> seen;
        // Here the script is a tripwire: should a window open after all, it is recorded and
        // closed, and the test fails instead of waiting in a modal window.
        expectWindow(&seen);
        a->trigger();
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
        // A refusal leaves the script unused; without draining it would be waiting for the next
        // command's window.
        drainScripts();
        ++refused;
    }
    // Without this the test would pass even if the loop had skipped every item.
    EXPECT_GT(refused, 0);
}

// Rows of the table as the menus name them: kind, report kind, window.
struct Row {
    const char* name;
    // The curkind expected in the window; -7 is the value from presetState() and means the command
    // does not touch it.
    int kind;
    // 0 stands for a command that sets neither report kind nor caption.
    int reportkind;
    const char* window;
    // Empty means that guestflag must keep its preset; "0" and "1" are expected as they stand.
    const char* guestflag;
};

// The expected numbers are written out here instead of being read from the command table, so a
// wrong entry in the table shows. For example, iJ1 must set curkind 6, reportkind 3 and its own
// menu text as caption, leaving guestflag at "before", while N99 must set only guestflag to "1"
// and leave curkind at -7.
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
        // Runs the command by name, so a row does not need an item that is visible in the menus.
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
        // Only a command that opens a window depends on the registry; one without a window, or one
        // that does nothing, is expected to be enabled.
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

// The gate has to decide before a command writes any shared state. The state is therefore preset
// before each run and compared field by field after the refusal, and exactly one box may have been
// shown.
TEST_F(StockroomMain, RefusedCommandShowsTheBoxAndLeavesTheStateAsItWas) {
    StandIns standIns;
    ASSERT_TRUE(loginOperator("3001", QStringLiteral("李四"), "0"));
    // Keyed, caption rule, settings and analysis commands.
    for (const char* name : {"N4", "S1", "F4", "C6", "N59", "N70", "E3", "N145", "N103"}) {
        SCOPED_TRACE(name);
        messages_.clear();
        presetState();
        // Stays empty on a refusal; an entry would mean that the window opened in spite of the
        // missing right.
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

// Rights are a string of flags counted from 0: "10001" has a 1 at positions 0 and 4 and nothing
// else. Commands resting on those two rights must open, C2, D2 and N6 must be refused, and N98
// opens as well.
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
        // Opening and refusing exclude each other: a window that opens comes without a box, and a
        // refusal always brings one.
        EXPECT_EQ(messages_.shown.isEmpty(), e.opens);
        drainScripts();
    }
}

// Finds an item the way a user does: through the visible, enabled menus.
QAction* reachable(const QString& name) {
    // The menus are walked afresh on each call, because a login changes which of them are enabled.
    // A missing item, a hidden one and a disabled one all give nullptr, so callers assert the
    // result before using it.
    QList<QAction*> items;
    QStringList off;
    walkMenus(Mainfrm->menuBar()->actions(), &items, &off);
    for (QAction* a : std::as_const(items))
        if (a->objectName() == name)
            return a->isEnabled() ? a : nullptr;
    return nullptr;
}

TEST_F(StockroomMain, ACommandOfAFormerlyHiddenMenuOpensFromItsMenu) {
    ASSERT_TRUE(loginAdmin());
    QAction* a = reachable("A1"); // 进货管理 → 采购入库
    ASSERT_NE(a, nullptr);
    presetState();
    QList<Seen> seen;
    expectWindow(&seen);
    a->trigger();
    ASSERT_EQ(seen.size(), 1);
    // N4 opens the same window class with kind 1, so the kind is what shows that this item ran its
    // own command.
    EXPECT_EQ(seen[0].curkind, 13);
}

// Follows a right through its whole path: the administrator ticks the box for a new employee in
// the rights window and saves, the employee logs in, and the item that the box stands for must
// open its window.
TEST_F(StockroomMain, AnOperatorGrantedThroughTheShownBoxOpensThatItem) {
    // The box, the menu item it opens, and the window.
    struct Grant {
        int box;
        const char* item;
        const char* window;
    };
    for (const Grant& g :
         {Grant{1, "N6", "TFrmexam"}, Grant{26, "N51", "TFrmvou"}, Grant{30, "N70", "TFrmvou"}}) {
        SCOPED_TRACE(g.item);
        // Needed in every round, because the round before ended with the employee logged in.
        ASSERT_TRUE(loginAdmin());
        // Gives each round an employee of its own: box 1 makes "501", box 26 makes "5026".
        const QString empid = QStringLiteral("50%1").arg(g.box);
        addEmployee(empid, QStringLiteral("店员") + empid, "1", QStringLiteral("在职"), {}, "");
        bool granted = false;
        ui::pushDialogScript([&](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(g.box));
            auto* grid = d.findChild<QTableView*>("DBGrid1");
            // An ASSERT inside the script leaves only the script, not the test. The granted flag,
            // checked after the trigger, is what stops the test then.
            ASSERT_TRUE(box && grid);
            // A box the window hides could not be ticked by a user, although setChecked() would
            // still work on it.
            ASSERT_FALSE(box->isHidden());
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString().trimmed() == empid) {
                    // Setting the current index does not emit clicked, so the signal is sent by
                    // hand to have the window react as it does to a mouse click.
                    grid->setCurrentIndex(grid->model()->index(r, 0));
                    Q_EMIT grid->clicked(grid->model()->index(r, 0));
                }
            box->setChecked(true);
            // Stores the ticked right; the reject() below then only closes the window.
            d.findChild<QPushButton*>("SpeedButton1")->click();
            granted = true;
            d.reject();
        });
        ASSERT_NE(reachable("N145"), nullptr);
        reachable("N145")->trigger();
        ASSERT_TRUE(granted);
        // The login comes after the grant, so that the session starts with the new rights.
        ASSERT_TRUE(loginAs(empid, "1"));
        QAction* a = reachable(g.item);
        ASSERT_NE(a, nullptr);
        messages_.clear();
        QList<Seen> seen;
        expectWindow(&seen);
        a->trigger();
        ASSERT_EQ(seen.size(), 1) << messages_.last().toStdString();
        EXPECT_EQ(seen[0].window, QString::fromLatin1(g.window));
        drainScripts();
    }
}

// Two different menu items open the same window class. The first finds one wholesale line; the
// second covers another kind of document and must start empty, with nothing carried over from the
// first.
TEST_F(StockroomMain, AReopenedDateReportShowsAndPrintsNothingOfTheLastOne) {
    ASSERT_TRUE(loginAdmin());
    // The document is dated by the fixture's clock, so that it falls within the period the report
    // opens with.
    const QString today = clock_.today().toString("yyyy-MM-dd");
    db().insert("new_wholesale", {{"wholesale_id", "PF1"}, {"wholesale_date", today}});
    db().insert("new_goods", {{"voucher_id", "PF1"},
                              {"voucher_kind", "5"},
                              {"goods_id", "G1"},
                              {"goods_name", QStringLiteral("精油")},
                              {"goods_num", "2"},
                              {"goods_price", "10"},
                              {"goods_share", "18"}});
    bool ranA = false, ranB = false;
    ui::pushDialogScript([&](QDialog& d) {
        auto* w = qobject_cast<TQ_dategoods*>(&d);
        ASSERT_NE(w, nullptr);
        w->SpeedButton1->click(); // 统计
        EXPECT_EQ(w->qdategoods->rowCount(), 1);
        ranA = true;
        d.close();
    });
    ASSERT_NE(reachable("F15"), nullptr); // 批发单【日期--货品】汇总表
    reachable("F15")->trigger();
    ui::pushDialogScript([&](QDialog& d) {
        auto* w = qobject_cast<TQ_dategoods*>(&d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->qdategoods->rowCount(), 0);
        EXPECT_TRUE(w->report().rows.isEmpty());
        // Printing is off until the report has been run in this window.
        EXPECT_FALSE(w->SpeedButton2->isEnabled());
        // A period without purchase returns: 打印 has nothing to print.
        w->SpeedButton1->click();
        messages_.clear();
        // click() does nothing on a disabled button, so the message below also shows that running
        // the report has enabled printing, even with no rows found.
        w->SpeedButton2->click();
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("没有记录，不能打印")});
        ranB = true;
        d.close();
    });
    ASSERT_NE(reachable("N28"), nullptr); // 采购退货单【日期--货品】明细表
    reachable("N28")->trigger();
    // Catches a script that never ran or that an ASSERT cut short, either of which would otherwise
    // go unnoticed here.
    EXPECT_TRUE(ranA && ranB);
}

// 添加 of document management opens the program's own entry window, so a
// cancelled entry keeps its number for the next one.
TEST_F(StockroomMain, ManagementAddKeepsTheEntryWindowsNumber) {
    ASSERT_TRUE(loginAdmin());
    QStringList numbers;
    auto entry = [&](bool save) {
        // The script runs after entry() has returned, so save is captured by value; the reference
        // capture is for the test's own variables, which live longer.
        ui::pushDialogScript([&, save](QDialog& d) {
            EXPECT_STREQ(d.metaObject()->className(), "TFrmvou");
            // Read as soon as the window shows, before a save could move the number on.
            const QString n = DataFrm->curvouid;
            numbers << n;
            if (save) {
                // The document's line is written straight to the table under the window's number,
                // in place of typing it in; the save then finds a document that has a line.
                db().insert("new_goods", {{"voucher_id", n},
                                          {"voucher_kind", "1"},
                                          {"goods_id", "G1"},
                                          {"goods_name", QStringLiteral("精油")},
                                          {"goods_num", "2"},
                                          {"goods_price", "10"},
                                          {"goods_date", "2026-01-01"},
                                          {"goods_yxdate", "2028-01-01"},
                                          {"warehouse", QStringLiteral("主仓库")}});
                d.findChild<QComboBox*>("t_gustomer")->setEditText(QStringLiteral("供应商甲"));
                d.findChild<QComboBox*>("T_per")->setEditText(QStringLiteral("管理员"));
                d.findChild<QPushButton*>("B_save")->click();
            }
            // After a save this merely closes the window; without one it is the cancel that must
            // leave the number unused.
            d.reject();
        });
    };
    // The scripts are nested: this one plays the management window, and from inside it queues one
    // entry script before each click on add.
    ui::pushDialogScript([&](QDialog& m) {
        auto* add = m.findChild<QToolButton*>("tb_add");
        ASSERT_NE(add, nullptr);
        // Cancel, save, cancel: the second window must show the first one's number again, and the
        // third must show the number that follows it, because the second was saved.
        for (bool save : {false, true, false}) {
            entry(save);
            add->click();
        }
        m.reject();
    });
    ASSERT_NE(reachable("C2"), nullptr); // 采购单管理
    reachable("C2")->trigger();
    // Stops here if an entry window did not open, since the lines below index the list up to 2.
    ASSERT_EQ(numbers.size(), 3) << messages_.last().toStdString();
    EXPECT_EQ(numbers[1], numbers[0]); // cancelled: the same number again
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = :n", {{"n", numbers[1]}})
            .toInt(),
        1)
        << messages_.last().toStdString();
    EXPECT_EQ(numbers[2], stockroom::followingNumber(numbers[1]));
}

// The first line edit a user can type into.
QLineEdit* editable(QWidget& w) {
    // The line edit inside a spin box or date edit is passed over, because its owner formats and
    // validates the text and a typed marker would not stay.
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            return e;
    return nullptr;
}

// Minimised and restored: the window's work in progress stays, and so do
// its data sets.
void minimiseAndRestore(QWidget& w) {
    // Events are processed after each change, so that the window has handled being minimised
    // before it is restored, and has handled the restore before the caller looks at it.
    w.showMinimized();
    QCoreApplication::processEvents();
    w.showNormal();
    QCoreApplication::processEvents();
}

struct RestoreCase {
    const char* command;
    // Leaves a trace of work in the window; `kept` tells whether it is still there.
    std::function<void(QDialog&)> work;
    std::function<bool(QDialog&)> kept;
};

// Each case runs inside its modal window: leave a trace of work, minimise and restore, then check
// that the trace is still there.
TEST_F(StockroomMain, ARestoreAfterAMinimiseKeepsEveryWindowsWork) {
    ASSERT_TRUE(loginAdmin());
    // The rows give the windows something to work on: an order with one line for the list in N14,
    // and two partners so that N99 has a second row to select.
    db().insert("new_purchase", {{"purchase_id", "CG1"}, {"purchase_yon", "是"}});
    db().insert("new_goods", {{"voucher_id", "CG1"},
                              {"voucher_kind", "1"},
                              {"goods_id", "G1"},
                              {"goods_num", "2"},
                              {"goods_price", "10"}});
    for (const char* id : {"01", "02"})
        db().insert("tbl_guest",
                    {{"guestid", id}, {"name", QString("单位" + QString(id))}, {"flag", "1"}});
    const auto typed = [](QDialog& d) {
        QLineEdit* e = editable(d);
        ASSERT_NE(e, nullptr);
        e->setText(QStringLiteral("标记"));
        // The field is found again by object name after the restore, so one without a name is
        // given "marked"; the name used is kept as a property on the dialog.
        e->setObjectName(e->objectName().isEmpty() ? QStringLiteral("marked") : e->objectName());
        d.setProperty("marked", e->objectName());
    };
    const auto typedKept = [](QDialog& d) {
        // Looks the field up anew instead of keeping a pointer, so a field that was destroyed or
        // replaced counts as lost work.
        auto* e = d.findChild<QLineEdit*>(d.property("marked").toString());
        return e && e->text() == QStringLiteral("标记");
    };
    // A panel the opening hides, shown.
    const auto panelShown = [](const char* name) {
        // Returns the work and the check as a pair for one panel. The lambdas keep only the
        // pointer to the name, so it has to be a string literal.
        return std::pair<std::function<void(QDialog&)>, std::function<bool(QDialog&)>>{
            [name](QDialog& d) { d.findChild<QWidget*>(name)->show(); },
            [name](QDialog& d) { return d.findChild<QWidget*>(name)->isVisible(); }};
    };
    const auto goodsPanel = panelShown("Panel3"), openingPanel = panelShown("Panel3");
    // Takes the address of DataFrm's pointer and follows it only at check time, so it tests
    // whichever data set is in place after the restore.
    const auto andOpen = [typedKept](db::DataSet* const* set) {
        return [typedKept, set](QDialog& d) { return typedKept(d) && (*set)->isOpen(); };
    };
    const RestoreCase cases[] = {
        {"N40", typed, typedKept}, // 库存盘点
        {"N42",                    // 库存盘点单管理: the query panel open
         [](QDialog& d) { d.findChild<QWidget*>("Panel1")->show(); },
         [](QDialog& d) { return d.findChild<QWidget*>("Panel1")->isVisible(); }},
        {"N14", // 在途采购单: an order's lines shown
         [](QDialog& d) {
             auto* g = d.findChild<QTableView*>("DBGrid1");
             // Selecting a row does not emit clicked; the signal is what makes the window load the
             // order's lines into the second grid.
             Q_EMIT g->clicked(g->model()->index(0, 0));
         },
         [](QDialog& d) { return d.findChild<QTableView*>("DBGrid2")->model()->rowCount() > 0; }},
        {"E3", goodsPanel.first, goodsPanel.second},
        {"N115", typed, andOpen(&DataFrm->ado_house)},
        {"N43", typed, andOpen(&DataFrm->ado_kind)},
        {"N6", // 采购单审批: another approval date chosen
         [](QDialog& d) { d.findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2020, 1, 2)); },
         [](QDialog& d) {
             return d.findChild<QDateEdit*>("DateTimePicker1")->date() == QDate(2020, 1, 2);
         }},
        {"N123", typed, typedKept},
        {"N94", openingPanel.first, openingPanel.second},
        {"N99", // 供 应 商: the second partner current
         [](QDialog& d) {
             auto* g = d.findChild<QTableView*>("tbl_gys");
             g->setCurrentIndex(g->model()->index(1, 0));
         },
         [](QDialog& d) { return d.findChild<QTableView*>("tbl_gys")->currentIndex().row() == 1; }},
        {"N145", // 用户管理: a front-desk box ticked
         [](QDialog& d) { d.findChild<QCheckBox*>("qt1")->setChecked(true); },
         [](QDialog& d) {
             // A grid that lost its data set would have no columns, so the column count is checked
             // together with the tick.
             return d.findChild<QCheckBox*>("qt1")->isChecked() &&
                    d.findChild<QTableView*>("DBGrid1")->model()->columnCount() > 0;
         }},
        {"C3", // 零散入库's goods picker with a number typed
         [](QDialog& d) {
             d.findChild<QPushButton*>("B_add")->click();
             auto* picker = d.findChild<QDialog*>("FrmStoreInf");
             // The picker is still open when the click on B_add returns, so it can be found as a
             // child of the entry window and worked on directly.
             ASSERT_TRUE(picker && picker->isVisible());
             picker->findChild<QLineEdit*>("T_id")->setText("G");
             // The picker is a window of its own, so it is minimised and checked here while it is
             // open; the case's own check has nothing left to test.
             minimiseAndRestore(*picker);
             EXPECT_EQ(picker->findChild<QLineEdit*>("T_id")->text(), "G");
             picker->close();
         },
         [](QDialog&) { return true; }},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.command);
        bool ran = false;
        ui::pushDialogScript([&](QDialog& d) {
            c.work(d);
            minimiseAndRestore(d);
            EXPECT_TRUE(c.kept(d));
            ran = true;
            d.reject();
        });
        QAction* a = reachable(c.command);
        ASSERT_NE(a, nullptr);
        a->trigger();
        // Shows that the window opened and that the script got to its end; otherwise the checks
        // inside it would be missed silently.
        EXPECT_TRUE(ran);
        drainScripts();
    }
}

// Goes through the close event, as the title bar does: close() returns false when the answer is
// No, and the window then stays visible.
TEST_F(StockroomMain, AWindowManagersCloseAsksAndOnlyYesEndsTheProgram) {
    ASSERT_TRUE(loginAdmin());
    messages_.answers = {ui::Answer::No};
    EXPECT_FALSE(Mainfrm->close());
    EXPECT_EQ(messages_.last(), QStringLiteral("你确定要退出系统吗？"));
    EXPECT_FALSE(stockroom::terminateRequested());
    EXPECT_TRUE(Mainfrm->isVisible());
    messages_.answers = {ui::Answer::Yes};
    EXPECT_TRUE(Mainfrm->close());
    EXPECT_TRUE(stockroom::terminateRequested());
}

TEST_F(StockroomMain, ExitAsksAndOnlyYesEndsTheProgram) {
    ASSERT_TRUE(loginAdmin());
    messages_.answers = {ui::Answer::No};
    // runCommand() returns true even though the answer was No: the result tells that the command
    // was run, not that the program ends.
    ASSERT_TRUE(Mainfrm->runCommand("N114"));
    EXPECT_EQ(messages_.last(), QStringLiteral("你确定要退出系统吗？"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院综合管理系统"));
    EXPECT_FALSE(stockroom::terminateRequested());
    messages_.answers = {ui::Answer::Yes};
    Mainfrm->runCommand("N114");
    EXPECT_TRUE(stockroom::terminateRequested());
}

// The settings page is brought to the front first, so the test can tell that the re-login itself
// switches back to the management page. The new operator holds only right 0 and must find the
// settings panel disabled.
TEST_F(StockroomMain, ReloginNamesTheNewOperatorAndPutsTheManagementPageInFront) {
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：管理员"));
    EXPECT_EQ(Mainfrm->panelText(2),
              QStringLiteral("系统日期：") + clock_.today().toString("yyyy-MM-dd"));
    Mainfrm->navMouseMove(11);
    Mainfrm->navMouseDown(11);
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_set"));
    addEmployee("4001", QStringLiteral("赵六"), "pw", QStringLiteral("在职"), {}, "1");
    // Queued before N119 runs, because the command blocks in its login window; the new operator
    // logs in from within this script.
    ui::pushDialogScript([this](QDialog&) { EXPECT_TRUE(loginAs("4001", "pw")); });
    Mainfrm->runCommand("N119");
    EXPECT_EQ(Mainfrm->panelText(1), QStringLiteral("当前操作员：赵六"));
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_man"));
    EXPECT_EQ(Mainfrm->navselected, 0);
    EXPECT_FALSE(Mainfrm->p_set->isEnabled());
}

// Follows two panels through their states. Hovering colours only a panel that is not selected,
// leaving it restores the rest colour, and the selected colour and arrow stay until another panel
// is clicked. Panel 4 merely gives the mouse somewhere else to go.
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
    // Selecting one panel has to release the one before, colour and arrow together.
    EXPECT_EQ(ins->color(), TMainfrm::kRestColor);
    EXPECT_FALSE(ins->arrowShown());
    EXPECT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_str"));
}

// Plays the command twice: first with no xrandr available, when nothing may be started and one box
// other than the success message appears, then with it available, when the chosen size must be in
// the started command.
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
    // The panel needs its real layout, since the test finds its targets by position.
    Mainfrm->show();
    TNavPanel* ins = Mainfrm->navPanel(2);
    // The caption, the arrow's place and the panel's own margin.
    QList<QWidget*> parts;
    for (QLabel* l : ins->findChildren<QLabel*>())
        parts << l;
    parts << ins;
    // At least two labels and the panel itself; with fewer, the clicks below would not cover the
    // places named above.
    ASSERT_GE(parts.size(), 3);
    for (QWidget* part : parts) {
        // Opens another page before each part, so that the panel is back at rest and the page
        // change has to come from the click on this part.
        Mainfrm->navMouseMove(3);
        Mainfrm->navMouseDown(3);
        ASSERT_EQ(Mainfrm->currentPage(), QStringLiteral("pp_str"));
        // The mouse goes where a real one goes: to the child under it, if any.
        const QPoint at = part == ins ? QPoint(2, 2) : part->rect().center();
        // childAt() gives nullptr where only the panel's own surface lies, and the events then go
        // to the panel. Otherwise the point is mapped into the child's coordinates, because QTest
        // takes positions relative to the widget it is given.
        QWidget* hit = ins->childAt(part->mapTo(ins, at));
        QTest::mouseMove(hit ? hit : ins, hit ? hit->mapFrom(ins, part->mapTo(ins, at)) : at);
        // Hovering over a child must count as hovering over the panel.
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
