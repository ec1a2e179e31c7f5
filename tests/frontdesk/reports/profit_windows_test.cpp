// Tests of the gross profit, expense statistics and staff turnover windows and their printouts.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/reports/TFrmmltj.h"
#include "frontdesk/reports/TFrmygryye.h"
#include "frontdesk/reports/TFrmzctj.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "report_fixture.h"
#include "support/frontdesk_env.h"
#include "support/legibility.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;

namespace {

// Fixture for the report windows that puts a recording printer in place of the print service, so a
// print command leaves a job whose pages and texts a test can read back. Tests fill the tables,
// open a window, press its compute button and then its print button, and compare the fields, the
// grid and the recorded page.
class ProfitWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        print::setService(&printer_);
    }
    void TearDown() override {
        // The service holds a plain pointer to a member of this fixture, so it is cleared here,
        // before the fixture and its printer are destroyed.
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    frontdesk::Session& session() { return frm_main->session(); }
    // Rows are dated by the session's clock rather than the machine's, so they fall in the range
    // the windows open with, which the tests mostly leave as it is.
    QString today() { return session().now().date().toString("yyyy-MM-dd"); }
    // A service line of bill B1 credited to the staff member.
    void addServiceLine(const char* lsid, const char* staff, const char* money = "10") {
        // The line hangs on bill B1, which the calling test adds itself. Kind and item are the
        // same on each call, so two lines differ by id, employee and amount.
        LineSpec l;
        l.saleid = "B1";
        l.lsid = lsid;
        l.prokind = "服务";
        l.proid = "S1";
        l.mrsname = staff;
        l.salemoney = money;
        addLine(db(), l);
    }
    // Texts keep the recorder's order, which the turnover test relies on when it reads heading,
    // line and range by index.
    QStringList pageTexts(const print::RecordingDevice& d, int p) {
        QStringList out;
        for (const print::DrawnText& t : d.pageTexts(p))
            out << t.text;
        return out;
    }
    print::RecordingPrinter printer_;
};

// With no goods lines there is no cost, so the profit is 100 taken less 20 of expenses, 80. The
// cash field keeps two decimals, while the profit is written without them.
TEST_F(ProfitWindows, GrossProfitClearsOnShowComputesAndPrintsOnePage) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容", "否", "1", "100");
    db().insert("费用支出", {{"支出日期", today()}, {"金额", "20"}});
    TFrmmltj w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(w.LabeledEdit1->text(), "100.00");
    EXPECT_EQ(w.LabeledEdit4->text(), "80");
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    EXPECT_EQ(d->pages, 1);
    EXPECT_TRUE(d->find(QStringLiteral("毛        利：80")));
    EXPECT_TRUE(d->find(QStringLiteral("统计日期：") + today() + QStringLiteral(" 到 ") + today()));
    // The same window object is hidden and shown again, so the empty field proves that showing
    // clears old figures, not merely that a new window starts blank.
    w.hide();
    w.show();
    EXPECT_TRUE(w.LabeledEdit1->text().isEmpty());
}

// Two entries of the same item, 7.5 and 2.5, come out as one row of 10. The total line writes that
// sum as 10.00, while the grid shows the plain 10.
TEST_F(ProfitWindows, ExpenseListShowsItsItemsAndPrintsItsRangeLineAndSummary) {
    ASSERT_TRUE(loginAdmin());
    db().insert("费用支出", {{"支出日期", today()}, {"项目名称", "水费"}, {"金额", "7.5"}});
    db().insert("费用支出", {{"支出日期", today()}, {"项目名称", "水费"}, {"金额", "2.5"}});
    TFrmzctj w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("合计金额 :10.00"));
    EXPECT_EQ(w.items()->rowCount(), 1);
    // The grid shows the item and its sum under the table's Chinese names.
    const QAbstractItemModel* shown = w.DBGrid1->model();
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("水费"));
    EXPECT_EQ(shown->index(0, 1).data().toString(), QStringLiteral("10"));
    // The start date moves after the run, and the printed range line is expected to name yesterday
    // to today. The total stays 10.00 over either range, since both entries are dated today.
    w.DateTimePicker1->setDate(session().now().date().addDays(-1));
    QStringList texts;
    // The script is queued before the click because the preview opens during it. It copies the
    // texts out while the dialog exists, then rejects it so the click can return.
    ui::pushDialogScript([&](QDialog& dlg) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&dlg);
        ASSERT_TRUE(p);
        print::RecordingDevice dev(96, print::a4Pixels(false));
        p->draw(dev);
        texts = pageTexts(dev, 0);
        dlg.reject();
    });
    QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(texts.contains(QStringLiteral("统计日期:从") +
                               session().now().date().addDays(-1).toString("yyyy-MM-dd") +
                               QStringLiteral("到") + today()));
    EXPECT_TRUE(texts.contains(QStringLiteral("合计金额：")));
    EXPECT_TRUE(texts.contains("10.00"));
}

// Print pressed before any run gives the message and no job. After the run there is one page per
// employee, with 乙 ahead of 甲 although 甲's line was added first.
TEST_F(ProfitWindows, TurnoverRefusesAnEarlyPrintThenPrintsAPagePerEmployee) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容");
    addServiceLine("L1", "甲");
    addServiceLine("L2", "乙");
    TFrmygryye w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(messages_.last(), QStringLiteral("单据为空,无需打印!"));
    EXPECT_TRUE(printer_.jobs.isEmpty());
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(w.result()->rowCount(), 2);
    QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    ASSERT_EQ(d->pages, 2);
    // Reading with value() gives an empty string for a missing text, so a short page fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(pageTexts(*d, 0).value(0), QStringLiteral("【乙 的创收统计】"));
    EXPECT_EQ(pageTexts(*d, 1).value(0), QStringLiteral("【甲 的创收统计】"));
    EXPECT_EQ(pageTexts(*d, 1).value(1), QStringLiteral("服务  美容  10.00 元"));
    EXPECT_EQ(pageTexts(*d, 1).value(2),
              QStringLiteral("[从") + today() + QStringLiteral("到") + today() + "]");
}

// The grid's amounts read alike on every engine: "4053.6" and "100", not
// the server's "4053.60" and "100.00".
TEST_F(ProfitWindows, TurnoverGridShowsAmountsAsTaken) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容");
    addServiceLine("L1", "甲", "4053.6");
    addServiceLine("L2", "乙", "100");
    TFrmygryye w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    QAbstractItemModel* m = w.DBGrid1->model();
    // Checks that column 3 is the amount before the loop reads it by number.
    ASSERT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("金  额"));
    QStringList amounts;
    for (int r = 0; r < m->rowCount(); ++r)
        amounts << m->index(r, 0).data().toString() + " " + m->index(r, 3).data().toString();
    // Sorted so that the comparison does not depend on the order of the rows.
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("乙 100"), QStringLiteral("甲 4053.6")}));
}

// The summary pages printed through their commands on each paper: every
// text stands apart inside the printable area, and on A4 none is too small.
TEST_F(ProfitWindows, SummaryPagesPrintLegiblyOnEachPaper) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容", "否", session().op.no, "100");
    LineSpec l;
    l.saleid = "B1";
    l.lsid = "L1";
    l.prokind = "服务";
    l.proid = "S1";
    l.mrsname = "甲";
    l.salemoney = "100";
    addLine(db(), l);
    db().insert("费用支出", {{"支出日期", today()}, {"金额", "20"}});
    struct Case {
        const char* name;
        // Each function builds its own window, which is gone when it returns, so no figures carry
        // over from one paper to the next.
        std::function<void()> print; // computes, then prints through the window's commands
    };
    const Case cases[] = {
        {"毛利统计",
         [&] {
             TFrmmltj w(session(), frm_main);
             w.show();
             QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
             QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
         }},
        {"员工日营业额汇总",
         [&] {
             TFrmygryye w(session(), frm_main);
             w.show();
             QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
             QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
         }},
        {"每日现金收入",
         [&] {
             Tfrm_mrxjsr w(session(), frm_main);
             w.show();
             QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
             QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
         }},
    };
    for (const print::Paper& paper : {print::a4Portrait(), print::a5Landscape(), print::roll80()})
        for (const Case& c : cases) {
            // The printer is shared by all nine combinations of paper and report. Emptying its
            // jobs makes the count of one, and the job read by last(), belong to this print alone.
            printer_.jobs.clear();
            // Set before the print runs, since the page is laid out for the paper the printer has
            // then.
            printer_.paper = paper;
            c.print();
            ASSERT_EQ(printer_.jobs.size(), 1) << c.name;
            const QStringList f = testing_support::legibilityFaults(
                *printer_.last(), paper.name == print::a4Portrait().name);
            // At most the first eight faults are listed, to keep a failure readable.
            EXPECT_TRUE(f.isEmpty()) << c.name << " on " << paper.name.toStdString() << ":\n"
                                     << f.mid(0, 8).join('\n').toStdString();
        }
}

// Without a printer the print command opens the preview of the page, laid
// out in the printable area of its paper as a printer would print it.
TEST_F(ProfitWindows, WithoutAPrinterThePrintCommandPreviewsThePage) {
    ASSERT_TRUE(loginAdmin());
    db().insert("费用支出", {{"支出日期", today()}, {"金额", "20"}});
    // The predicate answers that there is no printer, which sends the print command to the
    // preview.
    print::DefaultPrinter none([] { return false; });
    print::setService(&none);
    Tfrm_mrxjsr w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    std::shared_ptr<print::RecordingDevice> dev;
    // Starts as true so that the later check fails if the script never ran.
    bool fullPage = true;
    ui::pushDialogScript([&](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p);
        fullPage = p->printer()->fullPage();
        dev = std::make_shared<print::RecordingDevice>(print::a4Portrait(), 72);
        p->draw(*dev);
        d.reject();
    });
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    print::setService(&printer_);
    // No script left over means the preview did open and was handled. The two checks after it rule
    // out a message box and a job sent to the recording printer.
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_TRUE(printer_.jobs.isEmpty());
    ASSERT_TRUE(dev);
    EXPECT_FALSE(fullPage);
    // 费用支出 under 现金实收总额, clear of 执行总额.
    const print::DrawnText* t = dev->findStarting(QStringLiteral("费 用 支 出："));
    ASSERT_TRUE(t);
    // Coordinates are those of the recording device made with 72 above, with half a unit allowed
    // for rounding.
    EXPECT_NEAR(t->topLeft.x(), 120, 0.5);
    EXPECT_NEAR(t->topLeft.y(), 225, 0.5);
}

} // namespace
