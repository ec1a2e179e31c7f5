// Tests of 挂帐 on the bill page: the item is held with its line and written by the bill's save,
// on the save's day, for the bill's member; a bill never saved leaves none anywhere.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/revenue_report.h"

using namespace billing_fixture;

namespace {

const QDate kFirstDay(2026, 12, 15);
const QDate kNextDay(2026, 12, 16);

class HeldItems : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("300");
    }
    void at(const QDate& d, const QTime& t) {
        frm_main->startnow = QDateTime(d, t);
        frm_main->runseconds = 0;
    }
    // 挂帐 of the amount for the line the window offers, as the cashier
    // types it in the dialog.
    void onAccount(Tfrm_salevou* b, const char* amount) {
        auto* gz = qobject_cast<TFrmgz*>(frontdesk::startWindow(QStringLiteral("TFrmgz")));
        ASSERT_NE(gz, nullptr);
        ui::pushDialogScript([=](QDialog&) {
            gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
            gz->LabeledEdit2->setText(QString::fromLatin1(amount));
            gz->SpeedButton1->click();
            gz->reject();
        });
        b->SpeedButton13->click();
    }
    // Saves the bill without its receipt; true when a header was written.
    bool saveLater(Tfrm_salevou* b) {
        const int before = rows("tbl_salevou");
        messages_.answers = {ui::Answer::Yes};
        b->savenowprintlater();
        return rows("tbl_salevou") == before + 1;
    }
    int rows(const char* table) {
        return count(db(), QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
    }
    // 每日现金收入 of one day: 挂帐金额 / 现金实收总额.
    QString cashIncome(const QDate& d) {
        frontdesk::reports::CashIncome c;
        frontdesk::reports::computeCashIncome(db(), d, d, frontdesk::reports::BusinessLine::All,
                                              QString(), c);
        return Money::fromString(c.gz).toString(2) + " / " + Money::fromString(c.ssje).toString(2);
    }
    // 营业收入日报表 of one day: its on-account rows, as they read.
    QStringList revenueItems(const QDate& d) {
        frontdesk::reports::RevenueGrid g;
        frontdesk::reports::computeRevenue(db(), d, d, g);
        QStringList out;
        for (const QStringList& row : g.rows)
            for (int c = 0; c < row.size(); ++c)
                if (row[c].contains(QStringLiteral("[挂帐]")))
                    out << row[c] + " " + row.value(c + 1);
        return out;
    }
    // 挂帐管理 over the month: the open items it lists.
    int listedOpen() {
        auto* m = qobject_cast<TFrmgzgl*>(frontdesk::startWindow(QStringLiteral("TFrmgzgl")));
        if (!m)
            return -1;
        m->show();
        m->DateTimePicker1->setDate(QDate(2026, 12, 1));
        m->DateTimePicker2->setDate(QDate(2026, 12, 31));
        m->SpeedButton1->click();
        const int n = m->openSet()->rowCount();
        m->close();
        return n;
    }
};

// 挂帐 of 100 on a 300 line late on one day, the bill saved the next
// morning: the drawer took nothing the first day and 200 the second, and
// the item stands on the second day only.
TEST_F(HeldItems, ItemIsWrittenByTheSaveOnTheSavesDay) {
    at(kFirstDay, QTime(23, 50));
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "300", false);
    onAccount(b, "100");
    EXPECT_EQ(b->gzje->text(), "100.00");
    EXPECT_EQ(b->edt_ssje->text(), "200.00");
    EXPECT_EQ(rows("tbl_gzqk") + rows("tbl_dingji"), 0);
    EXPECT_EQ(listedOpen(), 0);
    EXPECT_EQ(cashIncome(kFirstDay), "0.00 / 0.00");

    at(kNextDay, QTime(9, 10));
    const QString line = b->committedLsids.value(0);
    ASSERT_TRUE(saveLater(b));
    const QList<QVariantMap> items = db().select("SELECT * FROM tbl_gzqk");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].value("bhno").toString(), line);
    EXPECT_EQ(items[0].value("fsrq").toString(), kNextDay.toString(Qt::ISODate));
    EXPECT_EQ(items[0].value("memname").toString(), QStringLiteral("张三"));
    EXPECT_EQ(items[0].value("mrormf").toString(), QStringLiteral("美容"));
    EXPECT_EQ(items[0].value("sx").toString(), QStringLiteral("开单"));
    EXPECT_EQ(Money::fromVariant(items[0].value("qkmoney")).toString(2), "100.00");
    EXPECT_EQ(rows("tbl_dingji"), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              "200.00");
    EXPECT_EQ(cashIncome(kFirstDay), "0.00 / 0.00");
    EXPECT_EQ(cashIncome(kNextDay), "100.00 / 200.00");
    EXPECT_TRUE(revenueItems(kFirstDay).isEmpty())
        << revenueItems(kFirstDay).join('|').toStdString();
    EXPECT_EQ(revenueItems(kNextDay).size(), 1);
    EXPECT_EQ(listedOpen(), 1);
}

// The item goes with its line however the bill ends unsaved: the line
// withdrawn (then the window closed), or the program killed with the bill
// open. A new window on the same database finds nothing in the tables, the
// reports or 挂帐管理.
struct UnsavedEnd {
    const char* name;
    bool killed; // else the line withdrawn and the window closed
};
class BillNeverSaved : public HeldItems, public ::testing::WithParamInterface<UnsavedEnd> {};

TEST_P(BillNeverSaved, LeavesNoItem) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "300", false);
    onAccount(b, "100");
    ASSERT_EQ(b->gzje->text(), "100.00");
    if (GetParam().killed) {
        delete b;
    } else {
        messages_.answers = {ui::Answer::Yes};
        b->SpeedButton5->click();
        ASSERT_TRUE(b->committedLsids.isEmpty());
        b->close();
    }
    Tfrm_salevou* next = openBilling();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(rows("tbl_gzqk") + rows("tbl_dingji"), 0);
    EXPECT_EQ(cashIncome(kFirstDay), "0.00 / 0.00");
    EXPECT_TRUE(revenueItems(kFirstDay).isEmpty());
    EXPECT_EQ(listedOpen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BillNeverSaved,
                         ::testing::Values(UnsavedEnd{"line_withdrawn_window_closed", false},
                                           UnsavedEnd{"killed_with_the_bill_open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line withdrawn after its 挂帐 takes the item with it; the bill saved with
// its other line writes none.
TEST_F(HeldItems, WithdrawnLineTakesItsItem) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "300", false);
    const QString first = b->committedLsids.value(0);
    onAccount(b, "100");
    billLine(b, "300", false);
    ASSERT_TRUE(b->linesSet()->locate("lsid", first));
    messages_.answers = {ui::Answer::Yes};
    b->SpeedButton5->click();
    ASSERT_EQ(b->committedLsids.size(), 1);
    EXPECT_TRUE(b->gzje->text().isEmpty());
    ASSERT_TRUE(saveLater(b));
    EXPECT_EQ(rows("tbl_gzqk") + rows("tbl_dingji"), 0);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              "300.00");
    EXPECT_EQ(cashIncome(kFirstDay), "0.00 / 300.00");
}

// A name typed over the member after 挂帐: the item is the bill's, under the
// name its header carries, not under the member it was raised for.
TEST_F(HeldItems, NameTypedOverAfterTheItemGivesTheBillsMember) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "300", false); // a walk-in, 张三 picked from the list
    onAccount(b, "100");
    type(b->memcode, "zz");
    ASSERT_TRUE(saveLater(b));
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_salevou").toString(), "zz");
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_gzqk").toString(), "zz");
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_dingji").toString(), "zz");
}

// A refused save writes no item; the bill stays open with it, and the save
// that then goes through writes it once.
TEST_F(HeldItems, RefusedSaveWritesNoItem) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "40", true); // on 张三's card C001
    billLine(b, "50", false);
    onAccount(b, "20");
    db().exec("UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C001'");
    messages_.clear();
    EXPECT_FALSE(saveLater(b));
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡在开单期间曾被硬性修改,请核对!"));
    EXPECT_EQ(rows("tbl_gzqk") + rows("tbl_dingji") + rows("tbl_salevou"), 0);
    EXPECT_EQ(listedOpen(), 0);
    db().exec("UPDATE tbl_cardgrant SET ynvolid = '是' WHERE cardid = 'C001'");
    ASSERT_TRUE(saveLater(b));
    EXPECT_EQ(rows("tbl_gzqk"), 1);
    EXPECT_EQ(rows("tbl_dingji"), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "60.00");
    EXPECT_EQ(cashIncome(kFirstDay), "20.00 / 30.00");
}

} // namespace
