// Tests of the file-transfer window's view styles of the remote file list (视图).
#include <QApplication>
#include <QHeaderView>
#include <QListView>

#include "transfer_fixture.h"

using namespace transfer_fixture;

namespace {

struct ViewStyleCase {
    const char* name;
    QAction* Tmainfrm::*item;
    const char* file; // the file a double click downloads in this style
};

// 列表 shows the names alone flowing down in columns, 小图标 each name beside
// a small icon flowing across, 详细列表 the report under its titles; the
// chosen item alone is checked, and in every style a click selects a file, a
// double click downloads the file under the mouse and Ctrl+A selects every
// file.
TEST_F(Transfer, EachViewStyleShowsTheRemoteFilesItsWayAndDownloadsByDoubleClick) {
    start();
    for (int i = 0; i < 40; ++i)
        a_.put(a_.share() + QStringLiteral("file%1.txt").arg(i, 2, 10, QLatin1Char('0')),
               bytes(100));
    connectAndList();
    Tmainfrm& w = *client_;
    w.resize(640, 420);
    w.PageControl1->setCurrentIndex(0);
    QListView* names = w.findChild<QListView*>("ListView1Names");
    ASSERT_NE(names, nullptr);
    const ViewStyleCase cases[] = {
        {"列表", &Tmainfrm::N9, "file07.txt"},
        {"小图标", &Tmainfrm::N10, "file11.txt"},
        {"详细列表", &Tmainfrm::N11, "file23.txt"},
        {"列表 again", &Tmainfrm::N9, "file31.txt"},
    };
    for (const ViewStyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        (w.*c.item)->trigger();
        QApplication::processEvents();
        for (QAction* a : {w.N9, w.N10, w.N11})
            EXPECT_EQ(a->isChecked(), a == w.*c.item) << a->text().toStdString();
        const bool report = c.item == &Tmainfrm::N11;
        EXPECT_EQ(w.ListView1->isVisible(), report);
        EXPECT_EQ(names->isVisible(), !report);
        // Where each row stands in the style shown, and where the mouse clicks it.
        QWidget* surface = report ? w.ListView1->viewport() : names->viewport();
        auto rectOf = [&](int row) {
            return report ? w.ListView1->visualItemRect(w.ListView1->topLevelItem(row))
                          : names->visualRect(names->model()->index(row, 0));
        };
        const QRect first = rectOf(0), second = rectOf(1), last = rectOf(39);
        const QFontMetrics fm(names->font());
        const int nameWidth = fm.horizontalAdvance(w.ListView1->topLevelItem(0)->text(0));
        if (report) {
            EXPECT_FALSE(w.ListView1->isHeaderHidden());
            EXPECT_EQ(second.left(), first.left());
            EXPECT_GT(second.top(), first.top());
            EXPECT_EQ(last.left(), first.left()); // one column of rows
        } else if (c.item == &Tmainfrm::N9) {
            EXPECT_EQ(names->viewMode(), QListView::ListMode);
            EXPECT_EQ(second.left(), first.left()); // down the column
            EXPECT_GT(second.top(), first.top());
            EXPECT_GT(last.left(), first.right());    // and on into the next columns
            EXPECT_LT(first.width(), nameWidth + 16); // no icon
        } else {
            EXPECT_EQ(names->viewMode(), QListView::IconMode);
            EXPECT_LE(names->iconSize().height(), 16);
            EXPECT_EQ(second.top(), first.top()); // across the row
            EXPECT_GT(second.left(), first.right() - 1);
            EXPECT_GT(last.top(), first.bottom()); // and on into the next rows
            EXPECT_GE(first.width(), nameWidth + names->iconSize().width());     // the icon beside
            EXPECT_LT(first.height(), names->iconSize().height() + fm.height()); // not above
        }

        int row = 0;
        while (w.ListView1->topLevelItem(row)->text(0) != QString::fromLatin1(c.file))
            ++row;
        w.ListView1->clearSelection();
        if (report)
            w.ListView1->scrollToItem(w.ListView1->topLevelItem(row));
        else
            names->scrollTo(names->model()->index(row, 0));
        QTest::mouseClick(surface, Qt::LeftButton, {}, rectOf(row).center());
        ASSERT_EQ(w.ListView1->selectedItems().size(), 1);
        EXPECT_EQ(w.ListView1->selectedItems()[0]->text(0), c.file);
        const int downloads = w.ListView2->topLevelItemCount();
        QTest::mouseDClick(surface, Qt::LeftButton, {}, rectOf(row).center());
        ASSERT_EQ(w.ListView2->topLevelItemCount(), downloads + 1);
        EXPECT_EQ(w.ListView2->topLevelItem(downloads)->text(0), c.file);
        ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded(w.ListView2); }, kWaitMs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.ListView1->selectedItems().size(), 40);
    }
}

} // namespace
