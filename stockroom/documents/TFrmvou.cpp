// Window "Velatra美容院管理系统-【采 购 单】" (and one caption per kind): enters a stock document.
#include "stockroom/documents/TFrmvou.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "common/platform/clock.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid_edits.h"
#include "common/ui/messages.h"
#include "common/ui/window_placement.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_print.h"
#include "stockroom/documents/document_window_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

namespace {

const QStringList kNumericColumns{"goods_num", "goods_price", "je1", "goods_share",
                                  "je2",       "goods_sale",  "je3", "je4"};

// The warehouse cell offers the warehouse names; any name may be typed.
class WarehouseDelegate : public ui::CheckedCellDelegate {
public:
    WarehouseDelegate(db::Db& db, QObject* parent) : ui::CheckedCellDelegate(parent), db_(db) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        {
            try {
                for (const QVariantMap& r :
                     db_.select(QStringLiteral("SELECT name FROM tbl_houseware ORDER BY houseid")))
                    c->addItem(r.value("name").toString().trimmed());
            } catch (const db::DbError&) {
                // The list is a help only; the name can still be typed.
            }
        }
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
    }

private:
    db::Db& db_;
};

QString shown(const QString& column, const QVariant& v) {
    if (v.isNull())
        return {};
    if (kNumericColumns.contains(column))
        return totalText(Money::fromVariant(v));
    return v.toString();
}

} // namespace

TFrmvou::TFrmvou(TDataFrm& data, QWidget* parent)
    : QDialog(parent), data_(data), numbers_(data, this, [this](const QString& n) {
          if (QLabel* l = panels_.value(kind_).number)
              l->setText(n);
      }) {
    setObjectName("Frmvou");
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* host = new QWidget(this);
    host->setObjectName("P_head");
    new QVBoxLayout(host);
    buildPanels(host);
    top->addWidget(host, 1);
    auto* buttons = new QVBoxLayout;
    auto* B_save = new QPushButton(QStringLiteral("保存"), this);
    B_save->setObjectName("B_save");
    auto* B_print = new QPushButton(QStringLiteral("打印"), this);
    B_print->setObjectName("B_print");
    auto* B_close = new QPushButton(QStringLiteral("关闭"), this);
    B_close->setObjectName("B_close");
    for (QPushButton* b : {B_save, B_print, B_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    root->addLayout(top);
    connect(B_save, &QPushButton::clicked, this, &TFrmvou::B_saveClick);
    connect(B_print, &QPushButton::clicked, this, &TFrmvou::B_printClick);
    connect(B_close, &QPushButton::clicked, this, &TFrmvou::B_closeClick);

    auto* linesCaption = new QLabel(QStringLiteral("【 单 据 明 细 项 目 】"), this);
    linesCaption->setAlignment(Qt::AlignCenter);
    root->addWidget(linesCaption);
    auto* bar = new QHBoxLayout;
    B_add = new QPushButton(QStringLiteral("  新增  "), this);
    B_add->setObjectName("B_add");
    B_del = new QPushButton(QStringLiteral("删除"), this);
    B_del->setObjectName("B_del");
    B_clear = new QPushButton(QStringLiteral("清除"), this);
    B_clear->setObjectName("B_clear");
    B_ref = new QPushButton(QStringLiteral("刷新"), this);
    B_ref->setObjectName("B_ref");
    for (QPushButton* b : {B_add, B_del, B_clear, B_ref}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    root->addLayout(bar);
    connect(B_add, &QPushButton::clicked, this, &TFrmvou::B_addClick);
    connect(B_del, &QPushButton::clicked, this, &TFrmvou::B_delClick);
    connect(B_clear, &QPushButton::clicked, this, &TFrmvou::B_clearClick);
    connect(B_ref, &QPushButton::clicked, this, &TFrmvou::B_refClick);

    grid_ok = new QTableView(this);
    grid_ok->setObjectName("grid_ok");
    grid_ok->setStyleSheet("QTableView { background: rgb(255,251,240); gridline-color: green; }");
    model_ = new QStandardItemModel(this);
    grid_ok->setModel(model_);
    grid_ok->installEventFilter(this);
    // A slip typed into a cell never reaches the line: the cell keeps what
    // the line holds, and the word names the cell by its title.
    grid_ok->setItemDelegate(
        new ui::CheckedCellDelegate(grid_ok, [this](const QModelIndex& index, const QString& text) {
            return lineValueProblem(kind_, columns_.value(index.column()), text);
        }));
    root->addWidget(grid_ok, 1);
    connect(model_, &QStandardItemModel::itemChanged, this, &TFrmvou::onItemChanged);

    auto* totals = new QHBoxLayout;
    auto total = [&](const QString& name, const QString& caption, QLabel** captionOut = nullptr) {
        auto* l = new QLabel(caption, this);
        if (captionOut)
            *captionOut = l;
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        totals->addWidget(l);
        totals->addWidget(e);
        return e;
    };
    L_KIND = total("L_KIND", QStringLiteral("货品种数："));
    L_NUM = total("L_NUM", QStringLiteral("货品数量："));
    L_price = total("L_price", QString(), &amountCaption_);
    amountCaption_->setObjectName("L_pricecaption");
    root->addLayout(totals);

    // Enter moves on as Tab does, outside the grid.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QDateEdit*>(w))
            w->installEventFilter(this);
    resize(900, 600);
}

QFrame* TFrmvou::panelOf(int kind) const {
    return panels_.value(kind).frame;
}

TFrmStoreInf* TFrmvou::picker() {
    if (!picker_) {
        picker_ = new TFrmStoreInf(data_, this);
        pickerHeight_ = picker_->height();
        picker_->setBeforePick([this] { return number().take(); });
        connect(picker_, &TFrmStoreInf::linePicked, this, &TFrmvou::B_refClick);
    }
    return picker_;
}

// ---- opening ----

void TFrmvou::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt shows the window again when it is restored from a minimise: the
    // document in progress stays as it is; only a new opening starts one.
    if (opened_)
        return;
    opened_ = true;
    openDocument();
}

void TFrmvou::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // A minimise hides spontaneously; closing the window does not.
    if (!e->spontaneous())
        opened_ = false;
}

void TFrmvou::openDocument() {
    kind_ = data_.curkind;
    copiedOrder_.clear();
    clearform(this);
    // The order selected in the open purchase orders window is the one to receive.
    if (data_.ztcg_ado) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("TFrmztcg") && data_.ztcg_ado->isOpen() &&
                !data_.ztcg_ado->atEnd()) {
                findChild<QLineEdit*>("t_cin_cgid")->setText(data_.ztcg_ado->text("purchase_id"));
                break;
            }
        }
    }
    for (const Panel& p : panels_)
        p.frame->hide();
    const DocumentKind* k = documentKind(kind_);
    for (QPushButton* b : {B_add, B_del, B_clear})
        b->setEnabled(!(k && k->fromOrder));
    auto it = panels_.find(kind_);
    if (it == panels_.end()) {
        lines_.clear();
        model_->clear();
        return;
    }
    it->frame->show();
    it->frame->raise();
    setWindowTitle(kShowmsgTitle + QStringLiteral("-【") + k->caption + QStringLiteral("】"));
    amountCaption_->setText(k->amountLabel + QStringLiteral("："));
    // The kind's header fields are kept with the number it holds.
    number().setHeaderFields(keptHeaderFields(this, *k));
    number().show();
    try {
        refillLists(kind_);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    // A document left by a run that ended comes back with its header, a
    // receipt of an order with the order its lines were copied from.
    number().restoreHeader();
    // An order is received only with the header that named it: lines another
    // kind of the counter entered under the number are no copy of it.
    if (k->fromOrder && number().source() == text(QStringLiteral("t_cin_cgid")))
        copiedOrder_ = number().source();
    reloadLines();
}

DocumentNumber& TFrmvou::number() {
    return numbers_.of(kind_);
}

void TFrmvou::refillLists(int kind) {
    const DocumentKind* k = documentKind(kind);
    if (!k)
        return;
    db::Db& db = data_.ADOConnection1();
    QHash<PickList, QStringList> lists;
    auto names = [&](PickList list) -> const QStringList& {
        auto it = lists.find(list);
        if (it != lists.end())
            return *it;
        QString sql, column;
        bool trim = true;
        switch (list) {
        case PickList::Guests:
            sql = QStringLiteral("SELECT name FROM tbl_guest ORDER BY guestid");
            column = "name";
            break;
        case PickList::Employees:
            sql = QStringLiteral("SELECT empname FROM tbl_employee ORDER BY empid");
            column = "empname";
            break;
        case PickList::Departments:
            sql = QStringLiteral("SELECT name FROM tbl_section ORDER BY secid");
            column = "name";
            trim = false;
            break;
        case PickList::Payments:
            sql = QStringLiteral("SELECT payname FROM tbl_payment ORDER BY payname");
            column = "payname";
            trim = false;
            break;
        case PickList::None:
            break;
        }
        QStringList out;
        for (const QVariantMap& r : db.select(sql)) {
            const QString n = r.value(column).toString();
            out << (trim ? n.trimmed() : n);
        }
        return *lists.insert(list, out);
    };
    // Each list is emptied and filled, so it holds each name once and shows
    // what was added since the last opening.
    for (const HeaderField& f : k->fields) {
        auto* c = f.list == PickList::None ? nullptr : findChild<QComboBox*>(f.widget);
        if (!c)
            continue;
        const QString typed = c->currentText();
        c->clear();
        c->addItems(f.items);
        // A payment way the box offers itself (现金) is not offered twice.
        for (const QString& n : names(f.list))
            if (!f.items.contains(n.trimmed()))
                c->addItem(n);
        c->setEditText(typed);
    }
}

// ---- lines ----

void TFrmvou::reloadLines(ui::AfterSave* after) {
    commitOpenEdit();
    lines_.clear();
    if (!panels_.contains(kind_)) {
        model_->clear();
        return;
    }
    data_.vousql = vougridsql(kind_);
    if (after)
        number().refreshAfterSave(*after);
    else
        number().refresh();
    try {
        db::Db& db = data_.ADOConnection1();
        if (data_.share_adomx)
            data_.share_adomx->reopen(data_.vousql, {{"vid", data_.curvouid}});
        lines_ = documentLines(db, kind_, data_.curvouid);
        QSqlQuery q = db.exec(data_.vousql + " LIMIT 0", {{"vid", data_.curvouid}});
        columns_.clear();
        QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            columns_ << rec.fieldName(i).toLower();
    } catch (const db::DbError& e) {
        if (after)
            after->failed(QStringLiteral("刷新明细"), e);
        else
            ui::showDbError(e, this);
    }
    filling_ = true;
    model_->clear();
    model_->setColumnCount(int(columns_.size()));
    const QStringList editable = editableColumns(kind_);
    for (const QVariantMap& l : lines_) {
        QList<QStandardItem*> row;
        for (const QString& c : columns_) {
            QVariant v;
            for (auto it = l.begin(); it != l.end(); ++it)
                if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                    v = it.value();
            auto* item = new QStandardItem(shown(c, v));
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (editable.contains(c))
                f |= Qt::ItemIsEditable;
            item->setFlags(f);
            row << item;
        }
        model_->appendRow(row);
    }
    filling_ = false;
    layoutGrid();
    const Totals t = documentTotals(kind_, lines_);
    L_KIND->setText(QString::number(t.lines));
    L_NUM->setText(totalText(t.quantity));
    L_price->setText(totalText(t.amount));
}

void TFrmvou::layoutGrid() {
    const DocumentKind* k = documentKind(kind_);
    const int n = int(columns_.size());
    for (int i = 0; i < n; ++i) {
        const QString& c = columns_[i];
        model_->setHeaderData(i, Qt::Horizontal, lineColumnTitle(kind_, c));
        grid_ok->setColumnHidden(i, i >= n - 3 || (k && k->gridHidden.contains(c)));
        // The widths are the least a column gets; dates and long titles
        // get what they need to be read whole.
        const int least = i == 1 ? 100 : i == 4 ? 30 : i == 5 ? 50 : 70;
        grid_ok->resizeColumnToContents(i);
        grid_ok->setColumnWidth(i, std::max(least, grid_ok->columnWidth(i)));
        grid_ok->setItemDelegateForColumn(i, nullptr);
        if (c == "warehouse" && k && k->editable.contains("warehouse")) {
            // One delegate for the window's life, not one per reading.
            if (!warehouseDelegate_)
                warehouseDelegate_ = new WarehouseDelegate(data_.ADOConnection1(), grid_ok);
            grid_ok->setItemDelegateForColumn(i, warehouseDelegate_);
        }
    }
}

void TFrmvou::onItemChanged(QStandardItem* item) {
    if (filling_)
        return;
    const int row = item->row(), col = item->column();
    if (row < 0 || row >= lines_.size() || col < 0 || col >= columns_.size())
        return;
    const QString goodsId = lines_[row].value("goods_id").toString();
    // Lines left under a number only shown take it first; those of a number
    // another workstation took are not changed.
    if (!number().own()) {
        ui::afterEditorClosed(this, [this] { reloadLines(); });
        return;
    }
    std::optional<db::DbError> refused;
    try {
        updateLine(data_.ADOConnection1(), kind_, data_.curvouid, goodsId, columns_[col],
                   item->text());
    } catch (const db::DbError& e) {
        refused = e;
    }
    // The grid shows what is stored, also after a refused value; the lines
    // are read again, and a refusal shown, once the editor has closed.
    ui::afterEditorClosed(this, [this, row, col, refused] {
        // The cursor stays where it is now: on the next cell after Tab or Return.
        const QModelIndex now = grid_ok->currentIndex();
        const int r = now.isValid() ? now.row() : row, c = now.isValid() ? now.column() : col;
        reloadLines();
        if (r < model_->rowCount())
            grid_ok->setCurrentIndex(model_->index(r, c));
        if (refused) {
            ui::showDbError(*refused, this);
            ui::backToCell(grid_ok, row, col);
        }
    });
}

void TFrmvou::commitOpenEdit() {
    const QModelIndex cur = grid_ok->currentIndex();
    if (!cur.isValid())
        return;
    // The view gives the open editor of an index as its index widget.
    QWidget* editor = grid_ok->indexWidget(cur);
    QAbstractItemDelegate* d = grid_ok->itemDelegateForIndex(cur);
    if (!editor || !d)
        return;
    Q_EMIT d->commitData(editor);
    Q_EMIT d->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFrmvou::B_refClick() {
    // A cell still being edited is stored first (reloadLines commits it).
    reloadLines();
}

void TFrmvou::placePicker(QWidget* p) {
    // The window itself lies on the screen, the totals at its right included.
    ui::keepOnScreen(this);
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // The picker: a strip across the screen, of the height it was made with
    // (frame included), never taller than the screen.
    const int side = p->frameGeometry().width() - p->width();
    const int frame = p->frameGeometry().height() - p->height();
    int h = std::min(pickerHeight_ + frame, avail.height());
    QRect me = frameGeometry();
    int top = 0;
    if (avail.bottom() - me.bottom() >= h) {
        top = me.bottom() + 1;
    } else if (me.top() - avail.top() >= h) {
        top = me.top() - h;
    } else {
        // No room either way: the window moves up and gives up height, as
        // far as its fields allow.
        const int ownFrame = me.height() - height();
        resize(width(), std::max(std::min(height(), avail.height() - h - ownFrame),
                                 minimumSizeHint().height()));
        move(x(), avail.top());
        me = frameGeometry();
        const int below = avail.bottom() - me.bottom();
        if (below >= p->minimumSizeHint().height() + frame) {
            h = std::min(h, below); // fewer rows, the totals in sight
            top = me.bottom() + 1;
        } else {
            top = avail.bottom() + 1 - h; // over the window's foot: the rows within reach
        }
    }
    p->resize(avail.width() - side, h - frame);
    p->move(avail.left(), top);
}

void TFrmvou::B_addClick() {
    TFrmStoreInf* p = picker();
    // Placed once shown: its frame is known then, and its size is final.
    p->show();
    placePicker(p);
    p->raise();
}

void TFrmvou::B_delClick() {
    if (lines_.isEmpty())
        return;
    int row = grid_ok->currentIndex().row();
    if (row < 0 || row >= lines_.size())
        row = 0;
    deletePickedLine(this, number(), lines_[row]);
    reloadLines();
}

void TFrmvou::B_clearClick() {
    if (!lines_.isEmpty())
        clearPickedLines(this, number());
    reloadLines();
    L_KIND->clear();
    L_NUM->clear();
    L_price->clear();
}

void TFrmvou::tttClick() {
    const DocumentKind* k = documentKind(kind_);
    if (!k || !k->fromOrder)
        return;
    const QString order = text("t_cin_cgid");
    if (order.isEmpty())
        return;
    try {
        db::Db& db = data_.ADOConnection1();
        if (order == copiedOrder_)
            return reloadLines(); // its lines stand in the receipt already
        if (!isOpenOrder(db, order)) {
            showmsg(1, QStringLiteral("没有此采购单号 或者 此采购单已经入库！"));
            return;
        }
        findChild<QComboBox*>("t_cin_gustomer")->setEditText(openOrderSupplier(db, order));
        // A receipt receives one order: the lines of one copied before make way.
        if (number().taken()) {
            clearLines(db, kind_, data_.curvouid);
            number().setSource({});
        }
        copiedOrder_.clear();
        // The number is taken with the order it receives, so that a run that
        // ended gives the receipt back to this window and never to 零散入库.
        number().setSource(order);
        if (!number().take())
            return;
        copyPurchaseOrder(db, order, data_.curvouid, platform::clock().today());
        copiedOrder_ = order;
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    reloadLines();
}

// ---- save ----

QString TFrmvou::text(const QString& name) const {
    if (auto* e = findChild<QLineEdit*>(name))
        return e->text().trimmed();
    if (auto* c = findChild<QComboBox*>(name))
        return c->currentText().trimmed();
    return {};
}

QDate TFrmvou::dateOf(const QString& name) const {
    auto* d = findChild<QDateEdit*>(name);
    return d ? d->date() : QDate();
}

DocumentHeader TFrmvou::readHeader() const {
    DocumentHeader h;
    h.kind = kind_;
    h.number = data_.curvouid;
    h.operatorName = data_.curuser;
    const DocumentKind* k = documentKind(kind_);
    for (const HeaderField& f : k->fields) {
        if (f.widget.isEmpty() || f.value == Value::Number || f.value == Value::Shown)
            continue;
        // Texts as typed: the rules trim what they store trimmed.
        if (auto* d = findChild<QDateEdit*>(f.widget))
            h.values.insert(f.column, d->date());
        else if (auto* c = findChild<QComboBox*>(f.widget))
            h.values.insert(f.column, c->currentText());
        else if (auto* e = findChild<QLineEdit*>(f.widget))
            h.values.insert(f.column, e->text());
    }
    return h;
}

QString TFrmvou::linesOrder() {
    // Copied in this opening, or by the run that left the receipt's lines.
    if (copiedOrder_.isEmpty() && !lines_.isEmpty())
        return number().source();
    return copiedOrder_;
}

void TFrmvou::B_saveClick() {
    if (!panels_.contains(kind_))
        return;
    reloadLines(); // stores the cell still being edited first
    // The lines stand under a number the window took for them; should they
    // stand under one only shown (left by a run that ended), it is taken now,
    // so that the counter moves past the number the header will carry.
    if (!lines_.isEmpty() && !number().own()) {
        reloadLines();
        if (!number().taken())
            return;
    }
    const CheckResult check = checkLines(kind_, lines_);
    for (const CheckIssue& i : check.issues)
        showmsg(i.msgkind, i.text);
    if (!check.passed) {
        if (check.endRow >= 0 && check.endRow < model_->rowCount())
            grid_ok->setCurrentIndex(model_->index(check.endRow, 6));
        // The keys go to the cell the last word spoke of.
        const CheckIssue& last = check.issues.last();
        if (const int c = int(columns_.indexOf(last.column)); c >= 0 && !grid_ok->isColumnHidden(c))
            ui::backToCell(grid_ok, last.row, c);
        return;
    }
    if (data_.curvouid == "0") {
        showmsg(3, QStringLiteral("单据编号无法生成，请在【单据编号】中设置！"));
        return;
    }
    // Every message is shown before the unit of work begins, none inside it.
    DocumentHeader header = readHeader();
    // The number held for the document tells a save whose answer was lost from a new one.
    if (number().taken())
        header.workstation = data_.workstation();
    // A receipt is of the order its 采购单号 names, and holds that order's lines.
    const bool fromOrder = documentKind(kind_)->fromOrder;
    if (fromOrder)
        header.linesFrom = linesOrder();
    QString problem = validateHeader(header);
    const QString order = fromOrder ? header.linesFrom->trimmed() : QString();
    if (problem.isEmpty() && fromOrder) {
        try {
            const QString receipt = orderReceipt(data_.ADOConnection1(), order);
            // Received by this very document: a save whose answer was lost (the save says so).
            if (!receipt.isEmpty() && receipt.trimmed() != header.number.trimmed())
                problem = orderReceivedMessage(order, receipt);
        } catch (const db::DbError& err) {
            ui::showDbError(err, this);
            return;
        }
    }
    if (!problem.isEmpty()) {
        showmsg(3, problem);
        return;
    }
    db::Db& db = data_.ADOConnection1();
    const SaveOutcome out = saveDocument(db, header, [&] {
        if (fromOrder)
            requireOrderLinesOnly(db, order, header.number);
    });
    if (!out.saved) {
        ui::showDbError(db::DbError(notSavedMessage(out), {}, out.errorKind), this);
        return;
    }
    // The window goes on with the kind's next document; what cannot follow now is told as
    // following a document that stands, in one box.
    ui::AfterSave after(QStringLiteral("单据 %1 ").arg(header.number.trimmed()), this);
    copiedOrder_.clear();
    number().saved();
    number().showAfterSave(after);
    clearform(this);
    reloadLines(&after);
    // A receipt says that the goods are in stock now; a document saved before, that it was.
    if (out.savedBefore)
        showmsg(1, db::savedBeforeText(QStringLiteral("单据 %1 ").arg(header.number.trimmed())));
    else if (kind_ == 3 || kind_ == 13)
        showmsg(1, QStringLiteral("保存成功！"));
}

void TFrmvou::B_printClick() {
    const DocumentKind* k = documentKind(kind_);
    if (!k || !panels_.contains(kind_))
        return;
    reloadLines();
    if (lines_.isEmpty()) {
        showmsg(1, QStringLiteral("没有记录，不能打印！"));
        return;
    }
    const PrintForm form =
        entryForm(readHeader(), k->heading, lines_, L_KIND->text(), L_NUM->text(), L_price->text(),
                  data_.curuser, platform::clock().today());
    printDocumentForm(k->caption, form);
}

// ---- closing ----

bool TFrmvou::confirmClose() {
    if (picker_)
        picker_->close();
    if (lines_.isEmpty())
        return true;
    const ui::Answer a = ui::Messages::question(
        kShowmsgTitle, QStringLiteral("有尚未保存的数据，你确定不保存而退出吗？"),
        ui::Buttons::OkCancel, this);
    if (a != ui::Answer::Ok)
        return false;
    try {
        if (number().own())
            clearLines(data_.ADOConnection1(), kind_, data_.curvouid);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    lines_.clear();
    model_->removeRows(0, model_->rowCount());
    return true;
}

void TFrmvou::B_closeClick() {
    close();
}

void TFrmvou::reject() {
    reloadLines();
    if (!confirmClose())
        return;
    QDialog::reject();
}

void TFrmvou::moveOnAfterReturn() {
    const QModelIndex cur = grid_ok->currentIndex();
    if (!cur.isValid())
        return;
    const int place = int(columns_.indexOf("goods_place"));
    if (cur.column() > place)
        return;
    if (cur.column() == place) {
        if (cur.row() + 1 < model_->rowCount())
            grid_ok->setCurrentIndex(model_->index(cur.row() + 1, 6));
        else
            L_KIND->setFocus();
    } else {
        int c = cur.column() + 1;
        while (c < place && grid_ok->isColumnHidden(c))
            ++c;
        grid_ok->setCurrentIndex(model_->index(cur.row(), c));
    }
}

bool TFrmvou::eventFilter(QObject* o, QEvent* e) {
    const DocumentKind* k = documentKind(kind_);
    if (e->type() == QEvent::MouseButtonPress && k && k->panelClickSaves && o == panelOf(kind_)) {
        B_saveClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == grid_ok) {
                // Return typed into an open editor reaches the grid too. The delegate
                // stores and closes that editor once the key is handled; the cursor
                // moves after it, or the view would close the editor a second time.
                if (grid_ok->indexWidget(grid_ok->currentIndex()))
                    QMetaObject::invokeMethod(
                        this, [this] { moveOnAfterReturn(); }, Qt::QueuedConnection);
                else
                    moveOnAfterReturn();
                return true;
            }
            if (qobject_cast<QWidget*>(o) && o != grid_ok) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
