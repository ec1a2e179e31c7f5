// Panel <-> record helpers.
#include "frontdesk/app/shell/panel_fill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

namespace frontdesk {
namespace {
// Only direct children count, which keeps out nested panels and the inner line edits of date edits
// and combo boxes.
QList<QWidget*> directChildren(QWidget* c) {
    return c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}
const char* kOptionalDate = "optionalDate";
} // namespace

void makeOptionalDate(QDateEdit* d) {
    // This mark tells an optional date from an ordinary one that merely stands at its lowest day.
    d->setProperty(kOptionalDate, true);
    d->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text in place of the lowest date. It has to be a space, since an empty text
    // switches the feature off. 1 January 1900 can therefore not be entered as a real date.
    d->setSpecialValueText(QStringLiteral(" "));
    setEmptyDate(d);
}

bool isEmptyDate(const QDateEdit* d) {
    return d->property(kOptionalDate).toBool() && d->date() == d->minimumDate();
}

void setEmptyDate(QDateEdit* d) {
    d->setDate(d->minimumDate());
}

// A field without a matching control is left out of the result, which differs from a blank
// control, whose field is present with an empty text.
QVariantMap valuesFromControls(QWidget* container, const QStringList& fields) {
    QVariantMap v;
    const QList<QWidget*> kids = directChildren(container);
    for (const QString& f : fields) {
        for (QWidget* w : kids) {
            if (w->objectName() != f)
                continue;
            if (auto* d = qobject_cast<QDateEdit*>(w)) {
                v.insert(f, isEmptyDate(d) ? QString() : d->date().toString("yyyy-MM-dd"));
                break;
            }
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                v.insert(f, e->text().trimmed());
                break;
            }
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                v.insert(f, c->currentText().trimmed());
                break;
            }
        }
    }
    return v;
}

void clearControls(QWidget* panel) {
    for (QWidget* w : directChildren(panel)) {
        if (auto* d = qobject_cast<QDateEdit*>(w)) {
            // An ordinary date edit keeps its date, as it has no empty state.
            if (d->property(kOptionalDate).toBool())
                setEmptyDate(d);
            continue;
        }
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A fixed list cannot take free text, so it is emptied by selecting no item.
            if (c->isEditable())
                c->setEditText(QString());
            else
                c->setCurrentIndex(-1);
        }
    }
}

// Record keys match a field in any letter case, but object names must match exactly. A field the
// record lacks gives an empty text, which blanks its line edit instead of leaving the previous
// record's value.
void fillControls(QWidget* container, const QVariantMap& record, const QStringList& fields) {
    const QList<QWidget*> kids = directChildren(container);
    for (const QString& f : fields) {
        QString text;
        for (auto it = record.begin(); it != record.end(); ++it)
            if (it.key().compare(f, Qt::CaseInsensitive) == 0)
                text = it.value().toString().trimmed();
        for (QWidget* w : kids) {
            if (w->objectName() != f)
                continue;
            if (auto* d = qobject_cast<QDateEdit*>(w)) {
                // Only the date part is read, so "2024-03-05 14:07:09" gives 5 March 2024. When
                // the text is no date, an optional edit is emptied and an ordinary one keeps the
                // date it had.
                QDate dt = QDate::fromString(text.left(10), "yyyy-MM-dd");
                if (dt.isValid())
                    d->setDate(dt);
                else if (d->property(kOptionalDate).toBool())
                    setEmptyDate(d);
                break;
            }
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->setText(text);
                break;
            }
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                // A combo box that is not editable changes only if the text is among its items;
                // otherwise its old choice stays.
                c->setCurrentText(text);
                break;
            }
        }
    }
}

} // namespace frontdesk
