// The back store's report windows reached through the main window's menu: the date-range
// report's heading and title, the stock amount report under its right.
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include "stockroom/master/master_env.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "stockroom/reports/Tzhdslfrm.h"

using namespace testing_support;

namespace {

class ReportHeadings : public MasterTest {};

// The menu item's access key ("[&F]") belongs to the menu: the window shows
// the report's name in its heading and its title bar.
TEST_F(ReportHeadings, TheDateReportShowsItsNameWithoutTheMenusKey) {
    struct Case {
        const char* command;
        const char* name;
    };
    for (const Case& c :
         {Case{"F5", "入库单【日期--货品】明细表"}, Case{"H5", "货品调价单【日期--货品】汇总表"}}) {
        SCOPED_TRACE(c.command);
        run<TQ_dategoods>(c.command, [&](TQ_dategoods& w) {
            const QString name = QString::fromUtf8(c.name);
            EXPECT_EQ(w.Panel1->text(),
                      QStringLiteral("〓〓〓『") + name + QStringLiteral("』〓〓〓"));
            EXPECT_EQ(w.windowTitle(), name);
            w.reject();
        });
    }
}

class StockAmountRight : public MasterTest {
protected:
    bool logInAdmin() const override { return false; }
};

// 库存综合报表 opens for an operator with the right 库存报表 (right 18), not
// for one without it.
TEST_F(StockAmountRight, TheReportOpensUnderItsRight) {
    ASSERT_TRUE(loginOperator("0018", QStringLiteral("库管丙"), QString(18, '0') + "1"));
    messages_.clear();
    run<Tzhdslfrm>("N132", [&](Tzhdslfrm& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("库存金额报表"));
        w.SpeedButton1->click();
        ASSERT_EQ(w.StringGrid1->rowCount(), 1); // no warehouse chosen: the total row
        for (int c = 1; c < w.StringGrid1->columnCount(); ++c)
            EXPECT_EQ(w.StringGrid1->item(0, c)->text(), QStringLiteral("0.00")) << c;
        w.reject();
    });
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

TEST_F(StockAmountRight, WithoutTheRightTheReportStaysShut) {
    ASSERT_TRUE(loginOperator("0019", QStringLiteral("库管丁"), QString(18, '1') + "0"));
    messages_.clear();
    EXPECT_TRUE(Mainfrm->runCommand("N132"));
    EXPECT_EQ(messages_.last(), "对不起，你没有此权限！");
}

} // namespace
