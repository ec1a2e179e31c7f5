// Where a window opens: never larger than the screen it opens on, centred on its parent.
#include "common/ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

// Fits and centres windows through one event filter on the application. The filter catches a
// window's Show event, marks the window with this property and hands it to placeWindow(); the mark
// keeps later showings from moving it again. keepOnScreen() works apart from the mark and starts
// from where the window stands.
const char* kPlaced = "salonPlaced";

bool isPlacedKind(const QWidget* w) {
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
        // A window first shown maximised gets no mark, so it is still placed when it is later
        // shown at normal size.
        return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    default:
        return false; // menus, pop-up lists, tips, the desktop
    }
}

class Placement : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (isPlacedKind(w) && !w->property(kPlaced).toBool()) {
                w->setProperty(kPlaced, true);
                placeWindow(w);
            }
        }
        return false;
    }
};

// The application owns the filter; QPointer turns null when it is destroyed, so a later install
// makes a new one.
QPointer<Placement>& placement() {
    static QPointer<Placement> p;
    return p;
}

} // namespace

void placeWindow(QWidget* w) {
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->isVisible() ? owner->screen() : w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // The frame (title bar, borders) counts against the screen too.
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    const QSize room = (avail.size() - frame).expandedTo(QSize(1, 1));
    if (w->width() > room.width() || w->height() > room.height()) {
        // The minimum must drop first, or resize() would stop at it. With room for 1364x698, a
        // 1400x600 window becomes 1364x600.
        w->setMinimumSize(w->minimumSize().boundedTo(room));
        w->resize(w->size().boundedTo(room));
    }
    QRect r(QPoint(), w->frameGeometry().size());
    r.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : avail.center());
    // Wholly on the screen.
    r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width() + 1)));
    // QRect::bottom() is top + height - 1, hence the + 1: an area from 0 to 1039 and a frame 600
    // high give a lowest top of 440. For a frame taller than the area, qMax() keeps the bounds in
    // order and the top edge wins.
    r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height() + 1)));
    w->move(r.topLeft());
}

void keepOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    const QSize room = (avail.size() - frame).expandedTo(QSize(1, 1));
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room));
    QRect r = w->frameGeometry();
    r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width() + 1)));
    r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height() + 1)));
    if (r.topLeft() != w->frameGeometry().topLeft())
        w->move(r.topLeft());
}

void installWindowPlacement(QApplication& app) {
    if (!placement())
        placement() = new Placement(&app);
    // Installing the same filter again does not double it; Qt only moves it to the front.
    app.installEventFilter(placement());
}

void removeWindowPlacement(QApplication& app) {
    if (placement())
        app.removeEventFilter(placement());
}

} // namespace ui
