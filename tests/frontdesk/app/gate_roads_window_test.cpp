// Every road to a gated front-desk command meets the gate: its menu item and
// its button on the main window. Without the right each road is refused with
// the gate's word, nothing opens and nothing is written; with it each road
// reaches the window. The roads that ask no key are found by taking every
// one the main window offers, and each window they reach stands in a table
// with who may write there.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/rights.h"
#include "support/db_text.h"
#include "support/frontdesk_env.h"
#include "support/window_roads.h"

using frontdesk::Command;
using testing_support::FrontdeskTest;

namespace gate_roads {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

struct Road {
    QString name;
    std::function<void()> take;
};

// The roads the main window offers the logged-in operator to a command: the
// item of an enabled menu, shown, and the button.
QList<Road> roadsTo(const Command& c) {
    QList<Road> roads;
    if (QAction* a = frm_main->commandAction(QString::fromUtf8(c.name))) {
        bool offered = a->isVisible() && a->isEnabled();
        for (QObject* p = a->parent(); offered && p; p = p->parent())
            if (auto* m = qobject_cast<QMenu*>(p))
                offered = m->isEnabled() && m->menuAction()->isEnabled();
        if (offered)
            roads << Road{"menu", [a] { a->trigger(); }};
    }
    QPushButton* b = frm_main->commandButton(QString::fromUtf8(c.name));
    if (b && b->isEnabled())
        roads << Road{"button", [b] { b->click(); }};
    return roads;
}

// The classes of the windows a road showed: modal ones as they show,
// the others as they stay open afterwards (closed then). `inWindow`, when
// given, runs in each window shown, modal or not, before it goes.
QStringList take(const Road& road, const std::function<void(QWidget&)>& inWindow = {}) {
    return testing_support::takeRoad(road.take, inWindow, 3);
}

// Every road the main window offers the operator logged in, found as he
// finds them: each item of the menus he may open, each button he may press.
QList<Road> offeredRoads() {
    QList<Road> roads;
    for (const auto& [path, a] : testing_support::offeredMenuItems(frm_main->menuBar()))
        roads << Road{path, [a] { a->trigger(); }};
    for (QPushButton* b : frm_main->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled())
            roads << Road{"button " + b->text(), [b] { b->click(); }};
    return roads;
}

class GateRoads : public FrontdeskTest {
protected:
    void expectRefused(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(QString::fromUtf8(c.name) + " by " + road.name).toStdString());
        messages_.clear();
        EXPECT_EQ(take(road), QStringList{});
        EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    }
    void expectReached(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(QString::fromUtf8(c.name) + " by " + road.name).toStdString());
        messages_.clear();
        const QStringList shown = take(road);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.window))) << shown.join(' ').toStdString();
        EXPECT_FALSE(messages_.texts().contains(kNoRight));
    }
};

int rightOf(const Command& c) {
    return frontdesk::rightForKey(QString::fromUtf8(c.gate));
}

TEST_F(GateRoads, WithoutItsRightEveryRoadToACommandIsRefusedAndWritesNothing) {
    QMap<int, QList<const Command*>> byRight;
    for (const Command& c : frontdesk::commands())
        if (rightOf(c) > 0)
            byRight[rightOf(c)] << &c;
    for (auto it = byRight.begin(); it != byRight.end(); ++it) {
        QString qx1(65, '1');
        qx1[it.key() - 1] = '0';
        const QString empid = QStringLiteral("G%1").arg(it.key());
        addEmployee(empid, QStringLiteral("收银员") + empid, "pw", QStringLiteral("在职"), qx1);
        ASSERT_TRUE(loginAs(empid, "pw"));
        const QString before = testing_support::databaseText(db());
        int roads = 0;
        bool numberFirst = false;
        for (const Command* c : it.value()) {
            // 预交定金 takes its number before it asks the gate.
            numberFirst = numberFirst || c->step == frontdesk::Step::Deposit;
            for (const Road& road : roadsTo(*c)) {
                expectRefused(*c, road);
                ++roads;
            }
        }
        if (!numberFirst) {
            EXPECT_EQ(testing_support::databaseText(db()), before) << "right " << it.key();
        }
        // 挂帐管理 is offered to the administrator only.
        if (it.key() != frontdesk::rightForKey("n90")) {
            EXPECT_GT(roads, 0) << "right " << it.key();
        }
    }
}

TEST_F(GateRoads, WithItsRightEveryRoadReachesTheCommandsWindow) {
    // The administrator first: 挂帐管理 is his; an operator's login hides it.
    ASSERT_TRUE(loginAdmin());
    for (const Road& road : roadsTo(*frontdesk::findCommand("N90")))
        expectReached(*frontdesk::findCommand("N90"), road);
    addEmployee("G0", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), QString(65, '1'));
    ASSERT_TRUE(loginAs("G0", "pw"));
    for (const Command& c : frontdesk::commands())
        if (rightOf(c) > 0) {
            for (const Road& road : roadsTo(c))
                expectReached(c, road);
        }
}

// ---- windows reached without a key

// Who may write in a window an operator reaches without a key.
enum class Writer {
    Everyone,      // what the window writes is any operator's
    Administrator, // the window is the settings menu's: read-only to anyone else
};

// One change a window offers, as a user makes it: what he fills in, then the
// handler of the control (reached the same way by a button that is off).
struct WriteRoad {
    const char* name;
    std::function<void(QWidget&, int)> take; // the window, a number new each time
};

struct KeylessWindow {
    const char* window;
    Writer writer;
    const char* writes;            // what it writes, for the reader
    QList<WriteRoad> changes = {}; // an administrator's window: every change it offers
};

void invoke(QWidget& w, const char* handler) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, handler)) << handler;
}

// The employee list's first row loaded into the panel, as a double click does.
void loadFirstEmployee(QWidget& w) {
    auto* grid = w.findChild<QTableView*>("db_employee");
    ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
    const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void setText(QWidget& w, const char* field, const QString& text) {
    auto* e = w.findChild<QLineEdit*>(field);
    ASSERT_NE(e, nullptr) << field;
    e->setText(text);
}

// Every window the main window's roads reach without asking a key, with who
// writes there. The command table gives these commands no key: what they write is any
// operator's, except the settings menu's employee window, which the button
// 员工信息 opens too.
const QList<KeylessWindow>& keylessWindows() {
    static const QList<KeylessWindow> t = {
        {"Tfrm_djgk", Writer::Everyone, "consultation and trial guests"},
        {"Tfrm_hyhzbycx", Writer::Everyone, "a query: members by trial"},
        {"Tfrm_hyhzbycxkind", Writer::Everyone, "a query: members by source"},
        {"Tfrm_hyzg", Writer::Everyone, "locker rentals"},
        {"Tfrm_clearskinn", Writer::Everyone, "skin-care records, his own listed"},
        {"Tfrm_reduceweightt", Writer::Everyone, "slimming records, his own listed"},
        {"Tfrm_photon", Writer::Everyone, "photon treatment records"},
        {"Tfrm_hyjfjczlcxfx", Writer::Everyone, "a query: skin checks and treatments"},
        {"Tfrm_cardgrant", Writer::Everyone, "the card list of his own sales"},
        {"Tmemnum_frm", Writer::Everyone, "a query: peak months"},
        {"Tfrm_kdzfzhcx", Writer::Everyone, "a query: voided bills"},
        {"TJiFen_F", Writer::Everyone, "a card's points, recomputed"},
        {"Tfrm_ygdctcmx", Writer::Everyone, "a query: his own commission lines"},
        {"Tfrm_hydkcxfx", Writer::Everyone, "a query: member visits"},
        {"Tfrm_kdmxcxfx", Writer::Everyone, "a query: his own sale lines"},
        {"Tkqbt", Writer::Everyone, "attendance supplements"},
        {"Tfrm_pb", Writer::Everyone, "the shift plan"},
        {"Tfrm_ygkq", Writer::Everyone, "manual attendance"},
        {"Tfrm_kqhz", Writer::Everyone, "a query: attendance totals"},
        {"Tfrm_xljh", Writer::Everyone, "members' training plans"},
        {"Tfrm_hyqj", Writer::Everyone, "member leave and the card's validity"},
        {"TJianTong_F", Writer::Everyone, "a query: fitness consumption"},
        {"TShiJiao_F", Writer::Everyone, "private coaching purchases"},
        {"Tearnest_frm", Writer::Everyone, "fitness deposits"},
        {"Tearnestmanage_frm", Writer::Everyone, "fitness deposits voided"},
        {"Tsportmemnum_frm", Writer::Everyone, "a query: fitness peak hours"},
        {"Tdaymemsum_frm", Writer::Everyone, "a query: visits per day"},
        {"Tfrm_xtgy", Writer::Everyone, "nothing: the about box"},
        {"Tfrm_xtgq", Writer::Everyone, "nothing: the lock"},
        {"Tfrm_mmxg", Writer::Everyone, "his own password"},
        {"Tmainfrm", Writer::Everyone, "shop data exchange"},
        {"Toptionfrm", Writer::Everyone, "the exchange's settings (from 远程传输)"},
        {"Tfrm_employee",
         Writer::Administrator,
         "员工 (新增, 删除, 修改, 考勤权限, 照片)",
         {{"新增",
           [](QWidget& w, int n) {
               setText(w, "empid", QStringLiteral("N%1").arg(n));
               setText(w, "empname", QStringLiteral("新人%1").arg(n));
               setText(w, "basewages", "1000");
               invoke(w, "sb_xzClick");
           }},
          {"修改 (基本工资)",
           [](QWidget& w, int n) {
               loadFirstEmployee(w);
               setText(w, "basewages", QString::number(9700 + n));
               invoke(w, "SpeedButton4Click");
           }},
          {"修改 (考勤权限)",
           [](QWidget& w, int) {
               loadFirstEmployee(w);
               auto* kqqx = w.findChild<QComboBox*>("kqqx");
               kqqx->setCurrentText(kqqx->currentText() == QStringLiteral("是")
                                        ? QStringLiteral("否")
                                        : QStringLiteral("是"));
               invoke(w, "SpeedButton4Click");
           }},
          {"换照",
           [](QWidget& w, int n) {
               loadFirstEmployee(w);
               setText(w, "photoplace", QStringLiteral("/tmp/photo%1.jpg").arg(n));
               invoke(w, "SpeedButton3Click");
           }},
          {"删除",
           [](QWidget& w, int) {
               auto* grid = w.findChild<QTableView*>("db_employee");
               grid->setCurrentIndex(grid->model()->index(0, 0));
               invoke(w, "sb_scClick");
           }}}},
    };
    return t;
}

class KeylessRoads : public GateRoads {
protected:
    // The windows each offered road reaches with no key asked, by class,
    // with the roads that reach them.
    QMap<QString, QStringList> reachedWithoutAKey() {
        QMap<QString, QStringList> reached;
        for (const Road& road : offeredRoads()) {
            const QStringList shown = takeDeclining(road);
            if (messages_.texts().contains(kNoRight))
                continue;
            for (const QString& cls : shown)
                reached[cls] << road.name;
        }
        return reached;
    }
    // Takes the road with every question on the way answered No (系统退出
    // keeps the program).
    QStringList takeDeclining(const Road& road) {
        messages_.clear();
        messages_.answers = QList<ui::Answer>(4, ui::Answer::No);
        const QStringList shown = take(road);
        messages_.answers.clear();
        return shown;
    }
    // The offered roads that reach a window of the class.
    QList<Road> roadsTo(const QString& cls) {
        QList<Road> roads;
        for (const Road& road : offeredRoads())
            if (takeDeclining(road).contains(cls))
                roads << road;
        return roads;
    }
    // Takes each change of the window by each road to it: refused with the
    // gate's word and nothing written, or (allowed) written.
    void expectChanges(const KeylessWindow& k, const QList<Road>& roads, bool allowed) {
        static int n = 0;
        for (const Road& road : roads)
            for (const WriteRoad& change : k.changes) {
                SCOPED_TRACE(QString(QString::fromUtf8(k.window) + " by " + road.name + ", " +
                                     QString::fromUtf8(change.name))
                                 .toStdString());
                const QString before = testing_support::databaseText(db());
                bool done = false;
                take(road, [&](QWidget& w) {
                    if (w.inherits(k.window) && !done) {
                        done = true;
                        messages_.clear();
                        messages_.answers = {ui::Answer::Yes};
                        change.take(w, ++n);
                    }
                });
                ASSERT_TRUE(done);
                if (allowed) {
                    EXPECT_NE(testing_support::databaseText(db()), before);
                    EXPECT_FALSE(messages_.texts().contains(kNoRight))
                        << messages_.last().toStdString();
                } else {
                    EXPECT_EQ(testing_support::databaseText(db()), before);
                    EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
                }
            }
    }
};

// An operator without a single right takes every road the main window
// offers him: each window he reaches without a key stands in the table, so
// a new road to a window shows here; every change of an administrator's
// window is refused to him whatever road reached it, and the administrator
// makes each by the same roads.
TEST_F(KeylessRoads, EveryWindowReachedWithoutAKeyIsKnownWithWhoWritesThere) {
    addEmployee("K1", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), QString(65, '0'));
    addEmployee("K2", QStringLiteral("王芳"), "pw");
    ASSERT_TRUE(loginAs("K1", "pw"));
    const QMap<QString, QStringList> reached = reachedWithoutAKey();
    QStringList known;
    for (const KeylessWindow& k : keylessWindows())
        known << QString::fromUtf8(k.window);
    for (auto it = reached.begin(); it != reached.end(); ++it)
        EXPECT_TRUE(known.contains(it.key()))
            << it.key().toStdString() << " reached without a key by "
            << it.value().join(", ").toStdString();
    for (const QString& k : std::as_const(known))
        EXPECT_TRUE(reached.contains(k)) << k.toStdString() << " is reached by no road";

    for (const KeylessWindow& k : keylessWindows())
        if (k.writer == Writer::Administrator)
            expectChanges(k, roadsTo(QString::fromUtf8(k.window)), false);
    ASSERT_TRUE(loginAdmin());
    for (const KeylessWindow& k : keylessWindows())
        if (k.writer == Writer::Administrator) {
            const QList<Road> roads = roadsTo(QString::fromUtf8(k.window));
            EXPECT_GE(roads.size(), 2) << k.window; // its menu item and the button
            expectChanges(k, roads, true);
        }
}

} // namespace gate_roads
