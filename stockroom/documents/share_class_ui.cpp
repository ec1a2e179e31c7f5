// The back store's shared window routines: the message box of the data module's
// message, the form clearer and the number and date checks that say what is wrong.
#include "stockroom/documents/share_class_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

#include "common/base/numbers.h"
#include "common/platform/clock.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {

namespace {
int showKind(int kind, const QString& text) {
    switch (kind) {
    case 1:
        ui::Messages::info(kShowmsgTitle, text);
        return 0;
    case 2:
        ui::Messages::warning(kShowmsgTitle, text);
        return 0;
    case 3:
        ui::Messages::error(kShowmsgTitle, text);
        return 0;
    case 4:
        // The delete question carries the information icon.
        return ui::Messages::ask(ui::MsgKind::Info, kShowmsgTitle,
                                 QStringLiteral("你确实想删除【") + text + QStringLiteral("】吗？"),
                                 ui::Buttons::YesNo) == ui::Answer::Yes
                   ? 1
                   : 0;
    case 5:
        ui::Messages::error(kShowmsgTitle,
                            QStringLiteral("对不起，【") + text + QStringLiteral("】不能为空！"));
        return 0;
    default:
        return 0;
    }
}
} // namespace

int showmsg() {
    return DataFrm ? showKind(DataFrm->msgkind, DataFrm->msgtext) : 0;
}

int showmsg(int kind, const QString& text) {
    if (!DataFrm)
        return showKind(kind, text); // tools and rule tests without a data module
    DataFrm->msgkind = kind;
    DataFrm->msgtext = text;
    return showmsg();
}

void clearform(QWidget* form) {
    if (!form)
        return;
    // Only the controls of this window, not those of windows it owns.
    auto own = [form](QWidget* w) { return w->window() == form->window(); };
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // The edit inside a combo box is the combo's text, emptied below.
        if (!own(e) || qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QDateEdit*>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QDateEdit* d : form->findChildren<QDateEdit*>())
        if (own(d))
            d->setDate(platform::clock().today());
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        if (!own(c))
            continue;
        if (c->isEditable())
            c->setEditText(QString());
        else
            c->setCurrentIndex(-1);
    }
}

namespace {
QString msgText() {
    return DataFrm ? DataFrm->msgtext : QString();
}
} // namespace

bool isnumber(const QString& text) {
    bool ok = false;
    text::strToFloat(text, &ok);
    if (ok)
        return true;
    showmsg(2, msgText());
    return false;
}

bool isdate(const QString& text) {
    if (parseDate(text).isValid())
        return true;
    showmsg(2, msgText());
    return false;
}

void centreOnMainWindow(QWidget* w) {
    if (!w)
        return;
    QWidget* on = w->parentWidget();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->objectName() == QLatin1String("Mainfrm"))
            on = t;
    if (on)
        w->move(on->geometry().center() - w->rect().center());
}

} // namespace stockroom
