// Window "健身消费录入": records goods taken at the fitness club; the stock falls, and returns on
// delete.
#include "frontdesk/club/TF_JSXiao.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/fitness_cards.h"

using namespace frontdesk::club;

namespace {
// Takes a sale of goods to a member from typed codes to a stored record, and lists stored records
// for deletion. Typing a code drops what was picked before and reloads that field's pick list;
// Enter copies the chosen row into the fields. goodsId_ and stock_ belong to the picked goods and
// are reset together with its name. The quantity is checked against stock_ while it is typed, and
// recordConsumption gives its own verdict when the sale is added. listOpen_ tells whether DBGrid1
// was loaded by an add or a query, and both deletes refuse without it.
const QString kConfirmDelete = QStringLiteral("您确实要删除此记录吗?");
const QString kNothingListed = QStringLiteral("记录为空，您无法清楚记录！");
} // namespace

TF_JSXiao::TF_JSXiao(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("F_JSXiao");
    setWindowTitle(QStringLiteral("健身消费录入"));
    auto* group = new QGroupBox(QStringLiteral("消费信息"), this);
    auto* form = new QFormLayout(group);
    Edit1 = club_ui::edit(group, "Edit1");
    Edit2 = club_ui::edit(group, "Edit2", true);
    Edit3 = club_ui::edit(group, "Edit3");
    Edit4 = club_ui::edit(group, "Edit4", true);
    Edit5 = club_ui::edit(group, "Edit5");
    Edit6 = club_ui::edit(group, "Edit6", true);
    Edit7 = club_ui::edit(group, "Edit7", true);
    Edit8 = club_ui::edit(group, "Edit8", true);
    DateTimePicker1 = club_ui::datePicker(group, "DateTimePicker1");
    form->addRow(QStringLiteral("会员代码"), Edit1);
    form->addRow(QStringLiteral("会员姓名"), Edit2);
    form->addRow(QStringLiteral("货品代码"), Edit3);
    form->addRow(QStringLiteral("货品名称"), Edit4);
    form->addRow(QStringLiteral("货品数量"), Edit5);
    form->addRow(QStringLiteral("货品单价"), Edit6);
    form->addRow(QStringLiteral("消费总额"), Edit7);
    form->addRow(QStringLiteral("消费日期"), DateTimePicker1);
    form->addRow(QStringLiteral("操  作  员"), Edit8);
    DBGrid2 = new club_ui::RowList(this, "DBGrid2",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memcode", QStringLiteral("会员代码")},
                                    {"memname", QStringLiteral("会员姓名")}});
    DBGrid3 = new club_ui::RowList(this, "DBGrid3",
                                   {{"goods_id", QStringLiteral("货品编号")},
                                    {"goods_code", QStringLiteral("货品代码")},
                                    {"goods_name", QStringLiteral("货品名称")},
                                    {"goods_sale", QStringLiteral("货品单价")}});
    DBGrid2->hide();
    DBGrid3->hide();
    // The pick lists drop down over the fields under the field they serve:
    // opening one moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid2, Edit1);
    ui::dropDownUnder(DBGrid3, Edit3);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"memcode", QStringLiteral("会员代码")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"goods_code", QStringLiteral("货品代码")},
                                    {"goods_name", QStringLiteral("货品名称")},
                                    {"num", QStringLiteral("货品数量")},
                                    {"salemoney", QStringLiteral("货品单价")},
                                    {"summoney", QStringLiteral("消费总额")},
                                    {"saledate", QStringLiteral("消费日期")},
                                    {"person", QStringLiteral("操作员")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("增      加"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("刷      新"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("删      除"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("关      闭"));
    BitBtn5 = club_ui::button(this, "BitBtn5", QStringLiteral("清      除"));
    BitBtn6 = club_ui::button(this, "BitBtn6", QStringLiteral("查      询"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn6, BitBtn4})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);

    // The two code fields are watched for the arrow keys that move in their lists, and DBGrid2 for
    // Enter while it has the focus itself.
    Edit1->installEventFilter(this);
    Edit3->installEventFilter(this);
    DBGrid2->installEventFilter(this);
    ui::NumberKeys::install(Edit5, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    // The code fields use textEdited, which setText does not emit: filling in a picked code
    // neither reopens the list nor clears the pick. Edit5 uses textChanged, so a quantity set by
    // the program also refreshes the total.
    connect(Edit1, &QLineEdit::textEdited, this, &TF_JSXiao::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_JSXiao::Edit1KeyPress);
    connect(Edit3, &QLineEdit::textEdited, this, &TF_JSXiao::Edit3Change);
    connect(Edit3, &QLineEdit::returnPressed, this, &TF_JSXiao::Edit3KeyPress);
    connect(Edit5, &QLineEdit::textChanged, this, &TF_JSXiao::Edit5Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_JSXiao::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_JSXiao::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_JSXiao::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_JSXiao::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TF_JSXiao::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TF_JSXiao::BitBtn6Click);
}

void TF_JSXiao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

bool TF_JSXiao::eventFilter(QObject* o, QEvent* e) {
    // Enter in the member pick list takes the member, as from the code.
    if (o == DBGrid2 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1KeyPress();
            return true;
        }
    }
    // The chain stops at the first call that returns true, so the base class sees only what
    // neither list used.
    return club_ui::arrowMoves(Edit1, o, e, DBGrid2) || club_ui::arrowMoves(Edit3, o, e, DBGrid3) ||
           QDialog::eventFilter(o, e);
}

// Runs at each show, so the date goes back to the session's current day, while codes and quantity
// typed earlier stay.
void TF_JSXiao::FormShow() {
    DateTimePicker1->setDate(session_.now().date());
    Edit8->setText(session_.op.no);
}

// The stock shown at picking and the stock used at recording both go through this pair, which
// keeps the two checks on the same warehouses.
SaleWarehouses TF_JSXiao::warehouses() const {
    return {session_.shop.salewarehouse, session_.shop.salewarehouse1};
}

void TF_JSXiao::Edit1Change() {
    // A changed code is no longer the picked member's.
    Edit2->clear();
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        DBGrid2->hide();
        return;
    }
    // When the query fails, the list is left as it was, shown or hidden; the name is already
    // cleared by then.
    try {
        DBGrid2->setRows(membersByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid2->show();
}

// Takes the current row of the member list, called by Enter in the code field or in the list. With
// the list hidden or without a row it does nothing, so a typed code stays without a name.
void TF_JSXiao::Edit1KeyPress() {
    const QVariantMap m = DBGrid2->currentRowMap();
    if (DBGrid2->isHidden() || m.isEmpty())
        return;
    Edit1->setText(m.value("memcode").toString().trimmed());
    Edit2->setText(m.value("memname").toString().trimmed());
    DBGrid2->hide();
    Edit3->setFocus();
}

void TF_JSXiao::Edit3Change() {
    // A changed code drops the picked goods with its price and stock row.
    goodsId_.clear();
    stock_.reset();
    Edit4->clear();
    Edit6->clear();
    Edit7->clear();
    const QString code = Edit3->text().trimmed();
    if (code.isEmpty()) {
        DBGrid3->hide();
        return;
    }
    try {
        DBGrid3->setRows(offeredGoods(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid3->show();
}

void TF_JSXiao::Edit3KeyPress() {
    const QVariantMap g = DBGrid3->currentRowMap();
    if (DBGrid3->isHidden() || g.isEmpty())
        return;
    // The id is kept apart from the visible code, because the sale is recorded with both.
    goodsId_ = g.value("goods_id").toString();
    Edit3->setText(g.value("goods_code").toString().trimmed());
    Edit6->setText(club_ui::RowList::cellText(g.value("goods_sale")));
    Edit4->setText(g.value("goods_name").toString().trimmed());
    DBGrid3->hide();
    try {
        // stock_ was reset when the code was typed. If this read fails it stays empty, and
        // Edit5Change then treats the goods as having nothing in stock.
        stock_ = stockRow(session_.db(), goodsId_, warehouses());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    Edit5->setFocus();
    // The quantity may have been typed before the goods were picked, and its text does not change
    // here, so the check and the total are run by hand.
    Edit5Change();
}

// Recomputes the total for the typed quantity. Text that is not a whole quantity blanks the total
// without a message, since the clerk may still be typing.
void TF_JSXiao::Edit5Change() {
    const std::optional<int> qty = wholeQuantity(Edit5->text());
    if (!qty) {
        Edit7->clear();
        return;
    }
    // Without picked goods there is no stock to compare with, so only the total is worked out.
    if (!Edit4->text().isEmpty()) {
        const Money available = stock_ ? stock_->num : Money();
        // Both sides are compared as Money, with the quantity scaled to its units; the qint64 cast
        // makes the product 64 bits wide, so a large quantity does not overflow an int.
        if (Money::fromUnits(qint64(*qty) * Money::kScale) > available) {
            ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                                QStringLiteral("库存中没有您需要的那么多产品！"), this);
            // With 3 in stock, typing 5 shows the message and puts 3 in the field. That fires
            // textChanged and runs this method again, where 3 is not above 3 and the total is
            // filled in; the outer call must therefore just return.
            Edit5->setText(shortestText(available));
            return;
        }
    }
    bool ok = false;
    // An empty price counts as 0, while a price that cannot be read leaves the total blank.
    const Money price =
        Money::fromString(Edit6->text().trimmed().isEmpty() ? "0" : Edit6->text(), &ok);
    Edit7->setText(ok ? shortestText(consumptionTotal(*qty, price)) : QString());
}

// setText and clear do not emit textEdited, so Edit1Change and Edit3Change do not run here and the
// picked goods must be dropped by hand.
void TF_JSXiao::emptyEntry() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    goodsId_.clear();
    stock_.reset();
    // Comes last because it can run Edit5Change: with Edit4 already empty the stock check is
    // skipped and no message appears.
    Edit5->setText("0");
}

// Hands the fields to recordConsumption and acts on its verdict. Each refusal returns with the
// entry still filled in, so the clerk can correct it.
void TF_JSXiao::BitBtn1Click() {
    Consumption c;
    c.memcode = Edit1->text();
    c.memname = Edit2->text();
    c.goodsId = goodsId_;
    c.goodsCode = Edit3->text();
    c.goodsName = Edit4->text();
    c.quantity = Edit5->text();
    c.price = Money::fromString(Edit6->text().trimmed().isEmpty() ? "0" : Edit6->text());
    c.date = DateTimePicker1->date();
    c.person = Edit8->text();
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    ConsumeResult r;
    try {
        r = recordConsumption(session_.db(), c, warehouses());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    switch (r.verdict) {
    case ConsumeVerdict::MissingNames:
        ui::Messages::error(title, QStringLiteral("会员名称 或 货品名称 必须 填入!!"), this);
        return;
    case ConsumeVerdict::NotWhole:
        ui::Messages::error(title, QStringLiteral("货品数量必须是整数，请核对！"), this);
        return;
    case ConsumeVerdict::Short:
        ui::Messages::error(title, QStringLiteral("库存中没有您需要的那么多产品！"), this);
        // Offers the amount that recordConsumption found, which may differ from the stock_ read
        // when the goods were picked.
        Edit5->setText(r.available);
        return;
    case ConsumeVerdict::Saved:
        break;
    }
    // The sale is already stored here. A failure to list it is only reported, and the entry is
    // emptied all the same, so that a second click does not record the sale again.
    try {
        DBGrid1->setRows(consumptionsOfDay(session_.db(), c.memcode, c.date));
        listOpen_ = true;
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    emptyEntry();
}

// Clears the entry and the list without touching the database; until the next add or query, both
// deletes answer that nothing is listed.
void TF_JSXiao::BitBtn2Click() {
    emptyEntry();
    DBGrid1->setRows({});
    listOpen_ = false;
}

void TF_JSXiao::BitBtn3Click() {
    const QVariantMap row = DBGrid1->currentRowMap();
    if (!listOpen_ || row.isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), kNothingListed, this);
        return;
    }
    if (!ui::Messages::askYes(QString::fromUtf8(frontdesk::kTitleMgmtInfo), kConfirmDelete, this))
        return;
    // The list can come from an add or from a query, so after the delete the row is taken out of
    // this copy instead of loading the list again. If the delete throws, the grid is left
    // unchanged.
    QList<QVariantMap> rest = DBGrid1->rows();
    try {
        deleteConsumptions(session_.db(), {row.value("id").toLongLong()});
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    rest.removeAt(DBGrid1->current());
    DBGrid1->setRows(rest);
}

void TF_JSXiao::BitBtn4Click() {
    close();
}

// Deletes all the listed records, not just the current one, after a single question. The ids go in
// one call: with three rows listed, deleteConsumptions gets three ids.
void TF_JSXiao::BitBtn5Click() {
    if (!listOpen_ || DBGrid1->rows().isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), kNothingListed, this);
        return;
    }
    if (!ui::Messages::askYes(QString::fromUtf8(frontdesk::kTitleMgmtInfo), kConfirmDelete, this))
        return;
    QList<qint64> ids;
    for (const QVariantMap& r : DBGrid1->rows())
        ids << r.value("id").toLongLong();
    try {
        deleteConsumptions(session_.db(), ids);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid1->setRows({});
}

void TF_JSXiao::BitBtn6Click() {
    // One of the two codes is enough. Both are passed on as typed, and a failed query leaves the
    // earlier list and listOpen_ as they were.
    if (Edit1->text().trimmed().isEmpty() && Edit3->text().trimmed().isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("查询条件不能为空！请核对！"), this);
        return;
    }
    try {
        DBGrid1->setRows(consumptionsOf(session_.db(), Edit1->text(), Edit3->text()));
        listOpen_ = true;
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}
