// Back-store lists over more rows than one batch: the first rows at once, the rest by scrolling,
// and the counts, the stock browse's kind totals and the printouts of the whole list.
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/TFrmselectmx.h"
#include "stockroom/reports/TFrmselectz.h"
#include "stockroom/reports/TFrmstore.h"
#include "support/ui_env.h"

using namespace stockroom;

namespace {

constexpr int kGoods = 260; // more than the list's batch of 200

QString goodsId(int i) {
    return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
}

class ListBatches : public testing_support::WithUi<testing_support::DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        // Written straight into the tables, the balance made once at the end.
        db().insert("new_instore", {{"instore_id", "RK1"}, {"instore_date", "2026-06-15"}});
        for (int i = 1; i <= kGoods; ++i) {
            addGoods(goodsId(i), QStringLiteral("货品") + QString::number(i), "1", "2",
                     i % 2 ? QStringLiteral("美容") : QStringLiteral("美发"));
            line("3", "RK1", goodsId(i), "3");
            // A damage report per goods: more documents than one batch.
            const QString damage = QStringLiteral("BS%1").arg(i, 3, 10, QLatin1Char('0'));
            db().insert("new_damage", {{"damage_id", damage}, {"damage_date", "2026-06-15"}});
            line("7", damage, goodsId(i), "1");
        }
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    void line(const QString& kind, const QString& number, const QString& goods,
              const QString& num) {
        Tgoods g;
        g.voucher_id = number;
        g.voucher_kind = kind;
        g.goods_id = goods;
        g.goods_name = QStringLiteral("货品") + goods;
        g.goods_num = num;
        g.goods_price = QStringLiteral("1");
        g.goods_yxdate = QDate(2028, 1, 1);
        g.warehouse = QStringLiteral("主仓库");
        ASSERT_EQ(g.save(db()), "1") << g.lastError().toStdString();
    }
    void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(ListBatches, StockBrowseFirstRowsAtOnceCountTotalsAndPrintOfTheWholeList) {
    TFrmstore w(*DataFrm);
    w.resize(900, 500);
    w.show();
    click(&w, "tb_browse");
    QAbstractItemModel* m = w.DBGrid1->model();
    EXPECT_LT(m->rowCount(), kGoods);
    EXPECT_EQ(m->index(0, 0).data().toString(), goodsId(1));
    // The status line and the pane speak of every row, read or not.
    EXPECT_EQ(w.StatusBar1->text(), QStringLiteral("当前共有：%1 条记录！").arg(kGoods));
    // 130 goods of each kind, 2 each (3 received, 1 damaged) at 2 and at 1.
    EXPECT_TRUE(w.RichEdit1->toPlainText().startsWith(QStringLiteral(
        "|| 美发\n   售价金额 520元\n   进价金额 260元\n|| 美容\n   售价金额 520元\n")))
        << w.RichEdit1->toPlainText().toStdString();

    // The printout takes every row.
    int printedRows = -1;
    ui::pushDialogScript([&](QDialog& d) {
        printedRows = int(w.report().rows.size());
        d.reject();
    });
    click(&w, "tb_print");
    EXPECT_EQ(printedRows, kGoods);

    // Scrolling to the end shows the last row.
    w.store_ado->refresh();
    for (int i = 0; i < 10 && m->canFetchMore({}); ++i) {
        QTest::keyClick(w.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(m->rowCount(), kGoods);
    EXPECT_EQ(m->index(kGoods - 1, 0).data().toString(), goodsId(kGoods));
}

// The header and the line query: 刷新 shows the first rows, 统计 counts every
// row of the result, the printout takes every row.
TEST_F(ListBatches, DocumentQueriesCountAndPrintTheWholeResult) {
    DataFrm->curkind = 7;
    TFrmselectz headers(*DataFrm);
    TFrmselectmx lines(*DataFrm);
    struct Case {
        const char* name;
        QDialog* window;
        QTableView* grid;
        std::function<QString()> count;
        QString expected;
    };
    const Case cases[] = {
        {"header query", &headers, headers.DBGrid1, [&] { return headers.aa->text(); },
         QStringLiteral("[ 当前 %1 条记录！]").arg(kGoods)},
        {"line query", &lines, lines.DBGrid1, [&] { return lines.Label1->text(); },
         QStringLiteral("当前条件共有 ：%1 条记录！").arg(kGoods)},
    };
    for (const Case& c : cases) {
        c.window->show();
        click(c.window, "sb_refresh");
        EXPECT_LT(c.grid->model()->rowCount(), kGoods) << c.name;
        EXPECT_EQ(c.grid->model()->index(0, 0).data().toString(), QStringLiteral("BS001"))
            << c.name;
        click(c.window, "sb_count");
        EXPECT_EQ(c.count(), c.expected) << c.name;
        int printedRows = -1;
        ui::pushDialogScript([&](QDialog& d) {
            printedRows = c.grid->model()->rowCount();
            d.reject();
        });
        click(c.window, "sb_print");
        EXPECT_EQ(printedRows, kGoods) << c.name;
        EXPECT_EQ(ui::pendingDialogScripts(), 0) << c.name;
        c.window->hide();
    }
}

} // namespace
