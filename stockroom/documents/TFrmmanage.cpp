// Document management (no caption): the headers of the current kind's documents, to add, delete and
// find by party.
#include "stockroom/documents/TFrmmanage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/widgets.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"

using namespace stockroom;

namespace {

// Names the table behind one kind of document, with the columns for its party and its number.
// These names are joined into SQL text because identifiers cannot be bound as parameters, so they
// must come from the fixed list below and not from input.
struct NavSource {
    const char *table, *party, *id;
};

// The table the tree reads per kind; kinds 10 and 11 have none.
const NavSource* navSource(int kind) {
    // The position is the kind less one: kind 1 reads new_purchase from s[0] and kind 12 reads
    // new_get from s[11]. The two null rows hold the places of kinds 10 and 11; removing them
    // would shift kind 12.
    static const NavSource s[] = {
        {"new_purchase", "purchase_gustomer", "purchase_id"},
        {"reject", "reject_gustomer", "reject_id"},
        {"new_instore", "instore_gustomer", "instore_id"},
        {"new_sreject", "sreject_gustomer", "sreject_id"},
        {"new_wholesale", "wholesale_gustomer", "wholesale_id"},
        {"preject", "preject_gustomer", "preject_id"},
        {"new_damage", "damage_part", "damage_id"},
        {"prepare", "prepare_part", "prepare_id"},
        {"new_yreject", "yreject_part", "yreject_id"},
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"new_get", "get_part", "get_id"},
    };
    // The range is tested before the index is used, so kind 0 or 13 gives null without touching
    // the array.
    if (kind < 1 || kind > 12 || !s[kind - 1].table)
        return nullptr;
    return &s[kind - 1];
}

} // namespace

// The window works on whatever kind data_.curkind holds. tb_refreshClick() lists all headers of
// that kind, tb_navClick() builds a tree of parties and documents, and a choice in the tree
// narrows the list through openList(). The constructor connects these but loads nothing.
TFrmmanage::TFrmmanage(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmmanage");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 550);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    tb_add = ui::namedToolButton(bar, "tb_add", QStringLiteral("添    加"));
    tb_modify = ui::namedToolButton(bar, "tb_modify", QStringLiteral("修    改"));
    // The last action is the one of the button just added, so this line must stay directly after
    // it. A widget in a toolbar is hidden through its action; hiding the button itself would not
    // hold.
    bar->actions().last()->setVisible(false);
    tb_modify->setEnabled(false);
    tb_delete = ui::namedToolButton(bar, "tb_delete", QStringLiteral("  删    除  "));
    tb_refresh = ui::namedToolButton(bar, "tb_refresh", QStringLiteral("刷    新"));
    tb_refresh->setToolTip(QStringLiteral("显示所有已经发生的单据"));
    tb_nav = ui::namedToolButton(bar, "tb_nav", QStringLiteral("导    航"));
    tb_exit = ui::namedToolButton(bar, "tb_exit", QStringLiteral("退    出"));

    auto* split = new QSplitter(this);
    Panel1 = new QWidget(split);
    Panel1->setObjectName("Panel1");
    auto* pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(Panel1);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setToolTip(QStringLiteral("信息导航区"));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pl->addWidget(TreeView1);
    Panel1->setMinimumWidth(142);
    Panel1->hide();

    manage_ado = new db::DataSet(data_.ADOConnection1(), QStringLiteral("manage_ado"), this);
    // Years of documents: read a batch at a time, by the number (the first column).
    manage_ado->setBatches(200, QStringLiteral("1"));
    DBGrid1 = new QTableView(split);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("数据显示区"));
    ui::bindGrid(DBGrid1, manage_ado);
    // The delegate gets two lookups to compare: the number in a given row and the current number.
    // The second gives an empty text when the list has no rows, so a curkey left from an earlier
    // list is not used.
    DBGrid1->setItemDelegate(new CurrentRowDelegate(
        QColor(238, 219, 233), QColor(252, 250, 235), Qt::green,
        [this](int row) {
            const QStringList cols = manage_ado->columnNames();
            return cols.isEmpty() ? QString() : manage_ado->value(row, cols.first()).toString();
        },
        [this] { return manage_ado->rowCount() ? curkey : QString(); }, DBGrid1));
    split->addWidget(Panel1);
    split->addWidget(DBGrid1);
    // Index 1 is the grid, because the panel was added first; extra width goes to it. The sizes
    // 142 and 658 add up to the 800 of the window.
    split->setStretchFactor(1, 1);
    split->setSizes({142, 658});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(bar);
    l->addWidget(split, 1);
    l->addWidget(StatusBar1);

    // curkey follows the current row; a row below 0 leaves it as it was. The repaint covers the
    // whole viewport because the row that loses the mark must be drawn again as well as the one
    // that gains it.
    connect(manage_ado, &db::DataSet::currentRowChanged, this, [this](int row) {
        const QStringList cols = manage_ado->columnNames();
        if (row >= 0 && !cols.isEmpty())
            curkey = manage_ado->value(row, cols.first()).toString();
        DBGrid1->viewport()->update();
    });
    connect(tb_add, &QToolButton::clicked, this, &TFrmmanage::tb_addClick);
    connect(tb_delete, &QToolButton::clicked, this, &TFrmmanage::tb_deleteClick);
    connect(tb_refresh, &QToolButton::clicked, this, &TFrmmanage::tb_refreshClick);
    connect(tb_nav, &QToolButton::clicked, this, &TFrmmanage::tb_navClick);
    connect(tb_exit, &QToolButton::clicked, this, &TFrmmanage::tb_exitClick);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { TreeView1Change(node); });
}

// Kinds 2, 6, 10 and 11 have windows of their own and the rest share TFrmvou. The result is passed
// to runWindowCommand() as a name, so a renamed class must be changed here too.
QString TFrmmanage::entryWindow(int kind) {
    switch (kind) {
    case 2:
        return QStringLiteral("TFrmreject");
    case 6:
        return QStringLiteral("TFrmpreject");
    case 10:
        return QStringLiteral("TFrminto");
    case 11:
        return QStringLiteral("TFrmallcate");
    default:
        return QStringLiteral("TFrmvou");
    }
}

// curkind may have changed since the last show, and the tree would then belong to another kind.
// Hiding it means the next press of the navigation button builds it afresh.
void TFrmmanage::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Panel1->hide();
}

void TFrmmanage::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // The list is closed when the program hides the window, not when it is merely minimised.
    if (!e->spontaneous())
        manage_ado->close();
}

// A condition must contain :node, which is bound to value; an empty one lists everything. The
// condition is appended with WHERE, so the text from headlistsql() must not have a WHERE of its
// own. False means the kind has no list or the read failed.
bool TFrmmanage::openList(const QString& where, const QString& value) {
    const QString sql = headlistsql(data_.curkind);
    if (sql.isEmpty())
        return false;
    // On failure the list keeps what it showed until the next load that works.
    if (where.isEmpty())
        return reopenOrKeep(manage_ado, sql, {}, this);
    return reopenOrKeep(manage_ado, sql + " WHERE " + where, {{"node", value}}, this);
}

void TFrmmanage::setColumnWidths() {
    QHeaderView* h = DBGrid1->horizontalHeader();
    h->setDefaultAlignment(Qt::AlignCenter);
    const int n = DBGrid1->model() ? DBGrid1->model()->columnCount() : 0;
    // The first column gets 80, the second 120 and the rest 70. Five columns move the bar from 30
    // to 80; at 17 it reaches its end of 200, and Qt ignores values beyond that.
    for (int c = 0; c < n; ++c) {
        DBGrid1->setColumnWidth(c, c == 0 ? 80 : c == 1 ? 120 : 70);
        if (progress_)
            progress_->setValue(progress_->value() + 10);
    }
}

// The bar is held in progress_ so that setColumnWidths() can move it. It is set back to null after
// the delete, because that method tests the pointer. The list is read without a condition, so a
// choice made in the tree no longer applies.
void TFrmmanage::tb_refreshClick() {
    progress_ = new QProgressBar(StatusBar1);
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 200);
    progress_->setValue(10);
    StatusBar1->addWidget(progress_, 1);
    listsql = headlistsql(data_.curkind);
    progress_->setValue(20);
    if (openList({}, {})) {
        progress_->setValue(30);
        setColumnWidths();
    }
    StatusBar1->removeWidget(progress_);
    delete progress_;
    progress_ = nullptr;
}

void TFrmmanage::tb_addClick() {
    // The kind's entry command, as the menu runs it: the operator needs its
    // right, and the entry window made at start keeps its reserved number.
    if (!runWindowCommand(entryWindow(data_.curkind), data_.curkind, this))
        return;
    tb_refreshClick();
}

void TFrmmanage::tb_deleteClick() {
    // columnNames().first() below needs an open list with columns, so these tests must come before
    // it.
    if (!manage_ado->isOpen() || manage_ado->isEmpty() || manage_ado->currentRow() < 0)
        return;
    const QString number =
        manage_ado->value(manage_ado->currentRow(), manage_ado->columnNames().first())
            .toString()
            .trimmed();
    // The answer 1 is the consent; any other leaves the document alone.
    if (showmsg(4, number) != 1)
        return;
    try {
        // False means the document was not deleted because it is referenced, and the user is told
        // so. Errors are shown separately. The list is read again in all these cases, so it shows
        // what the database holds now.
        if (!deleteDocument(data_.ADOConnection1(), data_.curkind, number))
            showmsg(2, kReferencedMessage);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    tb_refreshClick();
}

// The button works as a switch: a visible panel is just hidden, a hidden one is rebuilt from the
// database before it is shown. For a kind without a source, or after a failed read, the panel
// stays hidden.
void TFrmmanage::tb_navClick() {
    if (Panel1->isVisible()) {
        Panel1->hide();
        return;
    }
    TreeView1->clear();
    const NavSource* s = navSource(data_.curkind);
    if (!s)
        return;
    // Kept as members because TreeView1Change() builds its conditions from them later. They must
    // belong to the same kind as curkind, whose header list those conditions are added to.
    navtable = QString::fromLatin1(s->table);
    navpartycol = QString::fromLatin1(s->party);
    navidcol = QString::fromLatin1(s->id);
    QList<QVariantMap> parties, rows;
    try {
        db::Db& db = data_.ADOConnection1();
        parties = db.select("SELECT DISTINCT " + navpartycol + " AS party FROM " + navtable);
        rows = db.select("SELECT " + navpartycol + " AS party, " + navidcol + " AS id FROM " +
                         navtable);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    const QIcon partyIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon docIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Filling the tree and resetting its current item would send currentItemChanged and reload the
    // list. The block lasts until the method returns.
    QSignalBlocker block(TreeView1);
    for (const QVariantMap& p : parties) {
        const QString party = p.value("party").toString().trimmed();
        auto* top = new QTreeWidgetItem(TreeView1, {party});
        top->setIcon(0, partyIcon);
        top->setData(0, kImageRole, kImageParty);
        for (const QVariantMap& r : rows) {
            // Both sides are trimmed, so padding in a stored name does not part a document from
            // its party. A missing party reads as empty text and gathers under a node without a
            // caption.
            if (r.value("party").toString().trimmed() != party)
                continue;
            auto* child = new QTreeWidgetItem(top, {r.value("id").toString().trimmed()});
            child->setIcon(0, docIcon);
            child->setData(0, kImageRole, kImageDocument);
        }
    }
    // With no current item, the first click on a node counts as a change and loads its documents,
    // even on the topmost one.
    TreeView1->setCurrentItem(nullptr);
    Panel1->show();
}

// A node with a parent is a document and is looked up by its number; a top node is a party. For
// kind 1, a party ABC gives TRIM(purchase_gustomer) = :node with ABC bound. The empty party needs
// its own condition, since NULL equals nothing in SQL. A null node comes when the tree loses its
// current item.
void TFrmmanage::TreeView1Change(QTreeWidgetItem* node) {
    if (!node || navidcol.isEmpty())
        return;
    // A party node lists the documents whose party reads as its text; the
    // tree shows parties trimmed and a missing one as the empty text.
    if (node->parent())
        openList(navidcol + " = :node", node->text(0));
    else if (node->text(0).isEmpty())
        openList("(" + navpartycol + " IS NULL OR TRIM(" + navpartycol + ") = :node)",
                 QStringLiteral(""));
    else
        openList("TRIM(" + navpartycol + ") = :node", node->text(0));
}

void TFrmmanage::tb_exitClick() {
    // Closing hides the dialog, and hideEvent() then closes the list.
    close();
}
