// The list printouts of both programs on the sample salon, and again with the partners' and goods'
// names at their columns' full length: each opens in the orientation that holds its columns and
// prints no code, number, date or short name cut, every cut marked, everything inside the paper.
#include <QAbstractItemModel>
#include <QDateEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "sample/generator.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/master/Tfrm_gys.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "support/legibility.h"
#include "support/stockroom_env.h"

namespace {

QString filled(const QString& unit, int n) {
    QString s;
    while (s.size() < n)
        s += unit;
    return s.left(n);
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

class StockroomLists : public testing_support::StockroomTest,
                       public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        StockroomTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(started_);
        sample::Options o;
        o.size = sample::Size::tiny();
        o.lastDay = clock_.today();
        o.days = 31;
        sample::generate(db(), o);
        if (GetParam()) {
            // Every partner's and goods' name at its column's full length.
            const QString firm = filled(QStringLiteral("上海雅诗兰黛化妆品有限公司"), 30);
            const QString person = filled(QStringLiteral("欧阳慕容"), 10);
            db().exec("UPDATE tbl_guest SET name = :n || guestid, conper = :p, legalper = :q",
                      {{"n", firm.left(24)}, {"p", person}, {"q", person}});
            db().exec("UPDATE new_instore SET instore_gustomer = :n", {{"n", firm}});
            db().exec("UPDATE new_goods SET goods_name = :n || goods_id",
                      {{"n", filled(QStringLiteral("雅诗兰黛深层洁面乳"), 14)}});
        }
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    template <class W> void run(const QString& command, std::function<void(W&)> script) {
        bool ran = false;
        ui::pushDialogScript([&](QDialog& d) {
            auto* w = qobject_cast<W*>(&d);
            ASSERT_NE(w, nullptr) << d.metaObject()->className();
            ran = true;
            script(*w);
        });
        ASSERT_TRUE(Mainfrm->runCommand(command)) << command.toStdString();
        ASSERT_TRUE(ran) << command.toStdString();
    }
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
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 12).join('\n').toStdString();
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
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 12).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Salon, StockroomLists, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "FullLengthNames" : "Sample"; });

} // namespace
