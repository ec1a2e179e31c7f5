// Windows "报警设置" (the two alarm levels), "手牌设置" (hand tags) and "请假信息查询" (the leave
// query).
#include "frontdesk/club/TBaoJing_F.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/grid_edits.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/fitness_cards.h"
#include "frontdesk/club/leave.h"

using namespace frontdesk::club;

// Holds three small dialogs that work on the session's database through the club functions and
// show a failure in a message instead of letting it escape. The alarm dialog loads two values when
// shown and closes once they are stored. The hand tag dialog is an editable grid that stores row
// by row: on leaving a row, on 保存 and on hiding, all through saveRow. The leave query writes its
// result into a list owned by another window. The last two delete themselves on close.
TBaoJing_F::TBaoJing_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("BaoJing_F");
    setWindowTitle(QStringLiteral("报警设置"));
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    form->addRow(QStringLiteral("一级报警天数"), Edit1);
    form->addRow(QStringLiteral("二级报警天数"), Edit2);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    connect(BitBtn1, &QPushButton::clicked, this, &TBaoJing_F::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// The stored levels are read again at each show, so text left from an earlier opening without
// saving is replaced. If the read fails, the fields keep what they held.
void TBaoJing_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    try {
        const AlarmDays d = alarmDays(session_.db());
        Edit1->setText(d.day1);
        Edit2->setText(d.day2);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

void TBaoJing_F::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("报警天数不能为空！"), this);
        return;
    }
    try {
        saveAlarmDays(session_.db(), {Edit1->text().trimmed(), Edit2->text().trimmed()});
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        // The dialog stays open after a failed save, so the typed values are not lost.
        return;
    }
    close();
}

Tsp_frm::Tsp_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("sp_frm");
    setWindowTitle(QStringLiteral("手牌设置"));
    // Closing deletes the window, so it must be created with new and its pointer must not be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("手            牌              号"),
                                        QStringLiteral("状                       态")});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新                增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("保               存"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("关                闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(bar);
    connect(BitBtn1, &QPushButton::clicked, this, &Tsp_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tsp_frm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    // The spaced-out headings whole, and the window as wide as both columns.
    ui::fitColumns(DBGrid1);
    ui::widenToShowColumns(this, DBGrid1);
    // Leaving a row stores it, as 保存 does: the row left, not the one
    // arrived at.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // The previous row is -1 when no cell was current. A move from row 2, column 0 to
                // row 2, column 1 stores nothing; a move on to row 3 stores row 2.
                if (previous >= 0 && previous != row)
                    saveRow(previous);
            });
}

void Tsp_frm::hideEvent(QHideEvent* e) {
    // 关闭, Esc, the frame and hide() all end here: the row being typed is
    // stored first, with a cell still open in its editor.
    ui::commitOpenEditor(DBGrid1);
    // The editor has to be committed before this call, because saveRow reads the item's text and
    // not the editor's. An empty grid has current row -1, which saveRow ignores.
    saveRow(DBGrid1->currentRow());
    QDialog::hideEvent(e);
}

void Tsp_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tsp_frm::FormShow() {
    // Emptying the grid can change the current cell, and the connected handler would then call
    // saveRow in the middle of the reload. The blocker lifts itself when the method returns.
    QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(0);
    try {
        for (const QVariantMap& t : handTags(session_.db())) {
            const int r = DBGrid1->rowCount();
            DBGrid1->insertRow(r);
            auto* sp = new QTableWidgetItem(t.value("sp").toString());
            // The cell text can be edited, so the number the row is stored under is kept apart
            // from it; saveRow needs both to change an existing tag's number.
            sp->setData(Qt::UserRole, t.value("sp").toString()); // the stored number
            DBGrid1->setItem(r, 0, sp);
            DBGrid1->setItem(r, 1, new QTableWidgetItem(t.value("zt").toString()));
        }
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// The new row carries no stored number in its UserRole, which is how saveRow comes to pass an
// empty old number for it. The row needs an item in column 0, since saveRow skips a row without
// one.
void Tsp_frm::BitBtn1Click() {
    const int r = DBGrid1->rowCount();
    DBGrid1->insertRow(r);
    DBGrid1->setItem(r, 0, new QTableWidgetItem);
    DBGrid1->setItem(r, 1, new QTableWidgetItem);
    // Moving the current cell fires currentCellChanged, so the row that was current is stored
    // before typing starts in the new one.
    DBGrid1->setCurrentCell(r, 0);
    // The clerk types the tag number at once: the new row's first cell is
    // open for typing, not the button just clicked.
    DBGrid1->setFocus();
    DBGrid1->editItem(DBGrid1->item(r, 0));
}

// Only the current row is posted; the others were posted when they were left.
void Tsp_frm::BitBtn2Click() {
    saveRow(DBGrid1->currentRow());
}

// Posts the row whether or not it was changed. A row with a blank number is skipped, so a new row
// left empty writes nothing, and neither does an existing row whose number was erased.
void Tsp_frm::saveRow(int r) {
    if (r < 0 || r >= DBGrid1->rowCount() || !DBGrid1->item(r, 0))
        return;
    QTableWidgetItem* sp = DBGrid1->item(r, 0);
    const QString number = sp->text().trimmed();
    if (number.isEmpty())
        return;
    const QString zt = DBGrid1->item(r, 1) ? DBGrid1->item(r, 1)->text().trimmed() : QString();
    try {
        // Passes the old number, then the new one. A tag stored as 12 and retyped as 15 goes out
        // as "12", "15"; a new tag 8 goes out as "", "8".
        saveHandTag(session_.db(), sp->data(Qt::UserRole).toString(), number, zt);
        // Set only after a successful save: the next save then starts from the new number, while
        // after a failure a retry still names the row by its old one.
        sp->setData(Qt::UserRole, number);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// The target list is borrowed, not owned, and must stay alive as long as this window can still run
// a query.
Tfrm_qjxxcx::Tfrm_qjxxcx(frontdesk::Session& session, club_ui::RowList* target, QWidget* parent)
    : QDialog(parent), session_(session), target_(target) {
    setObjectName("frm_qjxxcx");
    setWindowTitle(QStringLiteral("请假信息查询"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* form = new QFormLayout;
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    // Both ends start at the session's current date, so an unchanged query covers that single day.
    DateTimePicker1->setDate(session_.now().date());
    DateTimePicker2->setDate(session_.now().date());
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    form->addRow(QStringLiteral("请假日期从"), DateTimePicker1);
    form->addRow(QStringLiteral("请假日期到"), DateTimePicker2);
    form->addRow(QStringLiteral("会员编号"), Edit1);
    form->addRow(QStringLiteral("会员姓名"), Edit2);
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("确 定"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关 闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_qjxxcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void Tfrm_qjxxcx::BitBtn1Click() {
    try {
        // The query runs before setRows, so if it throws, the target keeps its earlier rows.
        target_->setRows(leaveQuery(session_.db(), DateTimePicker1->date(), DateTimePicker2->date(),
                                    Edit1->text(), Edit2->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // The query stays open for the next search.
}
