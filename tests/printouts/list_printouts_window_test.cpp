// The list printouts of both programs on the sample salon, and again with the partners' and goods'
// names at their columns' full length: each opens in the orientation that holds its columns and
// prints no code, number, date or short name cut, every cut marked, everything inside the paper.
#include <QAbstractItemModel>
#include <QDateEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"
#include "frontdesk/staff/Tfrm_ygdctcmx.h"
#include "frontdesk/staff/Tfrm_yggzcx.h"
#include "sample/generator.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/master/TFrmgoods.h"
#include "stockroom/master/Tfrm_gys.h"
#include "stockroom/master/master_env.h"
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "support/frontdesk_env.h"
#include "support/legibility.h"

namespace {

QString filled(const QString& unit, int n) {
    return unit.repeated(n).left(n);
}

// What a list printout must print whole (its titles and the texts of every
// column but its free-text ones) and its free texts, read from the list as
// its window shows it.
struct Expected {
    QStringList whole, freeTexts;
};
Expected expectedOf(const QAbstractItemModel& m, const QStringList& freeColumns) {
    Expected e;
    for (int c = 0; c < m.columnCount(); ++c) {
        const QString title = m.headerData(c, Qt::Horizontal).toString().trimmed();
        e.whole << title;
        for (int r = 0; r < m.rowCount(); ++r)
            (freeColumns.contains(title) ? e.freeTexts : e.whole)
                << m.data(m.index(r, c)).toString().trimmed();
    }
    return e;
}

// Scripts the next print preview: drawn on A4 as it opens, its faults kept.
void checkNextPreview(const Expected& e, QStringList* faults, bool* landscape) {
    ui::pushDialogScript([=](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p) << "the dialog shown is not a print preview";
        *landscape = p->landscape();
        print::Paper paper = print::a4Portrait();
        if (p->landscape())
            paper.sizeMm.transpose();
        print::RecordingDevice dev(paper, 300);
        p->draw(dev);
        *faults << testing_support::cutFaults(dev, e.whole, e.freeTexts) +
                       testing_support::legibilityFaults(dev, true);
        d.reject();
    });
}

// The sample salon's last month, up to the test's day.
sample::Options salonUpTo(const QDate& day) {
    sample::Options o;
    o.size = sample::Size::tiny();
    o.lastDay = day;
    o.days = 31;
    o.staffInService = true;
    return o;
}

void expectNoFaults(const QStringList& faults) {
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 12).join('\n').toStdString();
}

class StockroomLists : public testing_support::MasterTest,
                       public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::generate(db(), salonUpTo(clock_.today()));
        if (GetParam()) {
            // Every partner's and goods' name at its column's full length.
            const QString firm = filled("上海雅诗兰黛化妆品有限公司", 30);
            const QString person = filled("欧阳慕容", 10);
            db().exec("UPDATE tbl_guest SET name = :n || guestid, conper = :p, legalper = :q",
                      {{"n", firm.left(24)}, {"p", person}, {"q", person}});
            db().exec("UPDATE new_instore SET instore_gustomer = :n", {{"n", firm}});
            // With the goods number (six characters) forty, the column's length.
            const db::Params goods{{"n", filled("雅诗兰黛深层洁面乳", 34)}};
            db().exec("UPDATE new_goods SET goods_name = :n || goods_id", goods);
            db().exec("UPDATE tbl_goods SET goods_name = :n || goods_id", goods);
        }
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    bool logInAdmin() const override { return false; }
};

// 供 应 商's list, 打印: on its side, every column but the firm's name and
// address whole.
TEST_P(StockroomLists, SuppliersPrintTheirNumbersAndContactsWhole) {
    QStringList faults;
    bool landscape = false;
    run<Tfrm_gys>("N99", [&](Tfrm_gys& w) {
        ASSERT_GE(w.tbl_gys->model()->rowCount(), 20);
        checkNextPreview(expectedOf(*w.tbl_gys->model(), {"企业名称", "地  址"}), &faults,
                         &landscape);
        w.tb_print->click();
    });
    EXPECT_TRUE(landscape);
    expectNoFaults(faults);
}

// 入库单【日期--货品--供应商】明细表 over the month, 打印: the goods columns
// whole beside the supplier's name.
TEST_P(StockroomLists, TheDateReportPrintsItsGoodsWhole) {
    QStringList faults;
    bool landscape = false;
    run<TQ_dategoods>("H3", [&](TQ_dategoods& w) {
        w.DateTimePicker1->setDate(clock_.today().addDays(-30));
        w.SpeedButton1->click();
        ASSERT_GT(w.qdategoods->rowCount(), 0);
        checkNextPreview(expectedOf(*w.qdategoods, {"对方单位", "货品名称"}), &faults, &landscape);
        w.SpeedButton2->click();
    });
    expectNoFaults(faults);
}

// 货品信息 and 库存货品浏览, 打印: the goods numbers, kinds, brands and
// sizes whole beside the goods' names; 货品信息 has the room for its names
// whole at their full length.
TEST_P(StockroomLists, GoodsListsPrintTheirNumbersWhole) {
    QStringList faults;
    bool landscape = false;
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        checkNextPreview(expectedOf(*w.DBGrid1->model(), {}), &faults, &landscape);
        w.tb_print->click();
    });
    run<TFrmstore>("N22", [&](TFrmstore& w) {
        w.tb_browse->click();
        ASSERT_GT(w.DBGrid1->model()->rowCount(), 0);
        checkNextPreview(expectedOf(*w.DBGrid1->model(), {"货品名称"}), &faults, &landscape);
        w.tb_print->click();
    });
    expectNoFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(Salon, StockroomLists, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "FullLengthNames" : "Sample"; });

class FrontdeskLists : public testing_support::FrontdeskTest,
                       public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::generate(db(), salonUpTo(clock_.today()));
        if (GetParam()) {
            // Members', items' and cards' names at their columns' full length.
            db().exec("UPDATE tbl_salevoumx SET proname = :p, cardname = :c",
                      {{"p", filled("深层补水焕颜护理", 20)}, {"c", filled("至尊白金会员卡", 10)}});
            db().exec("UPDATE tbl_salevou SET memname = :m", {{"m", filled("欧阳慕容", 5)}});
        }
        ASSERT_TRUE(loginAdmin());
    }
    frontdesk::Session& session() { return frm_main->session(); }
    // Prints the window's list over the sample's month by its print button.
    void print(QTableView* grid, QPushButton* query, QPushButton* printButton,
               const QStringList& freeColumns) {
        query->click();
        ASSERT_GT(grid->model()->rowCount(), 0);
        QStringList faults;
        bool landscape = false;
        checkNextPreview(expectedOf(*grid->model(), freeColumns), &faults, &landscape);
        printButton->click();
        expectNoFaults(faults);
    }
};

// 开单明细查询分析, 员工单次提成明细 and 员工月工资查询 over the month.
TEST_P(FrontdeskLists, SaleAndStaffListsPrintTheirNumbersWhole) {
    const QDate first = clock_.today().addDays(-30);
    {
        SCOPED_TRACE("开单明细查询分析");
        Tfrm_kdmxcxfx w(session(), frm_main);
        w.show();
        w.DateTimePicker1->setDate(first);
        print(w.DBGrid1, w.SpeedButton1, w.SpeedButton4, {"项目名称", "卡名称"});
    }
    {
        SCOPED_TRACE("员工单次提成明细");
        Tfrm_ygdctcmx w(session(), frm_main);
        w.show();
        w.dtp_rq->setDate(first);
        print(w.DBGrid1, w.SpeedButton2, w.SpeedButton4, {"项目名称"});
    }
    {
        SCOPED_TRACE("员工月工资查询");
        Tfrm_yggzcx w(session(), frm_main);
        w.show();
        print(w.DBGrid1, w.SpeedButton2, w.SpeedButton1, {});
    }
}

INSTANTIATE_TEST_SUITE_P(Salon, FrontdeskLists, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "FullLengthNames" : "Sample"; });

} // namespace
