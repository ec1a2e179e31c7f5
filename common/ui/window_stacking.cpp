// Which window stands above which: a kept-on-top window's dialogs and previews come above it.
#include "common/ui/window_stacking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

const char* kLifted = "salonKeptOnTopFor";

bool isStackedKind(const QWidget* w) {
    if (!w->isWindow())
        return false;
    const Qt::WindowType t = w->windowType();
    return t == Qt::Window || t == Qt::Dialog; // menus, pop-up lists and tips stand apart
}

bool keptOnTop(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window w belongs to, through its parents, that is kept on top.
bool ownerKeptOnTop(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() && keptOnTop(p))
            return true;
    return false;
}

bool anyKeptOnTopShown(const QWidget* except) {
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (const QWidget* t : tops)
        if (t != except && t->isVisible() && isStackedKind(t) && keptOnTop(t))
            return true;
    return false;
}

// Changes the hint without QWidget::setWindowFlags, which hides the window
// (and so would end a modal dialog's exec()); the window system hears of it
// through the native window, before the window is mapped on a show.
void setKeptOnTop(QWidget* w, bool on) {
    Qt::WindowFlags f = w->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, on);
    w->overrideWindowFlags(f);
    if (QWindow* h = w->windowHandle())
        h->setFlags(f);
}

class Stacking : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // A window the window system minimises or restores keeps its place.
        if (!o->isWidgetType() || e->spontaneous() ||
            (e->type() != QEvent::Show && e->type() != QEvent::Hide))
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!isStackedKind(w))
            return false;
        if (e->type() == QEvent::Show) {
            // The show event comes before the window is mapped.
            if (!keptOnTop(w) && (ownerKeptOnTop(w) || (w->isModal() && anyKeptOnTopShown(w)))) {
                setKeptOnTop(w, true);
                w->setProperty(kLifted, true);
            }
        } else if (w->property(kLifted).toBool()) {
            w->setProperty(kLifted, false);
            setKeptOnTop(w, false);
        }
        return false;
    }
};

QPointer<Stacking>& stacking() {
    static QPointer<Stacking> s;
    return s;
}

} // namespace

void installWindowStacking(QApplication& app) {
    if (!stacking())
        stacking() = new Stacking(&app);
    app.removeEventFilter(stacking()); // installed once
    app.installEventFilter(stacking());
}

void removeWindowStacking(QApplication& app) {
    if (stacking())
        app.removeEventFilter(stacking());
}

void putUnderWindowInUse(QWidget* under, QWidget* inUse) {
    // The window in use last, its farthest owner first: each raise puts one
    // window on top.
    QList<QWidget*> chain;
    for (QWidget* w = inUse ? inUse->window() : nullptr; w && !chain.contains(w);) {
        if (w != under && w->isVisible())
            chain.prepend(w);
        QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (!owner && w->windowHandle() && w->windowHandle()->transientParent())
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->windowHandle() == w->windowHandle()->transientParent())
                    owner = t;
        w = owner;
    }
    for (QWidget* w : chain)
        w->raise();
}

} // namespace ui
