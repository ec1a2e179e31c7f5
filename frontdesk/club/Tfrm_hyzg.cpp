// Window "会员租柜": rents a free locker to a member's card and cancels rentals.
#include "frontdesk/club/Tfrm_hyzg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/Tfrm_cwgcx.h"
#include "frontdesk/club/card_pick_ui.h"
#include "frontdesk/club/lockers.h"

using namespace frontdesk::club;

// Rents a locker in three steps: a card is taken from DBGrid1, a locker from DBGrid2, and
// BitBtn1Click hands the fields to rentLocker, whose verdict picks the message and the field that
// gets the cursor. The searches hang on textEdited, which Qt sends for typing but not for setText,
// so code that fills a field has to call the dependent slot itself. reload() reads the free
// lockers and the rentals again after a rental is stored or cancelled. The dialog deletes itself
// on close and therefore has to be created with new.
Tfrm_hyzg::Tfrm_hyzg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyzg");
    setWindowTitle(QStringLiteral("会员租柜"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* form = new QFormLayout;
    // Edit1 to Edit4 and DBGrid1 point at widgets that MemberPart made, so the slots here and
    // member_ work on the same fields.
    member_ = std::make_unique<club_ui::MemberPart>(this, form, QStringLiteral("有效期至"), true);
    Edit1 = member_->code;
    Edit2 = member_->card;
    Edit3 = member_->memno;
    Edit4 = member_->memname;
    DBGrid1 = member_->cards;
    Edit5 = club_ui::edit(this, "Edit5");
    Edit6 = club_ui::edit(this, "Edit6");
    Edit7 = club_ui::edit(this, "Edit7", true);
    Edit8 = club_ui::edit(this, "Edit8", true);
    Edit9 = club_ui::edit(this, "Edit9");
    ui::NumberKeys::install(Edit9, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({QStringLiteral("是"), QStringLiteral("否")});
    ComboBox1->setCurrentIndex(1);
    // The rental's fields in a second column beside the member's, so that on a
    // screen 768 px high the three lists under them keep rows to work in.
    auto* rental = new QFormLayout;
    form->addRow(QStringLiteral("类型代码"), Edit5);
    form->addRow(QStringLiteral("柜    号"), Edit6);
    rental->addRow(QStringLiteral("租用类型"), Edit7);
    rental->addRow(QStringLiteral("租    金"), Edit8);
    rental->addRow(QStringLiteral("租用月数"), Edit9);
    rental->addRow(QStringLiteral("租柜日期"), DateTimePicker1);
    rental->addRow(QStringLiteral("还柜日期"), DateTimePicker2);
    rental->addRow(QStringLiteral("是否赠送"), ComboBox1);
    auto* fields = new QHBoxLayout;
    fields->addLayout(form);
    fields->addLayout(rental);
    DBGrid2 = new club_ui::RowList(this, "DBGrid2",
                                   {{"cwgbh", QStringLiteral("编号")},
                                    {"cwgmc", QStringLiteral("名称")},
                                    {"cwgzt", QStringLiteral("状态")},
                                    {"lx", QStringLiteral("类型")},
                                    {"jg", QStringLiteral("价格")},
                                    {"ys", QStringLiteral("月数")},
                                    {"cord", QStringLiteral("类型代码")}});
    // Hidden is also a state the code reads: Edit5KeyPress takes a hidden list as "nothing
    // matched".
    DBGrid2->hide();
    // The locker list drops down over the fields under the type code:
    // opening it moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid2, Edit5);
    DBGrid3 = new club_ui::RowList(this, "DBGrid3",
                                   {{"hydh", QStringLiteral("会员代号")},
                                    {"hybh", QStringLiteral("会员编号")},
                                    {"hyxm", QStringLiteral("会员姓名")},
                                    {"kh", QStringLiteral("卡号")},
                                    {"gh", QStringLiteral("柜号")},
                                    {"zylx", QStringLiteral("租用类型")},
                                    {"zj", QStringLiteral("租金")},
                                    {"ys", QStringLiteral("月数")},
                                    {"kssj", QStringLiteral("开始时间")},
                                    {"dqsj", QStringLiteral("到期时间")}});
    DBGrid4 = new club_ui::RowList(this, "DBGrid4",
                                   {{"cwgbh", QStringLiteral("储物柜编号")},
                                    {"cwgmc", QStringLiteral("储物柜名称")},
                                    {"cwgzt", QStringLiteral("储物柜状态")},
                                    {"cwgzysj", QStringLiteral("租用时间")},
                                    {"dao", QStringLiteral("还柜时间")},
                                    {"kh", QStringLiteral("卡号")},
                                    {"lx", QStringLiteral("租用类型")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新 增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关 闭"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("取消租用"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("储物柜查询"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addWidget(DBGrid1);
    v->addLayout(bar);
    v->addWidget(DBGrid3, 1);
    v->addWidget(DBGrid4, 1);
    // Events of these three fields pass through eventFilter first, which offers them to the lists'
    // arrow handling before the field sees them.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    Edit5->installEventFilter(this);
    // An edited code or card number is no picked card: the member goes with it.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        dropPick();
        Edit1Change();
    });
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfrm_hyzg::Edit1KeyPress);
    connect(Edit2, &QLineEdit::textEdited, this, &Tfrm_hyzg::Edit2Change);
    // Enter means the same in both search fields; the shared slot asks sender() which of them it
    // came from.
    connect(Edit2, &QLineEdit::returnPressed, this, &Tfrm_hyzg::Edit1KeyPress);
    connect(Edit5, &QLineEdit::textEdited, this, &Tfrm_hyzg::Edit5Change);
    connect(Edit5, &QLineEdit::returnPressed, this, &Tfrm_hyzg::Edit5KeyPress);
    // DBGrid2DblClick leaves the cursor in Edit6, so once a locker is picked one more Enter books
    // the rental.
    connect(Edit6, &QLineEdit::returnPressed, this, &Tfrm_hyzg::BitBtn1Click);
    connect(Edit9, &QLineEdit::textEdited, this, &Tfrm_hyzg::DateTimePicker1Change);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrm_hyzg::DBGrid1DblClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &Tfrm_hyzg::DBGrid2DblClick);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &Tfrm_hyzg::DateTimePicker1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_hyzg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_hyzg::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { ui::execModal(*new Tfrm_cwgcx(session_, this)); });
}

// Defined here and not in the header, because unique_ptr needs the full MemberPart to delete it
// and the header only declares that type.
Tfrm_hyzg::~Tfrm_hyzg() = default;

void Tfrm_hyzg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// The handlers are asked in turn and the first that returns true ends the event; an event none of
// them wants goes on to QDialog.
bool Tfrm_hyzg::eventFilter(QObject* o, QEvent* e) {
    return club_ui::arrowMoves(Edit5, o, e, DBGrid2) || member_->arrow(o, e) ||
           QDialog::eventFilter(o, e);
}

void Tfrm_hyzg::FormShow() {
    DateTimePicker1->setDate(session_.now().date());
    // Called by hand because dateChanged stays silent when the picker already stood on today's
    // date, and the return date must be set in that case too.
    DateTimePicker1Change();
    Edit1->setFocus();
    reload();
}

// Both lists share one try: if the free lockers can't be read, the rentals are not asked for and
// both grids keep their old rows.
void Tfrm_hyzg::reload() {
    try {
        DBGrid4->setRows(freeLockers(session_.db()));
        DBGrid3->setRows(rentals(session_.db(), Edit1->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Lists the cards and the rentals for the typed code. With a blank code the rentals on show stay
// as they are, while the card list is still asked for.
void Tfrm_hyzg::Edit1Change() {
    try {
        const QString code = Edit1->text().trimmed();
        if (!code.isEmpty())
            DBGrid3->setRows(rentals(session_.db(), code));
        DBGrid1->setRows(cardsByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// A blank field has nothing to look up, so Enter there must not take whatever card happens to be
// highlighted. sender() is null when no signal is behind the call, and the test is skipped then.
void Tfrm_hyzg::Edit1KeyPress() {
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (field && field->text().trimmed().isEmpty())
        return;
    DBGrid1DblClick();
}

void Tfrm_hyzg::DBGrid1DblClick() {
    if (!member_->take())
        return;
    // The slot is called directly and not by way of the textEdited handler, which would run
    // dropPick() and blank the member just taken.
    Edit1Change(); // that member's rentals
    Edit5->setFocus();
}

// Blanks number and name only; the code and card number stay, since one of them is being typed at
// that moment.
void Tfrm_hyzg::dropPick() {
    Edit3->clear();
    Edit4->clear();
}

// The old member is dropped before the lookup starts; the other way round, dropPick() would wipe
// anything the lookup had put into those fields.
void Tfrm_hyzg::Edit2Change() {
    dropPick();
    member_->numberTyped(this,
                         [this](const QString& n) { return cardsByNumber(session_.db(), n); });
}

// Searches lockers while the type code is typed. A failed query leaves the drop list as it was,
// open or closed.
void Tfrm_hyzg::Edit5Change() {
    const QString code = Edit5->text().trimmed();
    if (code.isEmpty()) {
        DBGrid2->hide();
        return;
    }
    try {
        DBGrid2->setRows(lockersByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // An empty result closes the list, so an open list has at least one row for Enter to take.
    DBGrid2->setVisible(!DBGrid2->rows().isEmpty());
}

// Enter has three outcomes here: a blank field moves on to the locker number, text without an open
// list is cleared, and otherwise the highlighted locker is taken.
void Tfrm_hyzg::Edit5KeyPress() {
    if (Edit5->text().trimmed().isEmpty()) {
        Edit6->setFocus();
        return;
    }
    if (DBGrid2->isHidden()) {
        Edit5->clear();
        return;
    }
    DBGrid2DblClick();
}

// Shared by the double click and by Enter in Edit5; an empty row map means no locker is
// highlighted, and the fields stay untouched.
void Tfrm_hyzg::DBGrid2DblClick() {
    const QVariantMap l = DBGrid2->currentRowMap();
    if (l.isEmpty())
        return;
    Edit7->setText(l.value("cwgmc").toString().trimmed());
    Edit8->setText(l.value("jg").toString().trimmed());
    Edit9->setText(l.value("ys").toString().trimmed());
    Edit6->setText(l.value("cwgbh").toString().trimmed());
    // A locker found by its number or name may have no type code: the
    // text typed stays then.
    const QString cord = l.value("cord").toString().trimmed();
    if (!cord.isEmpty())
        Edit5->setText(cord);
    DBGrid2->hide();
    // setText on Edit9 sent no textEdited, so without this call the return date would still follow
    // the former months.
    DateTimePicker1Change();
    Edit6->setFocus();
}

void Tfrm_hyzg::DateTimePicker1Change() {
    // The return date runs the months from the rental date, and never
    // before: a later one may be chosen.
    const QDate earliest = lockerReturnDate(DateTimePicker1->date(), Edit9->text());
    // The minimum has to move before the date. With a minimum of 1 December still in force,
    // setting 1 June would be pulled back up to 1 December. A later return date chosen by hand is
    // lost whenever the rental date or the months change.
    DateTimePicker2->setMinimumDate(earliest);
    DateTimePicker2->setDate(earliest);
}

// Gathers the fields as they stand, untrimmed, and leaves the checking to rentLocker. On a refusal
// or a database error the input stays for correction.
void Tfrm_hyzg::BitBtn1Click() {
    Rental r;
    r.hydh = Edit1->text();
    r.hyxm = Edit4->text();
    r.hybh = Edit3->text();
    r.kh = Edit2->text();
    r.cwgbh = Edit6->text();
    r.cord = Edit5->text();
    r.ys = Edit9->text();
    r.start = DateTimePicker1->date();
    r.end = DateTimePicker2->date();
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    RentVerdict v;
    try {
        v = rentLocker(session_.db(), r);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (v != RentVerdict::Rented) {
        ui::Messages::error(title, rentMessage(v), this);
        // Puts the cursor where the refusal can be cured; a verdict without its own case is taken
        // to concern the locker number.
        switch (v) {
        case RentVerdict::MissingMember:
        case RentVerdict::NotPicked:
            Edit1->setFocus();
            break;
        case RentVerdict::MissingType:
            Edit5->setFocus();
            break;
        case RentVerdict::BadMonths:
            Edit9->setFocus();
            break;
        default:
            Edit6->setFocus();
            break;
        }
        return;
    }
    // After the commit: the rental is stored.
    ui::Messages::info(title, QStringLiteral("添加成功"), this);
    reload();
}

// Cancels the rental highlighted in DBGrid3. The question comes before the row is looked at, and a
// "no" still refreshes both lists.
void Tfrm_hyzg::BitBtn3Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    if (!ui::Messages::askYes(title, QStringLiteral("您确实要取消租柜吗?"), this)) {
        reload();
        return;
    }
    const QVariantMap row = DBGrid3->currentRowMap();
    if (row.isEmpty()) {
        ui::Messages::info(title, QStringLiteral("无删除信息"), this);
        return;
    }
    try {
        // The id is not among the grid's columns but travels in the row map, so rentals() has to
        // keep supplying it. A false result means the row is gone, for instance cancelled at
        // another desk.
        if (cancelRental(session_.db(), row.value("id").toLongLong()))
            ui::Messages::info(title, QStringLiteral("取消成功"), this);
        else
            ui::Messages::error(title, db::rowGoneText(), this);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Runs after a failure as well, so that a row that is gone leaves the list.
    reload();
}
