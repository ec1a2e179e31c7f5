// Windows "训练项目设置" (training items) and "训练计划" (members' training plans).
#include "frontdesk/club/Tfrm_xlxmsz.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/card_pick_ui.h"
#include "frontdesk/club/lockers.h"
#include "frontdesk/club/training.h"

using namespace frontdesk::club;

namespace {

// Keeps the list of training items and builds members' training plans from it. Both windows are
// driven by this column list and its titles: the item window makes one field per column, and the
// plan window shows the columns from index 3 on as the loads of the item picked. In the plan
// window a card is taken first, then an item found by number or training code, and BitBtn1Click
// stores a plan with copies of the item's name and loads. Verdicts other than Saved go through
// refused(), and after a duplicate the input is cleared as its message announces.
const QStringList kItemColumns{"bh", "mc", "xldm", "lxts", "cxsj", "nd",
                               "sd", "jl", "hm",   "zl",   "zs",   "cs"};
// Paired with kItemColumns by position, so a new column has to enter both lists at the same index.
// Positions matter further down: index 2 is cut from the plan window's item list, the loads start
// at 3, and the layout splits at 8.
const QStringList kItemTitles{
    QStringLiteral("编号"),     QStringLiteral("训练项目"), QStringLiteral("训练代码"),
    QStringLiteral("连续天数"), QStringLiteral("持续时间"), QStringLiteral("难度"),
    QStringLiteral("速度"),     QStringLiteral("距离"),     QStringLiteral("号码"),
    QStringLiteral("重量"),     QStringLiteral("组数"),     QStringLiteral("次数")};

// Returns a fresh list of column and title pairs, which lets the plan window remove one without
// touching the item window's grid.
QList<std::pair<QString, QString>> itemGrid() {
    QList<std::pair<QString, QString>> c;
    for (int i = 0; i < kItemColumns.size(); ++i)
        c << std::pair<QString, QString>{kItemColumns[i], kItemTitles[i]};
    return c;
}

// Any verdict but Empty gets the duplicate text, so callers must not come here with Saved. The
// duplicate text promises that the entry is cleared; that clearing is the caller's job.
void refused(frontdesk::club::TrainingVerdict v, QWidget* parent) {
    ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                        v == TrainingVerdict::Empty
                            ? QStringLiteral("信息为空,无法继续进行!")
                            : QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"),
                        parent);
}

} // namespace

Tfrm_xlxmsz::Tfrm_xlxmsz(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xlxmsz");
    setWindowTitle(QStringLiteral("训练项目设置"));
    auto* form = new QFormLayout;
    for (int i = 0; i < kItemColumns.size(); ++i) {
        // fields[i] belongs to kItemColumns[i], which BitBtn1Click relies on. The name pointer
        // comes from a temporary and is valid for this call only.
        fields << club_ui::edit(this, kItemColumns[i].toLatin1().constData());
        form->addRow(kItemTitles[i], fields.last());
    }
    DBGrid1 = new club_ui::RowList(this, "DBGrid1", itemGrid());
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // Enter: number, name, training code, then the nine loads in a ring.
    for (int i = 0; i < fields.size(); ++i)
        connect(fields[i], &QLineEdit::returnPressed, fields[i + 1 < fields.size() ? i + 1 : 3],
                qOverload<>(&QWidget::setFocus));
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_xlxmsz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_xlxmsz::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
}

// Reads the list at each showing, so items changed while the window was closed appear.
void Tfrm_xlxmsz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    reload();
}

// If the query throws, the grid keeps the rows it had.
void Tfrm_xlxmsz::reload() {
    try {
        DBGrid1->setRows(trainingItems(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Builds the item by walking columns and fields in step, then acts on the verdict: Empty keeps the
// input for completion, while Saved and Duplicate both end with cleared fields and a fresh list.
void Tfrm_xlxmsz::BitBtn1Click() {
    QVariantMap item;
    for (int i = 0; i < kItemColumns.size(); ++i)
        item.insert(kItemColumns[i], fields[i]->text());
    TrainingVerdict v;
    try {
        v = addTrainingItem(session_.db(), item);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (v == TrainingVerdict::Empty) {
        refused(v, this);
        return;
    }
    // No return here: the duplicate message says the record will be cleared, and the lines below
    // do that.
    if (v == TrainingVerdict::Duplicate)
        refused(v, this);
    for (QLineEdit* f : fields)
        f->clear();
    fields.first()->setFocus();
    reload();
}

// Deletes the highlighted item by its number, bh, after a confirmation. The fields above the list
// play no part in it.
void Tfrm_xlxmsz::BitBtn2Click() {
    const QVariantMap r = DBGrid1->currentRowMap();
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    if (r.isEmpty()) {
        ui::Messages::error(title, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(title, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    try {
        deleteTrainingItem(session_.db(), r.value("bh").toString());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Also reached after a database error, so the list shows what is really stored.
    reload();
}

// Lays out the member, the item and the plan dates, and wires both searches. The item's name and
// loads are filled from the picked row, not typed.
Tfrm_xljh::Tfrm_xljh(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xljh");
    setWindowTitle(QStringLiteral("训练计划"));
    auto* form = new QFormLayout;
    member_ = std::make_unique<club_ui::MemberPart>(this, form, QStringLiteral("有效期至"), true);
    // These pointers lead into member_, so member_->clear() and member_->take() act on the very
    // fields the slots below read.
    Edit1 = member_->code;
    Edit2 = member_->card;
    Edit3 = member_->memno;
    Edit4 = member_->memname;
    DBGrid1 = member_->cards;
    bh = club_ui::edit(this, "bh");
    xldm = club_ui::edit(this, "xldm");
    mc = club_ui::edit(this, "mc", true);
    form->addRow(QStringLiteral("编  号"), bh);
    form->addRow(QStringLiteral("训练代码"), xldm);
    form->addRow(QStringLiteral("训练项目"), mc);
    // The fields stand in three columns (the member and the item, the item's
    // loads, the rest of the loads and the dates), so that on a screen 768
    // px high the lists under them keep rows enough to work in.
    auto* loadForm = new QFormLayout;
    auto* dateForm = new QFormLayout;
    for (int i = 3; i < kItemColumns.size(); ++i) {
        // loads[i] stands for kItemColumns[i + 3]. Indexes 3 to 7, lxts to jl, go to the middle
        // column; 8 to 11, hm to cs, go above the dates.
        loads << club_ui::edit(this, kItemColumns[i].toLatin1().constData(), true);
        (i < 8 ? loadForm : dateForm)->addRow(kItemTitles[i], loads.last());
    }
    zjhsj = club_ui::datePicker(this, "zjhsj");
    xlkssj = club_ui::datePicker(this, "xlkssj");
    jssj = club_ui::datePicker(this, "jssj");
    // The dates are set once, on construction; neither showing the window again nor storing a plan
    // resets them, so several plans can be entered for the same period.
    for (QDateEdit* d : {zjhsj, xlkssj, jssj})
        d->setDate(session_.now().date());
    dateForm->addRow(QStringLiteral("做计划时间"), zjhsj);
    dateForm->addRow(QStringLiteral("训练开始时间"), xlkssj);
    dateForm->addRow(QStringLiteral("结束时间"), jssj);
    auto* fields = new QHBoxLayout;
    for (QFormLayout* f : {form, loadForm, dateForm})
        fields->addLayout(f);
    QList<std::pair<QString, QString>> items = itemGrid();
    items.removeAt(2); // the list shows no training code
    DBGrid2 = new club_ui::RowList(this, "DBGrid2", items);
    // A plan row holds the item's name and loads but neither its number nor its training code,
    // hence mc is listed by hand and the loop starts at 3.
    QList<std::pair<QString, QString>> plan{{"memcode", QStringLiteral("会员代号")},
                                            {"cardid", QStringLiteral("会员卡号")},
                                            {"memno", QStringLiteral("会员编号")},
                                            {"memname", QStringLiteral("会员姓名")},
                                            {"mc", QStringLiteral("训练项目")}};
    for (int i = 3; i < kItemColumns.size(); ++i)
        plan << std::pair<QString, QString>{kItemColumns[i], kItemTitles[i]};
    plan << std::pair<QString, QString>{"zjhsj", QStringLiteral("做计划时间")}
         << std::pair<QString, QString>{"xlkssj", QStringLiteral("训练开始时间")}
         << std::pair<QString, QString>{"jssj", QStringLiteral("结束时间")};
    DBGrid3 = new club_ui::RowList(this, "DBGrid3", plan);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新 增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关 闭"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("删除计划"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addWidget(DBGrid1);
    v->addWidget(DBGrid2);
    v->addLayout(bar);
    v->addWidget(DBGrid3, 1);
    // All four search fields need the filter: the first two work the card list, the other two
    // share the item list.
    for (QLineEdit* e : {Edit1, Edit2, bh, xldm})
        e->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, &Tfrm_xljh::Edit1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfrm_xljh::Edit1KeyPress);
    connect(Edit2, &QLineEdit::textEdited, this, &Tfrm_xljh::Edit2Change);
    connect(Edit2, &QLineEdit::returnPressed, this, &Tfrm_xljh::Edit1KeyPress);
    // Both item fields share their slots, which compare sender() with xldm to learn which one was
    // used.
    connect(bh, &QLineEdit::textEdited, this, &Tfrm_xljh::itemChange);
    connect(xldm, &QLineEdit::textEdited, this, &Tfrm_xljh::itemChange);
    connect(bh, &QLineEdit::returnPressed, this, &Tfrm_xljh::itemKeyPress);
    connect(xldm, &QLineEdit::returnPressed, this, &Tfrm_xljh::itemKeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_xljh::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_xljh::BitBtn3Click);
}

// Kept in this file because deleting member_ needs the full MemberPart type, which the header only
// declares.
Tfrm_xljh::~Tfrm_xljh() = default;

void Tfrm_xljh::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    try {
        DBGrid3->setRows(trainingPlans(session_.db(), Edit1->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

bool Tfrm_xljh::eventFilter(QObject* o, QEvent* e) {
    return member_->arrow(o, e) || club_ui::arrowMoves(bh, o, e, DBGrid2) ||
           club_ui::arrowMoves(xldm, o, e, DBGrid2) || QDialog::eventFilter(o, e);
}

// A blank code returns before any query, so the cards and plans last listed stay on show.
void Tfrm_xljh::Edit1Change() {
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        DBGrid1->setRows(cardsByCode(session_.db(), code));
        DBGrid3->setRows(trainingPlans(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_xljh::Edit2Change() {
    member_->numberTyped(this,
                         [this](const QString& n) { return cardsByNumber(session_.db(), n); });
}

void Tfrm_xljh::Edit1KeyPress() {
    auto* field = qobject_cast<QLineEdit*>(sender());
    // The blank test comes first and short-circuits, so Enter in an empty field never reaches
    // take(). If take() yields no card, the cursor stays where it is.
    if ((field && field->text().trimmed().isEmpty()) || !member_->take())
        return;
    bh->setFocus();
}

// Lists matching items while bh or xldm is typed. It works only as a slot: without a sender there
// is no text to search for.
void Tfrm_xljh::itemChange() {
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (!field || field->text().trimmed().isEmpty())
        return;
    try {
        // The last argument is true for text from the training code field and false for text from
        // the number field.
        DBGrid2->setRows(trainingItems(session_.db(), field->text(), field == xldm));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Takes the highlighted item into the plan. The setText calls send no textEdited, so filling bh
// and xldm doesn't start another search.
void Tfrm_xljh::itemKeyPress() {
    auto* field = qobject_cast<QLineEdit*>(sender());
    const QVariantMap r = DBGrid2->currentRowMap();
    if ((field && field->text().trimmed().isEmpty()) || r.isEmpty())
        return;
    bh->setText(r.value("bh").toString().trimmed());
    mc->setText(r.value("mc").toString().trimmed());
    // The training code is written back only when Enter came from its own field; a plan doesn't
    // store it.
    if (field == xldm)
        xldm->setText(r.value("xldm").toString().trimmed());
    // The same shift by 3 as in the constructor: loads[0] takes lxts and loads[8] takes cs.
    for (int i = 0; i < loads.size(); ++i)
        loads[i]->setText(r.value(kItemColumns[i + 3]).toString().trimmed());
}

// Stores a plan from the member fields, the item's name and loads and the three dates. The map
// keys are the column names under which DBGrid3 shows a plan, so the two must stay in step.
void Tfrm_xljh::BitBtn1Click() {
    TrainingPlan p;
    p.values = {{"memcode", Edit1->text()},
                {"cardid", Edit2->text()},
                {"memno", Edit3->text()},
                {"memname", Edit4->text()},
                {"mc", mc->text()}};
    for (int i = 0; i < loads.size(); ++i)
        p.values.insert(kItemColumns[i + 3], loads[i]->text());
    p.made = zjhsj->date();
    p.start = xlkssj->date();
    p.end = jssj->date();
    TrainingVerdict v;
    try {
        v = addTrainingPlan(session_.db(), p);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (v != TrainingVerdict::Saved) {
        refused(v, this);
        // Missing input stays for completion; any other refusal falls through to the clearing
        // below, as the message said.
        if (v == TrainingVerdict::Empty)
            return;
    }
    // Read before member_->clear(), because Edit1 is the member part's own code field and the
    // query below still needs the code to list that member's plans.
    const QString code = Edit1->text();
    member_->clear();
    for (QLineEdit* e : QList<QLineEdit*>{bh, xldm, mc} + loads)
        e->clear();
    try {
        DBGrid3->setRows(trainingPlans(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    Edit1->setFocus();
}

// Deletes the highlighted plan by the id its row map carries, a value that is not among the grid's
// columns.
void Tfrm_xljh::BitBtn3Click() {
    const QVariantMap r = DBGrid3->currentRowMap();
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    if (r.isEmpty()) {
        ui::Messages::error(title, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(title, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    // The row is taken out of a copy of the list and no query is run: Edit1 may be blank or hold
    // another code by now, and the plans on show would change. If the delete throws, the list
    // stays untouched.
    QList<QVariantMap> rest = DBGrid3->rows();
    try {
        deleteTrainingPlan(session_.db(), r.value("id").toLongLong());
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    rest.removeAt(DBGrid3->current());
    DBGrid3->setRows(rest);
}
