// The analysis charts, the stock amount report and the date-range reports driven offscreen:
// controls, results, printing.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPieSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/TFrmzzbd.h"
#include "stockroom/reports/TQ_dategoods.h"
#include "stockroom/reports/Tzhdslfrm.h"
#include "stockroom/reports/stock_amount.h"
#include "support/chart_labels.h"
#include "support/core/stock_check.h"
#include "support/preview_texts.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace stockroom {
void registerReportsWindows();
}

namespace {

class ChartsAndAmounts : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        // Today is 2026-06-15 on the fixture's clock.
        addGoods("G1", "玫瑰精油", "10", "20");
        addGoods("G2", "面膜", "3", "6");
        db().insert("tbl_houseware", {{"houseid", "02"}, {"name", "二仓 "}});
        addHeader(3, "RK1", "2026-06-01");
        db().exec("UPDATE new_instore SET instore_gustomer = '甲', instore_smoney = 55");
        addLine(3, "RK1", "G1", "10", "10");
        addLine(3, "RK1", "G2", "5", "3");
        db().exec("UPDATE new_goods SET goods_name = '玫瑰精油' WHERE goods_id = 'G1'");
        addHeader(5, "PF1", "2026-06-10");
        addLine(5, "PF1", "G1", "2", "10", QStringLiteral("主仓库"), "2026-01-01", "18");
    }
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

// Every column of the stock amount report can be scrolled into the box's view
// whole, and is whole inside the grid's own viewport: none lies under the
// grid's vertical scroll bar or beyond the end of the box.
void expectEveryColumnReachable(Tzhdslfrm& w) {
    QCoreApplication::processEvents(); // the layouts after the widths changed
    QTableWidget* g = w.StringGrid1;
    QScrollArea* box = w.ScrollBox1;
    const int gridView = g->viewport()->width();
    for (int c = 0; c < kStockAmountColumns; ++c) {
        const int x = g->columnViewportPosition(c), width = g->columnWidth(c);
        EXPECT_GE(x, 0) << c;
        EXPECT_LE(x + width, gridView) << "column " << c << " runs under the grid's edge";
        // Scrolled so that the column's right edge shows.
        const QPoint right = g->viewport()->mapTo(box->widget(), QPoint(x + width, 0));
        box->ensureVisible(right.x() - 1, 0, 1, 0);
        const QPoint inBox = g->viewport()->mapTo(box->viewport(), QPoint(x, 0));
        EXPECT_GE(inBox.x(), 0) << "column " << c;
        EXPECT_LE(inBox.x() + width, box->viewport()->width()) << "column " << c;
    }
    box->horizontalScrollBar()->setValue(0);
}

TEST_F(ChartsAndAmounts, DateReportRunsPrintsOnceAndOpensMaximised) {
    DataFrm->curkind = 5;
    DataFrm->reportkind = 1;
    DataFrm->reportcaption = QStringLiteral("批发单【日期--货品】汇总表[&W]");
    TQ_dategoods w(*DataFrm);
    w.show();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The menu's access key stays in the menu.
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("〓〓〓『批发单【日期--货品】汇总表』〓〓〓"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("批发单【日期--货品】汇总表"));
    EXPECT_FALSE(w.SpeedButton2->isEnabled());
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 6, 15));

    // Nothing today: no rows, and 打印 says so.
    click(w.SpeedButton1);
    EXPECT_EQ(w.t_tj->text(), QStringLiteral("当前时间共有： 0 条记录      ||      "));
    click(w.SpeedButton2);
    EXPECT_EQ(messages_.last(), QStringLiteral("没有记录，不能打印"));

    w.DateTimePicker1->setDate(QDate(2026, 6, 1));
    click(w.SpeedButton1);
    ASSERT_EQ(w.qdategoods->rowCount(), 1);
    EXPECT_EQ(w.qdategoods->item(0, 0)->text(), QStringLiteral("G1"));
    EXPECT_EQ(w.t_tj->text(), QStringLiteral("当前时间共有： 1 条记录      ||      "
                                             "批发总金额： 36.00 元      ||      "));
    QStringList printed;
    testing_support::capturePreviewTexts(&printed, 0);
    ASSERT_TRUE(w.SpeedButton2->isEnabled());
    click(w.SpeedButton2);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("批发单【日期--货品】汇总表"));
    EXPECT_TRUE(printed.contains(QStringLiteral("36.00")));
    EXPECT_FALSE(w.SpeedButton2->isEnabled()); // until the next 统计
    click(w.SpeedButton1);
    EXPECT_TRUE(w.SpeedButton2->isEnabled());
}

// A run that fails leaves the last whole report on the screen, never a
// half-filled one that would read as complete.
TEST_F(ChartsAndAmounts, ADatabaseErrorLeavesTheLastWholeReport) {
    DataFrm->curkind = 5;
    DataFrm->reportkind = 2;
    TQ_dategoods w(*DataFrm);
    w.show();
    w.DateTimePicker1->setDate(QDate(2026, 6, 1));
    click(w.SpeedButton1);
    ASSERT_EQ(w.qdategoods->rowCount(), 1);
    const auto firstRow = [&] {
        QStringList row;
        for (int c = 0; c < w.qdategoods->columnCount(); ++c)
            row << w.qdategoods->item(0, c)->text();
        return row;
    };
    const QStringList row = firstRow();
    const QString status = w.t_tj->text();
    db().failAfterStatements(1);
    click(w.SpeedButton1);
    db().failAfterStatements(0);
    ASSERT_EQ(w.qdategoods->rowCount(), 1);
    EXPECT_EQ(firstRow(), row);
    EXPECT_EQ(w.t_tj->text(), status);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);

    // The stock amount report failing halfway through its movements.
    Tzhdslfrm z(*DataFrm);
    z.show();
    z.ComboBox1->setEditText(QStringLiteral("主仓库"));
    click(z.SpeedButton1);
    ASSERT_EQ(z.StringGrid1->rowCount(), 3);
    const QString first = z.StringGrid1->item(0, 0)->text();
    db().failAfterStatements(4);
    click(z.SpeedButton1);
    db().failAfterStatements(0);
    ASSERT_EQ(z.StringGrid1->rowCount(), 3);
    EXPECT_EQ(z.StringGrid1->item(0, 0)->text(), first);
    EXPECT_EQ(messages_.shown.size(), 2);
}

TEST_F(ChartsAndAmounts, TheWindowsAreRegistered) {
    registerReportsWindows();
    for (const char* n : {"TFrmzzbd", "Tzhdslfrm", "TQ_dategoods"})
        EXPECT_TRUE(windows().has(QString::fromLatin1(n))) << n;
}

TEST_F(ChartsAndAmounts, StockAmountReportFillsTheGridUnderItsHeader) {
    Tzhdslfrm w(*DataFrm);
    w.show();
    // No base: the period starts today; the warehouse list is the houses'.
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 6, 15));
    EXPECT_FALSE(w.DateTimePicker1->isEnabled());
    ASSERT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox1->itemText(0), QStringLiteral("主仓库"));
    EXPECT_EQ(w.ComboBox1->itemText(1), QStringLiteral("二仓"));
    EXPECT_TRUE(w.ComboBox1->currentText().isEmpty());
    // The header and the grid sit in the one wide box, at least as wide as
    // the report was drawn for.
    EXPECT_GE(w.ScrollBox1->widget()->width(), 2265);
    expectEveryColumnReachable(w);
    EXPECT_TRUE(w.ScrollBox1->widget()->isAncestorOf(w.Header));
    EXPECT_TRUE(w.ScrollBox1->widget()->isAncestorOf(w.StringGrid1));
    EXPECT_EQ(w.StringGrid1->columnWidth(1), 117);

    db().insert("new_stalking", {{"stalk_id", "P1"}, {"stalk_date", "2026-05-01"}, {"cg", "*"}});
    w.hide();
    w.show();
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 5, 1));
    w.ComboBox1->setEditText(QStringLiteral("主仓库"));
    w.DateTimePicker2->setDate(QDate(2026, 6, 30));
    click(w.SpeedButton1);
    ASSERT_EQ(w.StringGrid1->rowCount(), 3);
    EXPECT_EQ(w.StringGrid1->item(0, 8)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w.StringGrid1->item(0, 10)->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w.StringGrid1->item(0, kClosingColumn)->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w.StringGrid1->item(2, 0)->text(), QStringLiteral("合计"));
    EXPECT_EQ(w.StringGrid1->item(2, 9)->text(), QStringLiteral("115.00"));
    // 打印 says why it prints nothing.
    click(w.SpeedButton2);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("库存金额报表共有38列，纸张放不下，不能打印！请在屏幕上查看。"));

    // Amounts of a busy year: every figure shows whole, and the header's
    // labels stay over their columns.
    db().exec(
        "UPDATE new_goods SET goods_num = 14935 WHERE voucher_id = 'RK1' AND goods_id = 'G1'");
    testing_support::rebuildStock(db());
    click(w.SpeedButton1);
    ASSERT_EQ(w.StringGrid1->rowCount(), 3);
    EXPECT_EQ(w.StringGrid1->item(2, 9)->text(), QStringLiteral("149365.00"));
    for (int r = 0; r < w.StringGrid1->rowCount(); ++r)
        for (int c = 0; c < kStockAmountColumns; ++c)
            EXPECT_TRUE(w.cellFits(r, c)) << r << " " << c;
    int left = 0;
    QList<int> edges{0};
    for (int c = 0; c < kStockAmountColumns; ++c)
        edges << (left += w.StringGrid1->columnWidth(c));
    EXPECT_GE(w.StringGrid1->columnWidth(9), 58);
    int captions = 0;
    for (QLabel* l : w.Header->findChildren<QLabel*>()) {
        EXPECT_TRUE(edges.contains(l->geometry().left())) << l->text().toStdString();
        EXPECT_TRUE(edges.contains(l->geometry().left() + l->geometry().width()))
            << l->text().toStdString();
        if (l->text() == QStringLiteral("入库金额")) {
            ++captions;
            EXPECT_EQ(l->geometry().left(), edges[9]);
            EXPECT_EQ(l->geometry().width(), w.StringGrid1->columnWidth(9));
        }
    }
    EXPECT_EQ(captions, 1);
    EXPECT_GE(w.ScrollBox1->widget()->width(), edges.last());
    expectEveryColumnReachable(w);
    // Maximised too.
    w.showMaximized();
    expectEveryColumnReachable(w);
}

// Without a base the report starts today from the stock as it stood: the
// receipt and the wholesale before today are its opening stock, and a
// receipt saved today without a date is today's; each goods closes at its
// stock in 库存货品浏览.
TEST_F(ChartsAndAmounts, StockAmountReportWithoutABaseClosesAtTheStock) {
    db::unitOfWork(db(), [&] {
        db().insert("new_goods", {{"voucher_id", "RK2"},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "G1"},
                                  {"goods_name", "玫瑰精油"},
                                  {"goods_num", "4"},
                                  {"goods_price", "10"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", "主仓库"}});
        db().insert("new_instore", {{"instore_id", "RK2"}});
        stock::applyDocument(db(), "3", "RK2", +1);
    });
    Tzhdslfrm w(*DataFrm);
    w.show();
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 6, 15));
    w.ComboBox1->setEditText(QStringLiteral("主仓库"));
    w.DateTimePicker2->setDate(QDate(2026, 6, 15));
    click(w.SpeedButton1);
    ASSERT_EQ(w.StringGrid1->rowCount(), 3);
    const auto shown = [&](int row, int col) { return w.StringGrid1->item(row, col)->text(); };
    EXPECT_EQ(shown(0, 0), "G1");
    EXPECT_EQ(shown(0, 6), "8.00");
    EXPECT_EQ(shown(0, 7), "80.00");
    EXPECT_EQ(shown(0, 8), "4.00");
    EXPECT_EQ(shown(0, 10), "0.00");
    EXPECT_EQ(shown(0, kClosingColumn), "12.00");
    EXPECT_EQ(shown(1, 0), "G2");
    EXPECT_EQ(shown(1, kClosingColumn), "5.00");
    for (const auto& [goods, closing] : {std::pair{"G1", "12"}, std::pair{"G2", "5"}})
        EXPECT_EQ(Money::fromVariant(
                      db().scalar("SELECT SUM(store_num) FROM store WHERE store_id = :g AND "
                                  "store_warehouse = '主仓库'",
                                  {{"g", QString(goods)}}))
                      .toString(0),
                  closing);
}

TEST_F(ChartsAndAmounts, AnalysisDrawsALineAndAPie) {
    TFrmzzbd w(*DataFrm);
    w.setProperty("analysisNumber", 1);
    w.show();
    EXPECT_EQ(w.panels->currentWidget(), w.Panel5);
    EXPECT_TRUE(w.ListBox1->isVisible());
    ASSERT_EQ(w.ListBox1->count(), 2);
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 5, 16));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2026, 6, 15));
    click(w.SpeedButton1); // no goods chosen: nothing
    EXPECT_TRUE(w.points().isEmpty());

    w.ListBox1->setCurrentRow(0);
    w.ListBox1Click();
    EXPECT_EQ(w.Chart2->chart()->title(), QStringLiteral("玫瑰精油 曲线分析图"));
    ASSERT_EQ(w.points().size(), 1);
    EXPECT_EQ(w.points()[0].label, QStringLiteral("2026-06-01"));
    auto* line = qobject_cast<QLineSeries*>(w.Chart2->chart()->series().value(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color(), QColor(255, 0, 0));
    EXPECT_FALSE(line->pointsVisible());
    EXPECT_EQ(line->count(), 1);
    click(w.SpeedButton3); // the area under the line
    EXPECT_TRUE(w.filled());
    EXPECT_EQ(w.Chart2->chart()->series().value(0)->type(), QAbstractSeries::SeriesTypeArea);

    w.hide();
    w.setProperty("analysisNumber", 8);
    w.setProperty("chartTitle", QStringLiteral("进  货  单【货品金额+渠道】曲线分析"));
    w.show();
    EXPECT_EQ(w.panels->currentWidget(), w.Panel6);
    EXPECT_FALSE(w.ListBox1->isVisible());
    click(w.SpeedButton1);
    auto* pie = qobject_cast<QPieSeries*>(w.Chart1->chart()->series().value(0));
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 1);
    EXPECT_TRUE(pie->slices()[0]->isLabelVisible());
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("甲 55.00"));
    EXPECT_EQ(w.Chart1->chart()->title(), QStringLiteral("进  货  单【货品金额+渠道】曲线分析"));
}

// The line of an analysis is read as the peak charts are: its dates whole
// on the axis however wide the window, and the point under the mouse named
// with its date and figure.
TEST_F(ChartsAndAmounts, AnalysisLineDatesReadWholeAndThePointUnderTheMouseIsNamed) {
    for (int d = 0; d < 12; ++d) {
        const QString number = QStringLiteral("RKD%1").arg(d);
        addHeader(3, number, QDate(2026, 5, 18).addDays(d * 2).toString(Qt::ISODate));
        addLine(3, number, "G1", QString::number(d + 1), "10");
    }
    db().exec("UPDATE new_goods SET goods_name = '玫瑰精油' WHERE goods_id = 'G1'");
    TFrmzzbd w(*DataFrm);
    w.setProperty("analysisNumber", 1);
    w.show();
    w.ListBox1->setCurrentRow(0);
    w.ListBox1Click();
    ASSERT_EQ(w.points().size(), 12); // 06-01 falls on the fixture's own
    // As opened, at its least, and at a few sizes up to the whole screen.
    for (const QSize size :
         {QSize(), QSize(1, 1), QSize(700, 500), QSize(1000, 640), QSize(1366, 740)}) {
        SCOPED_TRACE(size.width());
        if (size == QSize(1, 1))
            w.resize(w.minimumSizeHint());
        else if (size.isValid())
            w.resize(size);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(testing_support::unreadableLabels(w.Chart2), QStringList());
        const QList<testing_support::DrawnLabel> labels =
            testing_support::bottomAxisLabels(w.Chart2);
        EXPECT_GE(labels.size(), 3);
        // Each a day of its own.
        QSet<QDate> days;
        for (const testing_support::DrawnLabel& l : labels) {
            const QDate d = QDate::fromString(l.text, Qt::ISODate);
            EXPECT_TRUE(d.isValid()) << l.text.toStdString();
            days.insert(d);
        }
        EXPECT_EQ(days.size(), labels.size());
    }
    QChart* chart = w.Chart2->chart();
    const auto hover = [&](QPointF value) {
        const QPoint at = w.Chart2->mapFromScene(
            chart->mapToScene(chart->mapToPosition(value, chart->series().value(0))));
        QMouseEvent move(QEvent::MouseMove, at, w.Chart2->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.Chart2->viewport(), &move);
    };
    for (int i : {0, 5, 11}) {
        SCOPED_TRACE(i);
        const AnalysisPoint& p = w.points()[i];
        const QDateTime day(QDate::fromString(p.label, Qt::ISODate), QTime(0, 0));
        // A few hours beside the day, where the mouse rests on its point.
        hover(QPointF(qreal(day.toMSecsSinceEpoch() + 3 * 3600 * 1000), 1));
        EXPECT_EQ(testing_support::namesShownOver(w.Chart2),
                  QStringList{p.label + QStringLiteral("  ") + p.value.toString(2)});
    }
}

} // namespace
