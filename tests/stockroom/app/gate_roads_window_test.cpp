// Every road to a gated back-store command meets the gate: its menu item,
// its picture button (and the label of 建立采购单), 添加 of the management
// window of its kind, 入库 of the open purchase orders and 货品信息 of the
// line picker. Without the right each road is refused with the gate's word,
// nothing opens and nothing is written; with it each road reaches the window.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QPushButton>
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

} // namespace gate_roads
