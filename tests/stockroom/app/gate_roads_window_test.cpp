// Every road to a gated back-store command meets the gate: its menu item,
// its picture button (and the label of 建立采购单), 添加 of the management
// window of its kind, 入库 of the open purchase orders and 货品信息 of the
// line picker. Without the right each road is refused with the gate's word,
// nothing opens and nothing is written; with it each road reaches the window.
// The roads that ask no key are found by taking every one the main window
// offers, and each window they reach stands in a table with who may write
// there.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/commands.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/rights.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmmanage.h"
#include "stockroom/documents/TFrmvou.h"
#include "support/db_text.h"
#include "support/stockroom_env.h"
#include "support/window_roads.h"

using namespace testing_support;
using stockroom::Command;
using stockroom::Gate;

namespace gate_roads {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");
constexpr int kAdministrator = -2; // the settings and analysis commands

// The right the gate tests for a command, kAdministrator for the
// administrator's commands, -1 when it tests none.
int rightOf(const Command& c) {
    if (c.window.isEmpty() || c.action == stockroom::Action::Nothing)
        return -1;
    if (c.adminOnly)
        return kAdministrator;
    if (c.gate == Gate::Key)
        return stockroom::rightForKey(c.key);
    if (c.gate == Gate::Caption)
        return stockroom::rightForCaption(c.gateCaption.isEmpty() ? c.caption : c.gateCaption);
    return -1;
}

// One road to a command's window: what the user does, the window it passes
// on the way (empty: none) and what he does there.
struct Road {
    QString name;
    std::function<void()> take;
    QString via;
    std::function<void(QDialog&)> atVia;
    bool viaWrites = false; // the window on the way reserves its number
    // The window that asks the gate: the one on the way (the main window on
    // a road straight from it), or this one of it.
    QString asks = {};
};

// A road straight from the main window.
Road direct(const QString& name, std::function<void()> take) {
    return Road{name, std::move(take), {}, {}, false};
}

QAction* action(const QString& name) {
    return Mainfrm->findChild<QAction*>(name);
}

class GateRoads : public StockroomTest {
protected:
    // The roads the program offers to a command.
    QList<Road> roadsTo(const Command& c) {
        QList<Road> roads;
        if (!c.hidden)
            roads << direct("menu", [name = c.name] { action(name)->trigger(); });
        if (auto* b = Mainfrm->findChild<QToolButton*>("btn_" + c.name))
            roads << direct("picture button", [b] { b->click(); });
        if (c.name == QLatin1String("N4"))
            roads << direct("label", [] {
                QTest::mouseClick(Mainfrm->findChild<QLabel*>("lb_N4"), Qt::LeftButton);
            });
        for (const Command& m : stockroom::commands())
            if (m.window == QLatin1String("TFrmmanage") && m.kind == c.kind &&
                c.window == TFrmmanage::entryWindow(c.kind))
                roads << Road{"添加 of " + m.caption, [name = m.name] { action(name)->trigger(); },
                              "TFrmmanage",
                              [](QDialog& d) { d.findChild<QToolButton*>("tb_add")->click(); },
                              false};
        if (c.name == QLatin1String("A1"))
            roads << Road{"入库 of the open orders", [] { action("N14")->trigger(); }, "TFrmztcg",
                          [](QDialog& d) {
                              auto* grid = d.findChild<QTableView*>("DBGrid1");
                              QTest::mouseClick(
                                  grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(0, 0)).center());
                              d.findChild<QPushButton*>("B_in")->click();
                          },
                          false};
        if (c.window == QLatin1String("TFrmgoods"))
            roads << Road{"货品信息 of the line picker",
                          [] { action("N4")->trigger(); },
                          "TFrmvou",
                          [](QDialog& d) {
                              d.findChild<QPushButton*>("B_add")->click();
                              // Off for other operators; its handler is asked all the same.
                              qobject_cast<TFrmvou*>(&d)->picker()->SpeedButton3Click();
                          },
                          true,
                          "TFrmStoreInf"};
        return roads;
    }

    // Takes a road; the classes of the modal windows that showed.
    QStringList take(const Road& road) {
        messages_.clear();
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            ui::pushDialogScript([&shown, &road](QDialog& d) {
                const QString cls = QString::fromLatin1(d.metaObject()->className());
                shown << cls;
                if (cls == road.via && shown.count(cls) == 1)
                    road.atVia(d);
                d.reject();
            });
        road.take();
        const QStringList out = shown;
        QDialog spare; // takes the scripts no window used
        while (ui::pendingDialogScripts() > 0)
            ui::execModal(spare);
        return out;
    }

    void expectRefused(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(c.name + " by " + road.name).toStdString());
        const QStringList shown = take(road);
        EXPECT_FALSE(shown.contains(c.window)) << shown.join(' ').toStdString();
        EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
        // The refusal stands above the window that asked: the main window
        // when it refused the window on the way already.
        const QString asker = road.via.isEmpty() || !shown.contains(road.via)
                                  ? QStringLiteral("TMainfrm")
                              : road.asks.isEmpty() ? road.via
                                                    : road.asks;
        for (const auto& m : messages_.shown)
            EXPECT_EQ(m.parent ? QString::fromLatin1(m.parent->metaObject()->className())
                               : QStringLiteral("(none)"),
                      asker);
    }

    void expectReached(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(c.name + " by " + road.name).toStdString());
        const QStringList shown = take(road);
        EXPECT_TRUE(shown.contains(c.window)) << shown.join(' ').toStdString();
        EXPECT_FALSE(messages_.texts().contains(kNoRight));
    }

    // An open purchase order, for the road through the open orders.
    void addOpenOrder() {
        const QString today = clock_.today().toString("yyyy-MM-dd");
        db().insert("new_purchase", {{"purchase_id", "CG1"},
                                     {"purchase_gustomer", QStringLiteral("供应商甲")},
                                     {"purchase_date", today},
                                     {"purchase_ydate", today},
                                     {"purchase_yon", QStringLiteral("是")}});
        db().insert("new_goods", {{"voucher_id", "CG1"},
                                  {"voucher_kind", "1"},
                                  {"goods_id", "G1"},
                                  {"goods_name", QStringLiteral("精油")},
                                  {"goods_num", "2"},
                                  {"goods_price", "10"}});
    }
};

TEST_F(GateRoads, WithoutItsRightEveryRoadToACommandIsRefusedAndWritesNothing) {
    addOpenOrder();
    QMap<int, QList<const Command*>> byRight;
    for (const Command& c : stockroom::commands())
        if (rightOf(c) != -1)
            byRight[rightOf(c)] << &c;
    for (auto it = byRight.begin(); it != byRight.end(); ++it) {
        // Every right but the one the commands need; the administrator's
        // commands refuse an operator of every right.
        QString qx(stockroom::kRightCount, '1');
        if (it.key() >= 0)
            qx[it.key()] = '0';
        const QString empid = QStringLiteral("7%1").arg(it.key() + 10, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(loginOperator(empid, QStringLiteral("店员") + empid, qx));
        QList<std::pair<const Command*, Road>> writingWays;
        const QString before = databaseText(db());
        for (const Command* c : it.value())
            for (const Road& road : roadsTo(*c)) {
                if (road.viaWrites)
                    writingWays.append({c, road});
                else
                    expectRefused(*c, road);
            }
        EXPECT_EQ(databaseText(db()), before) << "right " << it.key();
        for (const auto& [c, road] : writingWays)
            expectRefused(*c, road);
    }
}

TEST_F(GateRoads, WithItsRightEveryRoadReachesTheCommandsWindow) {
    addOpenOrder();
    ASSERT_TRUE(
        loginOperator("7999", QStringLiteral("店员"), QString(stockroom::kRightCount, '1')));
    QList<const Command*> administrators;
    for (const Command& c : stockroom::commands()) {
        if (rightOf(c) == kAdministrator)
            administrators << &c;
        else if (rightOf(c) >= 0)
            for (const Road& road : roadsTo(c))
                expectReached(c, road);
    }
    ASSERT_TRUE(loginAdmin());
    for (const Command* c : std::as_const(administrators))
        for (const Road& road : roadsTo(*c))
            expectReached(*c, road);
}

// ---- windows reached without a key

// Who may write in a window an operator reaches without a key.
enum class Writer {
    Everyone,      // what the window writes is any operator's
    Administrator, // the window is the settings menu's: read-only to anyone else
};

struct KeylessWindow {
    const char* window;
    Writer writer;
    const char* writes; // what it writes, for the reader
    // What the operator finds there, checked in the window (may be empty).
    std::function<void(QWidget&)> asOperator = {};
};

// Every window the main window's roads reach without asking a key, with who
// writes there. None is an administrator's: the settings and analysis
// commands refuse anyone else whatever road asks (TMainfrm::execute).
const QList<KeylessWindow>& keylessWindows() {
    static const QList<KeylessWindow> t = {
        // Commands whose caption names no right (the gate lets them pass).
        {"TFrmselectz", Writer::Everyone, "a query: document headers"},
        {"TFrmselectmx", Writer::Everyone, "a query: document lines"},
        {"TQ_dategoods", Writer::Everyone, "a query: a kind's date reports"},
        {"TFrmpurzh", Writer::Everyone, "a query: purchase returns together"},
        {"TFrmwhozh", Writer::Everyone, "a query: wholesale returns together"},
        {"TFrmabout", Writer::Everyone, "nothing: the about box"},
        {"TFrmlogin", Writer::Everyone, "nothing: another operator's login"},
        // The window of 库存种类, 货品品牌 and 单据编号 too: this road shows
        // the password page alone, so those pages' writes are not offered.
        {"TFrmkindbrand", Writer::Everyone, "his own password",
         [](QWidget& w) {
             auto* pages = w.findChild<QStackedWidget*>("pages");
             ASSERT_NE(pages, nullptr);
             EXPECT_EQ(pages->currentWidget()->objectName(), "p_password");
             for (int i = 0; i < pages->count(); ++i)
                 if (pages->widget(i) != pages->currentWidget())
                     for (QWidget* c : pages->widget(i)->findChildren<QWidget*>())
                         EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
         }},
    };
    return t;
}

class KeylessRoads : public GateRoads {
protected:
    // Every road the main window offers, found as a user finds them: each
    // item of the menus, each picture button of every page, each label.
    QList<Road> offeredRoads() {
        QList<Road> roads;
        for (const auto& [path, a] : offeredMenuItems(Mainfrm->menuBar()))
            roads << direct(path, [a] { a->trigger(); });
        for (QToolButton* b : Mainfrm->findChildren<QToolButton*>())
            if (b->isEnabled() && !b->objectName().isEmpty())
                roads << direct("button " + b->objectName(), [b] { b->click(); });
        for (QLabel* l : Mainfrm->findChildren<QLabel*>())
            if (!l->objectName().isEmpty())
                roads << direct("label " + l->objectName(),
                                [l] { QTest::mouseClick(l, Qt::LeftButton); });
        return roads;
    }
    // Takes the road with every question answered No (the exit keeps the
    // program); the classes of the windows shown, modal or not, each handed
    // to `inWindow` before it goes.
    QStringList takeDeclining(const Road& road, const std::function<void(QWidget&)>& inWindow) {
        messages_.clear();
        messages_.answers = QList<ui::Answer>(4, ui::Answer::No);
        const QStringList shown = takeRoad(road.take, inWindow);
        messages_.answers.clear();
        return shown;
    }
};

// An operator without a single right takes every road the main window
// offers him: each window he reaches without a key stands in the table, so a
// new road to a window shows here, and each shows him what the table says.
TEST_F(KeylessRoads, EveryWindowReachedWithoutAKeyIsKnownWithWhoWritesThere) {
    ASSERT_TRUE(
        loginOperator("7001", QStringLiteral("店员"), QString(stockroom::kRightCount, '0')));
    QMap<QString, const KeylessWindow*> known;
    for (const KeylessWindow& k : keylessWindows())
        known.insert(QString::fromUtf8(k.window), &k);
    QMap<QString, QStringList> reached;
    for (const Road& road : offeredRoads()) {
        SCOPED_TRACE(road.name.toStdString());
        const QStringList shown = takeDeclining(road, [&](QWidget& w) {
            const KeylessWindow* k = known.value(QString::fromLatin1(w.metaObject()->className()));
            if (k && k->asOperator)
                k->asOperator(w);
        });
        if (messages_.texts().contains(kNoRight))
            continue;
        for (const QString& cls : shown)
            reached[cls] << road.name;
    }
    for (auto it = reached.begin(); it != reached.end(); ++it)
        EXPECT_TRUE(known.contains(it.key()))
            << it.key().toStdString() << " reached without a key by "
            << it.value().join(", ").toStdString();
    for (auto it = known.begin(); it != known.end(); ++it)
        EXPECT_TRUE(reached.contains(it.key()))
            << it.key().toStdString() << " is reached by no road";
    ASSERT_TRUE(Mainfrm->isVisible());
}

} // namespace gate_roads
