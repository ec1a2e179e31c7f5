#include "stockroom/documents/TFrmvou.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

namespace {

const QStringList kNumericColumns{"goods_num", "goods_price", "je1", "goods_share",
                                  "je2",       "goods_sale",  "je3", "je4"};

// The warehouse cell offers the warehouse names; any name may be typed.
class WarehouseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        if (DataFrm) {
            try {
                for (const QVariantMap& r : DataFrm->ADOConnection1().select(
                         QStringLiteral("SELECT name FROM tbl_houseware ORDER BY houseid")))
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
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

QString shown(const QString& column, const QVariant& v) {
    if (v.isNull())
        return {};
    if (kNumericColumns.contains(column))
        return totalText(Money::fromVariant(v));
    return v.toString();
}

} // namespace

TFrmvou::TFrmvou(QWidget* parent) : QDialog(parent) {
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

// ---- layout ----

void TFrmvou::placeField(QFrame* p, const QString& caption, QWidget* w) {
    auto* g = static_cast<QGridLayout*>(p->layout());
    int& n = nextCell_[p];
    const int row = 2 + n / 3, col = (n % 3) * 2;
    g->addWidget(new QLabel(caption, p), row, col);
    g->addWidget(w, row, col + 1);
    ++n;
}

QComboBox* TFrmvou::combo(QFrame* p, const QString& name, const QString& caption,
                          const QStringList& items) {
    auto* c = new QComboBox(p);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    c->setEditText(QString());
    placeField(p, caption, c);
    return c;
}

QLineEdit* TFrmvou::edit(QFrame* p, const QString& name, const QString& caption) {
    auto* e = new QLineEdit(p);
    e->setObjectName(name);
    placeField(p, caption, e);
    return e;
}

QDateEdit* TFrmvou::date(QFrame* p, const QString& name, const QString& caption) {
    auto* d = new QDateEdit(p);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setDate(platform::clock().today());
    placeField(p, caption, d);
    return d;
}

QFrame* TFrmvou::addPanel(int kind, const QString& name, const QString& heading,
                          const QString& numberName, const QString& numberHint,
                          const QString& caption, const QString& amountLabel) {
    auto* p = new QFrame;
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p);
    auto* h = new QLabel(heading, p);
    QFont f = h->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    h->setFont(f);
    h->setAlignment(Qt::AlignCenter);
    g->addWidget(h, 0, 0, 1, 6);
    auto* num = new QLabel(QStringLiteral("123456"), p);
    num->setObjectName(numberName);
    num->setToolTip(numberHint);
    g->addWidget(new QLabel(numberHint + QStringLiteral("："), p), 1, 0);
    g->addWidget(num, 1, 1);
    panels_.insert(kind, {p, num, caption, amountLabel});
    return p;
}

void TFrmvou::buildPanels(QWidget* host) {
    const QString t = QStringLiteral("Velatra美容院管理系统-【%1】");
    const QStringList cashOwe{QStringLiteral("现金"), QStringLiteral("欠款")};
    const QStringList oweCash{QStringLiteral("欠款"), QStringLiteral("现金")};

    QFrame* p = addPanel(1, "P_purchase", "采  购  单  建  立", "T_id", "采购单号",
                         t.arg("采 购 单"), "采购金额");
    combo(p, "t_gustomer", "供 应 商：");
    date(p, "t_date", "采 购  日 期：");
    date(p, "T_ydate", "预计交货日期：");
    combo(p, "T_per", "经 办 人：");

    p = addPanel(3, "P_linstore", "零 散 货 品 入 库", "T_ins_id", "入库单号",
                 t.arg("零 散 入 库 单"), "入库金额");
    combo(p, "t_ins_gustomer", "供 应 商：");
    date(p, "t_ins_date", "入库日期：");
    combo(p, "t_ins_per", "经 手 人：");
    combo(p, "t_ins_examper", "审 核 人：");
    combo(p, "t_ins_storeper", "仓 管 员：");
    combo(p, "t_ins_way", "付款方式：", cashOwe);
    edit(p, "t_ins_invoice", "发 票 号：");
    edit(p, "t_ins_smoney", "实付金额：");
    edit(p, "t_ins_discount", "折 扣 率：");

    p = addPanel(4, "P_sreject", "货  品  返  商  单", "T_sre_id", "返商单号",
                 t.arg("货 品 返 商 单"), "返商金额");
    combo(p, "T_sre_gustomer", "客户名称：");
    date(p, "T_sre_date", "返商日期：");
    combo(p, "T_sre_per", "经 办 人：");
    combo(p, "t_sre_examper", "审 批 人：");
    combo(p, "T_sre_storeper", "仓 管 员：");
    combo(p, "t_sre_way", "付款方式：", oweCash);
    edit(p, "T_sre_inv", "发 票 号：");
    edit(p, "t_sre_money", "实收金额：");
    edit(p, "T_sre_dis", "折 扣 率：");
    edit(p, "T_sre_reson", "返商原因：");
    edit(p, "T_sre_meno", "备    注：");

    p = addPanel(5, "P_wholesale", "批      发      单", "T_whs_id", "批发单号",
                 t.arg("货 品 批 发 单"), "批发金额");
    combo(p, "t_whs_gustomer", "客户名称：");
    date(p, "t_whs_date", "批发日期：");
    combo(p, "t_whs_per", "经 办 人：");
    combo(p, "t_whs_examper", "审 批 人：");
    combo(p, "t_whs_storeper", "仓 管 员：");
    combo(p, "t_whs_way", "付款方式：", oweCash);
    edit(p, "t_whs_inv", "发 票 号：");
    edit(p, "t_whs_money", "实收金额：");
    edit(p, "t_whs_dis", "折 扣 率：");

    p = addPanel(7, "P_damage", "预  设  报  损  单", "T_dam_id", "报损单号", t.arg("报 损 单"),
                 "报损金额");
    combo(p, "t_dam_part", "报损部门：");
    date(p, "t_dam_date", "报损日期：");
    combo(p, "t_dam_per", "经 办 人：");
    combo(p, "t_dam_storeper", "仓管员：");
    edit(p, "t_dam_reason", "报损原因：");
    edit(p, "t_dam_meno", "备    注：");

    p = addPanel(8, "P_prepare", "预      售      单", "t_pre_id", "预售单号", t.arg("预 售 单"),
                 "预售金额");
    combo(p, "T_pre_part", "预售部门：", {QStringLiteral("美容部"), QStringLiteral("美发部")});
    date(p, "t_pre_date", "预售日期：");
    combo(p, "t_pre_per", "经 办 人：");
    combo(p, "t_pre_examper", "审 核 人：");
    combo(p, "t_pre_storeper", "仓 管 员：");
    edit(p, "t_pre_meno", "备    注：");
    // A click on the panel's background saves, as 保存 does.
    p->installEventFilter(this);

    p = addPanel(9, "P_yreject", "预  售  返  库  单", "T_yre_id", "返库单号",
                 t.arg("预 售 返 库 单"), "返库金额");
    combo(p, "t_yre_part", " 部  门：");
    date(p, "t_yre_date", "返库日期：");
    combo(p, "t_yre_per", "经办人：");
    combo(p, "t_yre_examper", "审核人：");
    combo(p, "t_yre_storeper", "仓管员：");
    edit(p, "t_yre_reason", "返库原因：");
    edit(p, "t_yre_meno", "备    注：");

    p = addPanel(12, "P_get", "内 耗 品 请 领 单", "t_get_id", "内耗品请领单号",
                 t.arg("内 耗 品 请 领 单"), "金额");
    combo(p, "t_get_part", "请领部门：");
    date(p, "t_get_date", "请领日期：");
    combo(p, "t_get_per", "请 领 人：");
    combo(p, "t_get_storeper", "仓 管 员：");
    edit(p, "t_get_meno", "备注：");

    p = addPanel(13, "P_cinstore", "采 购 货 品 入 库", "t_cin_id", "入库单号",
                 t.arg("采 购 入 库 单"), "入库金额");
    edit(p, "t_cin_cgid", "采购单号：");
    auto* ttt = new QPushButton(QStringLiteral("..."), p);
    ttt->setObjectName("ttt");
    ttt->setToolTip(QStringLiteral("请选择采购单号"));
    ttt->setAutoDefault(false);
    static_cast<QGridLayout*>(p->layout())->addWidget(ttt, 1, 3);
    connect(ttt, &QPushButton::clicked, this, &TFrmvou::tttClick);
    combo(p, "t_cin_gustomer", "客户名称：");
    date(p, "t_cin_date", "入库日期：");
    combo(p, "t_cin_per", "经 手 人：");
    combo(p, "t_cin_examper", "审 核 人：");
    combo(p, "t_cin_storeper", "仓 管 员：");
    combo(p, "t_cin_way", "付款方式：");
    edit(p, "t_cin_invoice", "发 票 号：");
    edit(p, "t_cin_smoney", "实付金额：");
    edit(p, "t_cin_dis", "折 扣 率：");

    for (int k : {1, 3, 4, 5, 7, 8, 9, 12, 13}) {
        host->layout()->addWidget(panels_[k].frame);
        panels_[k].frame->hide();
    }
}

QFrame* TFrmvou::panelOf(int kind) const {
    return panels_.value(kind).frame;
}

TFrmStoreInf* TFrmvou::picker() {
    if (!picker_) {
        picker_ = new TFrmStoreInf(this);
        connect(picker_, &TFrmStoreInf::linePicked, this, &TFrmvou::B_refClick);
    }
    return picker_;
}

// ---- opening ----

void TFrmvou::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    openDocument();
}

void TFrmvou::openDocument() {
    kind_ = DataFrm ? DataFrm->curkind : 0;
    clearform(this);
    // The order selected in the open purchase orders window is the one to receive.
    if (DataFrm && DataFrm->ztcg_ado) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("TFrmztcg") && DataFrm->ztcg_ado->isOpen() &&
                !DataFrm->ztcg_ado->atEnd()) {
                findChild<QLineEdit*>("t_cin_cgid")
                    ->setText(DataFrm->ztcg_ado->text("purchase_id"));
                break;
            }
        }
    }
    for (const Panel& p : panels_)
        p.frame->hide();
    for (QPushButton* b : {B_add, B_del, B_clear})
        b->setEnabled(kind_ != 13);
    auto it = panels_.find(kind_);
    if (it == panels_.end() || !DataFrm) {
        lines_.clear();
        model_->clear();
        return;
    }
    it->frame->show();
    it->frame->raise();
    setWindowTitle(it->caption);
    amountCaption_->setText(it->amountLabel + QStringLiteral("："));
    QString number = QStringLiteral("0");
    try {
        // The number is taken now, so that no other workstation writes its
        // lines under it; a document given up leaves a gap.
        number = takevouid(DataFrm->ADOConnection1(), kind_);
        refillLists(kind_);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    it->number->setText(number);
    DataFrm->curvouid = number;
    reloadLines();
}

void TFrmvou::fillEmployees(const QStringList& names) {
    for (const char* n : {"T_sre_per", "t_sre_examper", "T_sre_storeper", "t_whs_per",
                          "t_whs_examper", "t_whs_storeper", "t_dam_per", "t_dam_storeper"}) {
        if (auto* c = findChild<QComboBox*>(n)) {
            const QString typed = c->currentText();
            c->clear();
            c->addItems(names);
            c->setEditText(typed);
        }
    }
}

void TFrmvou::fillDepartments(const QStringList& names) {
    for (const char* n : {"t_dam_part", "t_get_part"}) {
        if (auto* c = findChild<QComboBox*>(n)) {
            c->clear();
            c->addItems(names);
            c->setEditText(QString());
        }
    }
}

void TFrmvou::refillLists(int kind) {
    db::Db& db = DataFrm->ADOConnection1();
    if (kind == 4 || kind == 5 || kind == 7) {
        QStringList names;
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT empname FROM tbl_employee ORDER BY empid")))
            names << r.value("empname").toString().trimmed();
        fillEmployees(names);
    }
    if (kind == 7 || kind == 12) {
        QStringList names;
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT name FROM tbl_section ORDER BY secid")))
            names << r.value("name").toString();
        fillDepartments(names);
    }
}

// ---- lines ----

void TFrmvou::reloadLines() {
    lines_.clear();
    if (!DataFrm || !panels_.contains(kind_)) {
        model_->clear();
        return;
    }
    DataFrm->vousql = vougridsql(kind_);
    try {
        db::Db& db = DataFrm->ADOConnection1();
        if (DataFrm->share_adomx)
            DataFrm->share_adomx->reopen(DataFrm->vousql, {{"vid", DataFrm->curvouid}});
        lines_ = documentLines(db, kind_, DataFrm->curvouid);
        QSqlQuery q = db.exec(DataFrm->vousql + " LIMIT 0", {{"vid", DataFrm->curvouid}});
        columns_.clear();
        QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            columns_ << rec.fieldName(i).toLower();
    } catch (const db::DbError& e) {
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
    QHash<int, QString> titles{{0, "货品编号"}, {1, "货品名称"}, {2, "货品类别"},
                               {3, "货品品牌"}, {4, "单位"},     {5, "规格"}};
    const QString q = quantityTitle(kind_);
    switch (kind_) {
    case 1:
        titles.insert(6, q);
        titles.insert(7, "采购价格");
        titles.insert(8, "采购金额");
        titles.insert(9, "产地");
        titles.insert(10, "预入仓库");
        break;
    case 3:
        titles.insert(6, q);
        titles.insert(7, "进价");
        titles.insert(9, "生产日期");
        titles.insert(10, "有效期至");
        titles.insert(11, "产地");
        titles.insert(12, "仓库");
        break;
    case 4:
    case 5:
    case 7: {
        const QString w = kind_ == 4 ? "返商" : kind_ == 5 ? "批发" : "报损";
        titles.insert(6, q);
        titles.insert(9, w + "价格");
        titles.insert(10, w + "金额");
        titles.insert(11, "生产日期");
        titles.insert(12, "有效期至");
        titles.insert(13, "产地");
        titles.insert(14, "仓库");
        break;
    }
    case 8:
    case 9:
        titles.insert(6, q);
        titles.insert(11, "生产日期");
        titles.insert(12, "有效期至");
        titles.insert(13, "产地");
        titles.insert(14, "仓库");
        break;
    case 12:
    case 13:
        titles.insert(6, q);
        titles.insert(9, "生产日期");
        titles.insert(10, "有效期至");
        titles.insert(11, "产地");
        titles.insert(12, "仓库");
        break;
    default:
        break;
    }
    const int n = int(columns_.size());
    for (int i = 0; i < n; ++i) {
        model_->setHeaderData(i, Qt::Horizontal, titles.value(i, columns_[i]));
        bool hide = i >= n - 3;
        if ((i == 7 || i == 8) && kind_ != 1 && kind_ != 3)
            hide = true;
        if ((kind_ == 8 || kind_ == 9) && (columns_[i] == "goods_sale" || columns_[i] == "je2"))
            hide = true;
        grid_ok->setColumnHidden(i, hide);
        grid_ok->setColumnWidth(i, i == 1 ? 100 : i == 4 ? 30 : i == 5 ? 50 : 70);
        grid_ok->setItemDelegateForColumn(i, nullptr);
        if (columns_[i] == "warehouse" && editableColumns(kind_).contains("warehouse"))
            grid_ok->setItemDelegateForColumn(i, new WarehouseDelegate(grid_ok));
    }
}

void TFrmvou::onItemChanged(QStandardItem* item) {
    if (filling_ || !DataFrm)
        return;
    const int row = item->row(), col = item->column();
    if (row < 0 || row >= lines_.size() || col < 0 || col >= columns_.size())
        return;
    const QString goodsId = lines_[row].value("goods_id").toString();
    try {
        updateLine(DataFrm->ADOConnection1(), kind_, DataFrm->curvouid, goodsId, columns_[col],
                   item->text());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // The grid shows what is stored, also after a refused value.
    QMetaObject::invokeMethod(
        this,
        [this, row, col] {
            reloadLines();
            if (row < model_->rowCount())
                grid_ok->setCurrentIndex(model_->index(row, col));
        },
        Qt::QueuedConnection);
}

void TFrmvou::B_refClick() {
    // A cell still being edited is stored first.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != grid_ok && grid_ok->isAncestorOf(focus))
        grid_ok->setFocus(); // the editor commits when it loses the focus
    reloadLines();
}

void TFrmvou::B_addClick() {
    TFrmStoreInf* p = picker();
    p->show();
    p->raise();
}

void TFrmvou::B_delClick() {
    if (!DataFrm || lines_.isEmpty())
        return;
    int row = grid_ok->currentIndex().row();
    if (row < 0 || row >= lines_.size())
        row = 0;
    const QVariantMap line = lines_[row];
    if (showmsg(4, line.value("goods_name").toString().trimmed()) == 1) {
        try {
            deleteLine(DataFrm->ADOConnection1(), kind_, DataFrm->curvouid,
                       line.value("goods_id").toString());
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
        }
    }
    reloadLines();
}

void TFrmvou::B_clearClick() {
    if (!DataFrm)
        return;
    try {
        clearLines(DataFrm->ADOConnection1(), kind_, DataFrm->curvouid);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    reloadLines();
    L_KIND->clear();
    L_NUM->clear();
    L_price->clear();
}

void TFrmvou::tttClick() {
    if (!DataFrm || kind_ != 13)
        return;
    const QString order = text("t_cin_cgid");
    if (order.isEmpty())
        return;
    try {
        db::Db& db = DataFrm->ADOConnection1();
        if (!db.exists(QStringLiteral(
                           "SELECT 1 FROM new_purchase p WHERE purchase_id = :id AND NOT EXISTS "
                           "(SELECT 1 FROM new_instore i WHERE i.purchase_id = p.purchase_id)"),
                       {{"id", order}})) {
            showmsg(1, QStringLiteral("没有此采购单号 或者 此采购单已经入库！"));
            return;
        }
        findChild<QComboBox*>("t_cin_gustomer")->setEditText(openOrderSupplier(db, order));
        copyPurchaseOrder(db, order, DataFrm->curvouid);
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

QString TFrmvou::saveHeaderRecord(db::Db& db, QString* error) {
    const QString id = DataFrm->curvouid;
    auto run = [&](auto& rec) {
        QString r = rec.save(db);
        *error = rec.lastError();
        return r;
    };
    auto per = [&](const QString& a, const QString& b, const QString& c) {
        return personid(db, text(a), b.isEmpty() ? QString() : text(b),
                        c.isEmpty() ? QString() : text(c));
    };
    switch (kind_) {
    case 1: {
        tpurchase r;
        r.purchase_id = id;
        r.purchase_gustomer = text("t_gustomer");
        r.purchase_date = dateOf("t_date");
        r.purchase_ydate = dateOf("T_ydate");
        r.purchase_yon = QStringLiteral("否");
        r.purchase_per = per("T_per", {}, {});
        return run(r);
    }
    case 3:
    case 13: {
        const bool order = kind_ == 13;
        Tinstore r;
        r.instore_id = id;
        r.purchase_id = order ? text("t_cin_cgid") : QString();
        r.instore_invoice = text(order ? "t_cin_invoice" : "t_ins_invoice");
        r.instore_way = text(order ? "t_cin_way" : "t_ins_way");
        r.instore_gustomer = text(order ? "t_cin_gustomer" : "t_ins_gustomer");
        r.instore_smoney = text(order ? "t_cin_smoney" : "t_ins_smoney");
        r.instore_date = dateOf(order ? "t_cin_date" : "t_ins_date");
        r.instore_per = order ? per("t_cin_per", "t_cin_examper", "t_cin_storeper")
                              : per("t_ins_per", "t_ins_examper", "t_ins_storeper");
        r.instore_kind = order ? QStringLiteral("采购入库") : QStringLiteral("零散入库");
        return run(r);
    }
    case 4: {
        Tsreject r;
        r.sreject_id = id;
        r.sreject_invoice = text("T_sre_inv");
        r.sreject_way = text("t_sre_way");
        r.sreject_gustomer = text("T_sre_gustomer");
        r.sreject_smoney = text("t_sre_money");
        r.sreject_date = dateOf("T_sre_date");
        r.sreject_reason = text("T_sre_reson");
        r.sreject_meno = findChild<QLineEdit*>("T_sre_meno")->text();
        r.sreject_per = per("T_sre_per", "t_sre_examper", "T_sre_storeper");
        return run(r);
    }
    case 5: {
        Twholesale r;
        r.wholesale_id = id;
        r.wholesale_invoice = text("t_whs_inv");
        r.wholesale_gustomer = text("t_whs_gustomer");
        r.wholesale_way = text("t_whs_way");
        r.wholesale_smoney = L_price->text().trimmed();
        r.wholesale_date = dateOf("t_whs_date");
        r.wholesale_per = per("t_whs_per", "t_whs_examper", "t_whs_storeper");
        return run(r);
    }
    case 7: {
        Tdamage r;
        r.damage_id = id;
        r.damage_part = text("t_dam_part");
        r.damage_date = dateOf("t_dam_date");
        r.damage_reason = text("t_dam_reason");
        r.damage_meno = text("t_dam_meno");
        r.damage_yon = QStringLiteral("否");
        r.damage_per = per("t_dam_per", {}, "t_dam_storeper");
        return run(r);
    }
    case 8: {
        Tprepare r;
        r.prepare_id = id;
        r.prepare_part = findChild<QComboBox*>("T_pre_part")->currentText();
        r.prepare_date = dateOf("t_pre_date");
        r.prepare_meno = text("t_pre_meno");
        r.prepare_per = per("t_pre_per", "t_pre_examper", "t_pre_storeper");
        return run(r);
    }
    case 9: {
        Tyreject r;
        r.yreject_id = id;
        r.yreject_part = text("t_yre_part");
        r.yreject_date = dateOf("t_yre_date");
        r.yreject_reason = text("t_yre_reason");
        r.yreject_meno = text("t_yre_meno");
        r.yreject_per = per("t_yre_per", "t_yre_examper", "t_yre_storeper");
        return run(r);
    }
    case 12: {
        Tget r;
        r.get_id = id;
        r.get_part = text("t_get_part");
        r.get_date = dateOf("t_get_date");
        r.get_per = per("t_get_per", {}, "t_get_storeper");
        return run(r);
    }
    default:
        return QStringLiteral("0");
    }
}

void TFrmvou::B_saveClick() {
    if (!DataFrm || !panels_.contains(kind_))
        return;
    reloadLines();
    const CheckResult check = checkLines(kind_, lines_);
    for (const CheckIssue& i : check.issues)
        showmsg(i.msgkind, i.text);
    if (!check.passed) {
        if (check.endRow >= 0 && check.endRow < model_->rowCount())
            grid_ok->setCurrentIndex(model_->index(check.endRow, 6));
        return;
    }
    if (DataFrm->curvouid == "0") {
        showmsg(3, QStringLiteral("单据编号无法生成，请在【单据编号】中设置！"));
        return;
    }
    const QDate presale = dateOf("t_pre_date");
    const SaveOutcome out =
        saveDocument(DataFrm->ADOConnection1(), kind_, DataFrm->curvouid, presale,
                     [this](db::Db& db, QString* error) { return saveHeaderRecord(db, error); });
    if (!out.saved) {
        if (!out.error.isEmpty())
            ui::showDbError(db::DbError(QStringLiteral("单据没有保存：") + out.error), this);
        return;
    }
    DataFrm->curvouid = out.nextNumber;
    panels_[kind_].number->setText(out.nextNumber);
    clearform(this);
    reloadLines();
}

void TFrmvou::B_printClick() {
    // The printed document is drawn by the document printout.
}

// ---- closing ----

bool TFrmvou::confirmClose() {
    if (picker_)
        picker_->close();
    if (!DataFrm || lines_.isEmpty())
        return true;
    const ui::Answer a = ui::Messages::question(
        kShowmsgTitle, QStringLiteral("有尚未保存的数据，你确定不保存而退出吗？"),
        ui::Buttons::OkCancel, this);
    if (a != ui::Answer::Ok)
        return false;
    try {
        clearLines(DataFrm->ADOConnection1(), kind_, DataFrm->curvouid);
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

bool TFrmvou::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && o == panelOf(8)) {
        B_saveClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == grid_ok) {
                const QModelIndex cur = grid_ok->currentIndex();
                if (!cur.isValid())
                    return true;
                const int place = int(columns_.indexOf("goods_place"));
                if (cur.column() > place)
                    return true;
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
