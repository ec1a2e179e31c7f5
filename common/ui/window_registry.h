// Window classes by the system's name ("Tfrm_member", "TFrmgoods").
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ui {

// Window classes by the system's name ("Tfrm_member", "TFrmgoods"). The main
// windows open what is registered here, so a subsystem adds a window by
// registering its factory, and a command whose window is missing stays off.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    void add(const QString& className, Factory f) { factories_.insert(className, std::move(f)); }
    bool has(const QString& className) const { return factories_.contains(className); }
    // Takes a class out again (tests that register stand-ins).
    void remove(const QString& className) { factories_.remove(className); }
    // A new instance, or nullptr when the class is not registered.
    QWidget* create(const QString& className, QWidget* parent) const {
        auto it = factories_.find(className);
        return it == factories_.end() ? nullptr : (*it)(parent);
    }
    QStringList names() const { return factories_.keys(); }
    // Creates each registered class of the list, hidden and without parent,
    // and hands it to keep. A creation that fails is reported and the rest
    // are still created (the programs' start-time windows).
    void createHidden(const QStringList& classes,
                      const std::function<void(const QString&, QWidget*)>& keep) const;

private:
    QHash<QString, Factory> factories_;
};

// Keeps a window made at start (without parent) above the window it is
// opened from, without tying its lifetime to it: the owner may close first.
void keepAbove(QWidget* w, QWidget* owner);

} // namespace ui
