// Key helpers of the customer windows: Enter chains between fields, number fields take number keys only.
#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace customers {

// Enter in a field moves the focus to the next field of its chain, or runs an
// action. Installed on each field; owned by the window.
class EnterChain : public QObject {
public:
    explicit EnterChain(QObject* owner) : QObject(owner) {}
    void link(QWidget* from, QWidget* to);
    void onEnter(QWidget* from, std::function<void()> action);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QObject*, std::function<void()>> actions_;
};

} // namespace customers
