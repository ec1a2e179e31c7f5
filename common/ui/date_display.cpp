// Date and time pickers show the system's "yyyy-mm-dd" and "hh:mm:ss" in any desktop language.
#include "common/ui/date_display.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPointer>
#include <QTimeEdit>

namespace ui {

namespace {

// The format a picker of each kind gets from Qt when nobody sets one.
struct LocaleFormats {
    QString date, time, dateTime;
};

const LocaleFormats& localeFormats() {
    static const LocaleFormats f = [] {
        LocaleFormats l;
        l.date = QDateEdit().displayFormat();
        l.time = QTimeEdit().displayFormat();
        l.dateTime = QDateTimeEdit().displayFormat();
        return l;
    }();
    return f;
}

class DateDisplay : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Polish)
            return false;
        auto* edit = qobject_cast<QDateTimeEdit*>(o);
        if (!edit)
            return false;
        const LocaleFormats& l = localeFormats();
        const QString f = edit->displayFormat();
        if (qobject_cast<QDateEdit*>(edit)) {
            if (f == l.date)
                edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        } else if (qobject_cast<QTimeEdit*>(edit)) {
            if (f == l.time)
                edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        } else if (f == l.dateTime) {
            edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return false;
    }
};

QPointer<DateDisplay>& dateDisplay() {
    static QPointer<DateDisplay> d;
    return d;
}

} // namespace

void installSystemDateDisplay(QApplication& app) {
    if (!dateDisplay()) {
        localeFormats(); // read before the filter watches the pickers it makes
        dateDisplay() = new DateDisplay(&app);
    }
    app.removeEventFilter(dateDisplay()); // installed once
    app.installEventFilter(dateDisplay());
}

} // namespace ui
