// Geometry checks of the windows a cashier uses: fields that stay put, texts that are not cut.
#include "support/geometry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "common/ui/drop_down.h"
#include "common/ui/skin.h"

#include <algorithm>

namespace testing_support {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

bool layoutHolds(const QLayout* l, const QWidget* w) {
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w || layoutHolds(item->layout(), w))
            return true;
    }
    return false;
}

namespace {
bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}
// The width a spin box shows its text in: the contents of its line edit (the
// style's, less the line's text margins and the 2 px Qt keeps each side of
// the text), up to the left edge of its buttons.
int spinTextRoom(const QAbstractSpinBox* spin) {
    const QLineEdit* line = spin->findChild<QLineEdit*>();
    if (!line)
        return 0;
    QStyleOptionFrame lo;
    lo.initFrom(line);
    lo.lineWidth =
        line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &lo, line) : 0;
    QRect text = line->style()->subElementRect(QStyle::SE_LineEditContents, &lo, line);
    text = text.marginsRemoved(line->textMargins()).adjusted(2, 0, -2, 0);
    text.translate(line->pos());
    if (spin->buttonSymbols() != QAbstractSpinBox::NoButtons) {
        QStyleOptionSpinBox so;
        so.initFrom(spin);
        so.subControls = QStyle::SC_All;
        so.frame = spin->hasFrame();
        so.buttonSymbols = spin->buttonSymbols();
        const QStyle* st = spin->style();
        const QRect up = st->subControlRect(QStyle::CC_SpinBox, &so, QStyle::SC_SpinBoxUp, spin);
        const QRect down =
            st->subControlRect(QStyle::CC_SpinBox, &so, QStyle::SC_SpinBoxDown, spin);
        text.setRight(std::min({text.right(), up.left() - 1, down.left() - 1}));
    }
    return text.width();
}

// What the text of a spin box needs, with the widest digit in each digit's
// place: any value of its format fits where this does.
int spinTextNeed(const QAbstractSpinBox* spin) {
    const QFontMetrics fm = spin->findChild<QLineEdit*>()
                                ? spin->findChild<QLineEdit*>()->fontMetrics()
                                : spin->fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest))
            widest = QLatin1Char(d);
    QString t = spin->text();
    for (QChar& c : t)
        if (c.isDigit())
            c = widest;
    return fm.horizontalAdvance(t);
}

// A list that opens over the window's fields or among them: a drop-down or
// another pick list the program made to close with its window, or a list its
// parent's layout does not hold (placed over the others by hand).
bool isPickList(const QWidget* w) {
    if (!qobject_cast<const QAbstractItemView*>(w))
        return false;
    if (ui::isDropDown(w) || ui::closesWithWindow(w))
        return true;
    const QWidget* p = w->parentWidget();
    return p && p->layout() && !layoutHolds(p->layout(), w) &&
           !qobject_cast<const QAbstractItemView*>(p->parentWidget()); // a view's own parts
}

QList<QWidget*> pickListsOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && isPickList(w))
            out << w;
    return out;
}

void showAndSettle(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::processEvents();
}

// Opens every pick list of window as a user would first: a key into each of
// its first fields, then each list still closed as its opener shows it. The
// lists, with those the keys opened.
QList<QWidget*> openPickLists(QWidget* window, QList<QWidget*> lists) {
    QList<QWidget*> closed;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
        if (v->window() == window && v->isHidden())
            closed << v;
    int typed = 0;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (typed == 4 || !window->isVisible())
            break;
        if (!e->isVisibleTo(window) || !e->isEnabled() || e->isReadOnly() ||
            qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("1"));
        ++typed;
    }
    for (QWidget* v : closed)
        if (!v->isHidden() && !lists.contains(v))
            lists << v; // a list that opens as the user types
    for (QWidget* l : lists)
        if (window->isVisible() && l->isHidden())
            l->show();
    QApplication::processEvents();
    return lists;
}

// A desktop's frame around window: a title bar and thin borders, or what the
// platform reports where that is more (the test platform's is 2 px all round).
QSize desktopFrame(const QWidget* window) {
    return (window->frameGeometry().size() - window->geometry().size()).expandedTo(QSize(8, 31));
}

// As window opens on a desktop: no larger than the room such a frame leaves
// on its screen (unless it is maximized).
void fitUnderDesktopFrame(QWidget* window) {
    const QSize room = window->screen()->availableGeometry().size() - desktopFrame(window);
    const bool full = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!full && (window->width() > room.width() || window->height() > room.height()))
        window->resize(window->size().boundedTo(room));
    QApplication::processEvents();
}

// A field a user types into (not the editor inside a box or a spin box).
bool takesKeys(const QLineEdit* e, const QWidget* window) {
    return e && e->isVisibleTo(window) && e->isEnabled() && !e->isReadOnly() &&
           !qobject_cast<QComboBox*>(e->parentWidget()) &&
           !qobject_cast<QAbstractSpinBox*>(e->parentWidget());
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What list, just opened, did to window (its size `before`): the window
// resized or its frame off the screen, the list outside the window or the
// screen.
QStringList openedListFaults(QWidget* window, const QAbstractItemView* list, const QSize& before) {
    QStringList out;
    if (window->size() != before)
        out << moved(FieldPlaces{before, {}}, FieldPlaces{window->size(), {}});
    const QRect avail = window->screen()->availableGeometry();
    const QSize frame = desktopFrame(window);
    const QSize framed = window->size() + frame;
    if (!avail.contains(window->frameGeometry()) || framed.width() > avail.width() ||
        framed.height() > avail.height())
        out << QStringLiteral("window %1 under a frame of %2x%3 off the screen %4")
                   .arg(rectText(window->frameGeometry()))
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(rectText(avail));
    const QRect at(list->mapTo(window, QPoint(0, 0)), list->size());
    if (!window->rect().contains(at))
        out << QStringLiteral("list at %1 outside the window's %2x%3")
                   .arg(rectText(at))
                   .arg(window->width())
                   .arg(window->height());
    const QRect onScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
    if (!avail.contains(onScreen))
        out << QStringLiteral("list at %1 off the screen %2")
                   .arg(rectText(onScreen), rectText(avail));
    return out;
}

// Escape, where the keys are: the window's focus field, or the window.
void pressEscape(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == window ? f : window, Qt::Key_Escape);
    QApplication::processEvents();
}

// Closes window the way named; false when it has no such way.
bool closeOneWay(QWidget* window, const QString& way) {
    if (way == QLatin1String("Escape")) {
        // The first Escape closes a list open over the window, the next the window.
        for (int i = 0; i < 2 && window->isVisible(); ++i)
            pressEscape(window);
    } else if (way == QLatin1String("关闭")) {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            QString t = b->text();
            t.remove(QLatin1Char(' ')).remove(QLatin1Char('&'));
            if (t == way && b->isVisibleTo(window) && b->isEnabled())
                button = b;
        }
        if (!button)
            return false;
        button->click();
    } else if (way == QLatin1String("close()")) {
        window->close();
    } else {
        window->hide();
    }
    QApplication::processEvents();
    return true;
}
} // namespace

FieldPlaces fieldPlaces(QWidget* window) {
    FieldPlaces p;
    p.window = window->size();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Fields of the window itself, not the parts of a box or a grid.
        if (!isField(w) || w->objectName().isEmpty() || !w->isVisibleTo(window) ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        p.fields.insert(w->objectName(), QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    }
    return p;
}

QStringList moved(const FieldPlaces& before, const FieldPlaces& after) {
    QStringList out;
    if (before.window != after.window)
        out << QStringLiteral("window %1x%2 -> %3x%4")
                   .arg(before.window.width())
                   .arg(before.window.height())
                   .arg(after.window.width())
                   .arg(after.window.height());
    for (auto it = before.fields.begin(); it != before.fields.end(); ++it) {
        const QRect now = after.fields.value(it.key());
        if (now != it.value())
            out << it.key() + ": " + rectText(it.value()) + " -> " + rectText(now);
    }
    return out;
}

void checkPickLists(const QList<PickListCase>& cases, const PickListChecks& checks) {
    for (const PickListCase& c : cases) {
        c.window->show();
        QApplication::processEvents();
        EXPECT_TRUE(c.window->screen()->availableGeometry().contains(c.window->frameGeometry()))
            << c.what;
        if (checks.textsWhole)
            EXPECT_EQ(cutTexts(c.window), QStringList()) << c.what;
        const FieldPlaces before = fieldPlaces(c.window);
        if (c.field) {
            c.field->clear();
            QTest::keyClicks(c.field, c.typed);
        } else {
            QTest::mouseClick(c.opener, Qt::LeftButton);
        }
        QApplication::processEvents();
        EXPECT_TRUE(c.list->isVisible()) << c.what;
        if (!c.list->isVisible()) {
            c.window->hide();
            continue;
        }
        EXPECT_EQ(moved(before, fieldPlaces(c.window)), QStringList()) << c.what << " opening";
        if (c.field) {
            const QRect field(c.field->mapTo(c.window, QPoint(0, 0)), c.field->size());
            if (checks.clearOfField)
                EXPECT_FALSE(c.list->geometry().intersects(field)) << c.what;
            // Beside its field (under it, or above it where the window has no
            // room below), and within the window.
            if (checks.besideField) {
                EXPECT_TRUE(c.list->y() == field.bottom() + 1 ||
                            c.list->geometry().bottom() + 1 == field.y())
                    << c.what;
                EXPECT_TRUE(c.window->rect().contains(c.list->geometry())) << c.what;
            }
        }
        checks.close(c);
        QApplication::processEvents();
        if (checks.closeHides)
            EXPECT_FALSE(c.list->isVisible()) << c.what;
        EXPECT_EQ(moved(before, fieldPlaces(c.window)), QStringList()) << c.what << " closing";
        c.window->hide();
    }
}

QStringList screenFitFaults(QWidget* window) {
    QStringList out;
    const bool wasVisible = window->isVisible();
    const QPointer<QWidget> alive(window);
    showAndSettle(window);
    if (!alive || !window->isVisible())
        return out; // it closed itself as it opened (nothing to show)
    const QRect avail = window->screen()->availableGeometry();
    const QSize frame = desktopFrame(window);
    const QSize room = avail.size() - frame;
    QSize least = window->minimumSize();
    if (window->layout() && window->layout()->sizeConstraint() != QLayout::SetNoConstraint)
        least = least.expandedTo(window->layout()->totalMinimumSize());
    if (least.width() > room.width() || least.height() > room.height())
        out << QStringLiteral("cannot shrink below %1x%2 (room %3x%4 under a frame of %5x%6)")
                   .arg(least.width())
                   .arg(least.height())
                   .arg(room.width())
                   .arg(room.height())
                   .arg(frame.width())
                   .arg(frame.height());
    fitUnderDesktopFrame(window);
    if (window->layout())
        window->layout()->activate();
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (v->window() != window || !v->isVisibleTo(window) || ui::isDropDown(v) ||
            isPickList(v) || qobject_cast<QAbstractItemView*>(v->parentWidget()))
            continue;
        // Inside a scroll area a list scrolls into view with what it stands in.
        bool scrolls = false;
        for (QWidget* p = v->parentWidget(); p && p != window; p = p->parentWidget())
            scrolls = scrolls || qobject_cast<QScrollArea*>(p);
        const QRect at(v->mapTo(window, QPoint(0, 0)), v->size());
        if (!scrolls && !window->rect().contains(at))
            out << QStringLiteral("%1 at %2,%3 %4x%5 outside the window's %6x%7")
                       .arg(nameOf(v))
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(window->width())
                       .arg(window->height());
        const auto* t = qobject_cast<QTableView*>(v);
        const int row = t ? t->verticalHeader()->defaultSectionSize()
                          : qMax(v->sizeHintForRow(0), v->fontMetrics().height());
        const int rows = row > 0 ? v->viewport()->height() / row : 0;
        if (rows < 3)
            out << QStringLiteral("%1 shows %2 rows (%3 px) at a window of %4x%5")
                       .arg(nameOf(v))
                       .arg(rows)
                       .arg(v->viewport()->height())
                       .arg(window->width())
                       .arg(window->height());
    }
    if (!wasVisible)
        window->hide();
    return out;
}

namespace {
// The lists one click or key opened, the field the keys were in as they
// opened (where Escape gives them back), how, and the window's size before it.
using OpenedLists = std::function<void(const QList<QAbstractItemView*>& lists, QWidget* keys,
                                       const QString& how, const QSize& before)>;

// The buttons that open a list beside a field ("…").
bool opensAList(const QAbstractButton* b) {
    const QString t = b->text().trimmed();
    return t == QLatin1String("...") || t == QStringLiteral("…");
}

// The page of each tab control of window in turn: the control and the page
// shown, then the first page shown again. A page the window keeps from
// showing (it refuses the change) is passed over.
void forEachPage(QWidget* window, const std::function<void()>& walk) {
    const QPointer<QWidget> alive(window);
    walk();
    if (!alive)
        return;
    QList<QPointer<QTabWidget>> controls;
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        controls << t;
    for (const QPointer<QTabWidget>& tabs : controls) {
        if (!alive || !tabs || tabs->window() != window)
            continue;
        const int first = tabs->currentIndex();
        for (int i = 0; alive && tabs && i < tabs->count() && window->isVisible(); ++i) {
            if (i == first)
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            if (tabs && tabs->currentIndex() == i)
                walk();
        }
        if (alive && tabs && window->isVisible())
            tabs->setCurrentIndex(first);
        QApplication::processEvents();
    }
}

// Opens window's pick lists as a user does, shown as screenFitFaults shows
// it, on each page of its tab controls: each field that takes keys is
// clicked into and typed into, one key at a time of the digits and letters
// codes begin with, until a list opens at it; the same key again and Enter
// then take the list's row, as a cashier picks, which may open the next
// field's list; each "…" button is clicked. A list counts as opened by a
// step when it shows at it, or stands open where the step put the keys
// (one list serving several fields); `opened` runs for each list and field
// not met before. A window that closed (at a key, or in `opened`) is shown
// again for the next step. The window is hidden again afterwards.
void openListsByTyping(QWidget* window, const OpenedLists& opened) {
    // The keys the salon's codes begin with: digits, then capitals.
    static const QString keys = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const bool wasVisible = window->isVisible();
    const QPointer<QWidget> alive(window);
    showAndSettle(window);
    if (!alive || !window->isVisible())
        return; // it closed itself as it opened
    fitUnderDesktopFrame(window);
    // The lists that may open: those shut as the window shows, and those it
    // makes as the user works.
    QList<const QWidget*> atStart;
    QList<QPointer<QAbstractItemView>> closed;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        atStart << v;
        if (v->window() == window && v->isHidden() &&
            !qobject_cast<QAbstractItemView*>(v->parentWidget()))
            closed << v;
    }
    auto gatherNew = [&] {
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
            if (!atStart.contains(v) && !closed.contains(v) && v->window() == window &&
                !qobject_cast<QAbstractItemView*>(v->parentWidget()))
                closed << v;
    };
    QList<QPair<const QWidget*, const QWidget*>> seen; // a list and the keys' field
    // Where the keys are, and which lists are shut, before a step.
    struct Before {
        QSize size;
        QPointer<QWidget> keys;
        QList<const QWidget*> shut;
    };
    auto before = [&] {
        gatherNew();
        Before b{window->size(), QApplication::focusWidget(), {}};
        for (const QPointer<QAbstractItemView>& v : closed)
            if (v && !v->isVisible())
                b.shut << v;
        return b;
    };
    // Runs `opened` for the lists the step opened; false when none did.
    auto check = [&](Before b, const QString& how) {
        if (!alive || !window->isVisible())
            return false;
        const qsizetype known = closed.size();
        gatherNew();
        for (qsizetype i = known; i < closed.size(); ++i)
            b.shut << closed[i].data(); // made by the step
        QWidget* at = QApplication::focusWidget();
        if (at && at->window() != window)
            at = nullptr;
        const bool moved = at != b.keys.data();
        QList<QAbstractItemView*> lists;
        for (const QPointer<QAbstractItemView>& v : closed) {
            if (!v || !v->isVisible() || (!b.shut.contains(v) && !moved) ||
                seen.contains({v.data(), at}))
                continue;
            seen.append({v.data(), at});
            lists << v;
        }
        if (!lists.isEmpty())
            opened(lists, at, how, b.size);
        return !lists.isEmpty();
    };
    auto reshow = [&] {
        if (alive && !window->isVisible())
            showAndSettle(window); // it closed itself at a key
    };
    // The key in place of what the field holds, as a user types over it.
    auto typeOver = [](QLineEdit* e, QChar key) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString(key));
        QApplication::processEvents();
    };
    auto walk = [&] {
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            fields << e;
        for (const QPointer<QLineEdit>& e : fields) {
            if (!alive)
                return;
            reshow();
            if (!e || !takesKeys(e, window))
                continue;
            // A click into the field first, as a user puts the cursor there.
            const Before clicked = before();
            QTest::mouseClick(e, Qt::LeftButton);
            QApplication::processEvents();
            if (check(clicked, QStringLiteral("a click in ") + nameOf(e)))
                continue;
            for (const QChar key : keys) {
                if (!alive || !e)
                    return;
                reshow();
                if (!takesKeys(e, window))
                    break;
                const Before typed = before();
                typeOver(e, key);
                if (!check(typed, QStringLiteral("\"%1\" in %2").arg(key).arg(nameOf(e))))
                    continue;
                // Enter takes the list's row: the pick may open the next list.
                reshow();
                if (alive && e && takesKeys(e, window)) {
                    typeOver(e, key);
                    const Before picked = before();
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                : e.data(),
                                    Qt::Key_Return);
                    QApplication::processEvents();
                    check(picked,
                          QStringLiteral("Enter after \"%1\" in %2").arg(key).arg(nameOf(e)));
                }
                break;
            }
            reshow();
            if (alive && e && takesKeys(e, window)) {
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e, Qt::Key_Backspace);
                QApplication::processEvents();
            }
        }
        for (const QPointer<QAbstractButton>& b : window->findChildren<QAbstractButton*>()) {
            reshow();
            if (!alive || !b || !b->isVisibleTo(window) || !b->isEnabled() || !opensAList(b))
                continue;
            const Before pressed = before();
            QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
            check(pressed, QStringLiteral("a click on ") + nameOf(b));
        }
    };
    forEachPage(window, walk);
    if (alive && !wasVisible)
        window->hide();
}

QString namesOf(const QList<QAbstractItemView*>& lists) {
    QStringList names;
    for (const QAbstractItemView* l : lists)
        names << nameOf(l);
    return names.join(u',');
}
} // namespace

QStringList pickListFaults(QWidget* window) {
    QStringList out;
    openListsByTyping(window, [&](const QList<QAbstractItemView*>& lists, QWidget*,
                                  const QString& how, const QSize& before) {
        for (const QAbstractItemView* v : lists)
            for (const QString& f : openedListFaults(window, v, before))
                out << QStringLiteral("%1 at %2: %3").arg(nameOf(v), how, f);
    });
    return out;
}

void openPickListsByTyping(
    QWidget* window,
    const std::function<void(const QList<QAbstractItemView*>& lists, const QString& how)>& opened) {
    openListsByTyping(window, [&](const QList<QAbstractItemView*>& lists, QWidget*,
                                  const QString& how, const QSize&) { opened(lists, how); });
}

QStringList pickListEscapeFaults(QWidget* window) {
    QStringList out;
    const QPointer<QWidget> alive(window);
    // A pick list standing open from the start (in a page not shown yet, too)
    // would take the window's Escape.
    const bool wasVisible = window->isVisible();
    showAndSettle(window);
    if (!alive)
        return out;
    for (const QWidget* l : pickListsOf(window))
        if (ui::closesWithWindow(l) && !l->isHidden())
            out << nameOf(l) + QStringLiteral(" open as the window opens");
    openListsByTyping(window, [&](const QList<QAbstractItemView*>& lists, QWidget* field,
                                  const QString& how, const QSize&) {
        const QString at = QStringLiteral("%1 at %2").arg(namesOf(lists), how);
        auto* line = qobject_cast<QLineEdit*>(field);
        const QString typed = line ? line->text() : QString();
        pressEscape(window);
        for (const QAbstractItemView* l : lists)
            if (l->isVisible())
                out << QStringLiteral("%1: %2 open after Escape").arg(at, nameOf(l));
        if (!alive || !window->isVisible()) {
            out << at + QStringLiteral(": Escape closed the window");
            return;
        }
        const QWidget* keys = QApplication::focusWidget();
        if (field && keys != field)
            out << QStringLiteral("%1: the keys with %2 in place of %3")
                       .arg(at, keys ? nameOf(keys) : "nobody", nameOf(field));
        if (line && line->text() != typed)
            out << QStringLiteral("%1: \"%2\" became \"%3\"").arg(at, typed, line->text());
        pressEscape(window);
        if (alive && window->isVisible())
            out << at + QStringLiteral(": a second Escape left the window open");
    });
    if (alive && !wasVisible)
        window->hide();
    return out;
}

void expectEachFitsTheScreen(QStringList classes,
                             const std::function<QWidget*(const QString&)>& kept,
                             const std::function<QWidget*(const QString&)>& make,
                             const std::function<QStringList(QWidget*)>& faults) {
    classes.sort();
    for (const QString& cls : classes) {
        QWidget* w = kept(cls);
        QPointer<QWidget> made; // a window may delete itself as it closes
        if (!w)
            w = made = make(cls);
        if (!w)
            continue;
        EXPECT_EQ(faults(w), QStringList()) << cls.toStdString();
        delete made.data();
    }
}

QStringList listsOpenAfterClosing(QWidget* window) {
    QStringList out;
    for (const QString way : {QStringLiteral("Escape"), QStringLiteral("关闭"),
                              QStringLiteral("close()"), QStringLiteral("hide()")}) {
        showAndSettle(window);
        const QList<QWidget*> lists = openPickLists(window, pickListsOf(window));
        if (lists.isEmpty()) {
            window->hide();
            return out;
        }
        if (!window->isVisible())
            continue; // the window closed itself at a key (nothing stays over it)
        if (!closeOneWay(window, way))
            continue;
        // A window that stays at this way (a question asked, a key it uses
        // itself) is hidden as the program would hide it.
        if (window->isVisible())
            window->hide();
        showAndSettle(window);
        const FieldPlaces fields = fieldPlaces(window);
        for (QWidget* l : lists) {
            if (!l->isVisible())
                continue;
            out << QStringLiteral("%1: %2 open").arg(way, nameOf(l));
            const QRect at(l->mapTo(window, QPoint(0, 0)), l->size());
            for (auto it = fields.fields.begin(); it != fields.fields.end(); ++it)
                if (at.intersects(it.value()))
                    out << QStringLiteral("%1: %2 over %3").arg(way, nameOf(l), it.key());
        }
        window->hide();
        QApplication::processEvents();
    }
    return out;
}

void expectNoListOpenAfterClosing(const QStringList& classes,
                                  const std::function<QWidget*(const QString&)>& made,
                                  const std::function<bool(const QString&)>& registered) {
    for (const QString& cls : classes) {
        QWidget* w = made(cls);
        if (!w) {
            EXPECT_FALSE(registered(cls)) << cls.toStdString() << " not made at start";
            continue; // a class this program does not make at start
        }
        EXPECT_EQ(listsOpenAfterClosing(w), QStringList()) << cls.toStdString();
    }
}

QStringList cutTexts(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* t = qobject_cast<QTableView*>(w)) {
            const QHeaderView* h = t->horizontalHeader();
            const QAbstractItemModel* m = t->model();
            for (int c = 0; m && c < m->columnCount(); ++c) {
                if (t->isColumnHidden(c))
                    continue;
                const QString heading = m->headerData(c, Qt::Horizontal).toString();
                const int need = h->fontMetrics().horizontalAdvance(heading) + 8;
                if (h->sectionSize(c) < need)
                    out << QStringLiteral("%1 heading \"%2\": %3 < %4")
                               .arg(nameOf(t), heading)
                               .arg(h->sectionSize(c))
                               .arg(need);
            }
            continue;
        }
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                          qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
        if (!text || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && (l->wordWrap() || l->text().isEmpty()))
            continue;
        // A date or number beside its spin buttons: its text fits the part of
        // its line the buttons leave, inside the line's own margins.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            const int room = spinTextRoom(spin);
            const int need = spinTextNeed(spin);
            if (room < need)
                out << QStringLiteral("%1 \"%2\": %3 < %4")
                           .arg(nameOf(w), spin->text())
                           .arg(room)
                           .arg(need);
        }
        if (w->width() < w->sizeHint().width())
            out << QStringLiteral("%1: %2 < %3")
                       .arg(nameOf(w))
                       .arg(w->width())
                       .arg(w->sizeHint().width());
    }
    return out;
}

QStringList columnsCut(const QTableView* grid) {
    QStringList out;
    const QHeaderView* h = grid->horizontalHeader();
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; m && c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int right = h->sectionPosition(c) + h->sectionSize(c);
        if (right > grid->viewport()->width())
            out << QStringLiteral("%1: %2+%3 > %4")
                       .arg(m->headerData(c, Qt::Horizontal).toString())
                       .arg(h->sectionPosition(c))
                       .arg(h->sectionSize(c))
                       .arg(grid->viewport()->width());
    }
    return out;
}

QStringList previewHindrances(QWidget* d) {
    QStringList out;
    auto within = [d](const QWidget* w) { return QRect(w->mapTo(d, QPoint(0, 0)), w->size()); };
    auto* bar = d->findChild<QToolBar*>();
    if (!bar)
        return {QStringLiteral("no tool bar")};
    QAction* print = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("打印"))
            print = a;
    QWidget* button = print ? bar->widgetForAction(print) : nullptr;
    if (!button)
        return {QStringLiteral("no 打印 on the tool bar")};
    if (bar->actions().value(0) != print)
        out << QStringLiteral("打印 is not first on the tool bar");
    if (!button->isVisible() || !d->rect().contains(within(button)))
        out << QStringLiteral("打印 at %1+%2 out of the window's %3x%4")
                   .arg(within(button).x())
                   .arg(button->width())
                   .arg(d->width())
                   .arg(d->height());
    const QRect screen = d->screen()->availableGeometry();
    if (!screen.contains(d->frameGeometry()))
        out << QStringLiteral("window %1x%2 at %3,%4 off the screen")
                   .arg(d->frameGeometry().width())
                   .arg(d->frameGeometry().height())
                   .arg(d->frameGeometry().x())
                   .arg(d->frameGeometry().y());
    if (d->frameGeometry().height() < screen.height() * 3 / 4)
        out << QStringLiteral("window %1 high, too low for a page on a screen of %2")
                   .arg(d->frameGeometry().height())
                   .arg(screen.height());
    if (screen.width() >= 1366)
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            if (w && !a->isSeparator() && !(w->isVisible() && d->rect().contains(within(w))))
                out << QStringLiteral("\"%1\" cut at a width of %2").arg(a->text()).arg(d->width());
        }
    return out;
}

SkinScope::SkinScope() : font_(qApp->font()), palette_(qApp->palette()) {
    ui::applySkin(*qApp);
}

SkinScope::~SkinScope() {
    qApp->setStyleSheet(QString());
    qApp->setFont(font_);
    qApp->setPalette(palette_);
}

} // namespace testing_support
