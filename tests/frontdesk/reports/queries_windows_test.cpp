// Tests of the query windows, driven offscreen by their object names: filters, pick lists, totals,
// grids and the detail window.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/reports/Tfrm_hyfwtj.h"
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"
#include "frontdesk/reports/Tfrm_kdzfzhcx.h"
#include "frontdesk/reports/Tfrm_tdmxcx.h"
#include "frontdesk/reports/Tfrm_yzhpsyqk.h"
#include "frontdesk/reports/Tfrmhpxscx.h"
#include "frontdesk/reports/Tfrmhpxsmx.h"
#include "report_fixture.h"
#include "support/frontdesk_env.h"
#include "support/legibility.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;

namespace {

// Opens the windows either through the main window's commands, as a user does, or directly as
// local objects with frm_main as parent. A local window is destroyed at the end of its test and
// then takes itself off its parent's child list.
class QueryWindows : public FrontdeskTest {
protected:
    frontdesk::Session& session() { return frm_main->session(); }
    // Taken from the session's clock, which also supplies the windows' opening dates, so seeded
    // bills fall inside the default period.
    QString today() { return session().now().date().toString("yyyy-MM-dd"); }
    void line(const QString& bill, const QString& lsid, const QString& kind, const QString& money,
              LineSpec l = {}) {
        addKindLine(db(), bill, lsid, kind, money, l);
    }
    // Goods G1 (cost 4) sold once today for 10 on a beauty bill.
    void oneGoodsSale() {
        db().insert("tbl_goods",
                    {{"goods_id", "G1"}, {"goods_name", "洗发水"}, {"goods_price", "4"}});
        addBill(db(), "B1", today(), "美容");
        LineSpec g;
        g.proid = "G1";
        g.proname = "洗发水";
        line("B1", "L1", "货品", "10", g);
    }
    // Sends real key events because setText would not emit QLineEdit's textEdited signal. The
    // field gets the focus first, as it would when a user types.
    void type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
    }
};

TEST_F(QueryWindows, ReportCommandsAreRegistered) {
    ASSERT_TRUE(loginAdmin());
    // Each command is offered: an enabled, visible item of its visible menu.
    const QList<QPair<const char*, const char*>> offered{
        {"N35", "N1"},  {"N102", "N1"}, {"N58", "N57"},  {"N24", "N57"}, {"N75", "N57"},
        {"N64", "N57"}, {"N76", "N57"}, {"N108", "N57"}, {"N60", "N57"}};
    // Finding the action is not enough: it must sit in the expected menu, and both the item and
    // the menu itself must be enabled and visible. The command code is streamed so that a failure
    // says which entry broke.
    for (const auto& [c, menu] : offered) {
        QAction* a = frm_main->commandAction(c);
        ASSERT_TRUE(a) << c;
        auto* m = frm_main->findChild<QMenu*>(menu);
        ASSERT_TRUE(m) << menu;
        EXPECT_TRUE(m->actions().contains(a)) << c;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << c;
        EXPECT_TRUE(m->menuAction()->isEnabled() && m->menuAction()->isVisible()) << c;
    }
    // These two windows are started by class name, not through a menu command.
    EXPECT_TRUE(frontdesk::startWindow("Tfrmyysrrbb"));
    EXPECT_TRUE(frontdesk::startWindow("Tfrmhpxsmx"));
}

TEST_F(QueryWindows, VoidBillsPresetFindsLastMonthsBillVoidedToday) {
    ASSERT_TRUE(loginAdmin());
    const QDate now = session().now().date();
    // The bill date is a month back while its line is voided today. Void bills are selected by
    // bill date, so a period of today alone would miss this one.
    addBill(db(), "OLD", now.addMonths(-1).toString("yyyy-MM-dd"), "美容", "是");
    LineSpec voided;
    voided.ynback = "是";
    voided.backdate = today();
    line("OLD", "L1", "服务", "10", voided);
    frm_main->commandAction("N75")->trigger();
    auto* w = frm_main->findChild<Tfrm_kdzfzhcx*>();
    ASSERT_TRUE(w);
    // Opening through the command presets a period wide enough to take in any real bill, and the
    // search then finds OLD without a change to the dates.
    EXPECT_EQ(w->DateTimePicker1->date(), QDate(1950, 1, 1));
    EXPECT_EQ(w->DateTimePicker2->date(), QDate(3000, 1, 1));
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w->bills()->rowCount(), 1);
    EXPECT_EQ(w->bills()->text("saleid"), "OLD");
    w->close();
}

TEST_F(QueryWindows, VoidLinesEmployeeListLoadsOnAnEmptiedField) {
    ASSERT_TRUE(loginAdmin());
    db().insert("tbl_employee", {{"empid", "E1"}, {"empname", "李丽"}, {"email", "ll"}});
    frm_main->commandAction("N64")->trigger();
    auto* w = frm_main->findChild<Tfrm_tdmxcx*>();
    ASSERT_TRUE(w);
    // The letter matches the email value "ll", the column in which the pick list looks up an
    // employee's code.
    type(w->mrsno, "l");
    ASSERT_TRUE(w->db_mrs->isVisible());
    QTest::keyClick(w->mrsno, Qt::Key_Backspace); // emptied: every employee is listed
    EXPECT_TRUE(w->mrsno->text().isEmpty());
    EXPECT_TRUE(w->db_mrs->isVisible());
    // A lower bound, so that employees created by the test's set-up do not matter.
    EXPECT_GE(w->db_mrs->model()->rowCount(), 1);
    w->close();
}

TEST_F(QueryWindows, GoodsDetailShowsAboveItsQueryWindow) {
    ASSERT_TRUE(loginAdmin());
    oneGoodsSale();
    frm_main->commandAction("N108")->trigger();
    auto* w = frm_main->findChild<Tfrmhpxscx*>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    // The signal is emitted directly in the next step, without a mouse event that would move the
    // grid's current row, so the row is set by hand first.
    w->sales()->setCurrentRow(0);
    w->DBGrid1->doubleClicked(w->DBGrid1->model()->index(0, 0));
    // startWindow returns the same detail window each time, so this reaches the one filled by the
    // double click.
    auto* d = qobject_cast<Tfrmhpxsmx*>(frontdesk::startWindow("Tfrmhpxsmx"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A native window handle exists only once the window has been created, so it is checked before
    // use.
    ASSERT_TRUE(d->windowHandle());
    // Both windows ask to stay on top, which alone does not settle their order. The transient
    // parent link is what makes the window system keep the detail above its query window.
    EXPECT_EQ(d->windowHandle()->transientParent(), w->windowHandle());
    d->close();
    w->close();
}

TEST_F(QueryWindows, SaleDetailQueriesTotalsAndPicksTheStaffMember) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容");
    LineSpec a;
    a.zlname = "乙";
    line("B1", "L1", "服务", "10", a);
    line("B1", "L2", "货品", "20");
    line("B1", "L3", "售卡", "30");
    // A course line has no total field of its own; it is there to show that its 5 lands in the
    // goods total.
    line("B1", "L4", "疗程", "5");
    addEmployee("E2", "乙", "x");
    // Gives the employee the lookup code that the typed Y has to match.
    db().exec("UPDATE tbl_employee SET email = 'YI' WHERE empid = 'E2'");
    Tfrm_kdmxcxfx w(session(), frm_main);
    w.show();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // 会员编号 is filled by the pick: 会员姓名 says that it takes the code.
    EXPECT_TRUE(w.memno->isReadOnly());
    EXPECT_EQ(w.memname->placeholderText(), QStringLiteral("输入会员代号查找"));
    type(w.mrsname, "Y");
    ASSERT_TRUE(w.db_mrs->isVisible());
    // Return takes the listed employee: the name replaces the typed code, the number goes to
    // mrsno, the list closes and the focus moves on to the next field.
    QTest::keyClick(w.mrsname, Qt::Key_Return);
    EXPECT_EQ(w.mrsname->text(), QStringLiteral("乙"));
    EXPECT_EQ(w.mrsno->text(), "E2");
    EXPECT_FALSE(w.db_mrs->isVisible());
    EXPECT_EQ(w.focusWidget(), w.suiEdit2);
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.lines()->rowCount(), 1); // the assistant's line
    // Emptying the name is enough to lift the staff filter, and all four lines come back.
    w.mrsname->clear();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.lines()->rowCount(), 4);
    EXPECT_EQ(w.fwze->text(), "10.0");
    // 20 from the goods line plus 5 from the course line.
    EXPECT_EQ(w.hpze->text(), "25.0"); // goods and the course line
    EXPECT_EQ(w.suiEdit1->text(), "30.0");
    QStringList labels;
    for (const QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("货品疗程总额：")))
        << labels.join(' ').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("售卡总额："))) << labels.join(' ').toStdString();
    // The preview comes to the front; the window is on top again after it.
    bool onTopDuring = true;
    int rows = 0;
    // Queued before the click because the preview holds up the click handler until it is closed.
    // The script runs while the dialog is open, draws it to a recording device and rejects it,
    // which lets the click return. The locals captured by reference are still alive then.
    ui::pushDialogScript([&](QDialog& d) {
        onTopDuring = w.windowFlags() & Qt::WindowStaysOnTopHint;
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        print::RecordingDevice dev(96, print::a4Pixels(false));
        p->draw(dev);
        rows = int(dev.find("B1") ? 1 : 0);
        EXPECT_TRUE(dev.find(QStringLiteral("开 单 明 细 查 询")));
        d.reject();
    });
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_FALSE(onTopDuring);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Two bills whose numbers begin alike print as two numbers, each whole with
// every caption; the item's long name beside them is what gives up room.
TEST_F(QueryWindows, SaleDetailPrintsEveryBillNumberWhole) {
    ASSERT_TRUE(loginAdmin());
    // The first 16 characters are the same, so numbers cut at that point would print alike.
    const QStringList bills = {"Bkd20261119090000500000", "Bkd202611190900011"};
    for (const QString& b : bills) {
        addBill(db(), b, today(), "美容");
        LineSpec l;
        // The neighbouring columns are filled with long values too, so that all of them compete
        // for the width of the page.
        l.proname = QString(20, QChar(0x62a4)); // the column's length
        l.memname = QStringLiteral("欧阳慕容司");
        l.cardid = "C2026111900001";
        l.cardname = QStringLiteral("至尊白金卡");
        l.lcid = "LC202611190001";
        line(b, b + "L", "服务", "9999.50", l);
    }
    Tfrm_kdmxcxfx w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w.lines()->rowCount(), 2);
    const QStringList captions = {"开单编号", "会员姓名", "档案编号", "项目类别", "项目名称",
                                  "单价",     "数量",     "卡编号",   "卡名称"};
    // Problems are collected and checked after the preview has closed, so one run reports all of
    // them and a bad text does not keep the script from closing the dialog.
    QStringList faults;
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        // The page takes its orientation from the preview, so the recorded layout is the one it
        // would print.
        print::RecordingDevice dev(96, print::a4Pixels(p->landscape()));
        p->draw(dev);
        for (const QString& t : bills + captions)
            if (!dev.find(t))
                faults << t + " not whole";
        faults << testing_support::cutFaults(dev, bills + captions) +
                      testing_support::legibilityFaults(dev, true);
        d.reject();
    });
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(QueryWindows, ServiceStatisticsOpensEmptyAndLeavesTheSharedSetAlone) {
    ASSERT_TRUE(loginAdmin());
    // This data set belongs to the shared data module, where other code may rely on its SQL. The
    // window has to query through a set of its own, which is shown by the text being unchanged at
    // the end.
    db::DataSet* shared = session().dm->ADOQ_salemx;
    const QString before = shared->sql();
    addBill(db(), "B1", today(), "美容");
    line("B1", "L1", "服务", "10");
    Tfrm_hyfwtj w(session(), frm_main);
    w.show();
    // Nothing is read on opening: the bill for today exists already, yet the grid stays empty
    // until the button is clicked.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w.DateTimePicker1->date(), session().now().date());
    // The seeded line sets no proname, so the fixture's default name is what this finds.
    w.proname->setText(QStringLiteral(" 服务 ")); // trimmed
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w.counts()->rowCount(), 1);
    EXPECT_EQ(w.counts()->text(QStringLiteral("数量")), "1");
    EXPECT_EQ(shared->sql(), before);
}

TEST_F(QueryWindows, VoidLinesClearedItemNameDropsTheHeldNumber) {
    ASSERT_TRUE(loginAdmin());
    db().insert(
        "tbl_servername",
        {{"serverid", "S1"}, {"servername", "护理"}, {"servercode", "HL"}, {"ynvolid", "是"}});
    addBill(db(), "B1", today(), "美容");
    LineSpec a, b;
    a.ynback = b.ynback = "是";
    a.backdate = b.backdate = today();
    a.proid = "S1";
    a.proname = "护理";
    line("B1", "L1", "服务", "10", a);
    line("B1", "L2", "货品", "25", b);
    Tfrm_tdmxcx w(session(), frm_main);
    w.show();
    // The kind is chosen before the code is typed, so that the pick list offers services.
    w.prokind->setCurrentText(QStringLiteral("服务"));
    type(w.procode, "H");
    ASSERT_TRUE(w.db_servername->isVisible());
    QTest::keyClick(w.procode, Qt::Key_Return);
    // The pick keeps the service number out of sight of the user, beside the visible name. It has
    // to go when the name is emptied, or later searches would still be narrowed to S1.
    EXPECT_EQ(w.heldProid, "S1");
    EXPECT_EQ(w.proname->text(), QStringLiteral("护理"));
    EXPECT_EQ(w.focusWidget(), w.cardid);
    w.proname->clear();
    w.procode->clear();
    // The kind filter must be taken back as well, or the goods line L2 would stay hidden.
    w.prokind->setCurrentIndex(0);
    EXPECT_TRUE(w.heldProid.isEmpty());
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    // A number still held would leave just L1 here; both lines show that it was dropped.
    EXPECT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(w.fwze->text(), "10.00");
    EXPECT_EQ(w.hpze->text(), "25.00");
}

TEST_F(QueryWindows, VoidBillsShowTheClickedBillsLinesInTheirOwnSet) {
    ASSERT_TRUE(loginAdmin());
    // The lines of the clicked bill must be loaded into the window's own set, so the SQL of this
    // shared one is compared before and after.
    db::DataSet* billingLines = session().dm->ADOQ_salevoumx;
    const QString before = billingLines->sql();
    addBill(db(), "B1", today(), "美容", "是");
    line("B1", "L1", "服务", "10");
    line("B1", "L2", "服务", "10");
    Tfrm_kdzfzhcx w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w.bills()->rowCount(), 1);
    // Emits the grid's signal directly, and the lines of the bill at that index are loaded in
    // response.
    w.DBGrid1->clicked(w.DBGrid1->model()->index(0, 0));
    EXPECT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(billingLines->sql(), before);
}

// The two grids work in steps. Clicking a presale lists its uses and counts them; clicking a use
// then narrows the list to the service of that row and counts again.
TEST_F(QueryWindows, UsageCountsAndTheServiceOfTheClickedRow) {
    ASSERT_TRUE(loginAdmin());
    db().insert("tbl_goodsys", {{"ysid", "Y1"},
                                {"goodsid", "G1"},
                                {"goodsname", "精油"},
                                {"ysdate", today()},
                                {"ynvolid", "是"}});
    addBill(db(), "B1", today(), "美容");
    LineSpec a, b;
    a.proid = "S1";
    a.proname = "护理";
    b.proid = "S2";
    b.proname = "按摩";
    line("B1", "L1", "服务", "10", a);
    line("B1", "L2", "服务", "10", a);
    line("B1", "L3", "服务", "10", b);
    for (const char* l : {"L1", "L2", "L3"})
        db().insert("tbl_usegoods", {{"lsid", l}, {"ysid", "Y1"}});
    Tfrm_yzhpsyqk w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(w.presales()->rowCount(), 1);
    w.DBGrid1->clicked(w.DBGrid1->model()->index(0, 0));
    // One use for each of L1, L2 and L3, whatever the service.
    EXPECT_EQ(w.Label_count->text(), QStringLiteral("货品使用次数：3次"));
    // The first use belongs to 护理. As the signal is emitted by hand, the current row is set
    // beforehand.
    w.usage()->setCurrentRow(0);
    w.DBGrid2->clicked(w.DBGrid2->model()->index(0, 0));
    EXPECT_EQ(w.Label_service->text(), QStringLiteral("护理"));
    EXPECT_EQ(w.Label_servicecount->text(), QStringLiteral("2次"));
    // The use of 按摩 has left the grid, which now agrees with the count in the label.
    EXPECT_EQ(w.usage()->rowCount(), 2);
}

TEST_F(QueryWindows, GoodsSalesTotalsAndTheDetailWindowHidesOnClose) {
    ASSERT_TRUE(loginAdmin());
    oneGoodsSale();
    Tfrmhpxscx w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    // One piece sold at 10 with a cost of 4 leaves a profit of 6.
    EXPECT_EQ(w.Label_total->text(), QStringLiteral("合计金额：￥10.00 元    利润金额：￥6.00 元"));
    w.sales()->setCurrentRow(0);
    w.DBGrid1->doubleClicked(w.DBGrid1->model()->index(0, 0));
    auto* d = qobject_cast<Tfrmhpxsmx*>(frontdesk::startWindow("Tfrmhpxsmx"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->lines()->rowCount(), 1);
    d->close();
    EXPECT_FALSE(d->isVisible());
    // Closing must hide the detail window and not delete it: the pointer is still used after
    // close, and startWindow has to return that same object.
    EXPECT_EQ(frontdesk::startWindow("Tfrmhpxsmx"), d);
}

} // namespace
