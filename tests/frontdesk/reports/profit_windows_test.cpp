// Tests of the gross profit, expense statistics and staff turnover windows and their printouts.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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
#include "report_fixture.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;

namespace {

class ProfitWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        print::setService(&printer_);
    }
    void TearDown() override {
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    frontdesk::Session& session() { return frm_main->session(); }
    QString today() { return session().now().date().toString("yyyy-MM-dd"); }
    QStringList pageTexts(const print::RecordingDevice& d, int p) {
        QStringList out;
        for (const print::DrawnText& t : d.pageTexts(p))
            out << t.text;
        return out;
    }
    print::RecordingPrinter printer_;
};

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
    w.hide();
    w.show();
    EXPECT_TRUE(w.LabeledEdit1->text().isEmpty());
}

TEST_F(ProfitWindows, ExpenseListPrintsItsRangeLineAndSummary) {
    ASSERT_TRUE(loginAdmin());
    db().insert("费用支出", {{"支出日期", today()}, {"项目名称", "水费"}, {"金额", "7.5"}});
    db().insert("费用支出", {{"支出日期", today()}, {"项目名称", "水费"}, {"金额", "2.5"}});
    TFrmzctj w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("合计金额 :10.00"));
    EXPECT_EQ(w.items()->rowCount(), 1);
    w.DateTimePicker1->setDate(session().now().date().addDays(-1));
    QStringList texts;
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

TEST_F(ProfitWindows, TurnoverRefusesAnEarlyPrintThenPrintsAPagePerEmployee) {
    ASSERT_TRUE(loginAdmin());
    addBill(db(), "B1", today(), "美容");
    for (const auto& [lsid, staff] : {std::pair{"L1", "甲"}, std::pair{"L2", "乙"}}) {
        LineSpec l;
        l.saleid = "B1";
        l.lsid = lsid;
        l.prokind = "服务";
        l.proid = "S1";
        l.mrsname = staff;
        addLine(db(), l);
    }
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
    EXPECT_EQ(pageTexts(*d, 0).value(0), QStringLiteral("【乙 的创收统计】"));
    EXPECT_EQ(pageTexts(*d, 1).value(0), QStringLiteral("【甲 的创收统计】"));
    EXPECT_EQ(pageTexts(*d, 1).value(1), QStringLiteral("服务  美容  10.00 元"));
    EXPECT_EQ(pageTexts(*d, 1).value(2),
              QStringLiteral("[从") + today() + QStringLiteral("到") + today() + "]");
}

} // namespace
