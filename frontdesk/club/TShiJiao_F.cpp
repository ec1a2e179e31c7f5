// Window "购买私教": records a member's purchase of private coaching sessions with one coach.
#include "frontdesk/club/TShiJiao_F.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/coaching.h"

using namespace frontdesk::club;

// Sells coaching sessions to a card holder and lists or cancels such purchases. Edit1 and Edit5
// each search while typing, in DBGrid2 for cards and DBGrid3 for coaches, and Enter copies the
// highlighted row into the entry fields. BitBtn1 passes the whole entry to buyCoaching and acts on
// its verdict; BitBtn3 fills DBGrid1 by member code, coach number or both, and BitBtn2 deletes the
// row highlighted there. BitBtn4Click empties the fields and is shared by the refresh button,
// FormShow and a successful purchase.
TShiJiao_F::TShiJiao_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("ShiJiao_F");
    setWindowTitle(QStringLiteral("购买私教"));
    auto* form = new QFormLayout;
    const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                           "Edit6", "Edit7", "Edit8", "Edit9"};
    const QString labels[] = {
        QStringLiteral("会员代号"),   QStringLiteral("会员姓名"), QStringLiteral("会员卡号"),
        QStringLiteral("会员卡名称"), QStringLiteral("私教编号"), QStringLiteral("教练姓名"),
        QStringLiteral("购买次数"),   QStringLiteral("购买金额"), QStringLiteral("规定天数")};
    // Names, labels and members are matched by index, so a new field must be put at the same place
    // in all three arrays.
    QLineEdit** fields[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};
    for (int i = 0; i < 9; ++i) {
        // True for Edit2, Edit3, Edit4 and Edit6, which the Enter slots fill from a picked row.
        // Edit1 and Edit5 are filled too, but they are also where the search text is typed, so
        // they stay false.
        const bool filled = i == 1 || i == 2 || i == 3 || i == 5;
        *fields[i] = club_ui::edit(this, names[i], filled);
        form->addRow(labels[i], *fields[i]);
    }
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    form->addRow(QStringLiteral("购买日期"), DateTimePicker1);
    DBGrid2 = new club_ui::RowList(this, "DBGrid2",
                                   {{"memcode", QStringLiteral("会员代号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"cardid", QStringLiteral("会员卡号")},
                                    {"cardname", QStringLiteral("会员卡名称")}});
    DBGrid3 = new club_ui::RowList(this, "DBGrid3",
                                   {{"empid", QStringLiteral("私教编号")},
                                    {"empname", QStringLiteral("私教姓名")},
                                    {"sex", QStringLiteral("私教性别")},
                                    {"grade", QStringLiteral("私教级别")}});
    DBGrid2->hide();
    DBGrid3->hide();
    // The pick lists drop down over the fields under the field they serve:
    // opening one moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid2, Edit1);
    ui::dropDownUnder(DBGrid3, Edit5);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"memcode", QStringLiteral("会员代号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"cardid", QStringLiteral("会员卡号")},
                                    {"cardname", QStringLiteral("会员卡名称")},
                                    {"empid", QStringLiteral("私教编号")},
                                    {"empname", QStringLiteral("私教姓名")},
                                    {"num", QStringLiteral("购买次数")},
                                    {"salemoney", QStringLiteral("购买金额")},
                                    {"saledate", QStringLiteral("购买日期")},
                                    {"voldate", QStringLiteral("有效日期")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("购    买"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("退    购"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("查    询"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("刷    新"));
    BitBtn5 = club_ui::button(this, "BitBtn5", QStringLiteral("关    闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // Both searching fields send their events through eventFilter, which needs the two pick lists
    // created above.
    Edit1->installEventFilter(this);
    Edit5->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, &TShiJiao_F::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &TShiJiao_F::Edit1KeyPress);
    connect(Edit5, &QLineEdit::textEdited, this, &TShiJiao_F::Edit5Change);
    connect(Edit5, &QLineEdit::returnPressed, this, &TShiJiao_F::Edit5KeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &TShiJiao_F::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TShiJiao_F::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TShiJiao_F::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TShiJiao_F::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::close);
}

void TShiJiao_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Each field is paired with its own list: Edit1 with DBGrid2, Edit5 with DBGrid3. The chain stops
// at the first call that returns true, and the field then does not receive the event.
bool TShiJiao_F::eventFilter(QObject* o, QEvent* e) {
    return club_ui::arrowMoves(Edit1, o, e, DBGrid2) || club_ui::arrowMoves(Edit5, o, e, DBGrid3) ||
           QDialog::eventFilter(o, e);
}

// Prepares each showing of the window. The date is set here and not in BitBtn4Click, so the
// refresh button and a finished purchase leave the chosen date alone; the same holds for the rows
// of DBGrid1.
void TShiJiao_F::FormShow() {
    DateTimePicker1->setDate(session_.now().date());
    BitBtn4Click();
    DBGrid1->setRows({});
}

void TShiJiao_F::Edit1Change() {
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        DBGrid2->hide();
        return;
    }
    try {
        DBGrid2->setRows(coachingCards(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // With no match the list is hidden rather than shown empty. After a failed query this line is
    // not reached, and the list stays as it was.
    DBGrid2->setVisible(!DBGrid2->rows().isEmpty());
}

void TShiJiao_F::Edit1KeyPress() {
    const QVariantMap c = DBGrid2->currentRowMap();
    // A hidden list still holds its last rows, so Enter must not pick from it.
    if (DBGrid2->isHidden() || c.isEmpty())
        return;
    // Closed before the card is checked, so the list is gone in both outcomes. The row was copied
    // into c beforehand and stays usable.
    DBGrid2->hide();
    // Checked against the session's clock before any field is written: a refused card leaves Edit1
    // as typed and Edit2 to Edit4 unchanged.
    if (!coachingCardUsable(c, session_.now())) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("此卡已经过期，请核对"), this);
        return;
    }
    Edit1->setText(c.value("memcode").toString().trimmed());
    Edit2->setText(c.value("memname").toString().trimmed());
    Edit3->setText(c.value("cardid").toString().trimmed());
    Edit4->setText(c.value("cardname").toString().trimmed());
}

void TShiJiao_F::Edit5Change() {
    const QString id = Edit5->text().trimmed();
    if (id.isEmpty()) {
        DBGrid3->hide();
        return;
    }
    try {
        DBGrid3->setRows(coaches(session_.db(), id));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid3->setVisible(!DBGrid3->rows().isEmpty());
}

// The coach counterpart of Edit1KeyPress, without a check on the row. Setting Edit5 from code does
// not emit textEdited, so the list closed below is not opened again by Edit5Change.
void TShiJiao_F::Edit5KeyPress() {
    const QVariantMap c = DBGrid3->currentRowMap();
    if (DBGrid3->isHidden() || c.isEmpty())
        return;
    Edit5->setText(c.value("empid").toString().trimmed());
    Edit6->setText(c.value("empname").toString().trimmed());
    DBGrid3->hide();
}

void TShiJiao_F::BitBtn1Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    // A copy of the entry, filled by position: Edit1 to Edit9 in order, then the date. Later steps
    // read p, so they do not depend on what the fields hold by then.
    const CoachingPurchase p{Edit1->text(), Edit2->text(),          Edit3->text(), Edit4->text(),
                             Edit5->text(), Edit6->text(),          Edit7->text(), Edit8->text(),
                             Edit9->text(), DateTimePicker1->date()};
    CoachingVerdict v;
    try {
        // Lists the member's purchases before buying, with no coach given. A refused entry
        // therefore still shows what the member has bought, and if this query throws, no purchase
        // is attempted.
        DBGrid1->setRows(coachingPurchases(session_.db(), p.memcode, {}));
        v = buyCoaching(session_.db(), p);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // v is set whenever this point is reached, since the handler above returns. The three refusals
    // return too and leave the fields filled, so that only the wrong one has to be corrected.
    switch (v) {
    case CoachingVerdict::Missing:
        ui::Messages::error(title, QStringLiteral("信息为空！不能增加新记录！"), this);
        return;
    case CoachingVerdict::BadDays:
        ui::Messages::error(title, QStringLiteral("规定天数必须是整数，请重新输入！"), this);
        return;
    case CoachingVerdict::BadAmount:
        ui::Messages::error(title, QStringLiteral("购买金额必须是数字，请重新输入！"), this);
        return;
    case CoachingVerdict::Saved:
        break;
    }
    // Reads the list again so that the new purchase appears. The purchase is already made, so an
    // error here is only reported and the entry is still cleared below.
    try {
        DBGrid1->setRows(coachingPurchases(session_.db(), p.memcode, {}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    BitBtn4Click();
}

void TShiJiao_F::BitBtn2Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    const QVariantMap r = DBGrid1->currentRowMap();
    if (r.isEmpty()) {
        ui::Messages::error(title, QStringLiteral("当前没有您要删除的记录！"), this);
        return;
    }
    if (!ui::Messages::askYes(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                              QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    // A copy of the rows shown, taken so that one can be removed without a new query. The list may
    // come from a search or from a purchase, and working on the copy keeps that selection.
    QList<QVariantMap> rest = DBGrid1->rows();
    try {
        // "id" is not among the columns of DBGrid1; the row map carries it besides the displayed
        // values. An absent id would turn into 0 here.
        deleteCoaching(session_.db(), r.value("id").toLongLong());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // Runs only once the deletion has succeeded, so a failed one leaves the list untouched. With
    // three rows and current() at 1, the first and third remain.
    rest.removeAt(DBGrid1->current());
    DBGrid1->setRows(rest);
}

void TShiJiao_F::BitBtn3Click() {
    // One of the two conditions is enough; the search is refused only when both are blank, spaces
    // included.
    if (Edit1->text().trimmed().isEmpty() && Edit5->text().trimmed().isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("请选择查询条件！"), this);
        return;
    }
    try {
        DBGrid1->setRows(coachingPurchases(session_.db(), Edit1->text(), Edit5->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void TShiJiao_F::BitBtn4Click() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9})
        e->clear();
}
