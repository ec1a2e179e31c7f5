// Tests of the per-sale commission details: the list, its report and the employee's ticket.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/staff/Tfrm_ygdctcmx.h"
#include "frontdesk/staff/sale_commissions.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// Checks the commission window and the query behind its ticket against a few bills seeded in
// SetUp. Two bills fall on 2026-06-15 and one on the next day, and E1 and E2 change places as
// beautician and assistant between lines, so the expected counts and sums can be worked out by
// hand. The window fills the shared dm->ADOQ_dctc, which the tests read back. Printing goes to a
// recording printer held by the fixture, which must be installed before a test prints and removed
// before the fixture dies.
class SaleCommissions : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is tested here before
        // frm_main and db() are used. TearDown still runs after this return, and deleting the null
        // w does nothing.
        if (HasFatalFailure())
            return;
        print::setService(&printer_);
        db().insert(
            "tbl_employee",
            {{"empid", u("E1")}, {"empname", u("李丽")}, {"email", u("ll")}, {"zt", u("在职")}});
        // Bill S1: two cash lines of 李丽 (received 150 once), one card line.
        bill("S1", "150");
        line("S1", "L1", "面部", "100", 1, 0, "否", "是", "E1", "李丽", "", "", "10", "2");
        line("S1", "L2", "面部", "50", 1, 0, "否", "否", "E1", "李丽", "E2", "王芳", "5", "3");
        // The one card line: it counts for 200 × 2 × 0.5 = 200 by itself, while cash lines count
        // through the amount received on their bill.
        line("S1", "L3", "身体", "200", 2, 0.5, "是", "是", "E1", "李丽", "", "", "20", "0");
        // Bill S2: 李丽 assists; a voided line; a line of another bill day.
        bill("S2", "80");
        line("S2", "L4", "头发", "80", 1, 0, "否", "否", "E2", "王芳", "E1", "李丽", "8", "4");
        // The last argument voids this line. If the list took it in, the first query would give 5
        // rows instead of 4.
        line("S2", "L5", "头发", "80", 1, 0, "否", "否", "E1", "李丽", "", "", "8", "0", "是");
        bill("S3", "60", "2026-06-16");
        line("S3", "L6", "头发", "60", 1, 0, "否", "否", "E1", "李丽", "", "", "6", "0");
        w = new Tfrm_ygdctcmx(frm_main->session(), frm_main);
        w->show();
    }
    void TearDown() override {
        // w was created under frm_main, so it goes while the base environment still stands.
        delete w;
        // printer_ is a member of the fixture; the global service must not keep pointing to it
        // after the test.
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    // The default time of 17:30 matters: a query from the 15th to the 15th has to take in the
    // whole last day, not just its midnight.
    void bill(const char* id, const char* ssje, const char* date = "2026-06-15 17:30:00") {
        db().insert("tbl_salevou", {{"saleid", u(id)},
                                    {"saledate", u(date)},
                                    {"ssje", u(ssje)},
                                    {"ynback", u("否")},
                                    {"memname", u("张三")}});
    }
    // Writes one sale line into two tables joined by lsid: the goods and people in tbl_salevoumx,
    // the two commission amounts in tbl_saleemployee. A line without the second row would have no
    // commission to report.
    void line(const char* saleid, const char* lsid, const char* name, const char* price, int num,
              double kw, const char* card, const char* point, const char* mrsno, const char* mrs,
              const char* zlno, const char* zl, const char* mrstc, const char* zltc,
              const char* back = "否") {
        db().insert("tbl_salevoumx", {{"saleid", u(saleid)},
                                      {"lsid", u(lsid)},
                                      {"proname", u(name)},
                                      {"prokind", u("服务")},
                                      {"salemoney", u(price)},
                                      {"salenum", num},
                                      {"kwdiscount", kw},
                                      {"ynsub", u(card)},
                                      {"ynpoint", u(point)},
                                      {"mrsno", u(mrsno)},
                                      {"mrsname", u(mrs)},
                                      {"zlno", u(zlno)},
                                      {"zlname", u(zl)},
                                      {"ynsave", u("是")},
                                      {"ynback", u(back)}});
        db().insert("tbl_saleemployee",
                    {{"lsid", u(lsid)}, {"mrstc", u(mrstc)}, {"zltc", u(zltc)}});
    }
    // Types "ll", the value seeded in E1's email column, and takes the match with Return, which
    // fills empno as well as empname.
    void pick() {
        QTest::keyClicks(w->empname, "ll");
        QTest::keyClick(w->empname, Qt::Key_Return);
    }
    print::RecordingPrinter printer_;
    Tfrm_ygdctcmx* w = nullptr;
};

TEST_F(SaleCommissions, ListFiltersByTheDaysAndThePickedEmployee) {
    w->SpeedButton2->click();
    EXPECT_EQ(dm->ADOQ_dctc->rowCount(), 4); // the voided line and the next day left out
    pick();
    EXPECT_EQ(w->empno->text(), u("E1"));
    w->SpeedButton2->click();
    EXPECT_EQ(dm->ADOQ_dctc->rowCount(), 4); // as beautician or assistant
    w->empname->clear();
    w->empname->insert(u("王芳")); // typed over the pick: by name
    // The signal is emitted by hand so that the window sees the name as typed by a user. It must
    // then drop the number of the earlier pick, or the query would still go by E1.
    Q_EMIT w->empname->textEdited(w->empname->text());
    EXPECT_TRUE(w->empno->text().isEmpty());
    w->SpeedButton2->click();
    // L2, where 王芳 assists, and L4, where she is the beautician.
    EXPECT_EQ(dm->ADOQ_dctc->rowCount(), 2);
    w->dtp_z->setDate(QDate(2026, 6, 16));
    w->empname->clear();
    w->SpeedButton2->click();
    // L1 to L4 and L6: with number and name both empty, no employee filter applies, and the voided
    // L5 stays out.
    EXPECT_EQ(dm->ADOQ_dctc->rowCount(), 5);

    const print::Grid g = w->report();
    EXPECT_EQ(g.titleLines.value(1), u("查询日期：从 2026-06-15 到 2026-06-16"));
    EXPECT_EQ(g.headers.last(), u("美容师1提成"));
    EXPECT_EQ(g.rows.size(), 5);
    bool previewed = false;
    // The script is queued before the click because the preview is handled while the click is
    // still running. Rejecting it must leave the printer without a job.
    ui::pushDialogScript([&](QDialog& d) {
        previewed = dynamic_cast<print::PreviewDialog*>(&d) != nullptr;
        d.reject();
    });
    w->SpeedButton4->click();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(printer_.jobs.isEmpty());
}

TEST_F(SaleCommissions, TicketCountsABillsReceivedAmountOncePerBill) {
    const auto t = salecommissions::ticket(db(), QDate(2026, 6, 15), QDate(2026, 6, 15),
                                           {u("E1"), u("李丽")}, false);
    // 150 once for S1's cash lines + the card line 2 × 200 × 0.5.
    EXPECT_EQ(t.received.toString(2), u("350.00"));
    EXPECT_EQ(t.pointTotal.toString(2), u("350.00")); // L1 (cash, bill once) + L3 (card)
    EXPECT_EQ(t.pointCount, 2);
    EXPECT_EQ(t.lineCount, 3);
    // 10 + 5 + 20 from L1 to L3. The assistant amounts 2 and 3 on the same lines are not part of
    // the beautician's ticket.
    EXPECT_EQ(t.commission.toString(2), u("35.00"));
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_EQ(t.rows[2].proname, u("身体"));
    EXPECT_EQ(t.rows[2].value.toString(2), u("200.00"));
}

TEST_F(SaleCommissions, TicketPrintsAtItsPositionsInTheAssistantRole) {
    pick();
    // With these two buttons checked, the same SpeedButton4 that opened a preview for the list
    // prints a ticket at once.
    w->RadioButton2->setChecked(true);
    w->RadioButton3->setChecked(true);
    w->SpeedButton4->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* dev = printer_.last();
    // A text that was not drawn gives (-1, -1), so a missing text shows up as a failed comparison
    // with a readable value.
    const auto at = [&](const QString& s) {
        const print::DrawnText* t = dev->find(s);
        return t ? t->topLeft.toPoint() : QPoint(-1, -1);
    };
    EXPECT_EQ(at(u("李丽 助理提成明细")), QPoint(90, 53));
    EXPECT_EQ(dev->find(u("李丽 助理提成明细"))->family, u("楷体"));
    EXPECT_EQ(at(u("实收总额：")), QPoint(0, 66));
    EXPECT_EQ(at(u("80")), QPoint(100, 66)); // the bill where 李丽 assists
    EXPECT_EQ(at(u("4")), QPoint(285, 66));
    // One detail row at c = 91: its texts at y = c + 42, the flag "无".
    EXPECT_EQ(at(u("头发")), QPoint(10, 133));
    EXPECT_EQ(at(u("无")), QPoint(340, 133));
    EXPECT_EQ(dev->findStarting(u("电    话:"))->topLeft.toPoint(), QPoint(0, 91 + 13 + 53));
}

// 员工提成明细（员工只读）: each employee's own view, also for an operator
// without any right, while other employees' lines exist.
TEST_F(SaleCommissions, OwnViewListsOnlyTheOperatorsLines) {
    addEmployee("E2", u("王芳"), "pw", u("在职"), QString(65, '0'));
    ASSERT_TRUE(loginAs("E2", "pw"));
    // Drops whatever the login said, so the check below concerns the command alone.
    messages_.clear();
    frm_main->runCommand("N95");
    EXPECT_TRUE(messages_.texts().isEmpty());
    Tfrm_ygdctcmx* own = nullptr;
    // The fixture's w is a child of frm_main too, so it has to be skipped to find the window the
    // command opened.
    for (Tfrm_ygdctcmx* x : frm_main->findChildren<Tfrm_ygdctcmx*>())
        if (x != w)
            own = x;
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(own->empno->text(), u("E2"));
    EXPECT_EQ(own->empname->text(), u("王芳"));
    EXPECT_TRUE(own->empno->isReadOnly());
    EXPECT_TRUE(own->empname->isReadOnly());
    own->dtp_rq->setDate(QDate(2026, 6, 15));
    own->dtp_z->setDate(QDate(2026, 6, 16));
    own->SpeedButton2->click();
    ASSERT_EQ(dm->ADOQ_dctc->rowCount(), 2); // L2 as assistant, L4 as beautician
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE(dm->ADOQ_dctc->value(r, "mrsno").toString() == u("E2") ||
                    dm->ADOQ_dctc->value(r, "zlno").toString() == u("E2"));
    own->close();
}

TEST_F(SaleCommissions, EnterMovesOnAsTab) {
    w->activateWindow();
    w->dtp_rq->setFocus();
    QTest::keyClick(w->dtp_rq, Qt::Key_Return);
    // focusWidget() names the child that holds the focus within this window, even if the platform
    // has not made the window active.
    EXPECT_EQ(w->focusWidget(), static_cast<QWidget*>(w->dtp_z));
}

} // namespace
