// Back-store lists over more rows than one batch: the first rows at once, the rest by scrolling,
// and the counts, the stock browse's kind totals and the printouts of the whole list.
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmallcate.h"
#include "stockroom/documents/TFrminto.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/TFrmpurzh.h"
#include "stockroom/reports/TFrmselectmx.h"
#include "stockroom/reports/TFrmselectz.h"
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/stocktaking/TFrmpd.h"
#include "stockroom/stocktaking/TFrmpdcx.h"
#include "support/cell_typing.h"
#include "support/preview_texts.h"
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
    void press(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // The grid shows fewer rows than the list has, `first` at the top;
    // scrolled to its end it shows every row, `last` at the bottom.
    static void expectScrolledToTheEnd(QTableView* grid, int rows, const QString& first,
                                       const QString& last, int column = 0) {
        QAbstractItemModel* m = grid->model();
        EXPECT_LT(m->rowCount(), rows);
        EXPECT_EQ(m->index(0, column).data().toString(), first);
        grid->setFocus();
        for (int i = 0; i < 10 && m->canFetchMore({}); ++i) {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(m->rowCount(), rows);
        EXPECT_EQ(m->index(rows - 1, column).data().toString(), last);
    }
    // The goods of the line of the kind written last.
    QString pickedGoods(const QString& kind) {
        return db()
            .scalar("SELECT goods_id FROM new_goods WHERE voucher_kind = :k ORDER BY id DESC "
                    "LIMIT 1",
                    {{"k", kind}})
            .toString();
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

// A further batch that fails to come as the grid scrolls to its end leaves
// the list empty, the error shown: its count and its totals go with it.
TEST_F(ListBatches, AStockBrowseThatLosesItsRowsLosesItsCount) {
    TFrmstore w(*DataFrm);
    w.resize(900, 500);
    w.show();
    click(&w, "tb_browse");
    ASSERT_EQ(w.StatusBar1->text(), QStringLiteral("当前共有：%1 条记录！").arg(kGoods));
    messages_.clear();
    db().failAfterStatements(1);
    QTest::keyClick(w.DBGrid1, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    db().failAfterStatements(0);
    EXPECT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w.StatusBar1->text(), QString());
    EXPECT_EQ(w.RichEdit1->toPlainText(), QString());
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

// The stock lists the documents pick their lines from: the first rows at
// once, the last by scrolling, and a row beyond the first batch picked.
TEST_F(ListBatches, DocumentStockListsReadInBatchesAndPickBeyondTheFirst) {
    TFrmallcate adjust(*DataFrm);
    TFrminto transfer(*DataFrm);
    DataFrm->curkind = 7;
    DataFrm->curvouid = QStringLiteral("BS999");
    TFrmStoreInf picker(*DataFrm);
    struct Case {
        const char* name;
        std::function<QTableView*()> open;
        std::function<void(QTableView*, int row)> pick;
        QString kind;
    };
    const Case cases[] = {
        {"adjust",
         [&] {
             adjust.show();
             return adjust.findChild<QTableView*>("grid_store");
         },
         [&](QTableView* grid, int row) {
             grid->selectRow(row);
             adjust.findChild<QLineEdit*>("t_THJE")->setText("5");
             press(&adjust, "B_adjust");
         },
         "11"},
        {"transfer",
         [&] {
             transfer.show();
             transfer.findChild<QComboBox*>("t_into_to")->setEditText(QStringLiteral("主仓库"));
             press(&transfer, "B_source");
             return transfer.findChild<QTableView*>("grid_store");
         },
         [&](QTableView* grid, int row) {
             grid->selectRow(row);
             transfer.findChild<QComboBox*>("t_into_in")->setEditText(QStringLiteral("二号仓"));
             transfer.findChild<QLineEdit*>("t_into_num")->setText("1");
             press(&transfer, "B_move");
         },
         "10"},
        {"picker in stock mode",
         [&] {
             picker.show();
             return picker.findChild<QTableView*>("DBGrid1");
         },
         [&](QTableView* grid, int row) {
             grid->setCurrentIndex(grid->model()->index(row, 0));
             picker.DBGrid1DblClick();
         },
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTableView* grid = c.open();
        ASSERT_TRUE(grid);
        expectScrolledToTheEnd(grid, kGoods, goodsId(1), goodsId(kGoods));
        c.pick(grid, kGoods - 1);
        EXPECT_EQ(pickedGoods(c.kind), goodsId(kGoods));
    }
    // The lines of documents never saved: gone again.
    db().exec("DELETE FROM new_goods WHERE voucher_kind IN ('10', '11') OR voucher_id = 'BS999'");
}

// The picker's tree: a node per kind at once, a kind's names (a node per
// stock row) when it is opened; a name lists its rows.
TEST_F(ListBatches, PickerTreeReadsAKindsNamesWhenOpened) {
    DataFrm->curkind = 7;
    TFrmStoreInf picker(*DataFrm);
    picker.show();
    auto* tree = picker.findChild<QTreeWidget*>("TreeView1");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const auto found = tree->findItems(QStringLiteral("美容"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTreeWidgetItem* kind = found.first();
    EXPECT_EQ(kind->childCount(), 0);
    kind->setExpanded(true);
    // The odd goods are of this kind, one stock row each.
    QStringList expected, names;
    for (int i = 1; i <= kGoods; i += 2)
        expected << QStringLiteral("货品") + QString::number(i);
    QTreeWidgetItem* last = nullptr;
    for (int i = 0; i < kind->childCount(); ++i) {
        names << kind->child(i)->text(0);
        if (names.last() == expected.last())
            last = kind->child(i);
    }
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    kind->setExpanded(false);
    kind->setExpanded(true);
    EXPECT_EQ(kind->childCount(), kGoods / 2);
    ASSERT_TRUE(last);
    picker.TreeView1Click(last);
    ASSERT_EQ(picker.rows().size(), 1);
    EXPECT_EQ(picker.rows()[0].value("store_id").toString(), goodsId(kGoods - 1));
}

// The purchase returns beside their orders: 浏览 shows the first returns at
// once and the last by scrolling.
TEST_F(ListBatches, ReturnCompositeHeadersReadInBatches) {
    for (int i = 1; i <= kGoods; ++i)
        db().insert("new_reject", {{"reject_id", QStringLiteral("TH%1").arg(i, 3, 10, QChar('0'))},
                                   {"reject_date", "2026-06-20"}});
    TFrmpurzh w(*DataFrm);
    w.show();
    click(&w, "SpeedButton3");
    expectScrolledToTheEnd(w.DBGrid1, kGoods, QStringLiteral("TH001"),
                           QStringLiteral("TH%1").arg(kGoods));
}

// A stocktaking holds a line per stock row: the entry grid reads them in
// batches and keeps a count typed beyond the first; the saved count's lines
// read in batches and print whole.
TEST_F(ListBatches, StocktakingLinesReadInBatchesAndPrintWhole) {
    QString number;
    {
        TFrmpd w(*DataFrm);
        w.show();
        w.f->click();
        number = w.l_id->text();
        ASSERT_FALSE(number.isEmpty());
        // The snapshot's lines in the order they were written.
        const auto written = db().select(
            "SELECT stalk_gid FROM new_stalk WHERE stalk_id = :n ORDER BY id", {{"n", number}});
        ASSERT_EQ(written.size(), kGoods);
        expectScrolledToTheEnd(w.DBGrid1, kGoods, written.first().value("stalk_gid").toString(),
                               written.last().value("stalk_gid").toString(), 1);
        const int row = kGoods - 10;
        QAbstractItemModel* m = w.DBGrid1->model();
        int counted = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("盘点数量"))
                counted = c;
        ASSERT_GE(counted, 0);
        const QString goods = m->index(row, 1).data().toString();
        ASSERT_TRUE(testing_support::typeIntoCell(w.DBGrid1, m->index(row, counted), "7"));
        EXPECT_EQ(w.lines()->currentRow(), row);
        EXPECT_EQ(w.lines()->text("stalk_gid"), goods);
        EXPECT_EQ(w.lines()->value(row, "stalk_num2").toDouble(), 7);
        w.a->click();
        w.l_per->setText(QStringLiteral("甲"));
        w.l_date->setDate(clock_.today());
        w.s->click();
        ASSERT_EQ(messages_.last(), QStringLiteral("保存成功！"));
    }
    TFrmpdcx list(*DataFrm);
    list.show();
    ASSERT_TRUE(list.list()->locate("stalk_id", number));
    list.DBGrid1CellClick();
    EXPECT_LT(list.items()->rowCount(), kGoods);
    QStringList printed;
    testing_support::capturePreviewTexts(&printed);
    list.tb_print->click();
    EXPECT_TRUE(printed.contains(goodsId(1)));
    EXPECT_TRUE(printed.contains(goodsId(kGoods)));
}

} // namespace
