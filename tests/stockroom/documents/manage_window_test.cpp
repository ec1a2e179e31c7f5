// The document management window: list, delete with its refusals, the navigation tree, 添加 per
// kind.
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/ui/dialogs.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/TFrmmanage.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/ui_env.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Drives the management window through its own buttons and checks both what it shows and what the
// database then holds. SetUp writes a small set of orders, one receipt and one loss directly into
// the tables; each test opens the window for a document kind, clicks, and reads the result back
// from manage_ado, the tree or the recorded messages. Questions are answered from
// messages_.answers, so an answer has to be queued before the click that asks. The window opens
// with its list closed, so tests that need rows click tb_refresh first and then select a row.
class ManageWindow : public testing_support::WithUi<DocumentsTest> {
protected:
    void SetUp() override {
        WithUi::SetUp();
        addGoods("A001", "洗发水", "10", "20");
        addHeader(1, "CG0001", "2026-06-01");
        addLine(1, "CG0001", "A001", "5", "10");
        addHeader(1, "CG0002", "2026-06-02");
        addHeader(1, "CG0003", "2026-06-03");
        db().exec("UPDATE new_purchase SET purchase_gustomer = '供应商甲' WHERE purchase_id IN "
                  "('CG0001', 'CG0003')");
        // The blanks around the name are deliberate: the tree test expects a node without them,
        // and expects choosing that node to still find CG0002.
        db().exec("UPDATE new_purchase SET purchase_gustomer = ' 供应商乙 ' WHERE purchase_id = "
                  "'CG0002'");
        addHeader(1, "CG0004", "2026-06-04"); // no supplier
        addHeader(3, "RK0001", "2026-06-05");
        // This reference is what makes CG0001 undeletable in the delete test; CG0003, of the same
        // supplier, has none and can go.
        db().exec("UPDATE new_instore SET purchase_id = 'CG0001' WHERE instore_id = 'RK0001'");
        addHeader(7, "BS0001", "2026-06-05");
        addLine(7, "BS0001", "A001", "1", "10");
        // The lines above were inserted directly, so the balances are recomputed once all of them
        // stand.
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    // The window was built on *DataFrm, so it goes before the base class takes its environment
    // down.
    void TearDown() override {
        w_.reset();
        WithUi::TearDown();
    }
    // The kind is set before the window is built. On a second call the new window is constructed
    // before the assignment destroys the old one, so a reference returned earlier is dangling from
    // then on.
    TFrmmanage& open(int kind) {
        DataFrm->curkind = kind;
        w_ = std::make_unique<TFrmmanage>(*DataFrm);
        w_->show();
        return *w_;
    }
    // A failed ASSERT leaves this helper but not the calling test, which runs on; the name in the
    // message tells which button was missing.
    void click(const char* name) {
        auto* b = w_->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Takes the first column as the document number, as select does, so both work for every kind
    // the tests list.
    QStringList listed() {
        QStringList out;
        db::DataSet* ds = w_->manage_ado;
        for (int i = 0; i < ds->rowCount(); ++i)
            out << ds->value(i, ds->columnNames().first()).toString();
        out.sort(); // the list has no order of its own
        return out;
    }
    // Moves the data set's current row, which is the row tb_delete acts on and the grid marks.
    void select(const QString& number) {
        ASSERT_TRUE(w_->manage_ado->locate(w_->manage_ado->columnNames().first(), number));
    }
    std::unique_ptr<TFrmmanage> w_;
};

TEST_F(ManageWindow, OpensEmptyAndDeleteOnAnEmptyListAsksNothing) {
    open(7);
    EXPECT_FALSE(w_->manage_ado->isOpen());
    EXPECT_FALSE(w_->Panel1->isVisible());
    EXPECT_FALSE(w_->tb_modify->isVisible());
    EXPECT_FALSE(w_->tb_modify->isEnabled());
    click("tb_delete");
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(ManageWindow, RefreshListsTheKindWithItsColumnWidths) {
    open(1);
    click("tb_refresh");
    EXPECT_EQ(listed(), (QStringList{"CG0001", "CG0002", "CG0003", "CG0004"}));
    EXPECT_EQ(w_->listsql, headlistsql(1));
    EXPECT_EQ(w_->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("采购单号"));
    EXPECT_EQ(w_->DBGrid1->columnWidth(0), 80);
    EXPECT_EQ(w_->DBGrid1->columnWidth(1), 120);
    EXPECT_EQ(w_->DBGrid1->columnWidth(2), 70);
    EXPECT_EQ(w_->progress(), nullptr); // the bar is gone at the end
    // Closing empties the list for the next opening.
    w_->close();
    EXPECT_FALSE(w_->manage_ado->isOpen());
}

TEST_F(ManageWindow, TheCurrentRowIsMarkedByItsNumber) {
    open(1);
    click("tb_refresh");
    select("CG0002");
    EXPECT_EQ(w_->curkey, QStringLiteral("CG0002"));
    auto* d = dynamic_cast<CurrentRowDelegate*>(w_->DBGrid1->itemDelegate());
    ASSERT_TRUE(d);
    const int cur = w_->manage_ado->currentRow();
    // Any row but the current one will do: row 1 when the current is 0, otherwise row 0.
    const int other = cur == 0 ? 1 : 0;
    EXPECT_EQ(d->background(QRect(0, 17, 10, 17), cur), QColor(234, 179, 142));
    // Same row, two rectangles: off the current row the colour follows the rectangle's top, 17
    // being odd and 34 even, and not the row index.
    EXPECT_EQ(d->background(QRect(0, 17, 10, 17), other), QColor(238, 219, 233)); // odd top
    EXPECT_EQ(d->background(QRect(0, 34, 10, 17), other), QColor(252, 250, 235)); // even top
}

// A receipt's quantity, amounts and discount rate read alike on every
// engine: "5", "42.5" and "0.85", not the server's "5.0000" or "0.8500".
TEST_F(ManageWindow, TheReceiptListShowsFiguresAlikeOnEveryEngine) {
    // The line gives 5 × 10 = 50 as the goods amount; with 42.5 paid the rate is 42.5 / 50 = 0.85.
    addLine(3, "RK0001", "A001", "5", "10");
    db().exec("UPDATE new_instore SET instore_smoney = 42.5 WHERE instore_id = 'RK0001'");
    open(3);
    click("tb_refresh");
    select("RK0001");
    QAbstractItemModel* m = w_->DBGrid1->model();
    const int row = w_->manage_ado->currentRow();
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        // Columns are picked by caption but collected in grid order, so the expected list also
        // fixes the order of these four.
        if (QStringList{"货品数量", "货品金额", "实付金额", "折扣率"}.contains(title))
            shown << title + "=" + m->index(row, c).data().toString();
    }
    EXPECT_EQ(shown, (QStringList{"货品数量=5", "货品金额=50", "实付金额=42.5", "折扣率=0.85"}));
}

struct DeleteCase {
    const char* name;
    int kind;
    const char* number;
    ui::Answer answer;
    bool gone;
    const char* message; // after the question; "" none
};

// The cases share one database and run in order, so a document deleted by one is gone for the
// next; each therefore names its own document and opens a new window.
TEST_F(ManageWindow, DeleteAsksAndDeletesOrRefuses) {
    const DeleteCase cases[] = {
        {"plain document", 7, "BS0001", ui::Answer::Yes, true, ""},
        {"answered no", 1, "CG0002", ui::Answer::No, false, ""},
        {"received order", 1, "CG0001", ui::Answer::Yes, false,
         "此单据已被其他单据引用，不能删除！"},
        {"not received", 1, "CG0003", ui::Answer::Yes, true, ""},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        open(c.kind);
        click("tb_refresh");
        select(c.number);
        messages_.answers = {c.answer};
        click("tb_delete");
        ASSERT_GE(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text,
                  QStringLiteral("你确实想删除【%1】吗？").arg(QString::fromLatin1(c.number)));
        // An empty message starts with the terminating zero, so the question alone is expected;
        // otherwise the refusal follows it as a second message.
        EXPECT_EQ(messages_.shown.size(), *c.message ? 2 : 1);
        if (*c.message)
            EXPECT_EQ(messages_.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(documentExists(db(), c.kind, c.number), !c.gone);
        // The list is reloaded.
        EXPECT_EQ(listed().contains(c.number), !c.gone);
    }
}

TEST_F(ManageWindow, AFailedDeleteShowsTheDatabaseErrorAndKeepsTheDocument) {
    open(7);
    click("tb_refresh");
    select("BS0001");
    messages_.answers = {ui::Answer::Yes};
    // The delete's last statement (its lines) fails: the header comes back too.
    int statements = 0;
    // Each pass moves the failure further into the delete, starting at n = 1, until a pass gets
    // through and the document is gone; the limit of 20 keeps the loop finite.
    for (int n = 1; n < 20 && documentExists(db(), 7, "BS0001"); ++n) {
        messages_.clear();
        messages_.answers = {ui::Answer::Yes};
        select("BS0001");
        db().failAfterStatements(n);
        click("tb_delete");
        // The failure is switched off before the checks, which query the same connection.
        db().failAfterStatements(0);
        if (!documentExists(db(), 7, "BS0001"))
            break;
        ++statements;
        ASSERT_EQ(messages_.shown.size(), 2);
        EXPECT_EQ(messages_.shown[1].kind, ui::MsgKind::Error);
        // The line still being there, along with the header checked above, shows that the delete
        // was undone as a whole.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'BS0001'").toInt(),
                  1);
    }
    // Without at least one failed pass the loop would have checked nothing.
    EXPECT_GT(statements, 0);
}

TEST_F(ManageWindow, TheTreeGroupsDocumentsByParty) {
    open(1);
    click("tb_nav");
    ASSERT_TRUE(w_->Panel1->isVisible());
    QTreeWidget* t = w_->TreeView1;
    QMap<QString, QStringList> tree;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = t->topLevelItem(i);
        EXPECT_EQ(top->data(0, TFrmmanage::kImageRole).toInt(), 20);
        QStringList kids;
        for (int k = 0; k < top->childCount(); ++k) {
            kids << top->child(k)->text(0);
            EXPECT_EQ(top->child(k)->data(0, TFrmmanage::kImageRole).toInt(), 30);
        }
        // Keyed by caption, so a second node with the same text would replace the first, and its
        // missing children would show in the comparisons below.
        tree[top->text(0)] = kids;
    }
    EXPECT_EQ(tree.value(QStringLiteral("供应商甲")), (QStringList{"CG0001", "CG0003"}));
    EXPECT_EQ(tree.value(QStringLiteral("供应商乙")), (QStringList{"CG0002"}));
    // A document without a supplier sits under a node with empty text.
    EXPECT_EQ(tree.value(QString()), (QStringList{"CG0004"}));

    // Choosing a party lists its documents, a document itself alone.
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(0) == QStringLiteral("供应商乙"))
            t->setCurrentItem(t->topLevelItem(i));
    EXPECT_EQ(listed(), (QStringList{"CG0002"}));
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(0).isEmpty())
            t->setCurrentItem(t->topLevelItem(i));
    EXPECT_EQ(listed(), (QStringList{"CG0004"}));
    // Children stand in the order checked above, so child(1) is CG0003; its sibling CG0001 must
    // not be listed with it.
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(0) == QStringLiteral("供应商甲"))
            t->setCurrentItem(t->topLevelItem(i)->child(1));
    EXPECT_EQ(listed(), (QStringList{"CG0003"}));

    click("tb_nav");
    EXPECT_FALSE(w_->Panel1->isVisible());
}

TEST_F(ManageWindow, TransfersAndPriceAdjustmentsHaveNoTree) {
    for (int kind : {10, 11}) {
        open(kind);
        click("tb_nav");
        EXPECT_FALSE(w_->Panel1->isVisible());
        EXPECT_EQ(w_->TreeView1->topLevelItemCount(), 0);
    }
    // The contrast case: a kind that has a tree shows the panel even when its one document names
    // no party.
    open(7);
    click("tb_nav");
    EXPECT_TRUE(w_->Panel1->isVisible());
    EXPECT_EQ(w_->TreeView1->topLevelItemCount(), 1); // BS0001 without a department
}

TEST_F(ManageWindow, AddRunsTheKindsEntryCommandThenReloads) {
    // The main window's runner stands in: it notes what 添加 asks it for and
    // lets it through, or refuses as the gate does.
    QStringList asked;
    bool allowed = true;
    // The runner captures asked and allowed by reference and outlives the window, so it has to be
    // replaced by an empty one before this test returns.
    stockroom::setWindowCommandRunner([&](const QString& cls, int kind, QWidget*) {
        asked << cls + ":" + QString::number(kind);
        return allowed;
    });
    for (int kind = 1; kind <= 12; ++kind) {
        asked.clear();
        open(kind);
        click("tb_add");
        SCOPED_TRACE(kind);
        EXPECT_EQ(asked, QStringList{TFrmmanage::entryWindow(kind) + ":" + QString::number(kind)});
        // A new window starts with its list closed, so an open one here proves the reload after
        // the command.
        EXPECT_TRUE(w_->manage_ado->isOpen());
    }
    // Refused: the list stays as it was.
    allowed = false;
    // A new window is needed: the last one already has its list open and could not show that a
    // refusal skips the reload.
    open(1);
    click("tb_add");
    EXPECT_FALSE(w_->manage_ado->isOpen());
    stockroom::setWindowCommandRunner({});
    // The loop compares against entryWindow itself, so these literals are what pin the mapping.
    EXPECT_EQ(TFrmmanage::entryWindow(2), QStringLiteral("TFrmreject"));
    EXPECT_EQ(TFrmmanage::entryWindow(6), QStringLiteral("TFrmpreject"));
    EXPECT_EQ(TFrmmanage::entryWindow(10), QStringLiteral("TFrminto"));
    EXPECT_EQ(TFrmmanage::entryWindow(11), QStringLiteral("TFrmallcate"));
    EXPECT_EQ(TFrmmanage::entryWindow(5), QStringLiteral("TFrmvou"));
}

TEST_F(ManageWindow, AListThatFailsToLoadShowsTheErrorAndKeepsItsRows) {
    open(1);
    click("tb_refresh");
    // The first load must succeed, or there would be no rows for the failed one to keep.
    ASSERT_EQ(listed().size(), 4);
    db().failAfterStatements(1);
    click("tb_refresh");
    db().failAfterStatements(0);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(listed().size(), 4);
}

} // namespace
