// Tests of the drop-down lists: they open under (or over) their field, inside the window and on the
// screen.
#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "common/ui/drop_down.h"

namespace {

// A field high up in a tall window whose lower part lies below the screen's
// edge (the user dragged it there): the list goes where the screen shows it,
// over the field when the screen has no room under it.
TEST(DropDown, OpensWhereTheScreenShowsIt) {
    QWidget window;
    window.resize(400, 700);
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 100, 200, 24);
    auto* list = new QTableView(&window);
    QStandardItemModel rows(30, 2);
    list->setModel(&rows);
    list->hide();
    ui::dropDownUnder(list, field);
    window.show();
    QCoreApplication::processEvents();
    const QRect avail = window.screen()->availableGeometry();
    struct Case {
        const char* name;
        int shownBelowField; // screen height the window shows under the field
        bool under;
    };
    for (const Case& c : {Case{"room under the field", 500, true},
                          Case{"the window's foot off the screen", 60, false}}) {
        const int fieldBottom = window.geometry().top() + 124; // on the screen
        window.move(window.x(), window.y() + (avail.bottom() - fieldBottom - c.shownBelowField));
        QCoreApplication::processEvents();
        list->show();
        const QRect onScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
        const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_TRUE(avail.contains(onScreen))
            << c.name << ": list " << onScreen.y() << "+" << onScreen.height() << " screen "
            << avail.y() << "+" << avail.height();
        EXPECT_FALSE(onScreen.intersects(fieldOnScreen)) << c.name;
        EXPECT_EQ(onScreen.top() > fieldOnScreen.top(), c.under) << c.name;
        EXPECT_GT(onScreen.height(), 60) << c.name;
        list->hide();
    }
}

} // namespace
