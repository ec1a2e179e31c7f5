// Window "Form3": the card exchange's export and import times of day.
#include "frontdesk/exchange/TForm3.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/widgets.h"
#include "frontdesk/exchange/exchange_times.h"

// Lets the user edit two times of day that are kept in the database. The window has no connection
// of its own: the caller hands one over with setDb before the showing, each show event loads the
// times into the pickers, and Button1 saves them and closes the window.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName("Form3");
    setWindowTitle(QStringLiteral("Form3"));
    DateTimePicker1 = new QTimeEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("HH:mm:ss");
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    DateTimePicker2->setDisplayFormat("HH:mm:ss");
    Button1 = ui::namedButton(this, "Button1", QStringLiteral("确    定"));
    Button2 = ui::namedButton(this, "Button2", QStringLiteral("关    闭"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("导出时间："), DateTimePicker1);
    form->addRow(QStringLiteral("导入时间："), DateTimePicker2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TForm3::FormShow() {
    // Without a connection the pickers keep what they show and no message appears.
    if (!db_)
        return;
    try {
        const auto t = frontdesk::exchange::loadExchangeTimes(*db_);
        DateTimePicker1->setTime(t.out);
        DateTimePicker2->setTime(t.in);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void TForm3::Button1Click() {
    if (!db_)
        return;
    try {
        // The pair is positional: the first picker holds the value loaded from t.out, the second
        // the one from t.in.
        frontdesk::exchange::saveExchangeTimes(*db_,
                                               {DateTimePicker1->time(), DateTimePicker2->time()});
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        // The window stays open with the entered times, so the user can try again.
        return;
    }
    accept();
}
