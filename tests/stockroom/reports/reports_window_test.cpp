// The query windows driven offscreen: header query, line query, stock browse, the return composites
// and their prints.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/TFrmpurzh.h"
#include "stockroom/reports/TFrmselectmx.h"
#include "stockroom/reports/TFrmselectz.h"
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/reports/TFrmwhozh.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace stockroom {
void registerReportsWindows();
}

namespace {

// What one print preview showed: its title lines (the first texts of page
// one in the title font), pages and orientation.
struct Printed {
    QStringList titles;
    int pages = 0;
    bool landscape = false;
    QStringList texts;
};

class ReportsWindow : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        db().insert("tbl_guest", {{"guestid", "01"}, {"name", "供应商甲 "}, {"flag", "1"}});
        db().insert("tbl_guest", {{"guestid", "02"}, {"name", "客户甲"}, {"flag", "0"}});
        db().insert("tbl_section", {{"secid", "01"}, {"name", "美容部"}});
        addGoods("G1", "玫瑰精油", "10", "20");
        // Today is 2026-06-15 on the fixture's clock.
        addHeader(5, "PF1", "2026-06-15");
        addHeader(5, "PF2", "2026-06-01");
        db().exec("UPDATE new_wholesale SET wholesale_gustomer = '客户甲'");
        addLine(5, "PF1", "G1", "2", "10", QStringLiteral("主仓库"), "2026-01-01", "18");
        addLine(5, "PF2", "G1", "1", "10", QStringLiteral("主仓库"), "2026-01-01", "18");
        addLine(5, "PF9", "G1", "7", "10"); // never saved
        addHeader(3, "RK1", "2026-06-15");
        addLine(3, "RK1", "G1", "10", "10");
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    template <class T> T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void click(QWidget* w, const char* name) {
        if (auto* b = child<QToolButton>(w, name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Scripts the next preview: draws it on a recording device.
    void expectPreview(QList<Printed>& out) {
        ui::pushDialogScript([&out](QDialog& d) {
            auto* p = dynamic_cast<print::PreviewDialog*>(&d);
            ASSERT_TRUE(p);
            print::RecordingDevice dev(96, print::a4Pixels(p->landscape()));
            p->draw(dev);
            Printed r;
            r.pages = dev.pages;
            r.landscape = p->landscape();
            for (const print::DrawnText& t : dev.pageTexts(0)) {
                if (t.family == QStringLiteral("楷体_GB2312"))
                    r.titles << t.text;
                r.texts << t.text;
            }
            out << r;
            d.reject();
        });
    }
};

TEST_F(ReportsWindow, HeaderQueryConditionsCountAndLines) {
    DataFrm->curkind = 5;
    TFrmselectz w(*DataFrm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velatra美容院管理系统-【批 发 单】"));
    EXPECT_TRUE(w.Com_kh->isVisible());
    EXPECT_FALSE(w.Com_gys->isVisible());
    EXPECT_FALSE(w.CheckBox1->isVisible());
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 6, 15));
    // The lists were filled at creation, names trimmed.
    EXPECT_EQ(w.Com_kh->findText(QStringLiteral("供应商甲")), 0);
    EXPECT_EQ(w.com_bm->itemText(0), QStringLiteral("美容部"));

    // Before any list is open: a count of 0, and no print.
    click(&w, "sb_count");
    EXPECT_EQ(w.aa->text(), QStringLiteral("[ 当前 0 条记录！]"));
    click(&w, "sb_print");
    EXPECT_EQ(ui::pendingDialogScripts(), 0);

    // Both dates at today: only today's document.
    click(&w, "sb_query");
    ASSERT_EQ(w.select_adoz->rowCount(), 1);
    EXPECT_EQ(w.select_adoz->value(0, QStringLiteral("批发单号")).toString(),
              QStringLiteral("PF1"));
    EXPECT_EQ(w.DBGrid1->columnWidth(0), 80);
    EXPECT_EQ(w.DBGrid1->columnWidth(1), 100);
    click(&w, "sb_refresh");
    EXPECT_EQ(w.select_adoz->rowCount(), 2);
    click(&w, "sb_count");
    EXPECT_EQ(w.aa->text(), QStringLiteral("[ 当前 2 条记录！]"));
    // A customer typed that is not among the entries is still a condition.
    w.Com_kh->setEditText(QStringLiteral("无此客户"));
    w.DateTimePicker1->setDate(QDate(2026, 6, 1));
    click(&w, "sb_query");
    EXPECT_EQ(w.select_adoz->rowCount(), 0);

    // 明细, then a click on a header row loads its lines.
    click(&w, "sb_refresh");
    click(&w, "sb_detail");
    EXPECT_TRUE(w.Panel2->isVisible());
    EXPECT_FALSE(w.select_adom->isOpen());
    w.select_adoz->locate(QStringLiteral("批发单号"), QStringLiteral("PF1"));
    w.DBGrid1CellClick(w.select_adoz->currentRow());
    ASSERT_EQ(w.select_adom->rowCount(), 1);
    EXPECT_EQ(w.select_adom->value(0, QStringLiteral("数量")).toDouble(), 2.0);
    EXPECT_EQ(w.DBGrid2->columnWidth(6), 30);

    // 打印: both grids, each titled with the caption alone, every time; the
    // headers' many columns on A4's side, the lines upright.
    QList<Printed> printed;
    expectPreview(printed);
    expectPreview(printed);
    click(&w, "sb_print");
    ASSERT_EQ(printed.size(), 2);
    for (const Printed& p : printed)
        EXPECT_EQ(p.titles, QStringList{w.windowTitle()});
    EXPECT_TRUE(printed[0].landscape);
    EXPECT_FALSE(printed[1].landscape);
    EXPECT_TRUE(printed[0].texts.contains(QStringLiteral("PF2")));
    EXPECT_TRUE(printed[1].texts.contains(QStringLiteral("G1")));
    printed.clear();
    expectPreview(printed);
    expectPreview(printed);
    click(&w, "sb_print");
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].titles, QStringList{w.windowTitle()});

    // Hiding the panel closes the lines; closing closes both.
    click(&w, "sb_detail");
    EXPECT_FALSE(w.select_adom->isOpen());
    w.close();
    EXPECT_FALSE(w.select_adoz->isOpen());
}

TEST_F(ReportsWindow, HeaderQueryApprovalForOrders) {
    addHeader(1, "CG1", "2026-06-15");
    addHeader(1, "CG2", "2026-06-15");
    db().exec("UPDATE new_purchase SET purchase_yon = CASE purchase_id WHEN 'CG1' THEN '是' "
              "ELSE '否' END");
    DataFrm->curkind = 1;
    TFrmselectz w(*DataFrm);
    w.show();
    EXPECT_TRUE(w.CheckBox1->isVisible());
    EXPECT_TRUE(w.CheckBox1->isChecked());
    click(&w, "sb_query");
    ASSERT_EQ(w.select_adoz->rowCount(), 1);
    EXPECT_EQ(w.curkey, QStringLiteral("CG1"));
    w.CheckBox1->setChecked(false);
    click(&w, "sb_query");
    ASSERT_EQ(w.select_adoz->rowCount(), 1);
    EXPECT_EQ(w.select_adoz->value(0, QStringLiteral("采购单号")).toString(),
              QStringLiteral("CG2"));
    click(&w, "sb_refresh");
    EXPECT_EQ(w.select_adoz->rowCount(), 2);
}

TEST_F(ReportsWindow, LineQueryPaneCountAndPrint) {
    DataFrm->curkind = 5;
    TFrmselectmx w(*DataFrm);
    w.show();
    ASSERT_EQ(w.TabControl1->count(), 1);
    EXPECT_EQ(w.TabControl1->tabText(0), QStringLiteral("批 发 单 明 细 查 询"));
    EXPECT_EQ(DataFrm->mxview, QStringLiteral("wholesale"));
    EXPECT_FALSE(w.p1->isVisible());
    EXPECT_FALSE(w.RichEdit1->isVisible());

    click(&w, "sb_count");
    EXPECT_EQ(w.Label1->text(), QStringLiteral("当前条件共有 ：0 条记录！"));
    click(&w, "sb_print");
    EXPECT_EQ(ui::pendingDialogScripts(), 0);

    click(&w, "sb_query");
    EXPECT_TRUE(w.p1->isVisible());
    EXPECT_TRUE(w.p2->isVisible());
    QTest::keyClicks(w.l_id, QStringLiteral("g1"));
    EXPECT_EQ(w.l_id->text(), QStringLiteral("G1"));
    click(w.p1, "sb_ok");
    EXPECT_TRUE(w.p1->isVisible());           // the panel stays open
    ASSERT_EQ(w.selectmx_ado->rowCount(), 1); // today's wholesale only
    click(w.p1, "sb_cancel");
    EXPECT_FALSE(w.p1->isVisible());
    EXPECT_EQ(w.l_id->text(), QStringLiteral("G1")); // the conditions stay

    click(&w, "sb_refresh"); // every line with a header, the unsaved one left out
    EXPECT_EQ(w.selectmx_ado->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->columnWidth(2), 100);
    EXPECT_EQ(w.DBGrid1->columnWidth(7), 30);
    click(&w, "sb_count");
    EXPECT_EQ(w.Label1->text(), QStringLiteral("当前条件共有 ：2 条记录！"));

    // The pane follows the current line while it is shown.
    click(&w, "sb_info");
    ASSERT_TRUE(w.RichEdit1->isVisible());
    for (const char* n : {"PF1", "PF2"}) {
        w.selectmx_ado->locate(QStringLiteral("单据编号"), QString::fromLatin1(n));
        EXPECT_TRUE(w.RichEdit1->toPlainText().startsWith(QStringLiteral("批发单号：") +
                                                          QString::fromLatin1(n) + "\n"));
        EXPECT_TRUE(w.RichEdit1->toPlainText().contains(QStringLiteral("客户名称：客户甲\n")));
    }
    EXPECT_EQ(w.curkey, QStringLiteral("PF2G1主仓库"));

    QList<Printed> printed;
    expectPreview(printed);
    click(&w, "sb_print");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].landscape);
    EXPECT_EQ(printed[0].titles, QStringList{QStringLiteral("批 发 单 明 细 查 询")});

    // A new showing clears the conditions.
    w.hide();
    EXPECT_FALSE(w.selectmx_ado->isOpen());
    w.show();
    EXPECT_EQ(w.l_id->text(), QString());
}

TEST_F(ReportsWindow, StockBrowseListCountTotalsAndPrint) {
    TFrmstore w(*DataFrm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("库存货品浏览"));
    EXPECT_EQ(w.t_kind->findText(QStringLiteral("美容")), 0);
    click(&w, "tb_print"); // before the list is loaded: nothing
    EXPECT_EQ(ui::pendingDialogScripts(), 0);

    click(&w, "tb_browse");
    ASSERT_EQ(w.store_ado->rowCount(), 1);
    EXPECT_EQ(w.StatusBar1->text(), QStringLiteral("当前共有：1 条记录！"));
    EXPECT_EQ(w.DBGrid1->columnWidth(2), 100);
    EXPECT_EQ(w.DBGrid1->columnWidth(7), 30);
    // 10 received, 3 sold on wholesale: 7 at 20 and at 10.
    EXPECT_TRUE(w.RichEdit1->toPlainText().startsWith(
        QStringLiteral("|| 美容\n   售价金额 140元\n   进价金额 70元\n")))
        << w.RichEdit1->toPlainText().toStdString();
    EXPECT_TRUE(w.RichEdit1->toPlainText().contains(QStringLiteral("      140.00元")));

    QList<Printed> printed;
    expectPreview(printed);
    click(&w, "tb_print");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].texts.first(), QStringLiteral("库 存 货 品 浏 览"));
    EXPECT_TRUE(printed[0].texts.contains(QStringLiteral("G1")));
    EXPECT_EQ(printed[0].texts.last(), QStringLiteral("第 1 页"));
    const print::BandedReport r = w.report();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].first(), QStringLiteral("G1"));
    EXPECT_EQ(r.rows[0].last(), QStringLiteral("主仓库"));

    // A filter that finds nothing empties the pane.
    w.t_id->setText(QStringLiteral("NOPE"));
    click(&w, "sb_ok");
    EXPECT_EQ(w.store_ado->rowCount(), 0);
    EXPECT_EQ(w.StatusBar1->text(), QStringLiteral("当前共有：0 条记录！"));
    EXPECT_EQ(w.RichEdit1->toPlainText(), QString());
    // A warehouse with a leading blank matches nothing; as listed it does.
    w.t_id->clear();
    w.t_warehouse->setEditText(QStringLiteral(" 主仓库"));
    click(&w, "sb_ok");
    EXPECT_EQ(w.store_ado->rowCount(), 0);
    w.t_warehouse->setEditText(QStringLiteral("主仓库"));
    click(&w, "sb_ok");
    EXPECT_EQ(w.store_ado->rowCount(), 1);

    w.close();
    EXPECT_FALSE(w.store_ado->isOpen());
    EXPECT_EQ(w.RichEdit1->toPlainText(), QString());
}

TEST_F(ReportsWindow, CompositesShowTheReturnItsSourceAndReissue) {
    addHeader(6, "PT1", "2026-06-10");
    db().exec("UPDATE new_preject SET wholesale_id = 'PF1' WHERE preject_id = 'PT1'");
    addLine(6, "PT1", "G1", "1", "10");
    addHeader(5, "PF1新", "2026-06-10");
    addLine(5, "PF1新", "G1", "1", "10");
    TFrmwhozh w(*DataFrm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("批发退货综合单"));
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 6, 1));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2026, 6, 15));
    QTest::keyClicks(w.LabeledEdit1, QStringLiteral("pt1"));
    EXPECT_EQ(w.LabeledEdit1->text(), QStringLiteral("PT1"));
    click(&w, "SpeedButton1");
    ASSERT_EQ(w.thz->rowCount(), 1);
    EXPECT_EQ(w.thmx->rowCount(), 1);
    EXPECT_EQ(w.yd->rowCount(), 1);
    EXPECT_EQ(w.xd->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->toolTip(), QStringLiteral("批发单[PF1]的退货单据明细"));
    EXPECT_EQ(w.DBGrid4->toolTip(), QStringLiteral("批发单[PF1]的新单据明细数据"));
    // The customer filter compares the wholesale's customer.
    w.ComboBox1->setEditText(QStringLiteral("客户乙"));
    click(&w, "SpeedButton1");
    EXPECT_EQ(w.thz->rowCount(), 0);
    // No return found: the three line lists are emptied too.
    EXPECT_EQ(w.thmx->rowCount(), 0);
    EXPECT_EQ(w.yd->rowCount(), 0);
    EXPECT_EQ(w.xd->rowCount(), 0);
    click(&w, "SpeedButton3");
    EXPECT_EQ(w.thz->rowCount(), 1);
    EXPECT_EQ(w.xd->rowCount(), 1);

    TFrmpurzh p(*DataFrm);
    p.show();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("采购退货综合"));
    p.DateTimePicker1->setDate(QDate(2026, 6, 16));
    click(&p, "SpeedButton1"); // an empty date range
    EXPECT_EQ(p.thz->rowCount(), 0);
}

TEST_F(ReportsWindow, EveryQueryWindowIsRegistered) {
    registerReportsWindows();
    for (const char* n : {"TFrmselectz", "TFrmselectmx", "TFrmstore", "TFrmpurzh", "TFrmwhozh"})
        EXPECT_TRUE(windows().has(QString::fromLatin1(n))) << n;
}

} // namespace

namespace {

TEST_F(ReportsWindow, ADatabaseErrorIsShownAndTheListKeepsWhatItShowed) {
    DataFrm->curkind = 5;
    TFrmselectz w(*DataFrm);
    w.show();
    click(&w, "sb_refresh");
    ASSERT_EQ(w.select_adoz->rowCount(), 2);
    messages_.clear();
    db().failAfterStatements(1);
    click(&w, "sb_query");
    db().failAfterStatements(0);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(w.select_adoz->rowCount(), 2);

    TFrmstore s(*DataFrm);
    s.show();
    click(&s, "tb_browse");
    const QString pane = s.RichEdit1->toPlainText();
    messages_.clear();
    db().failAfterStatements(1);
    click(&s, "tb_browse");
    db().failAfterStatements(0);
    EXPECT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(s.store_ado->rowCount(), 1);
    EXPECT_EQ(s.RichEdit1->toPlainText(), pane);
}

} // namespace

namespace {

// Every statement fails while it lives, as when the server has stopped.
class ServerGone {
public:
    explicit ServerGone(db::Db& db) : db_(db) { failNext(); }
    ~ServerGone() {
        db_.beforeStatement(0, {});
        db_.failAfterStatements(0);
    }

private:
    void failNext() {
        db_.beforeStatement(1, [this] {
            db_.failAfterStatements(1);
            failNext();
        });
    }
    db::Db& db_;
};

// The count line follows what the list shows: a read that fails with the server gone keeps
// the rows, and their count (and the stock browse's totals pane) with them, in the stock browse
// and in the two document queries; a list emptied as its window closes takes its count along.
// A list read again counts again.
TEST_F(ReportsWindow, AListEmptiedByAFailedReadKeepsNoCount) {
    TFrmstore s(*DataFrm);
    s.show();
    click(&s, "tb_browse");
    ASSERT_EQ(s.StatusBar1->text(), QStringLiteral("当前共有：1 条记录！"));
    const QString pane = s.RichEdit1->toPlainText();
    ASSERT_FALSE(pane.isEmpty());
    {
        ServerGone gone(db());
        s.t_id->setText(QStringLiteral("G1"));
        click(&s, "sb_ok");
    }
    EXPECT_FALSE(messages_.shown.isEmpty());
    EXPECT_EQ(s.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(s.StatusBar1->text(), QStringLiteral("当前共有：1 条记录！"));
    EXPECT_EQ(s.RichEdit1->toPlainText(), pane);
    click(&s, "sb_ok");
    EXPECT_EQ(s.StatusBar1->text(), QStringLiteral("当前共有：1 条记录！"));
    s.close();
    s.show();
    EXPECT_EQ(s.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(s.StatusBar1->text(), QString());

    DataFrm->curkind = 5;
    TFrmselectz z(*DataFrm);
    z.show();
    click(&z, "sb_refresh");
    click(&z, "sb_count");
    ASSERT_EQ(z.aa->text(), QStringLiteral("[ 当前 2 条记录！]"));
    {
        ServerGone gone(db());
        click(&z, "sb_query");
    }
    EXPECT_EQ(z.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(z.aa->text(), QStringLiteral("[ 当前 2 条记录！]"));

    TFrmselectmx m(*DataFrm);
    m.show();
    click(&m, "sb_refresh");
    click(&m, "sb_count");
    ASSERT_EQ(m.Label1->text(), QStringLiteral("当前条件共有 ：2 条记录！"));
    click(&m, "sb_query");
    {
        ServerGone gone(db());
        click(m.p1, "sb_ok");
    }
    EXPECT_EQ(m.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(m.Label1->text(), QStringLiteral("当前条件共有 ：2 条记录！"));
}

TEST_F(ReportsWindow, AClickOnAReturnShowsItsDetails) {
    addHeader(1, "CG1", "2026-06-02");
    addLine(1, "CG1", "G1", "4", "10");
    addHeader(1, "CG2", "2026-06-03");
    addLine(1, "CG2", "G1", "6", "10");
    addLine(1, "CG2", "G2", "6", "10");
    for (const auto& [ret, order] : {std::pair{"TH1", "CG1"}, std::pair{"TH2", "CG2"}}) {
        addHeader(2, ret, "2026-06-10");
        db().update("new_reject", {{"purchase_id", order}}, "reject_id = :r", {{"r", ret}});
        addLine(2, ret, "G1", "1", "10");
    }
    TFrmpurzh w(*DataFrm);
    w.show();
    click(&w, "SpeedButton3");
    ASSERT_EQ(w.thz->rowCount(), 2);
    const int row = w.thz->value(0, QStringLiteral("退货单号")).toString() == "TH2" ? 0 : 1;
    const QRect cell = w.DBGrid1->visualRect(w.DBGrid1->model()->index(row, 0));
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.yd->rowCount(), 2); // CG2's two lines
    EXPECT_EQ(w.xd->rowCount(), 0); // no re-issue of CG2
    EXPECT_EQ(w.DBGrid3->toolTip(), QStringLiteral("采购单[CG2]的原单据明细数据"));
}

} // namespace
