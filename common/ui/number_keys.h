// The one key filter for number and money fields: digits and '.' type, every
// editing, moving and shortcut key passes, any other typed character is refused.
#pragma once
#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

namespace ui {

// True when the key press types a character a number field refuses: a
// printable character other than a digit or '.', typed without Ctrl, Alt or
// Meta. Backspace, Delete, Tab, Enter, Escape, the arrows and shortcuts such
// as Ctrl+A, Ctrl+C and Ctrl+V are never refused.
bool refusedNumberKey(const QKeyEvent& k);

// Watches number fields; a refused key is dropped with "键入信息非法,请核对！"
// under the given title. Owned by the object it is made for.
class NumberKeys : public QObject {
public:
    NumberKeys(QObject* owner, QString title);
    // Watches w (and the line edit of an editable combo box).
    void watch(QWidget* w);
    // A filter of its own on w, titled title.
    static NumberKeys* install(QWidget* w, const QString& title);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString title_;
};

} // namespace ui
