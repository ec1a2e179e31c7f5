// Windows "健身预交定金" and "定金管理及查询": fitness deposits taken, listed and voided.
#include "frontdesk/club/Tearnest_frm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/deposits.h"

using namespace frontdesk::club;

// Takes deposits in one window and lists and voids them in another; the two share no state and
// meet only through the deposit functions called on the session's database. In Tearnest_frm a
// click on Edit2 or Edit3 loads a pick list, a double click copies the chosen name into the field,
// and BitBtn1 hands the entry to saveDeposit and answers its verdict. Tearnestmanage_frm reads the
// open deposits for a date range and the voided ones, and reads both again after voiding one.
Tearnest_frm::Tearnest_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("earnest_frm");
    setWindowTitle(QStringLiteral("健身预交定金"));
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    Edit3 = club_ui::edit(this, "Edit3");
    Edit4 = club_ui::edit(this, "Edit4");
    Edit5 = club_ui::edit(this, "Edit5");
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    form->addRow(QStringLiteral("编         号"), Edit1);
    form->addRow(QStringLiteral("顾客姓名"), Edit2);
    form->addRow(QStringLiteral("项目名称"), Edit3);
    form->addRow(QStringLiteral("定         金"), Edit4);
    form->addRow(QStringLiteral("备         注"), Edit5);
    form->addRow(QStringLiteral("日         期"), DateTimePicker1);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"cardkind", QStringLiteral("卡类别")},
                                    {"cardname", QStringLiteral("卡名称")},
                                    {"cardmoney", QStringLiteral("卡金额")}});
    // The column keys matter beyond display: DBGrid2DblClick reads "gkxm" from the row, as
    // DBGrid1DblClick reads "cardname" from the other list.
    DBGrid2 = new club_ui::RowList(
        this, "DBGrid2", {{"bh", QStringLiteral("编号")}, {"gkxm", QStringLiteral("顾客姓名")}});
    DBGrid1->hide();
    DBGrid2->hide();
    // The pick lists drop down over the fields under the name they fill:
    // opening one moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid1, Edit3);
    ui::dropDownUnder(DBGrid2, Edit2);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("预    交"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关    闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addStretch(1); // where the lists drop down
    v->addLayout(bar);
    // A click in a name field shows its list; typing stays possible.
    Edit2->installEventFilter(this);
    Edit3->installEventFilter(this);
    // The signal carries the index clicked, but the slots take no argument and read the list's
    // current row instead.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tearnest_frm::DBGrid1DblClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &Tearnest_frm::DBGrid2DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tearnest_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// Opens the pick list on a mouse press in Edit3 or Edit2. The event is then passed on instead of
// being consumed, so the field still gets its focus and cursor from the same click.
bool Tearnest_frm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == Edit3)
            Edit3Click();
        else if (o == Edit2)
            Edit2Click();
    }
    return QDialog::eventFilter(o, e);
}

namespace {
// Shows `list` loaded by load(), in place of `other`.
template <class Load>
void showPickList(QWidget* window, club_ui::RowList* list, club_ui::RowList* other, Load load) {
    try {
        // load() runs before anything is hidden or shown, so if it throws, both lists stay as they
        // were. It runs on every call, so each click shows freshly read rows.
        list->setRows(load());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, window);
        return;
    }
    // The lists drop over the same area of the form, so only one may be open at a time.
    other->hide();
    list->show();
}

// Puts the highlighted row's `column` into `field` and hides the list.
void takeName(club_ui::RowList* list, const char* column, QLineEdit* field) {
    const QVariantMap r = list->currentRowMap();
    // Without a current row the field keeps its text and the list stays open.
    if (r.isEmpty())
        return;
    // The column name must be a key of the row; an unknown one would yield an empty text and blank
    // the field.
    field->setText(r.value(QString::fromLatin1(column)).toString().trimmed());
    list->hide();
}
} // namespace

void Tearnest_frm::Edit3Click() {
    // The lambda is called inside showPickList and not kept, so its captured pointer cannot
    // outlive the window.
    showPickList(this, DBGrid1, DBGrid2, [this] { return depositCardKinds(session_.db()); });
}

void Tearnest_frm::Edit2Click() {
    showPickList(this, DBGrid2, DBGrid1, [this] { return depositGuests(session_.db()); });
}

void Tearnest_frm::DBGrid1DblClick() {
    takeName(DBGrid1, "cardname", Edit3);
}

void Tearnest_frm::DBGrid2DblClick() {
    takeName(DBGrid2, "gkxm", Edit2);
}

// The minimum is worked out at each showing because the list's height can differ with the skin.
// For example, a layout needing 260 and a list needing 120 give 380. The sum starts from the
// layout's own minimum, not the window's present one, so repeated showings do not add up.
void Tearnest_frm::showEvent(QShowEvent* e) {
    // Room under the fields for a list to drop into with rows to pick from,
    // at the list's size in the skin shown.
    setMinimumHeight(layout()->minimumSize().height() + DBGrid1->minimumHeight());
    QDialog::showEvent(e);
    FormShow();
}

// Starts a new entry dated today by the session's clock, and closes a pick list left open from the
// last showing.
void Tearnest_frm::FormShow() {
    DateTimePicker1->setDate(session_.now().date());
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    DBGrid1->hide();
    DBGrid2->hide();
}

void Tearnest_frm::BitBtn1Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    DepositVerdict v;
    try {
        // The values are matched by position: number, guest, item, amount, remark, then date.
        v = saveDeposit(session_.db(), {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                                        Edit5->text(), DateTimePicker1->date()});
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    switch (v) {
    case DepositVerdict::EmptyNumber:
        ui::Messages::error(title, QStringLiteral("信息为空,无法继续进行!"), this);
        return;
    // Only the number is cleared, so the clerk types a new one and keeps the rest of the entry.
    // The other refusals leave all the fields as they are.
    case DepositVerdict::Duplicate:
        ui::Messages::error(title, QStringLiteral("编号重复,请填入其它编号"), this);
        Edit1->clear();
        return;
    case DepositVerdict::EmptyAmount:
        ui::Messages::error(title, QStringLiteral("金额不能为空"), this);
        return;
    case DepositVerdict::BadAmount:
        ui::Messages::error(title, QStringLiteral("金额必须是数字，请重新输入！"), this);
        return;
    case DepositVerdict::Saved:
        break;
    }
    // No message follows a saved deposit; the emptied fields are the sign of it. The date is kept
    // for the next entry.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
}

// Builds two lists, one above the other with equal stretch, so they share the spare height evenly.
// The date pickers have no connection of their own: a changed date takes effect only when the
// lists are next read.
Tearnestmanage_frm::Tearnestmanage_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("earnestmanage_frm");
    setWindowTitle(QStringLiteral("定金管理及查询"));
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    auto* open = new QGroupBox(QStringLiteral("[ 定金信息 ]"), this);
    DBGrid1 = new club_ui::RowList(open, "DBGrid1",
                                   {{"mark", QStringLiteral("编号")},
                                    {"guestname", QStringLiteral("顾客姓名")},
                                    {"proname", QStringLiteral("服务名称")},
                                    {"money", QStringLiteral("发生金额")},
                                    {"nowdate", QStringLiteral("发生日期")},
                                    {"ynvoid", QStringLiteral("状态")},
                                    {"bz", QStringLiteral("备注")}});
    (new QVBoxLayout(open))->addWidget(DBGrid1);
    auto* voided = new QGroupBox(QStringLiteral("[ 定金作废信息 ]"), this);
    DBGrid2 = new club_ui::RowList(voided, "DBGrid2",
                                   {{"mark", QStringLiteral("编号")},
                                    {"guestname", QStringLiteral("顾客姓名")},
                                    {"proname", QStringLiteral("服务名称")},
                                    {"money", QStringLiteral("作废金额")},
                                    {"nowdate", QStringLiteral("发生日期")},
                                    {"zfrq", QStringLiteral("作废日期")},
                                    {"ynvoid", QStringLiteral("状态")},
                                    {"bz", QStringLiteral("备注")}});
    (new QVBoxLayout(voided))->addWidget(DBGrid2);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查    询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("定金作废"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("关    闭"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("发生日期 从"), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(DateTimePicker2);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        top->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(open, 1);
    v->addWidget(voided, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &Tearnestmanage_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tearnestmanage_frm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
}

void Tearnestmanage_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Both dates must be set before the query, because BitBtn1Click reads them from the pickers. The
// window thus opens with the range from today to today.
void Tearnestmanage_frm::FormShow() {
    DateTimePicker1->setDate(session_.now().date());
    DateTimePicker2->setDate(session_.now().date());
    BitBtn1Click();
}

void Tearnestmanage_frm::BitBtn1Click() {
    try {
        // The date range applies to the open deposits only; the voided ones are asked for without
        // dates. The lists are filled one after the other, so an error in the second query leaves
        // the first list already renewed.
        DBGrid1->setRows(
            openDeposits(session_.db(), DateTimePicker1->date(), DateTimePicker2->date()));
        DBGrid2->setRows(voidedDeposits(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void Tearnestmanage_frm::BitBtn2Click() {
    if (!ui::Messages::askYes(QString(), QStringLiteral("你确定要作废此定金吗？"), this))
        return;
    // The row is read after the question has been answered. With no current row the slot ends
    // without a message.
    const QVariantMap row = DBGrid1->currentRowMap();
    if (row.isEmpty())
        return;
    try {
        // The deposit is found by its number, the "mark" of the row. The date passed is today's
        // from the session's clock, not one of the picker dates, which only limit the list.
        voidDeposit(session_.db(), row.value("mark").toString(), session_.now().date());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Also reached after an error, so the lists are read again whether or not the deposit was
    // voided. Both need it, since voiding affects what each of them shows.
    BitBtn1Click();
}
