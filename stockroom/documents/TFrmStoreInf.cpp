// Window "库存信息" / "货品信息": the line picker of the stock document window.
#include "stockroom/documents/TFrmStoreInf.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_edits.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/rights.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/document_window_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

namespace {
// One grid column in both modes: the field and title for stock, and those for the catalogue. A
// null catalogue field means the column exists in stock alone. Such entries must stay at the end
// of kColumns, because list() uses a position in columns_ as the index into kColumns: the
// catalogue takes entries 0 to 9, stock takes all 14.
struct Column {
    const char* stock;
    const char* catalogue;
    const char* stockTitle;
    const char* catalogueTitle;
    int width;
};
const Column kColumns[] = {
    {"store_id", "goods_id", "货品编码", "货品编码", 70},
    {"store_code", "goods_code", "货品代码", "货品代码", 60},
    {"store_name", "goods_name", "货品名称", "货品名称", 100},
    {"store_kind", "goods_kind", "种类", "种类", 70},
    {"store_brand", "goods_brand", "品牌", "品牌", 70},
    {"store_unit", "goods_unit", "单位", "单位", 30},
    {"store_stand", "goods_stand", "规格", "规格", 50},
    {"store_num", "goods_price", "数量", "进价", 70},
    {"store_sale", "goods_sale", "售价", "售价", 70},
    {"store_date", "goods_place", "生产日期", "产地", 70},
    {"store_yxdate", nullptr, "有效期至", nullptr, 70},
    {"store_place", nullptr, "产地", nullptr, 70},
    {"store_warehouse", nullptr, "仓位", nullptr, 70},
    {"store_price", nullptr, "", nullptr, 70},
};

// These columns are shown through Money and totalText instead of as the database's raw text; a new
// amount or quantity column has to be added here too.
bool isNumberColumn(const QString& c) {
    return c == "store_num" || c == "store_sale" || c == "store_price" || c == "goods_price" ||
           c == "goods_sale";
}

// A row with its column names in lower case, as both engines name them.
QVariantMap lowerKeys(const QVariantMap& r) {
    QVariantMap lower;
    for (auto it = r.begin(); it != r.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    return lower;
}

// For captions only. Conditions use the untrimmed value kept in the tree node, so that stored
// blanks still match.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

TFrmStoreInf::TFrmStoreInf(TDataFrm& data, QWidget* parent) : ui::RuledDialog(parent), data_(data) {
    setObjectName("FrmStoreInf");
    // A tool window without modality stays above the document window while the user goes on
    // working there.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto field = [&](const QString& name, const QString& caption) {
        bar->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        bar->addWidget(e);
        return e;
    };
    T_id = field("T_id", QStringLiteral("货品编码："));
    T_code = field("T_code", QStringLiteral("货品代码："));
    t_name = field("t_name", QStringLiteral("货品名称："));
    auto* SpeedButton3 = new QPushButton(QStringLiteral("货品信息"), this);
    SpeedButton3->setObjectName("SpeedButton3");
    auto* SpeedButton2 = new QPushButton(QStringLiteral("刷新"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    auto* SpeedButton1 = new QPushButton(QStringLiteral("关闭"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    bar->addWidget(SpeedButton3);
    bar->addStretch();
    bar->addWidget(SpeedButton2);
    bar->addSpacing(10);
    bar->addWidget(SpeedButton1);
    root->addLayout(bar);
    // In a dialog, Enter in a search field would otherwise press one of these buttons, for example
    // the one that closes the picker.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setAutoDefault(false);

    auto* body = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(TreeView1, 1);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双击选择"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new QStandardItemModel(this);
    // Current stock grows with the years: the stock mode's list reads in
    // batches; the catalogue (editable, small) is read whole.
    store_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("ADOQuery1"), this);
    store_->setBatches(200, QStringLiteral("store_id, store_warehouse, store_date, store_yxdate"));
    // Whatever changes the rows read so far only marks the copy behind rows() as old; the copy is
    // rebuilt when somebody asks for it, not after each batch.
    for (auto signal : {&db::DataSet::reset, &db::DataSet::rowsAppended, &db::DataSet::rowRemoved,
                        &db::DataSet::rowInserted})
        connect(store_, signal, this, [this] { storeRowsStale_ = true; });
    storeModel_ = new db::DataSetModel(store_, this);
    QList<db::Field> stockFields;
    for (const Column& c : kColumns) {
        const QString name = QString::fromLatin1(c.stock);
        stockFields.append({name, QString::fromUtf8(c.stockTitle)});
        if (isNumberColumn(name))
            storeModel_->setDisplay(name, [](const QVariant& v) {
                return v.isNull() ? QString() : totalText(Money::fromVariant(v));
            });
    }
    storeModel_->setColumns(stockFields);
    DBGrid1->setModel(model_);
    // Painted as the lists are: by the parity of the cell's top, the current
    // row marked. A row is its goods in the catalogue, its batch (goods,
    // production and expiry date, warehouse) in stock: of several batches of
    // one goods only the one picked is marked.
    paintRows(
        DBGrid1,
        [this](int row) {
            // Columns 9, 10 and 12 are store_date, store_yxdate and store_warehouse by their place
            // in kColumns, so reordering that table changes what marks a batch. The bar after each
            // part keeps "1" and "23" apart from "12" and "3". The mode is read at each call, so
            // one painter serves both models.
            QString key;
            for (int c : catalogue_ ? QList<int>{0} : QList<int>{0, 9, 10, 12})
                key +=
                    DBGrid1->model()->index(row, c).data().toString().trimmed() + QLatin1Char('|');
            return key;
        },
        QColor(230, 241, 209), QColor(216, 237, 254), Qt::blue);
    // A cost price typed into the catalogue that is no number never reaches
    // its row; emptied, the price is stored empty.
    if (auto* d = dynamic_cast<ui::CheckedCellDelegate*>(DBGrid1->itemDelegate()))
        d->setCheck([this](const QModelIndex& i, const QString& text) -> QString {
            // Text is checked in the price column alone, and an empty cell passes. A returned
            // message refuses the text, an empty string accepts it.
            const QString t = text.trimmed();
            bool ok = true;
            if (columns_.value(i.column()) == "goods_price" && !t.isEmpty())
                ok = unsignedFigure(t).has_value();
            return ok ? QString()
                      : cellRefusal(model_->headerData(i.column(), Qt::Horizontal).toString());
        });
    body->addWidget(DBGrid1, 4);
    root->addLayout(body, 1);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmStoreInf::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmStoreInf::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmStoreInf::SpeedButton3Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmStoreInf::DBGrid1DblClick);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TFrmStoreInf::TreeView1Click);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TFrmStoreInf::fillKind);
    // The three fields work one at a time: the list follows the field edited last and ignores what
    // the other two hold.
    connect(T_id, &QLineEdit::textChanged, this, [this](const QString& t) { filterBy("id", t); });
    connect(T_code, &QLineEdit::textChanged, this,
            [this](const QString& t) { filterBy("code", t); });
    connect(t_name, &QLineEdit::textChanged, this,
            [this](const QString& t) { filterBy("name", t); });
    // The signal comes for changes made by code as well as by typing, which is why code that sets
    // texts raises filling_ first.
    connect(model_, &QStandardItemModel::itemChanged, this, &TFrmStoreInf::onItemChanged);

    // A strip along the bottom of the screen, as wide as the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // With an available area whose bottom is 1039, the strip starts at 769 and covers 250 rows
        // down to 1018, leaving 21 rows free beneath it. The window frame is not part of this
        // height.
        const QRect g = s->availableGeometry();
        setGeometry(g.left(), g.bottom() - 270, g.width(), 250);
    }
}

// Lets one piece of code serve both tables: "kind" becomes goods_kind in the catalogue and
// store_kind in stock. The answer follows the current mode, so build() has to set catalogue_
// before anything asks.
QString TFrmStoreInf::col(const QString& name) const {
    return (catalogue_ ? QStringLiteral("goods_") : QStringLiteral("store_")) + name;
}

void TFrmStoreInf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The guard decides whether this show is a new opening; otherwise the tree, the list and the
    // current row stay as they were.
    if (opening_.opens())
        build();
}

void TFrmStoreInf::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

bool TFrmStoreInf::mayClose() {
    // The frame's close comes before the editor would lose the focus.
    ui::commitOpenEditor(DBGrid1);
    // The rows may go only after the editor is committed: onItemChanged finds the goods_id in
    // rows_, and with an empty list it would return without storing the typed price.
    rows_.clear();
    store_->close();
    return true;
}

// Sets the picker up afresh from the operator and document kind now in the data module. Mode comes
// first, then the tree of kinds, then the full list; the tree and the list depend on the mode.
void TFrmStoreInf::build() {
    if (auto* b = findChild<QPushButton*>("SpeedButton3"))
        b->setEnabled(isAdministrator(data_.curuser));
    const int kind = data_.curkind;
    catalogue_ = picksFromCatalogue(kind);
    setWindowTitle(catalogue_ ? QStringLiteral("货品信息") : QStringLiteral("库存信息"));
    TreeView1->clear();
    const QString source = catalogue_ ? "tbl_goods" : "store";
    try {
        // A kind's names (a node per row) are read when the kind is opened:
        // the stock has a row per goods, date and warehouse.
        const auto kinds = data_.ADOConnection1().select("SELECT DISTINCT " + col("kind") +
                                                         " AS k FROM " + source + " ORDER BY 1");
        for (const QVariantMap& k : kinds) {
            // A null kind and an empty one both show as a blank node. The raw value stored with
            // the node keeps them apart for the later conditions.
            auto* top = new QTreeWidgetItem(TreeView1, {textOf(k.value("k"))});
            // Node data used by fillKind and TreeView1Click: the first role says "kind" or "name",
            // the next holds the raw kind, and the one after it, on name nodes, the raw name.
            top->setData(0, Qt::UserRole, QStringLiteral("kind"));
            top->setData(0, Qt::UserRole + 1, k.value("k"));
            // Gives a node without children its expand arrow. Until it is opened, this policy is
            // also the sign that its names have not been read.
            top->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    } catch (const db::DbError& err) {
        // After the message the list below is still tried, so a failure here costs the tree but
        // not necessarily the rows.
        ui::showDbError(err, this);
    }
    list({}, {}, col("id"));
}

void TFrmStoreInf::fillKind(QTreeWidgetItem* top) {
    // Name nodes, kinds already filled and kinds already tried are left alone.
    if (!top || top->parent() || top->childCount() > 0 ||
        top->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    // Changed before the query, so a kind is read once per build() even when it has no names or
    // the query fails; the refresh button gives new nodes and thus a new try.
    top->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const QVariant kind = top->data(0, Qt::UserRole + 1);
    const QString source = catalogue_ ? "tbl_goods" : "store";
    db::Params p;
    // In SQL a comparison with NULL matches no row, so a null kind needs its own condition and
    // binds no parameter.
    QString where = col("kind") + " IS NULL";
    if (!kind.isNull()) {
        where = col("kind") + " = :k";
        p.insert("k", kind);
    }
    try {
        const auto names = data_.ADOConnection1().select(
            "SELECT " + col("name") + " AS n FROM " + source + " WHERE " + where +
                (catalogue_ ? " ORDER BY goods_id" : ""),
            p);
        for (const QVariantMap& r : names) {
            auto* leaf = new QTreeWidgetItem(top, {textOf(r.value("n"))});
            leaf->setData(0, Qt::UserRole, QStringLiteral("name"));
            // The leaf carries its kind as well, because the same goods name may occur under two
            // kinds and a click must list the one it belongs to.
            leaf->setData(0, Qt::UserRole + 1, kind);
            leaf->setData(0, Qt::UserRole + 2, r.value("n"));
        }
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

void TFrmStoreInf::showModel(QAbstractItemModel* m) {
    if (DBGrid1->model() == m)
        return;
    // A view makes a new selection model for each model it is given and does not delete the old
    // one, so the old one is released here. The new one also needs its own connection for
    // repainting the mark.
    QItemSelectionModel* before = DBGrid1->selectionModel();
    DBGrid1->setModel(m);
    if (before)
        before->deleteLater();
    // The mark follows the current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, DBGrid1->viewport(),
            [this] { DBGrid1->viewport()->update(); });
}

// Rebuilds the grid for the current mode. The condition and order are joined into the statement as
// text, so callers build them from col() names and pass values through params. Stock is handed on
// to listStock; the catalogue is read into rows_ and copied into model_, with row i of one
// matching row i of the other.
void TFrmStoreInf::list(const QString& where, const db::Params& params, const QString& orderBy) {
    rows_.clear();
    columns_.clear();
    for (const Column& c : kColumns) {
        const char* n = catalogue_ ? c.catalogue : c.stock;
        if (n)
            columns_ << QString::fromLatin1(n);
    }
    const QString source = catalogue_ ? "tbl_goods" : "store";
    QString sql = "SELECT * FROM " + source;
    if (!where.isEmpty())
        sql += " WHERE " + where;
    sql += " ORDER BY " + orderBy;
    if (!catalogue_) {
        listStock(sql, params);
        return;
    }
    // The batch reader is closed before the grid moves to the catalogue model.
    store_->close();
    showModel(model_);
    {
        try {
            for (const QVariantMap& r : data_.ADOConnection1().select(sql, params))
                rows_ << lowerKeys(r);
        } catch (const db::DbError& err) {
            // The grid is rebuilt after the message as well, so a failed query replaces the old
            // rows instead of leaving them on show under the new condition.
            ui::showDbError(err, this);
        }
    }
    // Until this is lowered again, onItemChanged ignores the model, so filling cells cannot be
    // taken for typed prices and written back.
    filling_ = true;
    // Clearing drops the headings and the column count along with the rows, so both are set again
    // below.
    model_->clear();
    model_->setColumnCount(int(columns_.size()));
    for (int i = 0; i < columns_.size(); ++i) {
        const Column& c = kColumns[i];
        model_->setHeaderData(i, Qt::Horizontal,
                              QString::fromUtf8(catalogue_ ? c.catalogueTitle : c.stockTitle));
    }
    for (const QVariantMap& r : rows_) {
        QList<QStandardItem*> items;
        for (const QString& c : columns_) {
            const QVariant v = r.value(c);
            QString t = v.isNull() ? QString() : v.toString();
            if (isNumberColumn(c) && !v.isNull())
                t = totalText(Money::fromVariant(v));
            auto* item = new QStandardItem(t);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Of all cells, the administrator's catalogue price is the one that can be edited;
            // onItemChanged tests the same conditions again before it writes.
            if (catalogue_ && c == "goods_price" && isAdministrator(data_.curuser))
                f |= Qt::ItemIsEditable;
            item->setFlags(f);
            items << item;
        }
        model_->appendRow(items);
    }
    filling_ = false;
    // Cost prices are the administrator's only, as in the goods window.
    const bool costShown = isAdministrator(data_.curuser);
    for (int i = 0; i < columns_.size(); ++i) {
        DBGrid1->resizeColumnToContents(i);
        // The table's width is a minimum: a column with minimum 30 becomes 45 when its content
        // needs 45, and stays 30 when 20 would do.
        DBGrid1->setColumnWidth(i, std::max(kColumns[i].width, DBGrid1->columnWidth(i)));
        // A hidden column remains in the model. DBGrid1DblClick reads goods_price from there, so
        // the line gets its cost price even when the operator does not see it.
        DBGrid1->setColumnHidden(i, columns_[i] == "store_price" ||
                                        (columns_[i] == "goods_price" && !costShown));
    }
    // A double click works on the current row, so the first one is made current as soon as there
    // are rows.
    if (!rows_.isEmpty())
        DBGrid1->setCurrentIndex(model_->index(0, 0));
}

// Stock counterpart of the catalogue part of list(), which has already set columns_ and emptied
// rows_. The cells come straight from store_ through storeModel_, so no items are built here and
// further batches can appear without another call.
void TFrmStoreInf::listStock(const QString& sql, const db::Params& params) {
    model_->clear();
    showModel(storeModel_);
    try {
        store_->reopen(sql, params);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    for (int i = 0; i < columns_.size(); ++i) {
        DBGrid1->resizeColumnToContents(i);
        DBGrid1->setColumnWidth(i, std::max(kColumns[i].width, DBGrid1->columnWidth(i)));
        // Hidden from all operators, yet still part of the row: DBGrid1DblClick takes the cost
        // price of a stock line from it.
        DBGrid1->setColumnHidden(i, columns_[i] == "store_price");
    }
    if (!store_->isEmpty())
        DBGrid1->setCurrentIndex(storeModel_->index(0, 0));
}

// In stock mode this is a copy built on demand, covering the rows read so far and not the whole
// result. The reference stays valid, but its content is replaced by the first call after store_
// has changed.
const QList<QVariantMap>& TFrmStoreInf::rows() const {
    if (catalogue_)
        return rows_;
    if (storeRowsStale_) {
        storeRows_.clear();
        for (int i = 0; i < store_->rowCount(); ++i)
            storeRows_ << lowerKeys(store_->rowMap(i));
        storeRowsStale_ = false;
    }
    return storeRows_;
}

// Lists the rows whose field begins with the text, sorted by that same field. In the catalogue,
// "A1" typed as a code gives goods_code LIKE :p ordered by goods_code, with likePrefix building
// the pattern. Blank text brings the full list back, still in that field's order.
void TFrmStoreInf::filterBy(const QString& which, const QString& text) {
    const QString t = text.trimmed();
    const QString c = col(which);
    if (t.isEmpty()) {
        list({}, {}, c);
        return;
    }
    db::Params p;
    // likePrefix and kLikeEscape belong together: the pattern escapes wildcard characters in the
    // typed text, and the clause names the escape character.
    p.insert("p", db::likePrefix(t));
    list(c + " LIKE :p" + db::kLikeEscape, p, c);
}

// A kind node lists its whole kind, a name node the rows with that name within the kind. Several
// batches of one goods in stock therefore all appear after a click on any of their leaves.
void TFrmStoreInf::TreeView1Click(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString what = item->data(0, Qt::UserRole).toString();
    const QVariant kind = item->data(0, Qt::UserRole + 1);
    const QString kindCond =
        kind.isNull() ? QString(col("kind") + " IS NULL") : QString(col("kind") + " = :k");
    // Bound only when the condition contains :k; for a null kind the text is IS NULL and has no
    // such parameter.
    db::Params p;
    if (!kind.isNull())
        p.insert("k", kind);
    if (what == "kind") {
        list(kindCond, p, col("id"));
    } else {
        p.insert("n", item->data(0, Qt::UserRole + 2));
        list(col("name") + " = :n AND " + kindCond, p, col("id"));
    }
}

void TFrmStoreInf::onItemChanged(QStandardItem* item) {
    // The cost price typed in the catalogue is the price of the picked line
    // and goes back to the catalogue row.
    if (filling_ || !catalogue_ || !isAdministrator(data_.curuser))
        return;
    const int row = item->row();
    // Changes in other columns, and rows that rows_ does not hold, are not prices to store.
    if (row < 0 || row >= rows_.size() || columns_.value(item->column()) != "goods_price")
        return;
    const QString t = item->text().trimmed();
    const int col = item->column();
    try {
        // "12.5" gives an amount to store, "abc" gives none and is refused, and an empty cell is
        // let through to clear the price. The refusal is thrown as a DbError so that it takes the
        // same way back as a failed update.
        const std::optional<Money> m = unsignedFigure(t);
        if (!t.isEmpty() && !m)
            throw db::DbError(cellRefusal(model_->headerData(col, Qt::Horizontal).toString()));
        // The amount is read only for non-empty text, which the test above has shown to hold one.
        const QVariant v = t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : m->toVariant();
        data_.ADOConnection1().update("tbl_goods", {{"goods_price", v}}, "goods_id = :g",
                                      {{"g", rows_[row].value("goods_id")}});
        // Follows the update, so rows_ keeps the stored price if the update throws; the handler
        // below restores the cell from it.
        rows_[row].insert("goods_price", v);
    } catch (const db::DbError& e) {
        // The price stored is shown again, and the refusal, once the editor
        // has closed.
        ui::afterEditorClosed(this, [this, e, row, col] {
            // This runs later, when the list may have been rebuilt or emptied, so the cell and the
            // row are looked up again.
            if (QStandardItem* it = model_->item(row, col); it && row < rows_.size()) {
                // Putting the old text back also raises itemChanged, which without the flag would
                // send the price to the database once more.
                filling_ = true;
                const QVariant old = rows_[row].value("goods_price");
                it->setText(old.isNull() ? QString() : totalText(Money::fromVariant(old)));
                filling_ = false;
            }
            ui::showDbError(e, this);
            ui::backToCell(DBGrid1, row, col);
        });
    }
}

// Turns the current row into a line of the open document. The checks run first, then the fields
// are copied by mode and document kind, and save() stores the line; linePicked is sent on success,
// and a failure is explained to the user.
void TFrmStoreInf::DBGrid1DblClick() {
    const int count = catalogue_ ? int(rows_.size()) : store_->rowCount();
    const int row = DBGrid1->currentIndex().row();
    if (count == 0 || row < 0 || row >= count)
        return;
    // Asked before the number is tested, because the callback may be what provides curvouid; the
    // other way round, a new document's first pick would be refused.
    if (beforePick_ && !beforePick_())
        return;
    // Empty and "0" both mean that there is no document number to attach the line to.
    if (data_.curvouid.isEmpty() || data_.curvouid == "0") {
        showmsg(3, QStringLiteral("单据编号无法生成，请在【单据编号】中设置！"));
        return;
    }
    QVariantMap r;
    if (catalogue_) {
        r = rows_[row];
    } else {
        // Reads this one row from the data set; rows() might first have to copy all the rows read
        // so far.
        r = lowerKeys(store_->rowMap(row));
    }
    const int kind = data_.curkind;
    Tgoods g;
    g.voucher_id = data_.curvouid;
    g.voucher_kind = QString::number(kind);
    // A missing or null field becomes an empty string, so the copying below needs no null tests.
    auto s = [&](const QString& c) {
        return r.value(c).isNull() ? QString() : r.value(c).toString();
    };
    if (catalogue_) {
        g.goods_id = s("goods_id");
        g.goods_code = s("goods_code");
        g.goods_name = s("goods_name");
        g.goods_kind = s("goods_kind");
        g.goods_brand = s("goods_brand");
        g.goods_unit = s("goods_unit");
        g.goods_stand = s("goods_stand");
        g.goods_place = s("goods_place");
        // Taken from the cell, so the line carries the price as displayed, in the format of
        // totalText. The column is found by name and is present even when hidden.
        g.goods_price = model_->item(row, int(columns_.indexOf("goods_price")))->text();
        if (kind == 9)
            g.goods_sale = s("goods_sale").trimmed();
        // Made today unless the user says otherwise; the expiry stays empty
        // until the user gives the batch's own (the save asks for it).
        g.goods_date = platform::clock().today();
        g.warehouse = QStringLiteral("主仓库");
    } else {
        g.goods_id = s("store_id");
        g.goods_code = s("store_code");
        g.goods_name = s("store_name");
        g.goods_kind = s("store_kind");
        g.goods_brand = s("store_brand");
        g.goods_unit = s("store_unit");
        g.goods_stand = s("store_stand");
        g.goods_place = s("store_place");
        // A stock line starts with quantity one; the catalogue branch leaves the quantity as
        // Tgoods has it.
        g.goods_num = QStringLiteral("1");
        g.goods_price = s("store_price").trimmed();
        // Which stock price goes where depends on the kind. For a row with store_price 8 and
        // store_sale 12, kind 8 gets goods_sale 8, kinds 4 and 7 get goods_share 8, and kind 5
        // gets goods_share 12. The other stock kinds receive goods_price alone.
        if (kind == 8)
            g.goods_sale = s("store_price").trimmed();
        if (kind == 4 || kind == 7)
            g.goods_share = s("store_price").trimmed();
        else if (kind == 5)
            g.goods_share = s("store_sale").trimmed();
        // Both dates and the warehouse are copied from the picked row, since together with the
        // goods they tell its batch from the others.
        g.goods_date = parseDate(s("store_date"));
        g.goods_yxdate = parseDate(s("store_yxdate"));
        g.warehouse = s("store_warehouse");
    }
    // save() reports success as the text "1"; any other answer goes on to the explanation below.
    if (g.save(data_.ADOConnection1()) == "1") {
        Q_EMIT linePicked();
        return;
    }
    // A refused line is said, not dropped silently: the goods already in the
    // document in words, anything else as the database gives it.
    try {
        // Looked up after the failure, so a successful pick needs no extra query. The search is by
        // goods and ignores the batch: a refused second batch of goods already in the document
        // gets this message too.
        if (data_.ADOConnection1().exists(
                QStringLiteral("SELECT 1 FROM new_goods WHERE voucher_kind = :k AND voucher_id = "
                               ":v AND goods_id = :g"),
                {{"k", g.voucher_kind}, {"v", g.voucher_id}, {"g", g.goods_id}})) {
            showmsg(1, QStringLiteral("此货品已经在单据明细中，不能重复添加！"));
            return;
        }
    } catch (const db::DbError&) {
        // The database's own reason follows.
    }
    // Shows the failure of the save itself, not that of the lookup, which is swallowed above so
    // that it cannot hide the first reason.
    ui::showDbError(g.lastFailure(), this);
}

void TFrmStoreInf::SpeedButton1Click() {
    close();
}

void TFrmStoreInf::SpeedButton2Click() {
    // Reads the document kind and operator again as well, so a refresh can also change the mode
    // and the right to open the goods window.
    build();
}

void TFrmStoreInf::SpeedButton3Click() {
    // The goods window's command 货品信息, the administrator's, through the gate.
    if (runWindowCommand(QStringLiteral("TFrmgoods"), -1, this))
        build();
}
