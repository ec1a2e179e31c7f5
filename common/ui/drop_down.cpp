// Pick lists as drop-downs: over a window's fields, under the field they serve.
#include "common/ui/drop_down.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace ui {

namespace {

constexpr int kRows = 8;   // rows a drop-down shows before it scrolls
constexpr int kMargin = 4; // room kept to the window's (and the screen's) edges

class DropDown : public QObject {
public:
    DropDown(QAbstractItemView* list, QWidget* anchor)
        : QObject(list), list_(list), anchor_(anchor) {
        list_->installEventFilter(this);
        list_->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((o == list_ && e->type() == QEvent::Show) ||
            (list_ && o == list_->window() && e->type() == QEvent::Resize && list_->isVisible()))
            place();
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

    QPointer<QAbstractItemView> list_;
    QPointer<QWidget> anchor_;
};

} // namespace

void dropDownUnder(QAbstractItemView* list, QWidget* anchor) {
    new DropDown(list, anchor);
}

} // namespace ui
