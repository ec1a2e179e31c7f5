// Tests of the report windows, driven offscreen by their object names: revenue report, cash income,
// the queries.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"
#include "frontdesk/reports/marked_cells_ui.h"
#include "report_fixture.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace report_fixture;

namespace {

// Drives the revenue report and cash income windows by clicking their buttons, then compares what
// the grids, edits and recorded printouts show with rows seeded into the database. Each test logs
// in first, seeds bills, lines or accounts dated relative to the session's clock where it needs
// them, then builds the window and clicks. The fixture puts a recording printer in place of the
// print service for the length of a test, so nothing reaches paper. A preview is handled by a
// script that must be queued before the click that opens it, and the script hands the drawing back
// through a shared pointer.
class ReportsWindow : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // The service keeps a pointer to a member of this fixture, so the registration must not
        // outlive the test; TearDown clears it.
        print::setService(&printer_);
    }
    void TearDown() override {
        // Cleared before the base teardown and before printer_ is destroyed with the fixture,
        // otherwise the global service would point at a dead object.
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    // Goes through the global main window on each call, so call it only once that window exists;
    // the tests call it after loginAdmin() has succeeded.
    frontdesk::Session& session() { return frm_main->session(); }
    // Scripts the next preview: draws it on a recording device of the layout's own pixels.
    void expectPreview(std::shared_ptr<print::RecordingDevice>& out) {
        // The script holds a reference to the caller's pointer, so that variable must live until
        // the dialog has run. A failed ASSERT here leaves only the script, not the test, and out
        // is then still unset; callers therefore check the pointer themselves before using it.
        ui::pushDialogScript([&out](QDialog& d) {
            auto* p = dynamic_cast<print::PreviewDialog*>(&d);
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->landscape());
            out = std::make_shared<print::RecordingDevice>(96, print::a4Pixels(true));
            p->draw(*out);
            // Closes the preview, so that the click which opened it can return to the test.
            d.reject();
        });
    }
    // 查询, then 打印 through its preview: what the preview drew.
    std::shared_ptr<print::RecordingDevice> queryAndPrint(Tfrmyysrrbb& w) {
        // The query comes first because the print works from the result in the grid. The script is
        // queued between the two clicks, so it is meant for the preview alone; if no preview
        // opens, the returned pointer is null.
        QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
        std::shared_ptr<print::RecordingDevice> dev;
        expectPreview(dev);
        QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
        return dev;
    }
    print::RecordingPrinter printer_;
};

// One service line of 30 for one staff member has to give the staff name in row 0 and the total
// 30.00 in the last of four rows. The second half checks that showing the window again resets the
// date but keeps the computed rows.
TEST_F(ReportsWindow, RevenueComputesKeepsItsResultAndResetsTheDates) {
    ASSERT_TRUE(loginAdmin());
    const QDate today = session().now().date();
    const QString d = today.toString("yyyy-MM-dd");
    addBill(db(), "B1", d, "美发");
    LineSpec l;
    l.saleid = "B1";
    l.lsid = "L1";
    l.prokind = "服务";
    l.proid = "S1";
    l.proname = "剪发";
    l.mrsname = "张三";
    l.salemoney = "30";
    addLine(db(), l);
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("营业收入日报表"));
    EXPECT_EQ(w.DateTimePicker1->date(), today);
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(w.stringgrid1->rowCount(), 4);
    EXPECT_EQ(w.stringgrid1->item(0, 0)->text(), QStringLiteral("张三"));
    EXPECT_EQ(w.stringgrid1->item(3, 0)->text(), QStringLiteral("合计"));
    EXPECT_EQ(w.stringgrid1->item(3, 1)->text(), "30.00");
    EXPECT_EQ(w.Label25->text(),
              QStringLiteral("美发收入合计：30.00  美容收入合计：0.00  卡中减额合计：0.00"));
    // Emits the signal directly instead of moving a mouse over the cell; the tooltip must take the
    // text of the entered cell.
    w.stringgrid1->itemEntered(w.stringgrid1->item(0, 0));
    EXPECT_EQ(w.stringgrid1->toolTip(), QStringLiteral("张三"));
    w.hide();
    // The date is moved while the window is hidden, so only the following show() can bring today
    // back. No query is clicked after it, so the name in row 0 must be left from the earlier one.
    w.DateTimePicker1->setDate(today.addDays(-9));
    w.show();
    EXPECT_EQ(w.DateTimePicker1->date(), today);
    EXPECT_EQ(w.stringgrid1->item(0, 0)->text(), QStringLiteral("张三"));
}

// The grid's header names each column in full; the block and income headings
// above read in full too, each over exactly the columns it heads.
TEST_F(ReportsWindow, RevenueHeadingsReadInFullOverTheirColumns) {
    ASSERT_TRUE(loginAdmin());
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    QTableWidget* grid = w.stringgrid1;
    QHeaderView* header = grid->horizontalHeader();
    const QStringList captions = {"姓名", "金额", "货品名称", "姓名", "金额", "卡号",
                                  "姓名", "金额", "项目",     "姓名", "金额", "品名",
                                  "姓名", "金额", "卡名称",   "姓名", "金额", "卡号",
                                  "姓名", "金额", "卡号",     "姓名", "金额"};
    // Must stop the test on a mismatch, because the loop below uses the grid's column number as an
    // index into captions.
    ASSERT_EQ(grid->columnCount(), captions.size());
    for (int c = 0; c < grid->columnCount(); ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), captions[c]) << c;
        // A section at least as wide as its size hint has room for its whole caption, so the
        // header need not cut it.
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    }
    // First and last are inclusive grid columns. The hair and beauty blocks have two levels:
    // columns 0 to 7 carry one wide heading above three narrower ones at 0-1, 2-4 and 5-7, and 8
    // to 16 repeat the pattern. The two card blocks, 17-19 and 20-22, have one level only.
    const struct {
        const char* text;
        int first, last;
    } headings[] = {{"美  发  收  入", 0, 7}, {"美发营业额", 0, 1},      {"产品销售收入", 2, 4},
                    {"卡销售收入", 5, 7},     {"美  容  收  入", 8, 16}, {"美容营业额", 8, 10},
                    {"产品销售收入", 11, 13}, {"卡销售收入", 14, 16},    {"美 发 卡", 17, 19},
                    {"美 容 卡", 20, 22}};
    auto* heads = w.findChild<QWidget*>("headings");
    ASSERT_NE(heads, nullptr);
    const QList<QLabel*> labels = heads->findChildren<QLabel*>();
    EXPECT_EQ(labels.size(), int(std::size(headings)));
    // Labels and grid cells live in different widgets, so their x positions can be compared only
    // after both are mapped to the window.
    auto x = [&](const QWidget* on, int at) { return on->mapTo(&w, QPoint(at, 0)).x(); };
    for (const auto& h : headings) {
        const QString text = QString::fromUtf8(h.text);
        const int left = x(grid->viewport(), grid->columnViewportPosition(h.first));
        const int right =
            x(grid->viewport(), grid->columnViewportPosition(h.last) + grid->columnWidth(h.last));
        const QLabel* over = nullptr;
        // Text alone does not identify a heading: 产品销售收入 stands over columns 2-4 and again over
        // 11-13. The left edge picks the right one, and the right edge is then checked separately.
        for (const QLabel* l : labels)
            if (l->text() == text && x(l, 0) == left)
                over = l;
        ASSERT_NE(over, nullptr) << h.text;
        EXPECT_EQ(x(over, over->width()), right) << h.text;
        // Compares the width of the text with the label's inner width, because a label may sit
        // exactly over its columns and still clip its words.
        EXPECT_LE(over->fontMetrics().horizontalAdvance(text), over->contentsRect().width())
            << h.text;
    }
}

TEST_F(ReportsWindow, RevenuePrintHasHeaderFooterAndPageNumbersOnEveryPage) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    addBill(db(), "B1", d, "美发");
    // Sixty lines, each with its own staff name, give the report enough rows to run over one page.
    // The numbers are zero padded, so i = 7 gives line L007 and staff 员07.
    for (int i = 0; i < 60; ++i) {
        LineSpec l;
        l.saleid = "B1";
        l.lsid = QStringLiteral("L%1").arg(i, 3, 10, QChar('0'));
        l.prokind = "服务";
        l.proid = "S1";
        l.mrsname = QStringLiteral("员%1").arg(i, 2, 10, QChar('0'));
        l.salemoney = "10";
        addLine(db(), l);
    }
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    std::shared_ptr<print::RecordingDevice> dev = queryAndPrint(w);
    ASSERT_TRUE(dev);
    // With a single page the loop below would prove nothing about headings and footers being
    // repeated.
    ASSERT_GE(dev->pages, 2);
    for (int p = 0; p < dev->pages; ++p) {
        QStringList texts;
        for (const print::DrawnText& t : dev->pageTexts(p))
            texts << t.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("营业收入日报表"))) << p;
        EXPECT_TRUE(texts.contains(QStringLiteral("美 容 卡"))) << p;
        // Pages are indexed from 0 but numbered from 1, so index 0 must carry 第 1 页. The date
        // range further down has the same day at both ends because the test leaves the pickers at
        // today.
        EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页").arg(p + 1))) << p;
        EXPECT_TRUE(texts.contains(w.Label25->text())) << p;
        EXPECT_TRUE(texts.contains(d + QStringLiteral(" 至 ") + d)) << p;
    }
    // Printing copies the grid into this table, one record for each grid row with the totals row
    // included. If a second print added to the first copy instead of replacing it, the count would
    // be twice the row count.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_printerrb").toInt(), w.stringgrid1->rowCount());
    // A second print leaves one copy.
    expectPreview(dev);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_printerrb").toInt(), w.stringgrid1->rowCount());
}

// Money is never cut: the amounts and their totals print whole, at the
// detail size, each inside its own column.
TEST_F(ReportsWindow, RevenuePrintShowsEveryAmountWhole) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    addBill(db(), "B1", d, "美发");
    addKindLine(db(), "B1", "L1", "服务", "4240");
    addBill(db(), "B2", d, "美容");
    addKindLine(db(), "B2", "L2", "服务", "12345.6");
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "K0000000001";
    addKindLine(db(), "B2", "L3", "服务", "5319.2", card);
    // This account is taken off the beauty service income: it prints as -620, and the column total
    // becomes 12345.6 - 620 = 11725.60.
    addAccount(db(), "A1", "1", "620", d);
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    std::shared_ptr<print::RecordingDevice> dev = queryAndPrint(w);
    ASSERT_TRUE(dev);
    // Single amounts print as they were entered, totals with two decimals, which is why 4240 and
    // 4240.00 are looked for as separate texts.
    for (const char* amount :
         {"4240", "4240.00", "12345.6", "-620", "11725.60", "5319.2", "5319.20"}) {
        const print::DrawnText* t = dev->find(QString::fromUtf8(amount));
        ASSERT_TRUE(t) << amount;
        // An amount squeezed into its column by a smaller font would be found by its text but fail
        // here.
        EXPECT_NEAR(t->pointSize, 8, 0.3) << amount;
        // Nothing else drawn on its row starts inside it.
        for (const print::DrawnText& o : dev->texts)
            if (&o != t && o.page == t->page && std::abs(o.topLeft.y() - t->topLeft.y()) < 1 &&
                o.topLeft.x() > t->topLeft.x())
                EXPECT_GE(o.topLeft.x(), t->glyphs.right())
                    << amount << " / " << o.text.toStdString();
    }
}

// On screen too: each amount column is as wide as its widest figure, and the
// headings stay over the columns they head.
TEST_F(ReportsWindow, RevenueScreenShowsEveryAmountWhole) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    addBill(db(), "B1", d, "美发");
    addKindLine(db(), "B1", "L1", "服务", "164240");
    addBill(db(), "B2", d, "美容");
    addKindLine(db(), "B2", "L2", "服务", "12345.6");
    addKindLine(db(), "B2", "L4", "货品", "630000");
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "K0000000001";
    addKindLine(db(), "B2", "L3", "服务", "5319.25", card);
    addAccount(db(), "A1", "1", "620", d);
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    QTableWidget* grid = w.stringgrid1;
    // Qt's item views leave the focus frame margin plus one pixel on each side of a cell's text,
    // so the room for a figure is the column width less twice this value.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QFontMetrics fm(grid->font());
    // Counts the filled cells so that an empty grid cannot pass. The five amounts are 164240,
    // 12345.6, 630000, 5319.25 and the account's 620; with eight totals that makes at least 13.
    int checked = 0;
    for (int c : kRevenueAmountColumns)
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem* it = grid->item(r, c); it && !it->text().isEmpty()) {
                EXPECT_GE(grid->columnWidth(c) - 2 * margin, fm.horizontalAdvance(it->text()))
                    << it->text().toStdString() << " in column " << c;
                ++checked;
            }
    EXPECT_GE(checked, 8 + 5);         // the totals row and the five amounts
    QCoreApplication::processEvents(); // the sheet laid out again, as the user sees it
    auto x = [&](const QWidget* on, int at) { return on->mapTo(&w, QPoint(at, 0)).x(); };
    auto* heads = w.findChild<QWidget*>("headings");
    ASSERT_NE(heads, nullptr);
    // This heading spans columns 8 to 10, so it also shifts when a column to its left is widened,
    // as the 164240 in the hair block may require. Both edges are checked, for position and for
    // width.
    for (const QLabel* l : heads->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("美容营业额")) {
            EXPECT_EQ(x(l, 0), x(grid->viewport(), grid->columnViewportPosition(8)));
            EXPECT_EQ(x(l, l->width()), x(grid->viewport(), grid->columnViewportPosition(10) +
                                                                grid->columnWidth(10)));
        }
}

// A name too long for its column is shortened before its markers, on screen
// and in print: what the line is ("[代金券]", "[退]", "充值", "[定金][作废]")
// always shows whole, after at least the name's first character; card
// numbers show and print whole.
TEST_F(ReportsWindow, RevenueNamesShortenBeforeTheirMarkersAndCardNumbersStayWhole) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    addBill(db(), "B1", d, "美容");
    LineSpec staff;
    staff.mrsname = QStringLiteral("欧阳娜娜娜");
    addKindLine(db(), "B1", "L1", "服务", "100", staff);
    db().exec("UPDATE tbl_salevoumx SET proname = :n WHERE lsid = 'L1'",
              {{"n", QStringLiteral("面部深层清洁补水护理疗程")}});
    // Tied to line L1 of bill B1 by the same two ids, so the voucher belongs to the service line
    // seeded above.
    db().insert("tbl_daijinm",
                {{"saleid", "B1"}, {"lsid", "L1"}, {"salemoney", "20"}, {"saledate", d}});
    LineSpec back = staff;
    back.ynback = "是";
    back.backdate = d;
    addKindLine(db(), "B1", "L2", "货品", "60", back);
    addBill(db(), "B2", d, "美发");
    LineSpec card;
    card.proid = "80000023";
    addKindLine(db(), "B2", "L3", "售卡", "2000", card);
    // The recharge uses the number of the card sold in line L3. The marker after the number is
    // what tells the two entries apart, and 80000023充值 is looked for below.
    addRecharge(db(), "F1", "80000023", "500", d, QStringLiteral("司马晓晓晓"));
    addAccount(db(), "D1", "0", "300", d, d, "作废");
    // Has no WHERE, so it renames every account in the table; here that is meant for D1, the one
    // this test adds.
    db().exec("UPDATE tbl_gzqk SET proname = :n", {{"n", QStringLiteral("纤体塑形全身护理套餐")}});
    db().insert("tbl_backcard", {{"cardid", "80000024"},
                                 {"sellname", QStringLiteral("诸葛亮亮亮")},
                                 {"surmoney", "150"},
                                 {"backdate", d}});
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    QTableWidget* grid = w.stringgrid1;
    // The shortening is done by the delegate at display time while the item keeps its full text,
    // so the test has to ask the delegate what a cell shows. Another delegate type gives null and
    // ends the test.
    auto* cells = dynamic_cast<reports_ui::MarkedCellDelegate*>(grid->itemDelegate());
    ASSERT_NE(cells, nullptr);
    const QFontMetrics fm(grid->font());
    const QStringList markers = revenueMarkers();
    auto markerOf = [&](const QString& t) {
        // The combined marker must be tried before its ending: a text closing with [代金券][退] also
        // ends with [退], and matching that first would let a lost [代金券] go unnoticed. The size
        // test requires some name in front of the marker.
        for (const QString& m : {QStringLiteral("[代金券][退]"), QStringLiteral("[代金券]"),
                                 QStringLiteral("[定金][作废]"), QStringLiteral("[定金]"),
                                 QStringLiteral("[退]"), QStringLiteral("充值")})
            if (t.endsWith(m) && t.size() > m.size())
                return m;
        return QString();
    };
    QStringList marked, cards;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < kRevenueColumns; ++c) {
            const QTableWidgetItem* it = grid->item(r, c);
            if (!it || it->text().isEmpty())
                continue;
            const QString t = it->text();
            const QString shown = cells->shown(grid->model()->index(r, c), grid->columnWidth(c));
            EXPECT_LE(fm.horizontalAdvance(shown), cells->textRoom(grid->columnWidth(c)))
                << shown.toStdString() << " in column " << c;
            // Columns 5, 17 and 20 are headed 卡号 and column 14 卡名称. They are tested before the
            // marker branch, so a card number followed by 充值 must show in full instead of counting
            // as a name that may be shortened.
            if (c == 5 || c == 14 || c == 17 || c == 20) {
                EXPECT_EQ(shown, t) << "column " << c;
                cards << t;
            } else if (const QString m = markerOf(t); !m.isEmpty()) {
                EXPECT_TRUE(shown.endsWith(m)) << shown.toStdString();
                EXPECT_EQ(shown.front(), t.front()) << shown.toStdString();
                marked << t;
            }
        }
    // Long names of each kind were there to be shortened.
    EXPECT_GE(marked.size(), 5) << marked.join('|').toStdString();
    EXPECT_TRUE(cards.contains(QStringLiteral("80000023充值"))) << cards.join('|').toStdString();

    std::shared_ptr<print::RecordingDevice> dev;
    expectPreview(dev);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    ASSERT_TRUE(dev);
    // Where the print cuts a name depends on the room it finds, so only the two ends are compared:
    // the first character and the marker.
    auto drawn = [&](const QString& start, const QString& end) {
        for (const print::DrawnText& t : dev->texts)
            if (t.text.startsWith(start) && t.text.endsWith(end))
                return true;
        return false;
    };
    for (const QString& t : marked)
        EXPECT_TRUE(drawn(t.left(1), markerOf(t))) << t.toStdString();
    for (const QString& t : cards)
        EXPECT_NE(dev->find(t), nullptr) << t.toStdString();
}

// The staff columns print their names whole where the band has room, so two
// staff of one surname stay apart; with too little room (large amounts) every
// cut name ends with "…", as a cut item does; every caption prints whole.
TEST_F(ReportsWindow, RevenuePrintShowsStaffNamesWholeAndMarksWhatItCuts) {
    ASSERT_TRUE(loginAdmin());
    const QString longItem = QStringLiteral("面部深层清洁补水护理美白嫩肤疗程");
    // Each case seeds its own day, chosen by daysBack, so the rows of the first stay out of the
    // second's query. The flag whole selects what is expected: short names and small amounts must
    // print uncut, while long names beside 1234567.5 must be cut and marked.
    const struct {
        const char* name;
        int daysBack;
        const char* money;
        bool whole;
        const char* staff[8];
    } cases[] = {{"fits",
                  0,
                  "990",
                  true,
                  {"刘佳", "宋娟静", "谢强刚", "刘洋", "吴晓丽", "唐嘉怡", "郭静", "刘芳芳"}},
                 {"no room",
                  1,
                  "1234567.5",
                  false,
                  {"欧阳娜娜娜", "欧阳晓晓晓", "司马亮亮亮", "诸葛明明明", "上官丽丽丽",
                   "东方红红红", "皇甫静静静", "慕容芳芳芳"}}};
    // One line for each staff column: each business line's service, goods,
    // card sale and a service paid by card.
    const char* kinds[] = {"服务", "货品", "售卡", "服务"};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QDate day = session().now().date().addDays(-k.daysBack);
        const QString d = day.toString("yyyy-MM-dd");
        QStringList staff;
        for (int i = 0; i < 8; ++i) {
            const QString bill = QStringLiteral("B%1%2").arg(k.daysBack).arg(i / 4);
            if (i % 4 == 0)
                addBill(db(), bill, d, i < 4 ? "美发" : "美容");
            LineSpec s;
            s.mrsname = QString::fromUtf8(k.staff[i]);
            s.proname = longItem;
            s.proid = QStringLiteral("8000%1%2").arg(k.daysBack).arg(i, 3, 10, QChar('0'));
            // The fourth line of each bill is the service paid by card; it reuses its item number
            // as the card number, so each has its own card.
            if (i % 4 == 3) {
                s.ynsub = "是";
                s.cardid = s.proid;
            }
            addKindLine(db(), bill, QStringLiteral("L%1%2").arg(k.daysBack).arg(i),
                        QString::fromUtf8(kinds[i % 4]), QString::fromUtf8(k.money), s);
            staff << s.mrsname;
        }
        Tfrmyysrrbb w(session(), frm_main);
        w.show();
        // The dates are set after show(), because showing the window puts today back. Both ends
        // get the case's day, so the query covers that day alone.
        w.DateTimePicker1->setDate(day);
        w.DateTimePicker2->setDate(day);
        std::shared_ptr<print::RecordingDevice> dev = queryAndPrint(w);
        ASSERT_TRUE(dev);
        QStringList drawn;
        for (const print::DrawnText& t : dev->texts)
            drawn << t.text;
        // Each name whole, or cut and marked; inside its column: nothing else
        // on its row starts in it.
        for (const QString& name : staff) {
            const print::DrawnText* t = nullptr;
            // Takes the first text that fits. A cut name counts only if what stands before the …
            // is a real beginning of it: 欧阳… fits 欧阳娜娜娜, while a lone … is refused by the size
            // test.
            for (const print::DrawnText& o : dev->texts)
                if (!t && (k.whole ? o.text == name
                                   : o.text.endsWith(QStringLiteral("…")) && o.text.size() > 1 &&
                                         name.startsWith(o.text.chopped(1))))
                    t = &o;
            ASSERT_TRUE(t) << name.toStdString() << " in " << drawn.join('|').toStdString();
            for (const print::DrawnText& o : dev->texts)
                if (&o != t && std::abs(o.topLeft.y() - t->topLeft.y()) < 1 &&
                    o.topLeft.x() > t->topLeft.x())
                    EXPECT_GE(o.topLeft.x(), t->glyphs.right()) << name.toStdString();
        }
        // Every caption whole where there is room, else marked where cut.
        QStringList first;
        // Only the first page is counted, since headings repeated on later pages would raise the
        // number of times each caption is found.
        for (const print::DrawnText& t : dev->pageTexts(0))
            first << t.text;
        // Several columns share a caption, so each caption must be drawn as often as there are
        // columns bearing it. A cut caption is recognised as its first character followed by …,
        // and is accepted only in the case without room.
        for (int c = 0; c < kRevenueColumns; ++c) {
            const QString caption = QString::fromUtf8(revenueColumns()[c].caption);
            int columns = 0;
            for (int o = 0; o < kRevenueColumns; ++o)
                columns += caption == QString::fromUtf8(revenueColumns()[o].caption);
            const qsizetype whole = first.count(caption);
            const qsizetype cut = first.count(caption.left(1) + QStringLiteral("…"));
            EXPECT_EQ(k.whole ? whole : whole + cut, columns) << revenueColumns()[c].caption;
        }
        // The item's name has no room to print whole: it is cut, and says so.
        const print::DrawnText* item = dev->findStarting(longItem.left(1));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->text.endsWith(QStringLiteral("…"))) << item->text.toStdString();
        EXPECT_TRUE(longItem.startsWith(item->text.chopped(1))) << item->text.toStdString();
    }
}

TEST_F(ReportsWindow, RevenuePrintFailureShowsTheErrorAndPreviewsNothing) {
    ASSERT_TRUE(loginAdmin());
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    // Armed after the query has run, so the statements counted are those of the print and the
    // failure falls inside it.
    session().db().failAfterStatements(2);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    // Switched off again before the table is read, so that the test's own count is not hit by the
    // failure. That count must be 0: an interrupted print may leave no partial copy behind.
    session().db().failAfterStatements(0);
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    EXPECT_FALSE(messages_.shown.isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_printerrb").toInt(), 0);
}

TEST_F(ReportsWindow, CashIncomeComputesRefusesAnEarlyPrintAndDrawsTheSummary) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    // The bill carries the logged-in operator's number, whereas the expense added below names no
    // operator. In the window's starting mode the 88 is counted and the expense shows as 0.
    addBill(db(), "B1", d, "美容", "否", session().op.no);
    LineSpec l;
    l.saleid = "B1";
    l.lsid = "L1";
    l.prokind = "服务";
    l.proid = "S1";
    l.salemoney = "88";
    addLine(db(), l);
    db().insert("费用支出", {{"支出日期", d}, {"金额", "8"}});
    Tfrm_mrxjsr w(session(), frm_main);
    w.show();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Clicked before any count has been made: the window must answer with a message and the
    // printer must receive no job.
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(messages_.last(), QStringLiteral("请您先统计,然后再打印！"));
    EXPECT_TRUE(printer_.jobs.isEmpty());
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.edt_mrfwxj->text(), "88.0");
    EXPECT_EQ(w.edt_fyzc->text(), "0");
    EXPECT_EQ(w.edt_pjzs->text(), "1");
    // In this mode the expense of 8 is included once the count is run again, and the net becomes
    // 88 - 8 = 80.0.
    w.RadioButton3->setChecked(true);
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(w.edt_fyzc->text(), "8.00");
    EXPECT_EQ(w.edt_ssje->text(), "80.0");
    // The page is 178 mm wide: a landscape sheet holds it at natural size.
    printer_.paper = print::a5Landscape();
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    // Exactly one job also confirms that the refused click above sent nothing.
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* dev = printer_.last();
    // Device dots per point, so that positions are checked in points whatever the device's
    // resolution. At 96 dpi it is 1.33, and a text at 160 dots lies at 120 points.
    const double unit = dev->logicalDpiX() / 72.0;
    const print::DrawnText* t = dev->find(QStringLiteral("现金应收总额：88.0"));
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->topLeft.x() / unit, 120, 1);
    EXPECT_NEAR(t->topLeft.y() / unit, 135, 1);
    const print::DrawnText* op = dev->find(QStringLiteral("操作员编号：") + session().op.no);
    ASSERT_TRUE(op);
    EXPECT_NEAR(op->topLeft.x() / unit, 85, 1);
    EXPECT_NEAR(op->topLeft.y() / unit, 315, 1);
    EXPECT_TRUE(dev->find(QStringLiteral("执行总额：80.0")));
}

TEST_F(ReportsWindow, CashIncomeDetailListsShowAndHide) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    addAccount(db(), "A1", "1", "80", d);
    Tfrm_mrxjsr w(session(), frm_main);
    w.show();
    EXPECT_FALSE(w.DBGrid1->isVisible());
    QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(w.DBGrid1->isVisible());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
    // Emits the grid's double-click signal directly, without needing the cell's position on
    // screen; it must close the list again.
    w.DBGrid1->doubleClicked(w.DBGrid1->model()->index(0, 0));
    EXPECT_FALSE(w.DBGrid1->isVisible());
}

// 消帐明细 lists what the day's 消帐金额 holds: an item settled, and one
// cancelled by the void of its line, which reads "退单".
TEST_F(ReportsWindow, SettledDetailMarksTheVoidsClosings) {
    ASSERT_TRUE(loginAdmin());
    const QString d = session().now().date().toString("yyyy-MM-dd");
    // Both accounts are seeded with the same state, 消帐, and only the closedby value set below
    // differs. The 退单 shown for A2 must therefore come from closedby and not from the stored
    // state.
    addAccount(db(), "A1", "1", "80", d, d, QStringLiteral("消帐"), QStringLiteral("开单"));
    addAccount(db(), "A2", "1", "40", d, d, QStringLiteral("消帐"), QStringLiteral("开单"));
    db().exec("UPDATE tbl_gzqk SET closedby = '退单' WHERE bhno = 'A2'");
    Tfrm_mrxjsr w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
    ASSERT_TRUE(w.DBGrid1->isVisible());
    const QAbstractItemModel* m = w.DBGrid1->model();
    ASSERT_EQ(m->rowCount(), 2);
    int state = -1;
    // Finds the state column by its heading, so the check does not depend on where it stands; -1
    // remains if there is no such heading, and the assertion then stops the test before the index
    // is used.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("是否有效"))
            state = c;
    ASSERT_GE(state, 0);
    EXPECT_EQ(m->index(0, 0).data().toString(), "A1");
    EXPECT_EQ(m->index(0, state).data().toString(), QStringLiteral("消帐"));
    EXPECT_EQ(m->index(1, 0).data().toString(), "A2");
    EXPECT_EQ(m->index(1, state).data().toString(), QStringLiteral("退单"));
    // Money reads with two decimals.
    EXPECT_EQ(m->index(0, 2).data().toString(), "80.00");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("发生金额"));
}

TEST_F(ReportsWindow, ReportLeavesBillingsSharedSetsAlone) {
    ASSERT_TRUE(loginAdmin());
    // This data set belongs to the session's shared data module, not to the reports. A report that
    // ran its own query through it would replace its SQL, so the text is kept here and compared
    // after both windows have computed.
    db::DataSet* shared = session().dm->ADOQ_salemx;
    const QString before = shared->sql();
    Tfrmyysrrbb w(session(), frm_main);
    w.show();
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    Tfrm_mrxjsr c(session(), frm_main);
    c.show();
    QTest::mouseClick(c.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(shared->sql(), before);
}

} // namespace
