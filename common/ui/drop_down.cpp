// Pick lists as drop-downs: over a window's fields, under the field they serve.
#include "common/ui/drop_down.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace ui {

namespace {

constexpr int kRows = 8;   // rows a drop-down shows before it scrolls
constexpr int kMargin = 4; // room kept to the window's (and the screen's) edges
const char* const kDropDownProperty = "salonDropDown";
const char* const kClosesProperty = "salonClosesWithWindow";

// Follows the window a list stands in: the list's window may change after
// the list is made (a page put in a frame), so it is looked up again each
// time the list shows.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(QAbstractItemView* list) : QObject(list), list_(list) {
        list_->installEventFilter(this);
        watchWindow();
    }

protected:
    void watchWindow() {
        QWidget* w = list_->window();
        if (w == window_)
            return;
        if (window_)
            window_->removeEventFilter(this);
        window_ = w;
        window_->installEventFilter(this);
    }
    // An event of the list's own window.
    bool ofWindow(QObject* o) const { return list_ && o == window_ && o == list_->window(); }

    QPointer<QAbstractItemView> list_;
    QPointer<QWidget> window_;
};

// However the window goes (Escape, 关闭, its frame's close button, hide()),
// its list goes with it: at the next opening no list stands over the fields
// for a click aimed at them to land on, nor offers the rows of the last use.
// Escape while a list is open closes the window's open lists only, and the
// keys go back to the field the list serves with what was typed in it: the
// list drops over the window, so Escape is how a user puts it away, and the
// window with its unsaved input must not go with it.
class CloseWithWindow : public WindowWatcher {
public:
    explicit CloseWithWindow(QAbstractItemView* list) : WindowWatcher(list) {
        list->setProperty(kClosesProperty, true);
    }
    void setField(QWidget* field) { field_ = field; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (list_ && o == list_ && e->type() == QEvent::Show) {
            watchWindow();
            typedIn_ = fieldOf(window_->focusWidget());
        } else if (ofWindow(o) && e->type() == QEvent::Hide && !list_->isHidden()) {
            list_->hide();
        } else if (ofWindow(o) && e->type() == QEvent::KeyPress && list_->isVisible() &&
                   static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            closeOpenLists();
            e->accept();
            return true;
        }
        return false;
    }

private:
    // w when it is a field of the list's window outside the list.
    QWidget* fieldOf(QWidget* w) const {
        if (!w || w->window() != window_ || w == list_ || list_->isAncestorOf(w))
            return nullptr;
        return w;
    }
    void closeOpenLists() {
        for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>())
            if (closesWithWindow(v) && v->window() == window_ && v->isVisible())
                v->hide();
        // The field the user is in, else where the user was typing as the
        // list opened (a click in the list may have taken the keys), else
        // the field it drops from.
        QWidget* back = fieldOf(window_->focusWidget());
        if (!back)
            back = typedIn_ ? typedIn_.data() : fieldOf(field_);
        if (back && back->isVisible() && back->isEnabled() && back->focusPolicy() != Qt::NoFocus)
            back->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> field_;   // the field it drops from, if it is a drop-down
    QPointer<QWidget> typedIn_; // the field that had the keys as it opened
};

class DropDown : public WindowWatcher {
public:
    DropDown(QAbstractItemView* list, QWidget* anchor) : WindowWatcher(list), anchor_(anchor) {
        list_->setProperty(kDropDownProperty, true);
    }
    void setAnchor(QWidget* anchor) {
        anchor_ = anchor;
        if (list_ && list_->isVisible())
            place();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!list_)
            return false;
        if (o == list_ && e->type() == QEvent::Show) {
            watchWindow();
            place();
        } else if (ofWindow(o) && e->type() == QEvent::Resize && list_->isVisible()) {
            place();
        }
        return false;
    }

private:
    // The width of the list's columns, the vertical header and the frame.
    int wantedWidth() const {
        auto* t = qobject_cast<QTableView*>(list_.data());
        if (!t)
            return list_->sizeHint().width();
        int w = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
        if (t->verticalHeader()->isVisible())
            w += t->verticalHeader()->width();
        for (int c = 0; t->model() && c < t->model()->columnCount(); ++c)
            if (!t->isColumnHidden(c))
                w += t->columnWidth(c);
        return w;
    }
    int wantedHeight() const {
        auto* t = qobject_cast<QTableView*>(list_.data());
        const int row =
            t ? t->verticalHeader()->defaultSectionSize() : list_->fontMetrics().height();
        const int head = t && t->horizontalHeader()->isVisible()
                             ? t->horizontalHeader()->sizeHint().height()
                             : 0;
        return head + kRows * row + 2 * list_->frameWidth() +
               list_->horizontalScrollBar()->sizeHint().height();
    }
    void place() {
        if (!list_ || !anchor_)
            return;
        QWidget* host = list_->parentWidget();
        if (!host)
            return;
        const QRect field(anchor_->mapTo(host, QPoint(0, 0)), anchor_->size());
        // Within the window, and of the window what the screen shows (a
        // window dragged partly off the screen keeps its lists on it).
        QRect room = host->rect();
        if (const QScreen* screen = host->screen()) {
            const QRect avail = screen->availableGeometry();
            room &= QRect(host->mapFromGlobal(avail.topLeft()), avail.size());
        }
        room.adjust(kMargin, kMargin, -kMargin, -kMargin);
        if (room.isEmpty())
            room = host->rect();
        const int width = qMax(1, qMin(qMax(wantedWidth(), anchor_->width()), room.width()));
        const int left =
            qBound(room.left(), field.left(), qMax(room.left(), room.right() + 1 - width));
        const int below = room.bottom() - field.bottom();
        const int above = field.top() - room.top();
        int height = wantedHeight();
        int top = field.bottom() + 1;
        if (below < height && above > below) {
            height = qMin(height, above);
            top = field.top() - height;
        } else {
            height = qMin(height, qMax(below, 1));
        }
        list_->setGeometry(left, top, width, height);
        list_->raise();
    }

    QPointer<QWidget> anchor_;
};

} // namespace

namespace {
template <class Helper> Helper* helperOf(QAbstractItemView* list) {
    for (QObject* c : list->children())
        if (auto* w = dynamic_cast<Helper*>(c))
            return w;
    return nullptr;
}
CloseWithWindow* closer(QAbstractItemView* list) {
    CloseWithWindow* c = helperOf<CloseWithWindow>(list);
    return c ? c : new CloseWithWindow(list);
}
} // namespace

void dropDownUnder(QAbstractItemView* list, QWidget* anchor) {
    if (DropDown* d = helperOf<DropDown>(list))
        d->setAnchor(anchor);
    else
        new DropDown(list, anchor);
    closer(list)->setField(anchor);
}

void closeWithWindow(QAbstractItemView* list) {
    closer(list);
}

bool closesWithWindow(const QWidget* w) {
    return w && w->property(kClosesProperty).toBool();
}

bool isDropDown(const QWidget* w) {
    return w && w->property(kDropDownProperty).toBool();
}

} // namespace ui
