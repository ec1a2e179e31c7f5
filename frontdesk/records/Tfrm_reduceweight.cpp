// Window "纤体顾客登记表": registers a slimming record (course, basic information and body sizes).
#include "frontdesk/records/Tfrm_reduceweight.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/records_ui.h"

namespace records {

// Builds the measurement panel from the slimInputs table and offers inputText and setInputText to
// read and fill its widgets whatever their type; the slimming modify window uses the same three.
// The registration window below joins the panel to the shared course fields. On a save it checks
// the course fields, collects each input under its column and, after a success, clears itself for
// the next customer. A widget's name is its key in the returned hash, so names in the table have
// to be unique.
QHash<QString, QWidget*> buildMeasurePanel(QWidget* panel, frontdesk::EnterChain* enter) {
    QHash<QString, QWidget*> out;
    auto* g = new QGridLayout(panel);
    g->addWidget(new QLabel(QStringLiteral("基本信息:"), panel), 0, 0);
    int row = 1, col = 0;
    bool basic = true;
    QList<QWidget*> order;
    for (const SlimInput& i : slimInputs()) {
        if (basic && !i.basic) {
            basic = false;
            // Ends a row begun but not filled: with col at 2 in row 3 the heading goes to row 4
            // and the sizes start in row 5. With col at 0 the row has already moved on.
            row += col ? 1 : 0;
            col = 0;
            g->addWidget(new QLabel(QStringLiteral("身体尺寸:"), panel), row++, 0);
        }
        QWidget* w;
        if (QLatin1String(i.name) == QLatin1String("qtff")) {
            auto* c = new QComboBox(panel);
            c->addItems({QStringLiteral("否"), QStringLiteral("是")});
            c->setCurrentText(QStringLiteral("是"));
            w = c;
        } else {
            w = new QLineEdit(panel);
        }
        w->setObjectName(QString::fromLatin1(i.name));
        g->addWidget(new QLabel(i.label, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        // Three inputs to a row, each taking a label column and a field column.
        if (++col == 3) {
            col = 0;
            ++row;
        }
        out.insert(QString::fromLatin1(i.name), w);
        order << w;
    }
    // Enter follows the table's order, so the chain waits until the last widget exists.
    enter->chain(order);
    return out;
}

// A null widget, as the hash returns for an unknown name, fails both casts and gives an empty
// text.
QString inputText(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

// In a combo box a text that is not among its entries leaves no choice; a null widget is passed
// over.
void setInputText(QWidget* w, const QString& text) {
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(text));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

} // namespace records

using namespace records;

Tfrm_reduceweight::Tfrm_reduceweight(frontdesk::Session& session, QWidget* parent)
    : RecordRegistration(session, kSlim, LookupOn::Names, parent) {
    setObjectName("frm_reduceweight");
    setWindowTitle(QStringLiteral("纤体顾客登记表"));
    auto* heading = new QLabel(QStringLiteral("纤 体 顾 客 登 记 表"), this);
    heading->setObjectName("lb_heading");
    heading->setAlignment(Qt::AlignCenter);
    // Position 0 puts the heading above what the base class has already laid out.
    lay_->insertWidget(0, heading);
    ynwarn = course_->combo("ynwarn", QStringLiteral("是否报警："),
                            {QStringLiteral("是"), QStringLiteral("否")});
    p_measure = new QWidget(this);
    p_measure->setObjectName("p_measure");
    inputs = buildMeasurePanel(p_measure, enter_);
    lay_->addWidget(p_measure);
    addCommands();
    enter_->link(cardid, servername);
    enter_->chain({servertime, exectime, Cob_zs, ynwarn});
    // Has to follow buildMeasurePanel, which fills inputs; Enter on this field leads over to the
    // course fields.
    enter_->link(inputs.value("reason"), memname);
    connect(bt_new, &QPushButton::clicked, this, &Tfrm_reduceweight::bt_newClick);
    connect(bt_clear, &QPushButton::clicked, this, &Tfrm_reduceweight::bt_clearClick);
}

void Tfrm_reduceweight::showEvent(QShowEvent* e) {
    RecordRegistration::showEvent(e);
    // Set on every showing, after the base class has done its part, so entry starts at the
    // member's name.
    memname->setFocus();
}

void Tfrm_reduceweight::bt_newClick() {
    // Tested trimmed: blanks are no record number.
    for (QLineEdit* e : {cardid, memname, memno, serverid, servername, servertime, exectime})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    Registration r = course();
    // The measurements are not checked for blanks; empty ones are passed on as they are.
    for (const SlimInput& i : slimInputs())
        r.file.insert(i.column, inputText(inputs.value(QString::fromLatin1(i.name))));
    if (!save(r, QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), false))
        return;
    bt_clearClick();
    // Comes after the clearing so that it lasts. The clear command alone does not set this choice.
    Cob_zs->setCurrentText(QStringLiteral("否"));
    inputs.value("reason")->setFocus();
}

void Tfrm_reduceweight::bt_clearClick() {
    frontdesk::clearinputs(p_course);
    frontdesk::clearinputs(p_measure);
    // Put back after the clearing, because bt_newClick refuses an empty count.
    exectime->setText(QStringLiteral("0"));
}
