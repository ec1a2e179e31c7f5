// Window "储物柜设置": adds and removes lockers with their price terms.
#include "frontdesk/club/Tfrm_cwgjg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/lockers.h"

using namespace frontdesk::club;

// Collects a locker's number, name, price, months and type, and hands them to the locker
// functions, which report back how an add or delete went. Enter leads through the fields in order
// and finally adds the locker, so a series can be entered from the keyboard. The grid is the
// selection for deleting: its current row supplies the number. After an add, and after a confirmed
// delete whatever its outcome, the list is read again from the database rather than edited in
// place.
Tfrm_cwgjg::Tfrm_cwgjg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_cwgjg");
    setWindowTitle(QStringLiteral("储物柜设置"));
    auto* form = new QFormLayout;
    Edit1 = club_ui::edit(this, "Edit1");
    Edit2 = club_ui::edit(this, "Edit2");
    Edit3 = club_ui::edit(this, "Edit3");
    Edit4 = club_ui::edit(this, "Edit4");
    Edit5 = club_ui::edit(this, "Edit5");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The listed types are suggestions, and another text can be typed. Being editable also gives
    // the combo the line edit that the Enter connection below needs.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("一年储物柜"), QStringLiteral("二年储物柜"),
                         QStringLiteral("免费储物柜"), QStringLiteral("自用储物柜"),
                         QStringLiteral("大号"), QStringLiteral("小号")});
    // Without NoInsert, Enter on a typed text would add that text to the list as a new item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Adding items selects the first one. Index -1 empties the box again, so no type is saved that
    // the user did not choose.
    ComboBox1->setCurrentIndex(-1);
    form->addRow(QStringLiteral("编    号"), Edit1);
    form->addRow(QStringLiteral("名      称"), Edit2);
    form->addRow(QStringLiteral("价    格"), Edit3);
    form->addRow(QStringLiteral("时效(月数)"), Edit4);
    form->addRow(QStringLiteral("类型代码"), Edit5);
    form->addRow(QStringLiteral("类            型"), ComboBox1);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1",
                                   {{"cwgbh", QStringLiteral("编   号")},
                                    {"cwgmc", QStringLiteral("名      称")},
                                    {"cord", QStringLiteral("类型代码")},
                                    {"lx", QStringLiteral("类     型")},
                                    {"jg", QStringLiteral("价  格")},
                                    {"ys", QStringLiteral("时   效")},
                                    {"cwgzt", QStringLiteral("状   态")}});
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("新增"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("关闭"));
    BitBtn4 = club_ui::button(this, "BitBtn4", QStringLiteral("刷新"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // The array ends at Edit4, so the last step names Edit5 directly instead of reading chain[4]:
    // i = 0 leads from Edit1 to Edit2, i = 3 from Edit4 to Edit5.
    QLineEdit* chain[] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        connect(chain[i], &QLineEdit::returnPressed,
                i < 3 ? static_cast<QWidget*>(chain[i + 1]) : Edit5,
                qOverload<>(&QWidget::setFocus));
    connect(Edit5, &QLineEdit::returnPressed, ComboBox1, qOverload<>(&QWidget::setFocus));
    // Enter in the type box ends the entry with 新增.
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &Tfrm_cwgjg::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_cwgjg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_cwgjg::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_cwgjg::BitBtn4Click);
}

// Puts the cursor at the start of the Enter chain. The list is not loaded here; BitBtn4Click does
// that.
void Tfrm_cwgjg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Edit1->setFocus();
}

// Clears the entry after a successful add and at no other time. On an exception or a refusal the
// fields keep their text, so the user can correct it and try again.
void Tfrm_cwgjg::BitBtn1Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    LockerAdd r;
    try {
        // The order is number, name, price, months, type code, type. All six are QString, so the
        // compiler would not notice two of them swapped.
        r = addLocker(session_.db(), {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                                      Edit5->text(), ComboBox1->currentText()});
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (r != LockerAdd::Added) {
        // Any refusal other than EmptyNumber is reported as a duplicate number, so a new LockerAdd
        // value would need its own message here.
        ui::Messages::error(title,
                            r == LockerAdd::EmptyNumber
                                ? QStringLiteral("编号不能为空，请重新输入！")
                                : QStringLiteral("编号重复，请重新输入！"),
                            this);
        Edit1->setFocus();
        return;
    }
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    ComboBox1->setCurrentIndex(-1);
    BitBtn4Click();
}

// Deletes the grid's current row after a confirmation. No current row ends with a message, and
// answering no leaves without touching the database or the list.
void Tfrm_cwgjg::BitBtn2Click() {
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    const QVariantMap row = DBGrid1->currentRowMap();
    if (row.isEmpty()) {
        ui::Messages::error(title, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(title, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    try {
        // Whether the locker is in use is decided by deleteLocker, not by the state column, which
        // may be older than the database.
        if (deleteLocker(session_.db(), row.value("cwgbh").toString()) == LockerDelete::InUse)
            ui::Messages::error(title, QStringLiteral("储物柜应用当中,不能删除!"), this);
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Also reached after a refusal or an error, so the grid shows the present state of the locker
    // just asked about.
    BitBtn4Click();
}

// If the read throws, setRows is not reached and the previous rows remain.
void Tfrm_cwgjg::BitBtn4Click() {
    try {
        DBGrid1->setRows(allLockers(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
}
