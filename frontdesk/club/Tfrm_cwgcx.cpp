// Windows "储物柜查询" (lockers by number or state, printed) and "健身消费统计" (club consumption
// totals).
#include "frontdesk/club/Tfrm_cwgcx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/consumption.h"
#include "frontdesk/club/lockers.h"

using namespace frontdesk::club;

namespace {
// The fixed statement's aliases are the grid's columns and titles.
QList<std::pair<QString, QString>> queryColumns() {
    // Each literal goes in twice, as the key a row value is looked up by and as the heading, so
    // rewording a heading here also changes the key and must go with the same change in the
    // statement.
    QList<std::pair<QString, QString>> c;
    for (const char* a : {"储物柜编号", "储物柜名称", "储物柜状态", "储物柜租用时间", "到期时间",
                          "卡号", "租用类型"})
        c << std::pair<QString, QString>{QString::fromUtf8(a), QString::fromUtf8(a)};
    return c;
}
} // namespace

// One grid serves two queries. Both radio buttons have this dialog as parent, so Qt keeps them
// exclusive, and BitBtn1Click asks RadioButton1 alone which query to run: checked reads Edit1,
// unchecked reads ComboBox1.
Tfrm_cwgcx::Tfrm_cwgcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_cwgcx");
    setWindowTitle(QStringLiteral("储物柜查询"));
    // Closing deletes the window, so it has to be created with new, and a caller must not use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    RadioButton1 = new QRadioButton(QStringLiteral("编号查询："), this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("状态查询："), this);
    RadioButton2->setObjectName("RadioButton2");
    Edit1 = club_ui::edit(this, "Edit1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The choices are the same constants that the state handler below uses, so its setCurrentText
    // finds an item. A fixed combo ignores a text that is not in its list.
    ComboBox1->addItems({QString::fromUtf8(kInUse), QString::fromUtf8(kFree)});
    DBGridPrn1 = new club_ui::RowList(this, "DBGridPrn1", queryColumns());
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查 询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关 闭"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("打 印"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("刷新"));
    auto* top = new QHBoxLayout;
    top->addWidget(RadioButton1);
    top->addWidget(Edit1);
    top->addWidget(RadioButton2);
    top->addWidget(ComboBox1);
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2})
        top->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DBGridPrn1, 1);
    // clicked comes from the user and not from setChecked, so the preset in showEvent moves no
    // focus. qOverload<> picks the setFocus without arguments.
    connect(RadioButton1, &QRadioButton::clicked, Edit1, qOverload<>(&QWidget::setFocus));
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        // Each click on the state button puts the combo back to kFree, even when the button was
        // already checked, so another state has to be chosen after the click.
        ComboBox1->setCurrentText(QString::fromUtf8(kFree));
        ComboBox1->setFocus();
    });
    // Enter runs the same slot as 查 询 and so still follows the radio buttons: with the state query
    // checked, the number typed here is not used.
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfrm_cwgcx::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_cwgcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_cwgcx::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_cwgcx::BitBtn4Click);
}

// Each show starts over with the number query selected and the list loaded without a filter. Text
// left in Edit1 is not touched.
void Tfrm_cwgcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RadioButton1->setChecked(true);
    BitBtn4Click();
}

// Runs the query of the checked radio button and passes the field's text on as typed, with no
// trimming or empty check here. The other field is ignored.
void Tfrm_cwgcx::BitBtn1Click() {
    try {
        // The query is finished before setRows is entered, so if it throws, the grid keeps the
        // rows it had and the error box is the one visible change.
        DBGridPrn1->setRows(RadioButton1->isChecked()
                                ? lockerQueryByNumber(session_.db(), Edit1->text())
                                : lockerQueryByState(session_.db(), ComboBox1->currentText()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Prints from the grid's model without asking the database again. The page therefore holds what
// the last successful query or refresh left there, under the one title line.
void Tfrm_cwgcx::BitBtn3Click() {
    print::Grid g = print::gridFromModel(*DBGridPrn1->model(), {QStringLiteral("储物柜信息")});
    print::previewGrid(g, this);
}

// Reloads with lockerQuery, which gets neither the number nor the state. The radio buttons and
// both fields stay as they are, so 查 询 afterwards filters again by the same choice.
void Tfrm_cwgcx::BitBtn4Click() {
    try {
        DBGridPrn1->setRows(lockerQuery(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}

// Here the dialog does not delete itself on close, so one object can be shown again; showEvent
// then resets its fields. Edit1 and Edit2 are the conditions, while Edit3 and Edit4 receive the
// totals from BitBtn1Click.
TJianTong_F::TJianTong_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("JianTong_F");
    setWindowTitle(QStringLiteral("健身消费统计"));
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    Edit3 = club_ui::edit(this, "Edit3", true);
    Edit4 = club_ui::edit(this, "Edit4", true);
    auto* form = new QFormLayout;
    auto* period = new QHBoxLayout;
    period->addWidget(DateTimePicker1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(DateTimePicker2);
    form->addRow(QStringLiteral("消费日期"), period);
    form->addRow(QStringLiteral("会员代号"), Edit1);
    form->addRow(QStringLiteral("货品代号"), Edit2);
    form->addRow(QStringLiteral("货品数量"), Edit3);
    form->addRow(QStringLiteral("货品总额"), Edit4);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"memcode", QStringLiteral("会员代号")},
                                    {"memname", QStringLiteral("会员姓名")},
                                    {"goods_code", QStringLiteral("货品代码")},
                                    {"goods_name", QStringLiteral("货品名称")},
                                    {"num", QStringLiteral("消费数量")},
                                    {"salemoney", QStringLiteral("货品单价")},
                                    {"summoney", QStringLiteral("消费总额")},
                                    {"saledate", QStringLiteral("消费日期")},
                                    {"person", QStringLiteral("操作员")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查    询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关    闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &TJianTong_F::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TJianTong_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Both ends of the period start at the session's date, so an unchanged period covers a single
    // day.
    DateTimePicker1->setDate(session_.now().date());
    DateTimePicker2->setDate(session_.now().date());
    for (QLineEdit* f : {Edit1, Edit2, Edit3, Edit4})
        f->clear();
}

// Needs a member code or a goods code, since a period alone is refused. Blanks count as empty: "
// " with "" stops at the message, "  " with "A1" goes on to the query.
void TJianTong_F::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty() && Edit2->text().trimmed().isEmpty()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("请选择查询条件！"), this);
        return;
    }
    try {
        // Rows, quantity and total come from one result and are written after the call has
        // returned. If it throws, the earlier list and its totals stay together on screen.
        const ConsumptionStats s =
            consumptionStats(session_.db(), DateTimePicker1->date(), DateTimePicker2->date(),
                             Edit1->text(), Edit2->text());
        DBGrid1->setRows(s.rows);
        Edit3->setText(s.quantity);
        Edit4->setText(s.total);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}
