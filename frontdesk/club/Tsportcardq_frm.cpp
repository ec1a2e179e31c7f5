// Windows "健身卡查询" and "健身卡设置": fitness cards queried and deleted, fitness card kinds
// kept.
#include "frontdesk/club/Tsportcardq_frm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/fitness_cards.h"

using namespace frontdesk::club;

// Runs two windows: one queries and deletes issued fitness cards, the other keeps the card kinds.
// In the first, typing a member code or seller fills a drop-down pick list, Return copies the
// highlighted row into the fields, and the query reads those fields as its filter. A pick list's
// hidden state doubles as the sign that there is nothing to pick, so the typing, Return and clear
// handlers must keep it right. In the second, a save or delete goes to the database first and the
// list is then read back. Database exceptions are caught inside the slots and shown as messages.
Tsportcardq_frm::Tsportcardq_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("sportcardq_frm");
    setWindowTitle(QStringLiteral("健身卡查询"));
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2", true);
    Edit3 = club_ui::edit(this, "Edit3", true);
    Edit4 = club_ui::edit(this, "Edit4", true);
    Edit5 = club_ui::edit(this, "Edit5");
    Edit6 = club_ui::edit(this, "Edit6");
    form->addRow(QStringLiteral("会员代号"), Edit1);
    form->addRow(QStringLiteral("会员编号"), Edit2);
    form->addRow(QStringLiteral("会员姓名"), Edit3);
    form->addRow(QStringLiteral("卡 名 称"), Edit4);
    form->addRow(QStringLiteral("卡 编 号"), Edit5);
    form->addRow(QStringLiteral("售 卡 人"), Edit6);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"memcode", QStringLiteral("会员代号")},
                                    {"cardid", QStringLiteral("卡编号")},
                                    {"cardname", QStringLiteral("卡名称")},
                                    {"cardmoney", QStringLiteral("面值")},
                                    {"surmoney", QStringLiteral("剩余金额")},
                                    {"grantdate", QStringLiteral("发卡日期")},
                                    {"voldate", QStringLiteral("有效期至")},
                                    {"cardyj", QStringLiteral("卡押金")},
                                    {"sellmoney", QStringLiteral("售卡金额")},
                                    {"sellnameno", QStringLiteral("售卡人编号")},
                                    {"sellname", QStringLiteral("售卡人")},
                                    {"operno", QStringLiteral("操作员编号")},
                                    {"opername", QStringLiteral("操作员姓名")},
                                    {"ynvolid", QStringLiteral("是否有效")}});
    // Edit1KeyPress reads the memno, memname and memcode keys from the highlighted row, so these
    // keys must stay in step with it.
    DBGrid2 = new club_ui::RowList(this, "DBGrid2",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memcode", QStringLiteral("会员代号")},
                                    {"memname", QStringLiteral("会员姓名")}});
    // The column titled 员工代码 is filled from the key email. Edit6KeyPress takes only empname from
    // the picked row.
    DBGrid3 = new club_ui::RowList(this, "DBGrid3",
                                   {{"empid", QStringLiteral("员工编号")},
                                    {"empname", QStringLiteral("员工姓名")},
                                    {"email", QStringLiteral("员工代码")}});
    // Both lists start hidden because nothing has been looked up yet. Return pressed before any
    // typing then counts as having no pick.
    DBGrid2->hide();
    DBGrid3->hide();
    // The pick lists drop down over the fields under the field they serve:
    // opening one moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid2, Edit1);
    ui::dropDownUnder(DBGrid3, Edit6);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("关闭"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("查询"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("刷新"));
    BitBtn5 = club_ui::button(this, "BitBtn5", QStringLiteral("清空"));
    auto* bar = new QHBoxLayout;
    // The loop sets the order on screen, which differs from the button numbers: 查询, 刷新, 清空, 删除,
    // 关闭.
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn2, BitBtn1})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // The two typing fields send their key events through eventFilter first, so the arrow keys can
    // move a pick list while the cursor stays in the field.
    Edit1->installEventFilter(this);
    Edit6->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText or clear. With textChanged, the
    // setText calls in Edit1KeyPress would run Edit1Change again, which would empty the member
    // number and name just picked and reopen the list.
    connect(Edit1, &QLineEdit::textEdited, this, &Tsportcardq_frm::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tsportcardq_frm::Edit1KeyPress);
    connect(Edit6, &QLineEdit::textEdited, this, &Tsportcardq_frm::Edit6Change);
    connect(Edit6, &QLineEdit::returnPressed, this, &Tsportcardq_frm::Edit6KeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn2, &QPushButton::clicked, this, &Tsportcardq_frm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tsportcardq_frm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tsportcardq_frm::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tsportcardq_frm::BitBtn5Click);
}

// Each typing field is paired with its own pick list. The first arrowMoves that returns true
// consumes the event; anything else goes on to QDialog, so ordinary typing still reaches the
// field.
bool Tsportcardq_frm::eventFilter(QObject* o, QEvent* e) {
    return club_ui::arrowMoves(Edit1, o, e, DBGrid2) || club_ui::arrowMoves(Edit6, o, e, DBGrid3) ||
           QDialog::eventFilter(o, e);
}

// Shows `list` with `rows`, hidden when there are none.
static void showPicks(club_ui::RowList* list, const QList<QVariantMap>& rows) {
    // The rows are replaced even when the new result is empty, so no rows of an earlier lookup
    // remain behind the hidden list.
    list->setRows(rows);
    list->setVisible(!rows.isEmpty());
}

// Runs on each edit of the member code. If M1 was picked and the user types one more character,
// the number and name empty at once, and the query then goes by the typed code until another pick
// is made. When the lookup throws, the pick list keeps its former rows and visibility.
void Tsportcardq_frm::Edit1Change() {
    // A changed code is no longer the picked member's.
    Edit2->clear();
    Edit3->clear();
    // The exception is caught here because Qt does not support exceptions passing from a slot into
    // its event loop.
    try {
        showPicks(DBGrid2, membersByCode(session_.db(), Edit1->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Return accepts the highlighted member. An empty code does nothing, while a code with no pick to
// take is cleared.
void Tsportcardq_frm::Edit1KeyPress() {
    if (Edit1->text().trimmed().isEmpty())
        return;
    const QVariantMap m = DBGrid2->currentRowMap();
    // isHidden is true only after an explicit hide, whereas isVisible also depends on the parent
    // window being shown. The test on m covers an open list without a current row.
    if (DBGrid2->isHidden() || m.isEmpty()) {
        Edit1->clear();
        return;
    }
    // The number goes into Edit2, which BitBtn3Click passes to the query; the name in Edit3 is for
    // display only. The values are trimmed so that padding from the database does not end up in
    // the filter.
    Edit2->setText(m.value("memno").toString().trimmed());
    Edit3->setText(m.value("memname").toString().trimmed());
    Edit1->setText(m.value("memcode").toString().trimmed());
    DBGrid2->hide();
}

// Unlike the member code, the seller has no dependent fields to clear: the text in Edit6 is itself
// the filter value.
void Tsportcardq_frm::Edit6Change() {
    try {
        showPicks(DBGrid3, activeSellers(session_.db(), Edit6->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Without a pick the typed text stays, unlike in Edit1KeyPress, so a name typed by hand can still
// be used for the query.
void Tsportcardq_frm::Edit6KeyPress() {
    const QVariantMap e = DBGrid3->currentRowMap();
    if (DBGrid3->isHidden() || e.isEmpty())
        return;
    Edit6->setText(e.value("empname").toString().trimmed());
    DBGrid3->hide();
}

// Deletes the highlighted card after confirmation. A refusal comes back as a CardDelete value with
// its own message, while a database failure comes as an exception.
void Tsportcardq_frm::BitBtn2Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    const QVariantMap card = DBGrid1->currentRowMap();
    if (card.isEmpty()) {
        ui::Messages::error(title, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(title, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    try {
        const CardDelete v = deleteFitnessCard(session_.db(), card.value("cardid").toString());
        if (v != CardDelete::Deleted)
            ui::Messages::error(title, cardDeleteMessage(v), this);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Reached after a deletion, a refusal and an exception alike, so the list is read again in
    // each case. It uses the fields' present contents, so a list loaded by 刷新 may come back
    // narrowed.
    BitBtn3Click();
}

// The five texts are matched by position: member number, member code, card name, card number,
// seller. They are all strings, so the compiler would not notice two of them swapped. The query
// finishes before setRows is called, so a failed query leaves the old rows in place.
void Tsportcardq_frm::BitBtn3Click() {
    try {
        // A picked member by number, so namesakes stay apart; a code typed
        // without a pick by its beginning.
        DBGrid1->setRows(fitnessCards(session_.db(), {Edit2->text(), Edit1->text(), Edit4->text(),
                                                      Edit5->text(), Edit6->text()}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Queries with a default-built filter and ignores the fields. Their texts stay, so they may not
// describe the rows then shown.
void Tsportcardq_frm::BitBtn4Click() {
    try {
        DBGrid1->setRows(fitnessCards(session_.db(), {}));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// clear does not emit textEdited, so the change slots do not run and the pick lists have to be
// hidden here. The card list keeps its rows.
void Tsportcardq_frm::BitBtn5Click() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    DBGrid2->hide();
    DBGrid3->hide();
}

Tcardsetupsport_frm::Tcardsetupsport_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("cardsetupsport_frm");
    setWindowTitle(QStringLiteral("健身卡设置"));
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    Edit3 = club_ui::edit(this, "Edit3");
    Edit4 = club_ui::edit(this, "Edit4");
    // The display format matches the one BitBtn3Click uses to turn the times into text.
    auto timePicker = [this](const char* name, QTime t) {
        auto* p = new QTimeEdit(t, this);
        p->setObjectName(QString::fromLatin1(name));
        p->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return p;
    };
    // The default period covers the whole day, from 00:00:00 to 23:59:59.
    DateTimePicker1 = timePicker("DateTimePicker1", QTime(0, 0, 0));
    DateTimePicker2 = timePicker("DateTimePicker2", QTime(23, 59, 59));
    // The first item added to an empty combo box becomes current, so a box with items starts on
    // its first entry. Only the editable ones accept text outside their list.
    auto box = [this](const char* name, const QStringList& items, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->addItems(items);
        return c;
    };
    ComboBox1 = box("ComboBox1", {}, true);
    ComboBox2 =
        box("ComboBox2", {QStringLiteral("包月"), QStringLiteral("包时"), QStringLiteral("包次")},
            false);
    QStringList months;
    for (int i = 1; i <= 12; ++i)
        months << QString::number(i);
    ComboBox3 = box("ComboBox3", months, false);
    ComboBox4 =
        box("ComboBox4",
            {"1.0", "0.95", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}, true);
    // The text becomes "1" although the list holds "1.0". This works because the box is editable;
    // a fixed list would ignore a text it does not contain.
    ComboBox4->setCurrentText("1");
    form->addRow(QStringLiteral("编        号"), Edit1);
    form->addRow(QStringLiteral("卡  名  称"), ComboBox1);
    form->addRow(QStringLiteral("收费形式"), ComboBox2);
    auto* window = new QHBoxLayout;
    window->addWidget(DateTimePicker1);
    window->addWidget(new QLabel(QStringLiteral("到"), this));
    window->addWidget(DateTimePicker2);
    form->addRow(QStringLiteral("有效时间"), window);
    form->addRow(QStringLiteral("卡  代   码"), Edit2);
    form->addRow(QStringLiteral("次         数"), Edit3);
    form->addRow(QStringLiteral("有效月份"), ComboBox3);
    form->addRow(QStringLiteral("价         格"), Edit4);
    form->addRow(QStringLiteral("折        扣"), ComboBox4);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"bh", QStringLiteral("编号")},
                                    {"cardname", QStringLiteral("卡名称")},
                                    {"sfkind", QStringLiteral("收费形式")},
                                    {"execnum", QStringLiteral("次数")},
                                    {"zk", QStringLiteral("折扣")},
                                    {"monthnum", QStringLiteral("有效月数")},
                                    {"je", QStringLiteral("价格")},
                                    {"cardcode", QStringLiteral("助记码")},
                                    {"begindate", QStringLiteral("有效时段从")},
                                    {"enddate", QStringLiteral("到")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("清空"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("保存"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("退出"));
    BitBtn5 = club_ui::button(this, "BitBtn5", QStringLiteral("刷新"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn4})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // Connected after the box was filled, so the initial selection of 包月 sent no signal to this
    // slot. The direct call at the end of the constructor makes up for that.
    connect(ComboBox2, &QComboBox::currentTextChanged, this, &Tcardsetupsport_frm::ComboBox2Change);
    connect(BitBtn1, &QPushButton::clicked, this, &Tcardsetupsport_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tcardsetupsport_frm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tcardsetupsport_frm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn5, &QPushButton::clicked, this, &Tcardsetupsport_frm::BitBtn5Click);
    ComboBox2Change();
}

// The list is loaded on showing rather than in the constructor, so reopening the same window
// object reads the kinds afresh.
void Tcardsetupsport_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    BitBtn5Click();
}

// 包月 opens the month box and locks the count; 包次 does the reverse. The locks only stop input: the
// values stay in the widgets and BitBtn3Click still passes both on.
void Tcardsetupsport_frm::ComboBox2Change() {
    const QString kind = ComboBox2->currentText();
    if (kind == QStringLiteral("包月")) {
        ComboBox3->setEnabled(true);
        Edit3->setReadOnly(true);
    } else if (kind == QStringLiteral("包次")) {
        ComboBox3->setEnabled(false);
        Edit3->setReadOnly(false);
    }
}

// Empties the typed texts only. The charge form, months, discount and times keep their values,
// which helps when entering several similar kinds.
void Tcardsetupsport_frm::BitBtn1Click() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    ComboBox1->setEditText(QString());
}

// Deletes the highlighted kind by its number bh, not by what is typed in the fields. Any answer
// other than Ok leaves it alone, and the list is reloaded even if the deletion throws.
void Tcardsetupsport_frm::BitBtn2Click() {
    const QVariantMap k = DBGrid1->currentRowMap();
    if (k.isEmpty()) {
        ui::Messages::error(QStringLiteral("系统提示"), QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (ui::Messages::question(QStringLiteral("系统提示"),
                               QStringLiteral("确实要删除该卡类别设置吗？"), ui::Buttons::OkCancel,
                               this) != ui::Answer::Ok)
        return;
    try {
        deleteCardKind(session_.db(), k.value("bh").toString());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    BitBtn5Click();
}

void Tcardsetupsport_frm::BitBtn3Click() {
    const QString time = QStringLiteral("HH:mm:ss");
    // v gets its value only inside the try block. The return in the catch block is what keeps the
    // check below from reading it unset.
    CardKindVerdict v;
    try {
        // The texts are matched by position: number, name, charge form, count, discount, months,
        // price, code, start, end. Discount comes before months and the code after the price,
        // unlike the order on screen. The times go as text, for example "23:59:59".
        v = saveCardKind(session_.db(),
                         {Edit1->text(), ComboBox1->currentText(), ComboBox2->currentText(),
                          Edit3->text(), ComboBox4->currentText(), ComboBox3->currentText(),
                          Edit4->text(), Edit2->text(), DateTimePicker1->time().toString(time),
                          DateTimePicker2->time().toString(time)});
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // A refused save returns before the reload, and the fields keep their contents so the user can
    // correct them and save again.
    if (v != CardKindVerdict::Saved) {
        ui::Messages::error(QStringLiteral("系统提示"), cardKindMessage(v), this);
        return;
    }
    BitBtn5Click();
}

// Shared by showing the window, saving, deleting and the 刷新 button. If reading fails, the list
// keeps its previous rows.
void Tcardsetupsport_frm::BitBtn5Click() {
    try {
        DBGrid1->setRows(cardKinds(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}
