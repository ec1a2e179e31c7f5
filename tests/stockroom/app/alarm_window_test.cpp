// Tests of the stock alarm.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "db/setup.h"
#include "stockroom/app/TFrmlogin.h"

#include "stockroom/app/Twarning_frm.h"
#include "stockroom/app/stock_alarm_ui.h"
#include "stockroom/master/master_env.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

class AlarmTest : public MasterTest {
protected:
    bool logInAdmin() const override { return false; } // the alarm does not wait for a login

    void goods(const QString& id, const QVariant& up, const QVariant& down) {
        db().insert("tbl_goods", {{"goods_id", id},
                                  {"goods_name", QString("品" + id)},
                                  {"goods_limup", up},
                                  {"goods_limdown", down}});
    }
    // Stock of a goods item in a warehouse, through a purchase receipt.
    void stock(const QString& id, const QString& warehouse, const QString& qty) {
        const QString doc = QString("RK" + id + warehouse);
        db().insert("new_instore", {{"instore_id", doc}, {"instore_date", "2026-06-01"}});
        db().insert("new_goods", {{"voucher_id", doc},
                                  {"voucher_kind", "3"},
                                  {"goods_id", id},
                                  {"goods_name", QString("品" + id)},
                                  {"goods_num", qty},
                                  {"warehouse", warehouse}});
        testing_support::rebuildStock(db());
    }

    struct Shown {
        QString heading;
        QStringList names;
        QStringList quantities; // in the rows' order
    };
    // Runs the alarm as the main window's timer does; each list window is
    // read and closed.
    QList<Shown> runAlarm() {
        QList<Shown> shown;
        for (int i = 0; i < 2; ++i)
            ui::pushDialogScript([&shown](QDialog& d) {
                auto* w = qobject_cast<stockroom::Twarning_frm*>(&d);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->windowTitle(), w->Label1->text());
                EXPECT_EQ(w->focusWidget(), w->Button1);
                Shown s{w->Label1->text(), {}};
                auto* m = w->DBGrid1->model();
                EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "货品名称");
                EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "货品数量");
                for (int r = 0; r < m->rowCount(); ++r) {
                    s.names << m->index(r, 0).data().toString();
                    s.quantities << m->index(r, 1).data().toString();
                }
                s.names.sort();
                shown << s;
                w->Button1->click();
            });
        Mainfrm->Timer2->start();
        stockroom::stockAlarm(Mainfrm, Mainfrm->Timer2);
        EXPECT_FALSE(Mainfrm->Timer2->isActive());
        // Scripts for windows that did not come are dropped.
        ui::setDialogScripting(false);
        ui::setDialogScripting(true);
        return shown;
    }
};

TEST_F(AlarmTest, ListsStockAtOrBeyondItsLimitsOncePerWarehouse) {
    goods("UP", 10, 1);                    // at its upper limit
    goods("LOW", 10, 3);                   // at its lower limit
    goods("MID", 10, 3);                   // between
    goods("ZERO", 0, QVariant());          // upper limit 0: listed with stock 0
    goods("NONE", QVariant(), QVariant()); // no limits: in neither list
    goods("TWO", 5, 0);                    // over in two warehouses
    stock("UP", "主仓库", "10");
    stock("LOW", "主仓库", "3");
    stock("MID", "主仓库", "5");
    stock("ZERO", "主仓库", "0");
    stock("NONE", "主仓库", "1000");
    stock("TWO", "主仓库", "6");
    stock("TWO", "二号库", "7");
    const QList<Shown> shown = runAlarm();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].heading, "超过库存上限的货品有：");
    EXPECT_EQ(shown[0].names, QStringList({"品TWO", "品TWO", "品UP", "品ZERO"}));
    EXPECT_EQ(shown[1].heading, "低于库存下限的货品有：");
    EXPECT_EQ(shown[1].names, QStringList({"品LOW"}));
}

// A quantity reads as it was counted on every engine: "10", not "10.0000".
TEST_F(AlarmTest, QuantitiesReadAsCounted) {
    goods("UP", 10, 1);
    goods("LOW", 10, 3);
    stock("UP", "主仓库", "10");
    stock("LOW", "主仓库", "2.5");
    const QList<Shown> shown = runAlarm();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].quantities, QStringList{"10"});
    EXPECT_EQ(shown[1].quantities, QStringList{"2.5"});
}

TEST_F(AlarmTest, OnlyTheUnderLimitListWhenNothingIsOver) {
    goods("LOW", 10, 3);
    stock("LOW", "主仓库", "2");
    const QList<Shown> shown = runAlarm();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].heading, "低于库存下限的货品有：");
}

TEST_F(AlarmTest, NoRowsNoWindow) {
    goods("MID", 10, 3);
    stock("MID", "主仓库", "5");
    EXPECT_TRUE(runAlarm().isEmpty());
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(AlarmTest, AFailingQueryShowsItsErrorOnceAndTheTimerStaysOff) {
    // The server's database serves the later tests of this program too: the
    // view is only moved aside there, and back at the end.
    const bool server = db().engine() == db::Engine::PostgreSQL;
    db().exec(server ? "ALTER VIEW store RENAME TO store_aside" : "DROP VIEW store");
    const std::shared_ptr<void> back(nullptr, [&](void*) {
        if (server)
            db().exec("ALTER VIEW store_aside RENAME TO store");
    });
    Mainfrm->Timer2->start();
    stockroom::stockAlarm(Mainfrm, Mainfrm->Timer2);
    EXPECT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.first().kind, ui::MsgKind::Error);
    EXPECT_FALSE(Mainfrm->Timer2->isActive());
}

// The number and password typed while the alarm's moment comes, ten seconds
// after the start, go into the login and log the operator in; the alarm
// waits for the login, then shows its list, once.
TEST_F(AlarmTest, TheLoginKeepsItsKeysAndTheAlarmShowsOnceAfterIt) {
    goods("UP", 10, 1);
    stock("UP", "主仓库", "10");
    salondb::ensureAdministrator(db(), "9999", "admin");
    QCoreApplication::processEvents();
    ASSERT_TRUE(Frmlogin->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Frmlogin->l_id);
    // Keys go where the keyboard is; with no field to take them they are lost.
    const auto type = [](const char* keys, bool enter) {
        if (QWidget* f = QApplication::focusWidget())
            QTest::keyClicks(f, QString::fromUtf8(keys));
        if (QWidget* f = QApplication::focusWidget(); f && enter)
            QTest::keyClick(f, Qt::Key_Return);
    };
    bool typedAll = false;
    const auto typeTheRest = [&] {
        typedAll = true;
        type("99", true);
        type("admin", true);
    };
    int overTheLogin = 0, afterIt = 0;
    for (int i = 0; i < 2; ++i)
        ui::pushDialogScript([&](QDialog& d) {
            QCoreApplication::processEvents();
            ++(Frmlogin->loggedIn() ? afterIt : overTheLogin);
            // The cashier goes on typing whatever came up.
            if (!typedAll)
                typeTheRest();
            d.reject();
        });
    type("99", false);
    Mainfrm->Timer2Timer(); // the alarm's moment
    if (!typedAll)
        typeTheRest();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frmlogin->loggedIn());
    EXPECT_EQ(DataFrm->curuserid, "9999");
    EXPECT_EQ(overTheLogin, 0);
    EXPECT_EQ(afterIt, 1);
    EXPECT_FALSE(Mainfrm->Timer2->isActive());
    ui::setDialogScripting(false);
    ui::setDialogScripting(true);
}

} // namespace
