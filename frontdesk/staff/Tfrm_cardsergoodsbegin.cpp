// Window "员工提成设置": the card price list and its commission settings.
#include "frontdesk/staff/Tfrm_cardsergoodsbegin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_edits.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/typed_commission.h"
#include "frontdesk/staff/Tfrm_djcx.h"
#include "frontdesk/staff/price_list.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;
using frontdesk::kTitleInfoSystem;

namespace staff {

// The price list grid: name, code, price and both commissions can be typed
// over; the typed values of one row wait until the cursor leaves it.
class PriceListEditModel : public QIdentityProxyModel {
public:
    // The model sits between the dataset's model and the grid and lays the waiting values over the
    // stored ones. When the source resets, its row numbers may stand for other rows, so the
    // waiting values are dropped rather than written to the wrong one.
    PriceListEditModel(db::DataSetModel* source, db::DataSet* rows, QWidget* owner)
        : QIdentityProxyModel(owner), source_(source), rows_(rows), owner_(owner) {
        setSourceModel(source);
        connect(source, &QAbstractItemModel::modelReset, this, [this] { drop(); });
    }

    // The proxy keeps the source's column order, so its column number can be used on the source
    // directly. The rules below then go by field name and survive a reordering of the columns.
    QString column(int c) const { return source_->columnName(c); }
    static bool isMoney(const QString& c) { return c == QLatin1String("price") || isCommission(c); }
    static bool isCommission(const QString& c) {
        return c == QLatin1String("mrstc") || c == QLatin1String("zltc");
    }
    // A typed price as every money field reads it, a typed commission as every
    // commission field does: neither takes a sign, so the till never pays the
    // customer for a service or takes from the beautician.
    static std::optional<Money> typedFigure(const QString& c, const QString& text) {
        // An empty optional means the text was refused; setData turns that into the error message.
        return isCommission(c) ? records::typedCommission(text) : typedAmount(text);
    }
    static bool isEditable(const QString& c) {
        return isMoney(c) || c == QLatin1String("nname") || c == QLatin1String("ccode");
    }

    // Only the five named fields become editable; card name, kind and id keep the flags of the
    // source.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = QIdentityProxyModel::flags(i);
        if (i.isValid() && isEditable(column(i.column())))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Waiting values replace the stored ones only in their own row and only for display and
    // editing. With a price waiting in row 3, that cell shows the typed price while the row's
    // other cells still come from the dataset. A waiting null is shown as an empty string.
    QVariant data(const QModelIndex& i, int role) const override {
        if (i.isValid() && i.row() == row_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            auto it = pending_.find(column(i.column()));
            if (it != pending_.end())
                return it->isNull() ? QVariant(QString()) : *it;
        }
        return QIdentityProxyModel::data(i, role);
    }

    // Accepts a typed value into pending_ without writing it to the dataset; post does that later.
    // False means the cell is not editable or the figure was refused, and what waited before stays
    // unchanged.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole || !isEditable(column(i.column())))
            return false;
        const QString c = column(i.column());
        QVariant value = v.toString().trimmed();
        // An editor left as it opened (Tab passing through the cell) changes
        // nothing, whatever form the stored figure has.
        if (value.toString() == data(i, Qt::EditRole).toString().trimmed())
            return true;
        if (isMoney(c) && !value.toString().isEmpty()) {
            const std::optional<Money> m = typedFigure(c, value.toString());
            if (!m) {
                // Said once the editor has closed, the keys back in the cell then.
                QPointer<QWidget> owner = owner_;
                // The action runs later, when the window may already be gone; the guarded pointer
                // then reads null and no box is opened.
                ui::refuseCell(grid_, i.row(), i.column(), [owner] {
                    if (owner)
                        ui::Messages::error(kTitleInfoSystem,
                                            QStringLiteral("键入信息非法,请核对！"), owner);
                });
                return false;
            }
            value = m->toVariant();
        } else if (value.toString().isEmpty()) {
            // An emptied cell waits as a null value, figures and texts alike. The check above
            // skips empty figures, so clearing a price or commission is not refused as a bad
            // number.
            value = QVariant();
        }
        // Only one row can wait at a time. With a price waiting in row 2 and a value typed in row
        // 5, row 2 is written first. This must come before row_ changes, because post writes to
        // row_ and then resets it to -1.
        if (row_ != i.row())
            post(rows_);
        row_ = i.row();
        pending_.insert(c, value);
        Q_EMIT dataChanged(i, i);
        return true;
    }

    // The grid that shows the list, where a refused cell gets the keys back.
    void setGrid(QAbstractItemView* grid) { grid_ = grid; }

    // Gives -1 when nothing waits, which the cursor handler uses to tell whether a row change has
    // to write anything.
    int pendingRow() const { return pending_.isEmpty() ? -1 : row_; }

    // Writes the waiting values of their row; a refusal is shown and the row
    // keeps what it had.
    void post(db::DataSet* ds) {
        // With nothing waiting there is nothing to write, and a row beyond the end of the dataset
        // no longer exists, so its values are discarded.
        if (pending_.isEmpty() || row_ < 0 || row_ >= ds->rowCount()) {
            drop();
            return;
        }
        // The values are copied and dropped before the write, so a nested call cannot write them
        // twice. After a refusal nothing is left waiting, and the cells show the dataset's values
        // again.
        const QVariantMap values = pending_;
        const int row = row_;
        drop();
        // The edit goes to the dataset's current row, so the cursor is moved to the waiting row
        // and put back afterwards. Signals are blocked around both moves; otherwise
        // currentRowChanged would drag the grid's selection along.
        const int keep = ds->currentRow();
        ds->blockSignals(true);
        ds->setCurrentRow(row);
        ds->blockSignals(false);
        try {
            ds->edit(values);
        } catch (const db::DbError& e) {
            ui::showDbError(e, owner_);
        }
        // Reached after a refused write too, since the catch does not leave the method; the cursor
        // is restored either way.
        ds->blockSignals(true);
        ds->setCurrentRow(keep);
        ds->blockSignals(false);
        // The whole row is announced as changed, because several cells may have shown waiting
        // values that now come from the dataset again.
        const QModelIndex a = index(row, 0), b = index(row, columnCount() - 1);
        Q_EMIT dataChanged(a, b);
    }

    // Discards the waiting values without writing them and emits no signal; refreshing the view is
    // left to the caller or to the reset that led here.
    void drop() {
        pending_.clear();
        row_ = -1;
    }

private:
    db::DataSetModel* source_;
    db::DataSet* rows_; // the price-list rows the grid shows
    QWidget* owner_;
    QPointer<QAbstractItemView> grid_;
    // row_ and pending_ change together: setData fills both and drop resets both, so -1 goes with
    // an empty map.
    int row_ = -1;
    QVariantMap pending_;
};

} // namespace staff

Tfrm_cardsergoodsbegin::Tfrm_cardsergoodsbegin(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_cardsergoodsbegin");
    setWindowTitle(QStringLiteral("员工提成设置"));

    auto* heading = new QLabel(QStringLiteral("员工提成设置"), this);
    heading->setObjectName("Label_heading");
    auto* g = new QGridLayout;
    mrfw = makeEdit(this, "mrfw");
    mrsg = makeEdit(this, "mrsg");
    mfdg = makeEdit(this, "mfdg");
    mfxg = makeEdit(this, "mfxg");
    mrhp = makeEdit(this, "mrhp");
    mfhp = makeEdit(this, "mfhp");
    const QList<QPair<QString, QLineEdit*>> settings = {
        {QStringLiteral("美容服务："), mrfw}, {QStringLiteral("美容手工："), mrsg},
        {QStringLiteral("美发大工："), mfdg}, {QStringLiteral("美发小工："), mfxg},
        {QStringLiteral("美容货品："), mrhp}, {QStringLiteral("美发货品："), mfhp}};
    // Three settings to a line, each taking a label column and an edit column. For i = 4 the label
    // goes to row 1, column 2 and the edit to row 1, column 3. The event filter makes Enter move
    // through the edits.
    for (int i = 0; i < settings.size(); ++i) {
        g->addWidget(makeLabel(this, settings[i].first), i / 3, (i % 3) * 2);
        g->addWidget(settings[i].second, i / 3, (i % 3) * 2 + 1);
        settings[i].second->installEventFilter(this);
    }

    auto* bar = new QHBoxLayout;
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    sb_sc = ui::namedButton(this, "sb_sc", QStringLiteral("清空"));
    sb_cx = ui::namedButton(this, "sb_cx", QStringLiteral("查询"));
    sb_xz = ui::namedButton(this, "sb_xz", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("刷新"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("删除"));
    for (QPushButton* b : {sb_gb, sb_sc, sb_cx, sb_xz, SpeedButton2, SpeedButton1})
        bar->addWidget(b);
    pb_jd = new QProgressBar(this);
    pb_jd->setObjectName("pb_jd");
    pb_jd->setRange(0, 100);
    pb_jd->setValue(0);
    bar->addWidget(pb_jd, 1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    db::DataSet* ds = session_.dm->ADOQ_cardsergood;
    auto* source = new db::DataSetModel(ds);
    source->setColumns({{"cardname", QStringLiteral("卡 名 称")},
                        {"kind", QStringLiteral("项目种类")},
                        {"id", QStringLiteral("项目编号")},
                        {"nname", QStringLiteral("项目名称")},
                        {"ccode", QStringLiteral("项目代号")},
                        {"price", QStringLiteral("价 格")},
                        {"mrstc", QStringLiteral("提成一")},
                        {"zltc", QStringLiteral("提成二")}});
    // The source model was created without a parent; from here the window owns and deletes it.
    source->setParent(this);
    edits_ = new PriceListEditModel(source, session_.dm->ADOQ_cardsergood, this);
    // setModel creates the selection model that the cursor connection below uses, so it has to
    // come first. Setting another model later would replace that selection model and lose the
    // connection.
    DBGrid1->setModel(edits_);
    edits_->setGrid(DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // Leaving a row writes its waiting values before the dataset's cursor follows the grid. Moving
    // between cells of the same row writes nothing, so several fields of one row go out in a
    // single edit.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, ds](const QModelIndex& cur, const QModelIndex&) {
                if (edits_->pendingRow() >= 0 && cur.row() != edits_->pendingRow())
                    postEdits();
                if (cur.isValid() && cur.row() != ds->currentRow())
                    ds->setCurrentRow(cur.row());
            });
    // The opposite direction: when the dataset moves, the grid follows to the first column of that
    // row. Both handlers act only when the rows differ, which stops them from calling each other
    // endlessly.
    connect(ds, &db::DataSet::currentRowChanged, DBGrid1, [this](int row) {
        if (row >= 0 && row < edits_->rowCount() && DBGrid1->currentIndex().row() != row)
            DBGrid1->setCurrentIndex(edits_->index(row, 0));
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(g);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);

    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::sb_gbClick);
    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::sb_scClick);
    connect(sb_cx, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::sb_cxClick);
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::sb_xzClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_cardsergoodsbegin::SpeedButton1Click);
}

// Loads only at the first show; later shows keep the list and settings as they were, and the
// refresh button reloads the list.
void Tfrm_cardsergoodsbegin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_cardsergoodsbegin::hideEvent(QHideEvent* e) {
    // Escape, 关闭, the frame and hide() all end here; a closeEvent would
    // miss the first and the last. The cell still open is taken as well.
    ui::commitOpenEditor(DBGrid1);
    // Must follow the commit above, which puts the open cell's value among the waiting ones;
    // posting first would leave that value unwritten.
    postEdits();
    QDialog::hideEvent(e);
}

// Enter moves from one setting to the next: mfdg has index 2, so mfxg gets the focus. On the last
// one the focus stays, but the key is still consumed, so the dialog cannot take it as a press of
// its default button.
bool Tfrm_cardsergoodsbegin::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QList<QLineEdit*> order = {mrfw, mrsg, mfdg, mfxg, mrhp, mfhp};
            const int i = int(order.indexOf(static_cast<QLineEdit*>(o)));
            if (i >= 0 && i + 1 < order.size())
                order[i + 1]->setFocus();
            return i >= 0;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfrm_cardsergoodsbegin::postEdits() {
    edits_->post(session_.dm->ADOQ_cardsergood);
}

void Tfrm_cardsergoodsbegin::FormShow() {
    mrfw->setFocus();
    SpeedButton2Click();
}

// Values still waiting in the grid are written first, so the run starts from what the user sees.
// Then the six settings are passed on as typed, and generatePriceList judges them and reports why
// it stopped.
void Tfrm_cardsergoodsbegin::sb_xzClick() {
    postEdits();
    const CommissionSettings s{mrfw->text(), mrsg->text(), mfdg->text(),
                               mfxg->text(), mrhp->text(), mfhp->text()};
    PriceListResult r;
    try {
        r = generatePriceList(session_.dm->ADOCon(), s, [this](int v) { pb_jd->setValue(v); });
    } catch (const db::DbError& e) {
        // The callback may have moved the bar before the failure, so it goes back to zero. The
        // reload makes the grid show what the table holds now.
        pb_jd->setValue(0);
        ui::showDbError(e, this);
        SpeedButton2Click();
        return;
    }
    // The two faults in the settings return at once and leave the list alone. The other outcomes
    // go on to the report of refused rows and the reload.
    switch (r.stop) {
    case PriceListStop::EmptySetting:
        ui::Messages::info(kTitleInfoSystem, QStringLiteral("提成百分比不能为空！"), this);
        return;
    case PriceListStop::BadSetting:
        ui::Messages::error(kTitleInfoSystem,
                            QStringLiteral("提成设置必须是不小于0的数字,请核对！"), this);
        return;
    case PriceListStop::NoCards:
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("无卡,请维护!"), this);
        break;
    case PriceListStop::NoServices:
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("无服务信息,请维护!"), this);
        break;
    case PriceListStop::NoGoods:
        // A salon without goods yet: the service rows were made, and that is
        // what the box says; the error is for a run that made nothing.
        if (r.added > 0)
            ui::Messages::info(
                kTitleInfoSystem,
                QStringLiteral("已生成%1条服务价格信息;无货品信息,货品价格未生成。").arg(r.added),
                this);
        else
            ui::Messages::error(kTitleInfoSystem, QStringLiteral("无货品信息,请维护!"), this);
        break;
    case PriceListStop::None:
        break;
    }
    // At most ten refused rows are named, while the heading gives the full count: with 12 refused,
    // ten lines and "……" follow the number 12.
    if (!r.refused.isEmpty()) {
        QStringList lines;
        for (int i = 0; i < r.refused.size() && i < 10; ++i)
            lines << r.refused[i].cardname + " / " + r.refused[i].id + " " + r.refused[i].nname;
        if (r.refused.size() > 10)
            lines << QStringLiteral("……");
        ui::Messages::error(
            kTitleInfoSystem,
            QStringLiteral("以下%1条价格信息未能保存,请核对!\n").arg(r.refused.size()) +
                lines.join('\n'),
            this);
    }
    SpeedButton2Click();
}

void Tfrm_cardsergoodsbegin::sb_scClick() {
    pb_jd->setValue(0);
    if (!ui::Messages::askYes(kTitleInfoSystem,
                              QStringLiteral("请注意:如果选择是,所有信息即将全部删除,您确信吗?"),
                              this))
        return;
    // The reload at the end posts waiting values, so they are dropped before the list is cleared;
    // they belong to rows that are about to go.
    edits_->drop();
    try {
        clearPriceList(session_.dm->ADOCon());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    SpeedButton2Click();
}

// The waiting values are written before the query window opens, so it does not work beside unsaved
// edits.
void Tfrm_cardsergoodsbegin::sb_cxClick() {
    postEdits();
    Tfrm_djcx dlg(session_, this);
    ui::execModal(dlg);
}

// Needs no posting of its own: closing hides the window, and hideEvent writes what is still open
// or waiting.
void Tfrm_cardsergoodsbegin::sb_gbClick() {
    close();
}

// Posting comes first because reloading resets the model, and the reset drops whatever still
// waits.
void Tfrm_cardsergoodsbegin::SpeedButton2Click() {
    postEdits();
    try {
        loadPriceList(session_.dm->ADOQ_cardsergood);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Waiting values are tied to a row number, and a deletion shifts the rows below it, so they are
// written while the number still fits.
void Tfrm_cardsergoodsbegin::SpeedButton1Click() {
    postEdits();
    frontdesk::confirmdelete(session_.dm->ADOQ_cardsergood, this);
}
