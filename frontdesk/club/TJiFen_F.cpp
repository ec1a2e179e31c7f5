// Window "会员积分查询": totals a card's spending from the bills and turns it into points.
#include "frontdesk/club/TJiFen_F.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/lockers.h"
#include "frontdesk/club/points.h"

using namespace frontdesk::club;

// Finds a card by typed member code, adds up its spending and shows the points for it. Typing in
// Edit3 fills the drop-down DBGrid1, and Enter there copies the highlighted card into Edit1 to
// Edit5. BitBtn3 hands those five texts to computePoints, whose bill lines go to DBGrid2, total to
// Edit7 and points to Edit6. BitBtn1 takes another path: it lists what storedPoints returns for
// Edit3 alone in DBGrid3. FormShow resets the entry, both when the window is shown and from
// BitBtn2.
TJiFen_F::TJiFen_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("JiFen_F");
    setWindowTitle(QStringLiteral("会员积分查询"));
    auto* form = new QFormLayout;
    const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
    const QString titles[] = {QStringLiteral("会员编号"),   QStringLiteral("会员姓名"),
                              QStringLiteral("会员代号"),   QStringLiteral("会员卡编号"),
                              QStringLiteral("会员卡名称"), QStringLiteral("会员积分"),
                              QStringLiteral("消费总额")};
    // Pointers to the members, so that the loop can assign them. The three arrays are matched by
    // index and must stay in the same order: i = 5 creates Edit6 with the object name "Edit6" and
    // the label 会员积分.
    QLineEdit** fields[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    for (int i = 0; i < 7; ++i) {
        *fields[i] = club_ui::edit(this, names[i]);
        form->addRow(titles[i], *fields[i]);
    }
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"memcode", QStringLiteral("会员代码")},
                                    {"cardid", QStringLiteral("会员卡编号")},
                                    {"cardname", QStringLiteral("会员卡名称")}});
    DBGrid1->hide();
    // The card list drops down over the fields under the member code:
    // opening it moves nothing and keeps the window's size.
    ui::dropDownUnder(DBGrid1, Edit3);
    auto* group = new QGroupBox(QStringLiteral("消费信息"), this);
    DBGrid2 = new club_ui::RowList(group, "DBGrid2",
                                   {{"memno", QStringLiteral("会员编号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"memcode", QStringLiteral("会员代号")},
                                    {"cardid", QStringLiteral("会员卡编号")},
                                    {"cardname", QStringLiteral("会员卡名称")},
                                    {"procode", QStringLiteral("项目代号")},
                                    {"proname", QStringLiteral("项目名称")},
                                    {"je", QStringLiteral("消费金额")},
                                    {"saledate", QStringLiteral("消费日期")}});
    (new QVBoxLayout(group))->addWidget(DBGrid2);
    DBGrid3 = new club_ui::RowList(this, "DBGrid3",
                                   {{"memcode", QStringLiteral("会员编号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"cardid", QStringLiteral("会员卡编号")},
                                    {"cardname", QStringLiteral("会员卡名称")},
                                    {"summoney", QStringLiteral("消费总额")},
                                    {"jifen", QStringLiteral("会员积分")}});
    DBGrid3->hide();
    ui::closeWithWindow(DBGrid3); // a pick list
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("刷新"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("统计"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    // The stretch of 1 gives spare height to the bill lines; the other entries of this layout have
    // none.
    v->addWidget(group, 1);
    v->addWidget(DBGrid3);
    // Set up once DBGrid1 exists, because eventFilter passes both Edit3 and DBGrid1 on.
    Edit3->installEventFilter(this);
    connect(Edit3, &QLineEdit::textEdited, this, &TJiFen_F::Edit3Change);
    connect(Edit3, &QLineEdit::returnPressed, this, &TJiFen_F::Edit3KeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &TJiFen_F::BitBtn1Click);
    // The refresh button has no slot of its own: it runs the same reset as showing the window.
    connect(BitBtn2, &QPushButton::clicked, this, &TJiFen_F::FormShow);
    connect(BitBtn3, &QPushButton::clicked, this, &TJiFen_F::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
}

void TJiFen_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// arrowMoves is asked first. If it returns true, the event stops here and Edit3 does not see it;
// otherwise the dialog's own filter decides.
bool TJiFen_F::eventFilter(QObject* o, QEvent* e) {
    return club_ui::arrowMoves(Edit3, o, e, DBGrid1) || QDialog::eventFilter(o, e);
}

void TJiFen_F::FormShow() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7})
        e->clear();
    // Edit6 is left out of the loop above because its resting value is "0", not an empty text.
    Edit6->setText("0");
    DBGrid2->setRows({});
    Edit3->setFocus();
}

void TJiFen_F::Edit3Change() {
    const QString code = Edit3->text().trimmed();
    // A blank code hides the list without a query; spaces alone count as blank.
    if (code.isEmpty()) {
        DBGrid1->hide();
        return;
    }
    try {
        // The query runs before setRows is entered, so if it throws, the list keeps its former
        // rows and stays shown or hidden as it was.
        DBGrid1->setRows(cardsByCode(session_.db(), code));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid1->show();
}

// Takes the card highlighted in DBGrid1. Hiding the list does not empty it, so the hidden test
// keeps Enter from copying a row left over from an earlier look-up. The setText calls do not emit
// textEdited, so writing Edit3 here does not start Edit3Change again.
void TJiFen_F::Edit3KeyPress() {
    const QVariantMap c = DBGrid1->currentRowMap();
    if (DBGrid1->isHidden() || c.isEmpty())
        return;
    Edit1->setText(c.value("memno").toString().trimmed());
    Edit2->setText(c.value("memname").toString().trimmed());
    Edit3->setText(c.value("memcode").toString().trimmed());
    Edit4->setText(c.value("cardid").toString().trimmed());
    Edit5->setText(c.value("cardname").toString().trimmed());
    DBGrid1->hide();
}

void TJiFen_F::BitBtn1Click() {
    try {
        // Only the code in Edit3 is used; the other fields have no effect on this list.
        DBGrid3->setRows(storedPoints(session_.db(), Edit3->text()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid3->show();
}

void TJiFen_F::BitBtn3Click() {
    // Goes first, so the stored points are out of sight even when the query is then refused or
    // fails.
    DBGrid3->hide();
    const PointsQuery q{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
    if (q.empty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("查询条件不能为空！请核对！"), this);
        return;
    }
    PointsResult r;
    try {
        r = computePoints(session_.db(), q);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // Reached only after computePoints has returned, so an error leaves the previous lines, total
    // and points standing together. All three come from the same result and therefore agree.
    DBGrid2->setRows(r.lines);
    Edit7->setText(r.totalText());
    Edit6->setText(QString::number(r.points));
}
