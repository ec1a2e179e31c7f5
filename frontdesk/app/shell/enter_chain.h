// Enter in the entry windows: the focus moves along the window's own order of fields, or runs an
// action.
#pragma once
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace frontdesk {

// Enter in a field moves the focus to the next field of its chain, or runs an
// action. Installed on each field; owned by the window.
class EnterChain : public QObject {
public:
    explicit EnterChain(QObject* owner) : QObject(owner) {}
    void link(QWidget* from, QWidget* to);
    // Links each field of the order to the one after it.
    void chain(const QList<QWidget*>& order);
    void onEnter(QWidget* from, std::function<void()> action);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QObject*, std::function<void()>> actions_;
};

} // namespace frontdesk
