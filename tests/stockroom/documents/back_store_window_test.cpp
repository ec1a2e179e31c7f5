// The entry, price adjustment, transfer, return and picker windows reached through the main
// window's menu: an order receipt's expiry, the document number, the saved prices and the current
// row's mark.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "common/platform/run_mark.h"
#include "common/ui/db_error.h"
#include "common/ui/lock_wait_notice.h"
#include "db/stock_balance.h"
#include "stockroom/app/startup_ui.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmallcate.h"
#include "stockroom/documents/TFrminto.h"
#include "stockroom/documents/TFrmpreject.h"
#include "stockroom/documents/TFrmreject.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/held_numbers.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/master/master_env.h"
#include "support/core/stock_check.h"
#include "support/lock_wait_watch.h"

using namespace testing_support;
using stockroom::CurrentRowDelegate;

namespace {

const QString kMain = QStringLiteral("主仓库");

// G1 at a sale price of 158 in two batches of 主仓库: 36 made 2026-01-01 and
// 12 made 2026-02-01; G2 in the catalogue only.
class BackStoreWindows : public StockChecked<MasterTest> {
protected:
    void SetUp() override {
        StockChecked<MasterTest>::SetUp();
        if (HasFatalFailure())
            return;
        for (const QString& id : {QStringLiteral("G1"), QStringLiteral("G2")})
            db().insert("tbl_goods", {{"goods_id", id},
                                      {"goods_code", QString("C" + id)},
                                      {"goods_name", QString("货品" + id)},
                                      {"goods_kind", QStringLiteral("美容")},
                                      {"goods_unit", QStringLiteral("瓶")},
                                      {"goods_price", "100"},
                                      {"goods_sale", "158"}});
        // One goods stands once in a document: a receipt per batch.
        for (const auto& [doc, num, made] :
             {std::tuple{"RK1", "36", "2026-01-01"}, std::tuple{"RK2", "12", "2026-02-01"}})
            db::unitOfWork(db(), [&] {
                db().insert("new_instore",
                            {{"instore_id", QString(doc)}, {"instore_date", "2026-03-01"}});
                db().insert("new_goods", {{"voucher_id", QString(doc)},
                                          {"voucher_kind", "3"},
                                          {"goods_id", "G1"},
                                          {"goods_name", QStringLiteral("货品G1")},
                                          {"goods_num", QString(num)},
                                          {"goods_price", "100"},
                                          {"goods_date", QString(made)},
                                          {"goods_yxdate", "2028-01-01"},
                                          {"warehouse", kMain}});
                stock::applyDocument(db(), "3", QString(doc), +1);
            });
    }
    QString counter(const QString& kind) {
        return cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k", {{"k", kind}});
    }
    // The column of a grid titled `title`.
    static int columnTitled(QTableView* grid, const QString& title) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }
    // Types into a cell of the entry window's lines.
    static void type(TFrmvou& w, int row, const QString& title, const QString& text) {
        auto* grid = w.findChild<QTableView*>("grid_ok");
        const int c = columnTitled(grid, title);
        ASSERT_GE(c, 0) << title.toStdString();
        static_cast<QStandardItemModel*>(grid->model())->item(row, c)->setText(text);
        QCoreApplication::processEvents();
    }
    // Double-clicks the picker's row of the goods (the first of its batches).
    static void pick(TFrmvou& w, const QString& goodsId) {
        TFrmStoreInf* p = w.picker();
        w.findChild<QPushButton*>("B_add")->click();
        auto* grid = p->findChild<QTableView*>("DBGrid1");
        for (int r = 0; r < p->rows().size(); ++r)
            if (p->rows()[r].value("goods_id", p->rows()[r].value("store_id")).toString() ==
                goodsId) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                p->DBGrid1DblClick();
                return;
            }
        ADD_FAILURE() << "no row for " << goodsId.toStdString();
    }
};

// An order says nothing of when the goods that come in expire: its receipt
// keeps the order line's expiry where it has one and leaves it empty for the
// storekeeper where it has none, as a receipt typed by hand does.
TEST_F(BackStoreWindows, AnOrderReceiptKeepsTheExpiryOfItsOrderLines) {
    db().insert(
        "new_purchase",
        {{"purchase_id", "CG1"}, {"purchase_gustomer", "供应商甲"}, {"purchase_yon", "是"}});
    for (const auto& [goods, expiry] :
         {std::pair<QString, QVariant>{"G1", QStringLiteral("2027-12-31")},
          {"G2", QVariant(QMetaType::fromType<QString>())}})
        db().insert("new_goods", {{"voucher_id", "CG1"},
                                  {"voucher_kind", "1"},
                                  {"goods_id", goods},
                                  {"goods_name", QString("货品" + goods)},
                                  {"goods_num", "2"},
                                  {"goods_price", "100"},
                                  {"goods_date", clock_.today().toString("yyyy-MM-dd")},
                                  {"goods_yxdate", expiry},
                                  {"warehouse", kMain}});
    QString number;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        setBox(w, "t_cin_cgid", "CG1");
        w.findChild<QPushButton*>("ttt")->click();
        ASSERT_EQ(w.lines().size(), 2);
        EXPECT_EQ(w.lines()[0].value("goods_yxdate").toString(), "2027-12-31");
        EXPECT_TRUE(w.lines()[1].value("goods_yxdate").isNull());
        for (int r = 0; r < 2; ++r)
            type(w, r, QStringLiteral("采购数量"), "2");
        setBox(w, "t_cin_invoice", "FP1");
        setBox(w, "t_cin_way", QStringLiteral("现金"));
        setBox(w, "t_cin_smoney", "400");
        number = w.findChild<QLabel*>("t_cin_id")->text();
        w.findChild<QPushButton*>("B_save")->click();
        ASSERT_EQ(messages_.last(), "对不起，[有效日期]非法！");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_instore WHERE purchase_id = 'CG1'"), "0");
        type(w, 1, QStringLiteral("有效期至"), "2028-06-30");
        w.findChild<QPushButton*>("B_save")->click();
        EXPECT_EQ(messages_.last(), "保存成功！");
        w.reject();
    });
    QStringList expiries;
    for (const QVariantMap& r :
         db().select("SELECT goods_id, goods_yxdate FROM new_goods WHERE voucher_kind = '3' AND "
                     "voucher_id = :n ORDER BY goods_id",
                     {{"n", number}}))
        expiries << r.value("goods_id").toString() + ":" + r.value("goods_yxdate").toString();
    EXPECT_EQ(expiries, (QStringList{"G1:2027-12-31", "G2:2028-06-30"}));
}

// The window 零散入库 is an operator's with the right 货品入库 (right 5).
class BackStoreOperator : public BackStoreWindows {
protected:
    bool logInAdmin() const override { return false; }
};

TEST_F(BackStoreOperator, WithoutTheRightTheEntryWindowStaysShut) {
    ASSERT_TRUE(loginOperator("0005", QStringLiteral("库管甲"), "011110"));
    messages_.clear();
    EXPECT_TRUE(Mainfrm->runCommand("C3"));
    EXPECT_EQ(messages_.last(), "对不起，你没有此权限！");
}

// Opening and closing an entry window spends no number: the counter gives it
// when the document's first line is written.
TEST_F(BackStoreOperator, AnEntryWindowTakesItsNumberWithItsFirstLine) {
    ASSERT_TRUE(loginOperator("0006", QStringLiteral("库管乙"), "000001"));
    messages_.clear();
    const QString first = counter("3");
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLabel*>("T_ins_id")->text(), first);
        w.reject();
    });
    EXPECT_EQ(counter("3"), first);
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLabel*>("T_ins_id")->text(), first);
        // Another workstation takes the number shown: the first line gets the next.
        ASSERT_EQ(stockroom::takevouid(db(), 3), first);
        pick(w, "G2");
        ASSERT_EQ(w.lines().size(), 1);
        const QString mine = w.findChild<QLabel*>("T_ins_id")->text();
        EXPECT_NE(mine, first);
        EXPECT_EQ(DataFrm->curvouid, mine);
        EXPECT_EQ(cell("SELECT voucher_id FROM new_goods WHERE voucher_kind = '3' AND goods_id = "
                       "'G2'"),
                  mine);
        EXPECT_EQ(counter("3"), stockroom::followingNumber(mine));
        messages_.answers = {ui::Answer::Ok};
        w.reject(); // the lines given up
    });
    EXPECT_TRUE(messages_.texts().filter("权限").isEmpty()) << messages_.last().toStdString();
}

// A document window as the number tests work it: its menu command, its kind
// (the counter's row), where it shows its number and its lines, and what a
// user does before its first line, for that line and before the save (whose
// button is B_save in each).
struct DocumentWindow {
    const char* name;
    const char* command;
    int kind;
    const char* numberBox;
    const char* linesGrid;
    const char* refresh; // the slot that reads the lines again
    std::function<void(QDialog&)> begin, firstLine, fill;
    // Header fields the user fills in after the first line, and those that
    // begin and the first line set: all are the document's header.
    std::vector<std::pair<const char*, QString>> header, chosen{};
};
void PrintTo(const DocumentWindow& w, std::ostream* os) {
    *os << w.name;
}

void clickButton(QDialog& w, const char* name) {
    w.findChild<QPushButton*>(name)->click();
}
// The first row of a grid made current, as a click does.
void firstRow(QDialog& w, const char* grid) {
    auto* g = w.findChild<QTableView*>(grid);
    ASSERT_GT(g->model()->rowCount(), 0) << grid;
    g->setCurrentIndex(g->model()->index(0, 0));
}
// A header field filled in as a user does: entered and left with Enter; a date
// box set by its calendar; a date edit set to the day.
void enterBox(QDialog& w, const char* name, const QString& text) {
    QWidget* box = w.findChild<QWidget*>(name);
    ASSERT_TRUE(box) << name;
    if (auto* d = qobject_cast<QDateEdit*>(box)) {
        d->setDate(QDate::fromString(text, Qt::ISODate));
        return;
    }
    auto* c = qobject_cast<QComboBox*>(box);
    QLineEdit* e = c ? c->lineEdit() : qobject_cast<QLineEdit*>(box);
    ASSERT_TRUE(e) << name;
    if (e->isReadOnly()) {
        e->setText(text);
        return;
    }
    e->setFocus();
    e->clear();
    e->insert(text); // as the input method puts Chinese text in
    QTest::keyClick(e, Qt::Key_Return);
}
QString boxText(QDialog& w, const char* name) {
    QWidget* box = w.findChild<QWidget*>(name);
    if (auto* d = qobject_cast<QDateEdit*>(box))
        return d->date().toString(Qt::ISODate);
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    return QStringLiteral("(no box %1)").arg(QLatin1String(name));
}

// A return's source typed and chosen with Enter.
void chooseSource(QDialog& w, const QString& number) {
    auto* id = w.findChild<QLineEdit*>("t_id");
    id->clear();
    QTest::keyClicks(id, number);
    QTest::keyClick(id, Qt::Key_Return);
}

// The entry window's first picker row double-clicked.
void pickFirstRow(QDialog& w) {
    auto& vou = static_cast<TFrmvou&>(w);
    vou.findChild<QPushButton*>("B_add")->click();
    auto* grid = vou.picker()->findChild<QTableView*>("DBGrid1");
    ASSERT_GT(grid->model()->rowCount(), 0);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    vou.picker()->DBGrid1DblClick();
}
// Types into the entry window's first line, in the column titled `title`.
void typeInLine(QDialog& w, const char* title, const QString& text) {
    auto* grid = w.findChild<QTableView*>("grid_ok");
    ASSERT_GT(grid->model()->rowCount(), 0);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
            static_cast<QStandardItemModel*>(grid->model())->item(0, c)->setText(text);
    QCoreApplication::processEvents();
}

const DocumentWindow kDocumentWindows[] = {
    {"PriceAdjustment",
     "N32",
     11,
     "T_all_id",
     "grid_lines",
     "N_refClick",
     [](QDialog&) {},
     [](QDialog& w) {
         firstRow(w, "grid_store");
         setBox(w, "t_THJE", "168");
         clickButton(w, "B_adjust");
     },
     [](QDialog&) {},
     {{"t_all_date", "2026-06-10"}, {"t_all_per", QStringLiteral("李四")}}},
    {"Transfer",
     "N27",
     10,
     "T_into_id",
     "grid_lines",
     "N_refClick",
     [](QDialog& w) {
         setBox(w, "t_into_to", kMain);
         clickButton(w, "B_source");
     },
     [](QDialog& w) {
         setBox(w, "t_into_in", QStringLiteral("二号仓"));
         firstRow(w, "grid_store");
         setBox(w, "t_into_num", "1");
         clickButton(w, "B_move");
     },
     [](QDialog&) {},
     {{"t_into_date", "2026-06-10"},
      {"t_into_meno", QStringLiteral("补前台")},
      {"t_into_per", QStringLiteral("李四")}},
     {{"t_into_to", kMain}, {"t_into_in", QStringLiteral("二号仓")}}},
    {"PurchaseReturn",
     "J1",
     2,
     "L_number",
     "grid_return",
     "N_refClick",
     [](QDialog& w) { chooseSource(w, "CG7"); },
     [](QDialog& w) {
         firstRow(w, "grid_source");
         setBox(w, "ttt", "1");
         clickButton(w, "B_return");
     },
     [](QDialog& w) { setBox(w, "t_re_vou", "FP9"); },
     {{"t_re_vou", "FP3"}, {"t_re_date", "2026-06-10"}, {"t_re_per", QStringLiteral("李四")}},
     {{"t_id", "CG7"}}},
    {"WholesaleReturn",
     "N57",
     6,
     "L_number",
     "grid_return",
     "N_refClick",
     [](QDialog& w) { chooseSource(w, "PF7"); },
     [](QDialog& w) {
         firstRow(w, "grid_source");
         setBox(w, "ttt", "1");
         setBox(w, "tttt", "150");
         clickButton(w, "B_return");
     },
     [](QDialog& w) { setBox(w, "t_pre_vou", "FP9"); },
     {{"t_pre_vou", "FP4"}, {"t_pre_date", "2026-06-10"}, {"t_pre_smoney", "140"}},
     {{"t_id", "PF7"}}},
    {"Receipt",
     "C3",
     3,
     "T_ins_id",
     "grid_ok",
     "B_refClick",
     [](QDialog&) {},
     pickFirstRow,
     [](QDialog& w) {
         typeInLine(w, "入库数量", "1");
         typeInLine(w, "有效期至", "2028-01-01");
         setBox(w, "t_ins_gustomer", QStringLiteral("供应商甲"));
         setBox(w, "t_ins_way", QStringLiteral("现金"));
         setBox(w, "t_ins_invoice", "FP9");
         setBox(w, "t_ins_smoney", "100");
     },
     {{"t_ins_gustomer", QStringLiteral("供应商乙")},
      {"t_ins_invoice", "FP8"},
      {"t_ins_date", "2026-06-10"}}},
    {"Requisition",
     "N63",
     12,
     "t_get_id",
     "grid_ok",
     "B_refClick",
     [](QDialog&) {},
     pickFirstRow,
     [](QDialog& w) {
         typeInLine(w, "请领数量", "1");
         setBox(w, "t_get_part", QStringLiteral("美容部"));
     },
     {{"t_get_part", QStringLiteral("美容部")},
      {"t_get_date", "2026-06-10"},
      {"t_get_meno", QStringLiteral("周末用")}}},
};

// Fills what the save needs and clicks 保存.
void save(const DocumentWindow& c, QDialog& w) {
    c.fill(w);
    clickButton(w, "B_save");
}

// The windows' sources besides the stock: an approved order CG7 and a
// wholesale PF7, each of 5 of G1.
class DocumentNumbers : public BackStoreWindows,
                        public ::testing::WithParamInterface<DocumentWindow> {
protected:
    void SetUp() override {
        BackStoreWindows::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("new_purchase", {{"purchase_id", "CG7"},
                                     {"purchase_gustomer", QStringLiteral("供应商甲")},
                                     {"purchase_date", "2026-03-01"},
                                     {"purchase_yon", QStringLiteral("是")}});
        line(1, "CG7", "G1");
        db::unitOfWork(db(), [&] {
            db().insert("new_wholesale", {{"wholesale_id", "PF7"},
                                          {"wholesale_invoice", "FP5"},
                                          {"wholesale_gustomer", QStringLiteral("客户乙")},
                                          {"wholesale_way", QStringLiteral("现金")},
                                          {"wholesale_smoney", "790"},
                                          {"wholesale_date", "2026-03-02"}});
            line(5, "PF7", "G1");
            stock::applyDocument(db(), "5", "PF7", +1);
        });
    }
    // A line of 5 under the document (kind, number), as its window writes one.
    void line(int kind, const QString& number, const QString& goods) {
        db().insert("new_goods", {{"voucher_id", number},
                                  {"voucher_kind", QString::number(kind)},
                                  {"goods_id", goods},
                                  {"goods_name", QString("货品" + goods)},
                                  {"goods_num", "5"},
                                  {"goods_price", "100"},
                                  {"goods_sale", "158"},
                                  {"goods_share", "158"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", kMain}});
    }
    static QString numberOf(QDialog& w, const char* box) {
        if (auto* l = w.findChild<QLabel*>(box))
            return l->text();
        return w.findChild<QLineEdit*>(box)->text();
    }
    QString counterOf(int kind) { return counter(QString::number(kind)); }
    static int linesShown(QDialog& w, const DocumentWindow& c) {
        return w.findChild<QTableView*>(c.linesGrid)->model()->rowCount();
    }
    // The program ends and starts again, as the workstation named in its
    // conn.ini, and the administrator logs in.
    void restartAs(const QString& workstation) {
        stockroom::destroyStartObjects();
        writeIni("conn.ini", QStringLiteral("Workstation ID=%1\r\n").arg(workstation));
        stockroom::resetTerminate();
        ASSERT_TRUE(stockroom::createStartObjects(true));
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    // A run on WS1 that enters a line under the window's number (and the
    // header, when asked) and ends with the window open, never closed;
    // returns the number.
    QString runEndedWithALine(const DocumentWindow& c, bool withHeader) {
        restartAs(QStringLiteral("WS1"));
        QString mine;
        run<QDialog>(c.command, [&](QDialog& w) {
            c.begin(w);
            c.firstLine(w);
            if (withHeader)
                for (const auto& [box, text] : c.header)
                    enterBox(w, box, text);
            mine = numberOf(w, c.numberBox);
        });
        return mine;
    }
    int linesUnder(int kind, const QString& number) {
        return cell("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = :k AND voucher_id = :n",
                    {{"k", QString::number(kind)}, {"n", number}})
            .toInt();
    }
};

// Opening and closing a document window spends no number: it shows the one
// the counter holds and takes it with the document's first line. Should
// another workstation have taken the number shown meanwhile, the first line
// gets the counter's next, which the window shows and the save writes.
TEST_P(DocumentNumbers, TheFirstLineTakesTheNumberAndTheSaveWritesUnderIt) {
    const DocumentWindow& c = GetParam();
    const QString first = counterOf(c.kind);
    for (int opening = 0; opening < 2; ++opening)
        run<QDialog>(c.command, [&](QDialog& w) {
            c.begin(w);
            EXPECT_EQ(numberOf(w, c.numberBox), first) << opening;
            w.reject();
        });
    EXPECT_EQ(counterOf(c.kind), first);
    QString mine;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        ASSERT_EQ(numberOf(w, c.numberBox), first);
        ASSERT_EQ(stockroom::takevouid(db(), c.kind), first);
        c.firstLine(w);
        mine = numberOf(w, c.numberBox);
        EXPECT_EQ(mine, stockroom::followingNumber(first));
        EXPECT_EQ(DataFrm->curvouid, mine);
        EXPECT_EQ(linesUnder(c.kind, mine), 1);
        EXPECT_EQ(counterOf(c.kind), stockroom::followingNumber(mine));
        save(c, w);
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), c.kind, mine)) << messages_.last().toStdString();
    EXPECT_EQ(linesUnder(c.kind, mine), 1);
    // The save took no number besides.
    EXPECT_EQ(counterOf(c.kind), stockroom::followingNumber(mine));
}

// A number another workstation took while this window showed it is that
// workstation's: the window neither shows its lines nor drops them when it
// closes, and shows the counter's next number.
TEST_P(DocumentNumbers, TheLinesOfANumberAnotherWorkstationTookAreLeftAlone) {
    const DocumentWindow& c = GetParam();
    QString shown;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        shown = numberOf(w, c.numberBox);
        ASSERT_EQ(stockroom::takevouid(db(), c.kind), shown);
        line(c.kind, shown, "G2");
        QMetaObject::invokeMethod(&w, c.refresh);
        EXPECT_EQ(w.findChild<QTableView*>(c.linesGrid)->model()->rowCount(), 0);
        EXPECT_EQ(numberOf(w, c.numberBox), counterOf(c.kind));
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    EXPECT_EQ(linesUnder(c.kind, shown), 1);
    EXPECT_TRUE(messages_.texts().filter(QStringLiteral("尚未保存")).isEmpty());
}

// The program ends (or is killed) while a window holds a document with a
// line: the next start on the same workstation shows that number and its line
// at the window's next opening, and saves under it; another workstation's
// openings meanwhile neither show nor drop them.
TEST_P(DocumentNumbers, TheLinesOfARunThatEndedComeBackOnTheSameWorkstationOnly) {
    const DocumentWindow& c = GetParam();
    const QString mine = runEndedWithALine(c, false);
    ASSERT_EQ(linesUnder(c.kind, mine), 1);
    const QString next = stockroom::followingNumber(mine);
    ASSERT_EQ(counterOf(c.kind), next);

    restartAs(QStringLiteral("WS2"));
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        EXPECT_EQ(numberOf(w, c.numberBox), next);
        EXPECT_EQ(linesShown(w, c), 0);
        w.reject();
    });
    EXPECT_EQ(linesUnder(c.kind, mine), 1);

    restartAs(QStringLiteral("WS1"));
    run<QDialog>(c.command, [&](QDialog& w) {
        // Shown at once, a return with the source it was entered against.
        EXPECT_EQ(numberOf(w, c.numberBox), mine);
        EXPECT_EQ(linesShown(w, c), 1);
        c.begin(w);
        EXPECT_EQ(numberOf(w, c.numberBox), mine);
        EXPECT_EQ(linesShown(w, c), 1);
        save(c, w);
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), c.kind, mine)) << messages_.last().toStdString();
    EXPECT_EQ(linesUnder(c.kind, mine), 1);
    EXPECT_EQ(counterOf(c.kind), next);
}

// The program ends (or is killed) after the user filled in the header: the
// next start on the same workstation shows the document as it was left, its
// header with its lines (a transfer with its source and the source's stock),
// and saves it so.
TEST_P(DocumentNumbers, TheHeaderOfARunThatEndedComesBackWithItsLines) {
    const DocumentWindow& c = GetParam();
    const QString mine = runEndedWithALine(c, true);
    ASSERT_EQ(linesUnder(c.kind, mine), 1);
    restartAs(QStringLiteral("WS1"));
    run<QDialog>(c.command, [&](QDialog& w) {
        EXPECT_EQ(numberOf(w, c.numberBox), mine);
        EXPECT_EQ(linesShown(w, c), 1);
        for (const auto& fields : {c.header, c.chosen})
            for (const auto& [box, text] : fields)
                EXPECT_EQ(boxText(w, box), text) << box;
        if (c.kind == 10)
            EXPECT_GT(w.findChild<QTableView*>("grid_store")->model()->rowCount(), 0);
        save(c, w);
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), c.kind, mine)) << messages_.last().toStdString();
    if (c.kind == 10) {
        EXPECT_EQ(
            cell("SELECT allcate_outstr || '>' || allcate_instr || ' ' || allcate_date || ' ' "
                 "|| allcate_meno FROM new_allcate WHERE allcate_id = :n",
                 {{"n", mine}}),
            QStringLiteral("主仓库>二号仓 2026-06-10 补前台"));
        // 48 received, 5 sold by the wholesale, 1 moved.
        EXPECT_EQ(cell("SELECT ROUND(SUM(store_num), 0) FROM store WHERE store_id = 'G1' AND "
                       "store_warehouse = :w",
                       {{"w", kMain}}),
                  "42");
    }
}

// How the lines of a document went before its run ended.
enum class LinesWent { DroppedAtTheClose, Cleared };

// 清除 as a user gives it: the entry window's button, else the lines grid's pop-up menu.
void clearAsUser(QDialog& w, const DocumentWindow& c) {
    if (auto* b = w.findChild<QPushButton*>("B_clear")) {
        b->click();
        return;
    }
    auto* menu = w.findChild<QMenu*>(QString::fromUtf8(c.linesGrid) + "_menu");
    ASSERT_TRUE(menu) << c.linesGrid;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("清除"))
            a->trigger();
}

// A document whose lines all went, dropped when the window was closed
// (Escape, 确定) or cleared before the run ended, has nothing to come back
// with: two days later the window opens on that day's date with none of the
// header typed before, and the document entered then is saved with that day's
// date.
TEST_P(DocumentNumbers, ADocumentWhoseLinesWentBringsNoHeaderBackOnALaterDay) {
    const DocumentWindow& c = GetParam();
    const stockroom::DocumentKind& k = *stockroom::documentKind(c.kind);
    const QString dateColumn = k.idColumn.left(k.idColumn.size() - 3) + "_date";
    for (LinesWent went : {LinesWent::DroppedAtTheClose, LinesWent::Cleared}) {
        SCOPED_TRACE(went == LinesWent::Cleared ? "cleared" : "dropped at the close");
        restartAs(QStringLiteral("WS1"));
        QString left;
        run<QDialog>(c.command, [&](QDialog& w) {
            c.begin(w);
            c.firstLine(w);
            for (const auto& [box, text] : c.header)
                enterBox(w, box, text);
            left = numberOf(w, c.numberBox);
            if (went == LinesWent::Cleared)
                return clearAsUser(w, c); // the run ends with the window open
            messages_.answers = {ui::Answer::Ok};
            QTest::keyClick(&w, Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(messages_.texts().filter(QStringLiteral("尚未保存")).size(), 1);
        });
        ASSERT_EQ(linesUnder(c.kind, left), 0);
        clock_.setNow(clock_.now().addDays(2));
        restartAs(QStringLiteral("WS1"));
        const QString today = clock_.today().toString(Qt::ISODate);
        QString mine;
        run<QDialog>(c.command, [&](QDialog& w) {
            EXPECT_EQ(linesShown(w, c), 0);
            for (const auto& fields : {c.header, c.chosen})
                for (const auto& [box, text] : fields) {
                    if (QString::fromUtf8(box).endsWith("_date"))
                        EXPECT_EQ(boxText(w, box), today) << box;
                    else
                        EXPECT_NE(boxText(w, box), text) << box;
                }
            c.begin(w);
            c.firstLine(w);
            mine = numberOf(w, c.numberBox);
            save(c, w);
            w.reject();
        });
        ASSERT_TRUE(stockroom::documentExists(db(), c.kind, mine))
            << messages_.texts().join(" | ").toStdString();
        EXPECT_EQ(
            cell("SELECT " + dateColumn + " FROM " + k.table + " WHERE " + k.idColumn + " = :n",
                 {{"n", mine}}),
            today);
        // The next road starts from the same sources (a return is entered once against one).
        ASSERT_TRUE(stockroom::deleteDocument(db(), c.kind, mine));
    }
}

// A saved document is no open one: its number is let go with the save, and
// once the document is deleted (document management's 删除) the window does
// not bring it back; the next document takes the counter's next number.
TEST_P(DocumentNumbers, ADeletedDocumentNeverComesBackAsAnOpenOne) {
    const DocumentWindow& c = GetParam();
    QString saved;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        c.firstLine(w);
        saved = numberOf(w, c.numberBox);
        save(c, w);
        w.reject();
    });
    ASSERT_TRUE(stockroom::documentExists(db(), c.kind, saved)) << messages_.last().toStdString();
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_voucher_held WHERE voucher_id = :n", {{"n", saved}}),
              "0");
    ASSERT_TRUE(stockroom::deleteDocument(db(), c.kind, saved));
    const QString next = counterOf(c.kind);
    ASSERT_EQ(next, stockroom::followingNumber(saved));
    run<QDialog>(c.command, [&](QDialog& w) {
        EXPECT_NE(numberOf(w, c.numberBox), saved);
        c.begin(w);
        EXPECT_EQ(numberOf(w, c.numberBox), next);
        EXPECT_EQ(linesShown(w, c), 0);
        c.firstLine(w);
        EXPECT_EQ(numberOf(w, c.numberBox), next);
        save(c, w);
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), c.kind, next))
        << messages_.texts().join(" | ").toStdString();
    EXPECT_FALSE(stockroom::documentExists(db(), c.kind, saved));
    EXPECT_EQ(counterOf(c.kind), stockroom::followingNumber(next));
}

// 采购入库 of order CG7 left by a run that ended after the order's lines were
// copied: the next start on the workstation shows the receipt with its order
// and saves it as the receipt of that order.
class OrderReceiptNumbers : public DocumentNumbers {};

TEST_F(OrderReceiptNumbers, AReceiptOfARunThatEndedComesBackWithItsOrder) {
    restartAs(QStringLiteral("WS1"));
    QString mine;
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        setBox(w, "t_cin_cgid", "CG7");
        w.findChild<QPushButton*>("ttt")->click();
        ASSERT_EQ(w.lines().size(), 1);
        mine = w.findChild<QLabel*>("t_cin_id")->text();
        // The run ends here.
    });
    restartAs(QStringLiteral("WS1"));
    run<TFrmvou>("A1", [&](TFrmvou& w) {
        EXPECT_EQ(w.findChild<QLabel*>("t_cin_id")->text(), mine);
        EXPECT_EQ(w.findChild<QLineEdit*>("t_cin_cgid")->text(), "CG7");
        ASSERT_EQ(w.lines().size(), 1);
        type(w, 0, QStringLiteral("采购数量"), "5");
        setBox(w, "t_cin_invoice", "FP1");
        setBox(w, "t_cin_way", QStringLiteral("现金"));
        setBox(w, "t_cin_smoney", "500");
        w.findChild<QPushButton*>("B_save")->click();
        EXPECT_EQ(messages_.last(), "保存成功！");
        w.reject();
    });
    EXPECT_EQ(cell("SELECT purchase_id FROM new_instore WHERE instore_id = :n", {{"n", mine}}),
              "CG7");
}

// A transfer left by an older program, which kept no header with the number:
// it comes back with its line and an open source box. Saved from a warehouse
// that never held the batch it is refused, nothing moving; saved from the
// warehouse the line was picked from it moves the goods.
class TransferNumbers : public DocumentNumbers {};

TEST_F(TransferNumbers, ATransferBackWithoutItsSourceIsSavedOnlyFromWhereItsLinesStand) {
    restartAs(QStringLiteral("WS1"));
    QString mine;
    run<QDialog>("N27", [&](QDialog& w) {
        setBox(w, "t_into_to", kMain);
        clickButton(w, "B_source");
        setBox(w, "t_into_in", QStringLiteral("二号仓"));
        firstRow(w, "grid_store");
        setBox(w, "t_into_num", "2");
        clickButton(w, "B_move");
        mine = w.findChild<QLineEdit*>("T_into_id")->text();
    });
    db().exec("UPDATE new_voucher_held SET header_text = NULL");
    restartAs(QStringLiteral("WS1"));
    // G1 in 主仓库: 48 received, 5 sold by the wholesale.
    const auto g1In = [&](const QString& house) {
        return cell("SELECT COALESCE(ROUND(SUM(store_num), 0), 0) FROM store WHERE store_id = "
                    "'G1' AND store_warehouse = :w",
                    {{"w", house}});
    };
    run<QDialog>("N27", [&](QDialog& w) {
        EXPECT_EQ(w.findChild<QLineEdit*>("T_into_id")->text(), mine);
        auto* source = w.findChild<QComboBox*>("t_into_to");
        EXPECT_TRUE(source->currentText().isEmpty());
        EXPECT_TRUE(source->isEnabled());
        setBox(w, "t_into_to", QStringLiteral("美容部仓库"));
        clickButton(w, "B_save");
        EXPECT_EQ(messages_.last(), "对不起，此货品不在[调出仓库]中，请重新选择！");
        EXPECT_FALSE(stockroom::documentExists(db(), 10, mine));
        EXPECT_EQ(g1In(kMain), "43");
        EXPECT_EQ(g1In(QStringLiteral("美容部仓库")), "0");
        setBox(w, "t_into_to", kMain);
        clickButton(w, "B_save");
        EXPECT_EQ(messages_.last(), "保存成功！");
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), 10, mine));
    EXPECT_EQ(g1In(kMain), "41");
    EXPECT_EQ(g1In(QStringLiteral("二号仓")), "2");
}

// Another copy of the program on this workstation holds a document with a
// line: the window shows the counter's next number and leaves that document
// as it is.
TEST_P(DocumentNumbers, AnotherCopysOpenDocumentOnThisWorkstationIsLeftAlone) {
    const DocumentWindow& c = GetParam();
    const platform::RunMark otherCopy;
    const QString theirs = stockroom::takeHeldNumber(db(), c.kind, DataFrm->workstation(),
                                                     otherCopy.token(), QStringLiteral("CG7"));
    line(c.kind, theirs, "G1");
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        EXPECT_EQ(numberOf(w, c.numberBox), counterOf(c.kind));
        EXPECT_EQ(linesShown(w, c), 0);
        c.firstLine(w);
        EXPECT_NE(numberOf(w, c.numberBox), theirs);
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    EXPECT_EQ(linesUnder(c.kind, theirs), 1);
    EXPECT_EQ(cell("SELECT held_by FROM new_voucher_held WHERE voucher_id = :n", {{"n", theirs}}),
              otherCopy.token());
}

// The database fails while the window holds its document (the kind's header
// table cannot be read): closing cannot drop the line, and the next opening
// cannot tell whether a header carries the number. The number stays the
// window's all the same: once the database is back the window shows it and
// its line again.
TEST_P(DocumentNumbers, ADatabaseErrorWhileTheNumberIsShownForgetsNothing) {
    const DocumentWindow& c = GetParam();
    const QString headers = stockroom::documentKind(c.kind)->table;
    const auto headersReadable = [&](bool readable) {
        db().exec(readable ? QString("ALTER TABLE headers_aside RENAME TO " + headers)
                           : QString("ALTER TABLE " + headers + " RENAME TO headers_aside"));
    };
    QString mine;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        c.firstLine(w);
        mine = numberOf(w, c.numberBox);
        headersReadable(false);
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        w.reject();
    });
    EXPECT_TRUE(std::any_of(messages_.shown.begin(), messages_.shown.end(), [](const auto& m) {
        return m.kind == ui::MsgKind::Error;
    })) << messages_.texts().join(" | ").toStdString();
    headersReadable(true);
    messages_.clear();
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        EXPECT_EQ(numberOf(w, c.numberBox), mine);
        EXPECT_EQ(linesShown(w, c), 1);
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    EXPECT_EQ(messages_.texts().filter(QStringLiteral("尚未保存")).size(), 1)
        << messages_.texts().join(" | ").toStdString();
    EXPECT_EQ(linesUnder(c.kind, mine), 0);
}

// A save behind another program's write that holds the document's header
// table: while it waits the cursor waits and the main window's status bar
// says so; after the bounded wait the window says another program is
// writing, in the data layer's words, and nothing is written. Once the other
// program is done the same save goes through.
TEST_P(DocumentNumbers, ASaveBehindAnotherProgramsWriteWaitsSaysSoAndWritesNothing) {
    const DocumentWindow& c = GetParam();
    constexpr int kBound = 600; // the setting, shortened from its few seconds
    DataFrm->ADOConnection1().setLockWait(kBound);
    const QString headers = stockroom::documentKind(c.kind)->table;
    QString mine;
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        c.firstLine(w);
        mine = numberOf(w, c.numberBox);
        c.fill(w);
        {
            OtherProgramsWrite other(programDir(), [&](db::Db& d) {
                if (d.engine() == db::Engine::PostgreSQL)
                    d.exec("LOCK TABLE " + headers + " IN EXCLUSIVE MODE");
            });
            WatchedNotice watch(Mainfrm->statusBar());
            messages_.clear();
            const auto start = std::chrono::steady_clock::now();
            clickButton(w, "B_save");
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            EXPECT_EQ(messages_.texts(), QStringList{ui::lockBusyText()});
            ASSERT_EQ(watch.started.size(), 1);
            EXPECT_TRUE(watch.started[0].waitCursor);
            EXPECT_EQ(watch.started[0].status, ui::lockWaitText());
            ASSERT_EQ(watch.ended.size(), 1);
            EXPECT_FALSE(watch.ended[0].waitCursor);
            EXPECT_TRUE(watch.ended[0].status.isEmpty());
            EXPECT_GE(took, kBound - 50);
            EXPECT_LT(took, 4 * kBound);
        }
        EXPECT_FALSE(stockroom::documentExists(db(), c.kind, mine));
        messages_.clear();
        clickButton(w, "B_save");
        w.reject();
    });
    EXPECT_TRUE(stockroom::documentExists(db(), c.kind, mine)) << messages_.last().toStdString();
    EXPECT_EQ(linesUnder(c.kind, mine), 1);
}

// A line picked behind another program's write that holds the lines' table:
// while it waits the cursor waits and the status bar says so, then the window
// says another program is writing, in the data layer's words, and no line is
// written; once the other program is done the line is.
TEST_P(DocumentNumbers, ALineBehindAnotherProgramsWriteSaysSoAndWritesNothing) {
    const DocumentWindow& c = GetParam();
    DataFrm->ADOConnection1().setLockWait(300);
    run<QDialog>(c.command, [&](QDialog& w) {
        c.begin(w);
        const QString lines = cell("SELECT COUNT(*) FROM new_goods");
        {
            OtherProgramsWrite other(programDir(), [](db::Db& d) {
                if (d.engine() == db::Engine::PostgreSQL)
                    d.exec("LOCK TABLE new_goods IN EXCLUSIVE MODE");
            });
            WatchedNotice watch(Mainfrm->statusBar());
            messages_.clear();
            c.firstLine(w);
            EXPECT_EQ(messages_.texts(), QStringList{ui::lockBusyText()});
            ASSERT_EQ(watch.started.size(), 1);
            EXPECT_TRUE(watch.started[0].waitCursor);
            EXPECT_EQ(watch.started[0].status, ui::lockWaitText());
            EXPECT_EQ(watch.ended.size(), 1);
        }
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_goods"), lines);
        messages_.clear();
        c.firstLine(w);
        EXPECT_EQ(linesUnder(c.kind, numberOf(w, c.numberBox)), 1)
            << messages_.texts().join(" | ").toStdString();
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, DocumentNumbers, ::testing::ValuesIn(kDocumentWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// 货品调价 reprices the goods in the catalogue, so every batch of it sells at
// the new price; the line and its difference stand for the batch picked. The
// save says what it changed (not the front desk's price list, from which the
// till charges), and the stock below shows the new price.
TEST_F(BackStoreWindows, APriceAdjustmentSaysWhatItSavedAndShowsTheNewPrice) {
    run<TFrmallcate>("N32", [&](TFrmallcate& w) {
        auto* store = w.findChild<QTableView*>("grid_store");
        auto* lines = w.findChild<QTableView*>("grid_lines");
        const int qty = columnTitled(store, QStringLiteral("数量"));
        const int sale = columnTitled(store, QStringLiteral("售价"));
        ASSERT_EQ(store->model()->rowCount(), 2);
        int batch = -1;
        for (int r = 0; r < 2; ++r)
            if (store->model()->index(r, qty).data().toString() == "36")
                batch = r;
        ASSERT_GE(batch, 0);
        store->setCurrentIndex(store->model()->index(batch, 0));
        setBox(w, "t_THJE", "168");
        w.B_adjustClick();
        ASSERT_EQ(lines->model()->rowCount(), 1);
        EXPECT_EQ(w.findChild<QLineEdit*>("t_all_ce")->text(), "360");
        const QString number = w.findChild<QLineEdit*>("T_all_id")->text();
        w.findChild<QPushButton*>("B_save")->click();
        EXPECT_EQ(
            messages_.last(),
            QStringLiteral(
                "调价单【%"
                "1】保存成功，货品资料及库存货品的售价已改为调后价格（前台收银的价目表未改）！")
                .arg(number));
        EXPECT_NE(w.findChild<QLineEdit*>("T_all_id")->text(), number);
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(store->model()->index(r, sale).data().toString(), "168") << r;
        w.reject();
    });
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT goods_sale FROM tbl_goods WHERE goods_id = "
                                             "'G1'"))
                  .toString(0),
              "168");
}

// The price adjustment's stock marks the batch of the warehouse picked, not
// its twin of the same goods and dates in another warehouse.
TEST_F(BackStoreWindows, ThePriceAdjustmentMarksOnlyTheBatchOfItsWarehouse) {
    db::unitOfWork(db(), [&] {
        db().insert("new_instore", {{"instore_id", "RK3"}, {"instore_date", "2026-03-01"}});
        db().insert("new_goods", {{"voucher_id", "RK3"},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "G1"},
                                  {"goods_name", QStringLiteral("货品G1")},
                                  {"goods_num", "4"},
                                  {"goods_price", "100"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", QStringLiteral("前台仓库")}});
        stock::applyDocument(db(), "3", "RK3", +1);
    });
    run<TFrmallcate>("N32", [&](TFrmallcate& w) {
        auto* store = w.findChild<QTableView*>("grid_store");
        auto* d = dynamic_cast<CurrentRowDelegate*>(store->itemDelegate());
        ASSERT_NE(d, nullptr);
        const int made = columnTitled(store, QStringLiteral("生产日期"));
        const int house = columnTitled(store, QStringLiteral("仓库"));
        QList<int> twins; // the two batches made 2026-01-01
        for (int r = 0; r < store->model()->rowCount(); ++r)
            if (store->model()->index(r, made).data().toString().startsWith("2026-01-01"))
                twins << r;
        ASSERT_EQ(twins.size(), 2);
        ASSERT_NE(store->model()->index(twins[0], house).data(),
                  store->model()->index(twins[1], house).data());
        for (int i : {0, 1}) {
            clickRow(store, twins[i]);
            EXPECT_TRUE(d->isCurrent(twins[i]));
            EXPECT_FALSE(d->isCurrent(twins[1 - i])) << i;
        }
        w.reject();
    });
}

// The price adjustment and the transfer mark their current rows in red, the
// other lists in blue.
TEST_F(BackStoreWindows, TheCurrentRowIsRedInThePriceAdjustmentAndTheTransfer) {
    const auto red = [](QTableView* grid) {
        auto* d = dynamic_cast<CurrentRowDelegate*>(grid->itemDelegate());
        return d ? d->currentText() : QColor();
    };
    run<TFrmallcate>("N32", [&](TFrmallcate& w) {
        EXPECT_EQ(red(w.findChild<QTableView*>("grid_lines")), QColor(Qt::red));
        EXPECT_EQ(red(w.findChild<QTableView*>("grid_store")), QColor(Qt::red));
        w.reject();
    });
    run<TFrminto>("N27", [&](TFrminto& w) {
        EXPECT_EQ(red(w.findChild<QTableView*>("grid_lines")), QColor(Qt::red));
        EXPECT_EQ(red(w.findChild<QTableView*>("grid_store")), QColor(Qt::red));
        w.reject();
    });
    run<TFrmvou>("N51", [&](TFrmvou& w) {
        w.findChild<QPushButton*>("B_add")->click();
        EXPECT_EQ(red(w.picker()->findChild<QTableView*>("DBGrid1")), QColor(Qt::blue));
        w.reject();
    });
}

// The picker marks the batch picked, not every batch of its goods.
TEST_F(BackStoreWindows, ThePickerMarksOnlyTheCurrentBatch) {
    run<TFrmvou>("N51", [&](TFrmvou& w) {
        w.findChild<QPushButton*>("B_add")->click();
        auto* grid = w.picker()->findChild<QTableView*>("DBGrid1");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        auto* d = dynamic_cast<CurrentRowDelegate*>(grid->itemDelegate());
        ASSERT_NE(d, nullptr);
        for (int current : {0, 1}) {
            grid->setCurrentIndex(grid->model()->index(current, 0));
            EXPECT_TRUE(d->isCurrent(current));
            EXPECT_FALSE(d->isCurrent(1 - current)) << current;
        }
        w.reject();
    });
}

} // namespace
