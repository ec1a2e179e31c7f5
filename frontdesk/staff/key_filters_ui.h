// Key helpers of the staff windows: Enter moves on as Tab does.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace staff {

// Enter moves the focus to the next control, as Tab does, in every control
// of the window it is installed on (the window's own Enter would otherwise
// press its default button).
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Watches every child of window now present.
    static EnterAsTab* install(QWidget* window);
    // Controls where Enter does something else: the filter leaves them be.
    void except(QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit EnterAsTab(QWidget* window);
    QWidget* window_;
    QList<QPointer<QWidget>> except_;
};

} // namespace staff
